#include "sql/RegexParser.h"

#include <gtest/gtest.h>

namespace {

TEST(RegexParser, MatchesWholeTextsAndSearchesInside)
{
    RegexParser r;
    EXPECT_FALSE(r.isDefined());
    EXPECT_FALSE(r.match("abc"));
    ASSERT_TRUE(r.setExpression("a.c", true));
    EXPECT_TRUE(r.isDefined());
    EXPECT_TRUE(r.match("abc"));
    EXPECT_FALSE(r.match("abcd"));
    EXPECT_FALSE(r.match("ab")); // the beginning of a possible match is no match
    EXPECT_TRUE(r.search("xabcx"));
    EXPECT_FALSE(r.search("xyz"));
}

TEST(RegexParser, IgnoresCaseOnlyWhenAsked)
{
    RegexParser r;
    ASSERT_TRUE(r.setExpression("Au[0-9]+", false));
    EXPECT_TRUE(r.match("AU12"));
    EXPECT_TRUE(r.match("au12"));
    ASSERT_TRUE(r.setExpression("Au[0-9]+", true));
    EXPECT_FALSE(r.match("AU12"));
    EXPECT_TRUE(r.match("Au12"));
}

struct ClassCase {
    const char* pattern;
    const char* text;
    bool matches;
};

class RegexParserClasses : public ::testing::TestWithParam<ClassCase> {};

// Ignoring case keeps the meaning of upper-case escapes: \D is not \d.
TEST_P(RegexParserClasses, KeepTheirMeaningWithoutCase)
{
    RegexParser r;
    ASSERT_TRUE(r.setExpression(GetParam().pattern, false));
    EXPECT_EQ(r.match(GetParam().text), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(Escapes, RegexParserClasses, ::testing::Values(
    ClassCase{"\\D+", "ab", true},
    ClassCase{"\\D+", "12", false},
    ClassCase{"\\d+", "12", true},
    ClassCase{"\\S+", "ab", true},
    ClassCase{"\\S+", " ", false},
    ClassCase{"\\W+", "-+", true},
    ClassCase{"\\W+", "ab", false},
    ClassCase{"\\w+", "AB", true},
    ClassCase{"\\x41", "a", true},
    ClassCase{"caf\xC3\xA9", "CAF\xC3\xA9", true}));

TEST(RegexParser, FailedExpressionLeavesNothingDefined)
{
    RegexParser r;
    ASSERT_TRUE(r.setExpression("ab", false));
    EXPECT_FALSE(r.setExpression("(", false));
    EXPECT_FALSE(r.isDefined());
    EXPECT_FALSE(r.match("ab"));
    EXPECT_FALSE(r.search("ab"));
    RegexParser copy = r;
    EXPECT_FALSE(copy.isDefined());
}

} // namespace
