/*
 * Turns pointer events and an outside drag into one touch state plus a drag measured as a fraction
 * of the screen. The holder decides who owns the area: a press or a held external drag takes it
 * only while it is free, and apart from OnDisable only the same kind of source gives it back.
 * OnTouch and OnRelease fire after the state has changed, so listeners read the new Touched.
 */
#include "game/interface/swipe_controller.h"

#include "engine/input/screen.h"

namespace Shadehold::UserInterface {

void SwipeController::OnPointerDown(Engine::UI::PointerEventData& data) {
    if (Touched) return;
    Touched = true;
    _holder = Holder::Pointer;
    _prevMousePos = data.position;
    OnTouch();
}

void SwipeController::OnPointerUp(Engine::UI::PointerEventData&) {
    if (!Touched || _holder != Holder::Pointer) return;
    Touched = false;
    _holder = Holder::None;
    OnRelease();
}

void SwipeController::SetExternalDrag(bool held, Engine::Vector2 movedPixels) {
    if (_holder == Holder::Pointer) return;
    if (held && _holder == Holder::None) {
        Touched = true;
        _holder = Holder::External;
        OnTouch();
    }
    if (_holder != Holder::External) return;
    if (!held) {
        Touched = false;
        _holder = Holder::None;
        OnRelease();
        return;
    }
    DragDelta = movedPixels / Engine::Screen::Size();
}

void SwipeController::OnDrag(Engine::UI::PointerEventData& data) {
    DragDelta = (data.position - _prevMousePos) / Engine::Screen::Size();
    _prevMousePos = data.position;
}

// Resets the state silently: OnRelease is not invoked here.
void SwipeController::OnDisable() {
    Touched = false;
    _holder = Holder::None;
    DragDelta = Engine::Vector2(0);
}

}  // namespace Shadehold::UserInterface
