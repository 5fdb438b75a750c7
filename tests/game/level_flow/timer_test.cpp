/*
 * Exercises a timer that advances only through explicit Update calls, each passing the seconds
 * that went by. The tests drive it with hand-picked steps and cover starting, pausing, finishing,
 * tick spacing and changes of length. No real clock is read, so the results are the same on each
 * run.
 */
#include "game/level_flow/timer.h"

#include <gtest/gtest.h>

namespace Shadehold::Base {
namespace {

TEST(Timer, StartsStoppedRunsAndStopsAtItsLength) {
    Timer timer(1);
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.ElapsedTime(), 0) << "a stopped timer does not advance";
    timer.Start();
    timer.Update(0.6f);
    timer.Update(0.6f);  // reaches the length within one update
    EXPECT_TRUE(timer.IsFinished());
    EXPECT_FALSE(timer.IsRunning());
    // The overshoot is kept, not clamped: 0.6 + 0.6 = 1.2 s against a length of 1 leaves -0.2.
    EXPECT_NEAR(timer.RemainingTime(), -0.2f, 1e-6f);
    timer.Start();
    timer.Update(1);  // runs again only to stop at once: still finished
    EXPECT_TRUE(timer.IsFinished());
}

TEST(Timer, TicksAtOnceThenAtMostEveryFifthOfASecond) {
    Timer timer(10);
    int ticks = 0;
    float elapsedAtLastTick = -1;
    timer.OnTick([&] {
        ++ticks;
        elapsedAtLastTick = timer.ElapsedTime();
    });
    timer.Start();
    timer.Update(0.05f);
    EXPECT_EQ(ticks, 1) << "the first running update ticks";
    for (int i = 0; i < 3; ++i) timer.Update(0.05f);  // 0.15 s since the tick
    EXPECT_EQ(ticks, 1);
    timer.Update(0.05f);  // 0.2 s
    EXPECT_EQ(ticks, 2);
    timer.Pause();
    timer.Update(5);
    EXPECT_EQ(ticks, 2) << "no tick while paused";
    timer.Start();
    timer.Update(20);  // the last update ticks with the final time and stops the timer
    EXPECT_EQ(ticks, 3);
    // Five running updates of 0.05 s give 0.25, and the last adds 20; the 5 s passed in while
    // paused are not counted.
    EXPECT_FLOAT_EQ(elapsedAtLastTick, 20.25f);
    EXPECT_FALSE(timer.IsRunning());
}

TEST(Timer, AddTimeOnlyBeforeTheEndAndResetKeepsTheLength) {
    Timer timer(1);
    timer.Start();
    timer.AddTime(1);
    EXPECT_FLOAT_EQ(timer.MaxTime(), 2);
    // Elapsed time equal to the length already counts as finished, so the AddTime below is
    // refused.
    timer.Update(2);
    timer.AddTime(5);
    EXPECT_FLOAT_EQ(timer.MaxTime(), 2) << "a finished timer takes no more time";
    timer.Reset();
    EXPECT_FLOAT_EQ(timer.MaxTime(), 2);
    EXPECT_FLOAT_EQ(timer.ElapsedTime(), 0);
    timer.SetTime(3);
    timer.AddTime(1);
    EXPECT_FLOAT_EQ(timer.MaxTime(), 4) << "after Reset and SetTime the new length grows";
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    timer.Update(1);
    EXPECT_TRUE(timer.IsRunning());
}

}  // namespace
}  // namespace Shadehold::Base
