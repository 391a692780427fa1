#include "excel/SmallString.h"

#include "excel/ByteOrder.h"

#include <algorithm>
#include <cstring>

namespace YExcel {

using namespace byteorder;

SmallString::SmallString() = default;

SmallString& SmallString::operator=(const char* text)
{
    Reset();
    narrowText = std::string(text ? text : "");
    optionFlags = 0;
    return *this;
}

SmallString& SmallString::operator=(const char16_t* text)
{
    Reset();
    wideText = std::u16string(text ? text : u"");
    optionFlags = 1;
    return *this;
}

uint32_t SmallString::Read(const char* p, uint32_t available)
{
    if (available < 2)
        return 0;
    Reset();
    uint32_t count = getU8(p);
    optionFlags = getU8(p + 1);
    if (optionFlags & 1) {
        if (available - 2 < 2 * count)
            return 0;
        std::u16string text(count, u'\0');
        for (uint32_t i = 0; i < count; ++i)
            text[i] = char16_t(getU16(p + 2 + 2 * i));
        wideText = std::move(text);
        return 2 + 2 * count;
    }
    if (available - 2 < count)
        return 0;
    narrowText = std::string(p + 2, count);
    return 2 + count;
}

uint32_t SmallString::Write(char* p)
{
    uint32_t count = StringSize();
    putU8(p, uint8_t(count));
    putU8(p + 1, optionFlags);
    if ((optionFlags & 1) && wideText) {
        for (uint32_t i = 0; i < count; ++i)
            putU16(p + 2 + 2 * i, uint16_t((*wideText)[i]));
        return 2 + 2 * count;
    }
    if (!(optionFlags & 1) && narrowText) {
        std::memcpy(p + 2, narrowText->data(), count);
        return 2 + count;
    }
    return 2;
}

uint32_t SmallString::DataSize()
{
    return 2 + StringSize() * (IsWide() ? 2 : 1);
}

uint32_t SmallString::RecordSize()
{
    return DataSize();
}

uint32_t SmallString::StringSize()
{
    size_t n = 0;
    if (IsWide() && wideText)
        n = wideText->size();
    else if (!IsWide() && narrowText)
        n = narrowText->size();
    return uint32_t(std::min<size_t>(n, kMaxChars));
}

void SmallString::Reset()
{
    wideText.reset();
    narrowText.reset();
}

} // namespace YExcel
