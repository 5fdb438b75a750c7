#pragma once
// The autopilot's thumbs on the gameplay page: one holds the move joystick, one drags across
// the swipe area to turn, one taps buttons. Every gesture goes through scripted fingers, so
// the game sees exactly what a person's touches would make.
//
// Call the walking and turning commands at most once per frame, before the hand steps; a
// command given while the finger is still playing an earlier one is dropped.

#include "engine/math/math.h"

namespace Engine {
class ScriptedInput;
class ScriptedPointer;
}  // namespace Engine
namespace Engine::UI {
class Button;
class Joystick;
class RectTransform;
}  // namespace Engine::UI

namespace Shadehold::Autopilot {

class PilotControls {
public:
    // `hand` outlives the controls.
    explicit PilotControls(Engine::ScriptedInput& hand);

    // Holds the joystick so that a player facing `facing` (flat) walks along `worldDirection`
    // (flattened; zero lets go), deflected by `deflection` (0..1).
    void Walk(Engine::UI::Joystick& joystick, Engine::Vector3 facing,
              Engine::Vector3 worldDirection, float deflection = 1);
    void StopWalking();

    // Drags across `area` so that a player facing `facing` (flat) turns by about `degrees`
    // about the up axis (positive counter-clockwise seen from above) this frame; large turns
    // are spread over frames. Learns how far a drag turns from what the previous drag did.
    void Turn(const Engine::UI::RectTransform& area, Engine::Vector3 facing, float degrees);
    void StopTurning();

    // Taps the button with the tapping finger; false when it is busy or cannot reach it.
    bool Tap(const Engine::UI::Button& button);
    // Presses a rectangle's centre and lets go on the next frame.
    bool PressAndRelease(const Engine::UI::RectTransform& rect);
    bool TapFingerIdle() const;

    // Every finger lets go.
    void ReleaseAll();

private:
    Engine::ScriptedPointer& _joystickFinger;
    Engine::ScriptedPointer& _swipeFinger;
    Engine::ScriptedPointer& _tapFinger;
    // Learned turning: degrees per screen width of drag (0 until measured).
    float _degreesPerWidth = 0;
    float _lastDrag = 0;   // fraction of the screen's width dragged last time
    float _yawBefore = 0;  // body's yaw before that drag, degrees
    bool _measuring = false;
};

// The heading of a flat facing about the up axis, degrees (0 along +Z).
float Yaw(Engine::Vector3 facing);
// Degrees to turn from facing `forward` to facing `to` (both flattened), in (-180, 180].
float YawTo(Engine::Vector3 forward, Engine::Vector3 to);

}  // namespace Shadehold::Autopilot
