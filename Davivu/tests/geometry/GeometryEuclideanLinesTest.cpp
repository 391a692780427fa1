#include "geometry/GeometryEuclidean.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using geometry_test::pi;
using geometry_test::Array;

struct Euclidean : GeometryEuclidean {
    using GeometryEuclidean::d_epsilon;
    using GeometryEuclidean::d_huge;
};

} // namespace

TEST(GeometryEuclideanLines, Constants)
{
    EXPECT_EQ(Euclidean::d_epsilon(), std::ldexp(1.0, -52));
    EXPECT_EQ(Euclidean::d_huge(), std::numeric_limits<double>::infinity());
}

TEST(GeometryEuclideanLines, PointAgainstAnExplicitLine)
{
    const double p1[2] = {0, 0}, p2[2] = {2, 0}, p[2] = {1, 3};
    double pn[2], dist, t;
    GeometryEuclidean::line_exp_point_near_2d(p1, p2, p, pn, &dist, &t);
    EXPECT_EQ(pn[0], 1.0);
    EXPECT_EQ(pn[1], 0.0);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(dist, 3.0);
    EXPECT_EQ(GeometryEuclidean::line_exp_point_dist_2d(p1, p2, p), 3.0);
    EXPECT_EQ(GeometryEuclidean::line_exp_point_dist_signed_2d(p1, p2, p), -3.0);
    EXPECT_TRUE(GeometryEuclidean::halfplane_contains_point_2d(p1, p2, p));
    const double below[2] = {1, -3};
    EXPECT_FALSE(GeometryEuclidean::halfplane_contains_point_2d(p1, p2, below));
    Array n(GeometryEuclidean::line_exp_normal_2d(p1, p2));
    EXPECT_EQ(n[0], 0.0);
    EXPECT_EQ(n[1], -1.0);
    double n2[2];
    GeometryEuclidean::line_exp_normal_2d(p1, p1, n2);
    EXPECT_EQ(n2[0], 0.0);
    EXPECT_EQ(n2[1], 0.0);
    Array foot(GeometryEuclidean::line_exp_perp_2d(p1, p2, p));
    EXPECT_EQ(foot[0], 1.0);
    EXPECT_EQ(foot[1], 0.0);
}

TEST(GeometryEuclideanLines, DegenerateExplicitLines)
{
    const double p1[2] = {1, 1}, p[2] = {4, 5};
    EXPECT_EQ(GeometryEuclidean::line_exp_point_dist_2d(p1, p1, p), 5.0);
    double pn[2] = {9, 9}, dist = 9, t = 9;
    testing::internal::CaptureStdout();
    GeometryEuclidean::line_exp_point_near_2d(p1, p1, p, pn, &dist, &t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINE_EXP_POINT_NEAR_2D - Fatal error!\n  The points P1 and P2 are identical.\n");
    EXPECT_EQ(pn[0], 9.0);
    const double q1[3] = {1, 1, 1}, q[3] = {1, 4, 5};
    double qn[3];
    EXPECT_EQ(GeometryEuclidean::line_exp_point_near_3d<double>(q1, q1, q, qn), 5.0);
    EXPECT_EQ(qn[1], 1.0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::line_exp_point_near_3d(q1, q1, q, qn, &dist, &t);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINE_EXP_POINT_NEAR_3D - Fatal error!\n  The points P1 and P2 are identical.\n");
    testing::internal::CaptureStdout();
    Array foot(GeometryEuclidean::line_exp_perp_2d(p1, p1, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINE_EXP_PERP_2D - Fatal error!\n  The points P1 and P2 are identical.\n");
    double a = 7, b = 7, c = 7;
    testing::internal::CaptureStdout();
    GeometryEuclidean::line_exp2imp_2d(p1, p1, &a, &b, &c);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINE_EXP2IMP_2D - Fatal error!\n  P1 = P2\n  P1 = 1 1\n  P2 = 1 1\n");
    EXPECT_EQ(a, 7.0);
}

TEST(GeometryEuclideanLines, SpaceNearestPointsInBothPrecisions)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {2, 0, 0}, p[3] = {1, 3, 4};
    double pn[3], dist, t;
    GeometryEuclidean::line_exp_point_near_3d(p1, p2, p, pn, &dist, &t);
    EXPECT_EQ(t, 0.5);
    EXPECT_EQ(dist, 5.0);
    EXPECT_EQ(GeometryEuclidean::line_exp_point_dist_3d<double>(p1, p2, p), 5.0);
    const float f1[3] = {0.1f, 0.2f, 0.3f}, f2[3] = {1.7f, -0.4f, 2.2f}, f[3] = {3.3f, 1.1f, -0.7f};
    float fn[3];
    const double df = GeometryEuclidean::line_exp_point_near_3d<float>(f1, f2, f, fn);
    EXPECT_EQ(df, static_cast<double>(static_cast<float>(df)));
    EXPECT_EQ(GeometryEuclidean::line_exp_point_dist_3d<float>(f1, f2, f), df);
    const double d1[3] = {0.1f, 0.2f, 0.3f}, d2[3] = {1.7f, -0.4f, 2.2f}, d[3] = {3.3f, 1.1f, -0.7f};
    EXPECT_NEAR(df, GeometryEuclidean::line_exp_point_dist_3d<double>(d1, d2, d), 1e-5);
}

TEST(GeometryEuclideanLines, FormConversions)
{
    const double p1[2] = {1, 2}, p2[2] = {4, 6};
    double a, b, c;
    GeometryEuclidean::line_exp2imp_2d(p1, p2, &a, &b, &c);
    EXPECT_EQ(a, 4.0);
    EXPECT_EQ(b, -3.0);
    EXPECT_EQ(c, 4.0 * 2 - 1 * 6);
    EXPECT_EQ(a * p2[0] + b * p2[1] + c, 0.0);
    double f, g, x0, y0;
    GeometryEuclidean::line_exp2par_2d(p1, p2, &f, &g, &x0, &y0);
    EXPECT_DOUBLE_EQ(f, 0.6);
    EXPECT_DOUBLE_EQ(g, 0.8);
    EXPECT_EQ(x0, 1.0);
    GeometryEuclidean::line_exp2par_2d(p1, p1, &f, &g, &x0, &y0);
    EXPECT_EQ(f, 0.0);
    double h, z0;
    const double q1[3] = {1, 2, 3};
    GeometryEuclidean::line_exp2par_3d(q1, q1, &f, &g, &h, &x0, &y0, &z0);
    EXPECT_EQ(f, 0.0);
    EXPECT_EQ(g, 0.0);
    EXPECT_EQ(h, 0.0);
    EXPECT_EQ(z0, 3.0);

    double e1[2], e2[2];
    GeometryEuclidean::line_imp2exp_2d(1, 2, -5, e1, e2);
    EXPECT_DOUBLE_EQ(e1[0], 1.0);
    EXPECT_DOUBLE_EQ(e1[1], 2.0);
    EXPECT_DOUBLE_EQ(e2[0], 2.0);
    EXPECT_DOUBLE_EQ(e2[1], 1.5);
    GeometryEuclidean::line_imp2exp_2d(2, 1, -5, e1, e2); // |A| > |B|
    EXPECT_NEAR(2 * e2[0] + e2[1] - 5, 0.0, 1e-14);
    EXPECT_FALSE(e1[0] == e2[0] && e1[1] == e2[1]);
    // Through the origin: two distinct points of the line.
    GeometryEuclidean::line_imp2exp_2d(1, -1, 0, e1, e2);
    EXPECT_EQ(e1[0], 0.0);
    EXPECT_NEAR(e2[0] - e2[1], 0.0, 1e-15);
    EXPECT_NEAR(std::hypot(e2[0], e2[1]), 1.0, 1e-15);

    GeometryEuclidean::line_imp2par_2d(0, 2, -4, &f, &g, &x0, &y0);
    EXPECT_EQ(x0, 0.0);
    EXPECT_EQ(y0, 2.0);
    EXPECT_EQ(f, 1.0);
    EXPECT_EQ(g, 0.0);
    GeometryEuclidean::line_par2exp_2d(1, 2, 3, 4, e1, e2);
    EXPECT_EQ(e2[0], 4.0);
    EXPECT_EQ(e2[1], 6.0);
    GeometryEuclidean::line_par2imp_2d(1, 2, 3, 4, &a, &b, &c);
    EXPECT_EQ(a * 3 + b * 4 + c, 0.0);
    EXPECT_EQ(a * 4 + b * 6 + c, 0.0);
}

TEST(GeometryEuclideanLines, ImplicitDistances)
{
    const double p[2] = {1, 3};
    EXPECT_EQ(GeometryEuclidean::line_imp_point_dist_signed_2d(0, -2, 0, p), 3.0);
    EXPECT_EQ(GeometryEuclidean::line_imp_point_dist_2d(0, -2, 0, p), 3.0);
    // y - 1 = 0: the origin's side is negative.
    const double origin[2] = {0, 0};
    EXPECT_EQ(GeometryEuclidean::line_imp_point_dist_signed_2d(0, 1, -1, origin), -1.0);
    EXPECT_TRUE(GeometryEuclidean::line_imp_is_degenerate_2d(0, 0, 1));
    EXPECT_FALSE(GeometryEuclidean::line_imp_is_degenerate_3d(0, 0, 1, 0));
    EXPECT_TRUE(GeometryEuclidean::line_imp_is_degenerate_3d(0, 0, 0, 1));
    const double q[3] = {1, 1, 5};
    EXPECT_EQ(GeometryEuclidean::line_imp_point_dist_3d(0, 0, 2, -4, q), 3.0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::line_imp_point_dist_3d(0, 0, 0, 1, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " \nLINE_IMP_POINT_DIST_3D - Fatal error!\n  A * A + B * B + C * C = 0.\n");
    testing::internal::CaptureStdout();
    GeometryEuclidean::line_imp_point_dist_2d(0, 0, 1, p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINE_IMP_POINT_DIST_2D - Fatal error!\n  A * A + B * B = 0.\n");
}

TEST(GeometryEuclideanLines, ParametricDistancesAndBisectors)
{
    const double p[2] = {3, 4};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::line_par_point_dist_2d(1, 0, 0, 0, p), 4.0);
    EXPECT_DOUBLE_EQ(GeometryEuclidean::line_par_point_dist_2d(0, 3, 0, 0, p), 3.0);
    const double q[3] = {7, 0, 5};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::line_par_point_dist_3d(1, 0, 0, 0, 0, 0, q), 5.0);
    EXPECT_DOUBLE_EQ(GeometryEuclidean::line_par_point_dist_3d(5, 0, 0, 0, 0, 0, q), 5.0);
    const double p1[2] = {0, 0}, p2[2] = {2, 2};
    double a, b, c;
    GeometryEuclidean::points_bisect_line_imp_2d(p1, p2, &a, &b, &c);
    EXPECT_EQ(a * 1 + b * 1 + c, 0.0);     // the midpoint lies on it
    EXPECT_EQ(a * 2 + b * 0 + c, 0.0);     // and so does (2, 0)
    double r1, r2, r3, r4;
    GeometryEuclidean::points_bisect_line_par_2d(p1, p2, &r1, &r2, &r3, &r4);
    EXPECT_EQ(r1, 1.0);
    EXPECT_EQ(r2, 1.0);
    EXPECT_EQ(r3, -2.0);
    EXPECT_EQ(r4, 2.0);
}

TEST(GeometryEuclideanLines, ExplicitIntersections)
{
    const double o[2] = {0, 0}, ex[2] = {1, 0}, a[2] = {2, -1}, b[2] = {2, 1};
    int ival = -9;
    double p[2];
    GeometryEuclidean::lines_exp_int_2d(o, ex, a, b, &ival, p);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_EQ(p[1], 0.0);
    const double c[2] = {0, 1}, d[2] = {1, 1};
    GeometryEuclidean::lines_exp_int_2d(o, ex, c, d, &ival, p);
    EXPECT_EQ(ival, 0);
    EXPECT_EQ(p[0], 0.0);
    const double e[2] = {5, 0}, f[2] = {-3, 0};
    GeometryEuclidean::lines_exp_int_2d(o, ex, e, f, &ival, p);
    EXPECT_EQ(ival, 2);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_EQ(p[1], 0.0);
    const double pt[2] = {3, 1}, off[2] = {3, 2};
    GeometryEuclidean::lines_exp_int_2d(pt, pt, c, d, &ival, p);
    EXPECT_EQ(ival, 1);
    EXPECT_EQ(p[0], 3.0);
    EXPECT_EQ(p[1], 1.0);
    GeometryEuclidean::lines_exp_int_2d(off, off, c, d, &ival, p);
    EXPECT_EQ(ival, 0);
    GeometryEuclidean::lines_exp_int_2d(c, d, pt, pt, &ival, p);
    EXPECT_EQ(ival, 1);
    GeometryEuclidean::lines_exp_int_2d(pt, pt, pt, pt, &ival, p);
    EXPECT_EQ(ival, 1);
    GeometryEuclidean::lines_exp_int_2d(pt, pt, off, off, &ival, p);
    EXPECT_EQ(ival, 0);
    EXPECT_TRUE(GeometryEuclidean::lines_exp_parallel_2d(o, ex, c, d));
    EXPECT_FALSE(GeometryEuclidean::lines_exp_parallel_2d(o, ex, a, b));
}

TEST(GeometryEuclideanLines, ImplicitIntersections)
{
    int ival = 9;
    double p[2] = {5, 5};
    GeometryEuclidean::lines_imp_int_2d(0, 0, 1, 0, 0, 1, &ival, p);
    EXPECT_EQ(ival, -1);
    EXPECT_EQ(p[0], 0.0);
    GeometryEuclidean::lines_imp_int_2d(1, 0, 1, 0, 0, 1, &ival, p);
    EXPECT_EQ(ival, -2);
    GeometryEuclidean::lines_imp_int_2d(1, 1, -2, 1, -1, 0, &ival, p);
    EXPECT_EQ(ival, 1);
    EXPECT_DOUBLE_EQ(p[0], 1.0);
    EXPECT_DOUBLE_EQ(p[1], 1.0);
    GeometryEuclidean::lines_imp_int_2d(1, 1, -2, 2, 2, -4, &ival, p);
    EXPECT_EQ(ival, 2);
    GeometryEuclidean::lines_imp_int_2d(0, 1, -2, 0, 3, -6, &ival, p);
    EXPECT_EQ(ival, 2);
    GeometryEuclidean::lines_imp_int_2d(1, 1, -2, 1, 1, -3, &ival, p);
    EXPECT_EQ(ival, 0);
}

TEST(GeometryEuclideanLines, AnglesBetweenLines)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 2, 0}, mx[3] = {-3, 0, 0};
    EXPECT_NEAR(GeometryEuclidean::lines_exp_angle_3d(o, x, o, y), pi / 2, 1e-15);
    EXPECT_NEAR(GeometryEuclidean::lines_exp_angle_3d(o, x, o, mx), pi, 1e-15);
    EXPECT_NEAR(GeometryEuclidean::lines_exp_angle_nd(o, x, o, y, 3), pi / 2, 1e-15);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GeometryEuclidean::lines_exp_angle_3d(o, o, o, y), -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINES_EXP_ANGLE_3D - Fatal error!\n  One of the lines is degenerate!\n");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GeometryEuclidean::lines_exp_angle_nd(o, x, o, y, 0), -1.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINES_EXP_ANGLE_ND - Fatal error!\n  One of the lines is degenerate!\n");
    EXPECT_NEAR(GeometryEuclidean::lines_imp_angle_2d(1, 0, 5, 0, 1, 7), pi / 2, 1e-15);
    EXPECT_NEAR(GeometryEuclidean::lines_par_angle_2d(1, 0, 0, 0, -2, 0, 5, 5), pi, 1e-15);
    EXPECT_NEAR(GeometryEuclidean::lines_par_angle_3d(1, 0, 0, 0, 0, 0, 0, 0, 4, 1, 1, 1), pi / 2,
                1e-15);
}

TEST(GeometryEuclideanLines, DistancesBetweenLines)
{
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 5}, p4[3] = {0, 2, 5};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::lines_exp_dist_3d(p1, p2, p3, p4), 5.0);
    const double q3[3] = {0, 3, 4}, q4[3] = {7, 3, 4};
    EXPECT_DOUBLE_EQ(GeometryEuclidean::lines_exp_dist_3d(p1, p2, q3, q4), 5.0);
    EXPECT_DOUBLE_EQ(GeometryEuclidean::lines_par_dist_3d(1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 5), 5.0);
    EXPECT_EQ(GeometryEuclidean::lines_imp_dist_2d(1, 0, 0, 0, 1, 0), 0.0);
    EXPECT_DOUBLE_EQ(GeometryEuclidean::lines_imp_dist_2d(0, 1, 0, 0, 2, -6), 3.0);
    // y = 1 and y = 2 written with opposite normals.
    EXPECT_DOUBLE_EQ(GeometryEuclidean::lines_imp_dist_2d(0, 1, -1, 0, -1, 2), 1.0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::lines_imp_dist_2d(0, 0, 1, 0, 1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINES_IMP_DIST_2D - Fatal error!\n  Line 1 is degenerate.\n");
    testing::internal::CaptureStdout();
    GeometryEuclidean::lines_imp_dist_2d(0, 1, 0, 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nLINES_IMP_DIST_2D - Fatal error!\n  Line 2 is degenerate.\n");
}

TEST(GeometryEuclideanLines, ParametricIntersection)
{
    double t1, t2, p[2];
    GeometryEuclidean::lines_par_int_2d(1, 0, 0, 0, 0, 1, 3, -2, &t1, &t2, p);
    EXPECT_EQ(t1, 3.0);
    EXPECT_EQ(t2, 2.0);
    EXPECT_EQ(p[0], 3.0);
    EXPECT_EQ(p[1], 0.0);
    GeometryEuclidean::lines_par_int_2d(1, 0, 0, 0, 2, 0, 0, 1, &t1, &t2, p);
    EXPECT_EQ(t1, 0.0);
    EXPECT_EQ(p[0], 0.0);
}
