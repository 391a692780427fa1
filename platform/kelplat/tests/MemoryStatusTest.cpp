#include "kelplat/MemoryStatus.h"

#include "TestTempDir.h"

#include <gtest/gtest.h>

#include <map>

using kel::test::TempDir;
using kel::test::writeFile;

namespace {

constexpr uint64_t KiB = 1024, MiB = 1024 * KiB, GiB = 1024 * MiB;

const char* const kMeminfo =
    "MemTotal:        8000000 kB\n"
    "MemFree:         1000000 kB\n"
    "MemAvailable:    6000000 kB\n"
    "Buffers:          100000 kB\n"
    "Cached:          2000000 kB\n";

struct TreeCase {
    const char* name;
    std::map<std::string, std::string> files;   // relative path → content
    uint64_t total, available;
    uint32_t load;
};

class SystemProviderTree : public ::testing::TestWithParam<TreeCase> {};

TEST_P(SystemProviderTree, CapsMeminfoByCgroupLimits)
{
    TempDir root;
    for (const auto& [path, content] : GetParam().files)
        writeFile(root / path, content);
    const kel::MemoryStatus status = kel::SystemMemoryStatusProvider(root.path()).query();
    EXPECT_EQ(status.totalPhys, GetParam().total);
    EXPECT_EQ(status.availPhys, GetParam().available);
    EXPECT_EQ(status.memoryLoad, GetParam().load);
}

INSTANTIATE_TEST_SUITE_P(Trees, SystemProviderTree, ::testing::Values(
    TreeCase{"NoCgroup", {{"proc/meminfo", kMeminfo}}, 8000000 * KiB, 6000000 * KiB, 25},
    TreeCase{"OldKernelWithoutMemAvailable",
             {{"proc/meminfo", "MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 50 kB\nCached: 250 kB\n"}},
             1000 * KiB, 400 * KiB, 60},
    TreeCase{"V2LimitOnParent",
             {{"proc/meminfo", kMeminfo}, {"proc/self/cgroup", "0::/app/job\n"},
              {"sys/fs/cgroup/app/memory.max", "2147483648\n"},
              {"sys/fs/cgroup/app/memory.current", "536870912\n"},
              {"sys/fs/cgroup/app/job/memory.max", "max\n"},
              {"sys/fs/cgroup/app/job/memory.current", "536870912\n"}},
             2 * GiB, 1536 * MiB, 25},
    TreeCase{"V2SmallestLevelWins",
             {{"proc/meminfo", kMeminfo}, {"proc/self/cgroup", "0::/app/job\n"},
              {"sys/fs/cgroup/app/memory.max", "4294967296\n"},
              {"sys/fs/cgroup/app/memory.current", "3221225472\n"},
              {"sys/fs/cgroup/app/job/memory.max", "2147483648\n"},
              {"sys/fs/cgroup/app/job/memory.current", "536870912\n"}},
             2 * GiB, 1 * GiB, 50},
    TreeCase{"V2Unlimited",
             {{"proc/meminfo", kMeminfo}, {"proc/self/cgroup", "0::/\n"},
              {"sys/fs/cgroup/memory.max", "max\n"}},
             8000000 * KiB, 6000000 * KiB, 25},
    TreeCase{"V1NamespacedMountRoot",
             {{"proc/meminfo", kMeminfo},
              {"proc/self/cgroup", "5:cpu,cpuacct:/docker/abc\n4:memory:/docker/abc\n0::/\n"},
              {"sys/fs/cgroup/memory/memory.limit_in_bytes", "1073741824\n"},
              {"sys/fs/cgroup/memory/memory.usage_in_bytes", "805306368\n"}},
             1 * GiB, 256 * MiB, 75},
    TreeCase{"V1NoLimit",
             {{"proc/meminfo", kMeminfo}, {"proc/self/cgroup", "4:memory:/user\n"},
              {"sys/fs/cgroup/memory/user/memory.limit_in_bytes", "9223372036854771712\n"},
              {"sys/fs/cgroup/memory/user/memory.usage_in_bytes", "1048576\n"}},
             8000000 * KiB, 6000000 * KiB, 25},
    TreeCase{"UsageAboveLimit",
             {{"proc/meminfo", kMeminfo}, {"proc/self/cgroup", "0::/a\n"},
              {"sys/fs/cgroup/a/memory.max", "1073741824\n"},
              {"sys/fs/cgroup/a/memory.current", "2147483648\n"}},
             1 * GiB, 0, 100},
    TreeCase{"NothingReadable", {}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

class FixedProvider : public kel::MemoryStatusProvider {
public:
    kel::MemoryStatus query() const override { return {4 * GiB, 1 * GiB, 75}; }
};

} // namespace

TEST(MemoryStatus, ReplacedProviderIsUsedUntilReset)
{
    kel::setMemoryStatusProvider(std::make_shared<FixedProvider>());
    const auto fake = kel::memoryStatus();
    EXPECT_EQ(fake.totalPhys, 4 * GiB);
    EXPECT_EQ(fake.availPhys, 1 * GiB);
    EXPECT_EQ(fake.memoryLoad, 75u);

    kel::setMemoryStatusProvider(nullptr);
    const auto real = kel::memoryStatus();
    EXPECT_GT(real.totalPhys, 0u);
    EXPECT_LE(real.availPhys, real.totalPhys);
    EXPECT_LE(real.memoryLoad, 100u);
}
