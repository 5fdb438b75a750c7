#pragma once
// The catalogue of the shipped content: the chapters of `chapters.json` with the levels of
// the level folder put in by the chapter and order each level file names. Every level's scene
// is named by its id (as RegisterLevelScenes registers them).

#include <filesystem>

#include "content/levels/level_plan.h"
#include "game/level_flow/level_catalogue.h"

namespace Shadehold::Content {

// From level plans already loaded.
GameData::AssetLoad<LevelOrganization::LevelCatalogue> BuildLevelCatalogue(
    const std::filesystem::path& chaptersFile, const std::vector<LevelPlan>& plans);
// `assetsFolder`/chapters.json and every file of `assetsFolder`/levels; any level file's
// error is an error of the catalogue.
GameData::AssetLoad<LevelOrganization::LevelCatalogue> LoadLevelCatalogue(
    const std::filesystem::path& assetsFolder);

}  // namespace Shadehold::Content
