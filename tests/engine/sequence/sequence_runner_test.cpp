/*
 * Checks the order in which running sequences resume, what happens to one started during a pass,
 * and that resuming allocates nothing. For the last, the program's operator new is replaced by one
 * that counts. Journal lines start with the frame number, and the sequences hold the journal by
 * reference, so it has to live as long as they can resume.
 */
#include "engine/sequence/sequence_runner.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "tests/engine/sequence/sequence_test_support.h"

// Counts the allocations made through operator new, to show that resuming does not allocate.
namespace {
long g_allocations = 0;
}
// Replaces operator new for the whole program, not just for these tests. The default array form
// calls this one, so arrays are counted too.
void* operator new(std::size_t size) {
    ++g_allocations;
    // malloc may return null for size 0, while operator new has to return a valid pointer, so at
    // least one byte is requested.
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
// The memory comes from malloc, so both forms of delete have to hand it to free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

using namespace Engine;
using namespace SequenceTest;

namespace {

// The name is taken by value so that the coroutine frame keeps its own copy across the waits.
Sequence NoteEachFrame(std::string name, Journal& journal) {
    while (true) {
        co_await WaitFrames(1);
        journal.Note(name);
    }
}

TEST(SequenceRunner, SequencesResumeInTheOrderTheyWereStarted) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, NoteEachFrame("a", journal));
    SequenceHandle b = StartSequence(owner, NoteEachFrame("b", journal));
    StartSequence(owner, NoteEachFrame("c", journal));
    runtime.RunFrames(2);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"1:a", "1:b", "1:c", "2:a", "2:b", "2:c"}));

    journal.lines.clear();
    b.Stop();
    StartSequence(owner, NoteEachFrame("b", journal));
    runtime.Step();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"3:a", "3:c", "3:b"}))
        << "a restarted sequence goes to the end";
}

Sequence ZeroWaitLoop(std::string name, Journal& journal) {
    while (true) {
        journal.Note(name);
        co_await WaitSeconds(0);
    }
}

Sequence StartsAnother(Component& owner, Journal& journal) {
    co_await WaitFrames(1);
    // The started body notes once right here, in frame 1, and begins a zero-second wait. If the
    // running pass picked that wait up, "1:" would appear twice; it resumes in frame 2 instead.
    StartSequence(owner, ZeroWaitLoop("started in the pass", journal));
}

TEST(SequenceRunner, SequenceStartedDuringAPassWaitsForTheNextOne) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, StartsAnother(owner, journal));
    runtime.RunFrames(3);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"1:started in the pass", "2:started in the pass",
                                        "3:started in the pass"}));
}

Sequence EveryPhase(Journal& journal) {
    while (true) {
        co_await WaitPhysicsStep();
        journal.Note("step");
        co_await WaitFrames(1);
        journal.Note("update");
        co_await WaitEndOfFrame();
        journal.Note("end");
        co_await WaitEndOfFrame();
        journal.Note("next end");
    }
}

TEST(SequenceRunner, WaitsBegunInAPhaseResumeInItsNextPass) {
    Runtime runtime({.frameTime = 0.02f, .fixedDeltaTime = 0.02f});  // one step a frame
    Journal journal;
    Probe& owner = MakeProbe("owner");
    StartSequence(owner, EveryPhase(journal));
    runtime.RunFrames(4);
    // Started in frame 0, the loop first resumes in the step of frame 1. The frame wait begun
    // there ends in frame 2, and the end of that frame follows. Waiting for the end of a frame at
    // that very point means the next one, in frame 3, so the next physics step is that of frame 4.
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"1:step", "2:update", "2:end", "3:next end", "4:step"}));
}

Sequence MixedWaits(int& resumes) {
    bool flip = false;
    while (true) {
        co_await WaitFrames(1);
        co_await WaitSeconds(0);
        // The predicate flips on each check: false on the first, true on the second.
        co_await WaitUntil([&] { return (flip = !flip) == false; });  // waits one frame
        co_await WaitEndOfFrame();
        co_await WaitPhysicsStep();
        ++resumes;
    }
}

TEST(SequenceRunner, ResumingDoesNotAllocate) {
    Runtime runtime({.frameTime = 0.02f, .fixedDeltaTime = 0.02f});
    Probe& owner = MakeProbe("owner");
    runtime.RunFrames(3);
    long before = g_allocations;
    runtime.RunFrames(20);
    // The cost of 20 frames without sequences is the baseline, so the second measurement has to
    // cover 20 frames too.
    const long frameAllocations = g_allocations - before;

    int resumes = 0;
    // Starting may allocate, for instance the coroutine frames, so it is done before the second
    // measurement.
    for (int i = 0; i < 100; ++i) StartSequence(owner, MixedWaits(resumes));
    runtime.RunFrames(20);  // the runner's lists reach their size
    before = g_allocations;
    const int resumesBefore = resumes;
    runtime.RunFrames(20);
    // Without this the test could pass because nothing resumed at all.
    EXPECT_GT(resumes, resumesBefore);
    EXPECT_EQ(g_allocations - before, frameAllocations);
}

TEST(SequenceRunner, RunningCountLeavesOutEndedSequences) {
    Runtime runtime;
    Journal journal;
    Probe& owner = MakeProbe("owner");
    auto& runner = runtime.GetService<SequenceRunner>();
    SequenceHandle a = StartSequence(owner, NoteEachFrame("a", journal));
    StartSequence(owner, NoteEachFrame("b", journal));
    EXPECT_EQ(runner.RunningCount(), 2);
    a.Stop();
    EXPECT_EQ(runner.RunningCount(), 1);
    DestroyImmediate(owner.GetGameObject());
    runtime.Step();
    EXPECT_EQ(runner.RunningCount(), 0);
}

}  // namespace
