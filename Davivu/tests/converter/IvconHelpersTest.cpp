#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

namespace {

struct EqiCase {
    const char* a;
    const char* b;
    bool equal;
};

class SEqi : public ::testing::TestWithParam<EqiCase> {};

TEST_P(SEqi, ComparesWithoutCaseIgnoringTrailingBlanks)
{
    EXPECT_EQ(IvconProbe::s_eqi(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(IvconProbe::s_eqi(GetParam().b, GetParam().a), GetParam().equal);
}

INSTANTIATE_TEST_SUITE_P(Texts, SEqi, ::testing::Values(
    EqiCase{"3ds", "3DS ", true}, EqiCase{"abc", "ABC", true}, EqiCase{"abc", "abc  ", true},
    EqiCase{"abc", "abcd", false}, EqiCase{"abc", "ab", false}, EqiCase{"st", "stl", false},
    EqiCase{"", " ", true}, EqiCase{"", "", true}, EqiCase{"stl", "STLA", false},
    EqiCase{"a\t", "a", false}));

TEST(IvconCharacters, DigitsIndexesAndCase)
{
    EXPECT_EQ(IvconProbe::ch_to_digit('7'), 7);
    EXPECT_EQ(IvconProbe::ch_to_digit(' '), 0);
    EXPECT_EQ(IvconProbe::ch_to_digit('a'), -1);
    EXPECT_EQ(IvconProbe::ch_index_last("a.b.c", '.'), 3);
    EXPECT_EQ(IvconProbe::ch_index_last("abc", '.'), -1);
    EXPECT_EQ(IvconProbe::ch_cap('q'), 'Q');
    EXPECT_EQ(IvconProbe::ch_cap('{'), '{');
    EXPECT_TRUE(IvconProbe::ch_eqi('e', 'E'));
    EXPECT_TRUE(IvconProbe::ch_is_space('\v'));
    EXPECT_FALSE(IvconProbe::ch_is_space('x'));
    EXPECT_EQ(IvconProbe::s_len_trim("ab \t  "), 4);
}

TEST(IvconCharacters, PadSurroundsACharacterWithBlanksOrRefuses)
{
    char s[16] = "a+b";
    int p = 1;
    int len = 3;
    EXPECT_EQ(IvconProbe::ch_pad(&p, &len, s, 16), 0);
    EXPECT_STREQ(s, "a + b");
    EXPECT_EQ(p, 2);
    EXPECT_EQ(len, 5);

    char tight[5] = "a+b";
    p = 1;
    len = 3;
    EXPECT_EQ(IvconProbe::ch_pad(&p, &len, tight, 5), 1);  // len + 2 > capacity - 1
    EXPECT_STREQ(tight, "a+b");
    EXPECT_EQ(p, 1);
    p = len;
    EXPECT_EQ(IvconProbe::ch_pad(&p, &len, tight, 16), 1);  // position at the terminator
}

struct IntCase {
    const char* text;
    int value;
    int last;  // -1: left unchanged
    bool error;
};

class SToI4 : public ::testing::TestWithParam<IntCase> {};

TEST_P(SToI4, FollowsItsGrammar)
{
    int last = -1;
    bool error = false;
    const int value = IvconProbe::s_to_i4(GetParam().text, &last, &error);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(value, GetParam().value);
    EXPECT_EQ(last, GetParam().last);
}

INSTANTIATE_TEST_SUITE_P(Texts, SToI4, ::testing::Values(
    IntCase{"  -  42x", -42, 7, false}, IntCase{"12 34", 12, 2, false}, IntCase{"+7", 7, 2, false},
    IntCase{"+", 0, -1, true}, IntCase{"", 0, 0, true}, IntCase{"--1", 0, -1, true},
    IntCase{"- a", 0, -1, true}, IntCase{"   ", 0, -1, true}, IntCase{"x1", 0, -1, true}));

TEST(IvconNumbers, IntegerListReportsTheFailingItem)
{
    int values[3] = {9, 9, 9};
    StdoutCapture out;
    EXPECT_TRUE(IvconProbe::s_to_i4vec("3 4", 3, values));
    const std::string text = out.text();
    EXPECT_EQ(values[0], 3);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(values[2], 0);
    EXPECT_NE(text.find("\nS_TO_I4VEC - Fatal error!\n  S_TO_I4 returned error while reading item 2\n"),
              std::string::npos);

    EXPECT_FALSE(IvconProbe::s_to_i4vec(" 5  -6 +7 8", 3, values));
    EXPECT_EQ(values[0], 5);
    EXPECT_EQ(values[1], -6);
    EXPECT_EQ(values[2], 7);
}

struct RealCase {
    const char* text;
    double value;
    int end;
    bool error;
};

class SToR4 : public ::testing::TestWithParam<RealCase> {};

TEST_P(SToR4, FollowsItsStateMachine)
{
    int end = -1;
    bool error = false;
    const double value = IvconProbe::s_to_r4(GetParam().text, &end, &error);
    EXPECT_EQ(error, GetParam().error);
    EXPECT_DOUBLE_EQ(value, GetParam().value);
    if (!GetParam().error) {
        EXPECT_EQ(end, GetParam().end);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, SToR4, ::testing::Values(
    RealCase{"1.5e2", 150.0, 5, false}, RealCase{"-.25", -0.25, 4, false},
    RealCase{"5.", 5.0, 2, false}, RealCase{".", 0.0, 1, false}, RealCase{"1d3", 1000.0, 3, false},
    RealCase{"1e0.5", std::sqrt(10.0), 5, false}, RealCase{"1 2", 1.0, 2, false},
    RealCase{"1,2", 1.0, 2, false}, RealCase{" ,7", 7.0, 3, false},
    RealCase{"  3.5e-1  ", 0.35, 8, false}, RealCase{"1;2", 1.0, 2, false},
    RealCase{".e5", 0.0, 3, false}, RealCase{"- 4", -4.0, 3, false}, RealCase{"2x", 2.0, 1, false},
    RealCase{"1e", 0.0, 0, true}, RealCase{"1e+", 0.0, 0, true}, RealCase{"+", 0.0, 0, true},
    RealCase{"-", 0.0, 0, true}, RealCase{"", 0.0, 0, true}, RealCase{"abc", 0.0, 0, true}));

TEST(IvconNumbers, RealListAcceptsBlanksCommasAndSemicolons)
{
    double values[3] = {0, 0, 0};
    EXPECT_FALSE(IvconProbe::s_to_r4vec("1, 2 ,3", 3, values));
    EXPECT_EQ(values[0], 1.0);
    EXPECT_EQ(values[1], 2.0);
    EXPECT_EQ(values[2], 3.0);
    EXPECT_TRUE(IvconProbe::s_to_r4vec("1 2", 3, values));
    EXPECT_EQ(values[2], 0.0);
}

TEST(IvconNumbers, RemainderAndWrap)
{
    EXPECT_EQ(IvconProbe::i4_modp(-1, 5), 4);
    EXPECT_EQ(IvconProbe::i4_modp(7, -5), 2);
    EXPECT_EQ(IvconProbe::i4_modp(10, 5), 0);
    EXPECT_EQ(IvconProbe::i4_wrap(3, 0, 2), 0);
    EXPECT_EQ(IvconProbe::i4_wrap(-1, 0, 2), 2);
    EXPECT_EQ(IvconProbe::i4_wrap(5, 4, 4), 4);
    EXPECT_EQ(IvconProbe::i4_wrap(7, 6, 3), 3);
}

TEST(IvconNumbersDeathTest, RemainderByZeroEndsTheProcess)
{
    EXPECT_EXIT(IvconProbe::i4_modp(3, 0), ::testing::ExitedWithCode(1), "");
}

TEST(IvconNumbers, LargestEntryAndColumnSearch)
{
    array<int> a;
    a[0] = 3;
    a[1] = 9;
    a[2] = 4;
    EXPECT_EQ(IvconProbe::i4vec_max(3, a), 9);
    EXPECT_EQ(IvconProbe::i4vec_max(1, a), 3);
    EXPECT_EQ(IvconProbe::i4vec_max(0, a), 0);

    array<array<double>> table;  // 2 rows, 3 columns
    const double rows[2][3] = {{1, 2, 2}, {5, 6, 7}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            table[r][c] = rows[r][c];
    const double wanted[2] = {2, 7};
    EXPECT_EQ(IvconProbe::rcol_find(table, 2, 3, wanted), 2);
    const double missing[2] = {2, 5};
    EXPECT_EQ(IvconProbe::rcol_find(table, 2, 3, missing), -1);
    EXPECT_EQ(IvconProbe::rcol_find(table, 0, 3, wanted), -1);
}

struct HueCase {
    double r, g, b, hue;
};

class RgbToHue : public ::testing::TestWithParam<HueCase> {};

TEST_P(RgbToHue, GivesTheHueOrMinusOneForGrey)
{
    EXPECT_DOUBLE_EQ(IvconProbe::rgb_to_hue(GetParam().r, GetParam().g, GetParam().b), GetParam().hue);
}

INSTANTIATE_TEST_SUITE_P(Colours, RgbToHue, ::testing::Values(
    HueCase{0.5, 0.5, 0.5, -1.0}, HueCase{2, 0, 0, 0.0}, HueCase{0, 0, 1, 2.0 / 3.0},
    HueCase{1, 0, 0.5, 11.0 / 12.0}, HueCase{1, 1, 0, 1.0 / 6.0}, HueCase{0, 1, 0, 1.0 / 3.0},
    HueCase{1, 0, 1, 5.0 / 6.0}));

// Writes with one converter and returns the bytes.
template <class Write>
std::vector<unsigned char> bytesOf(bool swap, Write write)
{
    IvconProbe ivcon;
    ivcon.byte_swap = swap;
    FILE* f = std::tmpfile();
    write(ivcon, f);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(f)));
    std::rewind(f);
    const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    bytes.resize(n);
    return bytes;
}

FILE* fileOf(const std::vector<unsigned char>& bytes)
{
    FILE* f = std::tmpfile();
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

using Bytes = std::vector<unsigned char>;

TEST(IvconBinary, WritesLittleEndianOrReversed)
{
    EXPECT_EQ(bytesOf(false, [](IvconProbe& i, FILE* f) { EXPECT_EQ(i.short_int_write(f, 0x1234), 2); }),
              (Bytes{0x34, 0x12}));
    EXPECT_EQ(bytesOf(true, [](IvconProbe& i, FILE* f) { i.short_int_write(f, 0x1234); }), (Bytes{0x12, 0x34}));
    EXPECT_EQ(bytesOf(false, [](IvconProbe& i, FILE* f) { EXPECT_EQ(i.float_write(f, 0.1), 4); }),
              (Bytes{0xCD, 0xCC, 0xCC, 0x3D}));
    EXPECT_EQ(bytesOf(true, [](IvconProbe& i, FILE* f) { i.float_write(f, 0.1); }),
              (Bytes{0x3D, 0xCC, 0xCC, 0xCD}));
    EXPECT_EQ(bytesOf(false, [](IvconProbe& i, FILE* f) { EXPECT_EQ(i.double_write(f, 1.0), 8); }),
              (Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}));
    EXPECT_EQ(bytesOf(true, [](IvconProbe& i, FILE* f) { i.double_write(f, 1.0); }),
              (Bytes{0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytesOf(false, [](IvconProbe& i, FILE* f) { EXPECT_EQ(i.long_int_write(f, 0x01020304), 4); }),
              (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(bytesOf(true, [](IvconProbe& i, FILE* f) { i.long_int_write(f, 0x01020304); }),
              (Bytes{1, 2, 3, 4}));
}

TEST(IvconBinary, ReadsInEitherOrder)
{
    for (bool swap : {false, true}) {
        IvconProbe ivcon;
        ivcon.byte_swap = swap;
        FILE* f = fileOf({1, 0, 0, 0, 0xFF, 0xFF, 0xCD, 0xCC, 0xCC, 0x3D});
        EXPECT_EQ(ivcon.long_int_read(f), swap ? 16777216 : 1);
        EXPECT_EQ(ivcon.short_int_read(f), -1);
        if (!swap) {
            EXPECT_EQ(ivcon.float_read(f), 0.10000000149011612);
        }
        std::fclose(f);
    }
}

TEST(IvconBinary, ValuesRoundTripInTheSameMode)
{
    for (bool swap : {false, true}) {
        IvconProbe ivcon;
        ivcon.byte_swap = swap;
        FILE* f = std::tmpfile();
        ivcon.short_int_write(f, 0x1234);
        ivcon.long_int_write(f, -123456789);
        ivcon.float_write(f, -2.5);
        ivcon.double_write(f, 1.0 / 3.0);
        std::rewind(f);
        EXPECT_EQ(ivcon.short_int_read(f), 0x1234);
        EXPECT_EQ(ivcon.long_int_read(f), -123456789);
        EXPECT_EQ(ivcon.float_read(f), -2.5);
        EXPECT_EQ(ivcon.double_read(f), 1.0 / 3.0);
        std::fclose(f);
    }
}

TEST(IvconBinary, IntegerReadPastTheEndTakesAllBitsSet)
{
    IvconProbe ivcon;
    FILE* f = fileOf({});
    EXPECT_EQ(ivcon.long_int_read(f), -1);
    EXPECT_EQ(ivcon.short_int_read(f), -1);
    std::fclose(f);
}

// Runs the external heap sort over pairs, answering its requests.
void sortPairs(std::vector<std::pair<int, int>>& items)
{
    int indx = 0, i = 0, j = 0, isgn = 0;
    const int n = static_cast<int>(items.size());
    for (;;) {
        IvconProbe::sort_heap_external(n, &indx, &i, &j, isgn);
        if (indx == 0)
            break;
        ASSERT_GE(i, 0);
        ASSERT_LT(i, n);
        ASSERT_GE(j, 0);
        ASSERT_LT(j, n);
        if (indx > 0)
            std::swap(items[i], items[j]);
        else
            isgn = items[i] < items[j] ? -1 : (items[j] < items[i] ? 1 : 0);
    }
}

TEST(IvconHeapSort, SortsPairsAscending)
{
    std::vector<std::pair<int, int>> items{{2, 5}, {1, 9}, {2, 3}, {1, 9}};
    sortPairs(items);
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{1, 9}, {1, 9}, {2, 3}, {2, 5}}));
}

TEST(IvconHeapSort, AgreesWithStandardSortOnRandomInput)
{
    std::mt19937 random(7);
    for (int n : {2, 3, 5, 16, 17, 100, 1001}) {
        std::vector<std::pair<int, int>> items(n);
        for (auto& item : items)
            item = {static_cast<int>(random() % 10), static_cast<int>(random() % 10)};
        auto expected = items;
        std::sort(expected.begin(), expected.end());
        sortPairs(items);
        EXPECT_EQ(items, expected) << "n = " << n;
    }
}

} // namespace
