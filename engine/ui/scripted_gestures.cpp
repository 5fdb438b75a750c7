/*
 * Plans touches on a ScriptedPointer from the on-screen geometry of widgets. World corners give
 * the point to press, a raycast through the EventSystem decides whether that point belongs to the
 * widget, and just then is the press planned. PushJoystick and Swipe skip the press and the check
 * when the finger is already down, so calls can be chained into one continuous touch.
 */
#include "engine/ui/scripted_gestures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_pointer.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {
namespace {

// Whether a finger at `point` would press the widget's own handlers.
bool CanPress(const Component& widget, Vector2 point) {
    return widget.IsActiveAndEnabled() && Reaches(point, widget.GetGameObject());
}

// Builds the point from the bottom-left corner and the two edges leaving it, so a rotated
// rectangle works too. Corners (100,100), (300,100) and (100,200) with 0.5, 0.5 give (200,150).
Vector2 PointIn(const RectTransform& rect, Vector2 normalised) {
    std::array<Vector3, 4> corners = rect.WorldCorners();
    Vector2 origin(corners[0]);
    Vector2 right = Vector2(corners[3]) - origin;
    Vector2 up = Vector2(corners[1]) - origin;
    return origin + right * normalised.x + up * normalised.y;
}

}  // namespace

Vector2 ScreenCenter(const RectTransform& rect) {
    return PointIn(rect, Vector2(0.5f));
}

bool Reaches(Vector2 screenPoint, const GameObject& target) {
    Graphic* hit = EventSystem::Get().Raycast(screenPoint);
    // Climbs from the hit graphic to the root, so a label on top of a button counts as the button.
    // No hit leaves t null and the answer false.
    for (const Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
        if (&t->GetGameObject() == &target) return true;
    }
    return false;
}

bool PressWidget(ScriptedPointer& finger, const RectTransform& rect) {
    Vector2 center = ScreenCenter(rect);
    if (!Reaches(center, rect.GetGameObject())) return false;
    finger.Press(center);
    return true;
}

bool TapButton(ScriptedPointer& finger, const Button& button) {
    const RectTransform* rect = RectTransform::Of(button);
    if (!rect) return false;
    Vector2 center = ScreenCenter(*rect);
    if (!CanPress(button, center)) return false;
    finger.Tap(center);
    return true;
}

bool PushJoystick(ScriptedPointer& finger, const Joystick& joystick, Vector2 direction,
                  float deflection) {
    const RectTransform* ring = joystick.Background();
    if (!ring) return false;
    if (!finger.Down()) {
        Vector2 center = ScreenCenter(*ring);
        if (!CanPress(joystick, center)) return false;
        finger.Press(center);
    }
    // The joystick reads the offset over half the ring's width, along the ring's own axes.
    std::array<Vector3, 4> corners = ring->WorldCorners();
    Vector2 halfWidth = (Vector2(corners[3]) - Vector2(corners[0])) * 0.5f;
    Vector2 up = Vector2(corners[1]) - Vector2(corners[0]);
    float upLength = glm::length(up);
    // The up axis is scaled to half the ring's width, not its height, so a deflection has the same
    // reach in both directions on a ring that isn't square.
    Vector2 halfUp = upLength > 0 ? up / upLength * glm::length(halfWidth) : Vector2(0);
    // std::clamp would pass NaN through, so it is turned into 0 first.
    float amount = std::isnan(deflection) ? 0.0f : std::clamp(deflection, 0.0f, 1.0f);
    float length = glm::length(direction);
    Vector2 unit = length > 0 ? direction / length : Vector2(0);
    Vector2 offset = (halfWidth * unit.x + halfUp * unit.y) * amount;
    // Measured from the press point, not the current one, so repeated pushes don't add up. For an
    // unrotated ring 200 wide, direction (3,4) and deflection 0.5 give an offset of (30,40).
    finger.MoveTo(finger.PressPosition() + offset);
    return true;
}

bool Swipe(ScriptedPointer& finger, const RectTransform& area, const SwipeDef& swipe) {
    if (!finger.Down()) {
        Vector2 start = PointIn(area, swipe.from);
        if (!Reaches(start, area.GetGameObject())) return false;
        finger.Press(start);
    }
    // The distance is a fraction of the screen, not of the area: 0.5 across a screen 1080 wide
    // moves 540 pixels.
    finger.DragBy(swipe.by * Screen::Size(), swipe.frames);
    if (swipe.release) finger.Release();
    return true;
}

}  // namespace Engine::UI
