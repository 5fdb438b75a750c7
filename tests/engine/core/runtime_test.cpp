/*
 * Checks the clocks, the random source and the static views that read the current runtime.
 * Headless frames advance time by a fixed amount, so clock values and physics step counts can be
 * worked out beforehand. Random tests use fixed seeds, which makes each run repeat the same draws.
 */
#include "engine/core/runtime.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

using namespace Engine;

namespace {

TEST(Time, HeadlessClocksAdvanceByTheFixedFrameTime) {
    Runtime runtime({.frameTime = 0.25f});
    runtime.RunFrames(4);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
    EXPECT_EQ(Time::FrameCount(), 4);
    Time::SetTimeScale(0);
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(Time::GameTime(), 1.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.0f);
    // Scale 0 stops game time at 1.0, but the unscaled clock goes on: 1.0 + 2 * 0.25 = 1.5.
    EXPECT_FLOAT_EQ(Time::UnscaledTime(), 1.5f);
    EXPECT_DOUBLE_EQ(Time::RealTime(), 1.5);
    Time::SetTimeScale(-3);
    // A negative scale is clamped to 0, so game time cannot run backwards.
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.0f);
}

class StepCounter : public Component {
public:
    int steps = 0;
    float seenDelta = 0;
    void OnPhysicsStep() override {
        ++steps;
        // Inside a physics step DeltaTime reads the fixed step, 0.02, not the frame's 0.05.
        seenDelta = Time::DeltaTime();
    }
};

TEST(Time, PhysicsStepsFollowTheScaledClock) {
    Runtime runtime({.frameTime = 0.05f});
    StepCounter& counter = GameObject::Create("c").AddComponent<StepCounter>();
    runtime.RunFrames(20);  // one second of game time
    EXPECT_EQ(counter.steps, 50);
    EXPECT_FLOAT_EQ(counter.seenDelta, 0.02f);
    Time::SetTimeScale(0.5f);
    runtime.RunFrames(20);
    // At half speed 20 frames give 0.5 s of game time, so 0.5 / 0.02 = 25 steps join the first 50.
    EXPECT_EQ(counter.steps, 75);
}

TEST(Random, SameSeedReplaysAndRangesHold) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        float va = a.Value();
        EXPECT_EQ(va, b.Value());
        differs |= va != c.Value();
        EXPECT_GE(va, 0.0f);
        EXPECT_LE(va, 1.0f);
        int n = a.Range(3, 7);
        // The result is dropped; b only repeats each draw of a to keep both streams in step.
        b.Range(3, 7);
        EXPECT_GE(n, 3);
        // An integer range leaves out its upper end, while a float range may return it.
        EXPECT_LT(n, 7);
        float f = a.Range(-2.0f, 5.0f);
        b.Range(-2.0f, 5.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 5.0f);
        EXPECT_LE(glm::length(a.InsideUnitSphere()), 1.0f);
        b.InsideUnitSphere();
    }
    EXPECT_TRUE(differs);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
}

TEST(Random, AFloatRangeKeepsEveryDrawInsideItsEnds) {
    // Ranges where min + (max - min) * 1 rounds past max.
    struct Case {
        float min, max;
    };
    for (Case c : {Case{-0.0952143818f, 1.34099185e-08f}, Case{-7.02498397e-08f, 1.25612641e-13f},
                   Case{-7.03234652e-16f, 5.31181113e-19f}, Case{2.0f, 2.0f}}) {
        EXPECT_LE(UnitToRange(1.0f, c.min, c.max), c.max);
        EXPECT_GE(UnitToRange(0.0f, c.min, c.max), c.min);
        // With the ends swapped, rounding could pass the lower one instead, so both limits are
        // checked.
        float reversed = UnitToRange(1.0f, c.max, c.min);  // a reversed range
        EXPECT_GE(reversed, c.min);
        EXPECT_LE(reversed, c.max);
    }
    EXPECT_FLOAT_EQ(UnitToRange(0.25f, 0.0f, 8.0f), 2.0f);
}

TEST(Random, IntegerRangeCoversEveryValue) {
    RandomSource source(7);
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 4000; ++i) ++seen[size_t(source.Range(0, 4))];
    // About 1000 hits are expected per value; 850 leaves room for chance.
    for (int count : seen) EXPECT_GT(count, 850);
}

TEST(Runtime, StaticViewsReadTheInnermostRuntime) {
    Runtime outer({.seed = 5});
    float first;
    {
        Runtime inner({.seed = 9});
        first = Random::Value();
    }
    // The inner runtime is gone, so Random reads the outer one again. Its first draw must match a
    // fresh source with seed 5, untouched by the inner draw.
    RandomSource reference(5);
    EXPECT_EQ(Random::Value(), reference.Value());
    RandomSource innerReference(9);
    EXPECT_EQ(first, innerReference.Value());
}

}  // namespace
