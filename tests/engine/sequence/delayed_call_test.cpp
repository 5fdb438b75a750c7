/*
 * Checks when delayed calls run, in what order, and how they end without running. A call belongs
 * to an owner component and counts either game time or real time; due calls run in a pass after
 * the frame's updates and before its late updates. The tests read the result from a journal whose
 * lines carry the frame number before the text, so "6:game" is a note made in frame 6.
 */
#include "engine/sequence/delayed_call.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/sequence/sequence_test_support.h"

using namespace Engine;
using namespace SequenceTest;

namespace {

using Lines = std::vector<std::string>;

TEST(DelayedCall, RunsInTheTweensPhaseOfTheFrameItComesDue) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner", &journal);
    Invoke(
        owner, [&] { journal.Note("game"); }, 0.1f);
    InvokeRealtime(
        owner, [&] { journal.Note("real"); }, 0.11f);
    runtime.RunFrames(12);
    // With frames of 1/60 s, 0.1 s is reached in frame 6 and 0.11 s in frame 7. Before gives the
    // line just ahead of the named one, which places the calls between update and late update.
    EXPECT_EQ(journal.Before("6:game"), "6:update");
    EXPECT_EQ(journal.Before("7:late"), "7:real");
    EXPECT_EQ(journal.Count("game") + journal.Count("real"), 2);
}

TEST(DelayedCall, FrameSumsThatLandOnTheMarkMakeItDue) {
    Runtime runtime({.frameTime = 0.02f});
    Journal journal;
    Probe& owner = MakeProbe("owner");
    Invoke(
        owner, [&] { journal.Note("game"); }, 0.1f);
    InvokeRealtime(
        owner, [&] { journal.Note("real"); }, 0.1f);
    // Five frames of 0.02f add up to slightly less than 0.1f, so an exact comparison would put the
    // calls in frame 6. The sixth frame is run to show such a slip.
    runtime.RunFrames(6);
    EXPECT_EQ(journal.lines, (Lines{"5:game", "5:real"}));
}

TEST(DelayedCall, GameTimeCallsWaitWhileTheTimeScaleIsZeroRealtimeCallsDoNot) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    Time::SetTimeScale(0);
    DelayedCallHandle game = Invoke(
        owner, [&] { journal.Note("game"); }, 0.1f);
    DelayedCallHandle real = InvokeRealtime(
        owner, [&] { journal.Note("real"); }, 0.1f);
    runtime.RunFrames(60);
    EXPECT_EQ(journal.lines, (Lines{"6:real"}));
    EXPECT_TRUE(game.IsPending());
    EXPECT_FALSE(real.IsPending());
    Time::SetTimeScale(1);
    runtime.RunFrames(6);
    // The game clock stood still for 60 frames, so the whole 0.1 s remained: 60 + 6 = 66.
    EXPECT_EQ(journal.lines, (Lines{"6:real", "66:game"}));
}

TEST(DelayedCall, CancelByHandleOrByOwner) {
    Runtime runtime;
    Journal journal;
    Probe& first = MakeProbe("first");
    Probe& second = MakeProbe("second");
    DelayedCallHandle a = Invoke(
        first, [&] { journal.Note("a"); }, 0.05f);
    Invoke(
        first, [&] { journal.Note("b"); }, 0.05f);
    InvokeRealtime(
        first, [&] { journal.Note("c"); }, 0.05f);
    Invoke(
        second, [&] { journal.Note("d"); }, 0.05f);
    EXPECT_TRUE(IsInvoking(first));
    a.Cancel();
    EXPECT_FALSE(a.IsPending());
    EXPECT_TRUE(IsInvoking(first));
    // Takes b and c together, game time and real time alike.
    CancelInvokes(first);
    EXPECT_FALSE(IsInvoking(first));
    EXPECT_TRUE(IsInvoking(second));
    runtime.RunFrames(5);
    EXPECT_EQ(journal.lines, (Lines{"3:d"}));
    EXPECT_FALSE(IsInvoking(second));
}

TEST(DelayedCall, SkippedAndReleasedOnceItsOwnerIsGone) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    auto held = std::make_shared<int>(0);
    DelayedCallHandle handle = Invoke(
        owner, [held] { ++*held; }, 0.5f);
    EXPECT_EQ(held.use_count(), 2);
    Destroy(owner.GetGameObject());
    // The owner goes at the end of this frame. The handle stops being pending then, while the
    // callback and its captures may be held until the next step.
    runtime.Step();
    EXPECT_FALSE(handle.IsPending());
    runtime.Step();
    EXPECT_EQ(held.use_count(), 1) << "the callback has been let go";
    // 40 frames are about 0.67 s, well past the 0.5 s delay.
    runtime.RunFrames(40);
    EXPECT_EQ(*held, 0);
}

TEST(DelayedCall, ZeroDelayRunsThisFrameButNeverInThePassItWasMadeIn) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    owner.onUpdate = [&] {
        if (Time::FrameCount() != 2) return;
        Invoke(
            owner,
            [&] {
                journal.Note("outer");
                Invoke(
                    owner, [&] { journal.Note("inner"); }, 0);
            },
            0);
    };
    runtime.RunFrames(4);
    // The outer call is made in an update, ahead of the pass, and runs in the same frame. The
    // inner one is made inside the pass and waits for the next; otherwise a chain of zero-delay
    // calls could keep a pass from ending.
    EXPECT_EQ(journal.lines, (Lines{"2:outer", "3:inner"}));
}

TEST(DelayedCall, CallsDueInOnePassRunInDueOrderThenInTheOrderMade) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    Invoke(
        owner, [&] { journal.Note("late"); }, 0.05f);
    Invoke(
        owner, [&] { journal.Note("early"); }, 0.03f);
    Invoke(
        owner, [&] { journal.Note("late too"); }, 0.05f);
    InvokeRealtime(
        owner, [&] { journal.Note("real"); }, 0.01f);
    runtime.StepBy(0.2f);
    // One long step makes the four due together. Game-time calls go first, by due time and then in
    // the order made; the realtime call follows them although its delay is the shortest.
    EXPECT_EQ(journal.lines, (Lines{"1:early", "1:late", "1:late too", "1:real"}));
}

TEST(DelayedCall, ExceptionIsLoggedAndTheOtherCallsStillRun) {
    Runtime runtime;
    Journal journal;
    LogCapture log;
    Probe& owner = MakeProbe("Banner");
    Invoke(
        owner, [] { throw std::runtime_error("no fill"); }, 0);
    Invoke(
        owner, [&] { journal.Note("after"); }, 0);
    runtime.Step();
    EXPECT_EQ(log.Count(LogLevel::Error, "'Banner'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no fill"), 1);
    EXPECT_EQ(journal.lines, (Lines{"1:after"}));
}

}  // namespace
