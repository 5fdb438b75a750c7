/*
 * Checks the text helpers that turn times, distances, currency amounts, bonus seconds and power-up
 * details into the strings a player reads. The time and distance helpers run over tables of
 * inputs, including negative and non-finite ones; the others use direct comparisons.
 */
#include "game/interface/text_formats.h"

#include <gtest/gtest.h>

using namespace Shadehold::UserInterface;

namespace {

struct TimeCase {
    float seconds;
    const char* text;
};

class MinutesSeconds : public testing::TestWithParam<TimeCase> {};

TEST_P(MinutesSeconds, Formats) {
    EXPECT_EQ(FormatMinutesSeconds(GetParam().seconds), GetParam().text) << GetParam().seconds;
}

// Minutes wrap at the hour: 3725.5 s is 62 min 5 s and reads 02:05. Fractions are dropped, yet
// 59.9995 becomes 01:00 while 59.999 stays 00:59. The sign is ignored, and NaN or infinity gives
// 00:00.
INSTANTIATE_TEST_SUITE_P(
    Table, MinutesSeconds,
    testing::Values(TimeCase{75.4f, "01:15"}, TimeCase{3600, "00:00"}, TimeCase{0.999f, "00:00"},
                    TimeCase{125, "02:05"}, TimeCase{59.9995f, "01:00"}, TimeCase{0, "00:00"},
                    TimeCase{3725.5f, "02:05"}, TimeCase{-75.4f, "01:15"},
                    TimeCase{59.999f, "00:59"},
                    TimeCase{std::numeric_limits<float>::quiet_NaN(), "00:00"},
                    TimeCase{std::numeric_limits<float>::infinity(), "00:00"}));

struct DistanceCase {
    float distance;
    const char* text;
};

class Distance : public testing::TestWithParam<DistanceCase> {};

TEST_P(Distance, Formats) {
    EXPECT_EQ(FormatDistance(GetParam().distance), GetParam().text) << GetParam().distance;
}

// Halves round away from zero, so 0.25 gives 0.3 and -2.25 gives -2.3. A value that rounds to zero
// loses its minus.
INSTANTIATE_TEST_SUITE_P(
    Table, Distance,
    testing::Values(DistanceCase{12.345f, "12.3 m"}, DistanceCase{0, "0.0 m"},
                    DistanceCase{0.25f, "0.3 m"}, DistanceCase{0.75f, "0.8 m"},
                    DistanceCase{0.04f, "0.0 m"}, DistanceCase{-0.04f, "0.0 m"},
                    DistanceCase{-2.25f, "-2.3 m"}, DistanceCase{7, "7.0 m"},
                    DistanceCase{1234.56f, "1234.6 m"},
                    DistanceCase{std::numeric_limits<float>::quiet_NaN(), "NaN m"}));

TEST(CurrencyFormats, AmountsCarryTheInlineIcon) {
    EXPECT_EQ(FormatCurrency(120), "120 <sprite=0>");
    EXPECT_EQ(FormatCurrency(-5), "-5 <sprite=0>");
    EXPECT_EQ(FormatCurrency(1000000), "1000000 <sprite=0>");
    EXPECT_EQ(FormatCurrencyOf(3, 10), "3/10 <sprite=0>");
}

TEST(BonusFormats, TimeWonIsWholeSecondsWithAPlus) {
    EXPECT_EQ(FormatBonusSeconds(15), "+15 s");
    // Rounded to the nearest second, not cut off.
    EXPECT_EQ(FormatBonusSeconds(14.8f), "+15 s");
    EXPECT_EQ(FormatBonusSeconds(2.4f), "+2 s");
}

TEST(PowerUpLines, SayWhatItDoesThenForHowLong) {
    struct Case {
        const char* description;
        bool infinite;
        float duration;
        const char* line;
    };
    // The infinite flag decides the ending, whatever the duration. An empty description leaves no
    // leading space.
    for (const Case& c : {Case{"Run faster", false, 10, "Run faster for 10 s"},
                          Case{"Blinds the hunter", true, 0, "Blinds the hunter until used"},
                          Case{"", false, 12.4f, "for 12 s"}}) {
        EXPECT_EQ(FormatPowerUpLine(c.description, c.infinite, c.duration), c.line);
    }
}

}  // namespace
