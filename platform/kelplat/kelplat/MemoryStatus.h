#pragma once
#include <cstdint>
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

// /proc/meminfo (MemTotal, MemAvailable) capped by the cgroup memory limit.
class SystemMemoryStatusProvider : public MemoryStatusProvider {
public:
    MemoryStatus query() const override;
};

// The provider in force (the system one unless replaced); setting null restores it.
void setMemoryStatusProvider(std::shared_ptr<const MemoryStatusProvider> provider);
MemoryStatus memoryStatus();

} // namespace kel
