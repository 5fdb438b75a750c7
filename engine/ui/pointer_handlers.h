#pragma once
// Interfaces a component implements to receive pointer events from the EventSystem. An
// event goes to the first object, from the hit graphic's object up through its parents,
// that has an enabled component with the handler; every such component on that object is
// called, in component order.

#include "engine/math/math.h"

namespace Engine::UI {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{0};       // screen pixels
    Vector2 delta{0};          // movement since the pointer's last event
    Vector2 pressPosition{0};  // where it went down
    bool dragging = false;
    // A press handler may turn this off to get drag events from the first movement on (a
    // joystick); by default a drag begins after the event system's drag threshold.
    bool useDragThreshold = true;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};

// The pointer that went down on this object went up (anywhere).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};

// Pressed and released on the same object without a drag taken by another object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};

// Every movement of a pointer whose drag this object took (the first one included).
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};

// Selection: a press selects the first object up from the hit that has a select handler
// (and deselects the previous one); a press on nothing selectable deselects.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};

class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine::UI
