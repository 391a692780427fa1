#include "WideText.h"

#include "kelplat/Utf.h"

std::wstring widenUtf8(std::string_view utf8)
{
    const std::u16string units = kel::utf8ToUtf16(utf8);
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size()) {
            // The platform conversion pairs its surrogates.
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            out += static_cast<wchar_t>(u);
        }
    }
    return out;
}

std::string narrowToUtf8(std::wstring_view wide)
{
    std::u16string units;
    units.reserve(wide.size());
    for (const wchar_t c : wide) {
        const auto code = static_cast<uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else if (code > 0x10FFFF) {
            return {};
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    return kel::utf16ToUtf8(units);
}
