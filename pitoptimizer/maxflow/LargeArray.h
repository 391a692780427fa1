#pragma once
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace maxflow {

// Blocks of memory for large arrays: blocks of a few huge pages or more are aligned on
// them and asked for as huge pages, which spares the scattered reads and writes of a
// solve most of their page walks and a fresh array most of its page faults.
void* allocateLarge(size_t bytes);
void freeLarge(void* p, size_t bytes) noexcept;

// Allocator of LargeArray: elements added without a value stay uninitialised (such
// arrays are filled at once).
template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&) noexcept
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { freeLarge(p, n * sizeof(T)); }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const noexcept
    {
        return true;
    }
};

template <class T>
using LargeArray = std::vector<T, LargeAllocator<T>>;

} // namespace maxflow
