#include "converter/array.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

TEST(Array, SubscriptZeroOnEmptyGivesOneZero)
{
    array<int> a;
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a.size(), 1u);
}

TEST(Array, FirstAccessReservesTwiceTheIndex)
{
    array<double> a;
    a[3] = 7.5;
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a.capacity(), 6u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i], 0.0);
    EXPECT_EQ(a[3], 7.5);

    array<int> big;
    big[5000000] = 1;
    EXPECT_EQ(big.size(), 5000001u);
    EXPECT_EQ(big.capacity(), 10000000u);
}

TEST(Array, FillingInTurnDoublesAtPowersOfTwo)
{
    array<int> a;
    std::size_t lastCapacity = 0;
    int reallocations = 0;
    for (int i = 0; i < 1025; ++i) {
        a[i] = i;
        if (a.capacity() != lastCapacity) {
            ++reallocations;
            lastCapacity = a.capacity();
        }
    }
    EXPECT_EQ(a.capacity(), 2048u);
    EXPECT_EQ(reallocations, 12);  // capacities 1, 2, 4, ..., 2048
    for (int i = 0; i < 1025; ++i)
        ASSERT_EQ(a[i], i);
}

TEST(Array, ReadingBeyondTheEndGrows)
{
    array<int> a;
    a[3] = 4;
    EXPECT_EQ(a[10], 0);
    EXPECT_EQ(a.size(), 11u);
    EXPECT_EQ(a[3], 4);
}

TEST(Array, NestedAccessCreatesEmptyInnerArrays)
{
    array<array<double>> a;
    a[2];
    ASSERT_EQ(a.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a[i].size(), 0u);
    a[2][5];
    EXPECT_EQ(a[2].size(), 6u);
    EXPECT_EQ(a[0].size(), 0u);
}

TEST(Array, CopiesAreDeepAndMovesEmptyTheSource)
{
    array<array<array<double>>> a;
    a[1][2][3] = 4.0;
    array<array<array<double>>> copy(a);
    copy[1][2][3] = 9.0;
    EXPECT_EQ(a[1][2][3], 4.0);

    array<array<array<double>>> assigned;
    assigned = a;
    assigned[1][2][3] = 8.0;
    EXPECT_EQ(a[1][2][3], 4.0);

    array<array<array<double>>> moved(std::move(a));
    EXPECT_EQ(a.size(), 0u);  // NOLINT: the moved-from state is part of the contract
    EXPECT_EQ(moved[1][2][3], 4.0);

    array<array<array<double>>> target;
    target[0][0][0] = 1.0;
    target = std::move(moved);
    EXPECT_EQ(moved.size(), 0u);  // NOLINT
    EXPECT_EQ(target[1][2][3], 4.0);

    auto& self = target;
    target = self;
    EXPECT_EQ(target[1][2][3], 4.0);
}

TEST(Array, ClearKeepsCapacity)
{
    array<array<int>> a;
    a[7][3] = 1;
    const auto capacity = a.capacity();
    a.clear();
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), capacity);
    EXPECT_EQ(a[7].size(), 0u);
}

TEST(Array, NegativeIndexRaisesLengthErrorAndChangesNothing)
{
    array<int> a;
    a[2] = 5;
    const int negative = -1;
    EXPECT_THROW(a[static_cast<std::uint64_t>(static_cast<std::int64_t>(negative))], std::length_error);
    EXPECT_THROW(a[static_cast<std::uint64_t>(negative)], std::length_error);
    EXPECT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2], 5);
}

TEST(Array, FillValueAppliesToGrownEntriesOnly)
{
    array<int> a(6);
    a[1] = 2;
    EXPECT_EQ(a[0], 6);
    EXPECT_EQ(a[4], 6);
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(a.peek(100), 6);
    EXPECT_EQ(a.size(), 5u);  // peek does not grow
}
