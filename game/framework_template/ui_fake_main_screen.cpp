/*
 * Shows or hides a canvas group and tells the rest of the game through the start-game channel.
 * Creation, level changes and presses all go through SetActiveMain, which raises the channel on
 * every call, even if the shown state stays the same.
 */
#include "game/framework_template/ui_fake_main_screen.h"

#include "engine/ui/canvas_group.h"
#include "game/services/brightkit_channels.h"

namespace Brightkit {

UIFakeMainScreen::UIFakeMainScreen(UIFakeMainScreenDef def)
    : _levelChangedEvent(def.levelChangedEvent),
      _startGameEvent(def.startGameEvent),
      _canvasGroup(def.canvasGroup),
      _isActiveFakeScreen(def.isActiveFakeScreen) {}

void UIFakeMainScreen::OnCreate() {
    if (_levelChangedEvent) {
        _levelChangedToken = _levelChangedEvent->OnLevelChanged.Add(
            [self = Engine::Ref<UIFakeMainScreen>(this)](int, const LevelData*) {
                if (self) self->SetActiveMain(false);
            });
    }
    SetActiveMain(false);
}

void UIFakeMainScreen::OnDestroy() {
    // A token of 0 means that OnCreate made no subscription.
    if (_levelChangedEvent && _levelChangedToken)
        _levelChangedEvent->OnLevelChanged.Remove(_levelChangedToken);
}

void UIFakeMainScreen::OnPointerDown(Engine::UI::PointerEventData&) {
    if (_isActiveFakeScreen) SetActiveMain(false);
}

void UIFakeMainScreen::SetActiveMain(bool isActive) {
    if (auto* group = _canvasGroup.Get()) {
        group->SetBlocksRaycasts(isActive);
        group->SetInteractable(isActive);
        group->SetAlpha(isActive ? 1 : 0);
    }
    if (_startGameEvent) _startGameEvent->Raise(!isActive);
}

bool UIFakeMainScreen::IsShown() const {
    const auto* group = _canvasGroup.Get();
    // The raycast flag can stand for the whole state because SetActiveMain changes all three
    // settings together; no group counts as hidden.
    return group && group->BlocksRaycasts();
}

}  // namespace Brightkit
