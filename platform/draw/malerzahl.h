// How many threads paint a large picture: as many as the CPUs this process may
// run on, which its affinity mask and the CPU quota of its cgroup (v2 cpu.max,
// v1 cpu.cfs_quota_us over cpu.cfs_period_us) allow, at most kHoechste_Malerzahl.
// More painters than allowed CPUs only switch between each other; one allowed
// CPU leaves the painting to the calling thread. Every further painter strokes again
// the primitives that cross its band's edges: a fourth takes the open about 5 % more
// processor time than three, eight a quarter more for the plot view than four, while
// the drawing thread, making the next batch, keeps pace with three.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace kalmor::platform {

constexpr int kHoechste_Malerzahl = 3;

// The CPUs a cgroup grants (quota over period); none when it is unlimited ("max",
// "-1") or the text is not a quota.
std::optional<double> Kontingent_v2(std::string_view cpu_max);
std::optional<double> Kontingent_v1(std::string_view quota, std::string_view period);

// The quota of the cgroup a process belongs to, by the text of its /proc/<pid>/cgroup,
// with the cgroup file systems mounted under wurzel: the smallest along the way from
// the root to its group, as every level limits those below it. Levels of the path
// that are not there (another namespace's path) are left out.
std::optional<double> Cgroup_Kontingent(std::string_view proc_cgroup, const std::filesystem::path& wurzel);

// The painters for so many allowed CPUs under that quota: 1 .. kHoechste_Malerzahl.
int Malerzahl(int erlaubte_cpus, std::optional<double> kontingent);

// The painters of this process now (the calling thread's mask, which new threads
// inherit, and /proc/self/cgroup under /sys/fs/cgroup).
int Malerzahl();

}  // namespace kalmor::platform
