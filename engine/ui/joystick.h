#pragma once
// A virtual on-screen joystick. Its object is the touch area (give it a raycast-target
// graphic); Background is the ring and Handle the knob inside it (a child of Background).
//
// A finger pressing the area takes the joystick (other fingers are ignored until it lets
// go). Fixed: the ring stays where it was authored. Floating: the ring jumps under the
// finger when it presses, and goes back when it lets go. The direction is the finger's
// offset from the ring's centre divided by the ring's radius (half its width), clamped to
// the unit circle; below DeadZone of the radius it reads zero. The knob follows the
// direction times the radius times HandleRange. OnInteraction(true) is raised when a
// finger starts using the joystick, OnInteraction(false) when it lets go.
//
// A key or stick direction (SetDirectionInput) works the joystick as a finger would: it
// takes the joystick when it leaves zero, sets the direction and the knob, and lets go when
// it comes back to zero. A finger and the direction input do not share: whichever took the
// joystick first keeps it until it lets go.

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

enum class JoystickMode : uint8_t { Fixed, Floating };

class Joystick : public Component,
                 public IPointerDownHandler,
                 public IDragHandler,
                 public IPointerUpHandler {
public:
    Event<bool> OnInteraction;

    Vector2 Direction() const { return _input; }
    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    bool IsHeld() const { return _held; }
    // A direction from keys or a stick, each component -1..1; clamped to the unit circle,
    // zero (or within the dead zone) lets go. Ignored while a finger holds the joystick.
    void SetDirectionInput(Vector2 direction);

    JoystickMode Mode() const { return _mode; }
    void SetMode(JoystickMode mode) { _mode = mode; }
    // Fraction of the radius (0..1) below which the direction reads zero.
    float DeadZone() const { return _deadZone; }
    void SetDeadZone(float deadZone);
    float HandleRange() const { return _handleRange; }
    void SetHandleRange(float range) { _handleRange = range < 0 ? 0 : range; }

    RectTransform* Background() const { return _background.Get(); }
    RectTransform* Handle() const { return _handle.Get(); }
    void SetBackground(RectTransform* background);
    void SetHandle(RectTransform* handle) { _handle = handle; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnDisable() override;

private:
    // The pointer id of the direction input while it holds the joystick.
    static constexpr int DirectionInputPointer = -1000;

    void Follow(Vector2 screenPosition);
    void SetInput(Vector2 input, float radius);
    void Release();

    RectRef _background;
    RectRef _handle;
    JoystickMode _mode = JoystickMode::Fixed;
    float _deadZone = 0;
    float _handleRange = 1;
    Vector2 _input{0};
    Vector2 _restPosition{0};  // the ring's authored anchored position
    bool _held = false;
    int _pointer = 0;
};

}  // namespace Engine::UI
