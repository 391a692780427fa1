#include "geometry/GeometryEuclidean.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using geometry_test::pi;
using geometry_test::inf;

} // namespace

TEST(GeometryEuclideanPoints, Distances)
{
    const double a[2] = {0, 0}, b[2] = {3, 4};
    EXPECT_EQ(GeometryEuclidean::points_dist_2d(a, b), 5.0);
    const double p[3] = {1, 2, 3}, q[3] = {4, 6, 3};
    EXPECT_EQ(GeometryEuclidean::points_dist_3d<double>(p, q), 5.0);
    const float pf[3] = {1, 2, 3}, qf[3] = {4, 6, 3};
    EXPECT_EQ(GeometryEuclidean::points_dist_3d<float>(pf, qf), 5.0);
    // A quarter of a great circle.
    EXPECT_NEAR(GeometryEuclidean::points_dist_sphere_3d(0, 0, 0, pi / 2, 2.0), pi, 1e-15);
    EXPECT_NEAR(GeometryEuclidean::points_dist_sphere_3d(0, 0, pi / 2, 1.0, 1.0), pi / 2, 1e-15);
}

TEST(GeometryEuclideanPoints, CentralAndNearestPoints)
{
    const double set[6] = {0, 0, 1, 0, 10, 0};
    EXPECT_EQ(GeometryEuclidean::points_centroid_2d(3, set), 1);
    EXPECT_EQ(GeometryEuclidean::points_centroid_2d(0, set), -1);
    double d = 0;
    const double t[2] = {8, 1};
    EXPECT_EQ(GeometryEuclidean::points_point_near_naive_2d(3, set, t, &d), 2);
    EXPECT_DOUBLE_EQ(d, std::sqrt(5.0));
    EXPECT_EQ(GeometryEuclidean::points_point_near_naive_2d(0, set, t, &d), 0);
    EXPECT_EQ(d, inf);
    // Ties go to the first point.
    const double mid[2] = {0.5, 0};
    EXPECT_EQ(GeometryEuclidean::points_point_near_naive_2d(3, set, mid, &d), 0);
    const double set3[6] = {0, 0, 0, 1, 1, 1};
    const double t3[3] = {1, 1, 0.9};
    EXPECT_EQ(GeometryEuclidean::points_point_near_naive_3d(2, set3, t3, &d), 1);
    EXPECT_NEAR(d, 0.1, 1e-15);
    EXPECT_EQ(GeometryEuclidean::points_point_near_naive_nd(3, 2, set3, t3, &d), 1);

    const double tests[4] = {9, 9, -1, 0};
    std::unique_ptr<int[]> idx(GeometryEuclidean::points_points_near_naive_2d(3, set, 2, tests));
    EXPECT_EQ(idx[0], 2);
    EXPECT_EQ(idx[1], 0);
    std::unique_ptr<int[]> none(GeometryEuclidean::points_points_near_naive_2d(0, set, 2, tests));
    EXPECT_EQ(none[0], -1);
    EXPECT_EQ(none[1], -1);
    const double tests3[3] = {0, 0, 0.2};
    std::unique_ptr<int[]> idx3(GeometryEuclidean::points_points_near_naive_3d(2, set3, 1, tests3));
    EXPECT_EQ(idx3[0], 0);

    EXPECT_TRUE(GeometryEuclidean::points_avoid_point_naive_2d(3, set, t));
    const double close[2] = {1 + 1e-15, 0};
    EXPECT_FALSE(GeometryEuclidean::points_avoid_point_naive_2d(3, set, close));
    EXPECT_TRUE(GeometryEuclidean::points_avoid_point_naive_2d(0, set, close));
}

TEST(GeometryEuclideanPoints, PositionAlongASegment)
{
    double u = 0;
    GeometryEuclidean::segment_contains_point_1d(2, 4, 3.5, &u);
    EXPECT_EQ(u, 0.75);
    GeometryEuclidean::segment_contains_point_1d(2, 2, 2, &u);
    EXPECT_EQ(u, 0.5);
    GeometryEuclidean::segment_contains_point_1d(2, 2, 1, &u);
    EXPECT_EQ(u, -inf);
    GeometryEuclidean::segment_contains_point_1d(2, 2, 3, &u);
    EXPECT_EQ(u, inf);

    const double p1[2] = {0, 0}, p2[2] = {4, 0}, p3[2] = {1, 2};
    double u2[2];
    GeometryEuclidean::segment_contains_point_2d(p1, p2, p3, u2);
    EXPECT_EQ(u2[0], 0.25);
    EXPECT_EQ(u2[1], 0.5);
    GeometryEuclidean::segment_contains_point_2d(p1, p1, p1, u2);
    EXPECT_EQ(u2[0], 0.5);
    EXPECT_EQ(u2[1], 0.0);
    GeometryEuclidean::segment_contains_point_2d(p1, p1, p3, u2);
    EXPECT_EQ(u2[1], inf);
}

TEST(GeometryEuclideanPoints, NearestPointOfASegment)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {10, 0, 0};
    struct Case { double p[3]; double pn[3]; double dist; double t; bool inside; };
    const Case cases[] = {
        {{5, 3, 0}, {5, 0, 0}, 3, 0.5, true},
        {{-2, 1, 0}, {0, 0, 0}, std::sqrt(5.0), 0, false},
        {{12, 0, 0}, {10, 0, 0}, 2, 1, false},
        {{10, 0, 4}, {10, 0, 0}, 4, 1, true},
    };
    for (const Case& c : cases) {
        double pn[3], dist, t;
        EXPECT_EQ(GeometryEuclidean::segment_point_near_3d(p1, p2, c.p, pn, &dist, &t), c.inside);
        EXPECT_EQ(pn[0], c.pn[0]);
        EXPECT_EQ(pn[1], c.pn[1]);
        EXPECT_DOUBLE_EQ(dist, c.dist);
        EXPECT_EQ(t, c.t);
        EXPECT_DOUBLE_EQ(GeometryEuclidean::segment_point_dist_3d(p1, p2, c.p), c.dist);
    }
    double pn[3], dist, t;
    const double p[3] = {3, 4, 0};
    EXPECT_TRUE(GeometryEuclidean::segment_point_near_3d(p1, p1, p, pn, &dist, &t));
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(dist, 5.0);
    EXPECT_EQ(pn[0], 0.0);

    const double a[2] = {0, 0}, b[2] = {10, 0}, q[2] = {1, 1}, far[2] = {13, 4};
    double qn[2];
    EXPECT_EQ(GeometryEuclidean::segment_point_dist_2d(a, b, q), 1.0);
    GeometryEuclidean::segment_point_near_2d(a, b, q, qn, &dist, &t);
    EXPECT_EQ(dist, 1.0);
    EXPECT_EQ(qn[0], 1.0);
    EXPECT_EQ(t, 0.1);
    GeometryEuclidean::segment_point_near_2d(a, b, far, qn, &dist, &t);
    EXPECT_EQ(dist, 5.0);
    EXPECT_EQ(t, 1.0);
    EXPECT_EQ(GeometryEuclidean::segment_point_dist_2d(a, b, far), 5.0);
    EXPECT_EQ(GeometryEuclidean::segment_point_dist_2d(a, a, far), std::hypot(13.0, 4.0));
}

TEST(GeometryEuclideanPoints, DistancesBetweenSegments)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0};
    const double q1[3] = {0, 1, 1}, q2[3] = {1, 1, 1};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::segments_dist_3d_A<double>(p1, p2, q1, q2), std::sqrt(2.0));
    const double r1[3] = {0.5, -1, 1}, r2[3] = {0.5, 1, 1};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::segments_dist_3d_A<double>(p1, p2, r1, r2), 1.0);
    // Closest points at the ends: (1, 0, 0) and (3, 0, 0)..(3, 5, 0).
    const double s1[3] = {3, 0, 0}, s2[3] = {3, 5, 0};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::segments_dist_3d_A<double>(p1, p2, s1, s2), 2.0);
    const float f1[3] = {0, 0, 0}, f2[3] = {1, 0, 0}, g1[3] = {0.5f, -1, 1}, g2[3] = {0.5f, 1, 1};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::segments_dist_3d_A<float>(f1, f2, g1, g2), 1.0);

    const double a1[2] = {0, 0}, a2[2] = {4, 0}, b1[2] = {2, 1}, b2[2] = {2, 5};
    EXPECT_NEAR(GeometryEuclidean::segments_dist_2d(a1, a2, b1, b2), 1.0, 1e-14);
    const double c1[2] = {1, 3}, c2[2] = {3, 3};
    EXPECT_NEAR(GeometryEuclidean::segments_dist_2d(a1, a2, c1, c2), 3.0, 1e-14);
}

TEST(GeometryEuclideanPoints, IntervalOverlap)
{
    int ival = -1;
    double r1 = -1, r2 = -1;
    GeometryEuclidean::segments_int_1d(3, 1, 2, 5, &ival, &r1, &r2);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(r1, 2.0);
    EXPECT_EQ(r2, 3.0);
    GeometryEuclidean::segments_int_1d(0, 1, 2, 3, &ival, &r1, &r2);
    EXPECT_EQ(ival, 0);
    EXPECT_EQ(r1, 0.0);
    EXPECT_EQ(r2, 0.0);
    GeometryEuclidean::segments_int_1d(0, 2, 2, 3, &ival, &r1, &r2);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(r1, 2.0);
}

TEST(GeometryEuclideanPoints, SegmentIntersections)
{
    const double p1[2] = {0, 0}, p2[2] = {2, 2}, q1[2] = {0, 2}, q2[2] = {2, 0};
    int ival = -1;
    double p[2];
    GeometryEuclidean::segments_int_2d(p1, p2, q1, q2, &ival, p);
    EXPECT_EQ(ival, 1);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
    const double r1[2] = {0, 0}, r2[2] = {1, 1}, s1[2] = {3, 0}, s2[2] = {4, -1};
    GeometryEuclidean::segments_int_2d(r1, r2, s1, s2, &ival, p);
    EXPECT_EQ(ival, 0);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
    // Touching at an end point counts.
    const double t1[2] = {2, 2}, t2[2] = {3, 0};
    GeometryEuclidean::segments_int_2d(p1, p2, t1, t2, &ival, p);
    EXPECT_EQ(ival, 1);
    // Overlapping collinear segments meet only where the origin lies on both.
    const double c1[2] = {1, 1}, c2[2] = {3, 3};
    GeometryEuclidean::segments_int_2d(p1, p2, c1, c2, &ival, p);
    EXPECT_EQ(ival, 0);
    const double d1[2] = {-1, -1};
    GeometryEuclidean::segments_int_2d(p1, p2, d1, c1, &ival, p);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(p[0], 0.0);
}
