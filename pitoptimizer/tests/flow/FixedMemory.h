#pragma once
// A machine with a fixed amount of memory, all of it free. Tests install it so that what
// the solvers refuse does not depend on the machine that runs them.
#include "kelplat/MemoryStatus.h"

#include <cstdint>
#include <memory>

class FixedMemory : public kel::MemoryStatusProvider {
public:
    explicit FixedMemory(uint64_t bytes) : m_bytes(bytes) {}
    kel::MemoryStatus query() const override
    {
        kel::MemoryStatus m;
        m.totalPhys = m.availPhys = m_bytes;
        return m;
    }
    // Installs a machine of one gibibyte.
    static void installOneGiB() { kel::setMemoryStatusProvider(std::make_shared<FixedMemory>(uint64_t(1) << 30)); }

private:
    uint64_t m_bytes;
};
