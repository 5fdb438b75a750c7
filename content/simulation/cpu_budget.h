#pragma once
// How many runs this process can play at once: the CPUs it may run on (its affinity, as
// `taskset` or a scheduler's cpuset sets it) capped by its cgroup's CPU quota (a container's
// or a Slurm job's limit), never the machine's whole core count when either says less.

#include <optional>
#include <string_view>

namespace Shadehold::Simulation {

// A cgroup v2 `cpu.max` text ("max 100000", "250000 100000"; v1's quota and period read the
// same way, "-1 100000" for none): the quota in whole CPUs, rounded up; empty for no limit or
// a text that is not one.
std::optional<int> CpusOfQuota(std::string_view cpuMax);

// min(affinity, every quota on the way from the process's cgroup to the root), at least 1.
int CpuBudget(int affinityCpus, std::optional<int> quotaCpus);

// The budget of this process, from sched_getaffinity and /sys/fs/cgroup (v2, and v1's cpu
// hierarchy).
int AvailableCpus();

}  // namespace Shadehold::Simulation
