/*
 * Expands a run set definition into a flat list of runs and cuts that list into shards. A shard is
 * a stride over positions, so machines agree on their shares only if they build the list from the
 * same definition.
 */
#include "content/simulation/run_set.h"

#include <charconv>

namespace Shadehold::Simulation {

std::vector<RunSpec> BuildRunSet(const RunSetDef& def) {
    std::vector<RunSpec> runs;
    for (const std::string& level : def.levels) {
        for (RunMode mode : def.modes) {
            for (double skill : def.skills) {
                for (int i = 0; i < def.runs; ++i) {
                    // With firstSeed 10 and 3 runs the seeds are 10, 11 and 12, the same for each
                    // level, mode and skill.
                    runs.push_back({level, mode, def.firstSeed + uint64_t(i), skill});
                }
            }
        }
    }
    return runs;
}

std::optional<Shard> ParseShard(std::string_view text, std::string& error) {
    const size_t slash = text.find('/');
    Shard shard;
    auto number = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
        // The number must fill its whole part, so "2/5x" and "/5" are refused.
        return ec == std::errc() && end == part.data() + part.size() && !part.empty();
    };
    if (slash == std::string_view::npos || !number(text.substr(0, slash), shard.index) ||
        !number(text.substr(slash + 1), shard.count) || shard.count < 1 || shard.index < 1 ||
        shard.index > shard.count) {
        error = "--shard wants K/N with 1 <= K <= N, got \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return shard;
}

std::vector<RunSpec> ShardSlice(const std::vector<RunSpec>& runs, Shard shard) {
    std::vector<RunSpec> slice;
    // Shard 2 of 3 over 8 runs takes positions 1, 4 and 7.
    for (size_t i = size_t(shard.index - 1); i < runs.size(); i += size_t(shard.count)) {
        slice.push_back(runs[i]);
    }
    return slice;
}

}  // namespace Shadehold::Simulation
