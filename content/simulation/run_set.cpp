/*
 * Works out runs by arithmetic on their position in the set, so that a slice is made by stepping
 * through positions without building the rest. ParseShard gives the K/N, and BuildRunSet and
 * ShardSlice walk with the same start and step, so both pick the same runs for a slice.
 */
#include "content/simulation/run_set.h"

#include <charconv>

namespace Shadehold::Simulation {

uint64_t RunSetSize(const RunSetDef& def) {
    if (def.runs < 1) return 0;
    return uint64_t(def.levels.size()) * def.modes.size() * def.skills.size() * uint64_t(def.runs);
}

RunSpec RunAt(const RunSetDef& def, uint64_t position) {
    // The seed turns fastest, then the skill, the mode and the level.
    const uint64_t seeds = uint64_t(def.runs);
    // With 3 seeds, 2 skills and 1 mode, position 4 gives seed offset 1, then 4 / 3 = 1: the
    // second skill, and level 0. A set of size 0 must not get here, as the divisors could be 0.
    const uint64_t seed = position % seeds;
    position /= seeds;
    const uint64_t skill = position % def.skills.size();
    position /= def.skills.size();
    const uint64_t mode = position % def.modes.size();
    const uint64_t level = position / def.modes.size();
    return {def.levels[level], def.modes[mode], def.firstSeed + seed, def.skills[skill]};
}

std::vector<RunSpec> BuildRunSet(const RunSetDef& def, Shard shard) {
    const uint64_t size = RunSetSize(def);
    const uint64_t first = uint64_t(shard.index - 1);
    const uint64_t step = uint64_t(shard.count);
    std::vector<RunSpec> runs;
    if (first >= size) return runs;
    // Rounds up: slice 2/4 of 10 runs gives (10 - 1 + 3) / 4 = 3, the positions 1, 5 and 9. The
    // return above keeps size - first from wrapping.
    runs.reserve(size_t((size - first + step - 1) / step));
    for (uint64_t position = first; position < size; position += step) {
        runs.push_back(RunAt(def, position));
    }
    return runs;
}

std::optional<Shard> ParseShard(std::string_view text, std::string& error) {
    const size_t slash = text.find('/');
    Shard shard;
    auto number = [](std::string_view part, int& out) {
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out);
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
    for (size_t i = size_t(shard.index - 1); i < runs.size(); i += size_t(shard.count)) {
        slice.push_back(runs[i]);
    }
    return slice;
}

}  // namespace Shadehold::Simulation
