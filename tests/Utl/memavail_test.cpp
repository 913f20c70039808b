// The memory the program can still take, read from /proc and the control
// group files as the kernel lays them out (here under a directory of the
// test's own).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Utl/utl_memavail.h"
#include "support/tmpdir.h"

namespace {

constexpr long long kMiB = 1LL << 20;
// Being long long keeps products such as 20 * kGiB = 21474836480, which is past the range of a
// 32-bit int, from overflowing.
constexpr long long kGiB = 1LL << 30;

// Files (path under the root, contents) of one machine's view.
using Files = std::vector<std::pair<std::string, std::string>>;

void lay_out(const kt::TempDir& dir, const Files& files) {
  for (const auto& [path, text] : files) {
    // The paths start with "/", so they are joined as strings: the / operator of
    // std::filesystem::path would drop the root on meeting an absolute right side and write to the
    // real /proc or /sys.
    const std::filesystem::path p = dir.path() + path;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the code under test reads the file.
    std::ofstream(p) << text;
  }
}

// MemAvailable is 20971520 kB = 20 * 1024 * 1024 kB, exactly 20 * kGiB. MemTotal and MemFree hold
// other values, so a result taken from either of them fails the cases that expect 20 * kGiB.
const char* const kMeminfo20G =
    "MemTotal:       24680696 kB\n"
    "MemFree:        20000000 kB\n"
    "MemAvailable:   20971520 kB\n"
    "Buffers:          100000 kB\n";

// The group mount carries the optional field "shared:4" before the lone "-" and the v1 mounts
// carry none, so the file system type can't be found by counting fields from the left. Mount
// points are given without the test's directory, which the reader has to put in front.
const char* const kMountsV2 =
    "25 30 0:22 / /sys rw,nosuid - sysfs sysfs rw\n"
    "30 25 0:26 / /sys/fs/cgroup rw,nosuid,nodev,noexec,relatime shared:4 - cgroup2 cgroup2 "
    "rw,nsdelegate\n";

// Neither the tmpfs above nor the cpu hierarchy listed first holds the memory files; the right
// mount is the one with "memory" among its last options.
const char* const kMountsV1 =
    "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "33 32 0:30 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
    "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n";

std::string num(long long v) { return std::to_string(v) + "\n"; }

// A machine with 20 GB available whose process sits in the groups its
// /proc/self/cgroup names, mounted as mounts says, with the groups' files.
Files machine(const std::string& cgroup, const std::string& mounts, Files groups) {
  Files f = {{"/proc/meminfo", kMeminfo20G},
             {"/proc/self/cgroup", cgroup},
             {"/proc/self/mountinfo", mounts}};
  f.insert(f.end(), groups.begin(), groups.end());
  return f;
}

TEST(UtlMemoryAvailable, TakesTheLeastRoomOfTheMachineAndItsGroups) {
  struct Case {
    const char* name;
    Files files;
    // Bytes expected; -1 stands for nothing known, while 0 means a group has no room left.
    long long expect;
  };
  const std::string v2 = "/sys/fs/cgroup";
  const std::string v1 = "/sys/fs/cgroup/memory";
  // Each expected value is the smallest of MemAvailable and, for every limited group from the
  // process's own up to the mount's top, limit - (usage - inactive file cache), not below 0. The
  // v2 cache case gives 1024 - (300 - 100) = 824 MiB. With a tighter group above, 4 - 1 = 3 GiB
  // loses to 2 - 1.5 GiB = 512 MiB. The v1 cache case gives 2 - (2.5 - 1) GiB = 512 MiB, and would
  // give 0 if inactive_file were read in place of total_inactive_file. The huge v1 number needs no
  // special case, since its room far exceeds 20 GiB.
  const Case cases[] = {
      {"nothing known", {}, -1},
      {"machine only", {{"/proc/meminfo", kMeminfo20G}}, 20 * kGiB},
      {"v2 group without a limit",
       machine("0::/user/app\n", kMountsV2,
               {{v2 + "/user/app/memory.max", "max\n"},
                {v2 + "/user/app/memory.current", num(kGiB)}}),
       20 * kGiB},
      {"v2 limit, file cache counted as room",
       machine("0::/user/app\n", kMountsV2,
               {{v2 + "/user/app/memory.max", num(kGiB)},
                {v2 + "/user/app/memory.current", num(300 * kMiB)},
                {v2 + "/user/app/memory.stat",
                 "anon 200\nfile 104857600\ninactive_file 104857600\n"},
                {v2 + "/user/memory.max", "max\n"},
                {v2 + "/user/memory.current", num(2 * kGiB)}}),
       824 * kMiB},
      {"v2 limit of a group above is tighter",
       machine("0::/user/app\n", kMountsV2,
               {{v2 + "/user/app/memory.max", num(4 * kGiB)},
                {v2 + "/user/app/memory.current", num(kGiB)},
                {v2 + "/user/memory.max", num(2 * kGiB)},
                {v2 + "/user/memory.current", num(1536 * kMiB)}}),
       512 * kMiB},
      {"v2 group at its limit",
       machine("0::/app\n", kMountsV2,
               {{v2 + "/app/memory.max", num(kGiB)},
                {v2 + "/app/memory.current", num(kGiB + 4096)}}),
       0},
      {"v2 in a group namespace: the group is the mount's top",
       machine("0::/\n", kMountsV2,
               {{v2 + "/memory.max", num(3 * kGiB)},
                {v2 + "/memory.current", num(kGiB)}}),
       2 * kGiB},
      {"v2 path not under the mount: its top is read",
       machine("0::/elsewhere/job\n", kMountsV2,
               {{v2 + "/memory.max", num(3 * kGiB)},
                {v2 + "/memory.current", num(2 * kGiB)}}),
       kGiB},
      {"v1 without a limit",
       machine("5:devices:/\n4:memory:/api/job\n3:cpuset:/\n", kMountsV1,
               {{v1 + "/api/job/memory.limit_in_bytes", "9223372036854771712\n"},
                {v1 + "/api/job/memory.usage_in_bytes", num(kGiB)},
                {v1 + "/api/memory.limit_in_bytes", "9223372036854771712\n"},
                {v1 + "/api/memory.usage_in_bytes", num(kGiB)}}),
       20 * kGiB},
      {"v1 limit, hierarchical file cache counted as room",
       machine("4:cpu,memory:/api/job\n",
               "36 32 0:33 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,cpu,memory\n",
               {{v1 + "/api/job/memory.limit_in_bytes", num(2 * kGiB)},
                {v1 + "/api/job/memory.usage_in_bytes", num(2 * kGiB + 512 * kMiB)},
                {v1 + "/api/job/memory.stat",
                 "cache 1073741824\ninactive_file 10\ntotal_inactive_file 1073741824\n"}}),
       512 * kMiB},
      {"v1 mount root a group of its own",
       machine("4:memory:/docker/abc/job\n",
               "36 32 0:33 /docker/abc /sys/fs/cgroup/memory ro - cgroup cgroup rw,memory\n",
               {{v1 + "/job/memory.limit_in_bytes", num(kGiB)},
                {v1 + "/job/memory.usage_in_bytes", num(256 * kMiB)},
                {v1 + "/memory.limit_in_bytes", num(4 * kGiB)},
                {v1 + "/memory.usage_in_bytes", num(kGiB)}}),
       768 * kMiB},
      {"unreadable numbers are no limit",
       machine("0::/app\n", kMountsV2,
               {{v2 + "/app/memory.max", "12x\n"},
                {v2 + "/app/memory.current", num(kGiB)}}),
       20 * kGiB},
      {"an unreadable cache line counts no cache",
       machine("0::/app\n", kMountsV2,
               {{v2 + "/app/memory.max", num(2 * kGiB)},
                {v2 + "/app/memory.current", num(kGiB)},
                {v2 + "/app/memory.stat", "inactive_file 999999999999x\n"}}),
       kGiB},
  };
  for (const Case& c : cases) {
    // A fresh directory for each case, so group files laid out for one can't add a limit to the
    // next.
    kt::TempDir dir;
    lay_out(dir, c.files);
    EXPECT_EQ(utl_memory_available_in(dir.path()), c.expect) << c.name;
  }
}

TEST(UtlMemoryAvailable, TheMachineItselfHasSomeFree) {
  // Reads the real system, where the amount varies, so only the sign can be checked; an unknown
  // result of -1 fails here too.
  EXPECT_GT(utl_memory_available(), 0);
}

}  // namespace
