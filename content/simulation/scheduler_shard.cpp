/*
 * Turns the array index a scheduler leaves in the environment into the 1-based Shard the batch is
 * cut by. ShardFromScheduler finds the one scheduler whose index variable is set, then hands over
 * to Slurm, which reads its own start, step and count, or to FromZero, which needs the count from
 * an option or a variable. Both leave `error` filled when they return empty, and the range of
 * either result is checked in one place at the end.
 */
#include "content/simulation/scheduler_shard.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>
#include <vector>

namespace Shadehold::Simulation {
namespace {

// A whole number from 0 to 2^31 - 1, as schedulers write them.
std::optional<int> Count(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    int value = -1;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be used up, so "3a" is refused as well as a number too big for int.
    // from_chars accepts a minus sign, hence the test for values below 0.
    if (ec != std::errc() || end != text->data() + text->size() || value < 0) return std::nullopt;
    return value;
}

// A variable set to an empty string counts as unset, here and in Number's messages.
bool IsSet(const Engine::EnvironmentLookup& environment, std::string_view name) {
    const std::optional<std::string> value = environment(name);
    return value && !value->empty();
}

// The variable's number, or empty with `error` naming it.
std::optional<int> Number(const Engine::EnvironmentLookup& environment, std::string_view name,
                          std::string& error) {
    const std::optional<std::string> text = environment(name);
    if (std::optional<int> value = Count(text)) return value;
    error = text && !text->empty()
                ? fmt::format("--shard auto: {}=\"{}\" is not a whole number", name, *text)
                : fmt::format("--shard auto: {} is not set", name);
    return std::nullopt;
}

std::optional<Shard> Slurm(const Engine::EnvironmentLookup& environment, int shardsOption,
                           std::string& error) {
    const std::optional<int> id = Number(environment, "SLURM_ARRAY_TASK_ID", error);
    if (!id) return std::nullopt;
    const std::optional<int> count = Number(environment, "SLURM_ARRAY_TASK_COUNT", error);
    if (!count) return std::nullopt;
    const std::optional<int> min = Number(environment, "SLURM_ARRAY_TASK_MIN", error);
    if (!min) return std::nullopt;
    int step = 1;
    // Only the step may be left out. One that is set but malformed is an error, not a silent 1,
    // which would give the wrong slice.
    if (IsSet(environment, "SLURM_ARRAY_TASK_STEP")) {
        const std::optional<int> given = Number(environment, "SLURM_ARRAY_TASK_STEP", error);
        if (!given) return std::nullopt;
        step = *given;
    }
    // The test of step comes first because a step of 0 would divide by zero in the remainder.
    if (step < 1 || *id < *min || (*id - *min) % step != 0) {
        error = fmt::format(
            "--shard auto: Slurm's task {} is not in the array from {} in steps "
            "of {}",
            *id, *min, step);
        return std::nullopt;
    }
    // Slurm knows its own count, so --shards can only confirm it, not override it.
    if (shardsOption > 0 && shardsOption != *count) {
        error = fmt::format("--shards {} disagrees with SLURM_ARRAY_TASK_COUNT={}", shardsOption,
                            *count);
        return std::nullopt;
    }
    // Tasks 10 to 30 in steps of 5 have a count of 5; task 20 becomes (20 - 10) / 5 + 1 = 3, slice
    // 3 of 5.
    return Shard{.index = (*id - *min) / step + 1, .count = *count};
}

// An index counted from 0, the count from --shards or SHADEHOLD_SHARDS.
std::optional<Shard> FromZero(const Engine::EnvironmentLookup& environment,
                              std::string_view indexName, int shardsOption, std::string& error) {
    const std::optional<int> index = Number(environment, indexName, error);
    if (!index) return std::nullopt;
    int count = shardsOption;
    // --shards wins: when it is given, SHADEHOLD_SHARDS is not even read.
    if (count <= 0) {
        if (!IsSet(environment, "SHADEHOLD_SHARDS")) {
            error = fmt::format(
                "--shard auto: {} gives the index; the number of shards comes "
                "from --shards N or SHADEHOLD_SHARDS",
                indexName);
            return std::nullopt;
        }
        const std::optional<int> given = Number(environment, "SHADEHOLD_SHARDS", error);
        if (!given) return std::nullopt;
        count = *given;
    }
    // Index 0 of 4 becomes slice 1 of 4 and index 3 slice 4 of 4. Index 4 would be 5 of 4, which
    // the caller refuses.
    return Shard{.index = *index + 1, .count = count};
}

}  // namespace

std::optional<Shard> ShardFromScheduler(const Engine::EnvironmentLookup& environment,
                                        int shardsOption, std::string& error) {
    struct Scheduler {
        std::string_view name;
        std::string_view indexVariable;
    };
    constexpr Scheduler schedulers[] = {{"Slurm", "SLURM_ARRAY_TASK_ID"},
                                        {"Kubernetes", "JOB_COMPLETION_INDEX"},
                                        {"AWS Batch", "AWS_BATCH_JOB_ARRAY_INDEX"}};
    std::vector<Scheduler> present;
    for (const Scheduler& each : schedulers) {
        if (IsSet(environment, each.indexVariable)) present.push_back(each);
    }
    if (present.empty()) {
        error =
            "--shard auto: no array index is set (SLURM_ARRAY_TASK_ID, "
            "JOB_COMPLETION_INDEX or AWS_BATCH_JOB_ARRAY_INDEX); use --shard K/N outside "
            "a scheduler";
        return std::nullopt;
    }
    if (present.size() > 1) {
        error = fmt::format(
            "--shard auto: both {} and {} are set: which slice this is is not "
            "clear",
            present[0].indexVariable, present[1].indexVariable);
        return std::nullopt;
    }
    const std::string_view index = present[0].indexVariable;
    std::optional<Shard> shard = index == "SLURM_ARRAY_TASK_ID"
                                     ? Slurm(environment, shardsOption, error)
                                     : FromZero(environment, index, shardsOption, error);
    // Number lets 0 through, so a count of 0 is caught here, before BuildRunSet would take it as a
    // step of 0 and never advance.
    if (shard && (shard->count < 1 || shard->index > shard->count)) {
        error = fmt::format("--shard auto: {} gives slice {} of {}, outside 1 to {}",
                            present[0].name, shard->index, shard->count, shard->count);
        return std::nullopt;
    }
    return shard;
}

}  // namespace Shadehold::Simulation
