// The painters of a large picture follow the CPUs the process may use: its
// affinity mask and the CPU quota of its cgroup (v2 cpu.max, v1 quota over
// period), read along the group's path, at most four and at least one.
#include "malerzahl.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace kalmor::platform {
namespace {

// Runs a table of made-up cgroup setups through the two functions under test. Each row's files are
// written below a fresh temporary directory that stands in for the cgroup mount. Cgroup_Kontingent
// reads them using the row's cgroup list, and its result goes straight into Malerzahl together
// with the row's CPU count. Only the final number is checked, so a failing row may come from
// either function.
TEST(Malerzahl, FollowsTheMaskAndTheCgroupQuota)
{
    struct Fall {
        const char* was;
        int erlaubte_cpus;  // CPUs in the affinity mask
        // Text in the form of /proc/self/cgroup, one "id:controllers:path" line per hierarchy; v2
        // is the line with id 0 and no controllers.
        const char* proc_cgroup;
        std::map<std::string, std::string> dateien;  // under the cgroup mount
        // Fractions of a CPU round up: 150000 over 100000 is 1.5 and gives 2, 250000 over 100000
        // is 2.5 and gives 3.
        int maler;
    };
    // Must outlive the table, whose rows keep only the pointer from c_str().
    const std::string v2 = "0::/user.slice/kalmor\n";
    // Rows whose quota must be ignored use a mask of 3, so the expected 3 can be neither the upper
    // limit of four nor the minimum of one.
    const Fall faelle[] = {
        {"no quota files: the mask decides", 2, "0::/\n", {}, 2},
        {"a mask of one CPU", 1, "0::/\n", {}, 1},
        {"a mask of 16 CPUs", 16, "0::/\n", {}, kHoechste_Malerzahl},
        {"an empty mask still paints", 0, "0::/\n", {}, 1},
        {"v2 without a limit", 3, v2.c_str(), {{"user.slice/kalmor/cpu.max", "max 100000\n"}}, 3},
        {"v2 with one and a half CPUs", 8, v2.c_str(), {{"user.slice/kalmor/cpu.max", "150000 100000\n"}}, 2},
        {"v2 below one CPU", 8, v2.c_str(), {{"user.slice/kalmor/cpu.max", "20000 100000\n"}}, 1},
        {"v2 beyond the mask", 2, v2.c_str(), {{"user.slice/kalmor/cpu.max", "400000 100000\n"}}, 2},
        {"v2 limited by a parent group", 8, v2.c_str(),
         {{"user.slice/cpu.max", "100000 100000\n"}, {"user.slice/kalmor/cpu.max", "max 100000\n"}}, 1},
        {"v2 limited at the mount's root, the group's path from another namespace", 8, "0::/docker/4f2a\n",
         {{"cpu.max", "300000 100000\n"}}, 3},
        {"v2 text that is no quota", 3, v2.c_str(), {{"user.slice/kalmor/cpu.max", "viel\n"}}, 3},
        {"v2 quota of zero", 3, v2.c_str(), {{"user.slice/kalmor/cpu.max", "0 100000\n"}}, 3},
        {"v1 with two and a half CPUs", 8, "5:memory:/x\n4:cpu,cpuacct:/gruppe\n",
         {{"cpu,cpuacct/gruppe/cpu.cfs_quota_us", "250000\n"}, {"cpu,cpuacct/gruppe/cpu.cfs_period_us", "100000\n"}}, 3},
        {"v1 without a limit", 3, "2:cpu:/\n",
         {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, 3},
        {"v1 mounted as cpu alone", 8, "3:cpuacct,cpu:/g\n",
         {{"cpu/g/cpu.cfs_quota_us", "100000\n"}, {"cpu/g/cpu.cfs_period_us", "50000\n"}}, 2},
        {"v1 quota without a period", 3, "2:cpu:/\n", {{"cpu/cpu.cfs_quota_us", "100000\n"}}, 3},
        {"v1 quota of another controller", 3, "2:cpuset:/\n",
         {{"cpuset/cpu.cfs_quota_us", "100000\n"}, {"cpuset/cpu.cfs_period_us", "100000\n"}}, 3},
        {"v1 and v2 both: the smaller", 8, "0::/\n2:cpu:/\n",
         {{"cpu.max", "300000 100000\n"}, {"cpu/cpu.cfs_quota_us", "200000\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}},
         2},
        {"an unreadable cgroup list", 3, "kein cgroup\n", {}, 3},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        // One directory per row, removed at the end of the pass, so no quota file leaks into the
        // next row.
        QTemporaryDir ordner;
        ASSERT_TRUE(ordner.isValid());
        const std::filesystem::path wurzel = ordner.path().toStdString();
        for (const auto& [datei, text] : f.dateien) {
            // An ofstream creates no directories, and a failed open would go unnoticed here.
            std::filesystem::create_directories((wurzel / datei).parent_path());
            // The temporary stream closes at the end of this statement, so the text is on file
            // before it is read below.
            std::ofstream(wurzel / datei) << text;
        }
        EXPECT_EQ(Malerzahl(f.erlaubte_cpus, Cgroup_Kontingent(f.proc_cgroup, wurzel)), f.maler);
    }
}

}  // namespace
}  // namespace kalmor::platform
