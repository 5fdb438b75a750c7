/*
 * Checks a score kept in preferences and an event that announces flying rewards. The score tests
 * read each result both through the object and from the raw "Score" key, inside a
 * PreferencesScope, while the event test records calls as strings to compare their order.
 */
#include "game/services/score_data.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/storage/preferences.h"
#include "game/services/reward_flying_event.h"

namespace {

using Brightkit::ScoreData;
using Engine::Preferences;

TEST(ScoreData, TheFirstReadSavesTheDefaultAndWritesBelowZeroAreIgnored) {
    Engine::PreferencesScope preferences;
    ScoreData score({.score = 12});
    // Must come before the first Score() call, since that read is what stores 12.
    EXPECT_FALSE(Preferences::HasKey("Score"));
    EXPECT_FLOAT_EQ(score.Score(), 12);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Score"), 12);
    std::vector<float> changes;
    score.OnScoreChanged.Add([&](float value) { changes.push_back(value); });
    score.SetScore(-5);
    // NaN compares false with everything, so a plain below-zero check would let it through.
    score.SetScore(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(changes.empty());
    EXPECT_FLOAT_EQ(score.Score(), 12);
    score.SetScore(40);
    EXPECT_EQ(changes, std::vector<float>{40});
    score.SetLocalScore(-1);
    score.SetLocalScore(2.5f);
    // Saved 40 plus local 2.5.
    EXPECT_FLOAT_EQ(score.GenerallScore(), 42.5f);
    score.Clear();
    // Clear drops both parts to 0 and does not restore the default 12.
    EXPECT_FLOAT_EQ(score.GenerallScore(), 0);
}

TEST(ScoreData, ASavedScoreOutlivesTheAssetAndADamagedOneFallsBack) {
    Engine::PreferencesScope preferences;
    Preferences::SetFloat("Score", 77);
    EXPECT_FLOAT_EQ(ScoreData().Score(), 77);
    Preferences::SetFloat("Score", -3);
    EXPECT_FLOAT_EQ(ScoreData({.score = 5}).Score(), 5);
    // The fallback also overwrites the stored -3.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("Score"), 5);
}

TEST(RewardFlyingEvent, RaisesWithItsOwnOrTheGivenRewardInOrder) {
    Brightkit::RewardFlyingEvent event(25);
    std::vector<std::string> calls;
    event.Raise({1, 2, 3}, true);  // nobody listens: nothing happens
    event.OnRewardFlying.Add([&](Engine::Vector3 at, float reward, bool world) {
        // Appended piece by piece: GCC 12 misreads `"a" + std::string` as an overlapping copy.
        std::string call = "a";
        call += std::to_string(int(at.x));
        call += '/';
        call += std::to_string(int(reward));
        call += world ? 'w' : 's';
        calls.push_back(call);
    });
    event.OnRewardFlying.Add([&](Engine::Vector3, float, bool) { calls.push_back("b"); });
    event.Raise({1, 2, 3}, true);
    event.Raise({4, 0, 0}, 7, false);
    // Without an explicit reward, the constructor's 25 is used; 7 replaces it for one call.
    EXPECT_EQ(calls, (std::vector<std::string>{"a1/25w", "b", "a4/7s", "b"}));
}

}  // namespace
