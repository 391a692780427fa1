#include "pit/Stopes.h"

#include "objects/KelBlocksGrid.h"
#include "objects/KelTransformation.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Cell = Stopes::Cell;

KelBlocksGrid gridOf(double size)
{
    KelBlocksGrid grid;
    grid.setGridA(size, size, size, 0, 0, 0, -50, -50, -50, 50, 50, 50);
    return grid;
}

TEST(Stopes, NoShapesBeforeCreation)
{
    Stopes stopes;
    int32_t i = 0, j = 0, k = 0;
    stopes.getMaxExtends(&i, &j, &k);
    EXPECT_EQ(i, -2000000);
    EXPECT_EQ(j, -2000000);
    EXPECT_EQ(k, -2000000);
    std::vector<Cell> cells{{1, 1, 1}};
    std::vector<double> values{1};
    std::vector<int32_t> sequences{1};
    EXPECT_FALSE(stopes.getZone(0, &cells, &values, &sequences));
    EXPECT_TRUE(cells.empty() && values.empty() && sequences.empty());
}

TEST(Stopes, LengthsStepByTheBlockSize)
{
    KelBlocksGrid grid = gridOf(5);
    Stopes stopes;
    stopes.defineShapeByBox(5, 10, 20, 5, 0, 0, 0, 0);
    stopes.createStopes(grid, 0, 0, 0, 0);
    ASSERT_EQ(stopes.getShapeSizes().size(), 3u);
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(stopes.getShapeSizes()[s][1], 10.0 + 5.0 * s);
        EXPECT_EQ(stopes.getShapeSizes()[s][0], 5.0);
    }
    // Longer boxes take more cells along j.
    EXPECT_LT(stopes.getShapes()[0].size(), stopes.getShapes()[2].size());
    int32_t i, j, k;
    stopes.getMaxExtends(&i, &j, &k);
    EXPECT_GT(j, i);

    // An empty range of orientations builds nothing.
    stopes.createStopes(grid, 10, 0, 0, 0);
    EXPECT_TRUE(stopes.getShapes().empty());
}

TEST(Stopes, DipRowsAlternateAndTheGridKeepsTheLastOrientation)
{
    // Rows of dips go up (rotation -dip), then down (rotation +dip): with azimuths 0 to
    // 10 and dips 0 to 10 the last orientation is (10, -10); with azimuths 0 to 5 it is
    // (5, 0), or (5, 5) for dips 5 to 10.
    struct Case {
        double lastAzimuth, firstDip, yaw, pitch;
    };
    for (const Case c : {Case{10, 0, 10, -10}, Case{5, 0, 5, 0}, Case{5, 5, 5, 5}, Case{0, 0, 0, -10}}) {
        KelBlocksGrid grid = gridOf(5);
        Stopes stopes;
        stopes.defineShapeByBox(20, 5, 5, 5, 0, c.lastAzimuth, c.firstDip, 10);
        stopes.createStopes(grid, 0, c.lastAzimuth, c.firstDip, 10);
        KelTransformation kept;
        grid.getTransformation(&kept);
        double yaw = -1, pitch = -1;
        kept.getObjectRotation(&yaw, &pitch, nullptr, nullptr);
        EXPECT_EQ(yaw, c.yaw) << c.lastAzimuth;
        EXPECT_EQ(pitch, c.pitch) << c.lastAzimuth;
        // A long box turned by 5 degree steps changes its cells: several shapes.
        EXPECT_GT(stopes.getShapes().size(), 1u);
    }
}

TEST(Stopes, SteppedPositions)
{
    KelBlocksGrid grid = gridOf(1);
    Stopes stopes;
    stopes.defineShapeByBox(20, 10, 10, 10, 0, 0, 0, 0);
    stopes.setSettings(false, false, 0, true, 0.5);
    // |i| a multiple of 11, |j| and |k| of 6.
    const std::map<Cell, double> values = {{{0, 0, 0}, 1},   {{11, 6, 6}, 1}, {{-11, -6, 12}, 1},
                                           {{5, 6, 6}, 1},   {{11, 3, 6}, 1}, {{22, 0, 7}, 1}};
    stopes.createBlockStopes(grid, values, {}, -1);
    EXPECT_EQ(stopes.getCandidates().size(), 3u);
    // Without shapes every candidate is empty and worth -1e60; nothing is chosen.
    for (const auto& [n, v] : stopes.getCandidateValues())
        EXPECT_EQ(v, -1e60);
    stopes.run();
    EXPECT_EQ(stopes.size(), 0);
}

struct OverlapCase {
    bool disjoint;
    std::vector<int32_t> sequence; // of cells j = 1..6 (0: not taken)
};

class StopeOverlap : public ::testing::TestWithParam<OverlapCase> {};

// A stope of three cells along j; values 1, 4, 5, 0, 3 on j = 1..5, a missing cell
// (waste) at j = 6. The stope centred on j = 2 (worth 10) goes first; the one on j = 4
// (8) overlaps it in j = 3: disjoint stopes withdraw it, and the one on j = 5 follows
// (there missing cells cost nothing); otherwise it keeps j = 4 and 5, worth 3.
TEST_P(StopeOverlap, SecondStopeLosesSharedCells)
{
    const OverlapCase& c = GetParam();
    KelBlocksGrid grid = gridOf(1);
    Stopes stopes;
    stopes.defineShapeByBox(0.9, 2, 2, 0.9, 0, 0, 0, 0);
    stopes.setSettings(c.disjoint, false, 0, false, 0.5);
    stopes.createStopes(grid, 0, 0, 0, 0);
    ASSERT_EQ(stopes.getShapes().size(), 1u);
    EXPECT_EQ(stopes.getShapes()[0], (Stopes::CellSet{{0, -1, 0}, {0, 0, 0}, {0, 1, 0}}));
    std::map<Cell, double> values, ores;
    const double v[5] = {1, 4, 5, 0, 3};
    for (int32_t j = 1; j <= 5; ++j) {
        values[{1, j, 1}] = v[j - 1];
        ores[{1, j, 1}] = 1;
    }
    stopes.createBlockStopes(grid, values, ores, -100);
    stopes.run();
    ASSERT_EQ(stopes.size(), 1);
    std::vector<Cell> cells;
    std::vector<double> worth;
    std::vector<int32_t> sequences;
    ASSERT_TRUE(stopes.getZone(0, &cells, &worth, &sequences));
    std::vector<int32_t> expected;
    std::vector<Cell> expectedCells;
    for (int32_t j = 1; j <= 6; ++j)
        if (c.sequence[j - 1]) {
            expected.push_back(c.sequence[j - 1]);
            expectedCells.push_back({1, j, 1});
        }
    EXPECT_EQ(cells, expectedCells);
    EXPECT_EQ(sequences, expected);
    for (size_t x = 0; x < cells.size(); ++x)
        EXPECT_EQ(worth[x], cells[x][1] <= 5 ? v[cells[x][1] - 1] : -100.0);
}

INSTANTIATE_TEST_SUITE_P(Stopes, StopeOverlap,
                         ::testing::Values(OverlapCase{true, {1, 1, 1, 2, 2, 2}},
                                           OverlapCase{false, {1, 1, 1, 2, 2, 0}}));

TEST(Stopes, ZonesJoinAtCornersOnly)
{
    // Single-cell stopes: a corner contact joins, one empty cell between parts.
    KelBlocksGrid grid = gridOf(1);
    Stopes stopes;
    stopes.defineShapeByBox(0.9, 0.9, 0.9, 0.9, 0, 0, 0, 0);
    stopes.createStopes(grid, 0, 0, 0, 0);
    ASSERT_EQ(stopes.getShapes().size(), 1u);
    const std::map<Cell, double> values = {{{0, 0, 0}, 5}, {{1, 1, 1}, 4}, {{3, 1, 1}, 3}};
    stopes.createBlockStopes(grid, values, {}, -1);
    stopes.run();
    ASSERT_EQ(stopes.size(), 2);
    std::vector<Cell> cells;
    std::vector<double> worth;
    std::vector<int32_t> sequences;
    ASSERT_TRUE(stopes.getZone(0, &cells, &worth, &sequences));
    EXPECT_EQ(cells, (std::vector<Cell>{{0, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(sequences, (std::vector<int32_t>{1, 2}));
    ASSERT_TRUE(stopes.getZone(1, &cells, &worth, &sequences));
    EXPECT_EQ(cells, (std::vector<Cell>{{3, 1, 1}}));
    EXPECT_EQ(sequences, (std::vector<int32_t>{3}));
}

} // namespace
