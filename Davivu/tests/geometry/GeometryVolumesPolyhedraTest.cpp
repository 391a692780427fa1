#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using geometry_test::Array;

namespace {

using SizeRoutine = void (*)(int*, int*, int*);
using ShapeRoutine = void (*)(int, int, int, double[], int[], int[]);

struct SolidCase {
    const char* name;
    SizeRoutine size;
    ShapeRoutine shape;
    int points, faces, orderMax;
    double radius; // of every vertex
};

class RegularSolids : public ::testing::TestWithParam<SolidCase> {};

struct Table {
    int points = 0, faces = 0, orderMax = 0;
    std::vector<double> coord;
    std::vector<int> order, rows;
};

Table tableOf(const SolidCase& c)
{
    Table t;
    c.size(&t.points, &t.faces, &t.orderMax);
    t.coord.assign(3 * static_cast<size_t>(t.points), -99.0);
    t.order.assign(static_cast<size_t>(t.faces), -99);
    t.rows.assign(static_cast<size_t>(t.faces) * t.orderMax, -99);
    c.shape(t.points, t.faces, t.orderMax, t.coord.data(), t.order.data(), t.rows.data());
    return t;
}

// 0-based face rows for the area and volume routines.
std::vector<int> zeroBased(const Table& t)
{
    std::vector<int> rows = t.rows;
    for (int& v : rows)
        if (v > 0)
            --v;
    return rows;
}

} // namespace

TEST_P(RegularSolids, TablesAreClosedConvexSolids)
{
    const SolidCase& c = GetParam();
    const Table t = tableOf(c);
    EXPECT_EQ(t.points, c.points);
    EXPECT_EQ(t.faces, c.faces);
    EXPECT_EQ(t.orderMax, c.orderMax);
    for (int v = 0; v < t.points; ++v)
        EXPECT_NEAR(std::hypot(t.coord[3 * v], t.coord[3 * v + 1], t.coord[3 * v + 2]), c.radius, 1e-5) << v;
    // Every edge is walked once in each direction: the faces close the solid and agree in
    // orientation.
    std::set<std::pair<int, int>> edges;
    for (int f = 0; f < t.faces; ++f) {
        ASSERT_GE(t.order[f], 3);
        for (int j = 0; j < t.order[f]; ++j) {
            const int a = t.rows[f * t.orderMax + j];
            const int b = t.rows[f * t.orderMax + (j + 1) % t.order[f]];
            ASSERT_GE(a, 1);
            ASSERT_LE(a, t.points);
            EXPECT_TRUE(edges.insert({a, b}).second) << f;
        }
        for (int j = t.order[f]; j < t.orderMax; ++j)
            EXPECT_EQ(t.rows[f * t.orderMax + j], -1);
    }
    for (const auto& e : edges)
        EXPECT_EQ(edges.count({e.second, e.first}), 1u);
    // Counter-clockwise from outside: a positive volume, the centre inside.
    const std::vector<int> rows0 = zeroBased(t);
    const double volume = GeometryVolumes::polyhedron_volume_3d(t.coord.data(), t.orderMax, t.faces,
                                                                rows0.data(), t.points, t.order.data());
    EXPECT_GT(volume, 0.0);
    EXPECT_NEAR(GeometryVolumes::polyhedron_volume_3d_2(t.coord.data(), t.orderMax, t.faces, rows0.data(),
                                                        t.points, t.order.data()),
                volume, 1e-6 * volume);
    const double centre[3] = {0, 0, 0}, outside[3] = {2 * c.radius, 0, 0};
    EXPECT_TRUE(GeometryVolumes::polyhedron_contains_point_3d(t.points, t.faces, t.orderMax, t.coord.data(),
                                                              t.order.data(), t.rows.data(), centre));
    EXPECT_FALSE(GeometryVolumes::polyhedron_contains_point_3d(t.points, t.faces, t.orderMax, t.coord.data(),
                                                               t.order.data(), t.rows.data(), outside));
    Array centroid(GeometryVolumes::polyhedron_centroid_3d(t.coord.data(), t.orderMax, t.faces, t.rows.data(),
                                                           t.points, t.order.data()));
    geometry_test::expectNear3(centroid.get(), 0, 0, 0, 2e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegularSolids,
    ::testing::Values(
        SolidCase{"Tetrahedron", GeometryVolumes::tetrahedron_size_3d, GeometryVolumes::tetrahedron_shape_3d, 4, 4, 3, 1.0},
        SolidCase{"Cube", GeometryVolumes::cube_size_3d, GeometryVolumes::cube_shape_3d, 8, 6, 4, 1.0},
        SolidCase{"Octahedron", GeometryVolumes::octahedron_size_3d, GeometryVolumes::octahedron_shape_3d, 6, 8, 3, 1.0},
        SolidCase{"Dodecahedron", GeometryVolumes::dodec_size_3d, GeometryVolumes::dodec_shape_3d, 20, 12, 5, 1.0},
        SolidCase{"Icosahedron", GeometryVolumes::icos_size_3d, GeometryVolumes::icos_shape_3d, 12, 20, 3, 1.0},
        SolidCase{"TruncatedOctahedron", GeometryVolumes::truncated_octahedron_size_3d,
                  GeometryVolumes::truncated_octahedron_shape_3d, 24, 14, 6, std::sqrt(2.5)},
        SolidCase{"SoccerBall", GeometryVolumes::soccer_size_3d, GeometryVolumes::soccer_shape_3d, 60, 32, 6, 1.021}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Polyhedron, CubeAreaVolumeAndReversedFaces)
{
    const Table t = tableOf(SolidCase{"Cube", GeometryVolumes::cube_size_3d, GeometryVolumes::cube_shape_3d,
                                      8, 6, 4, 1.0});
    std::vector<int> rows0 = zeroBased(t);
    const double a = std::sqrt(1.0 / 3.0);
    EXPECT_NEAR(GeometryVolumes::polyhedron_area_3d(t.coord.data(), 4, 6, rows0.data(), 8, t.order.data()), 8.0,
                1e-14);
    EXPECT_NEAR(GeometryVolumes::polyhedron_volume_3d(t.coord.data(), 4, 6, rows0.data(), 8, t.order.data()),
                8 * a * a * a, 1e-14);
    EXPECT_NEAR(GeometryVolumes::polyhedron_volume_3d_2(t.coord.data(), 4, 6, rows0.data(), 8, t.order.data()),
                8 * a * a * a, 1e-14);
    for (int f = 0; f < 6; ++f)
        std::reverse(rows0.begin() + 4 * f, rows0.begin() + 4 * f + 4);
    EXPECT_NEAR(GeometryVolumes::polyhedron_volume_3d(t.coord.data(), 4, 6, rows0.data(), 8, t.order.data()),
                -8 * a * a * a, 1e-14);
    EXPECT_NEAR(GeometryVolumes::polyhedron_volume_3d_2(t.coord.data(), 4, 6, rows0.data(), 8, t.order.data()),
                -8 * a * a * a, 1e-14);
    const double corner[3] = {1, 1, 1};
    EXPECT_FALSE(GeometryVolumes::polyhedron_contains_point_3d(8, 6, 4, t.coord.data(), t.order.data(),
                                                               t.rows.data(), corner));
    EXPECT_FALSE(GeometryVolumes::polyhedron_contains_point_3d(8, 0, 4, t.coord.data(), t.order.data(),
                                                               t.rows.data(), corner));
    // A box off the origin: its centroid is its centre.
    std::vector<double> moved = t.coord;
    for (int v = 0; v < 8; ++v) {
        moved[3 * v] = 2.0 * moved[3 * v] + 5.0;
        moved[3 * v + 2] -= 1.0;
    }
    Array centroid(GeometryVolumes::polyhedron_centroid_3d(moved.data(), 4, 6, t.rows.data(), 8, t.order.data()));
    geometry_test::expectNear3(centroid.get(), 5.0, 0.0, -1.0);
}

TEST(Polyhedron, SoccerBallKeepsItsTellingRows)
{
    const Table t = tableOf(SolidCase{"SoccerBall", GeometryVolumes::soccer_size_3d,
                                      GeometryVolumes::soccer_shape_3d, 60, 32, 6, 1.021});
    geometry_test::expectNear3(&t.coord[0], -1.00714, 0.153552, 0.067258, 1e-12);
    geometry_test::expectNear3(&t.coord[3], -0.960284, 0.0848813, -0.33629, 1e-12);
    geometry_test::expectNear3(&t.coord[6], -0.95172, -0.153552, 0.33629, 1e-12);
    geometry_test::expectNear3(&t.coord[3 * 29], 0, 0, 1.021, 1e-12);
    geometry_test::expectNear3(&t.coord[3 * 30], 0, 0, -1.021, 1e-12);
    for (int v = 1; v < 60; ++v)
        EXPECT_LE(t.coord[3 * (v - 1)], t.coord[3 * v]) << v;
    const std::vector<int> orders = {6, 6, 5, 6, 5, 6, 5, 6, 6, 6, 5, 6, 5, 6, 5, 6,
                                     6, 6, 5, 6, 5, 5, 6, 6, 6, 5, 6, 5, 6, 6, 5, 6};
    EXPECT_EQ(t.order, orders);
    const std::vector<int> first(t.rows.begin(), t.rows.begin() + 18);
    const std::vector<int> expected = {30, 43, 47, 41, 29, 23, 30, 23, 12, 9, 15, 27, 30, 27, 35, 45, 43, -1};
    EXPECT_EQ(first, expected);
}

TEST(Polyhedron, ShapesCopyNoMoreThanTheirTables)
{
    // Counts far above the tables': the copies stop at the tables' ends.
    std::vector<double> coord(3 * 100, -5.0);
    std::vector<int> order(100, -5), rows(100 * 10, -5);
    GeometryVolumes::tetrahedron_shape_3d(100, 100, 10, coord.data(), order.data(), rows.data());
    EXPECT_EQ(coord[11], 1.0);
    EXPECT_EQ(coord[12], -5.0);
    EXPECT_EQ(order[3], 3);
    EXPECT_EQ(order[4], -5);
    EXPECT_EQ(rows[11], 4);
    EXPECT_EQ(rows[12], -5);
    // Small counts copy only what they ask for.
    std::fill(coord.begin(), coord.end(), -5.0);
    GeometryVolumes::cube_shape_3d(2, 1, 4, coord.data(), order.data(), rows.data());
    EXPECT_EQ(coord[6], -5.0);
    EXPECT_NE(coord[5], -5.0);
    GeometryVolumes::soccer_shape_3d(-3, -1, 6, coord.data(), order.data(), rows.data());
}
