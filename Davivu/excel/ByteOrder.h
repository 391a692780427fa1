#pragma once
#include <cstdint>
#include <cstring>

// Little-endian reads and writes of the record layouts. The get* forms taking a size
// read 0 for bytes at or past that size.
namespace YExcel::byteorder {

inline uint16_t getU16(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint16_t(b[0] | (b[1] << 8));
}

inline uint32_t getU32(const char* p)
{
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
}

inline uint64_t getU64(const char* p)
{
    return uint64_t(getU32(p)) | (uint64_t(getU32(p + 4)) << 32);
}

inline uint8_t getU8(const char* p)
{
    return static_cast<uint8_t>(*p);
}

inline void putU8(char* p, uint8_t v)
{
    *p = static_cast<char>(v);
}

inline void putU16(char* p, uint16_t v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

inline void putU32(char* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

inline void putU64(char* p, uint64_t v)
{
    putU32(p, uint32_t(v));
    putU32(p + 4, uint32_t(v >> 32));
}

inline double getDouble(const char* p)
{
    uint64_t bits = getU64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

inline void putDouble(char* p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    putU64(p, bits);
}

// Bounded field reads over a record's data of `size` bytes.
inline uint8_t getU8(const char* data, uint32_t size, uint32_t offset)
{
    return offset < size ? getU8(data + offset) : 0;
}

inline uint16_t getU16(const char* data, uint32_t size, uint32_t offset)
{
    return uint16_t(getU8(data, size, offset) | (getU8(data, size, offset + 1) << 8));
}

inline uint32_t getU32(const char* data, uint32_t size, uint32_t offset)
{
    return uint32_t(getU16(data, size, offset)) | (uint32_t(getU16(data, size, offset + 2)) << 16);
}

} // namespace YExcel::byteorder
