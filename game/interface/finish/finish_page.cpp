/*
 * Runs the finish page: the finish type picks the title and which reward is offered, and clicks on
 * the widgets become the page's own events. The setters push their values straight into the
 * widgets and store nothing here, and a widget that is not set is skipped. Click subscriptions
 * last from OnEnable to OnDisable.
 */
#include "game/interface/finish/finish_page.h"

#include <string>

#include "engine/core/assert.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/finish/reward_ad_button.h"

namespace Shadehold::UserInterface::Finish {

using LevelOrganization::FinishType;

FinishPage::FinishPage(FinishPageDef def)
    : _minigame(def.minigame),
      _resultsPanel(def.resultsPanel),
      _titleText(def.titleText),
      _skipButton(def.skipButton),
      _bonusTimeButton(def.bonusTimeButton) {}

void FinishPage::SetFinishType(FinishType finishType) {
    const bool isTimeOver = finishType == FinishType::TimeIsOver;
    // Of the two offers one is shown at a time: the bonus time button when time is over, the
    // minigame after a win or a loss.
    if (RewardAdButton* bonusTime = _bonusTimeButton.Get()) {
        bonusTime->GetGameObject().SetActive(isTimeOver);
    }
    if (MinigameMultiplier* minigame = _minigame.Get()) {
        minigame->GetGameObject().SetActive(!isTimeOver);
    }
    std::string_view title;
    switch (finishType) {
        case FinishType::Win:
            title = WinTitle;
            break;
        case FinishType::Lose:
            title = LoseTitle;
            break;
        case FinishType::TimeIsOver:
            title = TimeIsOverTitle;
            break;
    }
    // The switch has no default, so a value outside its three cases leaves the title empty and is
    // caught here.
    SHADEHOLD_ASSERT(!title.empty(), "finishType is out of range");
    if (Engine::UI::Text* text = _titleText.Get()) text->SetText(std::string(title));
}

// Both reward buttons get the flag, including the one whose offer is hidden, so this may be called
// before or after SetFinishType.
void FinishPage::SetRewardsFree(bool isRewardsFree) {
    if (RewardAdButton* bonusTime = _bonusTimeButton.Get()) bonusTime->SetFree(isRewardsFree);
    if (MinigameMultiplier* minigame = _minigame.Get()) {
        if (RewardAdButton* stop = minigame->StopButton()) stop->SetFree(isRewardsFree);
    }
}

void FinishPage::SetIsAdsLoaded(bool isAdsLoaded) {
    if (RewardAdButton* bonusTime = _bonusTimeButton.Get()) bonusTime->SetAvailable(isAdsLoaded);
    if (MinigameMultiplier* minigame = _minigame.Get()) {
        // The stop button belongs to the minigame and is asked for on each call, as there may be
        // none.
        if (RewardAdButton* stop = minigame->StopButton()) stop->SetAvailable(isAdsLoaded);
    }
}

// The click handlers are named methods so that OnDisable can remove exactly what OnEnable added.
void FinishPage::OnTimeRewardBtnClick() {
    OnBonusTimeClick.Invoke();
}
void FinishPage::OnMoneyRewardBtnClick() {
    OnBonusMoneyClick.Invoke();
}
void FinishPage::OnSkipBtnClick() {
    OnSkipButtonClick.Invoke();
}

void FinishPage::OnEnable() {
    if (Engine::UI::Button* skip = _skipButton.Get()) {
        skip->OnClick.Add(this, &FinishPage::OnSkipBtnClick);
    }
    if (MinigameMultiplier* minigame = _minigame.Get()) {
        minigame->OnGetRewardClick.Add(this, &FinishPage::OnMoneyRewardBtnClick);
    }
    if (RewardAdButton* bonusTime = _bonusTimeButton.Get()) {
        bonusTime->OnClick.Add(this, &FinishPage::OnTimeRewardBtnClick);
    }
    // Raised last, so a listener that reacts at once finds the clicks already connected.
    OnShow.Invoke();
}

// Mirrors OnEnable pair by pair. A widget subscribed there needs its removal here, or its clicks
// would still reach the disabled page.
void FinishPage::OnDisable() {
    if (Engine::UI::Button* skip = _skipButton.Get()) {
        skip->OnClick.Remove(this, &FinishPage::OnSkipBtnClick);
    }
    if (MinigameMultiplier* minigame = _minigame.Get()) {
        minigame->OnGetRewardClick.Remove(this, &FinishPage::OnMoneyRewardBtnClick);
    }
    if (RewardAdButton* bonusTime = _bonusTimeButton.Get()) {
        bonusTime->OnClick.Remove(this, &FinishPage::OnTimeRewardBtnClick);
    }
}

}  // namespace Shadehold::UserInterface::Finish
