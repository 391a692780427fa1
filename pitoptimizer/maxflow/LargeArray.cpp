#include "maxflow/LargeArray.h"

#include <cstdlib>
#include <sys/mman.h>

namespace maxflow {

namespace {
constexpr size_t kHugePage = size_t(2) << 20;
} // namespace

void* allocateLarge(size_t bytes)
{
    if (bytes < 2 * kHugePage)
        return ::operator new(bytes);
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* p = std::aligned_alloc(kHugePage, rounded);
    if (!p)
        throw std::bad_alloc();
    madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}

void freeLarge(void* p, size_t bytes) noexcept
{
    if (bytes < 2 * kHugePage)
        ::operator delete(p);
    else
        std::free(p);
}

} // namespace maxflow
