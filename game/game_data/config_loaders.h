#pragma once
// Loading the tuning assets from their JSON files. A load either gives the whole asset or,
// when anything is wrong, no asset and every problem found (AssetErrors message form):
// nothing is half-loaded.
//
// tuning.json: the game config's fields by name (maxTasksOnLevel, chancePrevious,
//   chanceLast, timeBonus, coinsPerTask, hideGameModeConfig {TimeToHide, TotalPlayTime,
//   BonusTimePerTask}, seekGameModeConfig {TimeToHide, TotalPlayTime, KillsToWin},
//   survivorColors ["#RRGGBB" or "#RRGGBBAA"], flags [image names]), the character tunings
//   by name in survivorConfigs {name: {speed, stamina, staminaLoss, staminaRecovery,
//   staminaStandRecovery}} and hunterConfigs {name: {speedPercent, speedUpPerKill,
//   timeAddPerKill, stunDuration}}, and the four references botSurvivorConfig,
//   playerSurvivorConfig, botHunterConfig, playerHunterConfig naming one of them.
// names.json: {"names": [...]}, at least one name, none empty or twice.
// rating.json: {"perKill", "firstPlace", "secondPlace", "thirdPlace"}, whole numbers from 0
// to 1000000.
// Every field is required, every number has a finite range (config_loaders.cpp), and
// unknown fields are errors (a misspelt name is caught).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data/asset_load.h"
#include "game/game_data/game_config.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/names_list.h"
#include "game/game_data/rating_calculation_config.h"
#include "game/game_data/survivor_config.h"

namespace Shadehold::GameData {

// The contents of tuning.json: the game config and the character tunings it points at.
struct TuningAssets {
    std::map<std::string, std::unique_ptr<SurvivorConfig>, std::less<>> survivorConfigs;
    std::map<std::string, std::unique_ptr<HunterConfig>, std::less<>> hunterConfigs;
    std::unique_ptr<GameConfig> gameConfig;  // points into the two maps above

    size_t CharacterConfigCount() const { return survivorConfigs.size() + hunterConfigs.size(); }
};

AssetLoad<TuningAssets> LoadTuning(const std::filesystem::path& file);
AssetLoad<NamesList> LoadNamesList(const std::filesystem::path& file);
AssetLoad<RatingCalculationConfig> LoadRatingConfig(const std::filesystem::path& file);

// The same, from text already read; `fileName` is the name used in messages.
AssetLoad<TuningAssets> ParseTuning(std::string_view text, std::string fileName);
AssetLoad<NamesList> ParseNamesList(std::string_view text, std::string fileName);
AssetLoad<RatingCalculationConfig> ParseRatingConfig(std::string_view text, std::string fileName);

// "#RRGGBB" or "#RRGGBBAA" (hex digits of either case), each channel / 255.
std::optional<Engine::Color> ParseHexColor(std::string_view text);

}  // namespace Shadehold::GameData
