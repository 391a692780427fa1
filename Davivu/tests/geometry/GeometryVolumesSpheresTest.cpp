#include "geometry/GeometryVolumes.h"

#include "DistributionPython.h"
#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using geometry_test::Array;
using geometry_test::pi;

TEST(SphereMeasures, SmallDimensions)
{
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_area_nd(1), 2.0);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_area_nd(2), 2.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_area_nd(3), 4.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_volume_nd(1), 2.0);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_volume_nd(2), pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_unit_volume_nd(3), 4.0 * pi / 3.0);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_k(2), 2.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_k(3), 4.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_k(4), 2.0 * pi * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_imp_area_3d(2.0), 16.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_imp_volume_3d(3.0), 36.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_imp_area_nd(3, 2.0), 16.0 * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::sphere_imp_volume_nd(3, 3.0), 36.0 * pi);
}

struct CapCase {
    const char* name;
    double r, h;
    double area3, volume3, area2;
};

class SphereCaps : public ::testing::TestWithParam<CapCase> {};

TEST_P(SphereCaps, ThreeAndTwoDimensions)
{
    const CapCase& c = GetParam();
    EXPECT_NEAR(GeometryVolumes::sphere_cap_area_3d(c.r, c.h), c.area3, 1e-14);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_volume_3d(c.r, c.h), c.volume3, 1e-14);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_area_2d(c.r, c.h), c.area2, 1e-14);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_area_nd(3, c.r, c.h), c.area3, 1e-13);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_volume_nd(3, c.r, c.h), c.volume3, 1e-13);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_area_nd(2, c.r, c.h), c.area2, 1e-13);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SphereCaps,
    ::testing::Values(CapCase{"Half", 1, 1, 2 * pi, 2 * pi / 3, pi},
                      CapCase{"Whole", 1, 2, 4 * pi, 4 * pi / 3, 2 * pi},
                      CapCase{"Beyond", 1, 3, 4 * pi, 4 * pi / 3, 2 * pi},
                      CapCase{"Negative", 1, -1, 0, 0, 0},
                      CapCase{"Quarter", 1, 0.5, pi, pi / 3 * 0.25 * 2.5, 2 * pi / 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SphereMeasures, CircularSegmentsAndDimensionGuards)
{
    // Half a disk, and a segment beyond the equator by its complement.
    EXPECT_NEAR(GeometryVolumes::sphere_cap_volume_2d(1.0, 1.0), pi / 2, 1e-14);
    EXPECT_NEAR(GeometryVolumes::sphere_cap_volume_2d(1.0, 1.5) + GeometryVolumes::sphere_cap_volume_2d(1.0, 0.5),
                pi, 1e-14);
    EXPECT_EQ(GeometryVolumes::sphere_cap_area_nd(0, 1.0, 0.5), -1.0);
    EXPECT_EQ(GeometryVolumes::sphere_cap_volume_nd(-2, 1.0, 0.5), -1.0);
    EXPECT_EQ(GeometryVolumes::sphere_cap_area_nd(1, 1.0, 0.5), 0.0);
    EXPECT_EQ(GeometryVolumes::sphere_cap_volume_nd(1, 1.0, 0.5), 0.5);
}

TEST(SphereMeasures, Zones)
{
    EXPECT_NEAR(GeometryVolumes::sphere_imp_zone_volume_3d(1.0, 0.0, 2.0), 4 * pi / 3, 1e-14);
    EXPECT_EQ(GeometryVolumes::sphere_imp_zone_volume_3d(1.0, 3.0, 4.0), 0.0);
    // A zone is the difference of two caps.
    EXPECT_NEAR(GeometryVolumes::sphere_imp_zone_volume_3d(2.0, 3.0, 0.5),
                GeometryVolumes::sphere_cap_volume_3d(2.0, 3.0) - GeometryVolumes::sphere_cap_volume_3d(2.0, 0.5),
                1e-13);
    EXPECT_NEAR(GeometryVolumes::sphere_imp_zone_area_3d(2.0, 3.0, 0.5), 2 * pi * 2 * 2.5, 1e-13);
    EXPECT_NEAR(GeometryVolumes::sphere_imp_zone_area_3d(2.0, -1.0, 9.0), 16 * pi, 1e-13);
    EXPECT_EQ(GeometryVolumes::sphere_imp_zone_area_3d(2.0, 1.0, 1.0), 0.0);
}

TEST(SphereMeasures, ReferenceTablesIterate)
{
    int nData = 0, n = -1;
    double volume = 0;
    for (int k = 1; k <= 10; ++k) {
        GeometryVolumes::sphere_unit_volume_values(&nData, &n, &volume);
        EXPECT_EQ(n, k);
        EXPECT_NEAR(volume, GeometryVolumes::sphere_unit_volume_nd(k), 1e-13);
    }
    GeometryVolumes::sphere_unit_volume_values(&nData, &n, &volume);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(nData, 0);
    EXPECT_EQ(volume, 0.0);
    double area = 0;
    nData = -4;
    GeometryVolumes::sphere_unit_area_values(&nData, &n, &area);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(area, 6.28318530717959);
    EXPECT_EQ(nData, 1);
}

TEST(SphereMeasures, OctantPolygonArea)
{
    const double lat[4] = {0, 0, pi / 2, 0};
    const double lon[4] = {0, pi / 2, 0, 0};
    EXPECT_NEAR(GeometryVolumes::sphere_polygon_area_3d(3, lat, lon), pi / 2, 1e-12);
}

TEST(SphereMeasures, MatchTheGammaFormulasAndNumericalCaps)
{
    struct Cap {
        int n;
        double r, h;
    };
    const std::vector<Cap> caps = {{2, 1.5, 0.3}, {3, 1.5, 2.2}, {4, 1.5, 0.3}, {4, 2.0, 1.7},
                                   {5, 1.5, 2.2}, {6, 0.7, 0.4}, {7, 1.5, 1.5}, {9, 1.2, 2.0}};
    std::vector<std::string> args;
    for (const Cap& c : caps) {
        std::ostringstream s;
        s.precision(17);
        s << c.n << ' ' << c.r << ' ' << c.h;
        args.push_back(s.str());
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/geometry/sphere_reference.py",
                                           args, out, errors))
        << errors;
    std::istringstream in(out);
    for (int n = 1; n <= 20; ++n) {
        double area = 0, volume = 0;
        ASSERT_TRUE(in >> area >> volume);
        EXPECT_NEAR(GeometryVolumes::sphere_unit_area_nd(n) / area, 1.0, 1e-12) << n;
        EXPECT_NEAR(GeometryVolumes::sphere_unit_volume_nd(n) / volume, 1.0, 1e-12) << n;
    }
    for (const Cap& c : caps) {
        double area = 0, volume = 0;
        ASSERT_TRUE(in >> area >> volume);
        EXPECT_NEAR(GeometryVolumes::sphere_cap_area_nd(c.n, c.r, c.h) / area, 1.0, 1e-9) << c.n;
        EXPECT_NEAR(GeometryVolumes::sphere_cap_volume_nd(c.n, c.r, c.h) / volume, 1.0, 1e-9) << c.n;
    }
}

// Forms, points, grids and samples.

TEST(SphereForms, ExplicitContainmentDependsOnOrientation)
{
    const double p1[3] = {1, 0, 0}, p2[3] = {0, 1, 0}, p3[3] = {0, 0, 1}, p4[3] = {-1, 0, 0};
    const double origin[3] = {0, 0, 0}, far[3] = {2, 0, 0};
    EXPECT_TRUE(GeometryVolumes::sphere_exp_contains_point_3d(p1, p2, p3, p4, origin));
    EXPECT_FALSE(GeometryVolumes::sphere_exp_contains_point_3d(p1, p2, p3, p4, far));
    EXPECT_FALSE(GeometryVolumes::sphere_exp_contains_point_3d(p2, p1, p3, p4, origin));
    EXPECT_TRUE(GeometryVolumes::sphere_exp_contains_point_3d(p2, p1, p3, p4, far));
    double r = 0, pc[3];
    GeometryVolumes::sphere_exp2imp_3d(p1, p2, p3, p4, &r, pc);
    EXPECT_NEAR(r, 1.0, 1e-15);
    geometry_test::expectNear3(pc, 0, 0, 0);
    const double p[3] = {0, 0, -3};
    double pn[3];
    GeometryVolumes::sphere_exp_point_near_3d(p1, p2, p3, p4, p, pn);
    geometry_test::expectNear3(pn, 0, 0, -1);
}

TEST(SphereForms, DegenerateNearestAndProjectedPoints)
{
    const double pc[3] = {0, 0, 0};
    double q[3];
    GeometryVolumes::sphere_imp_point_near_3d(1.0, pc, pc, q);
    geometry_test::expectNear3(q, 1, 0, 0);
    GeometryVolumes::sphere_imp_point_project_3d(1.0, pc, pc, q);
    geometry_test::expectNear3(q, 0, 0, 1);
    const double p[3] = {0, 3, 4};
    GeometryVolumes::sphere_imp_point_project_3d(10.0, pc, p, q);
    geometry_test::expectNear3(q, 0, 6, 8);
    EXPECT_TRUE(GeometryVolumes::sphere_imp_contains_point_3d(5.0, pc, p));
    EXPECT_FALSE(GeometryVolumes::sphere_imp_contains_point_3d(4.9, pc, p));
    double d = 0, centre[3];
    const double a[3] = {1, 1, 1}, b[3] = {3, 1, 1};
    GeometryVolumes::sphere_dia2imp_3d(a, b, &d, centre);
    EXPECT_EQ(d, 1.0);
    geometry_test::expectNear3(centre, 2, 1, 1);
}

TEST(SphereForms, FourPointsOnTheSphere)
{
    const double pc[3] = {1, 2, 3};
    double p[4][3];
    GeometryVolumes::sphere_imp2exp_3d(2.0, pc, p[0], p[1], p[2], p[3]);
    geometry_test::expectNear3(p[0], 1, 2, 5);
    for (auto& q : p)
        EXPECT_NEAR(std::hypot(q[0] - 1, q[1] - 2, q[2] - 3), 2.0, 1e-14);
    double r = 0, back[3];
    GeometryVolumes::sphere_exp2imp_3d(p[0], p[1], p[2], p[3], &r, back);
    EXPECT_NEAR(r, 2.0, 1e-12);
    geometry_test::expectNear3(back, 1, 2, 3, 1e-12);
}

TEST(SphereGrid, PointsOfOneRing)
{
    const double pc[3] = {0, 0, 0};
    double p[18];
    int count = 0;
    GeometryVolumes::sphere_imp_gridpoints_3d(1.0, pc, 6, 1, 4, &count, p);
    EXPECT_EQ(count, 6);
    const double expected[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
    for (int k = 0; k < 6; ++k)
        geometry_test::expectNear3(&p[3 * k], expected[k][0], expected[k][1], expected[k][2], 1e-15);
    double q[18] = {};
    GeometryVolumes::sphere_imp_gridpoints_3d(1.0, pc, 5, 1, 4, &count, q);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(q[15], 0.0);
}

TEST(SphereGrid, LinesAndFaces)
{
    int lines[80], count = 0;
    GeometryVolumes::sphere_imp_gridlines_3d(20, 1, 4, &count, lines);
    EXPECT_EQ(count, 12);
    const int expectedLines[24] = {1, 2, 2, 6, 1, 3, 3, 6, 1, 4, 4, 6, 1, 5, 5, 6,
                                   2, 3, 3, 4, 4, 5, 5, 2};
    EXPECT_TRUE(std::equal(lines, lines + 24, expectedLines));
    // Two rings: meridians, rings and one diagonal per column.
    GeometryVolumes::sphere_imp_gridlines_3d(40, 2, 4, &count, lines);
    EXPECT_EQ(count, 4 * 3 + 8 + 4);

    int tri[24], ntri = 0;
    GeometryVolumes::sphere_imp_gridfaces_3d(8, 0, 4, &ntri, tri);
    EXPECT_EQ(ntri, 8);
    const int expectedTri[24] = {2, 3, 1, 3, 4, 1, 4, 5, 1, 5, 2, 1,
                                 3, 2, 6, 4, 3, 6, 5, 4, 6, 2, 5, 6};
    EXPECT_TRUE(std::equal(tri, tri + 24, expectedTri));
    GeometryVolumes::sphere_imp_gridfaces_3d(3, 0, 4, &ntri, tri);
    EXPECT_EQ(ntri, 3);
}

TEST(SphereGrid, SpiralPointsRunFromPoleToPole)
{
    const double pc[3] = {1, 1, 1};
    double p[3 * 30];
    GeometryVolumes::sphere_imp_spiralpoints_3d(2.0, pc, 30, p);
    geometry_test::expectNear3(p, 1, 1, -1, 1e-15);
    geometry_test::expectNear3(&p[87], 1, 1, 3, 1e-15);
    for (int k = 0; k < 30; ++k)
        EXPECT_NEAR(std::hypot(p[3 * k] - 1, p[3 * k + 1] - 1, p[3 * k + 2] - 1), 2.0, 1e-14);
}

TEST(SphereGrid, LineProjectionStoresNoMoreThanAllowed)
{
    const double pc[3] = {0, 0, 0};
    // A quarter turn in the x-y plane, sampled coarsely: the fill adds points.
    const double line[9] = {5, 0, 0, 0, 0, 0, 0, 5, 0};
    std::vector<double> pp(3 * 64, -7.0);
    const int all = GeometryVolumes::sphere_imp_line_project_3d(1.0, pc, 3, line, 64, pp.data(), 0.01, 0.1);
    EXPECT_EQ(all, 16); // the two ends and 14 filled points
    for (int k = 0; k < all; ++k)
        EXPECT_NEAR(std::hypot(pp[3 * k], pp[3 * k + 1], pp[3 * k + 2]), 1.0, 1e-14);
    std::vector<double> small(3 * 5 + 3, -7.0);
    const int stored = GeometryVolumes::sphere_imp_line_project_3d(1.0, pc, 3, line, 5, small.data(), 0.01, 0.1);
    EXPECT_EQ(stored, 5);
    for (int k = 15; k < 18; ++k)
        EXPECT_EQ(small[k], -7.0);
    EXPECT_EQ(GeometryVolumes::sphere_imp_line_project_3d(0.0, pc, 3, line, 5, small.data(), 0.01, 0.1), 0);
}

TEST(SphereSamples, UnitLengthAndDraws)
{
    int seed = 98765;
    for (int k = 0; k < 20; ++k) {
        Array a(GeometryVolumes::sphere_unit_sample_2d(&seed));
        EXPECT_NEAR(std::hypot(a[0], a[1]), 1.0, 1e-14);
        Array b(GeometryVolumes::sphere_unit_sample_3d(&seed));
        EXPECT_NEAR(std::hypot(b[0], b[1], b[2]), 1.0, 1e-14);
        Array c(GeometryVolumes::sphere_unit_sample_3d_2(&seed));
        EXPECT_NEAR(std::hypot(c[0], c[1], c[2]), 1.0, 1e-14);
        for (auto sampler : {GeometryVolumes::sphere_unit_sample_nd, GeometryVolumes::sphere_unit_sample_nd_2,
                             GeometryVolumes::sphere_unit_sample_nd_3}) {
            Array d(sampler(5, &seed));
            double s = 0;
            for (int i = 0; i < 5; ++i)
                s += d[i] * d[i];
            EXPECT_NEAR(s, 1.0, 1e-14);
        }
    }
    int same = 4242;
    Array one(GeometryVolumes::sphere_unit_sample_nd(1, &same));
    EXPECT_EQ(one[0], 1.0);
    EXPECT_EQ(same, 4242);
}
