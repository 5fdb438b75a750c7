/*
 * Loads the game's assets as one registry, first from the shipped folder and then from a temporary
 * copy with faults put in. A load gives either a usable asset or a list of errors, so the first
 * test asserts success before it dereferences the asset. The second shows that errors from
 * separate files add up in one list.
 */
#include "game/game_data/asset_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::GameData;
namespace fs = std::filesystem;

namespace {

TEST(AssetRegistry, TheShippedAssetsLoad) {
    auto load = AssetRegistry::Load(SHADEHOLD_ASSETS_DIR);
    ASSERT_TRUE(load.Ok()) << testing::PrintToString(load.errors);
    const AssetRegistry& assets = *load.asset;
    const GameConfig& config = assets.Config();
    EXPECT_EQ(assets.Tuning().CharacterConfigCount(), 4u);
    ASSERT_NE(config.BotSurvivorConfig(), nullptr);
    ASSERT_NE(config.PlayerSurvivorConfig(), nullptr);
    ASSERT_NE(config.BotHunterConfig(), nullptr);
    ASSERT_NE(config.PlayerHunterConfig(), nullptr);
    // The hunter bot must outrun the survivor bots, or hide mode cannot be lost.
    EXPECT_GT(HunterSpeed(*config.BotHunterConfig(), *config.BotSurvivorConfig()),
              config.BotSurvivorConfig()->Speed());
    EXPECT_GE(config.HideGameModeConfig().TotalPlayTime, config.HideGameModeConfig().TimeToHide);
    EXPECT_FALSE(config.SurvivorColors().empty());

    const auto& names = assets.BotsNames().Names();
    EXPECT_GE(names.size(), 30u);
    // A set drops duplicates, so equal sizes mean that no name is repeated.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_GT(assets.RatingConfig().FirstPlace(), assets.RatingConfig().SecondPlace());
}

TEST(AssetRegistry, OneBadFileLeavesNoRegistry) {
    TempFolder folder;
    for (const char* file : {AssetRegistry::TuningFile, AssetRegistry::NamesFile}) {
        fs::copy_file(fs::path(SHADEHOLD_ASSETS_DIR) / file, folder.Path() / file);
    }
    // Valid JSON with one of the four rating fields, so the failure comes from the field checks
    // and not from parsing.
    std::ofstream(folder.Path() / AssetRegistry::RatingFile) << R"({"perKill": 1})";
    auto load = AssetRegistry::Load(folder.Path());
    EXPECT_FALSE(load.Ok());
    ASSERT_EQ(load.errors.size(), 3u);  // the three missing places, at the object lacking them
    for (const std::string& error : load.errors) {
        EXPECT_TRUE(error.starts_with((folder.Path() / "rating.json").string() + ":1:1: /"))
            << error;
    }
    // The rating file still gives its three errors and the absent names file adds one, so loading
    // does not stop at the first bad file.
    fs::remove(folder.Path() / AssetRegistry::NamesFile);
    EXPECT_EQ(AssetRegistry::Load(folder.Path()).errors.size(), 4u);
}

}  // namespace
