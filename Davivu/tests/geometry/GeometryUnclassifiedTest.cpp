#include "geometry/GeometryUnclassified.h"
#include "geometry/GeometryVolumes.h"

#include "kelplat/CrtRand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A polyhedron table from the solids' own tables.
struct SolidTables {
    int points = 0, faces = 0, orderMax = 0;
    std::vector<double> coord;
    std::vector<int> order, rows;
};

template <typename Size, typename Shape>
SolidTables solid(Size size, Shape shape)
{
    SolidTables t;
    size(&t.points, &t.faces, &t.orderMax);
    t.coord.resize(3 * static_cast<size_t>(t.points));
    t.order.resize(static_cast<size_t>(t.faces));
    t.rows.resize(static_cast<size_t>(t.faces) * t.orderMax);
    shape(t.points, t.faces, t.orderMax, t.coord.data(), t.order.data(), t.rows.data());
    return t;
}

} // namespace

TEST(DualShape, OfTheCube)
{
    const SolidTables cube = solid(GeometryVolumes::cube_size_3d, GeometryVolumes::cube_shape_3d);
    int dv = 0, df = 0, dm = 0;
    GeometryUnclassified::dual_size_3d(cube.points, cube.faces, cube.orderMax, cube.coord.data(),
                                       cube.order.data(), cube.rows.data(), &dv, &df, &dm);
    EXPECT_EQ(dv, 6);
    EXPECT_EQ(df, 8);
    EXPECT_EQ(dm, 3);
    std::vector<double> xyz(3 * dv);
    std::vector<int> size(df), rows(static_cast<size_t>(df) * dm);
    testing::internal::CaptureStdout();
    GeometryUnclassified::dual_shape_3d(cube.points, cube.faces, cube.orderMax, cube.coord.data(),
                                        cube.order.data(), cube.rows.data(), dv, df, dm, xyz.data(),
                                        size.data(), rows.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // Face order of the cube table: -z, -y, +x, +y, -x, +z.
    const double directions[6][3] = {{0, 0, -1}, {0, -1, 0}, {1, 0, 0},
                                     {0, 1, 0},  {-1, 0, 0}, {0, 0, 1}};
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(xyz[3 * f + k], directions[f][k], 1e-15) << f;
    for (int v = 0; v < 8; ++v) {
        EXPECT_EQ(size[v], 3);
        // The three faces around vertex v + 1, each naming it.
        for (int j = 0; j < 3; ++j) {
            const int face = rows[v * 3 + j] - 1;
            ASSERT_GE(face, 0);
            const int* row = &cube.rows[face * 4];
            EXPECT_NE(std::find(row, row + 4, v + 1), row + 4) << v << " " << face;
        }
    }
}

TEST(DualShape, OfTheOctahedronHasSquareFaces)
{
    const SolidTables octa = solid(GeometryVolumes::octahedron_size_3d, GeometryVolumes::octahedron_shape_3d);
    int dv = 0, df = 0, dm = 0;
    GeometryUnclassified::dual_size_3d(octa.points, octa.faces, octa.orderMax, octa.coord.data(),
                                       octa.order.data(), octa.rows.data(), &dv, &df, &dm);
    EXPECT_EQ(dv, 8);
    EXPECT_EQ(df, 6);
    EXPECT_EQ(dm, 4);
    std::vector<double> xyz(3 * dv, -9.0);
    std::vector<int> size(df), rows(static_cast<size_t>(df) * dm);
    GeometryUnclassified::dual_shape_3d(octa.points, octa.faces, octa.orderMax, octa.coord.data(),
                                        octa.order.data(), octa.rows.data(), dv, df, dm, xyz.data(),
                                        size.data(), rows.data());
    for (int v = 0; v < 8; ++v) {
        const double* p = &xyz[3 * v];
        EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), 1.0, 1e-15);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(std::fabs(p[k]), 1.0 / std::sqrt(3.0), 1e-15);
    }
    for (int s : size)
        EXPECT_EQ(s, 4);
}

TEST(DualShape, VertexNamedByNoFaceIsReported)
{
    SolidTables cube = solid(GeometryVolumes::cube_size_3d, GeometryVolumes::cube_shape_3d);
    std::vector<double> coord = cube.coord;
    coord.insert(coord.end(), {5, 5, 5});
    std::vector<double> xyz(18);
    std::vector<int> size(9), rows(27);
    testing::internal::CaptureStdout();
    GeometryUnclassified::dual_shape_3d(9, 6, 4, coord.data(), cube.order.data(), cube.rows.data(),
                                        6, 9, 3, xyz.data(), size.data(), rows.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nDUAL_SHAPE_3D - Fatal error!\n  Could not find an edge using node 9\n");
}

TEST(ShapePrint, LaysOutTheTable)
{
    const SolidTables tetra = solid(GeometryVolumes::tetrahedron_size_3d, GeometryVolumes::tetrahedron_shape_3d);
    testing::internal::CaptureStdout();
    GeometryUnclassified::shape_print_3d(tetra.points, 1, tetra.orderMax, tetra.coord.data(),
                                         tetra.order.data(), tetra.rows.data());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("\nSHAPE_PRINT_3D\n  Information about a regular polyhedron.\n\n", 0), 0u);
    EXPECT_NE(out.find("  The number of vertices is 4\n\n  Vertex coordinates are:\n\n   1  "
                       "  0.942809         0 -0.333333"),
              std::string::npos);
    EXPECT_NE(out.find("  The number of faces is 1\n\n  The maximum order of any face is 3\n\n"
                       "  The order, and vertex list for each face:\n\n    1      3      1    3    2\n"),
              std::string::npos);
}

TEST(String2d, GroupsAndOrdersSegments)
{
    double p1[6] = {1, 0, 0, 0, 3, 3};
    double p2[6] = {2, 0, 1, 0, 4, 4};
    int count = 0, position[3], id[3];
    GeometryUnclassified::string_2d(3, p1, p2, &count, position, id);
    EXPECT_EQ(count, 2);
    const int expectedId[3] = {1, 1, 2}, expectedPosition[3] = {-1, 0, 0};
    const double e1[6] = {0, 0, 1, 0, 3, 3}, e2[6] = {1, 0, 2, 0, 4, 4};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(id[k], expectedId[k]) << k;
        EXPECT_EQ(position[k], expectedPosition[k]) << k;
    }
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(p1[k], e1[k]) << k;
        EXPECT_EQ(p2[k], e2[k]) << k;
    }
}

TEST(String2d, ClosedTriangleIsOneStringInTraversalOrder)
{
    // The triangle's sides shuffled and some reversed.
    double p1[6] = {2, 0, 0, 2, 0, 0};
    double p2[6] = {0, 2, 0, 0, 2, 0};
    int count = 0, position[3], id[3];
    GeometryUnclassified::string_2d(3, p1, p2, &count, position, id);
    EXPECT_EQ(count, 1);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(id[k], 1);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(p2[2 * k], p1[2 * k + 2]) << k;
        EXPECT_EQ(p2[2 * k + 1], p1[2 * k + 3]) << k;
        EXPECT_LT(position[k], position[k + 1]);
    }
}

TEST(Characters, CapitalAndCaselessEquality)
{
    EXPECT_EQ(GeometryUnclassified::ch_cap('q'), 'Q');
    EXPECT_EQ(GeometryUnclassified::ch_cap('5'), '5');
    EXPECT_TRUE(GeometryUnclassified::ch_eqi('a', 'A'));
    EXPECT_FALSE(GeometryUnclassified::ch_eqi('a', 'b'));
}

TEST(Conv3d, ObliqueProjections)
{
    const double p3[6] = {1, 2, 3, 4, 5, 6};
    double p2[4];
    GeometryUnclassified::conv3d('z', 0.0, 2, p3, p2);
    const double flat[4] = {1, 2, 4, 5};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(p2[k], flat[k]);
    GeometryUnclassified::conv3d('Z', 90.0, 2, p3, p2);
    const double slanted[4] = {-2, -1, -2, -1};
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(p2[k], slanted[k], 1e-15);
    GeometryUnclassified::conv3d('x', 90.0, 1, p3, p2);
    EXPECT_NEAR(p2[0], 1.0, 1e-15);
    EXPECT_NEAR(p2[1], 2.0, 1e-15);
    testing::internal::CaptureStdout();
    GeometryUnclassified::conv3d('w', 0.0, 2, p3, p2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nCONV3D - Fatal error!\n  Illegal coordinate index = w\n");
}

TEST(Provec, ProjectsOntoTheOrthonormalisedSpan)
{
    double basis[6] = {1, 0, 0, 1, 1, 0};
    const double v[3] = {2, 3, 4};
    double coefficients[2], projection[3];
    GeometryUnclassified::provec(3, 2, basis, v, coefficients, projection);
    const double expectedBasis[6] = {1, 0, 0, 0, 1, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(basis[k], expectedBasis[k], 1e-15);
    EXPECT_NEAR(coefficients[0], 2.0, 1e-15);
    EXPECT_NEAR(coefficients[1], 3.0, 1e-15);
    EXPECT_NEAR(projection[0], 2.0, 1e-15);
    EXPECT_NEAR(projection[1], 3.0, 1e-15);
    EXPECT_NEAR(projection[2], 0.0, 1e-15);
}

TEST(TupleNext2, VisitsEveryTupleThenStops)
{
    const int xmin[2] = {1, 1}, xmax[2] = {2, 3};
    int x[2] = {0, 0}, rank = 0;
    const int expected[6][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}};
    for (int k = 0; k < 6; ++k) {
        GeometryUnclassified::tuple_next2(2, xmin, xmax, x, &rank);
        EXPECT_EQ(rank, k + 1);
        EXPECT_EQ(x[0], expected[k][0]);
        EXPECT_EQ(x[1], expected[k][1]);
    }
    GeometryUnclassified::tuple_next2(2, xmin, xmax, x, &rank);
    EXPECT_EQ(rank, 0);
    // Counting down where xmin > xmax.
    const int down[1] = {3}, to[1] = {1};
    int y[1], r = 0;
    GeometryUnclassified::tuple_next2(1, down, to, y, &r);
    GeometryUnclassified::tuple_next2(1, down, to, y, &r);
    EXPECT_EQ(y[0], 2);
    rank = 7;
    testing::internal::CaptureStdout();
    GeometryUnclassified::tuple_next2(2, xmin, xmax, x, &rank);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nTUPLE_NEXT2 - Fatal error!\n  Illegal value of RANK = 7\n");
}

TEST(Seeds, ClockSeedIsStableAndInRange)
{
    const int a = GeometryUnclassified::get_seed();
    const int b = GeometryUnclassified::get_seed();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, 0);
    EXPECT_NE(a, 2147483647);
    EXPECT_GT(a, 0);
}

TEST(Seeds, RandomInitializeSeedsTheCrtGenerator)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(GeometryUnclassified::random_initialize(12345), 12345u);
    const int first = kel::crt::rand();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nRANDOM_INITIALIZE\n  Initialize RANDOM with user SEED = 12345\n");
    kel::crt::srand(12345);
    EXPECT_EQ(kel::crt::rand(), first);
    testing::internal::CaptureStdout();
    const unsigned long clock = GeometryUnclassified::random_initialize(0);
    EXPECT_EQ(clock, static_cast<unsigned long>(GeometryUnclassified::get_seed()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nRANDOM_INITIALIZE\n  Initialize RANDOM with arbitrary SEED = " +
                  std::to_string(clock) + "\n");
}

TEST(Printing, LogicalVectorAndTimestamp)
{
    const bool a[3] = {true, false, true};
    testing::internal::CaptureStdout();
    GeometryUnclassified::lvec_print(3, a, "  Flags:");
    GeometryUnclassified::lvec_print(1, a, "    ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\n  Flags:\n\n     0  1\n     1  0\n     2  1\n\n     0  1\n");
    testing::internal::CaptureStdout();
    GeometryUnclassified::timestamp();
    const std::string stamp = testing::internal::GetCapturedStdout();
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.back(), '\n');
    EXPECT_TRUE(stamp.find("AM") != std::string::npos || stamp.find("PM") != std::string::npos);
}
