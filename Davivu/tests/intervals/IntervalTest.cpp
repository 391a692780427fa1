#include "intervals/Interval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

Interval makeInterval(const char* hole, double fromDepth, double toDepth, const double from[3],
                      const double to[3])
{
    Interval interval;
    interval.set(0, fromDepth, from, toDepth, to, hole, false, 0.0);
    return interval;
}

const double kOrigin[3] = {0, 0, 0};
const double kTen[3] = {10, 0, 0};

} // namespace

TEST(Interval, SetStoresTheHoleNameUpperCaseAndEveryField)
{
    Interval interval;
    const double from[3] = {1, 2, 3};
    const double to[3] = {4, 5, 6};
    interval.addPrism(7);
    interval.deleteInt(true);
    interval.set(12, 10.5, from, 20.5, to, "dh-01a", true, 2.5);
    EXPECT_EQ(interval.getHoleName(), "DH-01A");
    EXPECT_EQ(interval.getIndex(), 12);
    EXPECT_TRUE(interval.getSwap());
    EXPECT_EQ(interval.radius(), 2.5);
    double f = 0;
    double t = 0;
    interval.getIntervalDepth(&f, &t);
    EXPECT_EQ(f, 10.5);
    EXPECT_EQ(t, 20.5);
    double p[3];
    double q[3];
    interval.getIntervalPos(p, q);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(q[0], 4);
    // Removal flag and prisms are left alone.
    EXPECT_TRUE(interval.isDeleted());
    EXPECT_EQ(interval.getPrismIndexes(), std::vector<int32_t>{7});
}

TEST(Interval, NamesDifferingInCaseAreOneHoleOrderedByDepths)
{
    const Interval deep = makeInterval("ab1", 20, 30, kOrigin, kTen);
    const Interval shallow = makeInterval("AB1", 5, 8, kOrigin, kTen);
    const Interval shallowLonger = makeInterval("Ab1", 5, 9, kOrigin, kTen);
    EXPECT_TRUE(shallow < deep);
    EXPECT_FALSE(deep < shallow);
    EXPECT_TRUE(shallow < shallowLonger);
    EXPECT_TRUE(makeInterval("AA", 90, 99, kOrigin, kTen) < shallow);

    std::set<Interval> set{deep, shallow, shallowLonger, makeInterval("aB1", 20, 30, kTen, kTen)};
    EXPECT_EQ(set.size(), 3u);
    // The first of two equivalent intervals stays.
    EXPECT_TRUE(set.find(deep)->equal(deep));
}

TEST(Interval, SwapExchangesPositionsButNotDepths)
{
    const double from[3] = {1, 1, 1};
    const double to[3] = {2, 3, 4};
    Interval interval = makeInterval("H", 5, 15, from, to);
    const Interval original = interval;
    interval.swap();
    double p[3];
    double q[3];
    interval.getIntervalPos(p, q);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(q[1], 1);
    EXPECT_TRUE(interval.getSwap());
    double f = 0;
    double t = 0;
    interval.getIntervalDepth(&f, &t);
    EXPECT_EQ(f, 5);
    EXPECT_EQ(t, 15);
    EXPECT_FALSE(interval.equal(original));
    interval.swap();
    EXPECT_TRUE(interval.equal(original));
    EXPECT_FALSE(interval.getSwap());
}

namespace {

struct NearCase {
    double point[3];
    double t;
    double distance;
};

class IntervalNearx : public ::testing::TestWithParam<NearCase> {};

} // namespace

TEST_P(IntervalNearx, ClampsToTheEnds)
{
    const Interval interval = makeInterval("H", 0, 10, kOrigin, kTen);
    EXPECT_DOUBLE_EQ(interval.nearx(GetParam().point), GetParam().t);
    EXPECT_DOUBLE_EQ(interval.dist(GetParam().point), GetParam().distance);
}

INSTANTIATE_TEST_SUITE_P(Points, IntervalNearx,
                         ::testing::Values(NearCase{{-5, 0, 0}, 0.0, 5.0},
                                           NearCase{{25, 3, 4}, 1.0, 5.0 * std::sqrt(10.0)},
                                           NearCase{{2.5, 3, 4}, 0.25, 5.0},
                                           NearCase{{10, 0, 0}, 1.0, 0.0}));

TEST(Interval, ZeroLengthSegmentGivesParameterZero)
{
    const Interval point = makeInterval("H", 0, 0, kTen, kTen);
    const double p[3] = {20, 0, 0};
    EXPECT_EQ(point.nearx(p), 0.0);
    EXPECT_EQ(point.length(), 0.0);
    EXPECT_DOUBLE_EQ(point.dist(p), 10.0);
}

TEST(Interval, NearxOfAnIntervalTakesTheSmallerEnd)
{
    const Interval interval = makeInterval("H", 0, 10, kOrigin, kTen);
    const double a[3] = {8, 5, 0};
    const double b[3] = {3, -5, 0};
    const Interval other = makeInterval("G", 0, 1, a, b);
    EXPECT_DOUBLE_EQ(interval.nearx(other), 0.3);
}

TEST(Interval, DistancesBetweenSegments)
{
    const Interval interval = makeInterval("H", 0, 10, kOrigin, kTen);
    const double a[3] = {5, 3, -1};
    const double b[3] = {5, 3, 1};
    EXPECT_DOUBLE_EQ(interval.dist(a, b), 3.0);
    const double c[3] = {12, 0, 4};
    const double d[3] = {20, 0, 4};
    EXPECT_DOUBLE_EQ(interval.dist(makeInterval("G", 0, 1, c, d)), std::sqrt(20.0));
}

TEST(Interval, BoxVolumeMidpointAndLength)
{
    const double from[3] = {4, 1, 9};
    const double to[3] = {1, 3, 3};
    const Interval interval = makeInterval("H", 0, 7, from, to);
    double min[3];
    double max[3];
    interval.getBox(min, max);
    EXPECT_EQ(min[0], 1);
    EXPECT_EQ(max[2], 9);
    EXPECT_DOUBLE_EQ(interval.getBoxVolume(), 3.0 * 2.0 * 6.0);
    double centre[3];
    interval.getMiddlePoint(centre);
    EXPECT_DOUBLE_EQ(centre[0], 2.5);
    EXPECT_DOUBLE_EQ(centre[2], 6.0);
    EXPECT_DOUBLE_EQ(interval.length(), 7.0);
}

namespace {

struct ValueCase {
    double point[3];
    double value;
};

class IntervalValue : public ::testing::TestWithParam<ValueCase> {};

} // namespace

TEST_P(IntervalValue, PositiveInsideTheBoxNegativeOutside)
{
    const double from[3] = {10, 10, 10};
    const double to[3] = {0, 0, 0};
    const Interval interval = makeInterval("H", 0, 1, from, to);
    EXPECT_DOUBLE_EQ(interval.value(GetParam().point), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Points, IntervalValue,
                         ::testing::Values(ValueCase{{5, 5, 5}, 5.0},
                                           ValueCase{{1, 5, 8}, (1.0 + 5.0 + 2.0) / 3.0},
                                           ValueCase{{13, 5, 5}, (-3.0 + 5.0 + 5.0) / 3.0},
                                           ValueCase{{-2, -3, 14}, -3.0}));

TEST(Interval, CopiesAreIndependent)
{
    Interval interval = makeInterval("H", 0, 1, kOrigin, kTen);
    interval.addPrism(1);
    Interval copy = interval;
    copy.addPrism(2);
    copy.setRadius(4);
    EXPECT_EQ(interval.getPrismIndexes().size(), 1u);
    EXPECT_EQ(interval.radius(), 0.0);
}
