// The skill value moves every trait of the autopilot the right way, and its dice depend on
// the seed alone.

#include "content/autopilot/pilot_skill.h"

#include <gtest/gtest.h>

#include <vector>

using Shadehold::Autopilot::PilotDice;
using Shadehold::Autopilot::PilotSkill;

namespace {

// Climbs from skill 0 to 1 in quarters and compares each level with the one before it. The
// comparisons are strict, so a trait that stays flat over one step fails just like one that moves
// the wrong way.
TEST(PilotSkillTest, MoreSkillReactsSoonerAimsBetterDithersLessAndTakesTheHunterSeriously) {
    PilotSkill previous = PilotSkill::At(0);
    for (float skill : {0.25f, 0.5f, 0.75f, 1.0f}) {
        const PilotSkill next = PilotSkill::At(skill);
        EXPECT_LT(next.reactionFrames, previous.reactionFrames) << skill;
        EXPECT_LT(next.aimErrorDegrees, previous.aimErrorDegrees) << skill;
        EXPECT_LT(next.hesitationChance, previous.hesitationChance) << skill;
        EXPECT_LT(next.wrongChoiceChance, previous.wrongChoiceChance) << skill;
        EXPECT_GT(next.fleeDistance, previous.fleeDistance) << skill;
        EXPECT_GT(next.cautionChance, previous.cautionChance) << skill;
        EXPECT_GT(next.hearingDistance, previous.hearingDistance) << skill;
        previous = next;
    }
    // Even at full skill a reaction takes at least one frame, while hesitation vanishes entirely.
    // Skills outside 0 to 1 are held to the nearer end, so 7 acts as 1 and -3 as 0.
    EXPECT_GE(PilotSkill::At(1).reactionFrames, 1);
    EXPECT_EQ(PilotSkill::At(1).hesitationChance, 0);
    EXPECT_EQ(PilotSkill::At(7).reactionFrames, PilotSkill::At(1).reactionFrames) << "clamped";
    EXPECT_EQ(PilotSkill::At(-3).aimErrorDegrees, PilotSkill::At(0).aimErrorDegrees);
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
