#pragma once
// The transparent screen area whose drag turns the camera and the character. Give its
// object a raycast-target graphic covering the area.
//
// Touched is true while a pointer that pressed the area is down (a second finger changes
// nothing; lifting any finger that pressed it releases). DragDelta is the last drag
// movement of the frame as a fraction of the screen size; it is valid from the input step
// until the late step of the same frame, where it is reset to zero, so a frame without a
// drag event reads zero.
//
// A drag from elsewhere (the mouse with a button held, a stick) works the area as a finger
// would, through SetExternalDrag; a finger and the external drag do not share: whichever
// touched first keeps the area until it lets go.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/ui/pointer_handlers.h"

namespace Shadehold::UserInterface {

class SwipeController : public Engine::Component,
                        public Engine::UI::IPointerDownHandler,
                        public Engine::UI::IPointerUpHandler,
                        public Engine::UI::IDragHandler {
public:
    bool Touched = false;
    Engine::Vector2 DragDelta{0};

    Engine::Event<> OnTouch;
    Engine::Event<> OnRelease;

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnPointerUp(Engine::UI::PointerEventData& data) override;
    void OnDrag(Engine::UI::PointerEventData& data) override;
    // Each frame before the area is read: `held` touches (OnTouch the first time) and lets go
    // (OnRelease); `movedPixels` is this frame's drag in screen pixels. Ignored while a
    // pointer touches the area.
    void SetExternalDrag(bool held, Engine::Vector2 movedPixels);
    // After every component's OnUpdate of the frame.
    void OnLateUpdate() override { DragDelta = Engine::Vector2(0); }
    void OnDisable() override;

private:
    enum class Holder : uint8_t { None, Pointer, External };

    Engine::Vector2 _prevMousePos{0};
    Holder _holder = Holder::None;
};

}  // namespace Shadehold::UserInterface
