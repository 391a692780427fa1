#include "geometry/PlaneLineHelpers.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <string>

TEST(PlaneLineHelpers, ExportedByUndecoratedNames)
{
    const std::string path = std::string(KEL_BIN_DIR) + "/libQuarvexLibraryx64.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"Distance", "DistPtLine", "FindPlaneIntersection",
                             "FindPlaneLineIntersection", "Duplicate_Points"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    EXPECT_EQ(dlsym(lib, "FindPlaneSegmentIntersection"), nullptr);
    using DistanceFn = double (*)(double, double, double, double, double, double);
    const auto distance = reinterpret_cast<DistanceFn>(dlsym(lib, "Distance"));
    ASSERT_NE(distance, nullptr);
    EXPECT_EQ(distance(1, 2, 3, 3, 5, 9), 7.0);
    dlclose(lib);
}

TEST(PlaneLineHelpers, Distance)
{
    EXPECT_EQ(Distance(0, 0, 0, 2, 3, 6), 7.0);
}

struct FootCase { double p[3]; int code; double dist; double foot[3]; };

class PlaneLineHelpersFoot : public ::testing::TestWithParam<FootCase> {};

TEST_P(PlaneLineHelpersFoot, CodeDistanceAndFoot)
{
    const FootCase& c = GetParam();
    double dist, fx, fy, fz;
    EXPECT_EQ(DistPtLine(c.p[0], c.p[1], c.p[2], 0, 0, 0, 4, 0, 0, &dist, &fx, &fy, &fz), c.code);
    EXPECT_NEAR(dist, c.dist, 1e-12);
    EXPECT_NEAR(fx, c.foot[0], 1e-12);
    EXPECT_NEAR(fy, c.foot[1], 1e-12);
    EXPECT_NEAR(fz, c.foot[2], 1e-12);
}

// The segment runs from A = (0, 0, 0) to B = (4, 0, 0).
INSTANTIATE_TEST_SUITE_P(AlongTheSegment, PlaneLineHelpersFoot, ::testing::Values(
    FootCase{{1, 3, 0}, 0, 3, {1, 0, 0}},
    FootCase{{-2, 0, 5}, 1, 5, {-2, 0, 0}},
    FootCase{{0, 2, 0}, 1, 2, {0, 0, 0}},     // foot at A counts as before A
    FootCase{{7, 0, 0}, 2, 0, {7, 0, 0}},     // on the line beyond B
    FootCase{{6, 0, -1}, 2, 1, {6, 0, 0}}));

TEST(PlaneLineHelpers, DegenerateFootIsNotANumber)
{
    double dist, fx, fy, fz;
    EXPECT_EQ(DistPtLine(0, 0, 0, 0, 0, 0, 1, 0, 0, &dist, &fx, &fy, &fz), 0);
    EXPECT_TRUE(std::isnan(dist));
}

TEST(PlaneLineHelpers, PlanePlaneLine)
{
    const double z0[4] = {0, 0, 1, 0}, x2[4] = {1, 0, 0, -2};
    double dir[3], point[3];
    EXPECT_EQ(FindPlaneIntersection(z0, x2, dir, point), 1);
    EXPECT_EQ(dir[0], 0.0);
    EXPECT_EQ(dir[1], 1.0);
    EXPECT_EQ(dir[2], 0.0);
    EXPECT_EQ(point[0], 2.0);
    EXPECT_EQ(point[1], 0.0);
    EXPECT_EQ(point[2], 0.0);

    // Planes x + y = 2 and x - y + 2z = 4 meet along a line with z free.
    const double p1[4] = {1, 1, 0, -2}, p2[4] = {1, -1, 2, -4};
    EXPECT_EQ(FindPlaneIntersection(p1, p2, dir, point), 1);
    EXPECT_NEAR(point[0] + point[1] - 2, 0.0, 1e-14);
    EXPECT_NEAR(point[0] - point[1] + 2 * point[2] - 4, 0.0, 1e-14);
    EXPECT_NEAR(std::hypot(dir[0], dir[1], dir[2]), 1.0, 1e-15);
    EXPECT_NEAR(dir[0] + dir[1], 0.0, 1e-15);

    const double y0[4] = {0, 1, 0, 0}, z1[4] = {0, 0, 1, -1};
    EXPECT_EQ(FindPlaneIntersection(y0, z1, dir, point), 1);
    EXPECT_EQ(point[1], 0.0);
    EXPECT_EQ(point[2], 1.0);

    const double a[4] = {0, 0, 1, 0}, b[4] = {0, 0, 2, -6};
    double d2[3] = {9, 9, 9}, q2[3] = {9, 9, 9};
    EXPECT_EQ(FindPlaneIntersection(a, b, d2, q2), 0);
    EXPECT_EQ(d2[0], 9.0);
    EXPECT_EQ(q2[2], 9.0);
}

TEST(PlaneLineHelpers, PlaneAgainstSegment)
{
    const double plane[4] = {0, 0, 2, -2}; // z = 1
    const double a[3] = {1, 1, 0}, b[3] = {3, 5, 4};
    double out[3] = {9, 9, 9};
    EXPECT_EQ(FindPlaneLineIntersection(plane, a, b, out), 1);
    EXPECT_DOUBLE_EQ(out[0], 1.5);
    EXPECT_DOUBLE_EQ(out[1], 2.0);
    EXPECT_DOUBLE_EQ(out[2], 1.0);
    const double c[3] = {1, 1, 0.5};
    double untouched[3] = {9, 9, 9};
    EXPECT_EQ(FindPlaneLineIntersection(plane, a, c, untouched), 0); // crossing beyond c
    EXPECT_EQ(untouched[0], 9.0);
    const double d[3] = {1, 1, 1}, e[3] = {5, 2, 1};
    EXPECT_EQ(FindPlaneLineIntersection(plane, d, e, untouched), 0); // lies in the plane
    EXPECT_EQ(untouched[0], 9.0);
}

TEST(PlaneLineHelpers, DuplicatePointsAreStrictlyWithinTolerance)
{
    const double p[3] = {1, 2, 3};
    const double q[3] = {1.00005, 2, 3}, r[3] = {1, 2.0001, 3};
    EXPECT_EQ(Duplicate_Points(p, q, 1e-4), 1);
    EXPECT_EQ(Duplicate_Points(p, r, 0.5), 1);
    const double s[3] = {1, 2, 3.5};
    EXPECT_EQ(Duplicate_Points(p, s, 0.5), 0); // difference equal to tol
}

TEST(PlaneLineHelpers, SegmentInPlaneIsReportedWithBothEnds)
{
    const double plane[4] = {0, 0, 1, -1};
    const double d[3] = {1, 1, 1}, e[3] = {5, 2, 1};
    double o1[3], o2[3];
    EXPECT_EQ(FindPlaneSegmentIntersection(d, e, plane, o1, o2), 2);
    EXPECT_EQ(o1[0], 1.0);
    EXPECT_EQ(o2[0], 5.0);
    const double a[3] = {0, 0, 0}, b[3] = {0, 0, 4};
    EXPECT_EQ(FindPlaneSegmentIntersection(a, b, plane, o1, o2), 1);
    EXPECT_EQ(o1[2], 1.0);
    const double c[3] = {0, 0, 0.5};
    EXPECT_EQ(FindPlaneSegmentIntersection(a, c, plane, o1, o2), 0);
    EXPECT_EQ(o1[2], 1.0); // the crossing is written even when outside
    const double f[3] = {0, 0, 2}, g[3] = {3, 0, 2};
    EXPECT_EQ(FindPlaneSegmentIntersection(f, g, plane, o1, o2), 0);
}
