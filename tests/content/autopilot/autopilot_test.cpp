// The autopilot plays hide rounds through the screen only. On a first-chapter level the
// practised player wins as often as the difficulty curve says people do (70-95 % of the
// rounds) and one who barely tries at most 20 %: over 12 seeds a rate in those bands gives
// counts inside the bounds below (the bands widened by the binomial spread of 12 rounds), and
// a rate well outside them does not. The new player stands between the two. A pilot that
// cannot walk, aim, keep away from the hunter or find the exit, or a level that cannot be won,
// fails the first count. Its power-ups go through the page's buttons: the saved game shows the
// pieces spent.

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

// The first level: the one a new player meets first.
constexpr const char* FirstChapterLevel = "level_01";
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
        {.levelId = FirstChapterLevel, .mode = Simulation::RunMode::Hide},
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

TEST(AutopilotTest, APractisedPlayerWinsMostHideRoundsANewOneFewerAndOneWhoBarelyTriesFew) {
    const Tally skilled = PlayHideRounds(FirstChapterLevel, 1);
    const Tally fresh = PlayHideRounds(FirstChapterLevel, 0.5);
    const Tally unskilled = PlayHideRounds(FirstChapterLevel, 0);
    EXPECT_GE(skilled.wins, 7) << "of " << Seeds;
    EXPECT_LE(unskilled.wins, 4) << "of " << Seeds;
    EXPECT_GT(fresh.wins, unskilled.wins);
    EXPECT_LT(fresh.wins, skilled.wins);
    EXPECT_GT(skilled.tasks, fresh.tasks);
    EXPECT_GT(fresh.tasks, unskilled.tasks);
    EXPECT_GT(skilled.powerUpsSpent, 0) << "the hunter closed in and no power-up was fired";
}

}  // namespace
