#pragma once
// The page after a level's leaderboard: the outcome's title, the level results, and one
// rewarded offer: the reward multiplier after a win or a loss, or the bonus-time button when
// the time ran out. A skip button goes back to the lobby with the plain reward. The page only
// raises events; the level flow and the rewarded offers act on them.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/level_flow/game_configurator.h"  // FinishType

namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Finish {

class LevelResultsPanel;
class MinigameMultiplier;
class RewardAdButton;

struct FinishPageDef {
    MinigameMultiplier* minigame = nullptr;
    LevelResultsPanel* resultsPanel = nullptr;
    Engine::UI::Text* titleText = nullptr;
    Engine::UI::Button* skipButton = nullptr;
    RewardAdButton* bonusTimeButton = nullptr;
};

class FinishPage : public Engine::Component {
public:
    static constexpr std::string_view WinTitle = "You win!";
    static constexpr std::string_view LoseTitle = "You lose!";
    static constexpr std::string_view TimeIsOverTitle = "Time is over!";

    explicit FinishPage(FinishPageDef def = {});

    // The player leaves the finish page for the lobby.
    Engine::Event<> OnSkipButtonClick;
    // The multiplier was stopped: the multiplied reward is asked for.
    Engine::Event<> OnBonusMoneyClick;
    // More play time is asked for after the time ran out.
    Engine::Event<> OnBonusTimeClick;
    // Each time the page is enabled, after it listens to its buttons.
    Engine::Event<> OnShow;

    // The bonus-time button only for TimeIsOver, the multiplier only for the other two, and
    // the outcome's title. A value outside the three asserts once the two are switched,
    // leaving the title as it was.
    void SetFinishType(LevelOrganization::FinishType finishType);
    // The free-cost mark of both reward buttons (bonus time and the multiplier's stop).
    void SetRewardsFree(bool isRewardsFree);
    // The available look of both reward buttons; either still raises its click.
    void SetIsAdsLoaded(bool isAdsLoaded);

    void OnTimeRewardBtnClick();
    void OnMoneyRewardBtnClick();
    void OnSkipBtnClick();

    LevelResultsPanel* ResultsPanel() const { return _resultsPanel.Get(); }
    MinigameMultiplier* Minigame() const { return _minigame.Get(); }
    Engine::UI::Text* TitleText() const { return _titleText.Get(); }
    Engine::UI::Button* SkipButton() const { return _skipButton.Get(); }
    RewardAdButton* BonusTimeButton() const { return _bonusTimeButton.Get(); }

    // Listens to the skip button, the multiplier's stop and the bonus-time button, then
    // raises OnShow; disabling removes the three listeners.
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<MinigameMultiplier> _minigame;
    Engine::Ref<LevelResultsPanel> _resultsPanel;
    Engine::Ref<Engine::UI::Text> _titleText;
    Engine::Ref<Engine::UI::Button> _skipButton;
    Engine::Ref<RewardAdButton> _bonusTimeButton;
};

}  // namespace Shadehold::UserInterface::Finish
