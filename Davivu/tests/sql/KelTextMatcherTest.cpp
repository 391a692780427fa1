#include "sql/KelTextMatcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reaches the protected steps the way the CAD dictionaries do.
class OpenMatcher : public KelTextMatcher {
public:
    using KelTextMatcher::compile;
    using KelTextMatcher::fullTrim;
    using KelTextMatcher::isBalancedParentheses;
};

struct CompileCase {
    const char* expression;
    const char* compiled;
};

class KelTextMatcherCompile : public ::testing::TestWithParam<CompileCase> {};

TEST_P(KelTextMatcherCompile, TurnsWordsIntoSigns)
{
    EXPECT_EQ(OpenMatcher().compile(GetParam().expression), GetParam().compiled);
}

INSTANTIATE_TEST_SUITE_P(Forms, KelTextMatcherCompile, ::testing::Values(
    CompileCase{"not Au", "~Au"},
    CompileCase{"!Au", "!Au"},
    CompileCase{"Au and not(Cu or Ag)", "Au&~(Cu|Ag)"},
    CompileCase{"not[Au.*] and Cu", "~[Au.*]&Cu"},
    CompileCase{"Au && Cu || Ag", "Au&Cu|Ag"},
    CompileCase{"A AND B", "AANDB"},
    CompileCase{"A and B", "A&B"},
    CompileCase{"N\xC3\xA9" "el or Zn", "N\xC3\xA9" "el|Zn"}, // UTF-8 bytes survive
    CompileCase{" a\t&\r\nb ", "a&b"}));

struct MatchCase {
    const char* expression;
    const char* text;
    const char* delimiters;
    bool caseSensitive;
    bool matches;
};

std::ostream& operator<<(std::ostream& out, const MatchCase& c)
{
    return out << "'" << c.expression << "' over '" << c.text << "'";
}

class KelTextMatcherMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(KelTextMatcherMatch, EvaluatesOverTheTokens)
{
    const MatchCase& c = GetParam();
    KelTextMatcher m;
    ASSERT_TRUE(m.setExpression(c.expression, c.delimiters, c.caseSensitive)) << m.getError();
    EXPECT_EQ(m.match(c.text), c.matches);
    EXPECT_EQ(m.match(c.text), c.matches); // again, with the caches filled
}

INSTANTIATE_TEST_SUITE_P(Logic, KelTextMatcherMatch, ::testing::Values(
    MatchCase{"Au|Cu", "Cu; Zn", ";", false, true},
    MatchCase{"Au&Cu", "Cu; Zn", ";", false, false},
    MatchCase{"~Au", "Cu; Zn", ";", false, true},
    MatchCase{"~Au&Zn", "Cu; Zn", ";", false, true},
    MatchCase{"C|~A&B", "A;B", ";", false, false},
    MatchCase{"~~Cu", "Cu; Zn", ";", false, true},
    MatchCase{"(Au|Cu)&Zn", "Cu; Zn", ";", false, true},
    MatchCase{"Au or (Cu and not Zn)", "Cu; Zn", ";", false, false},
    MatchCase{"~A", "", ";", false, true},
    MatchCase{"A", "", ";", false, false}));

INSTANTIATE_TEST_SUITE_P(Atoms, KelTextMatcherMatch, ::testing::Values(
    MatchCase{"Au*", "AuOx", " ", true, true},
    MatchCase{"A?", "Ab", " ", true, true},
    MatchCase{"A?", "Abc", " ", true, false},
    MatchCase{"[Au[0-9]+]", "Au12", " ", true, true},
    MatchCase{"[Au[0-9]+]", "Au12x", " ", true, false},
    MatchCase{"au", "AU", " ", false, true},
    MatchCase{"au", "AU", " ", true, false},
    MatchCase{"[\\D+]", "ab", " ", false, true},
    MatchCase{"[\\D+]", "12", " ", false, false},
    MatchCase{"[\\W]", "-", " ", false, true},
    MatchCase{"[\\W]", "a", " ", false, false},
    MatchCase{"[\\S\\s\\S]", "a b", ";", false, true},
    MatchCase{"N\xC3\xA9" "el", "granite, N\xC3\xA9" "el", ",", false, true},
    MatchCase{"*\xC3\xA9", "caf\xC3\xA9", " ", true, true}));

INSTANTIATE_TEST_SUITE_P(Tokens, KelTextMatcherMatch, ::testing::Values(
    MatchCase{"b", "a,b;c", ",;", true, true},
    MatchCase{"c", "a,b;c", ",;", true, true},
    MatchCase{"b;c", "a,b;c", ",", true, true},
    MatchCase{"a", "a;", ";", true, true},
    MatchCase{"[]", "a;", ";", true, true},
    MatchCase{"a", " \t a \r\n", ";", true, true}));

struct ErrorCase {
    const char* expression;
    const char* message;
};

class KelTextMatcherErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(KelTextMatcherErrors, RefuseWithAMessageQuotingTheWholeAtom)
{
    KelTextMatcher m;
    EXPECT_FALSE(m.setExpression(GetParam().expression, " ", false));
    EXPECT_EQ(m.getError(), GetParam().message);
    EXPECT_FALSE(m.match("A"));
}

INSTANTIATE_TEST_SUITE_P(Messages, KelTextMatcherErrors, ::testing::Values(
    ErrorCase{"(A", "Unbalanced Parenthesis (...) In: \"(A\""},
    ErrorCase{"A&", "No Right Operand In: \"A&\""},
    ErrorCase{"&A", "No Left Operand In: \"&A\""},
    ErrorCase{"[A", "Unbalanced Brackets [...] In: \"[A\""},
    ErrorCase{"A]", "Unbalanced Brackets [...] In: \"A]\""},
    ErrorCase{"[(]", "Syntax Error In PERE Expression: \"[(]\""}));

TEST(KelTextMatcher, NeedsADelimiter)
{
    KelTextMatcher m;
    EXPECT_FALSE(m.setExpression("Au", "", false));
    EXPECT_EQ(m.getError(), "No delimiter specified");
    EXPECT_FALSE(m.match("Au"));
}

TEST(KelTextMatcher, SettingTheSameExpressionAgainKeepsTheResult)
{
    KelTextMatcher m;
    EXPECT_FALSE(m.setExpression("(A", " ", false));
    EXPECT_FALSE(m.setExpression("(A", " ", false));
    EXPECT_TRUE(m.setExpression("(A)", " ", false));
    EXPECT_EQ(m.getError(), "");
    EXPECT_TRUE(m.match("x a"));
    KelTextMatcher copy = m;
    EXPECT_TRUE(copy.match("a"));
    EXPECT_FALSE(copy.match("b"));
}

TEST(KelTextMatcher, MatchesAGivenExpressionAsItStandsWithoutCase)
{
    KelTextMatcher m;
    ASSERT_TRUE(m.setExpression("x", ";", true));
    EXPECT_TRUE(m.match("CU;zn", "cu&Zn"));
    EXPECT_FALSE(m.match("cu;zn", "cu and zn")); // no compile step: one atom
}

TEST(KelTextMatcher, FullTrimKeepsUtf8AndDropsControls)
{
    EXPECT_EQ(OpenMatcher::fullTrim(" \t\x01Ni\xC3\xA9\x7F\r\n"), "Ni\xC3\xA9\x7F");
    OpenMatcher m;
    EXPECT_TRUE(m.isBalancedParentheses("(a)(b)", 0, 5));
    EXPECT_FALSE(m.isBalancedParentheses(")a(", 0, 2));
    EXPECT_TRUE(m.isBalancedParentheses("(", 1, 0));
}

} // namespace
