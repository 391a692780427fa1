#include "geometry/GeometryShapes.h"
#include "geometry/GeometryUnclassified.h"

#include "DistributionPython.h"
#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using geometry_test::Array;
using geometry_test::pi;

namespace {

struct ExpandCase {
    const char* name;
    std::vector<double> polygon;
    std::vector<double> h;
    std::vector<double> expected;
};

class PolygonExpandMulti : public ::testing::TestWithParam<ExpandCase> {};

const std::vector<double> unitSquare = {0, 0, 1, 0, 1, 1, 0, 1};

} // namespace

TEST_P(PolygonExpandMulti, GivesTheOffsetCorners)
{
    const ExpandCase& c = GetParam();
    const int n = static_cast<int>(c.polygon.size() / 2);
    Array w(GeometryShapes::polygon_expand_multi_2d(n, c.polygon.data(), c.h.data()));
    for (int k = 0; k < 2 * n; ++k)
        EXPECT_NEAR(w[k], c.expected[k], 1e-12) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonExpandMulti,
    ::testing::Values(
        ExpandCase{"Outwards", unitSquare, {0.5, 0.5, 0.5, 0.5},
                   {-0.5, -0.5, 1.5, -0.5, 1.5, 1.5, -0.5, 1.5}},
        ExpandCase{"Inwards", unitSquare, {-0.25, -0.25, -0.25, -0.25},
                   {0.25, 0.25, 0.75, 0.25, 0.75, 0.75, 0.25, 0.75}},
        // Every corner joins two different offsets: the midpoint of the shifted ends.
        ExpandCase{"MixedOffsetsBevel", unitSquare, {0.5, 0.25, 0.5, 0.25},
                   {-0.125, -0.25, 1.125, -0.25, 1.125, 1.25, -0.125, 1.25}},
        // Vertex 1 lies between collinear edges: its corner is the next edge's start.
        ExpandCase{"CollinearVertex", {0, 0, 1, 0, 2, 0, 2, 2, 0, 2}, {1, 1, 1, 1, 1},
                   {-1, -1, 1, -1, 3, -1, 3, 3, -1, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonExpandMulti, ThinSpikeGetsTheBevelNotTheFarMitre)
{
    // A spike of about 1.1 degrees: its mitre point would lie 100 offsets out.
    const double v[6] = {0, 0, 100, 1, 0, 2};
    const double h[3] = {1, 1, 1};
    Array w(GeometryShapes::polygon_expand_multi_2d(3, v, h));
    EXPECT_NEAR(w[2], 100.0 + 1.0 / std::sqrt(10001.0), 1e-12);
    EXPECT_NEAR(w[3], 1.0, 1e-12);
    // The two other corners are ordinary mitres on the shifted left edge x = -1.
    EXPECT_NEAR(w[0], -1.0, 1e-12);
    EXPECT_NEAR(w[4], -1.0, 1e-12);
    EXPECT_LT(w[1], -1.0);
    EXPECT_GT(w[5], 3.0);
}

TEST(PolygonExpand, MovesEdgesAlongTheBisectors)
{
    Array w(GeometryShapes::polygon_expand_2d(4, unitSquare.data(), 1.0));
    const double expected[8] = {-1, -1, 2, -1, 2, 2, -1, 2};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(w[k], expected[k], 1e-12) << k;
    // Clockwise order: a positive distance moves the edges inwards.
    const double clockwise[8] = {0, 0, 0, 4, 4, 4, 4, 0};
    Array in(GeometryShapes::polygon_expand_2d(4, clockwise, 1.0));
    const double inner[8] = {1, 1, 1, 3, 3, 3, 3, 1};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(in[k], inner[k], 1e-12) << k;
}

TEST(Tube, StraightPathBandReachesBeyondBothEnds)
{
    const double p[6] = {0, 0, 1, 0, 2, 0};
    double p1[6], p2[6];
    testing::internal::CaptureStdout();
    GeometryUnclassified::tube_2d(1.0, 3, p, p1, p2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    const double side1[6] = {-1, -1, 1, -1, 3, -1};
    const double side2[6] = {-1, 1, 1, 1, 3, 1};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(p1[k], side1[k], 1e-12) << k;
        EXPECT_NEAR(p2[k], side2[k], 1e-12) << k;
    }
}

TEST(Tube, KeepsEachSideOnOneSideOfABentPath)
{
    const double p[10] = {0, 0, 2, 0, 3, 2, 1, 4, 0, 3};
    double p1[10], p2[10];
    GeometryUnclassified::tube_2d(0.5, 5, p, p1, p2);
    for (int j = 1; j < 5; ++j) {
        const double ax = p[2 * j - 2], ay = p[2 * j - 1], bx = p[2 * j], by = p[2 * j + 1];
        const auto side = [&](const double* q) {
            return (bx - ax) * (q[1] - ay) - (by - ay) * (q[0] - ax);
        };
        EXPECT_GT(side(p1 + 2 * j) * side(p1 + 2 * j - 2), 0.0) << j;
        EXPECT_LT(side(p1 + 2 * j) * side(p2 + 2 * j), 0.0) << j;
    }
}

struct TubeReportCase {
    const char* name;
    int n;
    std::vector<double> path;
    const char* report;
};

class TubeReports : public ::testing::TestWithParam<TubeReportCase> {};

TEST_P(TubeReports, StopsWithTheReport)
{
    const TubeReportCase& c = GetParam();
    std::vector<double> p1(c.path.size(), 7.0), p2(c.path.size(), 7.0);
    testing::internal::CaptureStdout();
    GeometryUnclassified::tube_2d(1.0, c.n, c.path.data(), p1.data(), p2.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.report);
    for (double v : p1)
        EXPECT_EQ(v, 7.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TubeReports,
    ::testing::Values(
        TubeReportCase{"TwoPoints", 2, {0, 0, 1, 0},
                       "\nTUBE_2D - Fatal error!\n  N must be at least 3\n"
                       "  but your input value was N = 2\n"},
        TubeReportCase{"RepeatedPoint", 3, {0, 0, 1, 2, 1, 2},
                       "\nTUBE_2D - Fatal error!\n  P[1:2,J] = P[1:2,J+1] for J = 1\n"
                       "  P[0,J] = 1\n  P[1,J] = 2\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Polylines and polyloops.

namespace {

const double bentPath[6] = {0, 0, 3, 4, 3, 5};

struct IndexPointCase {
    double t;
    double x, y;
};

class PolylineIndexPoint : public ::testing::TestWithParam<IndexPointCase> {};

} // namespace

TEST(Polyline, ArcLengthsAndLength)
{
    Array s(GeometryShapes::polyline_arclength_nd(2, 3, bentPath));
    EXPECT_EQ(s[0], 0.0);
    EXPECT_EQ(s[1], 5.0);
    EXPECT_EQ(s[2], 6.0);
    EXPECT_EQ(GeometryShapes::polyline_length_nd(2, 3, bentPath), 6.0);
    EXPECT_EQ(GeometryShapes::polyline_length_nd(2, 1, bentPath), 0.0);
}

TEST_P(PolylineIndexPoint, InterpolatesAndExtrapolates)
{
    Array p(GeometryShapes::polyline_index_point_nd(2, 3, bentPath, GetParam().t));
    EXPECT_NEAR(p[0], GetParam().x, 1e-12);
    EXPECT_NEAR(p[1], GetParam().y, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Cases, PolylineIndexPoint,
                         ::testing::Values(IndexPointCase{5.5, 3, 4.5}, IndexPointCase{7, 3, 6},
                                           IndexPointCase{-5, -3, -4}, IndexPointCase{2.5, 1.5, 2}));

TEST(Polyline, IndexPointReportsNonPositiveCount)
{
    testing::internal::CaptureStdout();
    double* p = GeometryShapes::polyline_index_point_nd(2, 0, bentPath, 1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPOLYLINE_INDEX_POINT_ND - Fatal error!\n  The input quantity N is nonpositive.\n"
              "  N = 0\n");
    EXPECT_EQ(p, nullptr);
}

TEST(Polyline, ResamplesEquallyInArcLength)
{
    Array p(GeometryShapes::polyline_points_nd(2, 3, bentPath, 3));
    const double expected[6] = {0, 0, 1.8, 2.4, 3, 5};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(p[k], expected[k], 1e-12) << k;
}

TEST(Polyloop, ArcLengthsAndSamplesOfTheSquare)
{
    Array s(GeometryShapes::polyloop_arclength_nd(2, 4, unitSquare.data()));
    for (int k = 0; k <= 4; ++k)
        EXPECT_EQ(s[k], k);
    Array p(GeometryShapes::polyloop_points_nd(2, 4, unitSquare.data(), 5));
    const double expected[10] = {0, 0, 1, 0, 1, 1, 0, 1, 0, 0};
    for (int k = 0; k < 10; ++k)
        EXPECT_NEAR(p[k], expected[k], 1e-12) << k;
}

TEST(Polyline, TooFewPointsStayInBounds)
{
    const double single[2] = {4, 5};
    Array p(GeometryShapes::polyline_points_nd(2, 1, single, 3));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(p[2 * k], 4.0);
        EXPECT_EQ(p[2 * k + 1], 5.0);
    }
}

TEST(Offsets, DegenerateInputStaysInBounds)
{
    const double nan = std::nan("");
    const double withNan[8] = {0, 0, nan, 0, 1, 1, 0, 1};
    const double repeated[10] = {0, 0, 1, 0, 1, 0, 1, 1, 0, 1};
    const double h[5] = {0.5, 0.5, 0.5, 0.5, 0.5};
    for (int n : {0, 1, 2, 4}) {
        Array a(GeometryShapes::polygon_expand_multi_2d(n, withNan, h));
        Array b(GeometryShapes::polygon_expand_2d(n, withNan, 0.5));
    }
    // A zero-length edge is not shifted; the other corners are the square's.
    Array r(GeometryShapes::polygon_expand_multi_2d(5, repeated, h));
    EXPECT_NEAR(r[0], -0.5, 1e-12);
    EXPECT_NEAR(r[1], -0.5, 1e-12);
    EXPECT_NEAR(r[6], 1.5, 1e-12);
    EXPECT_NEAR(r[7], 1.5, 1e-12);
    double p1[8], p2[8];
    GeometryUnclassified::tube_2d(1.0, 4, withNan, p1, p2);
    const double path[4] = {0, 0, 3, 4};
    Array one(GeometryShapes::polyline_index_point_nd(2, 1, path, 9.0));
    EXPECT_EQ(one[0], 0.0);
    Array few(GeometryShapes::polyline_points_nd(2, 2, path, 1));
    Array loop(GeometryShapes::polyloop_points_nd(2, 1, path, 3));
    // A loop of one point has only a zero-length segment: non-finite samples.
    EXPECT_TRUE(std::isnan(loop[4]));
    Array none(GeometryShapes::polyloop_points_nd(2, 0, path, 2));
}

// The offsets against shapely's mitred buffer, computed by Debian's python3.

namespace {

std::string offsetScript()
{
    return std::string(KEL_TEST_DATA_DIR) + "/geometry/mitre_offsets.py";
}

// Each polygon with one offset, as "x y x y ... ; h".
struct NamedPolygon {
    const char* name;
    std::vector<double> xy;
    double h;
};

std::vector<NamedPolygon> offsetPolygons()
{
    std::vector<double> star;
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 10.0 : 4.0;
        const double a = pi / 2 + k * pi / 5;
        star.push_back(r * std::cos(a));
        star.push_back(r * std::sin(a));
    }
    std::vector<double> hexagon;
    for (int k = 0; k < 6; ++k) {
        hexagon.push_back(3 + 5 * std::cos(k * pi / 3 + 0.2));
        hexagon.push_back(-1 + 5 * std::sin(k * pi / 3 + 0.2));
    }
    const std::vector<double> lshape = {0, 0, 6, 0, 6, 2, 2, 2, 2, 5, 0, 5};
    const std::vector<double> triangle = {0, 0, 7, 1, 2, 6};
    const std::vector<double> quad = {1, 1, 9, 2, 8, 7, 0, 5};
    return {{"TriangleOut", triangle, 0.75}, {"TriangleIn", triangle, -0.3},
            {"QuadOut", quad, 1.5},          {"QuadIn", quad, -0.4},
            {"HexagonOut", hexagon, 2.0},    {"HexagonIn", hexagon, -0.8},
            {"LShapeOut", lshape, 0.5},      {"LShapeIn", lshape, -0.15},
            {"StarOut", star, 0.6},          {"StarIn", star, -0.2}};
}

} // namespace

TEST(PolygonExpandMulti, MatchesShapelyMitredBuffer)
{
    std::vector<std::string> args;
    const auto polygons = offsetPolygons();
    for (const NamedPolygon& p : polygons) {
        std::ostringstream s;
        s.precision(17);
        for (double v : p.xy)
            s << v << ' ';
        s << ';' << p.h;
        args.push_back(s.str());
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(offsetScript(), args, out, errors)) << errors;
    std::istringstream lines(out);
    for (const NamedPolygon& p : polygons) {
        SCOPED_TRACE(p.name);
        int count = 0;
        ASSERT_TRUE(lines >> count);
        std::vector<double> reference(2 * static_cast<size_t>(count));
        for (double& v : reference)
            lines >> v;
        const int n = static_cast<int>(p.xy.size() / 2);
        ASSERT_EQ(count, n);
        const std::vector<double> h(n, p.h);
        Array w(GeometryShapes::polygon_expand_multi_2d(n, p.xy.data(), h.data()));
        // Every vertex of ours is a vertex of the buffer, and the other way round.
        for (int i = 0; i < n; ++i) {
            double best = 1e300, bestBack = 1e300;
            for (int j = 0; j < count; ++j) {
                best = std::fmin(best, std::hypot(w[2 * i] - reference[2 * j],
                                                  w[2 * i + 1] - reference[2 * j + 1]));
                bestBack = std::fmin(bestBack, std::hypot(reference[2 * i] - w[2 * j],
                                                          reference[2 * i + 1] - w[2 * j + 1]));
            }
            EXPECT_LT(best, 1e-9) << i;
            EXPECT_LT(bestBack, 1e-9) << i;
        }
    }
}
