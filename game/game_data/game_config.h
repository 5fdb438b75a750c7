#pragma once
// The root tuning asset of a level run: task and key rules, mode timing, survivor colours
// and flags, and the four character tunings (shared, not owned: they live in the asset
// registry for the whole run). Read-only once made.

#include <string>
#include <vector>

#include "engine/math/color.h"
#include "game/game_data/game_mode_configs.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"

namespace Shadehold::GameData {

struct GameConfigDef {
    int maxTasksOnLevel = 0;
    float chancePrevious = 0.5f;
    float chanceLast = 1.0f;
    float timeBonus = 20;
    int coinsPerTask = 0;
    HideGameModeConfig hideGameModeConfig{};
    SeekGameModeConfig seekGameModeConfig{};
    std::vector<Engine::Color> survivorColors{};
    std::vector<std::string> flags{};
    const SurvivorConfig* botSurvivorConfig = nullptr;
    const SurvivorConfig* playerSurvivorConfig = nullptr;
    const HunterConfig* botHunterConfig = nullptr;
    const HunterConfig* playerHunterConfig = nullptr;
};

class GameConfig {
public:
    explicit GameConfig(GameConfigDef def = {});
    GameConfig(const GameConfig&) = delete;
    GameConfig& operator=(const GameConfig&) = delete;

    // How many tasks are activated in a level run.
    int MaxTasksOnLevel() const { return _maxTasksOnLevel; }
    // Probability in [0, 1] that the second-to-last active task hands out the key.
    float ChancePrevious() const { return _chancePrevious; }
    // Probability in [0, 1] that the last active task hands out the key.
    float ChanceLast() const { return _chanceLast; }
    // Seconds of play granted by the extra-time offer after time ran out.
    float TimeBonus() const { return _timeBonus; }
    // Coins per completed task (hide mode) and per killed survivor (seek mode).
    int CoinsPerTask() const { return _coinsPerTask; }
    GameData::HideGameModeConfig HideGameModeConfig() const { return hideGameModeConfig; }
    GameData::SeekGameModeConfig SeekGameModeConfig() const { return seekGameModeConfig; }
    // Body colours handed to survivors.
    const std::vector<Engine::Color>& SurvivorColors() const { return _survivorColors; }
    // Names of the flag images shown on survivor bots.
    const std::vector<std::string>& Flags() const { return _flags; }
    // Survivor bots' tuning; also the base speed of every hunter. Null when not set.
    const SurvivorConfig* BotSurvivorConfig() const { return _botSurvivorConfig; }
    const SurvivorConfig* PlayerSurvivorConfig() const { return _playerSurvivorConfig; }
    const HunterConfig* BotHunterConfig() const { return _botHunterConfig; }
    const HunterConfig* PlayerHunterConfig() const { return _playerHunterConfig; }

private:
    int _maxTasksOnLevel;
    float _chancePrevious;
    float _chanceLast;
    float _timeBonus;
    int _coinsPerTask;
    GameData::HideGameModeConfig hideGameModeConfig;
    GameData::SeekGameModeConfig seekGameModeConfig;
    std::vector<Engine::Color> _survivorColors;
    std::vector<std::string> _flags;
    const SurvivorConfig* _botSurvivorConfig;
    const SurvivorConfig* _playerSurvivorConfig;
    const HunterConfig* _botHunterConfig;
    const HunterConfig* _playerHunterConfig;
};

}  // namespace Shadehold::GameData
