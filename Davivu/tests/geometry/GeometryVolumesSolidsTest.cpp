#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using geometry_test::Array;
using geometry_test::pi;

TEST(Box, ContainmentIncludesTheBoundary)
{
    const double inside[2] = {1, 0.5}, outside[2] = {1.01, 0.5};
    EXPECT_TRUE(GeometryVolumes::box_01_contains_point_2d(inside));
    EXPECT_FALSE(GeometryVolumes::box_01_contains_point_2d(outside));
    const double p3[3] = {0, 1, 0.5}, q3[3] = {0, 1, -0.5};
    EXPECT_TRUE(GeometryVolumes::box_01_contains_point_nd(3, p3));
    EXPECT_FALSE(GeometryVolumes::box_01_contains_point_nd(3, q3));
    EXPECT_TRUE(GeometryVolumes::box_01_contains_point_nd(0, q3));
    const double lo[2] = {-1, 2}, hi[2] = {3, 4}, p[2] = {3, 2}, q[2] = {0, 1.9};
    EXPECT_TRUE(GeometryVolumes::box_contains_point_2d(lo, hi, p));
    EXPECT_FALSE(GeometryVolumes::box_contains_point_2d(lo, hi, q));
    EXPECT_TRUE(GeometryVolumes::box_contains_point_nd(2, lo, hi, p));
    EXPECT_FALSE(GeometryVolumes::box_contains_point_nd(2, lo, hi, q));
}

struct RayCase {
    const char* name;
    double pb[2];
    double hit[2];
};

class BoxRay : public ::testing::TestWithParam<RayCase> {};

TEST_P(BoxRay, LeavesThroughTheRightSide)
{
    const double p1[2] = {0, 0}, p2[2] = {2, 2}, pa[2] = {1, 1};
    double hit[2] = {-9, -9};
    testing::internal::CaptureStdout();
    GeometryVolumes::box_ray_int_2d(p1, p2, pa, GetParam().pb, hit);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NEAR(hit[0], GetParam().hit[0], 1e-15);
    EXPECT_NEAR(hit[1], GetParam().hit[1], 1e-15);
}

INSTANTIATE_TEST_SUITE_P(Cases, BoxRay,
                         ::testing::Values(RayCase{"Right", {3, 1}, {2, 1}}, RayCase{"Up", {1, 3}, {1, 2}},
                                           RayCase{"Left", {-4, 1}, {0, 1}},
                                           RayCase{"Down", {1, 0.5}, {1, 0}},
                                           RayCase{"Corner", {3, 3}, {2, 2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Box, RayWithoutDirectionIsReported)
{
    // The sides' angular spans tile the turn around PA, so only a direction that is not
    // a number finds no side.
    const double p1[2] = {0, 0}, p2[2] = {2, 2}, pa[2] = {1, 1};
    const double pb[2] = {std::nan(""), 1};
    double hit[2] = {-9, -9};
    testing::internal::CaptureStdout();
    GeometryVolumes::box_ray_int_2d(p1, p2, pa, pb, hit);
    EXPECT_EQ(hit[0], -9.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nBOX_RAY_INT_2D - Fatal error!\n  No intersection could be found.\n");
}

struct ClipCase {
    const char* name;
    double pa[2], pb[2];
    int code;
    double ca[2], cb[2];
};

class BoxClip : public ::testing::TestWithParam<ClipCase> {};

TEST_P(BoxClip, ClipsInPlace)
{
    const ClipCase& c = GetParam();
    const double p1[2] = {0, 0}, p2[2] = {1, 1};
    double pa[2] = {c.pa[0], c.pa[1]}, pb[2] = {c.pb[0], c.pb[1]};
    EXPECT_EQ(GeometryVolumes::box_segment_clip_2d(p1, p2, pa, pb), c.code);
    if (c.code >= 0) {
        EXPECT_NEAR(pa[0], c.ca[0], 1e-15);
        EXPECT_NEAR(pa[1], c.ca[1], 1e-15);
        EXPECT_NEAR(pb[0], c.cb[0], 1e-15);
        EXPECT_NEAR(pb[1], c.cb[1], 1e-15);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BoxClip,
    ::testing::Values(ClipCase{"FirstEnd", {-1, 0.5}, {0.5, 0.5}, 1, {0, 0.5}, {0.5, 0.5}},
                      ClipCase{"Outside", {-1, 2}, {-0.5, 3}, -1, {0, 0}, {0, 0}},
                      ClipCase{"Inside", {0.2, 0.3}, {0.6, 0.9}, 0, {0.2, 0.3}, {0.6, 0.9}},
                      ClipCase{"SecondEnd", {0.5, 0.5}, {0.5, 3}, 2, {0.5, 0.5}, {0.5, 1}},
                      ClipCase{"BothEnds", {-1, -1}, {2, 2}, 3, {0, 0}, {1, 1}},
                      ClipCase{"MissesTheCorner", {-1, 0.5}, {0.5, 2}, -1, {0, 0}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cone, AreaVolumeCentroid)
{
    EXPECT_DOUBLE_EQ(GeometryVolumes::cone_volume_3d(3.0, 1.0), pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::cone_area_3d(4.0, 3.0), 15.0 * pi);
    const double pc[3] = {0, 0, 0}, pt[3] = {0, 0, 4};
    Array c(GeometryVolumes::cone_centroid_3d(1.0, pc, pt));
    geometry_test::expectNear3(c.get(), 0, 0, 1);
}

namespace {

const double cylBottom[3] = {0, 0, 0};
const double cylTop[3] = {0, 0, 10};

struct CylinderCase {
    const char* name;
    double p[3];
    double dist, signedDist;
    bool inside;
};

class CylinderDistance : public ::testing::TestWithParam<CylinderCase> {};

} // namespace

TEST_P(CylinderDistance, DistanceSignAndContainment)
{
    const CylinderCase& c = GetParam();
    EXPECT_NEAR(GeometryVolumes::cylinder_point_dist_3d(cylBottom, cylTop, 1.0, c.p), c.dist, 1e-14);
    EXPECT_NEAR(GeometryVolumes::cylinder_point_dist_signed_3d(cylBottom, cylTop, 1.0, c.p),
                c.signedDist, 1e-14);
    EXPECT_EQ(GeometryVolumes::cylinder_point_inside_3d(cylBottom, cylTop, 1.0, c.p), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CylinderDistance,
    ::testing::Values(CylinderCase{"Beside", {3, 0, 5}, 2, 2, false},
                      CylinderCase{"InsideNearSide", {0.5, 0, 5}, 0.5, -0.5, true},
                      CylinderCase{"InsideNearBottom", {0, 0, 0.2}, 0.2, -0.2, true},
                      CylinderCase{"Below", {0, 0, -2}, 2, 2, false},
                      CylinderCase{"TopCentre", {0, 0, 10}, 0, 0, true},
                      CylinderCase{"AboveRim", {4, 0, 14}, 5, 5, false},
                      CylinderCase{"JustAbove", {0, 0, 10.1}, 0.1, 0.1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cylinder, NearestSurfacePoints)
{
    const double cases[3][3] = {{3, 0, 5}, {3, 0, -1}, {0.5, 0, 0.2}};
    const double expected[3][3] = {{1, 0, 5}, {1, 0, 0}, {0.5, 0, 0}};
    for (int k = 0; k < 3; ++k) {
        Array pn(GeometryVolumes::cylinder_point_near_3d(cylBottom, cylTop, 1.0, cases[k]));
        geometry_test::expectNear3(pn.get(), expected[k][0], expected[k][1], expected[k][2]);
    }
    // On the axis: a point of the side at the same height.
    const double onAxis[3] = {0, 0, 5};
    Array axis(GeometryVolumes::cylinder_point_near_3d(cylBottom, cylTop, 1.0, onAxis));
    EXPECT_NEAR(std::hypot(axis[0], axis[1]), 1.0, 1e-15);
    EXPECT_EQ(axis[2], 5.0);
}

TEST(Cylinder, ZeroAxis)
{
    const double p[3] = {1, 1, 1};
    EXPECT_EQ(GeometryVolumes::cylinder_point_dist_3d(cylBottom, cylBottom, 1.0, p), -geometry_test::inf);
    EXPECT_FALSE(GeometryVolumes::cylinder_point_inside_3d(cylBottom, cylBottom, 1.0, p));
}

TEST(Cylinder, SamplesLieInsideAndDrawThreeValuesEach)
{
    const double p1[3] = {1, 2, 3}, p2[3] = {4, -2, 3};
    int seed = 123456789;
    Array points(GeometryVolumes::cylinder_sample_3d(p1, p2, 0.75, 50, &seed));
    for (int k = 0; k < 50; ++k)
        EXPECT_TRUE(GeometryVolumes::cylinder_point_inside_3d(p1, p2, 0.75 + 1e-12, &points[3 * k])) << k;
    int expectedSeed = 123456789;
    for (int k = 0; k < 150; ++k) {
        const int q = expectedSeed / 127773;
        expectedSeed = 16807 * (expectedSeed - q * 127773) - q * 2836;
        if (expectedSeed < 0)
            expectedSeed += 2147483647;
    }
    EXPECT_EQ(seed, expectedSeed);
    EXPECT_DOUBLE_EQ(GeometryVolumes::cylinder_volume_3d(p1, p2, 2.0), 5.0 * 4.0 * pi);
}

TEST(Parallelepiped, ContainmentAndDistance)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, p3[3] = {0, 3, 0}, p4[3] = {0, 0, 4};
    const double in[3] = {1, 1, 1}, out[3] = {1, 1, 5};
    EXPECT_TRUE(GeometryVolumes::parallelepiped_contains_point_3d(p1, p2, p3, p4, in));
    EXPECT_FALSE(GeometryVolumes::parallelepiped_contains_point_3d(p1, p2, p3, p4, out));
    EXPECT_NEAR(GeometryVolumes::parallelepiped_point_dist_3d(p1, p2, p3, p4, in), 1.0, 1e-14);
    EXPECT_NEAR(GeometryVolumes::parallelepiped_point_dist_3d(p1, p2, p3, p4, out), 1.0, 1e-14);
    const double corner[3] = {3, 4, 5};
    EXPECT_NEAR(GeometryVolumes::parallelepiped_point_dist_3d(p1, p2, p3, p4, corner), std::sqrt(3.0), 1e-14);
}

TEST(Torus, AreaAndVolume)
{
    EXPECT_DOUBLE_EQ(GeometryVolumes::torus_volume_3d(2.0, 1.0), 4.0 * pi * pi);
    EXPECT_DOUBLE_EQ(GeometryVolumes::torus_area_3d(2.0, 1.0), 8.0 * pi * pi);
}
