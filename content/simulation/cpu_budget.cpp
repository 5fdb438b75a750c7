#include "content/simulation/cpu_budget.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace Shadehold::Simulation {
namespace {

std::optional<long long> WholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whether a comma-separated list of controllers ("cpu,cpuacct") names `controller`.
bool HasController(std::string_view list, std::string_view controller) {
    for (;;) {
        const size_t comma = list.find(',');
        if (list.substr(0, comma) == controller) return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

// The process's own cgroup (from /proc/self/cgroup): in the v2 hierarchy (the "0::" line), or
// in v1's hierarchy whose controllers include cpu; "/" when there is none.
std::filesystem::path OwnCgroup(bool version1) {
    std::istringstream lines(FileText("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        const size_t first = line.find(':');
        const size_t second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        const std::string_view controllers =
            std::string_view(line).substr(first + 1, second - first - 1);
        const bool match = version1 ? HasController(controllers, "cpu") : line.rfind("0::", 0) == 0;
        if (match) return line.substr(second + 1);
    }
    return "/";
}

// One cgroup's quota: cgroup v2's cpu.max, else v1's cfs quota and period in the cpu
// hierarchy (written as cpu.max would be, "-1" standing for no limit).
std::optional<int> QuotaOf(const std::filesystem::path& relative) {
    const std::filesystem::path root = "/sys/fs/cgroup";
    if (std::optional<int> quota = CpusOfQuota(FileText(root / relative / "cpu.max"))) {
        return quota;
    }
    const std::filesystem::path v1 = root / "cpu" / relative;
    std::string quota = FileText(v1 / "cpu.cfs_quota_us");
    std::string period = FileText(v1 / "cpu.cfs_period_us");
    while (!quota.empty() && quota.back() == '\n') quota.pop_back();
    return CpusOfQuota(quota + " " + period);
}

// The tightest quota from the process's cgroup up to the root: a parent's limit holds for
// its children too.
std::optional<int> CgroupQuota() {
    std::optional<int> tightest;
    for (bool version1 : {false, true}) {
        std::filesystem::path group = OwnCgroup(version1).lexically_normal();
        for (;;) {
            const std::filesystem::path relative = group.relative_path();
            if (std::optional<int> quota = QuotaOf(relative)) {
                tightest = std::min(tightest.value_or(*quota), *quota);
            }
            if (relative.empty()) break;
            group = group.parent_path();
        }
    }
    return tightest;
}

}  // namespace

std::optional<int> CpusOfQuota(std::string_view cpuMax) {
    while (!cpuMax.empty() && (cpuMax.back() == '\n' || cpuMax.back() == ' ')) {
        cpuMax.remove_suffix(1);
    }
    const size_t space = cpuMax.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = WholeNumber(cpuMax.substr(0, space));
    const std::optional<long long> period = WholeNumber(cpuMax.substr(space + 1));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;  // also "max"
    return int(std::min<long long>((*quota + *period - 1) / *period, 1 << 20));
}

int CpuBudget(int affinityCpus, std::optional<int> quotaCpus) {
    int budget = std::max(1, affinityCpus);
    if (quotaCpus) budget = std::min(budget, *quotaCpus);
    return std::max(1, budget);
}

int AvailableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    int affinity = 0;
    if (sched_getaffinity(0, sizeof set, &set) == 0) affinity = CPU_COUNT(&set);
    if (affinity <= 0) affinity = int(std::max(1u, std::thread::hardware_concurrency()));
    return CpuBudget(affinity, CgroupQuota());
}

}  // namespace Shadehold::Simulation
