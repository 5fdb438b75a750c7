/*
 * Drives particle systems frame by frame and checks their particle counts and play states against
 * sums done by hand. Make puts a system on a new game object, the runtime then advances it, and
 * the counts are read back between steps. Make is handed no runtime, so a runtime has to be
 * constructed before it is called, and the seed test builds one of its own for each run. Several
 * tests use lifetimes far longer than the run, so that the live count equals the number emitted.
 */
#include "engine/effects/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/effects/particle_simulation.h"

namespace Engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    // The result is a plain reference to a component held by its game object, so it must not be
    // used after that object or its runtime is gone. Being static, it can also be called from the
    // captureless lambda in the seed test.
    static ParticleSystem& Make(ParticleSystemDef def, Transform* parent = nullptr) {
        return GameObject::Create("Effect", parent).AddComponent<ParticleSystem>(std::move(def));
    }

    // At 0.1 s a frame, a rate of 10 per second comes to one particle a frame, which many counts
    // below rely on.
    Runtime runtime{{.frameTime = 0.1f}};
};

// The lifetime of 0.45 s lies midway between the fourth and fifth frame, so rounding in the summed
// time cannot tip a count. Stop clears IsPlaying at once, while IsAlive follows the remaining
// particles.
TEST_F(ParticleSystemTest, StoppingEndsEmissionAndTheSystemIsAliveUntilItsLastParticleDies) {
    // One particle a frame, each living five frames.
    ParticleSystem& system = Make({.startLifetime = {0.45f, 0.45f}, .rateOverTime = 10});
    EXPECT_TRUE(system.IsPlaying());  // play on awake
    runtime.RunFrames(10);
    EXPECT_EQ(system.ParticleCount(), 5);
    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsAlive());
    runtime.RunFrames(4);
    EXPECT_EQ(system.ParticleCount(), 1);
    EXPECT_TRUE(system.IsAlive());
    runtime.Step();
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());

    // The drained system can be started again. Its three new particles are at most 0.3 s old, so
    // it is the clear that ends them here and not their age.
    system.Play();
    runtime.RunFrames(3);
    system.Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(system.IsAlive());
}

// Unlike an explicit Stop, reaching the end of the cycle leaves IsPlaying true while particles
// remain. Emission ends at 0.3 s, and the last burst, at 0.15 s, dies at about 1.15 s.
TEST_F(ParticleSystemTest, ANonLoopingSystemPlaysUntilItsCycleEndsAndItsParticlesDie) {
    ParticleSystem& system =
        Make({.looping = false,
              .duration = 0.3f,
              .startLifetime = {1, 1},
              .rateOverTime = 0,
              .bursts = {{.time = 0, .count = 20}, {.time = 0.15f, .count = 5}}});
    runtime.Step();
    EXPECT_EQ(system.ParticleCount(), 20);
    runtime.RunFrames(4);
    EXPECT_EQ(system.ParticleCount(), 25);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());
    runtime.RunFrames(8);  // 1.3 s: every particle has lived its second
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsAlive());
}

TEST_F(ParticleSystemTest, ALoopingSystemBurstsOncePerCycleAlsoWhenAFrameSpansSeveral) {
    ParticleSystem& system = Make({.duration = 0.5f,
                                   .startLifetime = {100, 100},
                                   .rateOverTime = 0,
                                   .bursts = {{.time = 0.2f, .count = 3}}});
    runtime.RunFrames(20);  // four cycles
    EXPECT_EQ(system.ParticleCount(), 12);
    // From 0 to 0.33 s the burst falls due at 0.05, 0.15 and 0.25 s, and the one at 0.35 s is not
    // reached. Three whole cycles are taken off the clock, which leaves 0.03 s.
    ParticleSystem& quick = Make({.duration = 0.1f,
                                  .startLifetime = {100, 100},
                                  .rateOverTime = 0,
                                  .bursts = {{.time = 0.05f, .count = 1}}});
    runtime.StepBy(0.33f);
    EXPECT_EQ(quick.ParticleCount(), 3);
    EXPECT_NEAR(quick.Time(), 0.03f, 1e-4f);
}

TEST_F(ParticleSystemTest, TheParticleCountStaysWithinItsMaximum) {
    // The first frame alone asks for 1000 * 0.1 = 100 particles, twice the maximum.
    ParticleSystem& system =
        Make({.startLifetime = {10, 10}, .rateOverTime = 1000, .maxParticles = 50});
    runtime.RunFrames(3);
    EXPECT_EQ(system.ParticleCount(), 50);
}

TEST_F(ParticleSystemTest, StartValuesApplyToParticlesEmittedFromThenOn) {
    ParticleSystem& system = Make({.startLifetime = {10, 10},
                                   .startSpeed = {2, 2},
                                   .startSize = {0.1f, 0.3f},
                                   .startColor = Color::Red(),
                                   .rateOverTime = 10,
                                   .gravityModifier = 1});
    EXPECT_EQ(system.StartColor(), Color::Red());
    runtime.Step();
    system.SetStartColor(Color::Green());
    runtime.Step();
    ASSERT_EQ(system.ParticleCount(), 2);
    int red = 0;
    for (const Particle& p : system.Particles()) {
        red += p.color == Color::Red();
        EXPECT_GE(p.size, 0.1f);
        EXPECT_LE(p.size, 0.3f);
    }
    EXPECT_EQ(red, 1);
    // A second of gravity outweighs any start speed of 2.
    system.Stop();
    runtime.RunFrames(10);
    for (const Particle& p : system.Particles()) EXPECT_LT(p.velocity.y, 2.0f - 9.0f);
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
    auto run = [](uint64_t seed) {
        // Hides the fixture's runtime, so that both the seed and the state start afresh for each
        // run. The values are copied out because the particles belong to a system that goes with
        // this runtime.
        Runtime runtime({.seed = seed, .frameTime = 0.1f});
        ParticleSystem& system = Make({.startLifetime = {0.5f, 2},
                                       .startSpeed = {1, 4},
                                       .rateOverTime = 25,
                                       .shapeRadius = 0.5f});
        runtime.RunFrames(12);
        const auto particles = system.Particles();
        std::vector<float> values;
        for (const Particle& p : particles) {
            values.insert(values.end(),
                          {p.position.x, p.position.y, p.position.z, p.lifetime, p.age});
        }
        return values;
    };
    const std::vector<float> first = run(7);
    EXPECT_FALSE(first.empty());
    // Compared exactly, without a tolerance: a replay has to repeat the same arithmetic in the
    // same order.
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST_F(ParticleSystemTest, PlayAndStopReachTheChildSystems) {
    ParticleSystem& parent = Make({.playOnAwake = false});
    ParticleSystem& child = Make({.playOnAwake = false}, &parent.GetTransform());
    EXPECT_FALSE(parent.IsPlaying());
    // Passing false starts the parent alone; the calls without an argument include the children.
    parent.Play(false);
    EXPECT_FALSE(child.IsPlaying());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
}

TEST_F(ParticleSystemTest, ADisabledSystemIsNotSimulatedAndReplaysWhenEnabled) {
    ParticleSystem& system = Make({.startLifetime = {10, 10}, .rateOverTime = 10});
    runtime.RunFrames(3);
    system.GetGameObject().SetActive(false);
    runtime.RunFrames(5);
    // The system keeps its three particles while disabled, although the simulation counts none as
    // live. Enabling it resumes with them, so one more frame makes four.
    EXPECT_EQ(system.ParticleCount(), 3);
    EXPECT_EQ(runtime.GetService<ParticleSimulation>().LiveCount(), 0);
    system.GetGameObject().SetActive(true);
    runtime.Step();
    EXPECT_EQ(system.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, UnscaledSystemsIgnoreTheTimeScale) {
    ParticleSystem& scaled = Make({.startLifetime = {10, 10}, .rateOverTime = 10});
    ParticleSystem& unscaled =
        Make({.startLifetime = {10, 10}, .rateOverTime = 10, .useUnscaledTime = true});
    // Scaled time now advances by zero a frame, so a rate of 10 per second yields nothing, while
    // the unscaled system still gains one particle a frame.
    Time::SetTimeScale(0);
    runtime.RunFrames(4);
    EXPECT_EQ(scaled.ParticleCount(), 0);
    EXPECT_EQ(unscaled.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, SortingOrderIsKept) {
    ParticleSystem& system = Make({.sortingOrder = 3});
    EXPECT_EQ(system.SortingOrder(), 3);
    system.SetSortingOrder(-2);
    EXPECT_EQ(system.SortingOrder(), -2);
}

}  // namespace
}  // namespace Engine
