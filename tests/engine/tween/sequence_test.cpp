/*
 * Plays sequences on simulated frames and checks where their parts land on the timeline and in
 * which order callbacks fire. Each test builds a sequence by chaining, lets the fixture's runtime
 * advance it, and reads the positions of two objects at chosen times. Parts have to be added
 * before the first frame that runs the sequence; from then on the sequence alone moves, completes
 * and kills them.
 */
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/tween/tween_test_util.h"

using namespace Engine;
using namespace Engine::Tweening;
using TweenTest::Turn;

namespace {

class Sequences : public TweenTest::TweenFixture {
protected:
    // A second target, so that parts running side by side do not write to the same transform.
    GameObject& second = GameObject::Create("second");
    float X() const { return transform.LocalPosition().x; }
    float SecondX() const { return second.GetTransform().LocalPosition().x; }
    // Linear, so that the expected position is simply the distance times the elapsed fraction.
    Tween Slide(Transform& t, float x, float duration) {
        return LocalMoveX(t, x, duration).SetEase(Ease::Linear);
    }
};

TEST_F(Sequences, AppendJoinInsertAndIntervalsLayOutTheTimeline) {
    Sequence s = CreateSequence()
                     .Append(Slide(transform, 2, 1))                 // 0..1
                     .Join(Slide(second.GetTransform(), 4, 2))       // 0..2
                     .Append(Slide(transform, 0, 1).SetDelay(0.5f))  // 2.5..3.5
                     .AppendInterval(1)                              // to 4.5
                     .Insert(0.5f, Scale(transform, 3, 0.5f));       // 0.5..1
    // The second Append starts at 2, where the longer joined slide ends, not at 1: 2 + 0.5 delay +
    // 1 slide + 1 interval = 4.5. The inserted scale ends at 1 and adds nothing.
    EXPECT_NEAR(s.Duration(), 4.5f, 1e-5f);
    RunSeconds(0.5f);
    EXPECT_NEAR(X(), 1, 1e-4f);
    // A quarter of the 2 s slide to 4.
    EXPECT_NEAR(SecondX(), 1, 1e-4f);
    RunSeconds(1.5f);
    EXPECT_EQ(X(), 2);
    EXPECT_EQ(SecondX(), 4);
    EXPECT_EQ(transform.LocalScale(), Vector3(3));
    RunSeconds(1);  // 3.0: the delayed part is half way
    EXPECT_NEAR(X(), 1, 1e-4f);
    RunSeconds(1);
    EXPECT_EQ(X(), 0);
    EXPECT_TRUE(s.IsActive()) << "the closing interval is still running";
    RunSeconds(0.5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, CallbacksAndCompletionsComeInTimelineOrder) {
    std::vector<std::string> events;
    // The text is captured by value because the returned callback runs long after this call; only
    // the list is shared.
    auto log = [&](std::string e) { return [&events, e] { events.push_back(e); }; };
    CreateSequence()
        .AppendCallback(log("start"))
        .Append(Slide(transform, 1, 0.5f).OnComplete(log("slide done")))
        .AppendCallback(log("after slide"))
        .InsertCallback(0.25f, log("quarter"))
        .InsertCallback(2, log("at two"))
        .OnStepComplete(log("step"))
        .OnComplete(log("done"))
        .OnKill(log("killed"));
    RunSeconds(0.2f);
    EXPECT_EQ(events, (std::vector<std::string>{"start"}));
    // The callback at 2 s lies past the slide's end at 0.5 s and so stretches the sequence to 2 s.
    // This run ends at 2.2 s, after the step, completion and kill callbacks.
    RunSeconds(2);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "quarter", "slide done", "after slide",
                                                "at two", "step", "done", "killed"}));
}

TEST_F(Sequences, RestartLoopsRewindAndReplayTheirCallbacks) {
    int calls = 0, steps = 0;
    Sequence s = CreateSequence()
                     .Append(Slide(transform, 2, 1))
                     .InsertCallback(0.5f, [&] { ++calls; })
                     .SetLoops(3)
                     .OnStepComplete([&] { ++steps; });
    RunSeconds(1.25f);
    // A quarter into the second loop, which began again from 0: 2 * 0.25. Its callback is not due
    // until 1.5 s.
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    EXPECT_EQ(calls, 1);
    RunSeconds(1.75f);
    // At 3 s the callback has fired at 0.5, 1.5 and 2.5 s, once in each loop.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(X(), 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, YoyoPlaysBackAndIncrementalAddsEachLoop) {
    std::vector<float> calls;
    CreateSequence()
        .Append(Slide(transform, 2, 1))
        .InsertCallback(0.25f, [&] { calls.push_back(Time::GameTime()); })
        .SetLoops(2, LoopType::Yoyo);
    CreateSequence()
        .Append(Slide(second.GetTransform(), 1, 0.5f))
        .AppendInterval(0.5f)
        .SetLoops(3, LoopType::Incremental);
    RunSeconds(1.25f);
    // The way back has 0.75 of the slide left: 2 * 0.75.
    EXPECT_NEAR(X(), 1.5f, 1e-4f);
    // One finished loop adds 1, and the second is halfway through its slide: 1 + 0.5.
    EXPECT_NEAR(SecondX(), 1.5f, 1e-4f);
    RunSeconds(1.75f);
    EXPECT_EQ(X(), 0);
    EXPECT_EQ(SecondX(), 3);
    ASSERT_EQ(calls.size(), 2u) << "the callback fires on the way back too";
    EXPECT_NEAR(calls[0], 0.25f, 0.02f);
    // The way back passes the 0.25 mark at 2 - 0.25 = 1.75 s. The tolerance allows for a callback
    // firing up to one frame late.
    EXPECT_NEAR(calls[1], 1.75f, 0.02f);
}

TEST_F(Sequences, AnEndlessSpinKeepsTurningUntilKilledById) {
    // The wheel pointer: one local-axis turn per second, looping without end.
    CreateSequence()
        .Append(LocalRotate(transform, Vector3(0, 0, 360), 1, RotateMode::LocalAxisAdd)
                    .SetEase(Ease::Linear))
        .SetLoops(-1)
        .SetId("wheel");
    RunSeconds(2.25f);
    // 2.25 turns are 810 degrees, which is 90 after two full turns.
    EXPECT_LT(Turn(transform.LocalRotation(), Math::Euler(0, 0, 90)), 0.05f);
    EXPECT_EQ(KillById("wheel"), 1);
    const Quaternion stopped = transform.LocalRotation();
    RunSeconds(0.5f);
    EXPECT_EQ(transform.LocalRotation(), stopped);
}

TEST_F(Sequences, KillWithCompletionJumpsToTheEndWithoutInnerCallbacks) {
    int inner = 0;
    bool done = false;
    Sequence s = CreateSequence()
                     .Append(Slide(transform, 2, 1))
                     .Append(Slide(second.GetTransform(), 5, 1))
                     .AppendCallback([&] { ++inner; })
                     .OnComplete([&] { done = true; });
    RunSeconds(0.5f);
    // The second slide has not begun at 0.5 s, yet completion has to carry it to its end as well.
    s.Kill(true);
    EXPECT_EQ(X(), 2);
    EXPECT_EQ(SecondX(), 5);
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(done);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(Sequences, InnerTweensAreDrivenOnlyByTheirSequence) {
    Tween inner = Slide(transform, 2, 1);
    Sequence s = CreateSequence().Append(inner);
    EXPECT_FALSE(IsTweening(transform)) << "lookups see running tweens only";
    EXPECT_EQ(Kill(transform), 0);
    // A part ignores its own handle's Kill while a sequence owns it; the slide still reaches half
    // way below.
    inner.Kill();
    RunSeconds(0.5f);
    EXPECT_NEAR(X(), 1, 1e-4f);
    EXPECT_TRUE(inner.IsActive());
    // Killing the sequence releases its parts too, so their handles turn inactive.
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, APartWithADestroyedTargetIsSkipped) {
    CreateSequence().Append(Slide(second.GetTransform(), 3, 1)).Join(Slide(transform, 3, 1));
    RunSeconds(0.25f);
    Destroy(second);
    RunSeconds(1);
    // The joined slide shares the sequence with the dead part and still has to finish.
    EXPECT_EQ(X(), 3);
}

TEST_F(Sequences, PartsCanOnlyBeAddedBeforeTheStart) {
    Tween started = Slide(transform, 1, 1);
    // One frame is enough to start the tween, after which no sequence accepts it.
    runtime.Step();
    Sequence s = CreateSequence().Append(Slide(second.GetTransform(), 1, 1));
    LogCapture log;
    s.Append(started);
    EXPECT_EQ(log.Count(LogLevel::Error, "already started"), 1);
    runtime.Step();
    s.AppendInterval(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "before the sequence starts"), 1);
    // Both refused parts left the timeline as it was, with the single 1 s slide.
    EXPECT_NEAR(s.Duration(), 1, 1e-5f);
}

TEST_F(Sequences, NestedSequencesPlayInsideTheirParent) {
    // With its two loops the inner sequence fills 1 s of the parent, so the second slide runs from
    // 1 to 2 s.
    Sequence inner = CreateSequence().Append(Slide(transform, 1, 0.5f)).SetLoops(2);
    int count = 0;
    CreateSequence().Append(inner).Append(Slide(second.GetTransform(), 1, 1)).AppendCallback([&] {
        ++count;
    });
    RunSeconds(0.75f);
    // Half way through the inner sequence's second loop.
    EXPECT_NEAR(X(), 0.5f, 1e-4f);
    RunSeconds(1.5f);
    EXPECT_EQ(X(), 1);
    EXPECT_EQ(SecondX(), 1);
    EXPECT_EQ(count, 1);
}

}  // namespace
