/*
 * Starts coroutine tasks by plain calls, steps a Runtime frame by frame and checks where they
 * resume, end or fail. Tasks write to a Journal whose lines carry the frame number, so the
 * expected strings fix both order and timing. A Runtime comes first in each test because the tasks
 * and probes depend on it.
 */
#include "engine/sequence/task.h"

#include <gtest/gtest.h>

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

using Lines = std::vector<std::string>;

Task TwoDelays(Journal& journal) {
    journal.Note("start");
    co_await DelayMilliseconds(200);
    journal.Note("200 ms");
    co_await DelayMilliseconds(1000);
    journal.Note("1000 ms more");
}

TEST(Task, RunsAtOnceThenResumesAfterUpdateOnceRealTimeHasPassed) {
    Runtime runtime;
    Journal journal;
    MakeProbe("probe", &journal);
    // Game time stands still, so only a delay that counts real time can end. At 60 frames a second
    // 200 ms is 12 frames, and the further 1000 ms ends at frame 72, within the 80 run.
    Time::SetTimeScale(0);
    TwoDelays(journal);
    EXPECT_EQ(journal.lines, (Lines{"0:start"}));
    runtime.RunFrames(80);
    EXPECT_EQ(journal.Before("12:200 ms"), "12:update");
    EXPECT_EQ(journal.Before("72:1000 ms more"), "72:update");
    EXPECT_EQ(runtime.GetService<SequenceRunner>().RunningCount(), 0);
}

Task GuardedDelay(Object& guard, Journal& journal, bool& destroyed) {
    Sentinel sentinel{destroyed};
    co_await StopWhenDestroyed(guard);
    co_await DelayMilliseconds(100);
    journal.Note("resumed");
}

TEST(Task, GuardedTaskEndsWithoutResumingOnceItsObjectIsGone) {
    Runtime runtime;
    Journal journal;
    Probe& guard = MakeProbe("guard");
    bool destroyed = false;
    GuardedDelay(guard, journal, destroyed);
    // The guard goes before the first frame, and 10 frames outlast the 100 ms delay, so an empty
    // journal means the task was dropped rather than still waiting.
    Destroy(guard.GetGameObject());
    runtime.RunFrames(10);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_TRUE(destroyed);

    Probe& kept = MakeProbe("kept");
    GuardedDelay(kept.GetGameObject(), journal, destroyed);
    runtime.RunFrames(10);
    // The second task starts at frame 10 and 100 ms takes 6 frames, hence 16.
    EXPECT_EQ(journal.lines, (Lines{"16:resumed"}));
}

Task Fails(Object& guard) {
    co_await StopWhenDestroyed(guard);
    co_await DelayMilliseconds(50);
    throw std::runtime_error("channel refused");
}

TEST(Task, ExceptionIsLoggedNamingItsGuard) {
    Runtime runtime;
    LogCapture log;
    Probe& guard = MakeProbe("Notifications");
    Fails(guard);
    runtime.RunFrames(4);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Notifications'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "channel refused"), 1);
    EXPECT_EQ(runtime.GetService<SequenceRunner>().RunningCount(), 0);
}

Sequence Steps(Journal& journal) {
    co_await WaitFrames(1);
    journal.Note("step");
}

Task AwaitsSequences(Journal& journal) {
    co_await Steps(journal);
    co_await Steps(journal);
    journal.Note("done");
}

TEST(Task, AwaitsNestedSequences) {
    Runtime runtime;
    Journal journal;
    AwaitsSequences(journal);
    // The second sequence starts in frame 1, where the first ended, and "done" follows in the same
    // frame as its step. The third frame shows that nothing runs twice.
    runtime.RunFrames(3);
    EXPECT_EQ(journal.lines, (Lines{"1:step", "2:step", "2:done"}));
}

TEST(Task, WaitingTaskIsFreedWithItsRuntime) {
    // Both outlive the Runtime, since the sentinel writes through its reference while the Runtime
    // is being torn down.
    Journal journal;
    bool destroyed = false;
    {
        Runtime runtime;
        Probe& guard = MakeProbe("guard");
        GuardedDelay(guard, journal, destroyed);
        runtime.Step();
    }
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
