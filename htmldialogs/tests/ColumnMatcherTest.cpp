#include "ColumnMatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct NormalizeCase {
    const char* name;
    const char* in;
    const char* out;
};

class NormalizeColumnName : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(NormalizeColumnName, GivesTheNormalisedForm)
{
    EXPECT_EQ(normalizeColumnName(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NormalizeColumnName,
    ::testing::Values(NormalizeCase{"GramsPerTonne", "Au g/t", "au_gt"},
                      NormalizeCase{"BlankPercent", "Cu %", "cu_pct"},
                      NormalizeCase{"GluedPercent", "Cu%", "cu_pct"},
                      NormalizeCase{"UnderscorePercent", "Cu_%", "cu_pct"},
                      NormalizeCase{"BlankInside", "Sample ID", "sample_id"},
                      NormalizeCase{"UpperCase", "HoleID", "holeid"},
                      NormalizeCase{"DigitsKept", "Zone 12", "zone_12"},
                      NormalizeCase{"PercentBeforeText", "a % b", "a_pct_b"},
                      // Two bytes of UTF-8 (e with acute accent) give two underscores.
                      NormalizeCase{"BytesAbove127", "Pr\xC3\xA9" "fix", "pr__fix"},
                      NormalizeCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NormalizeColumnNameInput, LeavesTheArgumentUnchanged)
{
    const std::string name = "Cu %";
    normalizeColumnName(name);
    EXPECT_EQ(name, "Cu %");
}

struct SynonymCase {
    const char* a;
    const char* b;
    bool expected;
};

class AreSynonyms : public ::testing::TestWithParam<SynonymCase> {};

TEST_P(AreSynonyms, FollowsTheTableBothWays)
{
    const auto& c = GetParam();
    EXPECT_EQ(areSynonyms(c.a, c.b), c.expected) << c.a << " / " << c.b;
    EXPECT_EQ(areSynonyms(c.b, c.a), c.expected) << c.b << " / " << c.a;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AreSynonyms,
    ::testing::Values(SynonymCase{"x", "easting", true}, SynonymCase{"easting", "utm_x", true},
                      SynonymCase{"x", "xcollar", true}, SynonymCase{"y", "northing", true},
                      SynonymCase{"elevation", "zc", true}, SynonymCase{"holename", "bhid", true},
                      SynonymCase{"depth", "length", true}, SynonymCase{"length", "profondeur", true},
                      SynonymCase{"fromdepth", "from", true}, SynonymCase{"todepth", "to", true},
                      SynonymCase{"standarderror", "lognominalstandarderror", true},
                      // Not transitive, and not between two synonyms of one key.
                      SynonymCase{"depth", "profondeur", false}, SynonymCase{"holeid", "bhid", false},
                      SynonymCase{"x", "y", false}, SynonymCase{"easting", "northing", false},
                      // A name is its own synonym only where the table lists it.
                      SynonymCase{"x", "x", true}, SynonymCase{"z", "z", true},
                      SynonymCase{"easting", "easting", false}, SynonymCase{"dip", "dip", false},
                      // Compared exactly: callers pass normalised names.
                      SynonymCase{"X", "easting", false}, SynonymCase{"", "", false}));

struct SubstringCase {
    const char* a;
    const char* b;
    int expected;
};

class LongestCommonSubstring : public ::testing::TestWithParam<SubstringCase> {};

TEST_P(LongestCommonSubstring, IsSymmetricRunLength)
{
    const auto& c = GetParam();
    EXPECT_EQ(longestCommonSubstring(c.a, c.b), c.expected);
    EXPECT_EQ(longestCommonSubstring(c.b, c.a), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pairs, LongestCommonSubstring,
                         ::testing::Values(SubstringCase{"", "abc", 0}, SubstringCase{"", "", 0},
                                           SubstringCase{"east", "easting", 4},
                                           SubstringCase{"xabcy", "zabcw", 3},
                                           SubstringCase{"abab", "baba", 3},
                                           SubstringCase{"abc", "xyz", 0},
                                           SubstringCase{"depth_to", "todepth", 5}));

struct SimilarityCase {
    const char* a;
    const char* b;
    double expected;
};

class ColumnSimilarity : public ::testing::TestWithParam<SimilarityCase> {};

TEST_P(ColumnSimilarity, Scores)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ(columnSimilarity(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// Scores from the counts worked out by hand: 0.25 * ((M + L - 1) / |a| + (M + L - 1) / |b|).
INSTANTIATE_TEST_SUITE_P(
    Pairs, ColumnSimilarity,
    ::testing::Values(SimilarityCase{"easting", "easting", 1.0}, SimilarityCase{"x", "x", 1.0},
                      SimilarityCase{"ab", "ab", 1.0},
                      SimilarityCase{"x", "easting", 0.99}, SimilarityCase{"easting", "x", 0.99},
                      SimilarityCase{"depth", "length", 0.99},
                      // Short names that are neither equal nor synonyms.
                      SimilarityCase{"ab", "ac", 0.0}, SimilarityCase{"id", "hole_id", 0.0},
                      // M = 4, L = 4.
                      SimilarityCase{"east", "easting", 0.6875}, SimilarityCase{"easting", "east", 0.6875},
                      // M = 3 (h, i, d), L = 2 ("id").
                      SimilarityCase{"holeid", "bhid", 0.25 * (4.0 / 6 + 4.0 / 4)},
                      // M = 9, L = 5 ("depth").
                      SimilarityCase{"from_depth", "fromdepth", 0.25 * (13.0 / 10 + 13.0 / 9)},
                      // M = 3 (a, b, c), L = 2 ("ab"): exactly the threshold.
                      SimilarityCase{"abcde", "abxyc", 0.4},
                      // Nothing in common.
                      SimilarityCase{"abc", "xyz", 0.0}));

TEST(ColumnSimilarityRange, StaysBelowOneForDifferentNames)
{
    const std::vector<std::string> names{"abc", "abcd", "abcde", "aaaa", "aaab", "easting", "eastings", "holeid"};
    for (const auto& a : names)
        for (const auto& b : names) {
            const double score = columnSimilarity(a, b);
            EXPECT_GE(score, 0.0) << a << " / " << b;
            if (a == b) {
                EXPECT_EQ(score, 1.0);
            } else {
                EXPECT_LT(score, 1.0) << a << " / " << b;
            }
        }
}

struct MatchCase {
    const char* name;
    std::vector<std::string> fields;
    std::vector<std::string> columns;
    std::vector<int> expected;
};

class MatchColumns : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchColumns, AssignsColumnsToFields)
{
    const auto& c = GetParam();
    EXPECT_EQ(matchColumns(c.fields, c.columns), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchColumns,
    ::testing::Values(
        MatchCase{"NoFields", {}, {"x", "y"}, {}},
        MatchCase{"NoColumns", {"X", "Y", "Z"}, {}, {-1, -1, -1}},
        MatchCase{"ExactNameBeatsEarlierSynonym", {"X"}, {"Easting", "X"}, {1}},
        MatchCase{"ExactNameKeptAgainstLaterSynonym", {"X"}, {"X", "Easting"}, {0}},
        MatchCase{"ShortFieldThroughSynonym", {"X"}, {"Easting"}, {0}},
        MatchCase{"EarlierColumnKeepsATie", {"Easting"}, {"XC", "XUTM"}, {0}},
        MatchCase{"EarlierFieldTakesATiedColumn", {"X", "Easting"}, {"UTM X"}, {0, -1}},
        // eastin prefers field easting (taken by a perfect match) and is not offered to east.
        MatchCase{"LosingColumnNotOfferedToSecondBest", {"easting", "east"}, {"easting", "eastin"}, {0, -1}},
        MatchCase{"FromAndToThroughTable", {"FromDepth", "ToDepth"}, {"To", "From"}, {1, 0}},
        MatchCase{"FromDepthByCharacters", {"FromDepth", "ToDepth"}, {"From Depth"}, {0, -1}},
        MatchCase{"HoleIdAgainstBhidByCharacters", {"BHID"}, {"HoleID"}, {0}},
        MatchCase{"ScoreAtThresholdNotMatched", {"abcde"}, {"abxyc"}, {-1}},
        MatchCase{"ShortNamesNeverMatched", {"AB"}, {"AC"}, {-1}},
        MatchCase{"UnalikeNamesNotMatched", {"Azimuth"}, {"Zone"}, {-1}},
        MatchCase{"PercentColumns", {"Cu_pct", "Au_gt"}, {"Au g/t", "Cu %"}, {1, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
