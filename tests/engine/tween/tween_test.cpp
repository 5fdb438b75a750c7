/*
 * Runs the tween factories for moves, rotations, punches, shakes, jumps and plain values on
 * simulated frames, and compares the results with values worked out by hand. A tween is made on
 * the fixture's object, the runtime is stepped to a chosen time, and the object is read back. The
 * start value is read when a tween first runs, after its delay, so changes made to the object
 * before then count. The last group covers lifetime: what a tween does once its target is gone,
 * and which target a kill matches.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "tests/engine/tween/tween_test_util.h"

using namespace Engine;
using namespace Engine::Tweening;
using TweenTest::Gap;
using TweenTest::Turn;

namespace {

class Moves : public TweenTest::TweenFixture {};

TEST_F(Moves, MoveFollowsTheEaseAndEndsExactly) {
    transform.SetPosition({1, 0, 0});
    Tween linear = Move(transform, {3, 4, 0}, 1).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    EXPECT_LT(Gap(transform.Position(), {2, 2, 0}), 1e-4f);
    RunSeconds(0.5f);
    // The end is compared exactly, because the last frame has to write the target itself and not a
    // rounded sum.
    EXPECT_EQ(transform.Position(), Vector3(3, 4, 0));
    EXPECT_FALSE(linear.IsActive());

    Move(transform, {3, 0, 0}, 1);  // default OutQuad: 3/4 of the way at half time
    RunSeconds(0.5f);
    EXPECT_NEAR(transform.Position().y, 1, 1e-4f);
}

TEST_F(Moves, OneAxisMovesLeaveTheOtherAxesToOthers) {
    GameObject& parent = GameObject::Create("parent");
    // The parent's offset of 10 sets local and world x apart, so it shows which space each move
    // uses.
    parent.GetTransform().SetPosition({10, 0, 0});
    transform.SetParent(&parent.GetTransform(), false);
    LocalMoveX(transform, 4, 1).SetEase(Ease::Linear);
    MoveY(transform, 6, 1).SetEase(Ease::Linear);
    // Neither tween owns z, and each writes its own axis alone. If one of them wrote the whole
    // vector, it would undo the other's move.
    transform.SetLocalPosition({0, 0, 7});
    RunSeconds(1);
    EXPECT_LT(Gap(transform.LocalPosition(), {4, 6, 7}), 1e-4f);
    EXPECT_LT(Gap(transform.Position(), {14, 6, 7}), 1e-4f);
}

TEST_F(Moves, ScaleUniformAndPerAxis) {
    Scale(transform, 3, 0.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(transform.LocalScale(), Vector3(3));
    Scale(transform, Vector3(1, 2, 3), 0.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(transform.LocalScale(), Vector3(1, 2, 3));
}

TEST_F(Moves, SpeedBasedDurationComesFromTheDistanceAtStart) {
    transform.SetLocalPosition({2, 0, 0});
    // When speed based, the 5 is units per second and not a duration.
    Tween t = LocalMoveX(transform, 12, 5).SetSpeedBased().SetEase(Ease::Linear).SetDelay(0.5f);
    EXPECT_EQ(t.Duration(), 0) << "unknown until started";
    RunSeconds(0.25f);
    transform.SetLocalPosition({-8, 0, 0});  // moved during the delay: 20 units to go
    RunSeconds(0.5f);
    // 20 units at 5 per second take 4 s. The distance at creation, 10 units, would have given 2 s.
    EXPECT_NEAR(t.Duration(), 4, 1e-5f);
    // The end is due at 0.5 + 4 = 4.5 s. This run stops at 4.45 s, just before it, and the next
    // one reaches it.
    RunSeconds(3.7f);
    EXPECT_TRUE(t.IsActive());
    RunSeconds(0.05f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(transform.LocalPosition().x, 12);
}

TEST_F(Moves, SpeedBasedRotationCountsDegrees) {
    Tween t = LocalRotate(transform, Vector3(0, 0, 180), 90).SetSpeedBased().SetEase(Ease::Linear);
    runtime.Step();
    // 180 degrees at 90 per second.
    EXPECT_NEAR(t.Duration(), 2, 1e-4f);
    RunSeconds(1);  // 61 frames in all
    // 61 frames of 1/60 s at 90 degrees per second make 91.5 degrees.
    EXPECT_NEAR(Turn(transform.LocalRotation(), Math::Identity()), 91.5f, 0.05f);
}

class Rotations : public TweenTest::TweenFixture {};

TEST_F(Rotations, FastTakesTheShortestWay) {
    transform.SetRotation(Math::Euler(0, 10, 0));
    // From 10 to 350 the short way is 20 degrees backwards, which passes 0 at half time.
    Rotate(transform, Math::Euler(0, 350, 0), 1).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    EXPECT_LT(Turn(transform.Rotation(), Math::Identity()), 0.05f) << "through 0, not 180";
    RunSeconds(0.5f);
    EXPECT_LT(Turn(transform.Rotation(), Math::Euler(0, -10, 0)), 0.01f);
}

TEST_F(Rotations, LocalAxisAddTurnsAFullCircleAboutTheOwnAxis) {
    transform.SetLocalRotation(Math::Euler(90, 0, 0));
    // A full circle ends at the rotation it began with, so blending between the two end rotations
    // would show no movement; the angle itself has to be tweened.
    LocalRotate(transform, Vector3(0, 0, 360), 1, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    RunSeconds(0.5f);
    // The turn is multiplied on the right of the start rotation, which makes it a turn about the
    // object's own z axis.
    EXPECT_LT(Turn(transform.LocalRotation(), Math::Euler(90, 0, 0) * Math::Euler(0, 0, 180)),
              0.05f);
    RunSeconds(0.5f);
    EXPECT_LT(Turn(transform.LocalRotation(), Math::Euler(90, 0, 0)), 0.01f);
}

TEST_F(Rotations, WorldAxisAddTurnsAboutTheWorldAxesUnderAParent) {
    GameObject& parent = GameObject::Create("parent");
    // Tilts the parent so that its y axis is no longer the world's; a turn wrongly made in local
    // space would then end elsewhere.
    parent.GetTransform().SetRotation(Math::Euler(0, 0, 90));
    transform.SetParent(&parent.GetTransform(), false);
    const Quaternion start = transform.Rotation();
    LocalRotate(transform, Vector3(0, 90, 0), 1, RotateMode::WorldAxisAdd);
    RunSeconds(1);
    // The turn is multiplied on the left, about the world axes.
    EXPECT_LT(Turn(transform.Rotation(), Math::Euler(0, 90, 0) * start), 0.01f);
}

TEST_F(Rotations, IncrementalLoopsKeepTurningTheSameWay) {
    // The lock's throw: half turns added loop after loop.
    Tween t = LocalRotate(transform, Vector3(0, 0, 180), 0.5f)
                  .SetEase(Ease::Linear)
                  .SetLoops(4, LoopType::Incremental);
    RunSeconds(1.25f);  // two and a half loops: 450 degrees
    // 450 degrees are one full turn and 90 more.
    EXPECT_LT(Turn(transform.LocalRotation(), Math::Euler(0, 0, 90)), 0.05f);
    RunSeconds(0.75f);
    EXPECT_FALSE(t.IsActive());
    // Four half turns, 720 degrees, end where they began.
    EXPECT_LT(Turn(transform.LocalRotation(), Math::Identity()), 0.01f);
}

class Effects : public TweenTest::TweenFixture {};

TEST_F(Effects, PunchSwingsOutAndEndsExactlyAtTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
    };
    // The cases are a plain swing out and back, a punch that swings to both sides, and one that
    // vibrates but, with no elasticity, stays on the side of the punch.
    for (Case c : {Case{0, 1}, Case{10, 1}, Case{6, 0}}) {
        transform.SetLocalScale(Vector3(1));
        PunchScale(transform, Vector3(0.5f), 1, c.vibrato, c.elasticity).SetEase(Ease::Linear);
        float high = 1, low = 1;
        // 60 frames are the whole second, so the last step lands on the end of the punch.
        for (int frame = 0; frame < 60; ++frame) {
            runtime.Step();
            high = std::max(high, transform.LocalScale().x);
            low = std::min(low, transform.LocalScale().x);
        }
        EXPECT_EQ(transform.LocalScale(), Vector3(1)) << "vibrato " << c.vibrato;
        // The peak of 1 + 0.5 can fall between two frames, so a little less is accepted, but no
        // more than 1.5.
        EXPECT_GT(high, 1.4f) << "reaches the punch, vibrato " << c.vibrato;
        EXPECT_LE(high, 1.5f);
        if (c.vibrato > 0 && c.elasticity > 0) {
            EXPECT_LT(low, 0.7f) << "swings back past the start";
        } else {
            EXPECT_GE(low, 1.0f) << "never goes back past the start";
        }
    }
}

TEST_F(Effects, ShakeMovesFadesAndReturnsToTheStart) {
    const Quaternion start = Math::Euler(10, 20, 0);
    transform.SetLocalRotation(start);
    ShakeRotation(transform, 1, Vector3(20, 20, 20), 10, 90, true);
    float early = 0, late = 0;
    for (int frame = 0; frame < 60; ++frame) {
        runtime.Step();
        const float away = Turn(transform.LocalRotation(), start);
        // Compares the largest swing in the first quarter second with the largest in the last
        // quarter, leaving out the final frame, which is back at the start.
        if (frame < 15) early = std::max(early, away);
        if (frame >= 45 && frame < 59) late = std::max(late, away);
    }
    EXPECT_GT(early, 5) << "shakes at the start";
    EXPECT_LT(late, early) << "fades out";
    EXPECT_LT(Turn(transform.LocalRotation(), start), 1e-3f);
}

// Uses no fixture, because each run needs a runtime of its own with the same seed.
TEST(Shake, TheSameSeedReplaysTheSameShake) {
    auto run = [] {
        Runtime runtime({.seed = 7});
        Transform& t = GameObject::Create("camera").GetTransform();
        ShakePosition(t, 1, Vector3(1), 10, 90, false);
        runtime.RunFrames(20);
        // Returned by value, since the object is gone once the runtime goes out of scope.
        return t.LocalPosition();
    };
    const Vector3 first = run();
    // Two shakes that did nothing would also be equal, so the first has to have moved.
    EXPECT_GT(glm::length(first), 0.01f);
    EXPECT_EQ(run(), first);
}

TEST_F(Effects, JumpPeaksAtItsHeightAboveTheLine) {
    transform.SetPosition({0, 1, 0});
    Jump(transform, {4, 3, 0}, 2, 2, 1).SetEase(Ease::Linear);
    float peakFirst = 0, peakSecond = 0, atQuarter = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        runtime.Step();
        const Vector3 p = transform.Position();
        // The straight line climbs from y = 1 to 3 while x goes from 0 to 4; taking it away leaves
        // the height of the jump alone.
        const float aboveLine = p.y - (1 + 2 * p.x / 4);
        // Each of the two jumps lasts 30 frames and keeps its own peak, at frames 15 and 45.
        float& peak = frame <= 30 ? peakFirst : peakSecond;
        peak = std::max(peak, aboveLine);
        if (frame == 15) atQuarter = aboveLine;
        if (frame == 30) {
            EXPECT_NEAR(aboveLine, 0, 1e-4f) << "touches down between the jumps";
        }
    }
    EXPECT_NEAR(atQuarter, 2, 1e-4f);
    EXPECT_NEAR(peakFirst, 2, 1e-4f);
    EXPECT_NEAR(peakSecond, 2, 1e-4f);
    EXPECT_EQ(transform.Position(), Vector3(4, 3, 0));
}

class Values : public TweenTest::TweenFixture {};

// Carries one field of each value type that the generic tweens below read and write through their
// getters and setters.
class Fader : public Component {
public:
    float alpha = 1;
    Vector2 anchored{0};
    Color color = Color::White();
};

TEST_F(Values, GenericTweensOfEachValueType) {
    Fader& f = object.AddComponent<Fader>();
    To(
        f, [&] { return f.alpha; }, [&](float a) { f.alpha = a; }, 0, 1)
        .SetEase(Ease::Linear);
    To(
        Ref<Fader>(f), [&] { return f.anchored; }, [&](Vector2 v) { f.anchored = v; },
        Vector2(10, -10), 1)
        .SetEase(Ease::Linear);
    To(
        f, [&] { return f.color; }, [&](Color c) { f.color = c; }, Color::Clear(), 1)
        .SetEase(Ease::Linear);
    RunSeconds(0.5f);
    // Half way from 1 to 0.
    EXPECT_NEAR(f.alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(f.anchored.x, 5, 1e-4f);
    EXPECT_NEAR(f.color.a, 0.5f, 1e-4f);
    RunSeconds(0.5f);
    EXPECT_EQ(f.alpha, 0);
    EXPECT_EQ(f.anchored, Vector2(10, -10));
    EXPECT_EQ(f.color, Color::Clear());
}

TEST_F(Values, ADestroyedTargetIsNeverTouchedAgain) {
    Fader& f = object.AddComponent<Fader>();
    int sets = 0;
    bool killed = false;
    Tween t = To(
                  f, [&] { return f.alpha; }, [&](float a) { ++sets, f.alpha = a; }, 0, 1)
                  .OnKill([&] { killed = true; });
    RunSeconds(0.25f);
    const int setsBefore = sets;
    Destroy(f);
    runtime.Step();  // destroyed at the end of this frame, after the tween phase
    // The component lives until the end of the frame, so the tween still writes once more.
    EXPECT_EQ(sets, setsBefore + 1);
    runtime.Step();
    EXPECT_EQ(sets, setsBefore + 1);
    EXPECT_FALSE(t.IsActive());
    // The kill callback runs even though the target is gone.
    EXPECT_TRUE(killed);
}

TEST_F(Values, AnEmptyRefTargetCountsAsDestroyed) {
    int sets = 0;
    Tween t = To(
        Ref<Fader>(), [] { return 0.0f; }, [&](float) { ++sets; }, 1, 1);
    runtime.Step();
    EXPECT_EQ(sets, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Values, ATransformTweenStopsWithItsGameObject) {
    GameObject& doomed = GameObject::Create("doomed");
    Tween t = Move(doomed.GetTransform(), {5, 0, 0}, 1);
    runtime.Step();
    EXPECT_TRUE(IsTweening(doomed.GetTransform()));
    Destroy(doomed);
    // The first frame destroys the object after the tween phase; the second is the one in which
    // the tween has to notice.
    runtime.RunFrames(2);  // under the address sanitizer a touch would be caught here
    EXPECT_FALSE(t.IsActive());
}

TEST_F(Values, ATargetDestroyedAtOnceByItsOwnCallbackIsNotTouched) {
    GameObject& doomed = GameObject::Create("doomed");
    // The two loops still to come would write to the transform that the callback has just
    // destroyed, so the tween has to check its target again after the callback.
    Tween t = LocalMoveX(doomed.GetTransform(), 5, 0.25f).SetLoops(3).OnStepComplete([&] {
        DestroyImmediate(doomed);
    });
    RunSeconds(0.5f);  // the address sanitizer catches a touch after the first loop
    EXPECT_FALSE(t.IsActive());
}

// The transform, the object and the component belong together but are separate targets, so killing
// by one leaves the tweens of the others running.
TEST_F(Values, KillByTargetMatchesTheExactTarget) {
    Fader& f = object.AddComponent<Fader>();
    Tween onTransform = Move(transform, {1, 0, 0}, 1);
    Tween onObject = To(
        object, [] { return 0.0f; }, [](float) {}, 1, 1);
    Tween onComponent = To(
        f, [&] { return f.alpha; }, [&](float a) { f.alpha = a; }, 0, 1);
    EXPECT_EQ(Kill(transform), 1);
    EXPECT_FALSE(onTransform.IsActive());
    EXPECT_TRUE(onObject.IsActive());
    EXPECT_TRUE(IsTweening(f));
    EXPECT_EQ(Kill(Ref<Fader>(f)), 1);
    EXPECT_FALSE(onComponent.IsActive());
    EXPECT_EQ(Kill(object), 1);
    EXPECT_EQ(Kill(object), 0);
}

}  // namespace
