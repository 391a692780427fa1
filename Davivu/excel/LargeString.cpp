#include "excel/LargeString.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

// 8-bit characters of the format are the first 256 characters of the 16-bit set.
namespace {

char narrowed(char16_t c)
{
    return c < 256 ? char(uint8_t(c)) : '?';
}

} // namespace

LargeString::LargeString() = default;

LargeString& LargeString::operator=(const char* text)
{
    text = text ? text : "";
    narrowChars.assign(text, text + std::strlen(text));
    wideChars.clear();
    optionFlags = 0;
    runCount = 0;
    phoneticSize = 0;
    return *this;
}

LargeString& LargeString::operator=(const char16_t* text)
{
    text = text ? text : u"";
    size_t n = 0;
    while (text[n])
        ++n;
    wideChars.assign(text, text + n);
    narrowChars.clear();
    optionFlags = 1;
    runCount = 0;
    phoneticSize = 0;
    return *this;
}

uint32_t LargeString::Read(const char* p, uint32_t available)
{
    if (available < 3)
        return 0;
    uint16_t count = getU16(p);
    optionFlags = getU8(p + 2);
    runCount = 0;
    phoneticSize = 0;
    uint32_t h = 3;
    if (optionFlags & 8) {
        if (available < 5)
            return 0;
        runCount = getU16(p + 3);
        h = 5;
    }
    if (optionFlags & 4) {
        if (available < h + 4)
            return 0;
        phoneticSize = getU32(p + h);
    }
    wideChars.clear();
    narrowChars.clear();
    if (int16_t(count) <= 0)
        return 3;
    uint32_t piece = ContinueRead(p + 2, count, available - 2, true, true);
    return piece == 0 ? 0 : 2 + piece;
}

uint32_t LargeString::ContinueRead(const char* p, int count, uint32_t available, bool firstPiece,
                                   bool lastPiece)
{
    if (count <= 0 || available < 1)
        return 0;
    uint8_t pieceFlags = getU8(p);
    if (optionFlags == kUnset)
        optionFlags = pieceFlags;
    uint64_t header = 1;
    if (firstPiece) {
        if (optionFlags & 8)
            header += 2;
        if (optionFlags & 4)
            header += 4;
    }
    const bool pieceWide = (pieceFlags & 1) != 0;
    uint64_t consumed = header + uint64_t(count) * (pieceWide ? 2 : 1);
    if (consumed > available)
        return 0;
    const char* chars = p + header;
    for (int i = 0; i < count; ++i) {
        char16_t c = pieceWide ? char16_t(getU16(chars + 2 * i)) : char16_t(getU8(chars + i));
        if (IsWide())
            wideChars.push_back(c);
        else
            narrowChars.push_back(narrowed(c));
    }
    if (lastPiece) {
        consumed += 4 * uint64_t(runCount) + phoneticSize;
        if (consumed > available)
            return 0;
    }
    return uint32_t(consumed);
}

uint32_t LargeString::Length() const
{
    size_t n = IsWide() ? wideChars.size() : narrowChars.size();
    return uint32_t(std::min<size_t>(n, kMaxChars));
}

uint32_t LargeString::Write(char* p)
{
    optionFlags = IsWide() ? 1 : 0;
    uint32_t n = Length();
    putU16(p, uint16_t(n));
    putU8(p + 2, optionFlags);
    if (IsWide()) {
        for (uint32_t i = 0; i < n; ++i)
            putU16(p + 3 + 2 * i, uint16_t(wideChars[i]));
        return 3 + 2 * n;
    }
    if (n > 0)
        std::memcpy(p + 3, narrowChars.data(), n);
    return 3 + n;
}

uint32_t LargeString::DataSize()
{
    return 3 + StringSize();
}

uint32_t LargeString::RecordSize()
{
    return DataSize();
}

uint32_t LargeString::StringSize()
{
    return Length() * (IsWide() ? 2 : 1);
}

} // namespace YExcel
