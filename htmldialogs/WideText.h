#pragma once
#include <string>
#include <string_view>

// UTF-8 text to wide text (one wchar_t per code point) and back; invalid input gives
// empty text, as the platform's conversions do.
std::wstring widenUtf8(std::string_view utf8);
std::string narrowToUtf8(std::wstring_view wide);
