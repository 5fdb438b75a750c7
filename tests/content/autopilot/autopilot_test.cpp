// The autopilot plays hide rounds through the screen only: at full skill it wins most of a
// fixed set of seeds of the level it finds easiest, at no skill clearly fewer. A pilot that
// cannot walk, aim, keep away from the hunter or find the exit, or a level that cannot be
// won, fails the first count.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/simulation/level_run.h"
#include "content/simulation/run_record.h"

using namespace Shadehold;

namespace {

// The shipped level the skilled autopilot wins most often (`simulate --all --runs 100`): on
// the small first levels the hunter clears the bots before a survivor can finish its tasks.
constexpr const char* EasiestLevel = "level_09";
constexpr int Seeds = 6;

struct Tally {
    int wins = 0;
    int tasks = 0;
};

Tally PlayHideRounds(double skill) {
    Tally tally;
    for (int seed = 1; seed <= Seeds; ++seed) {
        const std::filesystem::path folder =
            std::filesystem::path(testing::TempDir()) / ("autopilot_" + std::to_string(seed));
        std::filesystem::remove_all(folder);
        const Simulation::RunRecord record =
            Simulation::PlayLevelRun({.levelId = EasiestLevel,
                                      .mode = Simulation::RunMode::Hide,
                                      .seed = uint64_t(seed),
                                      .skill = skill},
                                     {.assets = SHADEHOLD_ASSETS_DIR, .dataFolder = folder});
        std::filesystem::remove_all(folder);
        EXPECT_EQ(record.error, "");
        EXPECT_FALSE(record.stuck) << "seed " << seed << " never left the finish page";
        tally.wins += record.won ? 1 : 0;
        tally.tasks += record.tasksCompleted;
    }
    return tally;
}

TEST(AutopilotTest, AtFullSkillItWinsMostHideRoundsOfTheEasiestLevelAndAtNoSkillFarFewer) {
    const Tally skilled = PlayHideRounds(1);
    const Tally unskilled = PlayHideRounds(0);
    EXPECT_GE(skilled.wins, 4) << "of " << Seeds;
    EXPECT_LE(unskilled.wins, 1) << "of " << Seeds;
    EXPECT_GT(skilled.tasks, unskilled.tasks);
}

}  // namespace
