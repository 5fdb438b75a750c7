#pragma once
// `--shard auto`: the slice of a batch that this process plays, read from the array index a
// cluster scheduler gives each task of an array job. Each scheduler counts in its own way:
//
//   Slurm (job arrays)            SLURM_ARRAY_TASK_ID, from SLURM_ARRAY_TASK_MIN in steps of
//                                 SLURM_ARRAY_TASK_STEP (1 when unset); SLURM_ARRAY_TASK_COUNT
//   Kubernetes (indexed Jobs)     JOB_COMPLETION_INDEX from 0; the count from --shards N or
//                                 SHADEHOLD_SHARDS
//   AWS Batch (array jobs)        AWS_BATCH_JOB_ARRAY_INDEX from 0; the count likewise
//
// Exactly one of them must be present: none, or two at once, is refused.

#include <optional>
#include <string>

#include "content/simulation/run_set.h"
#include "engine/storage/data_folder.h"

namespace Shadehold::Simulation {

// `shardsOption` is --shards N when given (0: not given). Empty with `error` set when no
// scheduler's index is set, more than one is, or the values are not a slice of a batch.
std::optional<Shard> ShardFromScheduler(const Engine::EnvironmentLookup& environment,
                                        int shardsOption, std::string& error);

}  // namespace Shadehold::Simulation
