/*
 * Fills the config from its definition in one step. The four character tunings are copied as
 * pointers only, so they must outlive the config.
 */
#include "game/game_data/game_config.h"

namespace Shadehold::GameData {

// The definition arrives by value, so moving its colour and flag lists out empties only the
// constructor's own copy.
GameConfig::GameConfig(GameConfigDef def)
    : _maxTasksOnLevel(def.maxTasksOnLevel),
      _chancePrevious(def.chancePrevious),
      _chanceLast(def.chanceLast),
      _timeBonus(def.timeBonus),
      _coinsPerTask(def.coinsPerTask),
      hideGameModeConfig(def.hideGameModeConfig),
      seekGameModeConfig(def.seekGameModeConfig),
      _survivorColors(std::move(def.survivorColors)),
      _flags(std::move(def.flags)),
      _botSurvivorConfig(def.botSurvivorConfig),
      _playerSurvivorConfig(def.playerSurvivorConfig),
      _botHunterConfig(def.botHunterConfig),
      _playerHunterConfig(def.playerHunterConfig) {}

}  // namespace Shadehold::GameData
