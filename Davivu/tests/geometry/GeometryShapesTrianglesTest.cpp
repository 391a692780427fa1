#include "geometry/GeometryShapes.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using geometry_test::pi;
using geometry_test::Array;

const double unitRight[6] = {0, 0, 1, 0, 0, 1};
const double equilateral[6] = {0, 0, 2, 0, 1, 1.7320508075688772};

} // namespace

TEST(GeometryShapesTriangles, SignedAndUnsignedAreas)
{
    EXPECT_EQ(GeometryShapes::triangle_area_2d(unitRight), 0.5);
    const double cw[6] = {0, 0, 0, 1, 1, 0};
    EXPECT_EQ(GeometryShapes::triangle_area_2d(cw), -0.5);
    const double t3[9] = {0, 0, 0, 3, 0, 0, 0, 4, 0};
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_area_3d(t3), 6.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_area_3d(t3, t3 + 3, t3 + 6), 6.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_area_3d_2(t3), 6.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_area_3d_3(t3), 6.0);
    const double flat[9] = {1, 1, 1, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(GeometryShapes::triangle_area_3d_2(flat), 0.0);
    Array v(GeometryShapes::triangle_area_vector_3d(t3));
    EXPECT_EQ(v[2], 12.0);
}

TEST(GeometryShapesTriangles, Heron)
{
    const double right[3] = {3, 4, 5};
    EXPECT_EQ(GeometryShapes::triangle_area_heron(right), 6.0);
    const double impossible[3] = {1, 1, 3};
    EXPECT_EQ(GeometryShapes::triangle_area_heron(impossible), -1.0);
}

TEST(GeometryShapesTriangles, Angles)
{
    double angle[3];
    GeometryShapes::triangle_angles_2d(unitRight, angle);
    EXPECT_NEAR(angle[0], pi / 2, 1e-15);
    EXPECT_NEAR(angle[1], pi / 4, 1e-15);
    EXPECT_NEAR(angle[2], pi / 4, 1e-15);
    const double point[6] = {1, 1, 1, 1, 1, 1};
    GeometryShapes::triangle_angles_2d(point, angle);
    EXPECT_EQ(angle[0], 2 * pi / 3);
    EXPECT_EQ(angle[2], 2 * pi / 3);
    const double p1p2[6] = {1, 1, 1, 1, 3, 1};
    GeometryShapes::triangle_angles_2d(p1p2, angle);
    EXPECT_EQ(angle[0], pi);
    EXPECT_EQ(angle[1], pi);
    const double t3[9] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
    GeometryShapes::triangle_angles_3d(t3, angle);
    EXPECT_NEAR(angle[0] + angle[1] + angle[2], pi, 1e-15);
    EXPECT_NEAR(angle[0], pi / 2, 1e-15);
}

TEST(GeometryShapesTriangles, Centroids)
{
    double c2[2];
    GeometryShapes::triangle_centroid_2d(unitRight, c2);
    EXPECT_DOUBLE_EQ(c2[0], 1.0 / 3);
    const double t3[9] = {0, 0, 0, 3, 0, 0, 0, 3, 3};
    double c3[3];
    GeometryShapes::triangle_centroid_3d(t3, c3);
    EXPECT_EQ(c3[0], 1.0);
    EXPECT_EQ(c3[1], 1.0);
    EXPECT_EQ(c3[2], 1.0);
}

TEST(GeometryShapesTriangles, CircumcircleFormsAgree)
{
    const double t[6] = {0, 0, 4, 0, 0, 3};
    Array c1(GeometryShapes::triangle_circumcenter_2d(t));
    Array c2(GeometryShapes::triangle_circumcenter_2d_2(t));
    double r1, r2, p1[2], p2[2];
    GeometryShapes::triangle_circumcircle_2d(t, &r1, p1);
    GeometryShapes::triangle_circumcircle_2d_2(t, &r2, p2);
    const double* centres[4] = {c1.get(), c2.get(), p1, p2};
    for (const double* c : centres) {
        EXPECT_NEAR(c[0], 2.0, 1e-14);
        EXPECT_NEAR(c[1], 1.5, 1e-14);
    }
    EXPECT_NEAR(r1, 2.5, 1e-14);
    EXPECT_NEAR(r2, 2.5, 1e-14);
    EXPECT_NEAR(GeometryShapes::triangle_circumradius_2d(t), 2.5, 1e-14);
}

TEST(GeometryShapesTriangles, CircumcircleOfCollinearPoints)
{
    const double t[6] = {0, 0, 1, 1, 2, 2};
    double r, p[2];
    GeometryShapes::triangle_circumcircle_2d(t, &r, p);
    EXPECT_EQ(r, -1.0);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
    GeometryShapes::triangle_circumcircle_2d_2(t, &r, p);
    EXPECT_EQ(r, -1.0);
    Array c(GeometryShapes::triangle_circumcenter_2d_2(t));
    EXPECT_EQ(c[0], 0.0);
    EXPECT_EQ(GeometryShapes::triangle_circumradius_2d(t), -1.0);
}

TEST(GeometryShapesTriangles, CircumcircleInSpace)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {0, 2, 0};
    double offset[3] = {9, 9, 9};
    double s = 7, t = 7;
    GeometryShapes::triangle_circumcircle_3d(p1, p2, p3, offset, nullptr, &t);
    EXPECT_DOUBLE_EQ(offset[0], 1.0);
    EXPECT_DOUBLE_EQ(offset[1], 1.0);
    EXPECT_DOUBLE_EQ(offset[2], 0.0);
    EXPECT_EQ(t, 7.0);
    GeometryShapes::triangle_circumcircle_3d(p1, p2, p3, offset, &s, &t);
    EXPECT_DOUBLE_EQ(s, 0.5);
    EXPECT_DOUBLE_EQ(t, 0.5);
    // A tilted triangle: the offset is equidistant from the three corners.
    const double q1[3] = {1, 2, 3}, q2[3] = {4, 0, 3}, q3[3] = {2, 5, 7};
    GeometryShapes::triangle_circumcircle_3d(q1, q2, q3, offset, &s, &t);
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = q1[i] + offset[i];
    const auto dist = [&](const double* q) {
        return std::sqrt((c[0] - q[0]) * (c[0] - q[0]) + (c[1] - q[1]) * (c[1] - q[1]) +
                         (c[2] - q[2]) * (c[2] - q[2]));
    };
    EXPECT_NEAR(dist(q1), dist(q2), 1e-12);
    EXPECT_NEAR(dist(q1), dist(q3), 1e-12);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(offset[i], s * (q2[i] - q1[i]) + t * (q3[i] - q1[i]), 1e-12);
}

TEST(GeometryShapesTriangles, Diameter)
{
    const double right[6] = {0, 0, 4, 0, 0, 3};
    EXPECT_NEAR(GeometryShapes::triangle_diameter_2d(right), 5.0, 1e-14);
    const double obtuse[6] = {0, 0, 10, 0, 5, 1};
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_diameter_2d(obtuse), 10.0);
    const double twin[6] = {1, 1, 1, 1, 4, 5};
    EXPECT_DOUBLE_EQ(GeometryShapes::triangle_diameter_2d(twin), 5.0);
    // Acute: the circumdiameter.
    EXPECT_NEAR(GeometryShapes::triangle_diameter_2d(equilateral), 4.0 / std::sqrt(3.0), 1e-14);
}

TEST(GeometryShapesTriangles, InscribedCircle)
{
    const double t[6] = {0, 0, 4, 0, 0, 3};
    double pc[2], r;
    GeometryShapes::triangle_incircle_2d(t, pc, &r);
    EXPECT_NEAR(pc[0], 1.0, 1e-15);
    EXPECT_NEAR(pc[1], 1.0, 1e-15);
    EXPECT_NEAR(r, 1.0, 1e-15);
    EXPECT_NEAR(GeometryShapes::triangle_inradius_2d(t), 1.0, 1e-15);
    const double point[6] = {2, 3, 2, 3, 2, 3};
    GeometryShapes::triangle_incenter_2d(point, pc);
    EXPECT_EQ(pc[0], 2.0);
    EXPECT_EQ(pc[1], 3.0);
    EXPECT_EQ(GeometryShapes::triangle_inradius_2d(point), 0.0);
}

TEST(GeometryShapesTriangles, OrthocentreQualityCollinearity)
{
    const double t[6] = {0, 0, 4, 0, 1, 3};
    double pc[2];
    GeometryShapes::triangle_orthocenter_2d(t, pc);
    // Altitude from P3 is x = 1; altitude from P1 is perpendicular to P2P3 = (-3, 3).
    EXPECT_NEAR(pc[0], 1.0, 1e-14);
    EXPECT_NEAR(pc[1], 1.0, 1e-14);
    EXPECT_NEAR(GeometryShapes::triangle_quality_2d(equilateral), 1.0, 1e-15);
    EXPECT_LT(GeometryShapes::triangle_quality_2d(t), 1.0);
    EXPECT_NEAR(GeometryShapes::points_colin_2d(equilateral, equilateral + 2, equilateral + 4), 1.0,
                1e-15);
    const double a[2] = {0, 0}, b[2] = {1, 1}, c[2] = {3, 3};
    EXPECT_EQ(GeometryShapes::points_colin_2d(a, b, c), 0.0);
    const double a3[3] = {0, 0, 0}, b3[3] = {1, 1, 1}, c3[3] = {2, 2, 2.0001};
    const double colin = GeometryShapes::points_colin_3d(a3, b3, c3);
    EXPECT_GT(colin, 0.0);
    EXPECT_LT(colin, 1e-3);
}

TEST(GeometryShapesTriangles, Barycentric)
{
    const double t[6] = {1, 1, 3, 1, 1, 4};
    for (int k = 0; k < 3; ++k) {
        Array c(GeometryShapes::triangle_barycentric_2d(t, t + 2 * k));
        // P1 -> (0, 0, 1), P2 -> (1, 0, 0), P3 -> (0, 1, 0)
        const double expected[3][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(c[i], expected[k][i], 1e-15);
    }
    const double flat[6] = {0, 0, 1, 1, 2, 2};
    const double p[2] = {10, -3};
    testing::internal::CaptureStdout();
    Array c(GeometryShapes::triangle_barycentric_2d(flat, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nTRIANGLE_BARYCENTRIC_2D - Fatal error!\n  The linear system is singular.\n"
              "  The input data does not form a proper triangle.\n");
    EXPECT_EQ(c[0], 0.0);
    EXPECT_EQ(c[2], 0.0);
}

TEST(GeometryShapesTriangles, PointContainment)
{
    const double cw[6] = {0, 0, 0, 1, 1, 0};
    const double edge[2] = {0.5, 0}, vertex[2] = {1, 0}, inside[2] = {0.2, 0.2},
                 outside[2] = {0.6, 0.6};
    for (const double* t : {unitRight, cw}) {
        EXPECT_TRUE(GeometryShapes::triangle_contains_point_2d_2(t, edge));
        EXPECT_TRUE(GeometryShapes::triangle_contains_point_2d_2(t, vertex));
        EXPECT_TRUE(GeometryShapes::triangle_contains_point_2d_2(t, inside));
        EXPECT_FALSE(GeometryShapes::triangle_contains_point_2d_2(t, outside));
        EXPECT_TRUE(GeometryShapes::triangle_contains_point_2d(t, inside));
        EXPECT_FALSE(GeometryShapes::triangle_contains_point_2d(t, outside));
    }
}

TEST(GeometryShapesTriangles, LineThroughSpaceTriangle)
{
    const double t[9] = {0, 0, 0, 3, 0, 0, 0, 3, 0};
    bool inside = false;
    double crossing[3] = {0, 0, 0};
    const double a[3] = {1, 1, 5}, b[3] = {1, 1, -5};
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, a, b, &inside, crossing);
    EXPECT_TRUE(inside);
    EXPECT_NEAR(crossing[0], 1.0, 1e-15);
    EXPECT_NEAR(crossing[1], 1.0, 1e-15);
    EXPECT_NEAR(crossing[2], 0.0, 1e-15);
    const double v1[3] = {0, 0, 2}, v2[3] = {0, 0, 1};
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, v1, v2, &inside, crossing);
    EXPECT_TRUE(inside); // through a vertex
    const double o1[3] = {2, 2, 1}, o2[3] = {2, 2, 0.5};
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, o1, o2, &inside, crossing);
    EXPECT_FALSE(inside);
    EXPECT_NEAR(crossing[0], 2.0, 1e-15);
    const double par1[3] = {0, 0, 1}, par2[3] = {1, 0, 1};
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, par1, par2, &inside, crossing);
    EXPECT_FALSE(inside);
    EXPECT_EQ(crossing[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(crossing[2], std::numeric_limits<double>::infinity());
    const double in1[3] = {-1, 1, 0}, in2[3] = {5, 1, 0};
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, in1, in2, &inside, crossing);
    EXPECT_FALSE(inside);
    EXPECT_EQ(crossing[0], -1.0);

    const float tf[9] = {0, 0, 0, 3, 0, 0, 0, 3, 0};
    const float af[3] = {1, 1, 5}, bf[3] = {1, 1, -5};
    GeometryShapes::triangle_contains_line_exp_3d<float>(tf, af, bf, &inside, crossing);
    EXPECT_TRUE(inside);
    EXPECT_NEAR(crossing[1], 1.0, 1e-12);
}

TEST(GeometryShapesTriangles, DegenerateLineOrTriangleReports)
{
    const double t[9] = {0, 0, 0, 3, 0, 0, 0, 3, 0};
    const double p[3] = {1, 1, 1};
    bool inside = true;
    double crossing[3] = {7, 7, 7};
    testing::internal::CaptureStdout();
    GeometryShapes::triangle_contains_line_exp_3d<double>(t, p, p, &inside, crossing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nTRIANGLE_CONTAINS_LINE_EXP_3D - Fatal error!\n  The explicit line is degenerate.\n");
    EXPECT_FALSE(inside);
    EXPECT_EQ(crossing[0], 7.0);
    const double bad[9] = {0, 0, 0, 0, 0, 0, 0, 3, 0};
    const double q[3] = {1, 1, -1};
    inside = true;
    testing::internal::CaptureStdout();
    GeometryShapes::triangle_contains_line_exp_3d<double>(bad, p, q, &inside, crossing);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nTRIANGLE_CONTAINS_LINE_EXP_3D - Fatal error!\n  The triangle is degenerate.\n");
    EXPECT_FALSE(inside);
}

TEST(GeometryShapesTriangles, OrientationAndDegeneracy)
{
    EXPECT_EQ(GeometryShapes::triangle_orientation_2d(unitRight), 0);
    const double cw[6] = {0, 0, 0, 1, 1, 0};
    EXPECT_EQ(GeometryShapes::triangle_orientation_2d(cw), 1);
    const double line[6] = {0, 0, 1, 1, 2, 2};
    EXPECT_EQ(GeometryShapes::triangle_orientation_2d(line), 2);
    const double twin[6] = {0, 0, 0, 0, 2, 2};
    EXPECT_EQ(GeometryShapes::triangle_orientation_2d(twin), 3);
    EXPECT_TRUE(GeometryShapes::triangle_is_degenerate_nd(2, twin));
    EXPECT_FALSE(GeometryShapes::triangle_is_degenerate_nd(2, line));
}

TEST(GeometryShapesTriangles, ImplicitLineAgainstEdges)
{
    int count = -1;
    double hits[6];
    // x = 0.25 crosses edges P1P2 and P2P3 of the unit right triangle.
    GeometryShapes::triangle_line_imp_int_2d(unitRight, 1, 0, -0.25, &count, hits);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(hits[0], 0.25, 1e-15);
    EXPECT_NEAR(hits[1], 0.0, 1e-15);
    EXPECT_NEAR(hits[2], 0.25, 1e-15);
    EXPECT_NEAR(hits[3], 0.75, 1e-15);
    // y = x passes P1 and the middle of the opposite edge: P1 twice.
    GeometryShapes::triangle_line_imp_int_2d(unitRight, 1, -1, 0, &count, hits);
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(hits[0], 0.0, 1e-15);
    EXPECT_NEAR(hits[2], 0.5, 1e-15);
    EXPECT_NEAR(hits[3], 0.5, 1e-15);
    EXPECT_NEAR(hits[4], 0.0, 1e-15);
    EXPECT_NEAR(hits[5], 0.0, 1e-15);
    // A zero-length edge adds nothing and prints nothing.
    const double twin[6] = {0, 0, 0, 0, 1, 0};
    testing::internal::CaptureStdout();
    GeometryShapes::triangle_line_imp_int_2d(twin, 1, 0, -0.5, &count, hits);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(count, 2);
}

TEST(GeometryShapesTriangles, Distances)
{
    const double inside[2] = {0.2, 0.3};
    EXPECT_NEAR(GeometryShapes::triangle_point_dist_2d(unitRight, inside), 0.2, 1e-15);
    EXPECT_NEAR(GeometryShapes::triangle_point_dist_signed_2d(unitRight, inside), -0.2, 1e-15);
    const double outside[2] = {-1, 0.5};
    EXPECT_NEAR(GeometryShapes::triangle_point_dist_signed_2d(unitRight, outside), 1.0, 1e-15);
    double pn[2], dist;
    GeometryShapes::triangle_point_near_2d(unitRight, outside, pn, &dist);
    EXPECT_NEAR(pn[0], 0.0, 1e-15);
    EXPECT_NEAR(pn[1], 0.5, 1e-15);
    EXPECT_NEAR(dist, 1.0, 1e-15);
    const double t3[9] = {0, 0, 0, 4, 0, 0, 0, 4, 0};
    const double face[3] = {1, 1, 0};
    EXPECT_NEAR(GeometryShapes::triangle_point_dist_3d(t3, face), 1.0, 1e-15);
    const double above[3] = {2, -1, 2};
    EXPECT_NEAR(GeometryShapes::triangle_point_dist_3d(t3, above), std::sqrt(5.0), 1e-15);
}

TEST(GeometryShapesTriangles, LocalCoordinatesRoundTrip)
{
    const double t[6] = {1, 1, 4, 2, 2, 5};
    const double p[2] = {2.5, 2.5};
    double xsi[3], q[2];
    GeometryShapes::triangle_xy_to_xsi_2d(t, p, xsi);
    EXPECT_NEAR(xsi[0] + xsi[1] + xsi[2], 1.0, 1e-15);
    GeometryShapes::triangle_xsi_to_xy_2d(t, xsi, q);
    EXPECT_NEAR(q[0], p[0], 1e-14);
    EXPECT_NEAR(q[1], p[1], 1e-14);
    GeometryShapes::triangle_xy_to_xsi_2d(t, t + 2, xsi);
    EXPECT_NEAR(xsi[1], 1.0, 1e-15);
}

TEST(GeometryShapesTriangles, SamplesStayInside)
{
    int seed = 8;
    int reference = 8;
    const double t[6] = {1, 1, 4, 2, 2, 5};
    double p[2];
    GeometryShapes::triangle_sample_2d(t, &seed, p);
    EXPECT_NE(seed, reference);
    for (int k = 0; k < 200; ++k) {
        GeometryShapes::triangle_sample_2d(t, &seed, p);
        ASSERT_TRUE(GeometryShapes::triangle_contains_point_2d_2(t, p));
    }
}

TEST(GeometryShapesTriangles, GridPoints)
{
    const double t[6] = {0, 0, 4, 0, 0, 4};
    double g[12];
    int count = -1;
    GeometryShapes::triangle_gridpoints_2d(t, 2, 6, &count, g);
    ASSERT_EQ(count, 6);
    const double expected[12] = {0, 4, 2, 2, 4, 0, 0, 2, 2, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(g[i], expected[i]);
    GeometryShapes::triangle_gridpoints_2d(t, 2, 4, &count, g);
    EXPECT_EQ(count, 4);
    GeometryShapes::triangle_gridpoints_2d(t, 0, 1, &count, g);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(g[0], 4.0 / 3);
    GeometryShapes::triangle_gridpoints_2d(t, 0, 0, &count, g);
    EXPECT_EQ(count, 0);
}
