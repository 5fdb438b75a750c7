#pragma once
// Every asset of a run, loaded once from the assets folder and kept for the whole run: the
// tuning, the bots' names and the rating (AssetRegistry), the level files with their
// catalogue, the character tuning with the templates made from it, and the power-ups. The
// scenes, the lobby's objects and every level point into it, so it outlives the runtime's
// scenes.

#include <filesystem>
#include <memory>
#include <vector>

#include "content/characters/character_templates.h"
#include "content/characters/character_tuning.h"
#include "content/levels/level_plan.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/config_loaders.h"
#include "game/level_flow/level_catalogue.h"
#include "game/power_ups/power_up_assets.h"
#include "game/services/ads/ads_settings_asset.h"

namespace Shadehold::Content {

struct GameAssets {
    std::unique_ptr<GameData::AssetRegistry> registry;
    std::vector<LevelPlan> levels;  // one scene each, named by its id
    std::unique_ptr<LevelOrganization::LevelCatalogue> catalogue;
    std::unique_ptr<CharacterTuning> characterTuning;
    CharacterTemplates templates;
    std::unique_ptr<PowerUps::PowerUpAssets> powerUps;  // its rules point into the catalogue
    std::unique_ptr<Brightkit::Ads::AdsSettingsAsset> ads;

    // The catalogue's chapters, in lobby order.
    std::vector<const LevelOrganization::ChapterSO*> Chapters() const;
};

// All or nothing: on any problem no assets and every error of every file (the power-ups are
// checked against the catalogue only when the catalogue loaded).
GameData::AssetLoad<GameAssets> LoadGameAssets(const std::filesystem::path& assetsFolder);

}  // namespace Shadehold::Content
