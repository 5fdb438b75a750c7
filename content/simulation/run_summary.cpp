/*
 * Condenses run records into one summary per level, mode and skill, and prints the summaries as a
 * text table. Summarize sorts its own copy of the records so that equal keys lie next to each
 * other, then hands each stretch to SummarizeGroup. WinRateInterval stands apart and needs nothing
 * but counts.
 */
#include "content/simulation/run_summary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Shadehold::Simulation {
namespace {

// The tuple holds references into the record, so the key must not outlive it.
auto GroupKey(const RunRecord& r) {
    return std::tie(r.levelId, r.mode, r.skill);
}

GroupSummary SummarizeGroup(const std::vector<RunRecord>& group) {
    GroupSummary s;
    // The group must not be empty; Summarize passes at least one record.
    s.levelId = group.front().levelId;
    s.mode = group.front().mode;
    s.skill = group.front().skill;
    s.runs = int(group.size());
    double playSum = 0;
    int counted = 0;
    for (const RunRecord& r : group) {
        // Failed runs stay in s.runs but are left out of the sums and means.
        if (!r.error.empty()) {
            ++s.failed;
            continue;
        }
        ++counted;
        s.wins += r.won ? 1 : 0;
        s.stuck += r.stuck ? 1 : 0;
        playSum += r.playTimeS;
        s.meanTasks += r.tasksCompleted;
        s.meanKills += r.kills;
        s.keyRate += r.keyCollected ? 1 : 0;
        s.meanCoins += r.coins;
    }
    // When all runs failed the means keep their defaults, which also avoids dividing by zero.
    if (counted == 0) return s;
    const double n = counted;
    s.meanPlayTime = playSum / n;
    s.meanTasks /= n;
    s.meanKills /= n;
    s.keyRate /= n;
    s.meanCoins /= n;
    double squares = 0;
    for (const RunRecord& r : group) {
        if (r.error.empty())
            squares += (r.playTimeS - s.meanPlayTime) * (r.playTimeS - s.meanPlayTime);
    }
    // Sample standard deviation, with n - 1. Times of 10 and 14 s have mean 12 and squares 8, so
    // the spread is about 2.83 s; a single run gives 0.
    s.playTimeSpread = counted > 1 ? std::sqrt(squares / (n - 1)) : 0;
    return s;
}

}  // namespace

std::vector<GroupSummary> Summarize(std::vector<RunRecord> records) {
    std::sort(records.begin(), records.end(), [](const RunRecord& a, const RunRecord& b) {
        return std::tie(a.levelId, a.mode, a.skill, a.seed) <
               std::tie(b.levelId, b.mode, b.skill, b.seed);
    });
    std::vector<GroupSummary> groups;
    for (size_t begin = 0; begin < records.size();) {
        size_t end = begin + 1;
        while (end < records.size() && GroupKey(records[end]) == GroupKey(records[begin])) ++end;
        groups.push_back(SummarizeGroup(
            {records.begin() + std::ptrdiff_t(begin), records.begin() + std::ptrdiff_t(end)}));
        begin = end;
    }
    return groups;
}

std::string FormatTable(const std::vector<GroupSummary>& groups) {
    std::string text = fmt::format(
        "{:<12} {:<5} {:>5} {:>5} {:>6} {:>8} {:>7} {:>6} {:>6} {:>5} {:>6}\n", "level", "mode",
        "skill", "runs", "win%", "play s", "spread", "tasks", "kills", "key%", "coins");
    for (const GroupSummary& g : groups) {
        text += fmt::format(
            "{:<12} {:<5} {:>5.2f} {:>5} {:>6.1f} {:>8.1f} {:>7.1f} {:>6.2f} {:>6.2f} {:>5.0f} "
            "{:>6.1f}",
            g.levelId, g.mode, g.skill, g.runs, 100 * g.WinRate(), g.meanPlayTime, g.playTimeSpread,
            g.meanTasks, g.meanKills, 100 * g.keyRate, g.meanCoins);
        // Appended after the columns, so rows without stuck or failed runs stay plain.
        if (g.stuck > 0) text += fmt::format("  {} stuck", g.stuck);
        if (g.failed > 0) text += fmt::format("  {} failed", g.failed);
        text += '\n';
    }
    return text;
}

Interval WinRateInterval(int wins, int runs) {
    // No runs gives a default Interval instead of a division by zero.
    if (runs <= 0) return {};
    constexpr double z = 1.959964;  // two-sided 95 %
    const double n = runs;
    const double p = wins / n;
    // Wilson score interval, which keeps a sensible width even at 0 or 100 % wins. For 8 wins in
    // 10 the centre is about 0.717 and the half width 0.227, so it runs from 0.49 to 0.94 and is
    // not symmetric around 0.8.
    const double centre = (p + z * z / (2 * n)) / (1 + z * z / n);
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / (1 + z * z / n);
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

}  // namespace Shadehold::Simulation
