#pragma once
// The runs of a batch: every level × mode × skill × seed, in that nesting order, and the
// deterministic slices of it that separate machines can play (`--shard K/N`). A run is worked
// out from its position in the set, so a slice of a huge batch is built without the rest.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

struct RunSetDef {
    std::vector<std::string> levels{};
    std::vector<RunMode> modes{};
    std::vector<double> skills{1};
    uint64_t firstSeed = 1;
    int runs = 1;  // seeds firstSeed .. firstSeed + runs - 1
};

// Slice `index` (1..count) of `count`.
struct Shard {
    int index = 1;
    int count = 1;
};

// How many runs the whole set holds.
uint64_t RunSetSize(const RunSetDef& def);
// The run at `position` (0 .. RunSetSize - 1) of the set.
RunSpec RunAt(const RunSetDef& def, uint64_t position);
// The runs whose position in the set is index - 1 modulo count, in set order: the slices of
// all K partition the set, and each holds every level and mode in about equal shares. Only
// the slice's own runs are made. The default shard is the whole set.
std::vector<RunSpec> BuildRunSet(const RunSetDef& def, Shard shard = {});

// "K/N" with 1 <= K <= N; empty with `error` set otherwise.
std::optional<Shard> ParseShard(std::string_view text, std::string& error);
// The same slice of a set already built.
std::vector<RunSpec> ShardSlice(const std::vector<RunSpec>& runs, Shard shard);

}  // namespace Shadehold::Simulation
