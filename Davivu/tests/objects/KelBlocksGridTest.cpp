#include "objects/KelBlocksGrid.h"

#include "mesh/BMTrianglesSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

KelBlocksGrid tenCube()
{
    KelBlocksGrid g;
    g.setGridA(10, 10, 10, 0, 0, 0, 1, 1, 1, 10, 10, 10);
    return g;
}

BMTriangle triangle(double ax, double ay, double az, double bx, double by, double bz, double cx,
                    double cy, double cz)
{
    BMTriangle t;
    const double c[9] = {ax, ay, az, bx, by, bz, cx, cy, cz};
    t.setPoints(c);
    return t;
}

// A horizontal plane at height z over [-20, 43]^2 as two triangles; their shared
// edge x + y = 23 misses the block edges and lines used below.
void addPlane(BMTrianglesSet& set, double z)
{
    const double lo = -20;
    const double hi = 43;
    set.addTriangle(triangle(lo, lo, z, hi, lo, z, lo, hi, z));
    set.addTriangle(triangle(hi, lo, z, hi, hi, z, lo, hi, z));
}

} // namespace

TEST(KelBlocksGrid, SetGridAStoresZeroBasedRangesAndExtents)
{
    KelBlocksGrid g;
    g.setGridA(10, 10, 5, 0, 0, 0, 1, 1, 1, 10, 20, 4);
    EXPECT_EQ(g.getNumberOfBlocks(), 800);
    double x0, y0, z0, x1, y1, z1;
    g.getExtent(&x0, &y0, &z0, &x1, &y1, &z1);
    EXPECT_EQ(x1, 90);
    EXPECT_EQ(y1, 190);
    EXPECT_EQ(z1, 15);
    EXPECT_EQ(g.getYMaxGridIndex(), 20);
    KelBlocksGrid swapped;
    swapped.setGridA(10, 10, 5, 0, 0, 0, 10, 1, 1, 1, 20, 4);
    EXPECT_TRUE(g.equals(swapped));
}

TEST(KelBlocksGrid, SetGridBSnapsToBlockCentres)
{
    KelBlocksGrid g;
    g.setGridB(10, 10, 10, 0, 0, 0, 5, 5, 5, 95, 95, 95);
    EXPECT_EQ(g.getXMinGridIndex(), 2);
    EXPECT_EQ(g.getXMaxGridIndex(), 11);
    EXPECT_EQ(g.getXMinGridExtent(), 10);
    EXPECT_EQ(g.getXMaxGridExtent(), 100);
    g.setGridB(10, 10, 10, 0, 0, 0, 95, 5, 5, 5, 95, 95);
    EXPECT_EQ(g.getXNumberOfBlocks(), 1);
    EXPECT_EQ(g.getXMinGridIndex(), 11);
}

struct IndexCase {
    double x;
    int32_t index;
    bool inside;
};

class KelBlocksGridIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(KelBlocksGridIndex, NearestCentreAndInsideFlag)
{
    const KelBlocksGrid g = tenCube();
    int32_t i = 0, j = 0, k = 0;
    EXPECT_EQ(g.getBlockIndex(GetParam().x, 20, 20, &i, &j, &k), GetParam().inside);
    EXPECT_EQ(i, GetParam().index);
    EXPECT_EQ(j, 3);
}

INSTANTIATE_TEST_SUITE_P(AlongX, KelBlocksGridIndex,
                         ::testing::Values(IndexCase{4.99, 1, true}, IndexCase{5, 2, true},
                                           IndexCase{-3, 1, false}, IndexCase{90, 10, true},
                                           IndexCase{93, 10, false}));

TEST(KelBlocksGrid, KeysOfATenCube)
{
    const KelBlocksGrid g = tenCube();
    EXPECT_EQ(g.getKeyIndex(1, 1, 1), 133);
    EXPECT_EQ(g.getKeyIndex(10, 10, 10), 1330);
    EXPECT_EQ(g.getKeyIndex(1, 1, 1), (10 + 2) * (10 + 1) + 1);
    EXPECT_NE(g.getKeyIndex(2, 1, 1), g.getKeyIndex(1, 2, 1));
}

TEST(KelBlocksGrid, LargeGridsCountBeyondThirtyTwoBits)
{
    KelBlocksGrid g;
    g.setGridA(1, 1, 1, 0, 0, 0, 1, 1, 1, 2000, 2000, 1000);
    EXPECT_EQ(g.getNumberOfBlocks(), 4000000000LL);
    EXPECT_GT(g.getKeyIndex(2000, 2000, 1000), 4000000000LL);
}

TEST(KelBlocksGrid, DownwardGridIsInsideAndTurnsPositive)
{
    KelBlocksGrid g;
    g.setGridA(10, 10, -10, 0, 0, 100, 1, 1, 1, 5, 5, 5);
    EXPECT_EQ(g.getZNumberOfBlocks(), 5);
    double x, y, z;
    g.getBlockCenter(1, 1, 5, &x, &y, &z);
    EXPECT_EQ(z, 60);
    EXPECT_TRUE(g.isInsideVector(10, 10, 80));
    EXPECT_FALSE(g.isInsideVector(10, 10, 110));
    int32_t i, j, k;
    EXPECT_TRUE(g.getBlockIndex(10, 10, 80, &i, &j, &k));
    EXPECT_EQ(k, 3);
    KelBlocksGrid positive;
    ASSERT_TRUE(g.getPositive(&positive));
    EXPECT_EQ(positive.getZBlockSize(), 10);
    EXPECT_EQ(positive.getZMinGridExtent(), 60);
    EXPECT_EQ(positive.getZMaxGridExtent(), 100);
    EXPECT_EQ(positive.getZGridOrigin(), 60);
    KelBlocksGrid copy;
    EXPECT_FALSE(tenCube().getPositive(&copy));
    EXPECT_TRUE(copy.equals(tenCube()));
}

TEST(KelBlocksGrid, RenumbersFromOne)
{
    KelBlocksGrid g;
    g.setGridA(10, 10, 10, 0, 0, 0, 5, 1, 1, 14, 3, 3);
    int32_t di, dj, dk;
    g.transIndexToZero(&di, &dj, &dk);
    EXPECT_EQ(di, 4);
    EXPECT_EQ(dj, 0);
    EXPECT_EQ(g.getXMinGridIndex(), 1);
    EXPECT_EQ(g.getXMaxGridIndex(), 10);
    EXPECT_EQ(g.getXGridOrigin(), 40);
}

TEST(KelBlocksGrid, RotatedGridMapsPointsBothWays)
{
    KelBlocksGrid g = tenCube();
    KelTransformation t(true);
    t.rotate(90, 0, 0);
    g.setTransformation(t);
    ASSERT_TRUE(g.isTransformationActive());
    double x, y, z;
    ASSERT_TRUE(g.getBlockCenter(3, 1, 1, &x, &y, &z));
    int32_t i, j, k;
    EXPECT_TRUE(g.getBlockIndex(x, y, z, &i, &j, &k));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(j, 1);
    EXPECT_EQ(k, 1);
    // The block centre has moved off the x axis.
    EXPECT_GT(std::fabs(x - 20) + std::fabs(y), 1.0);
}

TEST(KelBlocksGrid, CrossingSharesAlongAnAxis)
{
    const KelBlocksGrid g = tenCube();
    EXPECT_DOUBLE_EQ(g.crossXY(10, 10, 12, 14), 0.2);
    EXPECT_DOUBLE_EQ(g.crossXY(10, 10, 12, -30), 0.7);
    EXPECT_DOUBLE_EQ(g.crossXY(10, 10, 12, 40), 0.3);
    EXPECT_DOUBLE_EQ(g.crossYZ(10, 10, 12, 40), 0.3);
    EXPECT_EQ(g.crossXY(-50, 10, 12, 14), 0.0);
}

TEST(KelBlocksGrid, EdgeCrossingsOfAPlane)
{
    const KelBlocksGrid g = tenCube();
    BMTrianglesSet once;
    addPlane(once, 12);
    double first[12];
    double length[12];
    EXPECT_EQ(g.getIntersects(2, 2, 2, once, first, length, 0.001), 4);
    EXPECT_EQ(length[0], 10);
    BMTrianglesSet twice;
    addPlane(twice, 12);
    addPlane(twice, 13);
    EXPECT_EQ(g.getIntersects(2, 2, 2, twice, first, length, 0.001), -1);
}

TEST(KelBlocksGrid, FractionByCrossOfABlockHalfUnderAPlane)
{
    const KelBlocksGrid g = tenCube();
    // Block (2, 2, 2) spans z 5 to 15; the solid is the slab z 0 to 12.
    BMTrianglesSet slab;
    addPlane(slab, 0);
    addPlane(slab, 12);
    const std::set<KelBlocksGrid::Direction> up{{0, 0, 1}};
    const double f = g.computeFractionByCross(2, 2, 2, up, slab, true, 2, nullptr, nullptr);
    EXPECT_NEAR(f, 0.7, 1e-9);
    double share = 0;
    const double g2 = g.computeFractionByCross(2, 2, 2, up, slab, true, 2, nullptr, &share);
    EXPECT_NEAR(g2, 0.7, 1e-9);
    EXPECT_DOUBLE_EQ(share, 1.0);
    EXPECT_EQ(g.computeFractionByCross(2, 2, 2, {}, slab, true, 2, nullptr, nullptr), -1.0);
}

TEST(KelBlocksGrid, StreamsInEveryModeWithItsTransformation)
{
    for (int mode : {0, 1, 2}) {
        KelBlocksGrid g;
        g.setGridA(2, 3, -4, 1, 2, 3, 1, 2, 3, 7, 8, 9);
        g.setDiscretization(3, 5, 7);
        KelTransformation t(true);
        t.rotate(30, 0, 0);
        g.setTransformation(t);
        g.setSerialMode(mode);
        std::stringstream stream;
        g.serialize(&stream, false, true);
        KelBlocksGrid back;
        back.setSerialMode(mode);
        back.serialize(&stream, true, true);
        EXPECT_TRUE(back.equals(g)) << mode;
        EXPECT_EQ(back.getYDiscretization(), 5) << mode;
        EXPECT_TRUE(back.isTransformationActive()) << mode;
        double x1, y1, z1, x2, y2, z2;
        g.getBlockCenter(4, 4, 4, &x1, &y1, &z1);
        back.getBlockCenter(4, 4, 4, &x2, &y2, &z2);
        EXPECT_NEAR(x1, x2, 1e-9) << mode;
        EXPECT_NEAR(y1, y2, 1e-9) << mode;
    }
}
