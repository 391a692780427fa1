#include "kelplat/Utf.h"

#include <gtest/gtest.h>

struct UtfPair {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class UtfRoundTrip : public ::testing::TestWithParam<UtfPair> {};

TEST_P(UtfRoundTrip, ConvertsBothWays)
{
    EXPECT_EQ(kel::utf8ToUtf16(GetParam().utf8), GetParam().utf16);
    EXPECT_EQ(kel::utf16ToUtf8(GetParam().utf16), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, UtfRoundTrip, ::testing::Values(
    UtfPair{"Empty", "", u""},
    UtfPair{"Ascii", "Hole DH-01", u"Hole DH-01"},
    UtfPair{"TwoBytes", "Teneur \xC3\xA9", u"Teneur \u00E9"},
    UtfPair{"ThreeBytes", "\xE2\x82\xAC 5", u"\u20AC 5"},
    UtfPair{"LastBmp", "\xEF\xBF\xBF", u"\uFFFF"},
    UtfPair{"SurrogatePair", "\xF0\x9D\x84\x9E", u"\U0001D11E"},
    UtfPair{"LargestCodePoint", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
    UtfPair{"EmbeddedNul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

class BadUtf8 : public ::testing::TestWithParam<std::string> {};

TEST_P(BadUtf8, GivesEmptyText)
{
    EXPECT_EQ(kel::utf8ToUtf16(GetParam()), u"");
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadUtf8, ::testing::Values(
    std::string("ok \x80"),                  // lone continuation byte
    std::string("\xC0\x80"),                 // overlong NUL
    std::string("\xE0\x80\xAF"),             // overlong slash
    std::string("\xF0\x80\x80\xAF"),         // overlong, four bytes
    std::string("\xED\xA0\x80"),             // a surrogate encoded
    std::string("\xF4\x90\x80\x80"),         // past U+10FFFF
    std::string("abc\xE2\x82"),              // cut short at the end
    std::string("\xE2\x82x"),                // continuation missing
    std::string("\xFF"),
    std::string("\xF8\x88\x80\x80\x80")));   // five-byte form

class BadUtf16 : public ::testing::TestWithParam<std::u16string> {};

TEST_P(BadUtf16, GivesEmptyText)
{
    EXPECT_EQ(kel::utf16ToUtf8(GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Inputs, BadUtf16, ::testing::Values(
    std::u16string(u"x") + char16_t(0xD800),                   // high surrogate at the end
    std::u16string(1, char16_t(0xDC00)) + u"x",                // low surrogate alone
    std::u16string(1, char16_t(0xD800)) + u"a",                // high surrogate then a letter
    std::u16string(1, char16_t(0xD800)) + char16_t(0xD800)));  // two high surrogates
