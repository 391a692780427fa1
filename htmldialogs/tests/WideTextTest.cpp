#include "WideText.h"

#include <gtest/gtest.h>

namespace {

TEST(WideText, RoundTripsEveryPlane)
{
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"", L""}, {"plain", L"plain"}, {"Gr\xC3\xB6\xC3\x9F" "e", L"Gr\u00f6\u00dfe"},
        {"\xE2\x82\xAC", L"\u20ac"}, {"\xF0\x9F\x98\x80", L"\U0001F600"},
    };
    for (const auto& [utf8, wide] : cases) {
        EXPECT_EQ(widenUtf8(utf8), wide) << utf8;
        EXPECT_EQ(narrowToUtf8(wide), utf8) << utf8;
    }
}

TEST(WideText, InvalidInputGivesEmptyText)
{
    EXPECT_EQ(widenUtf8("ab\xFF"), L"");
    EXPECT_EQ(widenUtf8("\xC3"), L"");
    EXPECT_EQ(narrowToUtf8(std::wstring(1, static_cast<wchar_t>(0x110000))), "");
    EXPECT_EQ(narrowToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800))), "");
}

} // namespace
