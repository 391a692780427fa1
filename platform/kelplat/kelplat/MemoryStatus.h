#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

namespace kel {

struct MemoryStatus {
    uint64_t totalPhys = 0;       // bytes
    uint64_t availPhys = 0;       // bytes
    uint32_t memoryLoad = 0;      // percent in use
};

// Where memory figures come from; tests install their own.
class MemoryStatusProvider {
public:
    virtual ~MemoryStatusProvider() = default;
    virtual MemoryStatus query() const = 0;
};

// /proc/meminfo (MemTotal, MemAvailable) capped by the cgroup memory limit
// (v2 memory.max, v1 memory.limit_in_bytes) of this process and its ancestors.
class SystemMemoryStatusProvider : public MemoryStatusProvider {
public:
    SystemMemoryStatusProvider() = default;
    // Reads <root>/proc/... and <root>/sys/fs/cgroup/... instead (a copied tree).
    explicit SystemMemoryStatusProvider(std::filesystem::path root);

    MemoryStatus query() const override;

private:
    std::filesystem::path m_root = "/";
};

// The provider in force (the system one unless replaced); setting null restores it.
void setMemoryStatusProvider(std::shared_ptr<const MemoryStatusProvider> provider);
MemoryStatus memoryStatus();

} // namespace kel
