/*
 * Swings a UI element between two anchored positions on one axis with an endless tween that Show
 * starts and OnDisable kills, so Hide only has to deactivate the object.
 */
#include "game/interface/hand_pointer.h"

#include "engine/core/game_object.h"
#include "engine/ui/ui_tweens.h"

namespace Shadehold::UserInterface {

namespace Tweening = Engine::Tweening;

void HandPointer::OnCreate() {
    _rectTransform = Engine::UI::RectTransform::Of(*this);
}

void HandPointer::Show() {
    GetGameObject().SetActive(true);
    // Show on an object that was never active runs OnCreate just now.
    if (!_rectTransform) _rectTransform = Engine::UI::RectTransform::Of(*this);
    Engine::UI::RectTransform* rect = _rectTransform.Get();
    if (!rect) return;
    Tweening::Kill(*rect, false);
    if (_vertical) {
        // The tween runs from the current position, so the start is set first. With start 10 and
        // end 30 it moves 10 to 30 and back, and -1 repeats that without end.
        rect->SetAnchoredY(_startPos);
        Tweening::AnchorPosY(*rect, _endPos, _duration).SetLoops(-1, Tweening::LoopType::Yoyo);
    } else {
        rect->SetAnchoredX(_startPos);
        Tweening::AnchorPosX(*rect, _endPos, _duration).SetLoops(-1, Tweening::LoopType::Yoyo);
    }
}

void HandPointer::Hide() {
    GetGameObject().SetActive(false);
}

void HandPointer::OnDisable() {
    if (Engine::UI::RectTransform* rect = _rectTransform.Get()) Tweening::Kill(*rect, true);
}

}  // namespace Shadehold::UserInterface
