#pragma once
// The end-of-level page: the win or lose panel with its jingle, the game's results panel and
// reward multiplier, the time-over offer, and the button to the next (after a win) or the
// same level, shown 2 s of real time after the page opens and again whenever a level loads.
//
// Parameters of SetActivate(true, ...): the win flag (bool) first; a missing one reads as a
// loss, with a warning.

#include <functional>
#include <string_view>

#include "engine/core/object.h"
#include "engine/sequence/sequence.h"
#include "game/framework_template/page_ui.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
class Text;
}  // namespace Engine::UI
namespace Shadehold::UserInterface::Finish {
class LevelResultsPanel;
class MinigameMultiplier;
}  // namespace Shadehold::UserInterface::Finish

namespace Brightkit {

class AudioDataManager;
class GameController;
class LevelChangedEvent;
class LevelData;
class LevelManagerData;

struct EndGamePageUIDef {
    PageUIDef page{};
    const LevelManagerData* levelManagerData = nullptr;
    LevelChangedEvent* levelChangedEvent = nullptr;
    GameController* gameController = nullptr;
    Engine::UI::Button* buttonLoadLevel = nullptr;
    Engine::UI::Button* addTimeBtn = nullptr;
    Engine::GameObject* noAdBtnPlaceholder = nullptr;
    Engine::UI::Text* loseText = nullptr;
    Engine::GameObject* winPanel = nullptr;
    Engine::GameObject* losePanel = nullptr;
    Shadehold::UserInterface::Finish::LevelResultsPanel* levelResultsPanel = nullptr;
    Shadehold::UserInterface::Finish::MinigameMultiplier* minigameMultiplier = nullptr;
    const AudioDataManager* audioDataManager = nullptr;
};

class EndGamePageUI final : public PageUI {
public:
    static constexpr std::string_view LosePhrase = "you lose!";
    static constexpr std::string_view TimeIsUpPhrase = "time is up!";
    static constexpr int ButtonsDelayMilliseconds = 2000;

    explicit EndGamePageUI(EndGamePageUIDef def = {});

    void SetActivate(bool value, const PageParameters& parameters) override;
    void SetKeyFound(bool isFound) { _isKeyFound = isFound; }
    void SetTimeIsOver(bool isTimeOver, std::function<void()> onGetBonusTime,
                       std::function<void()> onSkip);
    void StartMinigame();
    // The next level after a win, else the same one again.
    void LoadLevel();
    // LoadLevel, then the results panel's coins go to the wallet, then the skip callback.
    void LoadLevelWithoutAdditionalReward();
    void GetRewardFromMinigame() {}
    void GetBonusTimeReward() {}
    void OnLevelChanged(int levelNumber, const LevelData* levelData);
    void SetActiveButtonsInteractable(bool isInteractable);

    bool IsWin() const { return _isWin; }
    bool IsKeyFound() const { return _isKeyFound; }
    bool IsTimeOver() const { return _isTimeOver; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Sequence ShowButtonsAfterDelay(bool isInteractable);
    void SetLoadLevelButtonShown(bool shown);

    const LevelManagerData* _levelManagerData;
    LevelChangedEvent* _levelChangedEvent;
    Engine::Ref<GameController> _gameController;
    Engine::Ref<Engine::UI::Button> _buttonLoadLevel;
    Engine::Ref<Engine::UI::Button> _addTimeBtn;
    Engine::Ref<Engine::GameObject> _noAdBtnPlaceholder;
    Engine::Ref<Engine::UI::Text> _loseText;
    Engine::Ref<Engine::GameObject> _winPanel;
    Engine::Ref<Engine::GameObject> _losePanel;
    Engine::Ref<Shadehold::UserInterface::Finish::LevelResultsPanel> _levelResultsPanel;
    Engine::Ref<Shadehold::UserInterface::Finish::MinigameMultiplier> _minigameMultiplier;
    const AudioDataManager* _audioDataManager;
    bool _isWin = false;
    bool _isKeyFound = false;
    std::function<void()> _onGetBonusTime;
    bool _isTimeOver = false;
    std::function<void()> _onSkip;
};

}  // namespace Brightkit
