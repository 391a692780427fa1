#include "mesh/IsoSurfaceExtractor.h"

#include "MeshTestTools.h"
#include "intervals/IsoFunctor.h"
#include "intervals/MeshCreator.h"
#include "mesh/MarchingCubes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace {

class LambdaFunctor : public IsoFunctor {
public:
    LambdaFunctor(std::function<double(double, double, double)> f, double lo, double hi, double cell)
        : f(std::move(f)), lo(lo), hi(hi), cell(cell)
    {
    }
    double function(double x, double y, double z) override { return f(x, y, z); }
    void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                double* zmax) const override
    {
        *xmin = *ymin = *zmin = lo;
        *xmax = *ymax = *zmax = hi;
    }
    double getCellSize() const override { return cell; }
    void setCellSize(double size) override { cell = size; }

private:
    std::function<double(double, double, double)> f;
    double lo;
    double hi;
    double cell;
};

double sphere(double x, double y, double z)
{
    return 10.0 - std::sqrt(x * x + y * y + z * z);
}

TEST(IsoSurfaceExtractor, SphereIsClosedAndEnclosesItsVolume)
{
    LambdaFunctor functor(sphere, -12.0, 12.0, 1.0);
    MeshCreator creator;
    int32_t value = -1;
    char title[100] = "untouched";
    char text[100] = "";
    creator.setProgressPtr(&value, title, text);
    creator.setFunctor(&functor, 1.0);
    creator.run();
    const BMMesh& mesh = creator.getMesh();
    ASSERT_GT(mesh.size(), 0);
    const double expected = 4.0 / 3.0 * M_PI * 1000.0;
    EXPECT_NEAR(meshtest::volume(mesh), expected, 0.05 * expected);
    const meshtest::EdgeReport report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
    EXPECT_STREQ(text, "Creating Isosurface");
    EXPECT_STREQ(title, "untouched");
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 1000);
}

TEST(IsoSurfaceExtractor, ThreeNodeLayersGiveOneCellLayer)
{
    // Nodes at z = 1 and 2 only; the plane z = 1.5 crosses that one layer.
    int calls = 0;
    LambdaFunctor functor(
        [&](double, double, double z) {
            ++calls;
            return 1.5 - z;
        },
        0.0, 3.0, 1.0);
    IsoSurfaceExtractor extractor;
    std::map<long long, double> values;
    extractor.extract(&functor, &values);
    EXPECT_EQ(calls, 2 * 3 * 3) << "node layers 1 and 2 sampled once each";
    ASSERT_EQ(extractor.getTriangles().size(), 2u * 2u * 2u);
    for (const auto& v : extractor.getVertices()) {
        EXPECT_DOUBLE_EQ(v[2], 1.5);
    }
    EXPECT_EQ(values.size(), 2u * 3u * 3u);
    EXPECT_DOUBLE_EQ(values.at(0 + 3 * (0 + 3 * 1)), 0.5);
}

TEST(IsoSurfaceExtractor, OneSignedFunctionGivesNothing)
{
    for (double sign : {-1.0, 1.0}) {
        LambdaFunctor functor([&](double, double, double) { return sign; }, 0.0, 5.0, 1.0);
        IsoSurfaceExtractor extractor;
        extractor.extract(&functor, nullptr);
        EXPECT_TRUE(extractor.getTriangles().empty());
    }
}

TEST(IsoSurfaceExtractor, MarkedNodesStopTheSurface)
{
    // A plane crossing every cell, with the nodes at x = 2 marked as having no value.
    LambdaFunctor functor(
        [](double x, double, double z) { return x == 2.0 ? 3.4028234663852886e38 : 2.5 - z; }, 0.0,
        5.0, 1.0);
    IsoSurfaceExtractor extractor;
    extractor.extract(&functor, nullptr);
    ASSERT_FALSE(extractor.getTriangles().empty());
    for (const auto& v : extractor.getVertices()) {
        EXPECT_TRUE(v[0] <= 1.0 || v[0] >= 3.0) << "no cell touching x = 2 is marched";
    }
}

TEST(MarchingCubes, CellCases)
{
    GridCell cell;
    const double corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                  {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::memcpy(cell.p, corners, sizeof corners);
    double v[12][3];
    int count = 0;
    int t[5][3];
    for (double& x : cell.val) {
        x = 1.0;
    }
    EXPECT_EQ(polygonizeCell(cell, v, &count, t), 0);
    cell.val[0] = -1.0; // case 1: edges 0, 8, 3
    ASSERT_EQ(polygonizeCell(cell, v, &count, t), 1);
    ASSERT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(v[0][0], 0.5); // edge 0 first
    EXPECT_DOUBLE_EQ(v[1][2], 0.5); // then edge 8
    EXPECT_DOUBLE_EQ(v[2][1], 0.5); // then edge 3
    EXPECT_EQ(t[0][0], 0);
    EXPECT_EQ(t[0][1], 1);
    EXPECT_EQ(t[0][2], 2);
    cell.val[1] = -3.0; // case 3: two triangles over four vertices
    EXPECT_EQ(polygonizeCell(cell, v, &count, t), 2);
    EXPECT_EQ(count, 4);
    for (double& x : cell.val) {
        x = -1.0;
    }
    EXPECT_EQ(polygonizeCell(cell, v, &count, t), 0);
}

} // namespace
