#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kel {

// 64-bit FNV-1a. Content hashes of the kernel keep its low 32 bits.
constexpr uint64_t kFnvOffsetBasis = 0xcbf29ce484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001b3ull;

inline uint64_t fnv1a64(const void* data, size_t size, uint64_t hash = kFnvOffsetBasis)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
    return hash;
}

// Low 32 bits of the 64-bit FNV-1a of the bytes.
inline uint32_t fnv1aLow32(const void* data, size_t size)
{
    return static_cast<uint32_t>(fnv1a64(data, size));
}

inline uint32_t fnv1aLow32(std::string_view bytes)
{
    return fnv1aLow32(bytes.data(), bytes.size());
}

// The bytes of a 32-bit value, least significant first.
inline uint32_t fnv1aLow32OfUint32(uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    return fnv1aLow32(bytes, 4);
}

} // namespace kel
