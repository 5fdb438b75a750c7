#pragma once
// What a scripted finger (engine/input/scripted_pointer.h) does with widgets: press the
// centre of a rectangle, tap a button, hold a joystick over, swipe across an area. Each
// gesture is planned on the finger and played by its Advance(), so it reaches the widgets
// through Input and the EventSystem like a real touch.
//
// A finger cannot press what it cannot reach: a gesture that starts with a press looks,
// when it is given, at what a press at that point would hit (EventSystem::Raycast over the
// canvases as they are laid out now). When the widget's object is not the hit graphic's
// object or one of its parents (hidden, inactive, covered by another widget, off the
// rectangle) or its component is not active and enabled, the gesture returns false and
// plans nothing.

#include "engine/math/math.h"

namespace Engine {
class Component;
class GameObject;
class ScriptedPointer;
}  // namespace Engine

namespace Engine::UI {

class Button;
class Joystick;
class RectTransform;

// The centre of a rectangle on the screen (the mean of its world corners).
Vector2 ScreenCenter(const RectTransform& rect);
// Whether a press at a screen point would land on `target`: the topmost graphic there is
// on `target` or on one of its children.
bool Reaches(Vector2 screenPoint, const GameObject& target);

// Presses the centre of the rectangle and keeps the finger down. The finger must be up.
bool PressWidget(ScriptedPointer& finger, const RectTransform& rect);
// Press at the button's centre, release on the next frame: one click when interactable.
// The finger must be up.
bool TapButton(ScriptedPointer& finger, const Button& button);

// Holds the joystick deflected towards `direction` (screen axes; its length is ignored, a
// zero vector holds the centre) by `deflection` of the ring's radius (clamped to 0..1), so
// that Direction() reads normalize(direction) × deflection (zero inside the dead zone).
// With the finger up: press at the ring's centre, then move on the next frame. With the
// finger down (holding this joystick): one move to the new deflection, no reach check.
// Let go with finger.Release().
bool PushJoystick(ScriptedPointer& finger, const Joystick& joystick, Vector2 direction,
                  float deflection);

struct SwipeDef {
    // Movement as a fraction of the screen's width and height.
    Vector2 by{0};
    // Frames the movement is spread over (≥ 1), one move each.
    int frames = 1;
    // Where the finger goes down, as a normalised point of the area's rectangle.
    Vector2 from{0.5f};
    // Lift the finger on the frame after the last move; false keeps it down for a following
    // swipe, which then continues from where the finger is (no new press, no reach check).
    bool release = true;
};
bool Swipe(ScriptedPointer& finger, const RectTransform& area, const SwipeDef& swipe);

}  // namespace Engine::UI
