#include "geometry/GeometryShapes.h"
#include "geometry/GeometryUnclassified.h"

#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using geometry_test::Array;
using geometry_test::pi;

namespace {

const double unitSquareQuad[8] = {0, 0, 1, 0, 1, 1, 0, 1};
const double clockwiseSquareQuad[8] = {0, 0, 0, 1, 1, 1, 1, 0};

} // namespace

// Quadrilaterals and parallelograms.

TEST(Quadrilateral, SignedArea)
{
    const double q[8] = {0, 0, 4, 0, 4, 1, 0, 3};
    EXPECT_DOUBLE_EQ(GeometryShapes::quad_area_2d(q), 8.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::quad_area_2d(clockwiseSquareQuad), -1.0);
}

struct QuadDistCase {
    const char* name;
    double p[2];
    double signedDist;
    bool inside;
};

class QuadrilateralDistance : public ::testing::TestWithParam<QuadDistCase> {};

TEST_P(QuadrilateralDistance, SignedDistanceForEitherOrientation)
{
    const QuadDistCase& c = GetParam();
    for (const double* q : {unitSquareQuad, clockwiseSquareQuad}) {
        EXPECT_NEAR(GeometryShapes::quad_point_dist_signed_2d(q, c.p), c.signedDist, 1e-15);
        EXPECT_NEAR(GeometryShapes::quad_point_dist_2d(q, c.p), std::fabs(c.signedDist), 1e-15);
        EXPECT_EQ(GeometryShapes::quad_contains_point_2d(q, c.p), c.inside);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuadrilateralDistance,
    ::testing::Values(QuadDistCase{"Centre", {0.5, 0.5}, -0.5, true},
                      QuadDistCase{"OnSide", {1.0, 0.5}, 0.0, true},
                      QuadDistCase{"Outside", {2.0, 0.5}, 1.0, false},
                      QuadDistCase{"NearCorner", {0.9, 0.8}, -0.1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Quadrilateral, NearestPointOfAVertexComesFromTheFirstSide)
{
    const double p[2] = {1, 0};
    double pn[2] = {9, 9}, dist = 9;
    GeometryShapes::quad_point_near_2d(unitSquareQuad, p, pn, &dist);
    EXPECT_EQ(pn[0], 1.0);
    EXPECT_EQ(pn[1], 0.0);
    EXPECT_EQ(dist, 0.0);
    const double outside[2] = {0.25, -2};
    GeometryShapes::quad_point_near_2d(unitSquareQuad, outside, pn, &dist);
    EXPECT_DOUBLE_EQ(pn[0], 0.25);
    EXPECT_DOUBLE_EQ(pn[1], 0.0);
    EXPECT_DOUBLE_EQ(dist, 2.0);
}

TEST(Parallelogram, ContainmentIn2DAndItsSingularReport)
{
    const double p1[2] = {0, 0}, p2[2] = {2, 1}, p3[2] = {1, 2};
    const double in[2] = {1.5, 1.5}, out[2] = {3.5, 3.5};
    EXPECT_TRUE(GeometryShapes::parallelogram_contains_point_2d(p1, p2, p3, in));
    EXPECT_FALSE(GeometryShapes::parallelogram_contains_point_2d(p1, p2, p3, out));
    const double flat[2] = {4, 2};
    testing::internal::CaptureStdout();
    GeometryShapes::parallelogram_contains_point_2d(p1, p2, flat, in);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPARALLELOGRAM_CONTAINS_POINT_2D - Fatal error!\n  The linear system is singular.\n"
              "  The input data does not form a proper triangle.\n");
}

TEST(Parallelogram, ContainmentAndDistanceIn3D)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double near[3] = {0.5, 0.5, 0.000001}, off[3] = {0.5, 0.5, 0.001};
    EXPECT_TRUE(GeometryShapes::parallelogram_contains_point_3d(o, x, y, near));
    EXPECT_FALSE(GeometryShapes::parallelogram_contains_point_3d(o, x, y, off));
    const double above[3] = {0.5, 0.5, 2}, beside[3] = {2, 0.5, 0};
    EXPECT_DOUBLE_EQ(GeometryShapes::parallelogram_point_dist_3d(o, x, y, above), 2.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::parallelogram_point_dist_3d(o, x, y, beside), 1.0);
    testing::internal::CaptureStdout();
    GeometryShapes::parallelogram_point_dist_3d(o, x, x, above);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPARALLELOGRAM_POINT_DIST_3D - Fatal error!\n  The normal vector is zero.\n");
}

// Circles.

TEST(Circle, ThroughThreePoints)
{
    const double a[2] = {0, 0}, b[2] = {2, 0}, c[2] = {0, 2};
    double r = 0, pc[2];
    GeometryShapes::circle_exp2imp_2d(a, b, c, &r, pc);
    EXPECT_DOUBLE_EQ(r, std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(pc[0], 1.0);
    EXPECT_DOUBLE_EQ(pc[1], 1.0);
    const double d[2] = {4, 0};
    GeometryShapes::circle_exp2imp_2d(a, b, d, &r, pc);
    EXPECT_EQ(r, -1.0);
    EXPECT_EQ(pc[0], 0.0);
    EXPECT_EQ(pc[1], 0.0);
}

struct ContainsCase {
    const char* name;
    double p1[2], p2[2], p3[2], p[2];
    int code;
};

class CircleExplicitContains : public ::testing::TestWithParam<ContainsCase> {};

TEST_P(CircleExplicitContains, Code)
{
    const ContainsCase& c = GetParam();
    EXPECT_EQ(GeometryShapes::circle_exp_contains_point_2d(c.p1, c.p2, c.p3, c.p), c.code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircleExplicitContains,
    ::testing::Values(ContainsCase{"Inside", {1, 0}, {0, 1}, {-1, 0}, {0, 0}, -1},
                      ContainsCase{"On", {1, 0}, {0, 1}, {-1, 0}, {0, -1}, 0},
                      ContainsCase{"Outside", {1, 0}, {0, 1}, {-1, 0}, {2, 0}, 1},
                      ContainsCase{"ClockwiseInside", {-1, 0}, {0, 1}, {1, 0}, {0, 0}, 1},
                      ContainsCase{"AllEqualAtPoint", {3, 3}, {3, 3}, {3, 3}, {3, 3}, 6},
                      ContainsCase{"AllEqualElsewhere", {3, 3}, {3, 3}, {3, 3}, {1, 3}, 7},
                      ContainsCase{"TwoEqualOnLine", {0, 0}, {0, 0}, {2, 2}, {5, 5}, 4},
                      ContainsCase{"TwoEqualOffLine", {0, 0}, {2, 2}, {0, 0}, {5, 4}, 5},
                      ContainsCase{"CollinearOnLine", {0, 0}, {1, 0}, {2, 0}, {7, 0}, 2},
                      ContainsCase{"CollinearOffLine", {0, 0}, {1, 0}, {2, 0}, {7, 1}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

struct CirclesCase {
    const char* name;
    double r1, c1[2], r2, c2[2];
    int hits;
    double p[4];
};

class CirclesIntersection : public ::testing::TestWithParam<CirclesCase> {};

TEST_P(CirclesIntersection, HitsInOrder)
{
    const CirclesCase& c = GetParam();
    int hits = -1;
    double p[4] = {9, 9, 9, 9};
    GeometryShapes::circles_imp_int_2d(c.r1, c.c1, c.r2, c.c2, &hits, p);
    EXPECT_EQ(hits, c.hits);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(p[k], c.p[k], 1e-15) << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CirclesIntersection,
    ::testing::Values(
        CirclesCase{"Two", 1, {0, 0}, 1, {1, 0}, 2, {0.5, std::sqrt(3.0) / 2, 0.5, -std::sqrt(3.0) / 2}},
        CirclesCase{"Touching", 1, {0, 0}, 1, {2, 0}, 1, {1, 0, 0, 0}},
        CirclesCase{"Apart", 1, {0, 0}, 1, {3, 0}, 0, {0, 0, 0, 0}},
        CirclesCase{"Same", 2, {1, 1}, 2, {1, 1}, 3, {0, 0, 0, 0}},
        CirclesCase{"Nested", 1, {0, 0}, 3, {1, 0}, 0, {0, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Circle, LineIntersections)
{
    const double pc[2] = {1, 1};
    int hits = 0;
    double p[4];
    GeometryShapes::circle_imp_line_par_int_2d(2.0, pc, -5, 1, 1, 0, &hits, p);
    ASSERT_EQ(hits, 2);
    EXPECT_DOUBLE_EQ(p[0], -1.0);
    EXPECT_DOUBLE_EQ(p[2], 3.0);
    GeometryShapes::circle_imp_line_par_int_2d(2.0, pc, -5, 3, 1, 0, &hits, p);
    ASSERT_EQ(hits, 1);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 3.0);
    GeometryShapes::circle_imp_line_par_int_2d(2.0, pc, -5, 4, 1, 0, &hits, p);
    EXPECT_EQ(hits, 0);
}

TEST(Circle, CentresThroughTwoPoints)
{
    const double a[2] = {0, 0}, b[2] = {2, 0};
    for (double r : {1.0, 0.5}) {
        Array pc(GeometryShapes::circle_ppr2imp_2d(a, b, r));
        for (int k = 0; k < 2; ++k) {
            EXPECT_DOUBLE_EQ(pc[2 * k], 1.0);
            EXPECT_DOUBLE_EQ(pc[2 * k + 1], 0.0);
        }
    }
    Array pc(GeometryShapes::circle_ppr2imp_2d(a, b, std::sqrt(2.0)));
    EXPECT_NEAR(pc[1], -1.0, 1e-15);
    EXPECT_NEAR(pc[3], 1.0, 1e-15);
}

TEST(Circle, NearestPointsAndDistances)
{
    const double pc[2] = {0, 0}, centre[2] = {0, 0};
    double pn[2];
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_imp_point_near_2d(2.0, pc, centre, pn), 2.0);
    EXPECT_DOUBLE_EQ(pn[0], 2.0 / std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(pn[1], 2.0 / std::sqrt(2.0));
    const double p[2] = {0, 5};
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_imp_point_near_2d(2.0, pc, p, pn), 3.0);
    EXPECT_DOUBLE_EQ(pn[1], 2.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_imp_point_dist_2d(3.0, pc, p), 4.0);
    const double in[2] = {0, 1};
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_imp_point_dist_signed_2d(std::sqrt(2.0), pc, in), -1.0);
    EXPECT_TRUE(GeometryShapes::circle_imp_contains_point_2d(1.0, pc, in));
    // The arc of the upper half: a point below lies nearer the end at theta1 = 0.
    const double below[2] = {3, -1};
    double dist = 0;
    GeometryShapes::circle_arc_point_near_2d(1.0, pc, 0.0, pi, below, pn, &dist);
    EXPECT_DOUBLE_EQ(pn[0], 1.0);
    EXPECT_NEAR(pn[1], 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(dist, std::sqrt(5.0));
    const double left[2] = {-3, -0.5};
    GeometryShapes::circle_arc_point_near_2d(1.0, pc, 0.0, pi, left, pn, &dist);
    EXPECT_DOUBLE_EQ(pn[0], -1.0);
}

TEST(Circle, SectorCentroidAndAreas)
{
    const double pc[2] = {0, 0};
    Array c(GeometryShapes::circle_sector_centroid_2d(1.0, pc, 0.0, pi / 2));
    const double d = 4.0 * std::sqrt(2.0) / (3.0 * pi);
    EXPECT_NEAR(c[0], d / std::sqrt(2.0), 1e-15);
    EXPECT_NEAR(c[1], d / std::sqrt(2.0), 1e-15);
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_sector_area_2d(2.0, pc, 0.0, pi), 2.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryShapes::circle_lune_area_2d(1.0, pc, 0.0, pi), pi / 2);
    EXPECT_DOUBLE_EQ(GeometryShapes::annulus_area_2d(1.0, 2.0), 3.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryShapes::annulus_sector_area_2d(1.0, 2.0, 0.0, pi), 1.5 * pi);
    // A half lune is a half disk: its centroid lies 4 r / (3 pi) from the centre.
    Array lune(GeometryShapes::circle_lune_centroid_2d(1.0, pc, 0.0, pi));
    EXPECT_NEAR(lune[1], 4.0 / (3.0 * pi), 1e-15);
    EXPECT_TRUE(GeometryShapes::circle_sector_contains_point_2d(1.0, pc, 0.0, pi / 2,
                                                                std::vector<double>{0.3, 0.3}.data()));
    EXPECT_FALSE(GeometryShapes::circle_sector_contains_point_2d(1.0, pc, 0.0, pi / 2,
                                                                 std::vector<double>{-0.3, 0.3}.data()));
}

TEST(Circle, TripleAnglesAndArcPoints)
{
    double a1, a2, a3;
    GeometryShapes::circle_triple_angles_2d(1.0, 1.0, 1.0, &a1, &a2, &a3);
    EXPECT_DOUBLE_EQ(a1, pi / 3);
    EXPECT_DOUBLE_EQ(a2, pi / 3);
    EXPECT_DOUBLE_EQ(a3, pi / 3);
    const double pc[2] = {1, 1};
    double p[6];
    GeometryShapes::circle_imp_points_arc_2d(2.0, pc, 3 * pi / 2, pi / 2, 3, p);
    EXPECT_NEAR(p[0], 1.0, 1e-15);
    EXPECT_NEAR(p[1], -1.0, 1e-15);
    EXPECT_NEAR(p[2], 3.0, 1e-15);
    EXPECT_NEAR(p[3], 1.0, 1e-15);
    EXPECT_NEAR(p[5], 3.0, 1e-15);
}

TEST(Circle, PrintsRadiusAndCentre)
{
    const double pc[2] = {1.5, -2};
    testing::internal::CaptureStdout();
    GeometryShapes::circle_imp_print_2d(3.0, pc, "  Circle:");
    GeometryShapes::circle_imp_print_2d(3.0, pc, "   ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  Circle:\n\n  Radius = 3\n  Center = (1.5,  -2)\n"
              "\n  Radius = 3\n  Center = (1.5,  -2)\n");
}

TEST(Circle, TangentCentresLieAtTheRadiusFromBothLines)
{
    const double p1[2] = {0, 0}, p2[2] = {1, 0}, q1[2] = {0, 0}, q2[2] = {1, 1};
    Array pc(GeometryShapes::circle_llr2imp_2d(p1, p2, q1, q2, 0.5));
    for (int k = 0; k < 4; ++k) {
        const double x = pc[2 * k], y = pc[2 * k + 1];
        EXPECT_NEAR(std::fabs(y), 0.5, 1e-12) << k;
        EXPECT_NEAR(std::fabs(x - y) / std::sqrt(2.0), 0.5, 1e-12) << k;
    }
}

TEST(Circle, PlaneCentresThroughTwoPoints)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {5, 0, 3};
    double pc[6], normal[3];
    GeometryShapes::circle_pppr2imp_3d(p1, p2, p3, std::sqrt(2.0), pc, normal);
    EXPECT_NEAR(pc[0], 1.0, 1e-15);
    EXPECT_NEAR(pc[2], 1.0, 1e-15);
    EXPECT_NEAR(pc[5], -1.0, 1e-15);
    EXPECT_NEAR(std::fabs(normal[1]), 1.0, 1e-15);
}

struct DiskCase {
    double p[3];
    double dist;
};

class DiskDistance : public ::testing::TestWithParam<DiskCase> {};

TEST_P(DiskDistance, FromTheUnitDisk)
{
    const double pc[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    EXPECT_NEAR(GeometryShapes::disk_point_dist_3d(pc, 1.0, axis, GetParam().p), GetParam().dist, 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiskDistance,
                         ::testing::Values(DiskCase{{0, 0, 2}, 2.0}, DiskCase{{3, 0, 0}, 2.0},
                                           DiskCase{{3, 0, 4}, std::sqrt(20.0)},
                                           DiskCase{{0.5, 0, 0}, 0.0}));

TEST(Disk, ZeroAxisIsMinusInfinity)
{
    const double pc[3] = {0, 0, 0}, axis[3] = {0, 0, 0}, p[3] = {1, 1, 1};
    EXPECT_EQ(GeometryShapes::disk_point_dist_3d(pc, 1.0, axis, p), -geometry_test::inf);
}

// Ellipses.

struct EllipseCase {
    const char* name;
    double p[2];
    double x, y;
};

class EllipseNearest : public ::testing::TestWithParam<EllipseCase> {};

TEST_P(EllipseNearest, OfTheTwoByOneEllipse)
{
    const EllipseCase& c = GetParam();
    testing::internal::CaptureStdout();
    Array pn(GeometryShapes::ellipse_point_near_2d(2.0, 1.0, c.p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(pn[0], c.x, 1e-6);
    EXPECT_NEAR(pn[1], c.y, 1e-6);
    // The nearest point lies on the ellipse and its normal points at p.
    EXPECT_NEAR(pn[0] * pn[0] / 4.0 + pn[1] * pn[1], 1.0, 1e-12);
    const double nx = pn[0] / 4.0, ny = pn[1];
    EXPECT_NEAR(nx * (c.p[1] - pn[1]) - ny * (c.p[0] - pn[0]), 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EllipseNearest,
    ::testing::Values(EllipseCase{"OnXAxis", {3, 0}, 2, 0}, EllipseCase{"NegativeX", {-3, 0}, -2, 0},
                      EllipseCase{"OnYAxis", {0, 5}, 0, 1},
                      EllipseCase{"Diagonal", {1, 1}, 0.965729, 0.875695},
                      EllipseCase{"ThirdQuadrant", {-1, -1}, -0.965729, -0.875695}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Ellipse, DistanceAreaAndSampledPoints)
{
    const double p[2] = {0, 3};
    EXPECT_DOUBLE_EQ(GeometryShapes::ellipse_point_dist_2d(2.0, 1.0, p), 2.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::ellipse_area_2d(2.0, 3.0), 6.0 * pi);
    const double pc[2] = {1, 2};
    double a[16], b[16];
    GeometryShapes::ellipse_points_2d(pc, 3.0, 1.0, 0.3, 8, a);
    GeometryUnclassified::super_ellipse_points_2d(pc, 3.0, 1.0, 1.0, 0.3, 8, b);
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(a[k], b[k], 1e-15) << k;
    // A quarter turn of rotation: the first point lies r1 above the centre.
    GeometryShapes::ellipse_points_2d(pc, 3.0, 1.0, pi / 2, 1, a);
    EXPECT_NEAR(a[0], 1.0, 1e-15);
    EXPECT_NEAR(a[1], 5.0, 1e-15);
    double arc[6];
    GeometryShapes::ellipse_points_arc_2d(pc, 3.0, 1.0, 0.0, 3 * pi / 2, pi / 2, 3, arc);
    EXPECT_NEAR(arc[1], 1.0, 1e-15);
    EXPECT_NEAR(arc[2], 4.0, 1e-15);
    EXPECT_NEAR(arc[5], 3.0, 1e-15);
}

TEST(Helix, PointsFromTheta1ToTheta2)
{
    double p[9];
    GeometryUnclassified::helix_shape_3d(1.0, 3, 1.0, 0.0, 2 * pi, p);
    const double expected[9] = {1, 0, 0, -1, 0, pi, 1, 0, 2 * pi};
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(p[k], expected[k], 1e-15) << k;
}
