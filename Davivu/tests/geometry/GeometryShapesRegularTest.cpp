#include "geometry/GeometryShapes.h"
#include "geometry/GeometryUnclassified.h"

#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using geometry_test::Array;
using geometry_test::pi;

// Spherical triangles and coordinate conversions.

TEST(SphericalTriangle, OctantSidesAnglesAreaAndCentroid)
{
    const double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {0, 0, 1};
    double as, bs, cs, a, b, c;
    GeometryShapes::stri_vertices_to_sides(1.0, p1, p2, p3, &as, &bs, &cs);
    for (double side : {as, bs, cs})
        EXPECT_NEAR(side, pi / 2, 1e-15);
    GeometryShapes::stri_sides_to_angles_3d(1.0, as, bs, cs, &a, &b, &c);
    for (double angle : {a, b, c})
        EXPECT_NEAR(angle, pi / 2, 1e-14);
    EXPECT_NEAR(GeometryShapes::stri_vertices_to_area_3d(1.0, p1, p2, p3), pi / 2, 1e-14);
    double vs[3];
    GeometryShapes::stri_vertices_to_centroid_3d(1.0, p1, p2, p3, vs);
    for (double v : vs)
        EXPECT_NEAR(v, 1.0 / std::sqrt(3.0), 1e-15);
    // On a sphere of radius 2 the area grows with r^2.
    const double q1[3] = {2, 0, 0}, q2[3] = {0, 2, 0}, q3[3] = {0, 0, 2};
    EXPECT_NEAR(GeometryShapes::stri_vertices_to_area_3d(2.0, q1, q2, q3), 2.0 * pi, 1e-13);
}

struct RadecCase {
    const char* name;
    double ra, dec;
    double x, y, z;
};

class RadecToXyz : public ::testing::TestWithParam<RadecCase> {};

TEST_P(RadecToXyz, UnitVectorAndBack)
{
    const RadecCase& c = GetParam();
    Array p(GeometryUnclassified::radec_to_xyz(c.ra, c.dec));
    EXPECT_NEAR(p[0], c.x, 1e-15);
    EXPECT_NEAR(p[1], c.y, 1e-15);
    EXPECT_NEAR(p[2], c.z, 1e-15);
    const double scaled[3] = {5 * p[0], 5 * p[1], 5 * p[2]};
    double ra = -1, dec = -1;
    GeometryUnclassified::xyz_to_radec(scaled, &ra, &dec);
    EXPECT_NEAR(dec, c.dec, 1e-12);
    if (std::fabs(c.dec) < 90.0) {
        EXPECT_NEAR(ra, c.ra, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RadecToXyz,
                         ::testing::Values(RadecCase{"Origin", 0, 0, 1, 0, 0},
                                           RadecCase{"SixHours", 6, 0, 0, 1, 0},
                                           RadecCase{"Pole", 0, 90, 0, 0, 1},
                                           RadecCase{"EighteenHours", 18, 0, 0, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Radec, PoleAndDistances)
{
    const double pole[3] = {0, 0, 5};
    double ra = -1, dec = -1;
    GeometryUnclassified::xyz_to_radec(pole, &ra, &dec);
    EXPECT_EQ(dec, 90.0);
    EXPECT_EQ(ra, 0.0);
    EXPECT_NEAR(GeometryUnclassified::radec_distance_3d(0, 0, 6, 0), pi / 2, 1e-15);
    EXPECT_EQ(GeometryUnclassified::radec_distance_3d(3, 20, 3, 20), 0.0);
}

TEST(Attitude, GlobalToLocalAndBack)
{
    const double origin[3] = {10, 20, 30};
    const double g[3] = {11, 20, 30};
    double local[3], back[3];
    GeometryUnclassified::glob2loc_3d(1, 1, 1, 0, 0, 0, origin, g, local);
    EXPECT_EQ(local[0], 1.0);
    EXPECT_EQ(local[1], 0.0);
    EXPECT_EQ(local[2], 0.0);
    // A yaw of 90 degrees.
    GeometryUnclassified::glob2loc_3d(1, 1, 0, 0, 0, 1, origin, g, local);
    EXPECT_NEAR(local[0], 0.0, 1e-15);
    EXPECT_NEAR(local[1], -1.0, 1e-15);
    EXPECT_NEAR(local[2], 0.0, 1e-15);
    GeometryUnclassified::loc2glob_3d(1, 1, 0, 0, 0, 1, local, origin, back);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(back[k], g[k], 1e-14);
    // Any three angles: the two are inverse.
    const double p = 0.3, r = -1.1, y = 2.5;
    const double h[3] = {-4, 7, 0.5};
    GeometryUnclassified::glob2loc_3d(std::cos(p), std::cos(r), std::cos(y), std::sin(p), std::sin(r),
                                      std::sin(y), origin, h, local);
    GeometryUnclassified::loc2glob_3d(std::cos(p), std::cos(r), std::cos(y), std::sin(p), std::sin(r),
                                      std::sin(y), local, origin, back);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(back[k], h[k], 1e-13);
}

// Regular polygons and shapes.

TEST(RegularPolygon, SquareFromEachMeasure)
{
    double area, in, out, side;
    GeometryShapes::polygon_side_data_2d(4, 2.0, &area, &in, &out);
    EXPECT_NEAR(area, 4.0, 1e-14);
    EXPECT_NEAR(in, 1.0, 1e-15);
    EXPECT_NEAR(out, std::sqrt(2.0), 1e-15);
    GeometryShapes::polygon_inrad_data_2d(4, 1.0, &area, &out, &side);
    EXPECT_NEAR(area, 4.0, 1e-14);
    EXPECT_NEAR(side, 2.0, 1e-15);
    EXPECT_NEAR(out, std::sqrt(2.0), 1e-15);
    GeometryShapes::polygon_outrad_data_2d(4, std::sqrt(2.0), &area, &in, &side);
    EXPECT_NEAR(area, 4.0, 1e-14);
    EXPECT_NEAR(side, 2.0, 1e-15);
    EXPECT_NEAR(in, 1.0, 1e-15);
    // A hexagon of side 1 is the unit hexagon.
    GeometryShapes::polygon_side_data_2d(6, 1.0, &area, &in, &out);
    EXPECT_NEAR(area, GeometryShapes::hexagon_unit_area_2d(), 1e-14);
}

struct TooFewCase {
    const char* routine;
    int which;
};

class RegularPolygonReports : public ::testing::TestWithParam<TooFewCase> {};

TEST_P(RegularPolygonReports, NeedAtLeastThreeSides)
{
    double a = 7, b = 7, c = 7;
    testing::internal::CaptureStdout();
    switch (GetParam().which) {
    case 0:
        GeometryShapes::polygon_inrad_data_2d(2, 1.0, &a, &b, &c);
        break;
    case 1:
        GeometryShapes::polygon_outrad_data_2d(2, 1.0, &a, &b, &c);
        break;
    default:
        GeometryShapes::polygon_side_data_2d(2, 1.0, &a, &b, &c);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("\n") + GetParam().routine +
                  " - Fatal error!\n  Input value of N must be at least 3,\n"
                  "  but your input value was N = 2\n");
    EXPECT_EQ(a, 7.0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegularPolygonReports,
                         ::testing::Values(TooFewCase{"POLYGON_INRAD_DATA_2D", 0},
                                           TooFewCase{"POLYGON_OUTRAD_DATA_2D", 1},
                                           TooFewCase{"POLYGON_SIDE_DATA_2D", 2}));

TEST(Hexagon, VerticesContainmentAndBoundary)
{
    double h[12];
    GeometryShapes::hexagon_vertices_2d(h);
    EXPECT_EQ(h[0], 1.0);
    EXPECT_EQ(h[3], 0.8660254037844386);
    const double centre[2] = {0, 0}, vertex[2] = {1, 0}, outside[2] = {1, 0.1};
    EXPECT_TRUE(GeometryShapes::hexagon_contains_point_2d(h, centre));
    EXPECT_TRUE(GeometryShapes::hexagon_contains_point_2d(h, vertex));
    EXPECT_FALSE(GeometryShapes::hexagon_contains_point_2d(h, outside));
    EXPECT_DOUBLE_EQ(GeometryShapes::hexagon_area_2d(2.0), 4 * 2.598076211353316);
    double p[2];
    GeometryShapes::hexagon_shape_2d(0.0, p);
    EXPECT_NEAR(p[0], 1.0, 1e-15);
    EXPECT_NEAR(p[1], 0.0, 1e-15);
    GeometryShapes::hexagon_shape_2d(90.0, p);
    EXPECT_NEAR(p[0], 0.0, 1e-15);
    EXPECT_NEAR(p[1], std::sqrt(3.0) / 2, 1e-15);
    for (double angle : {360.0, -360.0}) {
        GeometryShapes::hexagon_shape_2d(angle, p);
        EXPECT_NEAR(p[0], 1.0, 1e-15);
        EXPECT_NEAR(p[1], 0.0, 1e-15);
    }
    // Every boundary point lies on the hexagon's edge: inside, and just beyond it is not.
    for (int deg = 5; deg < 360; deg += 10) {
        GeometryShapes::hexagon_shape_2d(deg, p);
        const double beyond[2] = {1.001 * p[0], 1.001 * p[1]};
        const double within[2] = {0.999 * p[0], 0.999 * p[1]};
        EXPECT_TRUE(GeometryShapes::hexagon_contains_point_2d(h, within)) << deg;
        EXPECT_FALSE(GeometryShapes::hexagon_contains_point_2d(h, beyond)) << deg;
    }
}

TEST(RegularShape, SquareDistancesNearestPointsAndRay)
{
    const double pc[2] = {0, 0}, p1[2] = {1, 0};
    EXPECT_NEAR(GeometryShapes::shape_point_dist_2d(pc, p1, 4, pc), std::cos(pi / 4), 1e-15);
    const double far[2] = {2, 0};
    EXPECT_NEAR(GeometryShapes::shape_point_dist_2d(pc, p1, 4, far), 1.0, 1e-15);
    double pn[2], dist = 0;
    GeometryShapes::shape_point_near_2d(pc, p1, 4, pc, pn, &dist);
    EXPECT_NEAR(dist, std::cos(pi / 4), 1e-15);
    EXPECT_NEAR(pn[0], 0.5, 1e-15);
    EXPECT_NEAR(pn[1], -0.5, 1e-15);
    const double q[2] = {1, 1};
    GeometryShapes::shape_point_near_2d(pc, p1, 4, q, pn, &dist);
    EXPECT_NEAR(pn[0], 0.5, 1e-15);
    EXPECT_NEAR(pn[1], 0.5, 1e-15);
    EXPECT_NEAR(dist, std::sqrt(0.5), 1e-15);
    double hit[2];
    testing::internal::CaptureStdout();
    GeometryShapes::shape_ray_int_2d(pc, p1, 4, pc, q, hit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(hit[0], 0.5, 1e-15);
    EXPECT_NEAR(hit[1], 0.5, 1e-15);
    testing::internal::CaptureStdout();
    GeometryShapes::shape_ray_int_2d(pc, pc, 4, pc, q, hit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nSHAPE_RAY_INT_2D - Fatal error!\n  The shape has radius zero.\n");
    EXPECT_DOUBLE_EQ(GeometryUnclassified::pyramid_volume_3d(3.0, 2.0), 4.0);
}
