// The default --jobs: the CPUs the process may use, capped by its cgroup's quota.

#include "content/simulation/cpu_budget.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Shadehold::Simulation;

namespace {

// Checks the reading of the quota text and the choice of the CPU count on fixed values, then the
// real count against this machine. No limit is nullopt rather than a number, so the affinity alone
// decides then.
TEST(CpuBudget, TheQuotaIsReadInWholeCpusRoundedUp) {
    EXPECT_EQ(CpusOfQuota("200000 100000\n"), 2);
    // 150000 / 100000 is 1.5, and the half CPU counts as a whole one.
    EXPECT_EQ(CpusOfQuota("150000 100000"), 2);
    EXPECT_EQ(CpusOfQuota("50000 100000"), 1);
    EXPECT_EQ(CpusOfQuota("max 100000\n"), std::nullopt);
    EXPECT_EQ(CpusOfQuota("-1 100000\n"), std::nullopt) << "cgroup v1's no limit";
    EXPECT_EQ(CpusOfQuota("300000 100000\n"), 3) << "cgroup v1's quota and period";
    EXPECT_EQ(CpusOfQuota(""), std::nullopt);
    EXPECT_EQ(CpusOfQuota("lots"), std::nullopt);
}

TEST(CpuBudget, TheSmallerOfAffinityAndQuotaWins) {
    EXPECT_EQ(CpuBudget(16, 2), 2);
    EXPECT_EQ(CpuBudget(3, 8), 3);
    EXPECT_EQ(CpuBudget(4, std::nullopt), 4);
    // A count of zero is still raised to one.
    EXPECT_EQ(CpuBudget(0, std::nullopt), 1);
}

TEST(CpuBudget, ThisProcessHasAtLeastOneAndAtMostTheMachine) {
    const int cpus = AvailableCpus();
    EXPECT_GE(cpus, 1);
    EXPECT_LE(cpus, int(std::thread::hardware_concurrency()));
}

}  // namespace
