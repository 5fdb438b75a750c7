/*
 * Runs the page shown when a level ends, from opening it with a result to loading what comes next.
 * Opening picks the win or lose panel and starts a delay before the load button appears. The
 * results panel's reward event starts the multiplier minigame, and the load button loads a level,
 * pays the coins and calls the skip callback. The key and time-over setters only store state or
 * adjust widgets, so the key flag has to be set before the reward event fires.
 */
#include "game/framework_template/end_game_page_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sequence/wait.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework_template/game_controller.h"
#include "game/game_data/wallet.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/services/audio_data_manager.h"
#include "game/services/brightkit_channels.h"

namespace Brightkit {

EndGamePageUI::EndGamePageUI(EndGamePageUIDef def)
    : PageUI(std::move(def.page)),
      _levelManagerData(def.levelManagerData),
      _levelChangedEvent(def.levelChangedEvent),
      _gameController(def.gameController),
      _buttonLoadLevel(def.buttonLoadLevel),
      _addTimeBtn(def.addTimeBtn),
      _noAdBtnPlaceholder(def.noAdBtnPlaceholder),
      _loseText(def.loseText),
      _winPanel(def.winPanel),
      _losePanel(def.losePanel),
      _levelResultsPanel(def.levelResultsPanel),
      _minigameMultiplier(def.minigameMultiplier),
      _audioDataManager(def.audioDataManager) {}

// Each subscription here has its counterpart in OnDisable; a handler added to one must be added to
// the other, or re-enabling the page would register it twice.
void EndGamePageUI::OnEnable() {
    if (auto* button = _buttonLoadLevel.Get())
        button->OnClick.Add(this, &EndGamePageUI::LoadLevelWithoutAdditionalReward);
    if (_levelChangedEvent)
        _levelChangedEvent->OnLevelChanged.Add(this, &EndGamePageUI::OnLevelChanged);
    if (auto* panel = _levelResultsPanel.Get())
        panel->OnRewardCalculated.Add(this, &EndGamePageUI::StartMinigame);
    if (auto* multiplier = _minigameMultiplier.Get())
        multiplier->OnGetRewardClick.Add(this, &EndGamePageUI::GetRewardFromMinigame);
    if (auto* button = _addTimeBtn.Get())
        button->OnClick.Add(this, &EndGamePageUI::GetBonusTimeReward);
    Engine::Log::Info("END GAME PAGE UI");
}

void EndGamePageUI::OnDisable() {
    if (auto* button = _buttonLoadLevel.Get())
        button->OnClick.Remove(this, &EndGamePageUI::LoadLevelWithoutAdditionalReward);
    // A raw pointer, unlike the Refs around it, so the event object must outlive the page.
    if (_levelChangedEvent)
        _levelChangedEvent->OnLevelChanged.Remove(this, &EndGamePageUI::OnLevelChanged);
    if (auto* panel = _levelResultsPanel.Get())
        panel->OnRewardCalculated.Remove(this, &EndGamePageUI::StartMinigame);
    if (auto* multiplier = _minigameMultiplier.Get())
        multiplier->OnGetRewardClick.Remove(this, &EndGamePageUI::GetRewardFromMinigame);
    if (auto* button = _addTimeBtn.Get())
        button->OnClick.Remove(this, &EndGamePageUI::GetBonusTimeReward);
}

void EndGamePageUI::SetActivate(bool value, const PageParameters& parameters) {
    PageUI::SetActivate(value, parameters);
    if (value) {
        // Read only on opening. Closing leaves the last result in place, so IsWin and LoadLevel
        // still work from it.
        _isWin = FirstParameter(parameters, false, "EndGamePageUI");
        if (auto* panel = _winPanel.Get()) panel->SetActive(_isWin);
        if (auto* panel = _losePanel.Get()) panel->SetActive(!_isWin);
        // Hidden at once so that a button left from the previous showing cannot be pressed during
        // the delay started below.
        SetLoadLevelButtonShown(false);
        if (_audioDataManager) {
            if (_isWin) {
                _audioDataManager->PlayWin();
            } else {
                _audioDataManager->PlayLoose();
            }
        }
    }
    SetActiveButtonsInteractable(value);
}

// Showing is delayed, hiding is immediate.
void EndGamePageUI::SetActiveButtonsInteractable(bool isInteractable) {
    if (isInteractable) {
        Engine::StartSequence(*this, ShowButtonsAfterDelay(isInteractable));
        return;
    }
    SetLoadLevelButtonShown(false);
}

Engine::Sequence EndGamePageUI::ShowButtonsAfterDelay(bool isInteractable) {
    co_await Engine::DelayMilliseconds(ButtonsDelayMilliseconds);
    SetLoadLevelButtonShown(isInteractable);
}

void EndGamePageUI::SetLoadLevelButtonShown(bool shown) {
    if (auto* button = _buttonLoadLevel.Get()) button->GetGameObject().SetActive(shown);
}

// Runs once the reward is calculated, so RewardCoins is ready to be multiplied. The active check
// skips the minigame after a time-over, when SetTimeIsOver has switched the multiplier off.
void EndGamePageUI::StartMinigame() {
    auto* multiplier = _minigameMultiplier.Get();
    if (!multiplier || !multiplier->GetGameObject().ActiveSelf()) return;
    const auto* panel = _levelResultsPanel.Get();
    multiplier->Initialize(panel ? panel->RewardCoins() : 0, _isKeyFound);
    multiplier->StartMinigame();
}

void EndGamePageUI::LoadLevel() {
    GameController* controller = _gameController.Get();
    if (!controller) return;
    if (_isWin) {
        controller->LoadNextLevel();
    } else {
        controller->ReloadCurrentLevel();
    }
}

void EndGamePageUI::LoadLevelWithoutAdditionalReward() {
    // Read before the load: leaving the page clears the results panel.
    const auto* panel = _levelResultsPanel.Get();
    // With a panel holding 50 coins, 50 is kept here and paid after the load, even though the
    // panel has been cleared by then.
    const int reward = panel ? panel->RewardCoins() : 0;
    LoadLevel();
    // From here on the pointer only tells whether there was a panel; it is not dereferenced after
    // the load.
    if (panel) {
        if (auto* wallet = Shadehold::Base::Wallet::Instance()) {
            wallet->AddCoins(reward);
        } else {
            Engine::Log::Warning("EndGamePageUI: no wallet, {} coins not paid", reward);
        }
    }
    // Called through a copy, so a callback that replaces _onSkip through SetTimeIsOver does not
    // destroy the function being run.
    if (std::function<void()> onSkip = _onSkip) onSkip();
}

// Replaces both callbacks each time, so passing empty ones drops those of the previous level.
void EndGamePageUI::SetTimeIsOver(bool isTimeOver, std::function<void()> onGetBonusTime,
                                  std::function<void()> onSkip) {
    _isTimeOver = isTimeOver;
    _onGetBonusTime = std::move(onGetBonusTime);
    _onSkip = std::move(onSkip);
    if (auto* text = _loseText.Get())
        text->SetText(std::string(isTimeOver ? TimeIsUpPhrase : LosePhrase));
    if (auto* multiplier = _minigameMultiplier.Get())
        multiplier->GetGameObject().SetActive(!isTimeOver);
    // A time-over leaves the extra-time button and its placeholder as they are; any other result
    // hides both.
    if (isTimeOver) return;
    if (auto* button = _addTimeBtn.Get()) button->GetGameObject().SetActive(false);
    if (auto* placeholder = _noAdBtnPlaceholder.Get()) placeholder->SetActive(false);
}

// Shows the button without the delay; neither the level number nor its data matters.
void EndGamePageUI::OnLevelChanged(int, const LevelData*) {
    SetLoadLevelButtonShown(true);
}

}  // namespace Brightkit
