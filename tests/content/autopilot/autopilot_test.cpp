// The autopilot plays hide rounds through the screen only, and wins them as often as the
// difficulty curve says people do: the practised player 70-95 % of the rounds, the new player
// on a first-chapter level 50-75 %, one who barely tries at most 20 %. Over 12 seeds a rate
// in those bands gives counts inside the bounds below (the bands widened by the binomial
// spread of 12 rounds), and a rate well outside them does not. A pilot that cannot walk,
// aim, keep away from the hunter or find the exit, or a level that cannot be won, fails the
// first count. Its power-ups go through the page's buttons: the saved game shows the pieces
// spent.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/simulation/level_run.h"
#include "content/simulation/run_record.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/game_data/game_data_storage.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold;

namespace {

// The shipped level the practised autopilot wins most often (`simulate --all --runs 100`:
// three hide rounds in four).
constexpr const char* EasiestLevel = "level_09";
// A first-chapter level.
constexpr const char* FirstChapterLevel = "level_03";
constexpr int Seeds = 12;

struct Tally {
    int wins = 0;
    int tasks = 0;
    int powerUpsSpent = 0;
};

constexpr const char* PowerUpKinds[] = {"flashlight", "gas_spray", "ghost", "invisibility",
                                        "speed"};

// The pieces of each kind a saved game holds.
std::vector<int> PowerUpCounts(const std::filesystem::path& savedGame) {
    std::unique_ptr<Engine::PreferencesStore> store =
        Engine::PreferencesStore::OpenInFolder(savedGame);
    Engine::Preferences::Register(store.get());
    std::vector<int> counts;
    for (const char* kind : PowerUpKinds) {
        counts.push_back(GameData::GameDataStorage::GetPowerUpCount(kind));
    }
    Engine::Preferences::Register(nullptr);
    return counts;
}

// What a fresh saved game holds once the game has started: the free pieces.
std::vector<int> GivenPowerUps() {
    const TempFolder folder;
    Simulation::PlayLevelRun(
        {.levelId = EasiestLevel, .mode = Simulation::RunMode::Hide},
        {.assets = SHADEHOLD_ASSETS_DIR, .dataFolder = folder.Path(), .frameCap = 5});
    return PowerUpCounts(folder.Path());
}

Tally PlayHideRounds(const char* levelId, double skill) {
    static const std::vector<int> given = GivenPowerUps();
    Tally tally;
    for (int seed = 1; seed <= Seeds; ++seed) {
        const TempFolder folder;
        const Simulation::RunRecord record =
            Simulation::PlayLevelRun({.levelId = levelId,
                                      .mode = Simulation::RunMode::Hide,
                                      .seed = uint64_t(seed),
                                      .skill = skill},
                                     {.assets = SHADEHOLD_ASSETS_DIR, .dataFolder = folder.Path()});
        const std::vector<int> left = PowerUpCounts(folder.Path());
        for (size_t kind = 0; kind < left.size(); ++kind) {
            tally.powerUpsSpent += given[kind] - left[kind];
        }
        EXPECT_EQ(record.error, "");
        EXPECT_FALSE(record.stuck) << "seed " << seed << " never left the finish page";
        tally.wins += record.won ? 1 : 0;
        tally.tasks += record.tasksCompleted;
    }
    return tally;
}

TEST(AutopilotTest, APractisedPlayerWinsMostHideRoundsAndOneWhoBarelyTriesFew) {
    const Tally skilled = PlayHideRounds(EasiestLevel, 1);
    const Tally unskilled = PlayHideRounds(EasiestLevel, 0);
    EXPECT_GE(skilled.wins, 7) << "of " << Seeds;
    EXPECT_LE(unskilled.wins, 4) << "of " << Seeds;
    EXPECT_GT(skilled.tasks, unskilled.tasks);
    EXPECT_GT(skilled.powerUpsSpent, 0) << "the hunter closed in and no power-up was fired";
}

TEST(AutopilotTest, ANewPlayerWinsAboutHalfToThreeQuartersOfAFirstChapterLevelsHideRounds) {
    const Tally fresh = PlayHideRounds(FirstChapterLevel, 0.5);
    EXPECT_GE(fresh.wins, 4) << "of " << Seeds;
    EXPECT_LE(fresh.wins, 11) << "of " << Seeds;
    EXPECT_GT(fresh.tasks, Seeds) << "more than a task a round on average";
}

}  // namespace
