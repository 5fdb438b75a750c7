/*
 * Passes a button's clicks on as its own event and switches two pairs of objects to show
 * availability and cost. The two states are independent, and neither is consulted when a click
 * arrives.
 */
#include "game/interface/finish/reward_ad_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"

namespace Shadehold::UserInterface::Finish {

namespace {
void Show(const Engine::Ref<Engine::GameObject>& object, bool show) {
    if (Engine::GameObject* alive = object.Get()) alive->SetActive(show);
}
}  // namespace

RewardAdButton::RewardAdButton(RewardAdButtonDef def)
    : _button(def.button),
      _availableLook(def.availableLook),
      _unavailableLook(def.unavailableLook),
      _freeMark(def.freeMark),
      _adMark(def.adMark) {}

void RewardAdButton::SetAvailable(bool isAvailable) {
    // The flag is stored apart from the looks, so it stays correct when either object is absent.
    _isAvailable = isAvailable;
    Show(_availableLook, isAvailable);
    Show(_unavailableLook, !isAvailable);
}

void RewardAdButton::SetFree(bool isFree) {
    _isFree = isFree;
    Show(_freeMark, isFree);
    Show(_adMark, !isFree);
}

void RewardAdButton::OnCreate() {
    // The fallback lookup has to precede the subscription, and the found button is kept so that
    // OnDestroy can unsubscribe from the same one.
    if (!_button) _button = GetGameObject().GetComponent<Engine::UI::Button>();
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick.Add(this, &RewardAdButton::HandleClick);
    }
}

void RewardAdButton::OnDestroy() {
    if (Engine::UI::Button* button = _button.Get()) {
        button->OnClick.Remove(this, &RewardAdButton::HandleClick);
    }
}

void RewardAdButton::HandleClick() {
    OnClick.Invoke();
}

}  // namespace Shadehold::UserInterface::Finish
