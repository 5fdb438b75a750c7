#pragma once
// The rule set in which the player is one survivor among survivor bots and a hunter bot hunts
// them. A hiding phase holds the hunter back; then it roams and kills. Each finished task adds
// play time and each kill adds time for those still alive; the play time includes the hiding
// phase. Being killed, or running out of time while alive, loses; escaping with the key wins.

#include <vector>

#include "engine/core/event.h"
#include "game/game_data/game_mode_configs.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/timer.h"

namespace Shadehold::LevelTasks {
class GameplayTask;
}
namespace Shadehold::LevelOrganization {
class LevelExit;
}

namespace Shadehold::GameModeLogic {

class HideGameMode final : public GameMode {
public:
    // Creates and places every character and holds them (see the construction steps).
    explicit HideGameMode(LevelOrganization::GameConfigurator& configurator);
    ~HideGameMode() override;

    Engine::Event<>& OnWin() override { return _onWin; }
    Engine::Event<bool>& OnLose() override { return _onLose; }
    void Start() override;
    void AddBonusTime(float time) override;
    void Pause() override;
    void Update(float timeDelta) override;

    // All survivors still there, bots and player, in placement order.
    std::vector<Characters::Survivor::Survivor*> Survivors() const;
    const Base::Timer& GameTimer() const { return _gameTimer; }
    const Base::Timer& HideTimer() const { return _hideTimer; }
    bool GameStarted() const { return _gameStarted; }

    // The escape: the player entered the exit with the key / the escape sequence ended.
    void OnPlayerFinishAnimationStart();
    void OnPlayerExit();

private:
    void OnTaskCompleted(LevelTasks::GameplayTask& task);
    void IncreaseGameTimer();
    void OnPlayerDeath();
    void OnTimeIsOver();
    void ShowGameResults();
    void UpdateGameTimerText();

    GameData::HideGameModeConfig _config;
    Base::Timer _gameTimer;
    Base::Timer _hideTimer;
    std::vector<Engine::Ref<Characters::Survivor::Survivor>> _survivors;
    Engine::Ref<LevelOrganization::LevelExit> _levelExit;
    bool _gameStarted = false;
    Engine::Event<> _onWin;
    Engine::Event<bool> _onLose;
};

}  // namespace Shadehold::GameModeLogic
