#pragma once
#include <string>
#include <string_view>

namespace kel {

// Strict conversions: invalid input (bad UTF-8, unpaired surrogates) gives empty text.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

} // namespace kel
