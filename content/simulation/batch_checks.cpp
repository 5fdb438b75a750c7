/*
 * Reduces records and planned runs to one shared key of level, mode name, seed and skill, then
 * compares them through sorted maps and sets. Repeated runs and mixed builds come back as
 * messages, empty when there are none; runs absent from a batch come back as counts with a few
 * examples. The records themselves are only read.
 */
#include "content/simulation/batch_checks.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace Shadehold::Simulation {
namespace {

using RunKey = std::tuple<std::string, std::string, uint64_t, double>;

RunKey KeyOf(const RunRecord& r) {
    return {r.levelId, r.mode, r.seed, r.skill};
}

// The mode goes in as its name because a record holds it as text; both overloads must fill the key
// alike, or FindMissingRuns would match nothing. Skill is compared as an exact double.
RunKey KeyOf(const RunSpec& spec) {
    return {spec.levelId, std::string(ModeName(spec.mode)), spec.seed, spec.skill};
}

// Sources run parallel to records by index; a record without one is numbered from 1.
std::string Where(const RecordFiles& read, size_t i) {
    return i < read.sources.size()
               ? fmt::format("{}:{}", read.sources[i].file, read.sources[i].line)
               : fmt::format("record {}", i + 1);
}

std::string Shown(const std::string& value) {
    return value.empty() ? "unknown" : value;
}

// For display only: MixedBuilds groups by the whole Provenance. An empty digest shows as
// "unknown".
std::string BuildName(const Provenance& build) {
    // Twelve digits tell digests apart as well as the whole sum does, and read better.
    return fmt::format("version {}, commit {}, compiler {}, assets {}", Shown(build.version),
                       Shown(build.commit), Shown(build.compiler),
                       Shown(build.assetsDigest.substr(0, 12)));
}

}  // namespace

std::string RunName(const RunSpec& run) {
    return fmt::format("{} {} seed {} skill {}", run.levelId, ModeName(run.mode), run.seed,
                       run.skill);
}

std::vector<std::string> DuplicateRuns(const RecordFiles& read, size_t limit) {
    std::map<RunKey, std::vector<size_t>> holders;
    for (size_t i = 0; i < read.records.size(); ++i) holders[KeyOf(read.records[i])].push_back(i);
    std::vector<std::string> messages;
    size_t more = 0;
    // Key order, not file order. With 12 repeated runs and a limit of 10, ten get a message and
    // the closing line counts 2 more.
    for (const auto& [key, where] : holders) {
        if (where.size() < 2) continue;
        if (messages.size() == limit) {
            ++more;
            continue;
        }
        std::string places;
        for (size_t i : where) places += (places.empty() ? "" : ", ") + Where(read, i);
        messages.push_back(fmt::format("run {} is there {} times: {}",
                                       RunName(SpecOf(read.records[where[0]])), where.size(),
                                       places));
    }
    if (more > 0) messages.push_back(fmt::format("and {} more runs are there twice or more", more));
    return messages;
}

std::string MixedBuilds(const RecordFiles& read) {
    std::map<Provenance, std::set<std::string>> filesOf;
    for (size_t i = 0; i < read.records.size(); ++i) {
        // The set names a file once per build, however many of its records share that build.
        filesOf[read.records[i].build].insert(i < read.sources.size() ? read.sources[i].file
                                                                      : "(records)");
    }
    if (filesOf.size() < 2) return {};
    std::string message = fmt::format(
        "the records come from {} different builds or assets and do not add up:", filesOf.size());
    for (const auto& [build, files] : filesOf) {
        std::string names;
        for (const std::string& file : files) names += (names.empty() ? "" : ", ") + file;
        message += fmt::format("\n  {}: {}", BuildName(build), names);
    }
    return message;
}

MissingRuns FindMissingRuns(const RunSetDef& batch, const std::vector<RunRecord>& records,
                            size_t examples) {
    MissingRuns found;
    found.expected = RunSetSize(batch);
    const std::set<std::string> levels(batch.levels.begin(), batch.levels.end());
    std::set<std::string> modes;
    for (RunMode mode : batch.modes) modes.insert(std::string(ModeName(mode)));
    const std::set<double> skills(batch.skills.begin(), batch.skills.end());
    std::set<RunKey> held;
    for (const RunRecord& r : records) {
        // The lower bound is tested first so the unsigned subtraction cannot wrap. From seed 100
        // with 50 runs, 149 passes (49 < 50) and 150 does not; a negative run count is raised to 0
        // and admits no seed.
        const bool inBatch = levels.count(r.levelId) && modes.count(r.mode) &&
                             skills.count(r.skill) && r.seed >= batch.firstSeed &&
                             r.seed - batch.firstSeed < uint64_t(std::max(0, batch.runs));
        if (!inBatch) {
            ++found.outside;
            continue;
        }
        held.insert(KeyOf(r));
    }
    // Repeats count once in the set: 10 expected and 8 records with one repeat leave 7 held, 3
    // missing.
    found.missing = found.expected - held.size();
    // Walks the set only as far as the examples need, or to where the last missing run is.
    uint64_t seen = 0;
    for (uint64_t position = 0;
         position < found.expected && found.first.size() < examples && seen < found.missing;
         ++position) {
        const RunSpec run = RunAt(batch, position);
        if (held.count(KeyOf(run))) continue;
        ++seen;
        found.first.push_back(run);
    }
    return found;
}

}  // namespace Shadehold::Simulation
