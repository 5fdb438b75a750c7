#pragma once
// The batch as one self-contained HTML page (inline SVG and CSS, no script, nothing fetched):
// the win rate of every level and mode at each skill as a bar with its 95 % confidence
// interval, and the distribution of the play time per mode.

#include <string>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

// Each win-rate bar is an SVG rect of class "win-bar" carrying data-level, data-mode and
// data-skill. Runs with an error are left out.
std::string ReportPage(const std::vector<RunRecord>& records);

}  // namespace Shadehold::Simulation
