#include "content/autopilot/pilot_controls.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"

namespace Shadehold::Autopilot {
namespace {

// A thumb that drags more than this per frame would be a flick, not a turn.
constexpr float MaxDragPerFrame = 0.04f;  // of the screen's width
// Where the turning thumb goes down on the swipe area (normalised), tried in order: clear of
// the joystick at the bottom left and of the buttons along the edges.
constexpr std::array<Engine::Vector2, 4> SwipeStarts{
    {{0.7f, 0.45f}, {0.6f, 0.6f}, {0.8f, 0.3f}, {0.5f, 0.5f}}};

float Wrap(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

}  // namespace

float Yaw(Engine::Vector3 facing) {
    return glm::degrees(std::atan2(facing.x, facing.z));
}

float YawTo(Engine::Vector3 forward, Engine::Vector3 to) {
    return Wrap(glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z)));
}

PilotControls::PilotControls(Engine::ScriptedInput& hand)
    : _joystickFinger(hand.Finger(0)), _swipeFinger(hand.Finger(1)), _tapFinger(hand.Finger(2)) {}

void PilotControls::Walk(Engine::UI::Joystick& joystick, Engine::Vector3 facing,
                         Engine::Vector3 worldDirection, float deflection) {
    const Engine::Vector3 flat(worldDirection.x, 0, worldDirection.z);
    if (glm::length(flat) < 1e-4f || deflection <= 0) {
        StopWalking();
        return;
    }
    if (!_joystickFinger.Idle()) return;
    // The joystick's up is the view's forward: the direction in the view's frame.
    const Engine::Vector3 ahead = glm::normalize(Engine::Vector3(facing.x, 0, facing.z));
    const Engine::Vector3 right(ahead.z, 0, -ahead.x);
    const Engine::Vector3 local(glm::dot(flat, right), 0, glm::dot(flat, ahead));
    Engine::UI::PushJoystick(_joystickFinger, joystick, {local.x, local.z}, deflection);
}

void PilotControls::StopWalking() {
    if (_joystickFinger.Down() && _joystickFinger.Idle()) _joystickFinger.Release();
}

void PilotControls::Turn(const Engine::UI::RectTransform& area, Engine::Vector3 facing,
                         float degrees) {
    if (!_swipeFinger.Idle()) return;
    if (_measuring && std::abs(_lastDrag) > 1e-5f) {
        const float turned = Wrap(Yaw(facing) - _yawBefore);
        if (std::abs(turned) > 0.01f) _degreesPerWidth = turned / _lastDrag;
    }
    _measuring = false;
    // Until measured, a small probe drag teaches the direction and the scale.
    float drag = _degreesPerWidth == 0 ? MaxDragPerFrame * 0.5f : degrees / _degreesPerWidth;
    drag = std::clamp(drag, -MaxDragPerFrame, MaxDragPerFrame);
    if (std::abs(drag) < 0.0015f) return;  // below the control's threshold anyway
    // A thumb near the area's edge lifts and comes down again in the middle.
    if (_swipeFinger.Down()) {
        const float x = _swipeFinger.Position().x / Engine::Screen::Size().x;
        if (x + drag > 0.95f || x + drag < 0.05f) {
            _swipeFinger.Release();
            return;
        }
    }
    bool planned = false;
    for (Engine::Vector2 from : SwipeStarts) {
        planned = Engine::UI::Swipe(_swipeFinger, area,
                                    {.by = {drag, 0}, .frames = 1, .from = from, .release = false});
        if (planned) break;
    }
    if (!planned) return;
    _lastDrag = drag;
    _yawBefore = Yaw(facing);
    _measuring = true;
}

void PilotControls::StopTurning() {
    if (_swipeFinger.Down() && _swipeFinger.Idle()) _swipeFinger.Release();
    _measuring = false;
}

bool PilotControls::Tap(const Engine::UI::Button& button) {
    return _tapFinger.Idle() && !_tapFinger.Down() && Engine::UI::TapButton(_tapFinger, button);
}

bool PilotControls::PressAndRelease(const Engine::UI::RectTransform& rect) {
    if (!_tapFinger.Idle() || _tapFinger.Down()) return false;
    if (!Engine::UI::PressWidget(_tapFinger, rect)) return false;
    _tapFinger.Release();
    return true;
}

bool PilotControls::TapFingerIdle() const {
    return _tapFinger.Idle() && !_tapFinger.Down();
}

void PilotControls::ReleaseAll() {
    for (Engine::ScriptedPointer* finger : {&_joystickFinger, &_swipeFinger, &_tapFinger}) {
        if (finger->Down() && finger->Idle()) finger->Release();
    }
    _measuring = false;
}

}  // namespace Shadehold::Autopilot
