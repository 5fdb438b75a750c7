// --shard auto: each scheduler's array index read with its own base, its first and last task
// giving the first and last slice, and what is missing or contradictory refused.

#include "content/simulation/scheduler_shard.h"

#include <gtest/gtest.h>

#include <map>

using namespace Shadehold::Simulation;

namespace {

// Stands in for the process environment, so the cases need not set real variables. The lambda
// holds its own copy of the map, as it outlives the parameter. A name not in the map gives
// nullopt, while one mapped to an empty text gives that empty text; the EmptyIsNotSet case depends
// on this difference.
Engine::EnvironmentLookup Environment(std::map<std::string, std::string> values) {
    return [values](std::string_view name) -> std::optional<std::string> {
        auto found = values.find(std::string(name));
        if (found == values.end()) return std::nullopt;
        return found->second;
    };
}

struct ShardCase {
    // Becomes the end of the test's name, so it must be unique in its list and hold only letters,
    // digits and underscores, as GoogleTest requires.
    std::string name;
    std::map<std::string, std::string> environment;
    // The value of --shards, with 0 for an option that was not given.
    int shardsOption;
    int index;  // expected, 1..count
    int count;
};

class SchedulerShard : public testing::TestWithParam<ShardCase> {};

TEST_P(SchedulerShard, GivesTheSlice) {
    const ShardCase& c = GetParam();
    std::string error;
    const std::optional<Shard> shard =
        ShardFromScheduler(Environment(c.environment), c.shardsOption, error);
    // Must be an ASSERT, because the lines after it dereference the shard.
    ASSERT_TRUE(shard) << error;
    EXPECT_EQ(shard->index, c.index);
    EXPECT_EQ(shard->count, c.count);
}

// Expected slices count from one, while the array index keeps its scheduler's own base. For Slurm
// the slice is (id - min) / step + 1: the stepped case gives (18 - 10) / 4 + 1 = 3, and cases
// without a step variable count as step 1. Kubernetes and AWS Batch start at 0, so index 7 is
// slice 8. Their count comes from the option or from SHADEHOLD_SHARDS, and the option wins: index
// 2 with option 3 and variable 8 gives slice 3 of 3.
INSTANTIATE_TEST_SUITE_P(
    FirstAndLastTasks, SchedulerShard,
    testing::Values(
        // sbatch --array=0-9
        ShardCase{"SlurmFirst",
                  {{"SLURM_ARRAY_TASK_ID", "0"},
                   {"SLURM_ARRAY_TASK_COUNT", "10"},
                   {"SLURM_ARRAY_TASK_MIN", "0"}},
                  0,
                  1,
                  10},
        ShardCase{"SlurmLast",
                  {{"SLURM_ARRAY_TASK_ID", "9"},
                   {"SLURM_ARRAY_TASK_COUNT", "10"},
                   {"SLURM_ARRAY_TASK_MIN", "0"}},
                  0,
                  10,
                  10},
        // sbatch --array=1-4: Slurm's own base is the array's first index
        ShardCase{"SlurmFromOneLast",
                  {{"SLURM_ARRAY_TASK_ID", "4"},
                   {"SLURM_ARRAY_TASK_COUNT", "4"},
                   {"SLURM_ARRAY_TASK_MIN", "1"}},
                  0,
                  4,
                  4},
        // sbatch --array=10-18:4 runs tasks 10, 14, 18
        ShardCase{"SlurmStepped",
                  {{"SLURM_ARRAY_TASK_ID", "18"},
                   {"SLURM_ARRAY_TASK_COUNT", "3"},
                   {"SLURM_ARRAY_TASK_MIN", "10"},
                   {"SLURM_ARRAY_TASK_STEP", "4"}},
                  0,
                  3,
                  3},
        ShardCase{"KubernetesFirst", {{"JOB_COMPLETION_INDEX", "0"}}, 8, 1, 8},
        ShardCase{
            "KubernetesLast", {{"JOB_COMPLETION_INDEX", "7"}, {"SHADEHOLD_SHARDS", "8"}}, 0, 8, 8},
        ShardCase{"KubernetesOptionOverEnvironment",
                  {{"JOB_COMPLETION_INDEX", "2"}, {"SHADEHOLD_SHARDS", "8"}},
                  3,
                  3,
                  3},
        ShardCase{"AwsBatchFirst",
                  {{"AWS_BATCH_JOB_ARRAY_INDEX", "0"}, {"SHADEHOLD_SHARDS", "5"}},
                  0,
                  1,
                  5},
        ShardCase{"AwsBatchLast", {{"AWS_BATCH_JOB_ARRAY_INDEX", "4"}}, 5, 5, 5}),
    [](const testing::TestParamInfo<ShardCase>& info) { return info.param.name; });

struct RefusedCase {
    std::string name;
    std::map<std::string, std::string> environment;
    int shardsOption;
    // A piece the reason must contain; the rest of the wording is free to change.
    std::string says;
};

// A fixture of its own, since a parameterized suite has one parameter type and these cases expect
// a message in place of a slice.
class SchedulerShardRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(SchedulerShardRefused, SaysWhy) {
    const RefusedCase& c = GetParam();
    std::string error;
    EXPECT_FALSE(ShardFromScheduler(Environment(c.environment), c.shardsOption, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// Each case breaks one rule. Two schedulers' indexes are refused even when both are 0, as neither
// is preferred. Index 5 of 5 counts from zero and so would be slice 6. A missing Slurm minimum is
// not taken as 0, since that would shift arrays that start elsewhere. For Slurm the option may not
// contradict the array's own count: here 5 against 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerShardRefused,
    testing::Values(RefusedCase{"NoneSet", {{"SHADEHOLD_SHARDS", "4"}}, 0, "no array index is set"},
                    RefusedCase{
                        "EmptyIsNotSet", {{"JOB_COMPLETION_INDEX", ""}}, 4, "no array index"},
                    RefusedCase{"TwoSchedulers",
                                {{"JOB_COMPLETION_INDEX", "0"}, {"AWS_BATCH_JOB_ARRAY_INDEX", "0"}},
                                4,
                                "both JOB_COMPLETION_INDEX and AWS_BATCH_JOB_ARRAY_INDEX"},
                    RefusedCase{"KubernetesWithoutCount",
                                {{"JOB_COMPLETION_INDEX", "0"}},
                                0,
                                "--shards N or SHADEHOLD_SHARDS"},
                    RefusedCase{"IndexPastTheCount",
                                {{"AWS_BATCH_JOB_ARRAY_INDEX", "5"}, {"SHADEHOLD_SHARDS", "5"}},
                                0,
                                "slice 6 of 5"},
                    RefusedCase{"NotANumber",
                                {{"JOB_COMPLETION_INDEX", "one"}, {"SHADEHOLD_SHARDS", "5"}},
                                0,
                                "JOB_COMPLETION_INDEX=\"one\""},
                    RefusedCase{"SlurmWithoutMin",
                                {{"SLURM_ARRAY_TASK_ID", "3"}, {"SLURM_ARRAY_TASK_COUNT", "4"}},
                                0,
                                "SLURM_ARRAY_TASK_MIN is not set"},
                    RefusedCase{"SlurmCountDisagrees",
                                {{"SLURM_ARRAY_TASK_ID", "0"},
                                 {"SLURM_ARRAY_TASK_COUNT", "4"},
                                 {"SLURM_ARRAY_TASK_MIN", "0"}},
                                5,
                                "disagrees"}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

}  // namespace
