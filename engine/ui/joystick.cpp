/*
 * Turns a pointer's offset from the ring's centre, or a key or stick direction, into a direction
 * within the unit circle, and moves the handle to match. Both sources go through SetInput and let
 * go through Release. _held and _pointer say who has the joystick, and other pointers are ignored
 * meanwhile. OnInteraction listeners run while it is being taken, so ownership is checked again
 * after them.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void Joystick::SetDeadZone(float deadZone) {
    _deadZone = std::isnan(deadZone) ? 0.0f : std::clamp(deadZone, 0.0f, 1.0f);
}

void Joystick::SetBackground(RectTransform* background) {
    _background = background;
    // Read only here, so the ring must already be in its authored place when it is assigned.
    if (background) _restPosition = background->AnchoredPosition();
}

void Joystick::OnPointerDown(PointerEventData& data) {
    if (_held) return;
    RectTransform* background = _background.Get();
    if (!background) return;
    _held = true;
    _pointer = data.pointerId;
    data.useDragThreshold = false;
    if (_mode == JoystickMode::Floating) {
        // Put the ring's pivot under the finger, in its parent's space.
        Transform* parent = background->Parent();
        Vector3 local = parent ? parent->InverseTransformPoint(Vector3(data.position, 0))
                               : Vector3(data.position, 0);
        // Both points are in the parent's space, so their difference can be added to the anchored
        // position whatever the anchors are.
        Vector2 shift = Vector2(local) - Vector2(background->LocalPosition());
        background->SetAnchoredPosition(background->AnchoredPosition() + shift);
    }
    OnInteraction(true);
    // A listener may have disabled the joystick, and following then would leave a direction set
    // with no holder.
    if (_held && _pointer == data.pointerId) Follow(data.position);
}

void Joystick::OnDrag(PointerEventData& data) {
    if (_held && data.pointerId == _pointer) Follow(data.position);
}

void Joystick::OnPointerUp(PointerEventData& data) {
    if (_held && data.pointerId == _pointer) Release();
}

void Joystick::OnDisable() {
    // A disabled component gets no pointer events, so the holder's release would never arrive.
    if (_held) Release();
}

void Joystick::Follow(Vector2 screenPosition) {
    RectTransform* background = _background.Get();
    if (!background) return;
    Rect ring = background->GetRect();
    float radius = ring.Width() * 0.5f;
    if (radius <= 0) return;
    // The offset from the ring's centre in the ring's own units (canvas scale removed).
    Vector2 offset = background->ScreenToLocal(screenPosition) - ring.Center();
    SetInput(offset / radius, radius);
}

void Joystick::SetInput(Vector2 input, float radius) {
    float magnitude = glm::length(input);
    // Only longer inputs are scaled: (3, 4) has length 5 and becomes (0.6, 0.8), while (0.3, 0.4)
    // stays a half push.
    if (magnitude > 1) {
        input /= magnitude;
        magnitude = 1;
    }
    if (magnitude < _deadZone || magnitude == 0 || std::isnan(magnitude)) input = Vector2(0);
    _input = input;
    if (RectTransform* handle = _handle.Get()) {
        handle->SetAnchoredPosition(_input * radius * _handleRange);
    }
}

void Joystick::SetDirectionInput(Vector2 direction) {
    if (_held && _pointer != DirectionInputPointer) return;
    RectTransform* background = _background.Get();
    const float radius = background ? background->GetRect().Width() * 0.5f : 0;
    if (!_held) {
        // Only a direction that reads above the dead zone takes the joystick.
        SetInput(direction, radius);
        if (_input == Vector2(0)) return;
        _held = true;
        _pointer = DirectionInputPointer;
        OnInteraction(true);
        if (!_held || _pointer != DirectionInputPointer) return;
    }
    SetInput(direction, radius);
    if (_input == Vector2(0)) Release();
}

void Joystick::Release() {
    // State is reset before OnInteraction(false), so listeners already see a free joystick reading
    // zero.
    _held = false;
    _input = Vector2(0);
    if (RectTransform* handle = _handle.Get()) handle->SetAnchoredPosition(Vector2(0));
    if (RectTransform* background = _background.Get();
        background && _mode == JoystickMode::Floating) {
        background->SetAnchoredPosition(_restPosition);
    }
    OnInteraction(false);
}

}  // namespace Engine::UI
