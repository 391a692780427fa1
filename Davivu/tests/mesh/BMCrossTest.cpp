#include "mesh/BMCross.h"

#include "TestSolids.h"
#include "objects/KelBlocksGrid.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

double total(const std::map<BMBlockKey, double>& blocks, const KelBlocksGrid& grid)
{
    double sum = 0.0;
    for (const auto& [key, f] : blocks)
        sum += f * std::fabs(grid.getBlockVolume());
    return sum;
}

void expectSound(const std::map<BMBlockKey, double>& blocks, const KelBlocksGrid& grid)
{
    for (const auto& [key, f] : blocks) {
        const auto [i, j, k] = key;
        EXPECT_GT(f, 0.0);
        EXPECT_LE(f, 1.0);
        EXPECT_GE(i, grid.getXMinGridIndex());
        EXPECT_LE(i, grid.getXMaxGridIndex());
        EXPECT_GE(j, grid.getYMinGridIndex());
        EXPECT_LE(j, grid.getYMaxGridIndex());
        EXPECT_GE(k, grid.getZMinGridIndex());
        EXPECT_LE(k, grid.getZMaxGridIndex());
    }
}

// A box whose faces fall half way through blocks of 1.2 centred on multiples of 1.2
// plus 0.6, and between the needles of a 0.3 lattice.
constexpr double kSlabVolume = 3.6 * 3.6 * 2.4;

BMMesh slab()
{
    const double lo[3] = {0.6, 0.6, 0.6};
    const double hi[3] = {4.2, 4.2, 3.0};
    return meshshapes::mesh(meshshapes::box(lo, hi));
}

std::map<BMNeedleKey, std::vector<std::array<double, 3>>> coordinates(const BMCrossXYZ& worker)
{
    std::map<BMNeedleKey, std::vector<std::array<double, 3>>> out;
    for (const auto& [key, points] : worker.getCrossPoints())
        for (const KelPoint3D& p : points)
            out[key].push_back({p.getX(), p.getY(), p.getZ()});
    return out;
}

} // namespace

TEST(BMCross, SphereVolumeMatchesWithinTheNeedlePrecision)
{
    // Off the lattice, so that no needle runs through a pole of the sphere.
    const double c[3] = {10.13, 9.91, 10.07};
    const double r = 6.0;
    const auto triangles = meshshapes::sphere(c, r, 40, 80);
    BMMesh mesh = meshshapes::mesh(triangles);
    KelBlocksGrid grid;
    grid.setGridA(2, 2, 2, 1, 1, 1, 1, 1, 1, 10, 10, 10);
    BMCross cross;
    cross.setCrossPrecisions(0.25, 0.25, 0.25);
    cross.run(mesh, grid);
    std::map<BMBlockKey, double> blocks;
    cross.getBlocks(&blocks);
    expectSound(blocks, grid);
    const double exact = meshshapes::volume(triangles);
    EXPECT_NEAR(exact, 4.0 / 3.0 * std::numbers::pi * r * r * r, 0.01 * exact);
    EXPECT_NEAR(total(blocks, grid), exact, 0.03 * exact);
    // The block at the centre lies wholly inside.
    int32_t i, j, k;
    grid.getBlockIndex(10, 10, 10, &i, &j, &k);
    EXPECT_DOUBLE_EQ(blocks.at({i, j, k}), 1.0);
}

TEST(BMCross, ThreadsGiveTheSameFractions)
{
    const double c[3] = {10.13, 9.91, 10.07};
    BMMesh mesh = meshshapes::mesh(meshshapes::sphere(c, 5.5, 24, 48));
    KelBlocksGrid grid;
    grid.setGridA(2, 2, 2, 1, 1, 1, 1, 1, 1, 10, 10, 10);
    std::map<BMBlockKey, double> single;
    std::map<BMBlockKey, double> threaded;
    BMCross one;
    one.setCrossPrecisions(0.25, 0.25, 0.25);
    one.run(mesh, grid);
    one.getBlocks(&single);
    BMCross many;
    many.setCrossPrecisions(0.25, 0.25, 0.25);
    many.setThreadCount(5);
    many.run(mesh, grid);
    many.getBlocks(&threaded);
    ASSERT_FALSE(single.empty());
    EXPECT_EQ(single, threaded);
    EXPECT_EQ(coordinates(one.crossXY()), coordinates(many.crossXY()));
    EXPECT_EQ(one.crossYZ().getNeedleSegments(), many.crossYZ().getNeedleSegments());
}

TEST(BMCross, OneDirectionAndARepeatedRun)
{
    BMMesh mesh = slab();
    KelBlocksGrid grid;
    grid.setGridA(1.2, 1.2, 1.2, -0.6, -0.6, -0.6, 1, 1, 1, 6, 6, 6);
    BMCross cross;
    cross.setCrossDirections(true, false, false);
    cross.setCrossPrecisions(0.3, 0.3, 0.3);
    cross.run(mesh, grid);
    std::map<BMBlockKey, double> first;
    cross.getBlocks(&first);
    EXPECT_TRUE(cross.crossXZ().getCrossPoints().empty());
    expectSound(first, grid);
    EXPECT_NEAR(total(first, grid), kSlabVolume, 1e-9);
    EXPECT_NEAR(first.at({3, 3, 3}), 1.0, 1e-12);
    EXPECT_NEAR(first.at({2, 3, 3}), 0.5, 1e-12);
    EXPECT_NEAR(first.at({3, 3, 2}), 0.5, 1e-12);
    EXPECT_NEAR(first.at({5, 3, 3}), 0.5, 1e-12);
    EXPECT_NEAR(first.at({5, 3, 4}), 0.25, 1e-12);
    EXPECT_EQ(first.count({6, 3, 3}), 0u);
    cross.run(mesh, grid);
    std::map<BMBlockKey, double> second;
    cross.getBlocks(&second);
    EXPECT_EQ(first, second);
}

TEST(BMCross, FineLatticeOnSmallBlocksStaysAtOne)
{
    // Faces of 1 x 1 with spacings of 0.1: the needles-per-face ratio computes just
    // under 100.
    const double lo[3] = {0.02, 0.02, 0.02};
    const double hi[3] = {2.98, 2.98, 2.98};
    BMMesh mesh = meshshapes::mesh(meshshapes::box(lo, hi));
    KelBlocksGrid grid;
    grid.setGridA(1, 1, 1, 0.5, 0.5, 0.5, 1, 1, 1, 3, 3, 3);
    BMCross cross;
    cross.setCrossPrecisions(0.1, 0.1, 0.1);
    cross.run(mesh, grid);
    std::map<BMBlockKey, double> blocks;
    cross.getBlocks(&blocks);
    expectSound(blocks, grid);
    EXPECT_DOUBLE_EQ(blocks.at({2, 2, 2}), 1.0);
}

TEST(BMCross, CoarseNeedlesAndMeshesBeyondTheGridStayInRange)
{
    const double lo[3] = {-4, -4, -4};
    const double hi[3] = {14, 14, 14};
    BMMesh mesh = meshshapes::mesh(meshshapes::box(lo, hi));
    KelBlocksGrid grid;
    grid.setGridA(1, 1, 1, 0, 0, 0, 1, 1, 1, 5, 5, 5);
    BMCross cross;
    // Needles farther apart than a block is wide.
    cross.setCrossPrecisions(1.5, 1.5, 1.5);
    cross.run(mesh, grid);
    std::map<BMBlockKey, double> blocks;
    cross.getBlocks(&blocks);
    ASSERT_FALSE(blocks.empty());
    expectSound(blocks, grid);
}

TEST(BMCross, ZeroPrecisionDisablesTheDirectionsUsingIt)
{
    BMMesh mesh = slab();
    KelBlocksGrid grid;
    grid.setGridA(1.2, 1.2, 1.2, -0.6, -0.6, -0.6, 1, 1, 1, 6, 6, 6);
    BMCross cross;
    cross.setCrossPrecisions(0.3, 0.3, 0.0);
    cross.run(mesh, grid);
    EXPECT_TRUE(cross.crossXZ().getCrossPoints().empty());
    EXPECT_TRUE(cross.crossYZ().getCrossPoints().empty());
    EXPECT_FALSE(cross.crossXY().getCrossPoints().empty());
    std::map<BMBlockKey, double> blocks;
    cross.getBlocks(&blocks);
    EXPECT_NEAR(total(blocks, grid), kSlabVolume, 1e-9);
}

TEST(BMCross, GridNumberedDownwardGetsTheSameFractions)
{
    BMMesh mesh = slab();
    KelBlocksGrid down;
    down.setGridA(1.2, 1.2, -1.2, -0.6, -0.6, 6.6, 1, 1, 1, 6, 6, 7);
    BMCross cross;
    cross.setCrossPrecisions(0.3, 0.3, 0.3);
    cross.run(mesh, down);
    std::map<BMBlockKey, double> blocks;
    cross.getBlocks(&blocks);
    expectSound(blocks, down);
    EXPECT_NEAR(total(blocks, down), kSlabVolume, 1e-9);
    int32_t i, j, k;
    down.getBlockIndex(2.0, 2.0, 0.9, &i, &j, &k);
    EXPECT_EQ(k, 6);
    EXPECT_NEAR(blocks.at({i, j, k}), 0.5, 1e-12);
}

namespace {

// Opens the one-needle interval builder of the Z needles to the tests.
struct OpenCrossXY : BMCrossXY {
    std::vector<std::pair<double, double>> intervals(std::initializer_list<double> zs,
                                                     size_t* odd = nullptr) const
    {
        std::set<KelPoint3D> points;
        for (double z : zs)
            points.insert(KelPoint3D(1, 1, z));
        std::vector<std::pair<double, double>> out;
        std::set<KelPoint3D> oddPoints;
        buildSegments(points, &out, &oddPoints);
        if (odd)
            *odd = oddPoints.size();
        return out;
    }
};

using Intervals = std::vector<std::pair<double, double>>;

} // namespace

TEST(BMCrossXYZ, NeedleIntervalsPairMergeAndDropOddCounts)
{
    const OpenCrossXY worker;
    EXPECT_EQ(worker.intervals({5, 1, 3, 2}), (Intervals{{1, 2}, {3, 5}}));
    EXPECT_EQ(worker.intervals({1, 2, 2.5, 4}), (Intervals{{1, 2}, {2.5, 4}}));
    size_t odd = 0;
    EXPECT_TRUE(worker.intervals({1, 2, 3}, &odd).empty());
    EXPECT_EQ(odd, 3u);
    // A grazing needle: one point, or two crossings at the same place.
    EXPECT_TRUE(worker.intervals({2}).empty());
    EXPECT_TRUE(worker.intervals({2, 2.0000001}).empty());
    // Two triangles sharing an edge crossed near it count once.
    EXPECT_EQ(worker.intervals({1, 1.0002, 4}), (Intervals{{1, 4}}));
    EXPECT_TRUE(worker.intervals({}).empty());
}

TEST(BMCrossXYZ, NeedleCountsFollowTheLattice)
{
    BMCrossXY worker;
    worker.setGrid(0, 0, 0.3, 0.5, 3, 2);
    EXPECT_EQ(worker.count1(), 10u);
    EXPECT_EQ(worker.count2(), 4u);
    EXPECT_DOUBLE_EQ(worker.needlesurface(), 0.15);
    worker.setGrid(0, 0, 0, 0.5, 3, 2);
    EXPECT_EQ(worker.count1(), 0u);
}
