#pragma once
// The batch as one self-contained HTML page (inline SVG and CSS, no script, nothing fetched):
// per mode, the win rate of every level at each skill as a bar with its value, its 95 %
// confidence interval and the goal band of its chapter behind it; the distribution of the
// play time of both modes on one scale.

#include <map>
#include <string>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

// Each win-rate bar is an SVG rect of class "win-bar" carrying data-level, data-mode and
// data-skill; each goal band a rect of class "goal-band". `chapterOf` gives a level's chapter
// (from 1); a level without one gets no band. Runs with an error are left out.
std::string ReportPage(const std::vector<RunRecord>& records,
                       const std::map<std::string, int>& chapterOf = {});

}  // namespace Shadehold::Simulation
