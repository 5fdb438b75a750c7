#pragma once
// One level run, headless at a fixed frame time: the game started on a data folder, the
// lobby's start request for the level in the mode raised, the autopilot playing from there to
// the finish page's skip, and the level's close. A frame cap (the longest the round can last
// plus a margin) ends a run that never gets there; it is reported as stuck.
//
// Runs in the calling process and uses the game's registered single instances: never two at
// once in one process.

#include <filesystem>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

struct LevelRunSettings {
    std::filesystem::path assets{};      // the assets folder
    std::filesystem::path dataFolder{};  // the saved game of this run (read and written)
    float frameTime = 1.0f / 60.0f;      // seconds per frame
    float marginSeconds = 60;            // on top of the longest round, before a run is stuck
    int64_t frameCap = 0;                // frames before a run is stuck; 0: the longest round
                                         // plus the margin
};

// What the lobby cannot start yet reads as this error.
inline constexpr std::string_view SeekNotAvailable =
    "seek mode is not available: the lobby's seek start request is not wired in this build";

RunRecord PlayLevelRun(const RunSpec& spec, const LevelRunSettings& settings);

}  // namespace Shadehold::Simulation
