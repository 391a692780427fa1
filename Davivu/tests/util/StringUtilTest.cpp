#include "util/StringUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(StringUtil, TrimRemovesOnlyCharactersOfTheSet)
{
    EXPECT_EQ(trim("  \tab c\r\n", " \t\r\n"), "ab c");
    EXPECT_EQ(trim(" \t\r\n ", " \t\r\n"), "");
    EXPECT_EQ(trim("", " "), "");
    EXPECT_EQ(trim("xxaxbxx", "x"), "axb");
    EXPECT_EQ(trimLeft("  a  ", " "), "a  ");
    EXPECT_EQ(trimRight("  a  ", " "), "  a");
    EXPECT_EQ(trimLeft("   ", " "), "");
    EXPECT_EQ(trimRight("   ", " "), "");
    // Bytes of multi-byte UTF-8 characters are never taken for blanks.
    EXPECT_EQ(trim(" \xC3\xA9t\xC3\xA9 ", " \t\r\n"), "\xC3\xA9t\xC3\xA9");
}

TEST(StringUtil, ToLowerChangesAsciiLettersOnly)
{
    EXPECT_EQ(toLower("AbC_19z\xC3\x89"), "abc_19z\xC3\x89");
}

TEST(StringUtil, CutAtFirstTrimsPieceAndRest)
{
    std::string rest = "  a , b ,c ";
    EXPECT_EQ(cutAtFirst(rest, ","), "a");
    EXPECT_EQ(rest, "b ,c");
    EXPECT_EQ(cutAtFirst(rest, ","), "b");
    EXPECT_EQ(rest, "c");
    EXPECT_EQ(cutAtFirst(rest, ","), "c");
    EXPECT_EQ(rest, "");

    std::string longer = "key := value";
    EXPECT_EQ(cutAtFirst(longer, ":="), "key");
    EXPECT_EQ(longer, "value");
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    Pieces trimmed;
    Pieces untrimmed;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, CutsAtEveryDelimiter)
{
    const SplitCase& c = GetParam();
    Pieces pieces = {"left over"};
    split(c.text, pieces, c.delimiter);
    EXPECT_EQ(pieces, c.trimmed);

    pieces = {"left over"};
    split(c.text, pieces, c.delimiter, SplitPieces::Untrimmed);
    EXPECT_EQ(pieces, c.untrimmed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    ::testing::Values(
        SplitCase{"a,b,", ",", {"a", "b", ""}, {"a", "b", ""}},
        SplitCase{"a, b ,c", ",", {"a", "b", "c"}, {"a", " b ", "c"}},
        SplitCase{"red; blue", ";", {"red", "blue"}, {"red", " blue"}},
        SplitCase{"  \r\n", ";", {}, {}},
        SplitCase{"", ";", {}, {}},
        SplitCase{" solo ", ";", {"solo"}, {"solo"}},
        SplitCase{",", ",", {"", ""}, {"", ""}},
        SplitCase{"a::b::::c", "::", {"a", "b", "", "c"}, {"a", "b", "", "c"}},
        SplitCase{"a,b", "", {"a,b"}, {"a,b"}}));

} // namespace
