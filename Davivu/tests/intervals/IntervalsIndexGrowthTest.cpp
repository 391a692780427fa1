#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"

#include "mesh/BMMesh.h"
#include "mesh/BMTetrahedronSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

class GrowthIndex : public IntervalsIndex {
public:
    using IntervalsIndex::close;
};

Interval growthVertical(int32_t index, const std::string& hole, double x, double y)
{
    const double from[3] = {x, y, 10};
    const double to[3] = {x, y, 0};
    Interval interval;
    interval.set(index, 90, from, 100, to, hole, false, 0.0);
    return interval;
}

bool carries(const Interval& interval, int32_t n)
{
    const std::vector<int32_t> list = interval.getPrismIndexes();
    return std::find(list.begin(), list.end(), n) != list.end();
}

std::vector<int32_t> numbersOf(const TruncatedPrism& prism)
{
    std::vector<int32_t> out;
    for (const Interval& i : prism.getIntervals())
        out.push_back(i.getIndex());
    std::sort(out.begin(), out.end());
    return out;
}

// Holes A (0, 0), B (10, 0), C (0, 10) and a fourth one, in the pool and the hole index.
std::vector<Interval> triangleAndOneMore(IntervalsIndex& pool, IntervalsIndex& holes,
                                         const std::string& name, double x, double y)
{
    const std::vector<Interval> four{growthVertical(0, "A", 0, 0), growthVertical(1, "B", 10, 0),
                                     growthVertical(2, "C", 0, 10), growthVertical(3, name, x, y)};
    for (const Interval& i : four) {
        pool.addInterval(i);
        holes.addInterval(i);
    }
    return four;
}

double volumeOf(TruncatedPrism prism)
{
    BMTetrahedronSet set;
    prism.getTetrahedrons(&set);
    return set.getVolume();
}

} // namespace

TEST(PrismGrowth, EmptyPoolAndEmptyBody)
{
    IntervalsIndex pool;
    IntervalsIndex holes;
    BMMesh mesh(0.1);
    std::vector<TruncatedPrism> prisms;
    EXPECT_FALSE(pool.createFirstPrism(50, holes, &prisms, &mesh));
    EXPECT_FALSE(pool.createClosePrisms(holes, &prisms, &mesh));
    std::map<Interval, int> failures{{growthVertical(0, "x", 0, 0), 3}};
    EXPECT_FALSE(pool.createExpandPrisms(50, holes, &prisms, &mesh, &failures));
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(prisms.empty());
}

// A 3 x 3 grid of vertical holes 10 apart, one interval each from z = 10 to z = 0.
class PrismGrowthGrid : public testing::Test {
protected:
    void SetUp() override
    {
        int32_t n = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const Interval interval =
                    growthVertical(n, "H" + std::to_string(n), 10.0 * i, 10.0 * j);
                pool.addInterval(interval);
                holes.addInterval(interval);
                ++n;
            }
    }

    IntervalsIndex pool;
    IntervalsIndex holes;
    BMMesh mesh{0.1};
    std::vector<TruncatedPrism> prisms;
};

TEST_F(PrismGrowthGrid, GrowsOneBodyOfValidPrisms)
{
    ASSERT_TRUE(pool.createFirstPrism(15, holes, &prisms, &mesh));
    ASSERT_EQ(prisms.size(), 1U);
    for (const Interval& used : prisms[0].getIntervals()) {
        const Interval stored = pool.getInterval(used.getIndex());
        EXPECT_TRUE(stored.isDeleted());
        EXPECT_EQ(stored.getPrismIndexes(), std::vector<int32_t>{0});
    }

    std::map<Interval, int> failures;
    EXPECT_TRUE(pool.createExpandPrisms(15, holes, &prisms, &mesh, &failures));
    pool.createClosePrisms(holes, &prisms, &mesh);
    ASSERT_GT(prisms.size(), 1U);

    for (size_t n = 0; n < prisms.size(); ++n) {
        double quality = 0;
        EXPECT_TRUE(prisms[n].test(&quality)) << n;
        EXPECT_FALSE(prisms[n].autoIntersect()) << n;
        const std::vector<Interval> own = prisms[n].getIntervals();
        ASSERT_EQ(own.size(), 3U);
        std::vector<std::string> names;
        for (const Interval& i : own) {
            names.push_back(i.getHoleName());
            EXPECT_TRUE(carries(pool.getInterval(i.getIndex()), static_cast<int32_t>(n))) << n;
            EXPECT_TRUE(pool.getInterval(i.getIndex()).isDeleted());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << n;
        const double v = volumeOf(prisms[n]);
        // Grid triangles span 50 or more in plan, over a height of 10.
        EXPECT_GE(v, 500 - 1e-6) << n;
        // No two prisms are built on the same three intervals.
        for (size_t m = 0; m < n; ++m)
            EXPECT_NE(numbersOf(prisms[n]), numbersOf(prisms[m])) << n << ' ' << m;
    }
}

TEST(PrismGrowth, ExpandAcrossASideOpensItAndNumbersTheNewPrism)
{
    IntervalsIndex pool;
    IntervalsIndex holes;
    const std::vector<Interval> four = triangleAndOneMore(pool, holes, "D", -8, 5);
    const Interval& a = four[0];
    const Interval& b = four[1];
    const Interval& c = four[2];
    Interval d = four[3];
    BMMesh mesh(0.1);
    TruncatedPrism parent;
    ASSERT_TRUE(parent.setFromIntervals(a, b, c, mesh, holes, false));
    std::vector<TruncatedPrism> prisms(7, parent);

    TruncatedPrism t = prisms[4];
    ASSERT_TRUE(t.expand(d, 1, pool, holes, &mesh, &prisms));
    ASSERT_EQ(prisms.size(), 8U);
    bool open0 = false, open1 = false, open2 = false;
    t.getSideOpen(&open0, &open1, &open2);
    EXPECT_TRUE(open1);
    prisms[7].getSideOpen(&open0, &open1, &open2);
    EXPECT_TRUE(open0);
    EXPECT_FALSE(open1);
    EXPECT_FALSE(open2);
    const std::vector<Interval> own = t.getIntervals();
    EXPECT_TRUE(carries(own[0], 7));
    EXPECT_TRUE(carries(own[2], 7));
    EXPECT_FALSE(carries(own[1], 7));
    EXPECT_TRUE(carries(d, 7));
    EXPECT_TRUE(d.isDeleted());
    for (int32_t i : {0, 2, 3})
        EXPECT_TRUE(carries(pool.getInterval(i), 7)) << i;
    EXPECT_FALSE(carries(pool.getInterval(1), 7));
    EXPECT_FALSE(t.expand(d, 3, pool, holes, &mesh, &prisms));
    EXPECT_EQ(prisms.size(), 8U);
}

TEST_F(PrismGrowthGrid, CandidatesBeyondTheSearchDistanceCountNoFailure)
{
    ASSERT_TRUE(pool.createFirstPrism(15, holes, &prisms, &mesh));
    std::map<Interval, int> failures;
    EXPECT_FALSE(pool.createExpandPrisms(1, holes, &prisms, &mesh, &failures));
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(prisms.size(), 1U);
}

TEST(PrismGrowth, CloseRefusesPrismsSharingASide)
{
    GrowthIndex pool;
    IntervalsIndex holes;
    const std::vector<Interval> four = triangleAndOneMore(pool, holes, "E", 10, 10);
    const Interval& a = four[0];
    const Interval& b = four[1];
    const Interval& c = four[2];
    const Interval& e = four[3];
    TruncatedPrism first;
    first.setFromIntervals(a, b, c);
    TruncatedPrism second;
    second.setFromIntervals(b, c, e);
    std::vector<TruncatedPrism> prisms{first, second};
    BMMesh mesh(0.1);
    Interval shared = pool.getInterval(1);
    EXPECT_FALSE(pool.close(shared, 0, 1, holes, &prisms, &mesh));
    EXPECT_EQ(prisms.size(), 2U);
}
