#include "constants/TextHelpers.h"

#include "kelui/CFileDialog.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Wide and narrow forms of the same texts, written independently of each other.
struct TextPair {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class TextRoundTrip : public ::testing::TestWithParam<TextPair> {};

TEST_P(TextRoundTrip, EveryBridgeAgrees)
{
    const TextPair& p = GetParam();
    EXPECT_EQ(utf8ToCString(p.utf8), p.utf16);
    EXPECT_EQ(utf8StringToCString(p.utf8), p.utf16);
    EXPECT_EQ(utf8ToWide(p.utf8), p.utf16);
    EXPECT_EQ(toWideCString(p.utf8, 65001), p.utf16);
    EXPECT_EQ(cstringToUtf8(p.utf16), p.utf8);
    EXPECT_EQ(cstringCopyToUtf8(p.utf16), p.utf8);
    EXPECT_EQ(wideToUtf8(p.utf16), p.utf8);
    EXPECT_EQ(toNarrowCString(p.utf16, 65001), p.utf8);
    EXPECT_EQ(cstringToUtf8(utf8ToCString(p.utf8)), p.utf8);
}

INSTANTIATE_TEST_SUITE_P(Texts, TextRoundTrip, ::testing::Values(
    TextPair{"Empty", "", u""},
    TextPair{"Ascii", "Assays_1", u"Assays_1"},
    TextPair{"Latin", "Teneur \xC3\xA0 l'\xC3\xA9" "chelle", u"Teneur \u00E0 l'\u00E9chelle"},
    TextPair{"ThreeBytes", "\xE2\x82\xAC 12", u"\u20AC 12"},
    // Outside the Basic Multilingual Plane: a surrogate pair in UTF-16.
    TextPair{"Gothic", "\xF0\x90\x8D\x88", u"\U00010348"},
    TextPair{"Emoji", "pit \xF0\x9F\x98\x80 north", u"pit \U0001F600 north"},
    TextPair{"LastPlane", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Malformed {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};

class MalformedUtf8 : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedUtf8, GivesReplacementCharacters)
{
    EXPECT_EQ(utf8ToWide(GetParam().utf8), GetParam().utf16);
}

INSTANTIATE_TEST_SUITE_P(Bytes, MalformedUtf8, ::testing::Values(
    Malformed{"LoneContinuation", "a\x80" "b", u"a\uFFFDb"},
    Malformed{"TruncatedAtEnd", "ab\xE2\x82", u"ab\uFFFD"},
    Malformed{"TruncatedBeforeAscii", "\xE2\x82" "x", u"\uFFFDx"},
    Malformed{"Overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
    Malformed{"OverlongThreeBytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
    Malformed{"EncodedSurrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
    Malformed{"PastLastPlane", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    Malformed{"InvalidLead", "\xFF" "z", u"\uFFFDz"},
    Malformed{"Latin1Text", "caf\xE9", u"caf\uFFFD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextConversions, UnpairedSurrogatesEncodeAsReplacement)
{
    EXPECT_EQ(wideToUtf8(std::u16string(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(wideToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(wideToUtf8(std::u16string(u"z") + char16_t(0xD83D)), "z\xEF\xBF\xBD");
}

TEST(TextConversions, StopAtTheFirstNullCharacter)
{
    const std::string narrow("ab\0cd", 5);
    const std::u16string wide(u"ab\0cd", 5);
    EXPECT_EQ(utf8ToWide(narrow), u"ab");
    EXPECT_EQ(wideToUtf8(wide), "ab");
    EXPECT_EQ(utf8ToWide(std::string("\0x", 2)), u"");
    EXPECT_EQ(cstringToUtf8(std::u16string(u"\0x", 2)), "");
}

struct TrimCase {
    const char* name;
    std::string text;
    std::string set;
    std::string expected;
};

class Trim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(Trim, RemovesOnlyTheEnds)
{
    const std::string original = GetParam().text;
    std::string argument = original;
    EXPECT_EQ(trimString(argument, GetParam().set), GetParam().expected);
    EXPECT_EQ(argument, original);
}

INSTANTIATE_TEST_SUITE_P(Texts, Trim, ::testing::Values(
    TrimCase{"Empty", "", " \t\r\n", ""},
    TrimCase{"OnlyBlanksAndLineEnds", " \t\r\n \r\n", " \t\r\n", ""},
    TrimCase{"InnerBlanksStay", "\t North pit  zone \r\n", " \t\r\n", "North pit  zone"},
    TrimCase{"NothingToTrim", "Au_ppm", " \t\r\n", "Au_ppm"},
    TrimCase{"OtherSet", "xx1x2yx", "xy", "1x2"},
    TrimCase{"EmptySet", "  a  ", "", "  a  "},
    TrimCase{"HighBytes", "\xA0\xA0" "d\xC3\xA9j\xC3\xA0\xA0", "\xA0", "d\xC3\xA9j\xC3"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PromptFileName, ChosenPathAndFilterComeBack)
{
    kel::ui::test::ScriptedWindows windows;
    windows->expectFile(kel::ui::FileChoice{"/tmp/r\xC3\xA9sultats/sections.csv", 2});
    char path[1024] = "sections.csv";
    int filterIndex = 1;
    EXPECT_EQ(promptFileName("Export", "csv", u"CSV (*.csv)|*.csv|All files|*.*||", path, 1,
                             &filterIndex),
              1);
    EXPECT_STREQ(path, "/tmp/r\xC3\xA9sultats/sections.csv");
    EXPECT_EQ(filterIndex, 2);
    ASSERT_EQ(windows->fileRequests().size(), 1u);
    const kel::ui::FileRequest& request = windows->fileRequests()[0];
    EXPECT_FALSE(request.open);
    EXPECT_EQ(request.title, "Export");
    EXPECT_EQ(request.defaultExtension, "csv");
    EXPECT_EQ(request.fileName, "sections.csv");
    EXPECT_EQ(request.filter, "CSV (*.csv)|*.csv|All files|*.*||");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(request.flags, DWORD(OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
}

TEST(PromptFileName, OpenWindowAddsTheDefaultExtension)
{
    kel::ui::test::ScriptedWindows windows;
    windows->expectFile(kel::ui::FileChoice{"/data/holes", 1});
    char path[64] = "";
    int filterIndex = 3;
    EXPECT_EQ(promptFileName("Open", "kqmd", u"Projects (*.kqmd)|*.kqmd||", path, 0, &filterIndex), 1);
    EXPECT_STREQ(path, "/data/holes.kqmd");
    ASSERT_EQ(windows->fileRequests().size(), 1u);
    EXPECT_TRUE(windows->fileRequests()[0].open);
    EXPECT_EQ(windows->fileRequests()[0].filterIndex, 3);
}

TEST(PromptFileName, CancelLeavesBufferAndFilterIndex)
{
    kel::ui::test::ScriptedWindows windows;
    windows->expectFile(std::nullopt);
    char path[1024] = "keep.csv";
    int filterIndex = 2;
    EXPECT_EQ(promptFileName("Import", "csv", u"CSV|*.csv||", path, 0, &filterIndex), 0);
    EXPECT_STREQ(path, "keep.csv");
    EXPECT_EQ(filterIndex, 2);
}

TEST(PromptFileName, NeverWritesPastThePathBuffer)
{
    kel::ui::test::ScriptedWindows windows;
    const std::string longPath = "/tmp/" + std::string(40, 'a') + ".csv";
    windows->expectFile(kel::ui::FileChoice{longPath, 2});
    char buffer[32 + 8];
    std::memset(buffer, '#', sizeof buffer);
    std::strcpy(buffer, "old.csv");
    int filterIndex = 1;
    EXPECT_EQ(promptFileName("Save", "csv", u"CSV|*.csv||", buffer, 1, &filterIndex, 32), 0);
    EXPECT_STREQ(buffer, "old.csv");
    EXPECT_EQ(filterIndex, 1);
    for (size_t i = 32; i < sizeof buffer; ++i)
        EXPECT_EQ(buffer[i], '#') << i;
}

TEST(PromptFileName, LongInitialNameIsCutToTheWindowBuffer)
{
    kel::ui::test::ScriptedWindows windows;
    windows->expectFile(std::nullopt);
    // 1022 ASCII characters, then one character outside the Basic Multilingual Plane
    // that would need the 1023rd and 1024th UTF-16 units.
    std::string initial(1022, 'n');
    initial += "\xF0\x9F\x98\x80";
    std::vector<char> path(initial.begin(), initial.end());
    path.push_back('\0');
    int filterIndex = 1;
    EXPECT_EQ(promptFileName("Open", "", u"", path.data(), 0, &filterIndex, path.size()), 0);
    ASSERT_EQ(windows->fileRequests().size(), 1u);
    EXPECT_EQ(windows->fileRequests()[0].fileName, std::string(1022, 'n'));
}

} // namespace

namespace {

struct SplitCase {
    const char* text;
    const char* delimiter;
    bool trim;
    std::vector<std::string> pieces;
};

class SplitByDelimiterCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitByDelimiterCases, CutsIntoPiecesInOrder)
{
    const SplitCase& c = GetParam();
    std::vector<std::string> pieces = {"stale"};
    splitByDelimiter(c.text, &pieces, c.delimiter, c.trim);
    EXPECT_EQ(pieces, c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitByDelimiterCases,
    ::testing::Values(SplitCase{"", ":", true, {}}, SplitCase{"", ":", false, {}},
                      SplitCase{" \t\r\n", ":", true, {}}, SplitCase{" \t", ":", false, {" \t"}},
                      SplitCase{"a:b", ":", true, {"a", "b"}}, SplitCase{"b", ":", true, {"b"}},
                      SplitCase{"a:b:c", ":", true, {"a", "b", "c"}},
                      SplitCase{" L1 : N1 ", ":", true, {"L1", "N1"}},
                      SplitCase{" L1 : N1 ", ":", false, {" L1 ", " N1 "}},
                      SplitCase{"a::b:", ":", false, {"a", "", "b", ""}},
                      SplitCase{":", ":", true, {"", ""}},
                      SplitCase{"BMZ : 10", " : ", false, {"BMZ", "10"}},
                      SplitCase{"x, y,z", ", ", false, {"x", "y,z"}},
                      SplitCase{"abc", "", false, {"abc"}},
                      SplitCase{"\tA\n:\rB\t", ":", true, {"A", "B"}},
                      SplitCase{"a,b,c", ",", false, {"a", "b", "c"}},
                      SplitCase{"a,,b", ",", false, {"a", "", "b"}},
                      SplitCase{"a,b,", ",", false, {"a", "b", ""}},
                      SplitCase{"abc", ",", false, {"abc"}},
                      SplitCase{"  a , b  ", ",", true, {"a", "b"}},
                      SplitCase{"   ", ",", true, {}},
                      SplitCase{"   ", ",", false, {"   "}},
                      SplitCase{"ab::cd::", "::", false, {"ab", "cd", ""}},
                      // The rest is trimmed after each token, so blanks of a blank
                      // delimiter that follow a token are not cut again.
                      SplitCase{"a  b", " ", true, {"a", "b"}},
                      SplitCase{"a  b", " ", false, {"a", "", "b"}},
                      SplitCase{"x\"y,z\"", ",", false, {"x\"y", "z\""}}));

struct TokenCase {
    const char* text;
    const char* delimiter;
    bool trim;
    const char* token;
    const char* rest;
};

class TakeTokenCases : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TakeTokenCases, CutsTheFirstTokenOff)
{
    const TokenCase& c = GetParam();
    std::string text = c.text;
    EXPECT_EQ(takeToken(text, c.delimiter, c.trim), c.token);
    EXPECT_EQ(text, c.rest);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TakeTokenCases,
    ::testing::Values(TokenCase{"a,b,c", ",", false, "a", "b,c"},
                      TokenCase{"abc", ",", false, "abc", ""},
                      TokenCase{",x", ",", false, "", "x"},
                      TokenCase{" a ; b ", ";", true, "a", "b"},
                      TokenCase{" a ; b ", ";", false, " a ", " b "},
                      TokenCase{"k::v::w", "::", false, "k", "v::w"},
                      TokenCase{"abc", "", false, "", "abc"}));

struct ReplaceCase {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
};

class ReplaceAllCases : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAllCases, ReplacesLeftToRightWithoutOverlap)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replaceAll(c.text, c.find, c.replacement), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReplaceAllCases,
    ::testing::Values(ReplaceCase{"it's", "'", "''", "it''s"},
                      ReplaceCase{"aaa", "a", "aa", "aaaaaa"},
                      ReplaceCase{"abc", "x", "y", "abc"},
                      ReplaceCase{"aXbX", "X", "", "ab"},
                      ReplaceCase{"aaaa", "aa", "b", "bb"},
                      ReplaceCase{" x> 1", " x>", " y>", " y> 1"},
                      ReplaceCase{"abc", "", "z", "abc"},
                      ReplaceCase{"", "a", "b", ""}));

} // namespace
