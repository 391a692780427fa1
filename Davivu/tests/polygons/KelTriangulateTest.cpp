#include "polygons/KelTriangulate.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

double area(const std::vector<double>& xy, const std::vector<int32_t>& t)
{
    double sum = 0;
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const double* a = &xy[2 * t[k]];
        const double* b = &xy[2 * t[k + 1]];
        const double* c = &xy[2 * t[k + 2]];
        sum += std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
    }
    return sum;
}

TEST(KelTriangulate, UnitSquareGivesTwoTriangles)
{
    KelTriangulate tr;
    std::vector<int32_t> triangles{42};
    ASSERT_TRUE(tr.GenerateTriangles({0, 0, 1, 0, 1, 1, 0, 1}, {}, &triangles, "", 1));
    ASSERT_EQ(triangles.size(), 7u) << "appends to the caller's list";
    EXPECT_EQ(triangles[0], 42);
    for (size_t k = 1; k < triangles.size(); ++k) {
        EXPECT_GE(triangles[k], 0);
        EXPECT_LE(triangles[k], 3);
    }
}

TEST(KelTriangulate, UnknownMethodAppendsNothing)
{
    KelTriangulate tr;
    std::vector<int32_t> triangles{1, 2, 3};
    EXPECT_FALSE(tr.GenerateTriangles({0, 0, 1, 0, 1, 1}, {}, &triangles, "", 3));
    EXPECT_EQ(triangles, (std::vector<int32_t>{1, 2, 3}));
}

// A square with its diagonal 1-3 as a segment: Delaunay may pick either diagonal, so
// use a thin rhombus whose Delaunay diagonal is the short one, 0-2.
const std::vector<double> kRhombus{0, 0, 5, -1, 10, 0, 5, 1};

bool hasEdge(const std::vector<int32_t>& t, int32_t a, int32_t b)
{
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        std::set<int32_t> s{t[k], t[k + 1], t[k + 2]};
        if (s.count(a) && s.count(b)) {
            return true;
        }
    }
    return false;
}

TEST(KelTriangulate, SegmentsAreIgnoredWithoutTheSwitch)
{
    KelTriangulate tr;
    std::vector<int32_t> triangles;
    tr.GenerateTrianglesA(kRhombus, {1, 3}, &triangles, "");
    EXPECT_FALSE(hasEdge(triangles, 0, 2));
    EXPECT_TRUE(hasEdge(triangles, 1, 3));
}

TEST(KelTriangulate, SegmentsAreEnforcedWithTheSwitch)
{
    KelTriangulate tr;
    std::vector<int32_t> triangles;
    tr.GenerateTrianglesA(kRhombus, {0, 2}, &triangles, "p");
    ASSERT_EQ(triangles.size(), 6u);
    EXPECT_TRUE(hasEdge(triangles, 0, 2));
    EXPECT_DOUBLE_EQ(area(kRhombus, triangles), 10.0);
}

TEST(KelTriangulate, OverlongSwitchStringIsRefused)
{
    KelTriangulate tr;
    std::vector<int32_t> triangles;
    EXPECT_FALSE(tr.GenerateTrianglesA(kRhombus, {}, &triangles, std::string(256, 'Q')));
    EXPECT_TRUE(triangles.empty());
}

TEST(KelTriangulate, PolygonMethodRespectsTheOutline)
{
    // An L outline (segments 0-1, ..., 5-0) with one interior point; only triangles
    // inside the L, covering its area of 3.
    const std::vector<double> points{0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2, 0.5, 0.5};
    KelTriangulate tr;
    std::vector<int32_t> triangles;
    ASSERT_TRUE(tr.GenerateTriangles(points, {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0}, &triangles, "", 2));
    EXPECT_EQ(triangles.size(), 6u * 3u);
    EXPECT_DOUBLE_EQ(area(points, triangles), 3.0);
    EXPECT_NE(std::find(triangles.begin(), triangles.end(), 6), triangles.end());
}

TEST(KelTriangulate, PolygonMethodReportsTheLastOfRepeatedPoints)
{
    const std::vector<double> points{0, 0, 4, 0, 0, 4, 4, 0};
    KelTriangulate tr;
    std::vector<int32_t> triangles;
    tr.GenerateTrianglesB(points, {0, 1, 1, 2, 2, 0}, &triangles, "");
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_NE(std::find(triangles.begin(), triangles.end(), 3), triangles.end());
    EXPECT_EQ(std::find(triangles.begin(), triangles.end(), 1), triangles.end());
}

TEST(KelTriangulate, VoronoiCellOfOnePoint)
{
    KelTriangulate tr;
    KelPolygon progress;
    std::vector<int32_t> keys{77};
    std::vector<int32_t> cellKeys;
    std::vector<KelPolygon*> cells;
    std::vector<int32_t> triangles;
    ASSERT_TRUE(tr.GenerateVoronoi(keys, {0, 0}, &cellKeys, &cells, &triangles, 1.0, &progress));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cellKeys, std::vector<int32_t>{77});
    EXPECT_EQ(triangles.size(), 12u);
    std::unique_ptr<KelPolygon> cell(cells[0]);
    ASSERT_EQ(cell->size(), 4);
    const double expected[4][2] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}};
    int32_t start = -1;
    for (int32_t i = 0; i < 4; ++i) {
        double x, y, z;
        cell->getControlPoint(i, &x, &y, &z);
        if (std::fabs(x - 1) < 1e-6 && std::fabs(y) < 1e-6) {
            start = i;
        }
    }
    ASSERT_GE(start, 0);
    for (int32_t k = 0; k < 4; ++k) {
        double x, y, z;
        cell->getControlPoint((start + k) % 4, &x, &y, &z);
        EXPECT_NEAR(x, expected[k][0], 1e-6);
        EXPECT_NEAR(y, expected[k][1], 1e-6);
    }
    EXPECT_LT(progress.getProgressValue(), 1000);
}

TEST(KelTriangulate, VoronoiOfRepeatedPointsGivesOneCell)
{
    KelTriangulate tr;
    KelPolygon progress;
    std::vector<int32_t> cellKeys;
    std::vector<KelPolygon*> cells;
    std::vector<int32_t> triangles;
    tr.GenerateVoronoi({5, 6}, {1, 1, 1, 1}, &cellKeys, &cells, &triangles, 2.0, &progress);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cellKeys.size(), 1u);
    for (KelPolygon* c : cells) {
        delete c;
    }
}

} // namespace
