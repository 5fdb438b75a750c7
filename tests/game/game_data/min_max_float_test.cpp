/*
 * Draws many values from a float range and checks that they stay within both ends, come close to
 * each end and average to the middle.
 */
#include "game/game_data/min_max_float.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace {

TEST(MinMaxFloat, DrawsSpreadOverTheWholeClosedRange) {
    Engine::Runtime runtime;
    Shadehold::Tools::MinMaxFloat range{.Min = 2, .Max = 3};
    // The starting values lie outside 2 to 3, so the first draw replaces both extremes.
    float lowest = 10, highest = -10, sum = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        float value = range.RandomValue();
        ASSERT_GE(value, 2.0f);
        ASSERT_LE(value, 3.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        sum += value;
    }
    // For uniform draws about 40 of the 4000 fall within 0.01 of either end, and the mean strays
    // by roughly 0.005, so these limits leave ample room for chance.
    EXPECT_LT(lowest, 2.01f);
    EXPECT_GT(highest, 2.99f);
    EXPECT_NEAR(sum / draws, 2.5f, 0.03f);
    EXPECT_FLOAT_EQ((Shadehold::Tools::MinMaxFloat{.Min = 4, .Max = 4}).RandomValue(), 4.0f);
}

}  // namespace
