// The skill value moves every trait of the autopilot the right way and sits on a person's
// figures at its anchors; its dice depend on the seed alone.

#include "content/autopilot/pilot_skill.h"

#include <gtest/gtest.h>

#include <vector>

using Shadehold::Autopilot::PilotDice;
using Shadehold::Autopilot::PilotSkill;

namespace {

TEST(PilotSkillTest, MoreSkillReactsSoonerAimsBetterNoticesMoreAndRemembersLonger) {
    PilotSkill previous = PilotSkill::At(0);
    for (float skill : {0.25f, 0.5f, 0.75f, 1.0f}) {
        const PilotSkill next = PilotSkill::At(skill);
        EXPECT_LT(next.reactionSeconds, previous.reactionSeconds) << skill;
        EXPECT_LT(next.thumbErrorDegrees, previous.thumbErrorDegrees) << skill;
        EXPECT_GT(next.turnDegreesPerSecond, previous.turnDegreesPerSecond) << skill;
        EXPECT_LT(next.aimErrorDegrees, previous.aimErrorDegrees) << skill;
        EXPECT_GT(next.noticeChance, previous.noticeChance) << skill;
        EXPECT_LT(next.hearingErrorDegrees, previous.hearingErrorDegrees) << skill;
        EXPECT_GT(next.memorySeconds, previous.memorySeconds) << skill;
        EXPECT_LE(next.hesitationChance, previous.hesitationChance) << skill;
        EXPECT_LT(next.wrongChoiceChance, previous.wrongChoiceChance) << skill;
        EXPECT_GT(next.fleeDistance, previous.fleeDistance) << skill;
        previous = next;
    }
    EXPECT_EQ(PilotSkill::At(1).hesitationChance, 0);
    EXPECT_EQ(PilotSkill::At(7).reactionSeconds, PilotSkill::At(1).reactionSeconds) << "clamped";
    EXPECT_EQ(PilotSkill::At(-3).aimErrorDegrees, PilotSkill::At(0).aimErrorDegrees);
}

TEST(PilotSkillTest, TheAnchorsAreAPersonsFigures) {
    // A choice reaction of 400-500 ms for the practised and the new player; about a second
    // for one who barely tries.
    EXPECT_FLOAT_EQ(PilotSkill::At(1).reactionSeconds, 0.40f);
    EXPECT_FLOAT_EQ(PilotSkill::At(0.5f).reactionSeconds, 0.50f);
    EXPECT_GE(PilotSkill::At(0).reactionSeconds, 0.9f);
    // Only the practised player knows the layout from earlier rounds.
    EXPECT_TRUE(PilotSkill::At(1).knowsLayout);
    EXPECT_FALSE(PilotSkill::At(0.5f).knowsLayout);
    EXPECT_FALSE(PilotSkill::At(0).knowsLayout);
}

// Builds new dice on each call, so two calls with one seed both start from the beginning of its
// sequence.
std::vector<uint64_t> Draws(uint64_t seed) {
    PilotDice dice(seed);
    std::vector<uint64_t> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(dice.Next());
    return draws;
}

TEST(PilotSkillTest, TheDiceFollowTheSeed) {
    EXPECT_EQ(Draws(5), Draws(5));
    EXPECT_NE(Draws(5), Draws(6));
    PilotDice dice(1);
    int heads = 0;
    for (int i = 0; i < 2000; ++i) {
        const float unit = dice.Unit();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LT(unit, 1.0f);
        ASSERT_LT(dice.Index(3), 3u);
        heads += dice.Chance(0.25f) ? 1 : 0;
    }
    // 2000 throws at 0.25 average 500 with a standard deviation of about 19, so 80 allows roughly
    // four deviations. With the seed fixed at 1 the count is the same on each run.
    EXPECT_NEAR(heads, 500, 80) << "a quarter chance comes up about a quarter of the time";
}

}  // namespace
