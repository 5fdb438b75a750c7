/*
 * Checks the text of the reward counter and which changes it follows. A global counter shows the
 * saved score and a local one the local score, and both add the rewards announced on the flying
 * channel. Each test sets the scores first, then creates the counter, and reads its label right
 * after each raise or score change, without stepping a frame.
 */
#include "game/services/reward_flying/reward_flying_counter_updater.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/reward_flying_event.h"
#include "game/services/score_data.h"

namespace {

using Brightkit::RewardFlyingCounterUpdater;

class RewardFlyingCounterUpdaterTest : public testing::Test {
protected:
    // The objects go before the assets they point into, as in a run.
    ~RewardFlyingCounterUpdaterTest() override { runtime.Scenes().DestroyEverything(); }
    // Creates the label and the counter on one object. The scores must be set before this call if
    // the first text is to show them.
    RewardFlyingCounterUpdater& Counter(bool isGlobal) {
        Engine::GameObject& object =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Counter");
        label = &object.AddComponent<Engine::UI::Text>();
        return object.AddComponent<RewardFlyingCounterUpdater>(
            Brightkit::RewardFlyingCounterUpdaterDef{.isGlobal = isGlobal,
                                                     .playerData = &score,
                                                     .rewardFlyingEventArray = {&channel},
                                                     .rewardTextCounter = label});
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    Brightkit::ScoreData score;
    // The 25 is the reward that a raise without an amount of its own adds.
    Brightkit::RewardFlyingEvent channel{25};
    Engine::UI::Text* label = nullptr;
};

TEST_F(RewardFlyingCounterUpdaterTest, NumbersShowInTheGeneralFormatBeforeTheCoin) {
    RewardFlyingCounterUpdater& counter = Counter(true);
    // The cases cover whole numbers, fractions and the change to an exponent. Up to seven
    // significant digits are shown, so 1234567 stays as it is, while 12345678 is rounded to
    // 1.234568E+07.
    const std::pair<float, const char*> cases[] = {
        {0, "0 <sprite=0>"},
        {1000, "1000 <sprite=0>"},
        {2.5f, "2.5 <sprite=0>"},
        {0.125f, "0.125 <sprite=0>"},
        {1234567, "1234567 <sprite=0>"},
        {12345678, "1.234568E+07 <sprite=0>"},
    };
    for (const auto& [value, text] : cases) {
        counter.UpdateScore(value);
        EXPECT_EQ(label->GetText(), text);
    }
}

TEST_F(RewardFlyingCounterUpdaterTest, AGlobalCounterShowsTheScoreWithWhatIsOnItsWay) {
    score.SetScore(1000);
    // A local score left over from before must not appear in the global counter, which sets it
    // back to 0 when created.
    score.SetLocalScore(70);
    Counter(true);
    EXPECT_EQ(score.LocalScore(), 0) << "the local score starts again";
    EXPECT_EQ(label->GetText(), "1000 <sprite=0>");
    channel.Raise({0, 0, 0}, false);
    EXPECT_EQ(label->GetText(), "1025 <sprite=0>") << "moves when the burst starts";
    // The amount of 5 takes the place of the channel's 25, so the text goes from 1025 to 1030.
    channel.Raise({0, 0, 0}, 5, false);
    EXPECT_EQ(label->GetText(), "1030 <sprite=0>");
    // The new score replaces the shown total, so the 30 added by the two raises is not counted on
    // top of the 2000.
    score.SetScore(2000);
    EXPECT_EQ(label->GetText(), "2000 <sprite=0>");
}

TEST_F(RewardFlyingCounterUpdaterTest, ALocalCounterShowsOnlyTheLocalScore) {
    score.SetScore(1000);
    // Unlike with a global counter, the local score of 10 survives the creation, and the raise
    // makes it 10 + 25 = 35.
    score.SetLocalScore(10);
    Counter(false);
    EXPECT_EQ(label->GetText(), "10 <sprite=0>");
    channel.Raise({0, 0, 0}, false);
    EXPECT_EQ(label->GetText(), "35 <sprite=0>");
    score.SetScore(5000);
    EXPECT_EQ(label->GetText(), "35 <sprite=0>") << "the saved score is not followed";
}

TEST_F(RewardFlyingCounterUpdaterTest, ADisabledCounterFollowsNothing) {
    RewardFlyingCounterUpdater& counter = Counter(true);
    counter.SetEnabled(false);
    channel.Raise({0, 0, 0}, false);
    score.SetScore(300);
    EXPECT_EQ(label->GetText(), "0 <sprite=0>");
    // The label alone could stay unchanged by chance, so the test also makes sure that no callback
    // is left on the channel.
    EXPECT_EQ(channel.OnRewardFlying.Count(), 0);
}

}  // namespace
