#include "game/interface/swipe_controller.h"

#include "engine/input/screen.h"

namespace Shadehold::UserInterface {

void SwipeController::OnPointerDown(Engine::UI::PointerEventData& data) {
    if (Touched) return;
    Touched = true;
    _prevMousePos = data.position;
    OnTouch();
}

void SwipeController::OnPointerUp(Engine::UI::PointerEventData&) {
    if (!Touched) return;
    Touched = false;
    OnRelease();
}

void SwipeController::OnDrag(Engine::UI::PointerEventData& data) {
    DragDelta = (data.position - _prevMousePos) / Engine::Screen::Size();
    _prevMousePos = data.position;
}

void SwipeController::OnDisable() {
    Touched = false;
    DragDelta = Engine::Vector2(0);
}

}  // namespace Shadehold::UserInterface
