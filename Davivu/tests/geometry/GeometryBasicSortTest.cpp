#include "geometry/GeometryBasic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<double, double>> items(const std::vector<double>& a)
{
    std::vector<std::pair<double, double>> out;
    for (size_t i = 0; i + 1 < a.size(); i += 2)
        out.emplace_back(a[i], a[i + 1]);
    return out;
}

// A deterministic scramble of 0 .. n - 1 (multiplication by a unit modulo a prime).
std::vector<int> scrambled(int n)
{
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(static_cast<int>((static_cast<long long>(i) * 7919 + 13) % 10007));
    return v;
}

} // namespace

TEST(GeometryBasicIntegers, HeapSortAndUnique)
{
    int a[4] = {3, 1, 2, 1};
    GeometryBasic::ivec_sort_heap_a(4, a);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{1, 1, 2, 3}));
    int nuniq = -1;
    GeometryBasic::ivec_sorted_unique(4, a, &nuniq);
    EXPECT_EQ(nuniq, 3);
    EXPECT_EQ(std::vector<int>(a, a + 3), (std::vector<int>{1, 2, 3}));
    GeometryBasic::ivec_sorted_unique(0, a, &nuniq);
    EXPECT_EQ(nuniq, 0);

    std::vector<int> big = scrambled(500);
    std::vector<int> expected = big;
    std::sort(expected.begin(), expected.end());
    GeometryBasic::ivec_sort_heap_a(static_cast<int>(big.size()), big.data());
    EXPECT_EQ(big, expected);
}

TEST(GeometryBasicIntegers, DescendingHeap)
{
    int a[7] = {1, 7, 3, 9, 2, 8, 5};
    GeometryBasic::ivec_heap_d(7, a);
    for (int i = 0; i < 7; ++i) {
        if (2 * i + 1 < 7) {
            EXPECT_GE(a[i], a[2 * i + 1]);
        }
        if (2 * i + 2 < 7) {
            EXPECT_GE(a[i], a[2 * i + 2]);
        }
    }
    EXPECT_EQ(a[0], 9);
}

TEST(GeometryBasicIntegers, IndicatorCopyZero)
{
    int* a = GeometryBasic::ivec_indicator(4);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{1, 2, 3, 4}));
    int b[4];
    GeometryBasic::ivec_copy(4, a, b);
    EXPECT_EQ(b[3], 4);
    GeometryBasic::ivec_zero(4, b);
    EXPECT_EQ(b[3], 0);
    delete[] a;
}

TEST(GeometryBasicIntegers, PairSortAndUnique)
{
    int a1[6] = {2, 1, 2, 1, 0, 2};
    int a2[6] = {5, 3, 1, 3, 9, 5};
    EXPECT_EQ(GeometryBasic::ivec2_compare(6, a1, a2, 1, 3), 1);
    EXPECT_EQ(GeometryBasic::ivec2_compare(6, a1, a2, 2, 4), 0);
    GeometryBasic::ivec2_sort_a(6, a1, a2);
    EXPECT_EQ(std::vector<int>(a1, a1 + 6), (std::vector<int>{0, 1, 1, 2, 2, 2}));
    EXPECT_EQ(std::vector<int>(a2, a2 + 6), (std::vector<int>{9, 3, 3, 1, 5, 5}));
    int nuniq = 0;
    GeometryBasic::ivec2_sorted_unique(6, a1, a2, &nuniq);
    EXPECT_EQ(nuniq, 4);
    EXPECT_EQ(std::vector<int>(a2, a2 + 4), (std::vector<int>{9, 3, 1, 5}));
    GeometryBasic::ivec2_sorted_unique(1, a1, a2, &nuniq);
    EXPECT_EQ(nuniq, 1);
    // Fewer than two items: nothing to do, nothing touched outside.
    int one1[1] = {4};
    int one2[1] = {2};
    GeometryBasic::ivec2_sort_a(1, one1, one2);
    EXPECT_EQ(one1[0], 4);
}

TEST(GeometryBasicIntegers, ColumnSortUniqueAndSearch)
{
    // Columns (2, 1), (1, 5), (1, 2), stored by columns.
    int a[6] = {2, 1, 1, 5, 1, 2};
    GeometryBasic::icol_sort_a(2, 3, a);
    EXPECT_EQ(std::vector<int>(a, a + 6), (std::vector<int>{1, 2, 1, 5, 2, 1}));
    const int dup[6] = {1, 2, 1, 2, 3, 0};
    EXPECT_EQ(GeometryBasic::icol_sorted_unique_count(2, 3, dup), 2);
    EXPECT_EQ(GeometryBasic::icol_sorted_unique_count(2, 1, dup), 1);
    EXPECT_EQ(GeometryBasic::icol_sorted_unique_count(2, 0, dup), 0);

    // 3 x 2 matrix with columns (4, 5, 6) and (7, 8, 9).
    const int m[6] = {4, 5, 6, 7, 8, 9};
    int row = 0, col = 0;
    GeometryBasic::icol_find_item(3, 2, m, 8, &row, &col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
    GeometryBasic::icol_find_item(3, 2, m, 42, &row, &col);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(col, -1);
    // Item 1 in the last row, item 2 in the first row of the same column.
    GeometryBasic::icol_find_pair_wrap(3, 2, m, 9, 7, &row, &col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 2);
    GeometryBasic::icol_find_pair_wrap(3, 2, m, 6, 7, &row, &col);
    EXPECT_EQ(row, -1);
}

TEST(GeometryBasicIntegers, LargeColumnSortMatchesStandardSort)
{
    const int m = 2;
    const std::vector<int> values = scrambled(400);
    std::vector<int> a(values.begin(), values.end());
    for (int& v : a)
        v %= 17; // many equal first entries
    std::vector<std::pair<int, int>> expected;
    for (size_t j = 0; j < a.size() / 2; ++j)
        expected.emplace_back(a[2 * j], a[2 * j + 1]);
    std::sort(expected.begin(), expected.end());
    GeometryBasic::icol_sort_a(m, static_cast<int>(a.size() / 2), a.data());
    for (size_t j = 0; j < expected.size(); ++j) {
        EXPECT_EQ(a[2 * j], expected[j].first);
        EXPECT_EQ(a[2 * j + 1], expected[j].second);
    }
}

TEST(GeometryBasicIntegers, RowSortUsesColumnStorage)
{
    // Rows (3, 1), (1, 2), (1, 1), (2, 0): a(i, j) at (i - 1) + (j - 1) * 4.
    int a[8] = {3, 1, 1, 2, 1, 2, 1, 0};
    GeometryBasic::irow_sort_a(4, 2, a);
    EXPECT_EQ(std::vector<int>(a, a + 8), (std::vector<int>{1, 1, 2, 3, 1, 2, 0, 1}));
    EXPECT_EQ(GeometryBasic::irow_compare(4, 2, a, 1, 2), -1);
    EXPECT_EQ(GeometryBasic::irow_compare(4, 2, a, 4, 4), 0);
}

TEST(GeometryBasicIntegers, IndexErrorsAreReported)
{
    int a[4] = {1, 2, 3, 4};
    struct Case { std::string out; std::string expected; };
    std::vector<Case> cases;
    testing::internal::CaptureStdout();
    GeometryBasic::icol_compare(2, 2, a, 0, 1);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nICOL_COMPARE - Fatal error!\n  Column index I is out of bounds.\n"});
    testing::internal::CaptureStdout();
    GeometryBasic::icol_compare(2, 2, a, 1, 3);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nICOL_COMPARE - Fatal error!\n  Column index J is out of bounds.\n"});
    testing::internal::CaptureStdout();
    GeometryBasic::icol_swap(2, 2, a, 3, 1);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nICOL_SWAP - Fatal error!\n  ICOL1 is out of range.\n"});
    testing::internal::CaptureStdout();
    GeometryBasic::irow_compare(2, 2, a, 3, 1);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nIROW_COMPARE - Fatal error!\n  Row index I is out of bounds.\n  I = 3\n"
                     "  Maximum legal value is M = 2\n"});
    testing::internal::CaptureStdout();
    GeometryBasic::irow_compare(2, 2, a, 1, 0);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nIROW_COMPARE - Fatal error!\n  Row index J is less than 1.\n  J = 0\n"});
    testing::internal::CaptureStdout();
    GeometryBasic::irow_swap(2, 2, a, 1, 5);
    cases.push_back({testing::internal::GetCapturedStdout(),
                     "\nIROW_SWAP - Fatal error!\n  IROW2 is out of range.\n"});
    for (const Case& c : cases)
        EXPECT_EQ(c.out, c.expected);
    EXPECT_EQ(std::vector<int>(a, a + 4), (std::vector<int>{1, 2, 3, 4}));
}

TEST(GeometryBasicIntegers, MatrixPrintingInStripsOfTen)
{
    std::vector<int> a(36);
    for (int k = 0; k < 36; ++k)
        a[k] = k;
    testing::internal::CaptureStdout();
    GeometryBasic::imat_print(3, 12, a.data(), "  A:");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\n  A:\n", 0), 0u);
    size_t strips = 0;
    for (size_t at = out.find("  Col:"); at != std::string::npos; at = out.find("  Col:", at + 1))
        ++strips;
    EXPECT_EQ(strips, 2u);
    // The second strip holds columns 11 and 12; row 3 of column 12 is entry 2 + 11 * 3.
    const std::string second = out.substr(out.rfind("  Col:"));
    EXPECT_NE(second.find("     11       "), std::string::npos);
    EXPECT_NE(second.find("    3      32      35  \n"), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 2), "\n\n");

    testing::internal::CaptureStdout();
    GeometryBasic::imat_transpose_print(2, 2, a.data(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  Row:          1             2       \n  Col\n\n"
              "    1       0       1  \n    2       2       3  \n\n");
}

TEST(GeometryBasicIntegers, VectorPrinting)
{
    const int a[2] = {5, -6};
    testing::internal::CaptureStdout();
    GeometryBasic::ivec_print(2, a, "  X");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  X\n\n     0         5\n     1        -6\n");
    const double d[2] = {1.5, 2};
    testing::internal::CaptureStdout();
    GeometryBasic::d2vec_print(1, d, "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n     0             1.5               2\n");
}

TEST(GeometryBasicPairs, PartitionAroundFirstItem)
{
    double single[2] = {4, 4};
    int l = -1, r = -1;
    GeometryBasic::d2vec_part_quick_a(1, single, &l, &r);
    EXPECT_EQ(l, 0);
    EXPECT_EQ(r, 2);

    std::vector<double> a = {3, 0, 5, 1, 1, 1, 3, 0, 2, 9, 7, 7};
    GeometryBasic::d2vec_part_quick_a(6, a.data(), &l, &r);
    const auto it = items(a);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 5);
    for (int i = 0; i < l; ++i)
        EXPECT_LT(it[i], std::make_pair(3.0, 0.0));
    for (int i = l; i < r - 1; ++i)
        EXPECT_EQ(it[i], std::make_pair(3.0, 0.0));
    for (int i = r - 1; i < 6; ++i)
        EXPECT_GT(it[i], std::make_pair(3.0, 0.0));
}

TEST(GeometryBasicPairs, QuickSort)
{
    std::vector<double> a = {2, 1, 1, 9, 2, 0};
    EXPECT_TRUE(GeometryBasic::d2vec_sort_quick_a(3, a.data()));
    EXPECT_EQ(a, (std::vector<double>{1, 9, 2, 0, 2, 1}));

    std::vector<double> b;
    for (int v : scrambled(300))
        b.push_back(v % 23), b.push_back(v);
    auto expected = items(b);
    std::sort(expected.begin(), expected.end());
    EXPECT_TRUE(GeometryBasic::d2vec_sort_quick_a(300, b.data()));
    EXPECT_EQ(items(b), expected);
}

TEST(GeometryBasicPairs, QuickSortTooDeepReportsFailureAndKeepsItems)
{
    // Each pass of a descending list leaves all but the largest item on the left,
    // so the saved segments pile up beyond what the sort can hold.
    const int n = 200;
    std::vector<double> a;
    for (int i = n; i > 0; --i)
        a.push_back(i), a.push_back(0);
    auto before = items(a);
    std::sort(before.begin(), before.end());
    testing::internal::CaptureStdout();
    const bool sorted = GeometryBasic::d2vec_sort_quick_a(n, a.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(sorted);
    EXPECT_EQ(out, "\nD2VEC_SORT_QUICK_A - Fatal error!\n  Exceeding recursion maximum of 25\n");
    auto after = items(a);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
}

TEST(GeometryBasicPairs, QuickSortOfNothingReports)
{
    double a[2] = {0, 0};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GeometryBasic::d2vec_sort_quick_a(0, a));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nD2VEC_SORT_QUICK_A - Fatal error!\n  N < 1.\n");
}

TEST(GeometryBasicPairs, HeapSortIndex)
{
    EXPECT_EQ(GeometryBasic::d2vec_sort_heap_index_a(0, nullptr), nullptr);
    const double one[2] = {5, 5};
    int* i1 = GeometryBasic::d2vec_sort_heap_index_a(1, one);
    EXPECT_EQ(i1[0], 1);
    delete[] i1;
    const double a[8] = {2, 1, 1, 9, 2, 0, 1, 3};
    int* indx = GeometryBasic::d2vec_sort_heap_index_a(4, a);
    EXPECT_EQ(std::vector<int>(indx, indx + 4), (std::vector<int>{4, 2, 3, 1}));
    delete[] indx;
}

TEST(GeometryBasicPairs, PermuteKeepsThePermutation)
{
    double a[10] = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50};
    int p[5] = {2, 4, 5, 1, 3};
    EXPECT_TRUE(GeometryBasic::d2vec_permute(5, a, p));
    EXPECT_EQ(std::vector<double>({a[0], a[2], a[4], a[6], a[8]}),
              (std::vector<double>{2, 4, 5, 1, 3}));
    EXPECT_EQ(a[1], 20.0);
    EXPECT_EQ(std::vector<int>(p, p + 5), (std::vector<int>{2, 4, 5, 1, 3}));
}

TEST(GeometryBasicPairs, PermuteRefusesNonPermutationAndLosesNothing)
{
    double a[6] = {1, 10, 2, 20, 3, 30};
    int p[3] = {1, 1, 3};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GeometryBasic::d2vec_permute(3, a, p));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\nD2VEC_PERMUTE - Fatal error!\n  The input array does not represent\n"
                        "  a proper permutation.\n\n  The faulty permutation:\n",
                        0),
              0u);
    EXPECT_EQ(std::vector<double>(a, a + 6), (std::vector<double>{1, 10, 2, 20, 3, 30}));
    EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{1, 1, 3}));
}

TEST(GeometryBasicPermutations, CheckAndInverse)
{
    const int bad[3] = {1, 1, 3};
    EXPECT_FALSE(GeometryBasic::perm_check(3, bad));
    EXPECT_TRUE(GeometryBasic::perm_check(0, bad));
    int p[3] = {2, 3, 1};
    GeometryBasic::perm_inv(3, p);
    EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{3, 1, 2}));
    int q[6] = {4, 1, 6, 2, 5, 3};
    const std::vector<int> original(q, q + 6);
    GeometryBasic::perm_inv(6, q);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(q[original[i - 1] - 1], i);
    testing::internal::CaptureStdout();
    GeometryBasic::perm_inv(0, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPERM_INV - Fatal error!\n  Input value of N = 0\n");
}
