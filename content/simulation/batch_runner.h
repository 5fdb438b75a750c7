#pragma once
// A batch of level runs played in parallel processes: each run forks a fresh process that
// plays it on its own copy of the saved game (under a temporary folder, removed afterwards)
// and sends its record back through a pipe. The game keeps process-wide single instances, so
// runs never share a process; a crashed run comes back as a record with its error.
//
// The runs end with the program: a run whose program dies, even killed outright, is killed
// too. SIGTERM or SIGINT during a batch ends its runs and removes their folders before the
// signal ends the program; so does an exception that leaves RunBatch.
//
// Call it from a process without other threads (fork copies only the calling one).

#include <filesystem>
#include <functional>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

struct BatchSettings {
    std::filesystem::path assets{};
    // The saved game each run starts from (copied); empty or missing: a fresh one.
    std::filesystem::path dataFolder{};
    int jobs = 1;  // runs at once, at least 1
    // Told after every finished run, and about once a second while runs go on: (finished,
    // total).
    std::function<void(size_t, size_t)> onProgress{};
    // Given each record as its run finishes, in the order they finish: (position in `runs`,
    // record). False ends the batch there, as a stop would: its runs end, their folders go.
    std::function<bool(size_t, const RunRecord&)> onRecord{};
    // Stamped on every record.
    Provenance build{};
};

// The records in the order of `runs`; a batch ended early leaves the records of the runs it
// did not finish as RunRecord{}.
std::vector<RunRecord> RunBatch(const std::vector<RunSpec>& runs, const BatchSettings& settings);

// A progress bar on stderr when it is a terminal and there is more than one run; otherwise
// nothing. Ends its line when the batch is done.
std::function<void(size_t, size_t)> TerminalProgress(size_t total);

}  // namespace Shadehold::Simulation
