#include "geometry/GeometryShapes.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using geometry_test::pi;
using geometry_test::Array;

const double square[8] = {0, 0, 1, 0, 1, 1, 0, 1};
const double squareCw[8] = {0, 0, 0, 1, 1, 1, 1, 0};

} // namespace

TEST(GeometryShapesPolygons, UnitSquareMeasures)
{
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_2d(4, square), 1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_2d_2(4, square), 1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_1_2d(4, square), 1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_x_2d(4, square), 0.5);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_y_2d(4, square), 0.5);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_xx_2d(4, square), 1.0 / 3);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_xy_2d(4, square), 0.25);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_yy_2d(4, square), 1.0 / 3);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_perimeter_2d(4, square), 4.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_diameter_2d(4, square), std::sqrt(2.0));
    Array c(GeometryShapes::polygon_centroid_2d(4, square));
    EXPECT_DOUBLE_EQ(c[0], 0.5);
    EXPECT_DOUBLE_EQ(c[1], 0.5);
    Array c2(GeometryShapes::polygon_centroid_2d_2(4, square));
    EXPECT_DOUBLE_EQ(c2[0], 0.5);
    EXPECT_DOUBLE_EQ(c2[1], 0.5);
    EXPECT_EQ(GeometryShapes::polygon_is_convex(4, square), 1);
}

TEST(GeometryShapesPolygons, ClockwiseChangesTheSigns)
{
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_2d(4, squareCw), -1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_2d_2(4, squareCw), -1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_1_2d(4, squareCw), -1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_x_2d(4, squareCw), -0.5);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_xy_2d(4, squareCw), -0.25);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_yy_2d(4, squareCw), -1.0 / 3);
    EXPECT_EQ(GeometryShapes::polygon_is_convex(4, squareCw), 2);
}

TEST(GeometryShapesPolygons, MomentsOfAnOffsetRectangle)
{
    // [1, 3] x [2, 3]: area 2, integral of x is 4, of y 5, of x^2 26/3, of xy 10.
    const double r[8] = {1, 2, 3, 2, 3, 3, 1, 3};
    EXPECT_NEAR(GeometryShapes::polygon_1_2d(4, r), 2.0, 1e-14);
    EXPECT_NEAR(GeometryShapes::polygon_x_2d(4, r), 4.0, 1e-14);
    EXPECT_NEAR(GeometryShapes::polygon_y_2d(4, r), 5.0, 1e-14);
    EXPECT_NEAR(GeometryShapes::polygon_xx_2d(4, r), 26.0 / 3, 1e-13);
    EXPECT_NEAR(GeometryShapes::polygon_xy_2d(4, r), 10.0, 1e-13);
    EXPECT_NEAR(GeometryShapes::polygon_yy_2d(4, r), 2.0 * 19.0 / 3, 1e-13);
}

TEST(GeometryShapesPolygons, TooFewVerticesWarn)
{
    struct Case { const char* name; double (*f)(int, const double[]); };
    const Case cases[] = {{"POLYGON_1_2D", GeometryShapes::polygon_1_2d},
                          {"POLYGON_X_2D", GeometryShapes::polygon_x_2d},
                          {"POLYGON_Y_2D", GeometryShapes::polygon_y_2d},
                          {"POLYGON_XX_2D", GeometryShapes::polygon_xx_2d},
                          {"POLYGON_XY_2D", GeometryShapes::polygon_xy_2d},
                          {"POLYGON_YY_2D", GeometryShapes::polygon_yy_2d}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const double value = c.f(2, square);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("\n") + c.name +
                      " - Warning!\n  The number of vertices must be at least 3.\n"
                      "  The input value of N = 2\n");
        EXPECT_EQ(value, 0.0);
    }
    EXPECT_EQ(GeometryShapes::polygon_area_2d(2, square), 0.0);
    EXPECT_EQ(GeometryShapes::polygon_area_2d_2(2, square), 0.0);
    EXPECT_EQ(GeometryShapes::polygon_diameter_2d(1, square), 0.0);
}

TEST(GeometryShapesPolygons, SpaceAreasNormalsCentroids)
{
    const double sq3[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    double normal[3];
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_3d(4, sq3, normal), 1.0);
    EXPECT_EQ(normal[0], 0.0);
    EXPECT_EQ(normal[2], 1.0);
    EXPECT_DOUBLE_EQ(GeometryShapes::polygon_area_3d_2(4, sq3), 1.0);
    const double line[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(GeometryShapes::polygon_area_3d(3, line, normal), 0.0);
    EXPECT_EQ(normal[0], 1.0);
    EXPECT_EQ(normal[1], 0.0);
    Array n(GeometryShapes::polygon_normal_3d(4, sq3));
    EXPECT_EQ(n[2], 1.0);
    Array none(GeometryShapes::polygon_normal_3d(2, sq3));
    EXPECT_EQ(none[0], 0.0);
    EXPECT_EQ(none[2], 0.0);
    // A tilted rectangle 2 x 1 in the plane x = z.
    const double tilted[12] = {0, 0, 0, 1, 0, 1, 1, 1, 1, 0, 1, 0};
    EXPECT_NEAR(GeometryShapes::polygon_area_3d(4, tilted, normal), std::sqrt(2.0), 1e-15);
    double c[3];
    GeometryShapes::polygon_centroid_3d(4, tilted, c);
    EXPECT_NEAR(c[0], 0.5, 1e-15);
    EXPECT_NEAR(c[1], 0.5, 1e-15);
    EXPECT_NEAR(c[2], 0.5, 1e-15);
}

TEST(GeometryShapesPolygons, SolidAngle)
{
    const double sq3[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double above[3] = {0.5, 0.5, 1}, below[3] = {0.5, 0.5, -1};
    const double expected = 4.0 * std::asin(0.2);
    EXPECT_NEAR(GeometryShapes::polygon_solid_angle_3d(4, sq3, above), expected, 1e-12);
    EXPECT_NEAR(GeometryShapes::polygon_solid_angle_3d(4, sq3, below), -expected, 1e-12);
    const double big[12] = {-1e4, -1e4, 0, 1e4, -1e4, 0, 1e4, 1e4, 0, -1e4, 1e4, 0};
    const double near[3] = {0, 0, 1e-3};
    EXPECT_NEAR(std::fabs(GeometryShapes::polygon_solid_angle_3d(4, big, near)), 2 * pi, 1e-5);
    EXPECT_EQ(GeometryShapes::polygon_solid_angle_3d(2, sq3, above), 0.0);
}

TEST(GeometryShapesPolygons, PointContainment)
{
    const double lower[2] = {0.5, 0.0}, upper[2] = {0.5, 1.0}, inside[2] = {0.3, 0.7},
                 outside[2] = {1.5, 0.5};
    EXPECT_FALSE(GeometryShapes::polygon_contains_point_2d(4, square, lower));
    EXPECT_TRUE(GeometryShapes::polygon_contains_point_2d(4, square, upper));
    EXPECT_TRUE(GeometryShapes::polygon_contains_point_2d(4, square, inside));
    EXPECT_FALSE(GeometryShapes::polygon_contains_point_2d(4, square, outside));
    EXPECT_FALSE(GeometryShapes::polygon_contains_point_2d(0, square, inside));
    const double right[2] = {1.0, 0.5};
    for (const double* p : {lower, upper, right, inside})
        EXPECT_TRUE(GeometryShapes::polygon_contains_point_2d_2(4, square, p));
    EXPECT_FALSE(GeometryShapes::polygon_contains_point_2d_2(4, square, outside));
    // Non-convex U shape: the notch is outside.
    const double u[16] = {0, 0, 3, 0, 3, 3, 2, 3, 2, 1, 1, 1, 1, 3, 0, 3};
    const double notch[2] = {1.5, 2.0}, arm[2] = {0.5, 2.0};
    EXPECT_FALSE(GeometryShapes::polygon_contains_point_2d(8, u, notch));
    EXPECT_TRUE(GeometryShapes::polygon_contains_point_2d(8, u, arm));
}

TEST(GeometryShapesPolygons, Convexity)
{
    const double arrow[10] = {0, 0, 2, 1, 0, 2, 1, 1, 0, 0.5};
    EXPECT_EQ(GeometryShapes::polygon_is_convex(4, arrow), -1);
    // A pentagram: five vertices visited in star order turn twice around.
    double star[10];
    for (int k = 0; k < 5; ++k) {
        const double t = pi / 2 + 2 * (2 * pi / 5) * k;
        star[2 * k] = std::cos(t);
        star[2 * k + 1] = std::sin(t);
    }
    EXPECT_EQ(GeometryShapes::polygon_is_convex(5, star), -1);
    const double point[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_EQ(GeometryShapes::polygon_is_convex(3, point), 0);
    const double line[8] = {0, 0, 1, 1, 3, 3, 2, 2};
    EXPECT_EQ(GeometryShapes::polygon_is_convex(4, line), 0);
    EXPECT_EQ(GeometryShapes::polygon_is_convex(2, square), 0);
}

TEST(GeometryShapesPolygons, LatticeArea)
{
    EXPECT_EQ(GeometryShapes::polygon_lattice_area_2d(0, 4), 1.0);
    EXPECT_EQ(GeometryShapes::polygon_lattice_area_2d(1, 8), 4.0);
}
