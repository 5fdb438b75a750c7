/*
 * Checks sequences, which are coroutines that belong to an owner component: when their waits end,
 * how stopping, destroying the owner and exceptions end them, and how nested ones work together.
 * The small coroutines between the tests are the bodies being run. They leave notes in a journal
 * whose lines start with the frame number, where 0 is the time before the first step. A body runs
 * inside StartSequence up to its first wait, and the later parts run from the runtime's steps.
 */
#include "engine/sequence/sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/sequence/sequence_runner.h"
#include "tests/engine/sequence/sequence_test_support.h"

using namespace Engine;
using namespace SequenceTest;

namespace {

Sequence NoteAroundWait(Journal& journal) {
    journal.Note("before");
    co_await WaitFrames(1);
    journal.Note("after");
}

Sequence NoteOnly(Journal& journal) {
    journal.Note("only");
    co_return;
}

// Waits for whatever it is given, a plain wait or a child Sequence, then notes the resume. The
// wait is taken by value so that it lives in the coroutine frame and is still there after the
// caller's expression has ended.
template <class W>
Sequence AwaitThenNote(W wait, Journal& journal) {
    co_await std::move(wait);
    journal.Note(Runtime::Current().GetClocks().inFixedStep ? "resumed in step" : "resumed");
}

int RunningCount() {
    return Runtime::Current().GetService<SequenceRunner>().RunningCount();
}

TEST(Sequence, StartRunsTheBodyAtOnceUpToItsFirstWait) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    SequenceHandle handle = StartSequence(owner, NoteAroundWait(journal));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"0:before"}));
    EXPECT_TRUE(handle.IsRunning());
    runtime.Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"0:before", "1:after"}));
    EXPECT_FALSE(handle.IsRunning());

    SequenceHandle done = StartSequence(owner, NoteOnly(journal));
    EXPECT_EQ(journal.lines.back(), "1:only") << "a body without waits ends inside the start";
    EXPECT_FALSE(done.IsRunning());
    EXPECT_EQ(RunningCount(), 0);
    // An empty Sequence has no body to run; starting it gives a handle that is not running.
    EXPECT_FALSE(StartSequence(owner, Sequence()).IsRunning());
}

struct WaitCase {
    const char* name;
    // A factory rather than a ready sequence, because each case starts in its own runtime with its
    // own journal.
    std::function<Sequence(Journal&)> make;
    std::string resumed;  // the journal line of the resume
    std::string before;   // the journal line just before it (which phase it resumed in)
};

// Started in OnUpdate of frame 3 (game clock 0.05 s); frames of 1/60 s, physics steps of
// 0.02 s (steps come in frames 2, 3, 4, 5, 6, 8, ...).
TEST(Sequence, EachWaitResumesInItsExactFrameAndPhase) {
    // The clock reads 0.05 s at the start, so 0.1 s more is 0.15 s, reached in frame 9, and 0.11 s
    // more is 0.16 s, which only frame 10 reaches. A zero-second wait ends in the same frame,
    // because the update that starts it comes before the pass that resumes sequences. The physics
    // step of frame 4 runs ahead of that frame's update, so the last line before it is "3:late".
    const std::vector<WaitCase> cases = {
        {"frames 1", [](Journal& j) { return AwaitThenNote(WaitFrames(1), j); }, "4:resumed",
         "4:update"},
        {"frames 3", [](Journal& j) { return AwaitThenNote(WaitFrames(3), j); }, "6:resumed",
         "6:update"},
        {"frames 0 counts as 1", [](Journal& j) { return AwaitThenNote(WaitFrames(0), j); },
         "4:resumed", "4:update"},
        {"seconds 0.1", [](Journal& j) { return AwaitThenNote(WaitSeconds(0.1f), j); }, "9:resumed",
         "9:update"},
        {"seconds 0.11", [](Journal& j) { return AwaitThenNote(WaitSeconds(0.11f), j); },
         "10:resumed", "10:update"},
        {"seconds 0 in this frame", [](Journal& j) { return AwaitThenNote(WaitSeconds(0), j); },
         "3:resumed", "3:update"},
        {"unscaled 0.1", [](Journal& j) { return AwaitThenNote(WaitSecondsUnscaled(0.1f), j); },
         "9:resumed", "9:update"},
        {"realtime 0.1", [](Journal& j) { return AwaitThenNote(WaitSecondsRealtime(0.1f), j); },
         "9:resumed", "9:update"},
        {"100 ms", [](Journal& j) { return AwaitThenNote(DelayMilliseconds(100), j); }, "9:resumed",
         "9:update"},
        {"end of frame", [](Journal& j) { return AwaitThenNote(WaitEndOfFrame(), j); }, "3:resumed",
         "3:late"},
        {"physics step", [](Journal& j) { return AwaitThenNote(WaitPhysicsStep(), j); },
         "4:resumed in step", "3:late"},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        Journal journal;
        Probe& owner = MakeProbe("owner", &journal);
        owner.onUpdate = [&] {
            if (Time::FrameCount() == 3) StartSequence(owner, c.make(journal));
        };
        runtime.RunFrames(12);
        // Count matches part of a line, so "resumed" finds "resumed in step" as well.
        EXPECT_EQ(journal.Count("resumed"), 1);
        EXPECT_EQ(journal.Before(c.resumed), c.before);
    }
}

TEST(Sequence, GameTimeWaitsFollowTheTimeScaleOthersDoNot) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    Time::SetTimeScale(0);
    StartSequence(owner, AwaitThenNote(WaitSeconds(0.1f), journal));
    StartSequence(owner, AwaitThenNote(WaitSecondsUnscaled(0.1f), journal));
    StartSequence(owner, AwaitThenNote(WaitSecondsRealtime(0.1f), journal));
    StartSequence(owner, AwaitThenNote(WaitFrames(2), journal));
    runtime.RunFrames(120);
    // At scale 0 the frame count and the other two clocks go on: two frames, and 0.1 s at 1/60 s a
    // frame is frame 6.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"2:resumed", "6:resumed", "6:resumed"}));
    EXPECT_EQ(RunningCount(), 1) << "the game-time wait is still waiting";

    Time::SetTimeScale(0.5f);
    journal.lines.clear();
    StartSequence(owner, AwaitThenNote(WaitSeconds(0.1f), journal));
    runtime.RunFrames(12);
    // The old wait still had its full 0.1 s to go, since the game clock had not moved. At half
    // speed that takes 0.2 s, or 12 frames, so both waits end in frame 120 + 12 = 132.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"132:resumed", "132:resumed"}));
}

TEST(Sequence, FrameSumsThatLandOnTheMarkReachIt) {
    Runtime runtime({.frameTime = 0.02f});  // 0.02f is a hair below 0.02
    Journal journal;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, AwaitThenNote(WaitSeconds(0.1f), journal));
    StartSequence(owner, AwaitThenNote(WaitSecondsRealtime(0.1f), journal));
    // Five frames sum to about 0.099999998 s, while 0.1f is about 0.100000001 s. Without some
    // tolerance both waits would slip to frame 6.
    runtime.RunFrames(6);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"5:resumed", "5:resumed"}));
}

TEST(Sequence, UnscaledWaitsSeeCappedFramesRealtimeWaitsDoNot) {
    Runtime runtime;  // frames longer than 1/3 s count as 1/3 s of unscaled time
    Journal journal;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, AwaitThenNote(WaitSecondsRealtime(0.5f), journal));
    StartSequence(owner, AwaitThenNote(WaitSecondsUnscaled(0.5f), journal));
    runtime.StepBy(1.0f);
    // The step adds 1 s of real time but only 1/3 s of unscaled time, short of 0.5 s. The second
    // step brings the unscaled sum to 2/3 s.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:resumed"}));
    runtime.StepBy(1.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:resumed", "2:resumed"}));
}

TEST(Sequence, PredicateWaitsGoOnAtOnceOrInTheFrameTheyHold) {
    for (bool until : {true, false}) {
        SCOPED_TRACE(until ? "WaitUntil" : "WaitWhile");
        Runtime runtime;
        Journal journal;
        Probe& owner = MakeProbe("owner", &journal);
        bool open = true;
        auto make = [&] {
            return until ? AwaitThenNote(WaitUntil([&] { return open; }), journal)
                         : AwaitThenNote(WaitWhile([&] { return !open; }), journal);
        };
        StartSequence(owner, make());
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"0:resumed"}))
            << "already over: no wait at all";

        journal.lines.clear();
        open = false;
        StartSequence(owner, make());
        // The flag opens in the update of frame 4, and the predicate is checked after the updates,
        // so the wait ends in that frame and not in the next.
        owner.onUpdate = [&] { open = Time::FrameCount() >= 4; };
        runtime.RunFrames(6);
        EXPECT_EQ(journal.Count("resumed"), 1);
        EXPECT_EQ(journal.Before("4:resumed"), "4:update");
    }
}

Sequence CountEveryFrame(int& count, bool& destroyed) {
    // A local of the body, so it is destroyed when the coroutine frame is freed; destroyed tells
    // the tests about it.
    Sentinel sentinel{destroyed};
    while (true) {
        ++count;
        co_await WaitSeconds(0);
    }
}

TEST(Sequence, ZeroSecondWaitsInALoopResumeOncePerFrame) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    int count = 0;
    bool destroyed = false;
    StartSequence(owner, CountEveryFrame(count, destroyed));
    runtime.RunFrames(5);
    // Once inside the start, then once in each of the five frames.
    EXPECT_EQ(count, 6);
}

TEST(Sequence, StopByHandleEndsItAndFreesItsFrame) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    int count = 0;
    bool destroyed = false;
    SequenceHandle handle = StartSequence(owner, CountEveryFrame(count, destroyed));
    runtime.RunFrames(2);
    StopSequence(handle);
    EXPECT_FALSE(handle.IsRunning());
    // The stop itself frees the frame, before another step runs.
    EXPECT_TRUE(destroyed);
    runtime.RunFrames(3);
    EXPECT_EQ(count, 3);
    handle.Stop();  // a second stop is harmless
}

// Takes the handle by reference, because StartSequence returns it only after the body has reached
// its first wait. That wait gives the caller time to assign it.
Sequence StopsItself(const SequenceHandle& self, Journal& journal) {
    co_await WaitFrames(1);
    // The body is still running, so its frame cannot be freed here. The handle reads not running
    // at once, but the code goes on to the next co_await, where the sequence ends.
    self.Stop();
    journal.Note(self.IsRunning() ? "still running" : "stopped");
    co_await WaitFrames(1);
    journal.Note("never");
}

TEST(Sequence, StopFromInsideEndsItAtItsNextWait) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    SequenceHandle self;
    self = StartSequence(owner, StopsItself(self, journal));
    runtime.RunFrames(4);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:stopped"}));
    EXPECT_EQ(RunningCount(), 0);
}

Sequence NoteEachFrame(std::string name, Journal& journal, std::function<void()> each = nullptr) {
    while (true) {
        co_await WaitFrames(1);
        journal.Note(name);
        if (each) each();
    }
}

TEST(Sequence, StopOfAnotherDuringAPassTakesEffectAtOnce) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    SequenceHandle later;
    StartSequence(owner, NoteEachFrame("a", journal, [&] { later.Stop(); }));
    later = StartSequence(owner, NoteEachFrame("b", journal));
    runtime.RunFrames(2);
    // a was started first, so in frame 1 it resumes ahead of b and stops it before its turn. In
    // frame 2 it stops the same handle again, which changes nothing.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:a", "2:a"}));
}

Sequence StartsOneThatStopsIt(Component& owner, const SequenceHandle& self, Journal& journal) {
    co_await WaitFrames(1);
    // The started sequence stops this one while this one is still running.
    StartSequence(owner, [](const SequenceHandle& victim) -> Sequence {
        // The handle comes in as a parameter and not as a capture: parameters are kept in the
        // coroutine frame, while captures live in the lambda object, a temporary that ends with
        // the statement.
        victim.Stop();
        co_return;
    }(self));
    journal.Note("runs on to its wait");
    co_await WaitFrames(1);
    journal.Note("never");
}

TEST(Sequence, StopOfARunningCallerTakesEffectAtItsNextWait) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    SequenceHandle handle;
    handle = StartSequence(owner, StartsOneThatStopsIt(owner, handle, journal));
    runtime.RunFrames(3);
    // The caller is suspended in no wait when it is stopped, so it is treated like one that stops
    // itself.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:runs on to its wait"}));
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Sequence, StopAllStopsOnlyThatOwnersSequences) {
    Runtime runtime;
    Journal journal;
    Probe& first = MakeProbe("first");
    Probe& second = MakeProbe("second");
    SequenceHandle a = StartSequence(first, NoteEachFrame("a", journal));
    SequenceHandle b = StartSequence(second, NoteEachFrame("b", journal));
    SequenceHandle c = StartSequence(first, NoteEachFrame("c", journal));
    // Goes by owner and not by place in the order: a and c were started on either side of b.
    StopAllSequences(first);
    runtime.Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:b"}));
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    EXPECT_FALSE(c.IsRunning());
}

TEST(Sequence, DestroyedOwnersSequencesNeverResumeAgain) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    Probe& driver = MakeProbe("driver");
    int count = 0;
    bool destroyed = false;
    SequenceHandle handle = StartSequence(owner, CountEveryFrame(count, destroyed));
    driver.onUpdate = [&] {
        if (Time::FrameCount() == 2) Destroy(owner.GetGameObject());
    };
    runtime.RunFrames(2);
    // One count from the start and one from each of frames 1 and 2. Destroy is called in the
    // update of frame 2, ahead of that frame's resume, yet the resume still happens.
    EXPECT_EQ(count, 3) << "destruction waits for the end of the frame";
    runtime.RunFrames(3);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Sequence, ImmediatelyDestroyedOwnersSequenceIsFreedWithoutResuming) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    int count = 0;
    bool destroyed = false;
    StartSequence(owner, CountEveryFrame(count, destroyed));
    DestroyImmediate(owner.GetGameObject());
    runtime.RunFrames(2);
    // The one count comes from the start; the body is not resumed once more in order to be freed.
    EXPECT_EQ(count, 1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(RunningCount(), 0);
}

Sequence DestroysItsOwner(Component& owner, bool& destroyed) {
    Sentinel sentinel{destroyed};
    // The owner is gone after this call while the body still runs inside StartSequence, so the
    // reference must not be used below.
    DestroyImmediate(owner.GetGameObject());
    co_await WaitFrames(1);
}

TEST(Sequence, SequenceThatDestroysItsOwnerEndsAtItsWait) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    bool destroyed = false;
    SequenceHandle handle = StartSequence(owner, DestroysItsOwner(owner, destroyed));
    // Already true when StartSequence returns, since the body has reached its wait by then.
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    runtime.Step();
}

Sequence Child(Journal& journal, bool& destroyed) {
    Sentinel sentinel{destroyed};
    journal.Note("child starts");
    co_await WaitFrames(2);
    journal.Note("child ends");
}

Sequence Parent(Journal& journal, bool& childDestroyed) {
    journal.Note("parent starts");
    // The child's first part runs at once, in the same frame. When the child ends, the parent goes
    // on in that frame without another wait.
    co_await Child(journal, childDestroyed);
    journal.Note("parent goes on");
    co_await WaitFrames(1);
    journal.Note("parent ends");
}

TEST(Sequence, NestedSequenceRunsToCompletionBeforeItsParentGoesOn) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    bool childDestroyed = false;
    SequenceHandle handle = StartSequence(owner, Parent(journal, childDestroyed));
    runtime.RunFrames(4);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"0:parent starts", "0:child starts", "2:child ends",
                                        "2:parent goes on", "3:parent ends"}));
    EXPECT_TRUE(childDestroyed);
    EXPECT_FALSE(handle.IsRunning());
}

TEST(Sequence, StoppingTheParentFreesTheWaitingChild) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    bool childDestroyed = false;
    SequenceHandle handle = StartSequence(owner, Parent(journal, childDestroyed));
    runtime.Step();
    // The child is in the middle of its two-frame wait here, so stopping the parent has to free
    // both coroutine frames.
    handle.Stop();
    EXPECT_TRUE(childDestroyed);
    runtime.RunFrames(3);
    // Matches both "child ends" and "parent ends", so neither body got any further.
    EXPECT_EQ(journal.Count("ends"), 0);
}

Sequence Instant(int& count) {
    ++count;
    co_return;
}

// Runs children that never wait in two places: first inside StartSequence, then, after the wait,
// inside a step.
Sequence ManyInstantChildren(int& count, int children) {
    for (int i = 0; i < children; ++i) co_await Instant(count);
    co_await WaitFrames(1);
    for (int i = 0; i < children; ++i) co_await Instant(count);
}

TEST(Sequence, ChildrenThatEndAtOnceDoNotGrowTheStack) {
    Runtime runtime;
    Probe& owner = MakeProbe("owner");
    int count = 0;
    // If each child that ends resumed its parent through a nested call, 50000 in a row could use
    // up the stack. The two loops together count 2 * 50000 = 100000.
    StartSequence(owner, ManyInstantChildren(count, 50000));
    runtime.Step();
    EXPECT_EQ(count, 100000);
}

// With afterWait false the exception is thrown while StartSequence is still running, with true in
// a later step.
Sequence Throws(Journal& journal, bool afterWait) {
    if (afterWait) co_await WaitFrames(1);
    journal.Note("throws");
    throw std::runtime_error("lamp broke");
}

TEST(Sequence, ExceptionIsLoggedWithTheOwnersNameAndEndsOnlyThatSequence) {
    for (bool afterWait : {false, true}) {
        SCOPED_TRACE(afterWait ? "after a wait" : "inside the start");
        Runtime runtime;
        Journal journal;
        LogCapture log;
        Probe& owner = MakeProbe("Lamp");
        // The exception does not leave StartSequence; the call returns a handle that is not
        // running, and the next sequence starts as usual.
        SequenceHandle failing = StartSequence(owner, Throws(journal, afterWait));
        SequenceHandle other = StartSequence(owner, NoteEachFrame("other", journal));
        runtime.RunFrames(2);
        EXPECT_EQ(log.Count(LogLevel::Error, "'Lamp'"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "lamp broke"), 1);
        EXPECT_FALSE(failing.IsRunning());
        EXPECT_TRUE(other.IsRunning());
        EXPECT_EQ(journal.Count("other"), 2);
    }
}

Sequence CatchesChildFailure(Journal& journal) {
    try {
        // The child fails after its wait, while the parent is suspended here, and the exception
        // comes out of this co_await.
        co_await Throws(journal, true);
    } catch (const std::runtime_error& e) {
        journal.Note(std::string("caught ") + e.what());
    }
}

TEST(Sequence, NestedExceptionReachesTheParentsAwait) {
    Runtime runtime;
    Journal journal;
    LogCapture log;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, CatchesChildFailure(journal));
    runtime.RunFrames(2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:throws", "1:caught lamp broke"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Nothing catches this time. The exception passes through the parent, ends it before its note,
    // and is logged once rather than once per level.
    StartSequence(owner, AwaitThenNote(Throws(journal, true), journal));
    runtime.RunFrames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, "lamp broke"), 1) << "uncaught: logged once";
    EXPECT_EQ(journal.Count("resumed"), 0);
}

TEST(Sequence, PredicateExceptionIsLoggedAndEndsTheSequence) {
    Runtime runtime;
    Journal journal;
    LogCapture log;
    Probe& owner = MakeProbe("Radio");
    bool armed = false;
    SequenceHandle handle =
        StartSequence(owner, AwaitThenNote(WaitUntil([&] {
                                               // The predicate is first checked inside the start,
                                               // so it holds back until armed; that way the
                                               // exception comes up in a step.
                                               if (armed) throw std::runtime_error("no signal");
                                               return false;
                                           }),
                                           journal));
    runtime.Step();
    armed = true;
    runtime.Step();
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(log.Count(LogLevel::Error, "'Radio'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "no signal"), 1);
}

TEST(Sequence, PredicateThatStopsItsOwnSequenceEndsIt) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    bool armed = false;
    SequenceHandle handle;
    handle = StartSequence(owner, AwaitThenNote(WaitUntil([&] {
                                                    // The handle is assigned only when the start
                                                    // returns, and armed stays false until after that,
                                                    // so the predicate has a real sequence to stop.
                                                    if (armed) handle.Stop();
                                                    // True would end the wait and let the body go on,
                                                    // but the stop wins and the note is not made.
                                                    return armed;
                                                }),
                                                journal));
    runtime.Step();
    armed = true;
    runtime.RunFrames(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_TRUE(journal.lines.empty());
}

TEST(Sequence, HandleOutlivingItsRuntimeReadsNotRunning) {
    SequenceHandle handle;
    // Declared outside the inner scope, because the coroutine frame is freed, and this flag set,
    // while the runtime is torn down.
    bool destroyed = false;
    int count = 0;
    {
        Runtime runtime;
        Probe& owner = MakeProbe("owner");
        handle = StartSequence(owner, CountEveryFrame(count, destroyed));
        runtime.Step();
        EXPECT_TRUE(handle.IsRunning());
    }
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(handle.IsRunning());
    // Stopping through a handle whose runtime is gone has no effect.
    handle.Stop();
}

}  // namespace
