#include "flow/MemoryNeed.h"

#include "kelplat/MemoryStatus.h"

#include <cstdio>

namespace flow {

std::string memoryRefusal(const std::string& what, double bytes)
{
    const double available = static_cast<double>(kel::memoryStatus().availPhys);
    if (bytes <= available)
        return std::string();
    char text[160];
    std::snprintf(text, sizeof text, " needs %.0f MiB of memory, more than the %.0f MiB available",
                  bytes / 1048576.0, available / 1048576.0);
    return what + text;
}

} // namespace flow
