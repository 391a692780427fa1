#include "kelplat/MemoryStatus.h"

#include <algorithm>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>

namespace kel {

namespace {

std::optional<uint64_t> readNumber(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string text;
    if (!(in >> text) || text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;   // also "max": no limit
    try {
        return std::stoull(text);
    } catch (...) {
        return std::nullopt;
    }
}

struct CgroupCap {
    std::optional<uint64_t> limit;      // smallest limit on the way to the root
    std::optional<uint64_t> headroom;   // smallest limit - usage on that way
};

// Walks from the process's cgroup up to the hierarchy's root. Levels that are not
// visible (a cgroup namespace mounts the own group as root) are skipped.
void capLevels(const std::filesystem::path& mount, std::string group, const char* limitFile,
               const char* usageFile, CgroupCap& cap)
{
    while (true) {
        const auto dir = mount / std::filesystem::path(group).relative_path();
        const auto limit = readNumber(dir / limitFile);
        if (limit) {
            cap.limit = std::min(cap.limit.value_or(*limit), *limit);
            if (const auto usage = readNumber(dir / usageFile)) {
                const uint64_t room = *limit > *usage ? *limit - *usage : 0;
                cap.headroom = std::min(cap.headroom.value_or(room), room);
            }
        }
        if (group.empty() || group == "/")
            break;
        const auto slash = group.find_last_of('/');
        group = slash == std::string::npos ? std::string() : group.substr(0, slash);
    }
}

CgroupCap cgroupCap(const std::filesystem::path& root)
{
    CgroupCap cap;
    std::ifstream in(root / "proc/self/cgroup");
    std::string line;
    std::optional<std::string> v1, v2;
    while (std::getline(in, line)) {
        const auto first = line.find(':');
        const auto second = first == std::string::npos ? first : line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string group = line.substr(second + 1);
        if (line.compare(0, first, "0") == 0 && controllers.empty()) {
            v2 = group;
            continue;
        }
        std::istringstream list(controllers);
        std::string name;
        while (std::getline(list, name, ','))
            if (name == "memory")
                v1 = group;
    }
    // A v1 memory hierarchy, when mounted, is the one that holds the limit.
    if (v1)
        capLevels(root / "sys/fs/cgroup/memory", *v1, "memory.limit_in_bytes",
                  "memory.usage_in_bytes", cap);
    else if (v2)
        capLevels(root / "sys/fs/cgroup", *v2, "memory.max", "memory.current", cap);
    return cap;
}

std::mutex g_providerMutex;
std::shared_ptr<const MemoryStatusProvider> g_provider;

} // namespace

SystemMemoryStatusProvider::SystemMemoryStatusProvider(std::filesystem::path root)
    : m_root(std::move(root))
{
}

MemoryStatus SystemMemoryStatusProvider::query() const
{
    uint64_t total = 0, available = 0, freeKb = 0, buffers = 0, cached = 0;
    bool haveAvailable = false;
    std::ifstream in(m_root / "proc/meminfo");
    std::string key;
    uint64_t value = 0;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (!(fields >> key >> value))
            continue;
        if (key == "MemTotal:") total = value;
        else if (key == "MemAvailable:") { available = value; haveAvailable = true; }
        else if (key == "MemFree:") freeKb = value;
        else if (key == "Buffers:") buffers = value;
        else if (key == "Cached:") cached = value;
    }
    if (!haveAvailable)
        available = freeKb + buffers + cached;
    total *= 1024;
    available *= 1024;

    const CgroupCap cap = cgroupCap(m_root);
    if (cap.limit && (total == 0 || *cap.limit < total))
        total = *cap.limit;
    if (cap.headroom && (available == 0 || *cap.headroom < available))
        available = *cap.headroom;
    available = std::min(available, total);

    MemoryStatus status;
    status.totalPhys = total;
    status.availPhys = available;
    status.memoryLoad = total ? static_cast<uint32_t>((total - available) * 100 / total) : 0;
    return status;
}

void setMemoryStatusProvider(std::shared_ptr<const MemoryStatusProvider> provider)
{
    std::lock_guard lock(g_providerMutex);
    g_provider = std::move(provider);
}

MemoryStatus memoryStatus()
{
    std::shared_ptr<const MemoryStatusProvider> provider;
    {
        std::lock_guard lock(g_providerMutex);
        provider = g_provider;
    }
    if (provider)
        return provider->query();
    return SystemMemoryStatusProvider().query();
}

} // namespace kel
