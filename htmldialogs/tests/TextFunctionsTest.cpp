#include "TextFunctions.h"

#include <gtest/gtest.h>

namespace {

struct TrimCase {
    const char* text;
    const char* set;
    const char* left;
    const char* right;
};

class TrimFunctions : public ::testing::TestWithParam<TrimCase> {};

TEST_P(TrimFunctions, DropSetCharactersAtOneEnd)
{
    const TrimCase& c = GetParam();
    EXPECT_EQ(trimLeft(c.text, c.set), c.left);
    EXPECT_EQ(trimRight(c.text, c.set), c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrimFunctions,
    ::testing::Values(TrimCase{"  ab c \t", " \t", "ab c \t", "  ab c"},
                      TrimCase{"\r\n\r\n", " \t\r\n", "", ""},       // only set characters
                      TrimCase{"", " ", "", ""},
                      TrimCase{"xxaxbxx", "x", "axbxx", "xxaxb"},   // inner ones stay
                      TrimCase{"abc", "", "abc", "abc"},             // empty set keeps all
                      TrimCase{"\xC3\xA9t\xC3\xA9 ", " ", "\xC3\xA9t\xC3\xA9 ", "\xC3\xA9t\xC3\xA9"}));

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* result;
};

class ReplaceAll : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceAll, ReplacesEveryOccurrenceLeftToRight)
{
    const ReplaceCase& c = GetParam();
    EXPECT_EQ(replaceAll(c.text, c.from, c.to), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAll,
    ::testing::Values(ReplaceCase{"a.b.c", ".", "/", "a/b/c"},
                      ReplaceCase{"aaa", "a", "aa", "aaaaaa"},    // a replacement is not searched again
                      ReplaceCase{"aaaa", "aa", "b", "bb"},       // left to right, no overlap
                      ReplaceCase{"aaa", "aa", "b", "ba"},
                      ReplaceCase{"abab", "ab", "", ""},
                      ReplaceCase{"xyz", "q", "r", "xyz"},
                      ReplaceCase{"", "a", "b", ""},
                      ReplaceCase{"x\r\ny\r\n", "\r\n", "<br>", "x<br>y<br>"}));

TEST(ReplaceAllEmptyPattern, LeavesTheTextAsItIs)
{
    EXPECT_EQ(replaceAll("abc", "", "x"), "abc");
}

struct EscapeCase {
    const char* text;
    const char* escaped;
};

class HtmlEscape : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(HtmlEscape, EscapesTheFiveMarkupCharacters)
{
    EXPECT_EQ(htmlEscape(GetParam().text), GetParam().escaped);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HtmlEscape,
    ::testing::Values(EscapeCase{"plain text 1.5/2", "plain text 1.5/2"},
                      EscapeCase{"", ""},
                      EscapeCase{"&", "&amp;"},
                      EscapeCase{"<", "&lt;"},
                      EscapeCase{">", "&gt;"},
                      EscapeCase{"\"", "&quot;"},
                      EscapeCase{"'", "&#39;"},
                      EscapeCase{"&amp;", "&amp;amp;"},   // escaped once more, never skipped
                      EscapeCase{"<script>alert('x')</script>",
                                 "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;"},
                      EscapeCase{"x\" onmouseover=\"f()", "x&quot; onmouseover=&quot;f()"},
                      EscapeCase{"Te\xC3\xB1or \xE2\x82\xAC", "Te\xC3\xB1or \xE2\x82\xAC"}));

}  // namespace
