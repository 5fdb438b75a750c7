#pragma once
// Reading the JSON Lines files a batch wrote back into records. Every line is checked; a bad
// one is named as "file:line: what is wrong" and left out, the rest still count. A line is
// read only up to MaximumRecordLineBytes: a longer one is refused before it is parsed, and
// never held whole.

#include <cstddef>
#include <string>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

// A record line is a few hundred bytes; a megabyte is a wrong file, not a record.
inline constexpr size_t MaximumRecordLineBytes = size_t(1) << 20;

// Where a record was read: for messages that name it.
struct RecordSource {
    std::string file;
    int line = 0;
};

struct RecordFiles {
    std::vector<RunRecord> records;
    std::vector<RecordSource> sources;  // one per record, in the same order
    std::vector<std::string> errors;    // one per file that cannot be read and per bad line
};

RecordFiles ReadRecordFiles(const std::vector<std::string>& files);

}  // namespace Shadehold::Simulation
