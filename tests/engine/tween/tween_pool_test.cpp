// The tween state machine: loops, completion, kills, lookups, clocks, delayed calls and the
// order of updates and callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"
#include "tests/engine/tween/tween_test_util.h"

using namespace Engine;
using namespace Engine::Tweening;

namespace {

class Loops : public TweenTest::TweenFixture {
protected:
    float X() const { return transform.LocalPosition().x; }
    Tween MoveXBy4(float duration = 1) {
        return LocalMoveX(transform, 4, duration).SetEase(Ease::Linear);
    }
};

TEST_F(Loops, RestartAndYoyoCountTheirLoops) {
    struct Case {
        LoopType type;
        // Linear from 0 to 4, a quarter into the second loop: Restart gives 4 * 0.25 = 1, Yoyo
        // runs back from 4 and gives 4 * 0.75 = 3.
        float atOneAndAQuarter;  // position 1.25 s in (the second loop)
        float atEnd;
    };
    for (Case c : {Case{LoopType::Restart, 1, 4}, Case{LoopType::Yoyo, 3, 4}}) {
        // The tween takes its start from the current position, so without this reset the second
        // case would begin at 4 and have nowhere to go.
        transform.SetLocalPosition(Vector3(0));
        int steps = 0, completes = 0;
        Tween t = MoveXBy4().SetLoops(3, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++completes;
        });
        // The duration counts the loops: 3 * 1 s.
        EXPECT_EQ(t.Duration(), 3);
        RunSeconds(1.25f);
        EXPECT_NEAR(X(), c.atOneAndAQuarter, 1e-4f);
        EXPECT_EQ(steps, 1);
        RunSeconds(1.75f);
        EXPECT_NEAR(X(), c.atEnd, 1e-4f) << "odd loop count ends at the end";
        EXPECT_EQ(steps, 3);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(Loops, AnEvenYoyoEndsBackAtTheStart) {
    // A start other than 0 tells a return to the start value from a reset to zero.
    transform.SetLocalPosition({1, 0, 0});
    MoveXBy4().SetLoops(2, LoopType::Yoyo);
    RunSeconds(2);
    EXPECT_EQ(X(), 1);
}

TEST_F(Loops, YoyoPlaysTheEaseBackwardsInTime) {
    MoveXBy4().SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    RunSeconds(1.25f);  // backwards at 0.75 of the curve
    // The way back retraces the same curve, giving 2.25. Easing in afresh from the far end would
    // give 4 * (1 - 0.25 * 0.25) = 3.75 instead.
    EXPECT_NEAR(X(), 4 * 0.75f * 0.75f, 1e-4f);
}

TEST_F(Loops, IncrementalLoopsAddTheChangeEachLoop) {
    transform.SetLocalPosition({1, 0, 0});
    MoveXBy4().SetLoops(3, LoopType::Incremental);  // change +3 per loop
    RunSeconds(1.5f);
    // One and a half loops of +3 from 1: 1 + 4.5.
    EXPECT_NEAR(X(), 5.5f, 1e-4f);
    RunSeconds(1.5f);
    EXPECT_NEAR(X(), 10, 1e-4f);
}

TEST_F(Loops, EndlessLoopsNeverCompleteAndKillWithCompletionJustStops) {
    bool completed = false;
    Tween t = MoveXBy4().SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // An endless tween has no total length and reports -1.
    EXPECT_EQ(t.Duration(), -1);
    RunSeconds(10.5f);
    EXPECT_TRUE(t.IsPlaying());
    // Ten loops are done, an even number, so the eleventh runs forwards and is half way to 4.
    EXPECT_NEAR(X(), 2, 1e-3f);
    // There is no end to jump to, so the value stays where it is and OnComplete is not called.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_NEAR(X(), 2, 1e-3f);
}

TEST_F(Loops, ALongFrameCrossesSeveralLoopsAtOnce) {
    // The object and its tween are made while this second runtime is the newest one, and its steps
    // drive them. The times are exact binary fractions, so the loop counts do not depend on
    // rounding.
    Runtime coarse({.frameTime = 0.3125f});
    Transform& t = GameObject::Create("coarse").GetTransform();
    int steps = 0;
    LocalMoveX(t, 1, 0.125f)
        .SetEase(Ease::Linear)
        .SetLoops(5, LoopType::Incremental)
        .OnStepComplete([&] { ++steps; });
    coarse.Step();
    // One frame covers 0.3125 / 0.125 = 2.5 loops, so two loop ends are reported in a single step.
    EXPECT_EQ(steps, 2);
    EXPECT_NEAR(t.LocalPosition().x, 2.5f, 1e-4f);
    coarse.Step();
    // The second frame brings the time to 0.625 s, exactly five loops.
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(t.LocalPosition().x, 5);
}

class Kills : public TweenTest::TweenFixture {};

TEST_F(Kills, WithAndWithoutCompletion) {
    struct Case {
        bool complete;
        // Killed at 0.5 s of a 2 s slide to 4: it stays at 1, or jumps to 4 when completed.
        float x;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{false, 1, {"kill"}}, Case{true, 4, {"complete", "kill"}}}) {
        transform.SetLocalPosition(Vector3(0));
        std::vector<std::string> events;
        Tween t = LocalMoveX(transform, 4, 2)
                      .SetEase(Ease::Linear)
                      .OnComplete([&] { events.push_back("complete"); })
                      .OnKill([&] { events.push_back("kill"); });
        RunSeconds(0.5f);
        t.Kill(c.complete);
        EXPECT_FALSE(t.IsActive());
        EXPECT_NEAR(transform.LocalPosition().x, c.x, 1e-4f);
        EXPECT_EQ(events, c.events);
        t.Kill(true);
        EXPECT_EQ(events, c.events) << "a second kill does nothing";
    }
}

TEST_F(Kills, ByTargetWithCompletionAndCompleteWithoutAutoKill) {
    int completes = 0;
    LocalMoveX(transform, 3, 1).OnComplete([&] { ++completes; });
    Tween kept = Scale(transform, 2, 1).SetAutoKill(false).OnComplete([&] { ++completes; });
    runtime.Step();
    // Without auto kill, completing sets the end value and calls OnComplete but leaves the tween
    // in the pool.
    kept.Complete();
    EXPECT_EQ(transform.LocalScale(), Vector3(2));
    EXPECT_TRUE(kept.IsActive());
    // The count covers both tweens killed, including the one already complete; only the move still
    // has a completion to report, which brings the callbacks to 2.
    EXPECT_EQ(Kill(transform, true), 2);
    EXPECT_EQ(transform.LocalPosition().x, 3);
    EXPECT_EQ(completes, 2) << "the completed one does not complete again";
    EXPECT_FALSE(kept.IsActive());
}

TEST_F(Kills, CompletingATweenInItsDelayReadsItsStartFirst) {
    transform.SetLocalPosition({1, 2, 3});
    Tween t = LocalMoveY(transform, 8, 1).SetDelay(5).SetLoops(2, LoopType::Incremental);
    runtime.Step();
    t.Kill(true);
    // The start is read as y = 2, so the change is 6 per loop and two loops end at 2 + 12 = 14. A
    // start left at 0 would give 16.
    EXPECT_EQ(transform.LocalPosition(), Vector3(1, 14, 3));
}

TEST_F(Kills, ByIdStringOrIntAndAll) {
    Tween a = Move(transform, Vector3(1), 1).SetId("door");
    Tween b = Scale(transform, 2, 1).SetId(7);
    Tween c = DelayedCall(1, [] {}).SetId("door");
    Tween d = LocalMoveX(transform, 3, 1);
    EXPECT_TRUE(IsTweeningId(7));
    EXPECT_EQ(KillById("door"), 2);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(c.IsActive());
    EXPECT_EQ(KillById(std::string("7")), 0) << "a string id is not the int id";
    EXPECT_EQ(KillById(7), 1);
    EXPECT_FALSE(b.IsActive());
    // An empty id matches nothing, not even the last tween, which was given no id.
    EXPECT_EQ(KillById(TweenId()), 0);
    EXPECT_EQ(KillAll(), 1);
    EXPECT_FALSE(d.IsActive());
    // Killed tweens leave the active count at once, before another frame runs.
    EXPECT_EQ(runtime.GetService<TweenManager>().ActiveCount(), 0);
}

TEST_F(Kills, AHandleToARecycledSlotStaysInactive) {
    Tween old = Move(transform, Vector3(1), 1);
    old.Kill();
    runtime.Step();  // the slot is recycled after this tween phase
    Tween fresh = Move(transform, Vector3(2), 1);
    // The new tween sits in the same slot, so the index alone cannot tell the two handles apart;
    // the old one has to be refused by the rest of its key.
    EXPECT_EQ(fresh.Key().index, old.Key().index);
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    // Calls on a dead handle have no effect and can still be chained. If they reached the slot,
    // they would pause the new tween.
    old.SetEase(Ease::Linear).Pause();
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(Kills, HandlesOfAnEarlierRunReadInactive) {
    Tween stale;
    {
        Runtime other;
        stale = Move(GameObject::Create("elsewhere").GetTransform(), Vector3(1), 1);
        EXPECT_TRUE(stale.IsActive());
    }
    // This tween may take the same slot in the fixture's runtime as the stale handle names, which
    // must not bring that handle back to life.
    Move(transform, Vector3(1), 1);
    EXPECT_FALSE(stale.IsActive());
}

class States : public TweenTest::TweenFixture {};

TEST_F(States, PauseAndPlayByHandleTargetAndId) {
    Tween t = LocalMoveX(transform, 6, 1).SetEase(Ease::Linear).SetId(3);
    RunSeconds(0.25f);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    RunSeconds(0.5f);
    EXPECT_NEAR(transform.LocalPosition().x, 1.5f, 1e-4f);
    // The pause froze the time at 0.25 s, so the tween goes on from 1.5 rather than catching up
    // the half second it missed.
    EXPECT_EQ(Play(transform), 1);
    RunSeconds(0.25f);
    EXPECT_NEAR(transform.LocalPosition().x, 3, 1e-4f);
    EXPECT_EQ(PauseById(3), 1);
    RunSeconds(0.25f);
    EXPECT_NEAR(transform.LocalPosition().x, 3, 1e-4f);
    // The tween is already paused by its id, and it is still counted: the result is the number of
    // tweens matched.
    EXPECT_EQ(Pause(transform), 1);
    EXPECT_EQ(PlayById(3), 1);
    RunSeconds(0.5f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(States, WithoutAutoKillAFinishedTweenStaysActiveButNotPlaying) {
    Tween t = Scale(transform, 2, 0.5f).SetAutoKill(false);
    RunSeconds(1);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    // A finished tween that is kept still counts for lookups by target until it is killed.
    EXPECT_TRUE(IsTweening(transform));
    t.Kill();
    EXPECT_FALSE(IsTweening(transform));
}

TEST_F(States, DelayReadsTheStartValueWhenItEnds) {
    bool started = false;
    LocalMoveX(transform, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart([&] {
        started = true;
    });
    RunSeconds(0.25f);
    EXPECT_FALSE(started);
    transform.SetLocalPosition({6, 0, 0});
    RunSeconds(0.75f);
    EXPECT_TRUE(started);
    // Half a second after the delay: 6 + (10 - 6) / 2 = 8. A start read when the tween was made
    // would give 5.
    EXPECT_NEAR(transform.LocalPosition().x, 8, 1e-4f);
}

class Clocks : public TweenTest::TweenFixture {};

TEST_F(Clocks, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    GameObject& other = GameObject::Create("other");
    Tween scaled = LocalMoveX(transform, 1, 1);
    // The true flag puts this tween on the unscaled clock.
    Tween unscaled = LocalMoveX(other.GetTransform(), 1, 1).SetUpdate(true);
    Time::SetTimeScale(0);
    RunSeconds(1);
    EXPECT_EQ(transform.LocalPosition().x, 0);
    EXPECT_TRUE(scaled.IsPlaying());
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 1);
    Time::SetTimeScale(2);
    // At double speed half a real second is the full second the scaled tween needs, as none of its
    // time passed while the scale was 0.
    RunSeconds(0.5f);
    EXPECT_FALSE(scaled.IsActive());
}

TEST_F(Clocks, DelayedCallsInRealOrGameTime) {
    int real = 0, game = 0;
    DelayedCall(0.5f, [&] { ++real; });
    // The last argument, false, selects game time; the call above leaves it out and runs in real
    // time.
    Tween gameCall = DelayedCall(
        0.5f, [&] { ++game; }, false);
    Time::SetTimeScale(0);
    RunSeconds(0.45f);
    EXPECT_EQ(real, 0);
    RunSeconds(0.1f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    EXPECT_TRUE(gameCall.IsActive());
    Time::SetTimeScale(1);
    RunSeconds(0.5f);
    EXPECT_EQ(game, 1);
    // Running on well past both delays shows that neither call repeats.
    RunSeconds(1);
    EXPECT_EQ(real + game, 2) << "each fires once";
}

TEST_F(Clocks, ADelayedCallKilledWithCompletionFiresAtOnce) {
    int calls = 0;
    Tween a = DelayedCall(5, [&] { ++calls; });
    Tween b = DelayedCall(5, [&] { calls += 10; });
    a.Kill(true);
    EXPECT_EQ(calls, 1);
    b.Kill();
    // Goes past the 5 s delay of both calls: the first must not fire again, and the second, killed
    // without completion, must not add its 10.
    RunSeconds(6);
    EXPECT_EQ(calls, 1);
}

class Order : public TweenTest::TweenFixture {};

TEST_F(Order, TweensRunInTheOrderTheyWereMade) {
    std::vector<int> order;
    float value = 0;
    // The empty braces mean no target at all, so the tween runs without one to watch or to be
    // found by.
    To(
        {}, [&] { return value; }, [&](float v) { value = v, order.push_back(1); }, 10, 1);
    To(
        {}, [&] { return value; }, [&](float v) { value = v, order.push_back(2); }, -10, 1);
    runtime.Step();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_LT(value, 0) << "the later tween wins on a shared value";
}

// Makes its tween from the component update, once, to test how that update and the tween phase are
// ordered within a frame.
class Starter : public Component {
public:
    void OnUpdate() override {
        if (!made) made = LocalMoveX(GetTransform(), 60, 1).SetEase(Ease::Linear).IsActive();
    }
    bool made = false;
};

TEST_F(Order, TweensMadeBeforeTheTweenPhaseAdvanceInThatFrame) {
    object.AddComponent<Starter>();
    runtime.Step();
    // The component update comes before the tween phase, so the new tween already moves 60 * 1/60
    // = 1 unit.
    EXPECT_NEAR(transform.LocalPosition().x, 1, 1e-4f) << "one frame of 1/60 s already";
}

TEST_F(Order, TweensMadeByCallbacksStartInTheNextFrame) {
    int sets = 0;
    Tween follow;
    DelayedCall(0.1f, [&] {
        follow = To(
            {}, [] { return 0.0f; }, [&](float) { ++sets; }, 1, 1);
    });
    RunSeconds(0.1f);
    EXPECT_TRUE(follow.IsActive());
    // The call fired during the tween phase, and a tween made there waits for the next one.
    EXPECT_EQ(sets, 0);
    runtime.Step();
    EXPECT_EQ(sets, 1);
}

TEST_F(Order, CallbacksMayKillOtherTweensAndThemselves) {
    GameObject& other = GameObject::Create("other");
    Tween later;
    // Takes the handle by reference because it is assigned only after this tween is made. KillAll
    // then also kills the tween whose callback is running.
    Tween first = LocalMoveX(transform, 5, 1).OnUpdate([&] {
        later.Kill();
        KillAll();
    });
    later = LocalMoveX(other.GetTransform(), 5, 1);
    // With no delay this call would be due in the same frame, had the first tween not killed it.
    Tween last = DelayedCall(0, [] {});
    runtime.Step();
    EXPECT_FALSE(first.IsActive());
    EXPECT_FALSE(later.IsActive());
    EXPECT_FALSE(last.IsActive());
    EXPECT_EQ(other.GetTransform().LocalPosition().x, 0) << "killed before its update";
    runtime.Step();
    EXPECT_EQ(runtime.GetService<TweenManager>().ActiveCount(), 0);
}

TEST_F(Order, ACompletionCallbackCanRestartItsOwnTarget) {
    int rounds = 0;
    // The function refers to itself and to the counter by reference, so both must outlive the last
    // tween. Each round moves one unit further, to 1, 2 and 3, and the third starts no other.
    std::function<void()> again = [&] {
        if (++rounds < 3) LocalMoveX(transform, float(rounds + 1), 0.25f).OnComplete(again);
    };
    LocalMoveX(transform, 1, 0.25f).OnComplete(again);
    // Three rounds take 0.75 s, and the rest covers the frame boundary between one round and the
    // next.
    RunSeconds(1);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(transform.LocalPosition().x, 3);
}

}  // namespace
