#pragma once
// The transparent screen area whose drag turns the camera and the character. Give its
// object a raycast-target graphic covering the area.
//
// Touched is true while a pointer that pressed the area is down (a second finger changes
// nothing; lifting any finger that pressed it releases). DragDelta is the last drag
// movement of the frame as a fraction of the screen size; it is valid from the input step
// until the late step of the same frame, where it is reset to zero, so a frame without a
// drag event reads zero.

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
    // After every component's OnUpdate of the frame.
    void OnLateUpdate() override { DragDelta = Engine::Vector2(0); }
    void OnDisable() override;

private:
    Engine::Vector2 _prevMousePos{0};
};

}  // namespace Shadehold::UserInterface
