/*
 * Checks the config types through their getters: the values a GameConfig holds when nothing was
 * authored, the copies it returns for its mode settings, the hunter speed formula and the rating
 * points. Configs are built on the spot from designated initialisers, so a field left out keeps
 * its default. The speed check is parameterised: one SpeedCase row feeds one run of the formula
 * against bots of speed 4.
 */
#include "game/game_data/game_config.h"

#include <gtest/gtest.h>

#include "game/game_data/hunter_config.h"
#include "game/game_data/rating_calculation_config.h"

using namespace Shadehold::GameData;

namespace {

TEST(GameConfig, ANewConfigHasTheAuthoringDefaults) {
    GameConfig config;
    EXPECT_EQ(config.MaxTasksOnLevel(), 0);
    EXPECT_FLOAT_EQ(config.ChancePrevious(), 0.5f);
    EXPECT_FLOAT_EQ(config.ChanceLast(), 1.0f);
    EXPECT_FLOAT_EQ(config.TimeBonus(), 20.0f);
    EXPECT_EQ(config.CoinsPerTask(), 0);
    EXPECT_FLOAT_EQ(config.HideGameModeConfig().TimeToHide, 0);
    EXPECT_FLOAT_EQ(config.HideGameModeConfig().TotalPlayTime, 0);
    EXPECT_FLOAT_EQ(config.HideGameModeConfig().BonusTimePerTask, 0);
    EXPECT_FLOAT_EQ(config.SeekGameModeConfig().TotalPlayTime, 0);
    EXPECT_EQ(config.SeekGameModeConfig().KillsToWin, 0);
    EXPECT_TRUE(config.SurvivorColors().empty());
    EXPECT_TRUE(config.Flags().empty());
    EXPECT_EQ(config.BotSurvivorConfig(), nullptr);
    EXPECT_EQ(config.PlayerHunterConfig(), nullptr);
}

TEST(GameConfig, ModeConfigsAreHandedOutAsCopies) {
    GameConfig config({.hideGameModeConfig = {.TimeToHide = 10, .TotalPlayTime = 120}});
    HideGameModeConfig copy = config.HideGameModeConfig();
    // Writing to the returned object must not reach the config, which still reports 120
    // afterwards.
    copy.TotalPlayTime = 1;
    EXPECT_FLOAT_EQ(copy.TimeToHide, 10);
    EXPECT_FLOAT_EQ(config.HideGameModeConfig().TotalPlayTime, 120);
}

struct SpeedCase {
    float speedPercent, killBonus, boost, expected;
};

class HunterSpeedFormula : public testing::TestWithParam<SpeedCase> {};

// Percent and kill bonus add up before they scale the bots' speed: 4 * (1 + 0.15 + 0.1) = 5.0,
// where compounding them would give 4 * 1.15 * 1.1 = 5.06. A negative percent slows the hunter
// below the bots: 4 * (1 - 0.5) = 2.
TEST_P(HunterSpeedFormula, ScalesTheBotSurvivorSpeed) {
    const SpeedCase& c = GetParam();
    SurvivorConfig bots({.speed = 4});
    HunterConfig hunter({.speedPercent = c.speedPercent});
    EXPECT_FLOAT_EQ(HunterSpeed(hunter, bots, c.killBonus, c.boost), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, HunterSpeedFormula,
                         testing::Values(SpeedCase{0, 0, 0, 4.0f},  // exactly the bots' speed
                                         SpeedCase{15, 0, 0, 4.6f}, SpeedCase{15, 0.1f, 0, 5.0f},
                                         SpeedCase{0, 0, 0.5f, 6.0f}, SpeedCase{-50, 0, 0, 2.0f}));

TEST(RatingCalculationConfig, KeepsItsPoints) {
    RatingCalculationConfig rating(
        {.perKill = 15, .firstPlace = 30, .secondPlace = 20, .thirdPlace = 10});
    EXPECT_EQ(rating.PerKill(), 15);
    EXPECT_EQ(rating.FirstPlace(), 30);
    EXPECT_EQ(rating.SecondPlace(), 20);
    EXPECT_EQ(rating.ThirdPlace(), 10);
}

}  // namespace
