#pragma once
// The power-up assets of the application run, loaded from power_ups.json all or nothing,
// with every problem named by file and JSON path.
//
// power_ups.json:
//   {"setCount": n,                       how many power-ups the offer before a level shows
//    "powerUps": [{"kind", "id", "name", "icon", "infinite", "duration", ...}, ...],
//    "survivorSet": [{"chapter": chapter ID, "powerUps": [power-up IDs]}, ...],
//    "hunterSet": [...]}
// kind: "flashlight" and "gasSpray" (with "distance"), "ghost", "invisibility" (with
// "startBlinkStep"), "speed" (with "speedBoostPercent"), "tongue". IDs are saved-data keys
// (a-z, 0-9, '_' and '-'), unique among the power-ups and across the catalogue's levels and
// chapters. A power-up that is not infinite needs a positive duration. Every rule names a
// chapter of the catalogue and existing power-ups; the flashlight, the gas spray and
// invisibility serve only the survivor side, the tongue only the hunter side.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data/config_loaders.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_up_rule.h"

namespace Shadehold::LevelOrganization {
class LevelCatalogue;
}

namespace Shadehold::PowerUps {

struct PowerUpAssets {
    static constexpr const char* File = "power_ups.json";

    std::vector<std::unique_ptr<PowerUp>> powerUps;  // in file order
    int setCount = 0;
    std::vector<PowerUpRule> survivorSet;  // point into powerUps and the catalogue
    std::vector<PowerUpRule> hunterSet;

    // Null when no power-up has that ID.
    PowerUp* Find(std::string_view id) const;
    // One line for the asset check, e.g. "6 power-ups, 5 survivor rules, 2 hunter rules".
    std::string Summary() const;
};

// `catalogue` gives the chapters the rules name and the IDs already taken; the loaded rules
// point into it, so it must outlive the assets.
GameData::AssetLoad<PowerUpAssets> ParsePowerUpAssets(
    std::string_view text, std::string fileName,
    const LevelOrganization::LevelCatalogue& catalogue);
GameData::AssetLoad<PowerUpAssets> LoadPowerUpAssets(
    const std::filesystem::path& file, const LevelOrganization::LevelCatalogue& catalogue);

}  // namespace Shadehold::PowerUps
