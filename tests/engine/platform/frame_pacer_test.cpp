/*
 * Tests how the frame pacer turns clock readings into frame lengths, using a fake clock so that no
 * test really waits.
 */
#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Engine;

namespace {

// A clock that moves only when the pacer sleeps or the "frame" spends its work time.
class FakeTime {
public:
    // Both callbacks capture this object, so it must outlive the pacer; the tests declare it
    // first.
    FramePacer Pacer(FramePacing pacing = {}) {
        return FramePacer(
            pacing, [this] { return now; },
            [this](double seconds) {
                sleeps.push_back(seconds);
                now += seconds;
            });
    }
    double now = 100;
    std::vector<double> sleeps;
};

TEST(FramePacerTest, AQuickFrameWaitsForTheTargetAndRunsAtIt) {
    FakeTime time;
    FramePacer pacer = time.Pacer({.targetFrameTime = 1.0 / 60});
    EXPECT_DOUBLE_EQ(pacer.NextFrame(), 1.0 / 60) << "the first frame";
    time.now += 0.004;  // the frame's work
    EXPECT_NEAR(pacer.NextFrame(), 1.0 / 60, 1e-9);
    // The first call has nothing to wait for. The second sleeps for what is left of the frame,
    // about 16.7 - 4 = 12.7 ms.
    ASSERT_EQ(time.sleeps.size(), 1u);
    EXPECT_NEAR(time.sleeps[0], 1.0 / 60 - 0.004, 1e-9);
}

TEST(FramePacerTest, ASlowFrameRunsAtItsLengthWithoutWaiting) {
    FakeTime time;
    FramePacer pacer = time.Pacer();
    pacer.NextFrame();
    time.now += 0.05;
    EXPECT_NEAR(pacer.NextFrame(), 0.05, 1e-9);
    EXPECT_TRUE(time.sleeps.empty());
}

TEST(FramePacerTest, AStallIsClampedAndTheNextFrameCountsFromItsEnd) {
    FakeTime time;
    FramePacer pacer = time.Pacer({.maximumFrameTime = 0.1});
    pacer.NextFrame();
    time.now += 5;  // a breakpoint, a dragged window
    // The 5 s gap is cut to the maximum, and the next frame is measured from the clock reading
    // after it.
    EXPECT_DOUBLE_EQ(pacer.NextFrame(), 0.1);
    time.now += 0.02;
    EXPECT_NEAR(pacer.NextFrame(), 0.02, 1e-9) << "the stall is not paid back";
}

}  // namespace
