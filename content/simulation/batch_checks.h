#pragma once
// Whether the records read back from a batch's files can be added up into one table: each
// run at most once (a shard played twice, or a file given twice, would count its runs
// double), all of them played by one build on one set of assets, and, when the batch's
// definition is known, which of its runs no file holds.

#include <cstdint>
#include <string>
#include <vector>

#include "content/simulation/record_files.h"
#include "content/simulation/run_set.h"

namespace Shadehold::Simulation {

// "level_01 hide seed 3 skill 0.5"
std::string RunName(const RunSpec& run);

// One message per run found more than once, naming every file:line that holds it (at most
// `limit` messages, then one saying how many more).
std::vector<std::string> DuplicateRuns(const RecordFiles& read, size_t limit = 10);

// Empty when every record has the same provenance; otherwise one message that lists each
// build and the files holding its records.
std::string MixedBuilds(const RecordFiles& read);

struct MissingRuns {
    uint64_t expected = 0;         // runs in the batch's definition
    uint64_t missing = 0;          // of those, held by no record
    uint64_t outside = 0;          // records of runs the definition does not hold
    std::vector<RunSpec> first{};  // the first missing runs, in set order
};
MissingRuns FindMissingRuns(const RunSetDef& batch, const std::vector<RunRecord>& records,
                            size_t examples = 10);

}  // namespace Shadehold::Simulation
