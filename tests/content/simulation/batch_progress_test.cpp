// The progress line without a terminal: at most one per interval, always one at the end, and
// the time left from the pace so far.

#include "content/simulation/batch_progress.h"

#include <gtest/gtest.h>

using namespace Shadehold::Simulation;
using namespace std::chrono_literals;

namespace {

TEST(BatchProgress, TheLineSaysDoneTotalAndTimeLeft) {
    EXPECT_EQ(ProgressLine(0, 40, 5s), "simulate: 0/40 runs done, time left not known yet");
    EXPECT_EQ(ProgressLine(10, 40, 30s), "simulate: 10/40 runs done, about 1m30s left");
    EXPECT_EQ(ProgressLine(1, 1000, 4s), "simulate: 1/1000 runs done, about 1h06m left");
    EXPECT_EQ(ProgressLine(40, 40, 120s), "simulate: 40/40 runs done");
}

TEST(BatchProgress, ALineIsDueEveryIntervalAndAtTheEnd) {
    const ProgressLog::Clock::time_point start{};
    ProgressLog log(100, start, 10s);
    EXPECT_EQ(log.Tell(3, start + 4s), "") << "too soon";
    EXPECT_EQ(log.Tell(5, start + 10s), "simulate: 5/100 runs done, about 3m10s left");
    EXPECT_EQ(log.Tell(6, start + 15s), "");
    EXPECT_NE(log.Tell(6, start + 21s), "") << "still due without a finished run";
    EXPECT_EQ(log.Tell(100, start + 22s), "simulate: 100/100 runs done") << "the end, at once";
    EXPECT_EQ(log.Tell(100, start + 40s), "") << "the end only once";
}

}  // namespace
