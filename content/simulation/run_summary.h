#pragma once
// The batch's table: the runs grouped by level, mode and skill, with their win rate, the mean
// and spread of the play time, and the means of tasks, kills, keys and coins. The groups and
// every sum are taken in a fixed order (level, mode, skill; seed within a group), so the same
// runs give the same table however they were split across files.

#include <string>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

struct GroupSummary {
    std::string levelId{};
    std::string mode{};
    double skill = 1;
    int runs = 0;
    int wins = 0;
    int stuck = 0;
    int failed = 0;  // runs with an error, left out of every mean
    double meanPlayTime = 0;
    double playTimeSpread = 0;  // standard deviation, seconds
    double meanTasks = 0;
    double meanKills = 0;
    double keyRate = 0;
    double meanCoins = 0;

    double WinRate() const { return runs - failed > 0 ? double(wins) / (runs - failed) : 0; }
};

std::vector<GroupSummary> Summarize(std::vector<RunRecord> records);
// Fixed-width text, one line per group under a header.
std::string FormatTable(const std::vector<GroupSummary>& groups);

// The 95 % Wilson score interval of `wins` out of `runs` (0..1 both; [0, 1] for no runs).
struct Interval {
    double low = 0;
    double high = 1;
};
Interval WinRateInterval(int wins, int runs);

}  // namespace Shadehold::Simulation
