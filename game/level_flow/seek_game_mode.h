#pragma once
// The rule set in which the player is the hunter and every survivor is a bot. A countdown of
// the hiding phase lets the bots scatter while the player hunter is held (it may look around);
// then the player hunts. Each kill adds play time; the play time includes the hiding phase.
// Killing every survivor wins at once, even short of KillsToWin; when time runs out with
// survivors left, KillsToWin kills or more win and fewer lose by time. The last survivor alive
// carries the level key, which the player hunter takes with its kill.

#include <vector>

#include "engine/core/event.h"
#include "game/game_data/game_mode_configs.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/timer.h"

namespace Shadehold::GameModeLogic {

class SeekGameMode final : public GameMode {
public:
    // The countdown's last step, shown in red.
    static constexpr const char* FinalPhrase = "Catch Them!";
    // Seconds of real time from the last kill to the results.
    static constexpr float ResultsDelay = 3;

    // Creates the player hunter and one bot per spawn point, places and holds them.
    explicit SeekGameMode(LevelOrganization::GameConfigurator& gameConfigurator);
    ~SeekGameMode() override;

    Engine::Event<>& OnWin() override { return _onWin; }
    Engine::Event<bool>& OnLose() override { return _onLose; }
    // After the tutorial, and again after extra time (then without the countdown).
    void Start() override;
    // Extra time after a time-out: a fresh game timer of `time` seconds; the next Start
    // releases the hunter at once.
    void AddBonusTime(float time) override;
    void Pause() override;
    void Update(float timeDelta) override;

    // The bots' survivors still there, in placement order.
    std::vector<Characters::Survivor::Survivor*> Survivors() const;
    int Kills() const { return _kills; }
    const Base::Timer& GameTimer() const { return _gameTimer; }
    const Base::Timer& HideTimer() const { return _hideTimer; }
    bool GameStarted() const { return _gameStarted; }
    bool IsBonusTimeAdded() const { return _isBonusTimeAdded; }

private:
    void OnHunterKill();
    void OnGameWin();
    void GiveKeyToLastSurvivor();
    int SurvivorsAlive() const;
    void ShowGameResults();
    void UpdateGameTimerText();

    GameData::SeekGameModeConfig _config;
    Base::Timer _gameTimer;
    Base::Timer _hideTimer;
    std::vector<Engine::Ref<Characters::Survivor::Survivor>> _survivors;
    int _kills = 0;
    bool _gameStarted = false;
    bool _isBonusTimeAdded = false;
    Engine::Event<> _onWin;
    Engine::Event<bool> _onLose;
};

}  // namespace Shadehold::GameModeLogic
