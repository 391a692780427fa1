#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using geometry_test::pi;
using geometry_test::inf;
using geometry_test::expectNear3;

const double o[3] = {0, 0, 0}, ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0};

} // namespace

TEST(GeometryEuclideanPlanes, ExplicitForms)
{
    double a, b, c, d;
    GeometryEuclidean::plane_exp2imp_3d(o, ex, ey, &a, &b, &c, &d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 1.0);
    EXPECT_EQ(d, 0.0);
    const double p[3] = {5, 5, -2};
    EXPECT_EQ(GeometryEuclidean::plane_exp_point_dist_3d(o, ex, ey, p), 2.0);
    double n[3];
    GeometryEuclidean::plane_exp_normal_3d(o, ex, ey, n);
    expectNear3(n, 0, 0, 1, 0);
    const double far[3] = {2, 0, 0};
    GeometryEuclidean::plane_exp_normal_3d(o, ex, far, n);
    expectNear3(n, 0, 0, 0, 0);
    double pp[3], pn[3];
    const double q1[3] = {1, 1, 1}, q2[3] = {3, 1, 1}, q3[3] = {1, 1, 4};
    EXPECT_TRUE(GeometryEuclidean::plane_exp2normal_3d(q1, q2, q3, pp, pn));
    expectNear3(pp, 1, 1, 1, 0);
    expectNear3(pn, 0, -1, 0, 0);
    EXPECT_FALSE(GeometryEuclidean::plane_exp2normal_3d(o, ex, far, pp, pn));
    expectNear3(pn, 0, 0, 0, 0);
}

TEST(GeometryEuclideanPlanes, ImplicitAndNormalForms)
{
    const double origin[3] = {0, 0, 0}, high[3] = {0, 0, 3};
    EXPECT_EQ(GeometryEuclidean::plane_imp_point_dist_signed_3d(0, 0, 1, -1, origin), -1.0);
    EXPECT_EQ(GeometryEuclidean::plane_imp_point_dist_signed_3d(0, 0, 1, -1, high), 2.0);
    EXPECT_EQ(GeometryEuclidean::plane_imp_point_dist_signed_3d(0, 0, -1, 1, high), 2.0);
    EXPECT_EQ(GeometryEuclidean::plane_imp_point_dist_3d(0, 0, 2, -2, high), 2.0);
    EXPECT_TRUE(GeometryEuclidean::plane_imp_is_degenerate_3d(0, 0, 0));
    EXPECT_FALSE(GeometryEuclidean::plane_imp_is_degenerate_3d(0, 0, 1e-300));

    double pn[3] = {9, 9, 9};
    EXPECT_FALSE(GeometryEuclidean::plane_imp_point_near_3d(0, 0, 0, 1, high, pn));
    EXPECT_EQ(pn[0], 9.0);
    EXPECT_TRUE(GeometryEuclidean::plane_imp_point_near_3d(1, 1, 0, -2, high, pn));
    expectNear3(pn, 1, 1, 3);

    double pp[3];
    GeometryEuclidean::plane_imp2normal_3d(0, 0, 2, -4, pp, pn);
    expectNear3(pn, 0, 0, 1, 0);
    expectNear3(pp, 0, 0, 2, 0);
    GeometryEuclidean::plane_imp2normal_3d(0, 5, 0, 10, pp, pn);
    expectNear3(pp, 0, -2, 0, 0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::plane_imp2normal_3d(0, 0, 0, 1, pp, pn);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_IMP2NORMAL_3D - Fatal error!\n  The normal vector is null.\n"
              "  Two points coincide, or nearly so.\n");

    double a, b, c, d;
    const double point[3] = {1, 2, 3}, normal[3] = {0, 2, 0};
    GeometryEuclidean::plane_normal2imp_3d(point, normal, &a, &b, &c, &d);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(d, -4.0);
}

TEST(GeometryEuclideanPlanes, FrameFollowsTheTieRules)
{
    double pq[3], pr[3];
    const double up[3] = {0, 0, 1};
    EXPECT_TRUE(GeometryEuclidean::plane_normal_basis_3d(o, up, pq, pr));
    expectNear3(pq, 1, 0, 0, 0);
    expectNear3(pr, 0, 1, 0, 0);
    const double zero[3] = {0, 0, 0};
    pq[0] = 7;
    EXPECT_FALSE(GeometryEuclidean::plane_normal_basis_3d(o, zero, pq, pr));
    EXPECT_EQ(pq[0], 7.0);
    const double tilted[3] = {1, -2, 0.5};
    EXPECT_TRUE(GeometryEuclidean::plane_normal_basis_3d(o, tilted, pq, pr));
    EXPECT_NEAR(GeometryBasic::dvec_dot(3, pq, tilted), 0.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::dvec_dot(3, pr, tilted), 0.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::dvec_dot(3, pq, pr), 0.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::dvec_length(3, pq), 1.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::dvec_length(3, pr), 1.0, 1e-15);
    // Largest y, second x: PQ = (-(-2)... ) written in x and y only.
    EXPECT_EQ(pq[2], 0.0);

    double p1[3], p2[3], p3[3];
    const double base[3] = {1, 1, 1};
    GeometryEuclidean::plane_normal2exp_3d(base, up, p1, p2, p3);
    expectNear3(p1, 1, 1, 1, 0);
    expectNear3(p2, 2, 1, 1, 0);
    expectNear3(p3, 1, 2, 1, 0);
    GeometryEuclidean::plane_imp2exp_3d(0, 0, 1, -5, p1, p2, p3);
    EXPECT_EQ(p1[2], 5.0);
    EXPECT_EQ(p2[2], 5.0);
    EXPECT_EQ(p3[2], 5.0);
}

TEST(GeometryEuclideanPlanes, PlaneCoordinatesAndOrthogonalProjections)
{
    const double p1[3] = {1, 1, 0}, p2[3] = {3, 1, 0}, p3[3] = {5, 4, 0};
    const double pts[6] = {4, 3, 7, 1, 1, -2};
    double alpha[2], beta[2];
    GeometryEuclidean::plane_exp_pro2(p1, p2, p3, 2, pts, alpha, beta);
    EXPECT_DOUBLE_EQ(alpha[0], 3.0);
    EXPECT_DOUBLE_EQ(beta[0], 2.0);
    EXPECT_DOUBLE_EQ(alpha[1], 0.0);
    EXPECT_DOUBLE_EQ(beta[1], 0.0);
    double proj[6];
    EXPECT_TRUE(GeometryEuclidean::plane_exp_pro3(p1, p2, p3, 2, pts, proj));
    expectNear3(proj, 4, 3, 0);
    expectNear3(proj + 3, 1, 1, 0);
    const double line[3] = {5, 1, 0};
    double untouched[6] = {8, 8, 8, 8, 8, 8};
    EXPECT_FALSE(GeometryEuclidean::plane_exp_pro3(p1, p2, line, 2, pts, untouched));
    EXPECT_EQ(untouched[0], 8.0);
}

TEST(GeometryEuclideanPlanes, CentralProjectionThroughAFocus)
{
    const double focus[3] = {0, 0, 10};
    const double objects[15] = {1, 0, 5, 2, 0, 0, 1, 0, -5, 1, 0, 20, 0, 0, 10};
    double proj[15];
    int ivis[5];
    GeometryEuclidean::plane_exp_project_3d(o, ex, ey, focus, 5, objects, proj, ivis);
    EXPECT_EQ(ivis[0], 1);
    expectNear3(proj, 2, 0, 0, 1e-13);
    EXPECT_EQ(ivis[1], 2);
    expectNear3(proj + 3, 2, 0, 0, 1e-13);
    EXPECT_EQ(ivis[2], 3);
    expectNear3(proj + 6, 2.0 / 3, 0, 0, 1e-13);
    EXPECT_EQ(ivis[3], -1);
    expectNear3(proj + 9, -1, 0, 0, 1e-13);
    EXPECT_EQ(ivis[4], 0); // the object point is the focus
    expectNear3(proj + 12, 0, 0, 0, 0);

    const double onPlane[3] = {3, 3, 0};
    GeometryEuclidean::plane_exp_project_3d(o, ex, ey, onPlane, 1, objects, proj, ivis);
    EXPECT_EQ(ivis[0], 0);
    expectNear3(proj, 3, 3, 0, 0);
}

TEST(GeometryEuclideanPlanes, GridOfTwentyFivePoints)
{
    std::vector<double> cor3(3 * 25);
    std::vector<int> lines(60);
    int ncor3 = 0, lineNum = 0, ierror = -1;
    GeometryEuclidean::plane_exp_grid_3d(o, ex, ey, &ncor3, &lineNum, cor3.data(), lines.data(), 25,
                                         60, &ierror);
    EXPECT_EQ(ierror, 0);
    EXPECT_EQ(ncor3, 25);
    EXPECT_EQ(lineNum, 60);
    // Row r, column c at (c / 4, r / 4, 0) over the unit square.
    expectNear3(&cor3[3 * 7], 0.5, 0.25, 0, 0);
    expectNear3(&cor3[3 * 24], 1, 1, 0, 0);
    EXPECT_EQ(std::vector<int>(lines.begin(), lines.begin() + 6), (std::vector<int>{1, 6, 11, 16, 21, -1}));
    EXPECT_EQ(std::vector<int>(lines.begin() + 30, lines.begin() + 36),
              (std::vector<int>{1, 2, 3, 4, 5, -1}));

    ncor3 = 0, lineNum = 0;
    GeometryEuclidean::plane_exp_grid_3d(o, ex, ey, &ncor3, &lineNum, cor3.data(), lines.data(), 25,
                                         59, &ierror);
    EXPECT_EQ(ierror, 2);
    EXPECT_EQ(lineNum, 59);
    ncor3 = 0, lineNum = 0;
    GeometryEuclidean::plane_exp_grid_3d(o, ex, ey, &ncor3, &lineNum, cor3.data(), lines.data(), 24,
                                         60, &ierror);
    EXPECT_EQ(ierror, 1);
    EXPECT_EQ(ncor3, 0);

    // A second grid spans the coordinate range of the points already there.
    std::vector<double> more(3 * 27);
    more[0] = 2, more[1] = -1, more[2] = 0;
    more[3] = 4, more[4] = 3, more[5] = 0;
    std::vector<int> l2(60);
    ncor3 = 2, lineNum = 0;
    GeometryEuclidean::plane_exp_grid_3d(o, ex, ey, &ncor3, &lineNum, more.data(), l2.data(), 27, 60,
                                         &ierror);
    EXPECT_EQ(ierror, 0);
    EXPECT_EQ(ncor3, 27);
    expectNear3(&more[3 * 2], 2, -1, 0, 0);
    expectNear3(&more[3 * 26], 4, 3, 0, 0);
    EXPECT_EQ(l2[0], 3);
}

TEST(GeometryEuclideanPlanes, RandomPlanes)
{
    int seed = 314;
    double pp[3], pn[3];
    for (int k = 0; k < 20; ++k) {
        GeometryEuclidean::plane_normal_uniform_3d(&seed, pp, pn);
        ASSERT_LE(GeometryBasic::dvec_length(3, pp), 1.0 + 1e-15);
        ASSERT_NEAR(GeometryBasic::dvec_length(3, pn), 1.0, 1e-14);
        double qp[4], qn[4];
        GeometryEuclidean::plane_normal_uniform_nd(4, &seed, qp, qn);
        ASSERT_LE(GeometryBasic::dvec_length(4, qp), 1.0 + 1e-15);
        ASSERT_NEAR(GeometryBasic::dvec_length(4, qn), 1.0, 1e-14);
    }
    int s = -1;
    double* reset = GeometryBasic::dvec_normal_01(-1, &s);
    EXPECT_EQ(reset, nullptr);
}

TEST(GeometryEuclideanPlanes, DihedralAngles)
{
    EXPECT_EQ(GeometryEuclidean::planes_imp_angle_3d(0, 0, 1, 0, 0, 0, 2, 5), 0.0);
    EXPECT_NEAR(GeometryEuclidean::planes_imp_angle_3d(0, 0, 1, 0, 1, 0, 0, 0), pi / 2, 1e-15);
    EXPECT_EQ(GeometryEuclidean::planes_imp_angle_3d(0, 0, 0, 0, 1, 0, 0, 0), inf);
    const double ez[3] = {0, 0, 1};
    EXPECT_NEAR(GeometryEuclidean::planes_exp_angle_3d(o, ex, ey, o, ex, ez), pi / 2, 1e-15);
}

TEST(GeometryEuclideanPlanes, ParametricLineAgainstImplicitPlane)
{
    double p[3];
    EXPECT_TRUE(GeometryEuclidean::plane_imp_line_par_int_3d(0, 0, 1, 0, 1, 2, 3, 0, 0, -1, p));
    expectNear3(p, 1, 2, 0, 0);
    EXPECT_FALSE(GeometryEuclidean::plane_imp_line_par_int_3d(0, 0, 1, 0, 1, 2, 3, 1, 0, 0, p));
    expectNear3(p, 0, 0, 0, 0);
    EXPECT_TRUE(GeometryEuclidean::plane_imp_line_par_int_3d(0, 0, 1, 0, 1, 2, 0, 1, 0, 0, p));
    expectNear3(p, 1, 2, 0, 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GeometryEuclidean::plane_imp_line_par_int_3d(0, 0, 0, 1, 1, 2, 3, 1, 0, 0, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_IMP_LINE_PAR_INT_3D - Fatal error!\n  The plane normal vector is null.\n");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GeometryEuclidean::plane_imp_line_par_int_3d(0, 0, 1, 0, 1, 2, 3, 0, 0, 0, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_IMP_LINE_PAR_INT_3D - Fatal error!\n  The line direction vector is null.\n");
}

TEST(GeometryEuclideanPlanes, ExplicitLineAgainstNormalPlane)
{
    const double pp[3] = {0, 0, 1};
    double normal[3] = {0, 0, 2};
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1};
    double pint[3];
    EXPECT_EQ(GeometryEuclidean::plane_normal_line_exp_int_3d(pp, normal, a, b, pint), 1);
    expectNear3(pint, 1, 1, 1);
    expectNear3(normal, 0, 0, 1, 0);
    const double c[3] = {5, 0, 0};
    EXPECT_EQ(GeometryEuclidean::plane_normal_line_exp_int_3d(pp, normal, a, c, pint), 0);
    EXPECT_EQ(pint[0], inf);
    const double d[3] = {0, 0, 1}, e[3] = {3, 4, 1};
    EXPECT_EQ(GeometryEuclidean::plane_normal_line_exp_int_3d(pp, normal, d, e, pint), 2);
    expectNear3(pint, 0, 0, 1, 0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::plane_normal_line_exp_int_3d(pp, normal, a, a, pint);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_NORMAL_LINE_EXP_INT_3D - Fatal error!\n  The line is degenerate.\n");
    double zero[3] = {0, 0, 0};
    testing::internal::CaptureStdout();
    GeometryEuclidean::plane_normal_line_exp_int_3d(pp, zero, a, b, pint);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_NORMAL_LINE_EXP_INT_3D - Fatal error!\n"
              "  The normal vector of the plane is degenerate.\n");
}

TEST(GeometryEuclideanPlanes, SegmentNearestToAPlane)
{
    double dist = -1, pnp[3], pnl[3];
    const double a[3] = {0, 0, -3}, b[3] = {0, 0, -1}, c[3] = {0, 0, 5}, z[3] = {0, 0, 0};
    GeometryEuclidean::plane_imp_segment_near_3d(a, b, 0, 0, 1, 0, &dist, pnp, pnl);
    EXPECT_EQ(dist, 1.0);
    expectNear3(pnl, 0, 0, -1, 0);
    expectNear3(pnp, 0, 0, 0, 0);
    GeometryEuclidean::plane_imp_segment_near_3d(z, c, 0, 0, 1, 0, &dist, pnp, pnl);
    EXPECT_EQ(dist, 0.0);
    expectNear3(pnl, 0, 0, 0, 0);
    expectNear3(pnp, 0, 0, 0, 0);
    const double p[3] = {1, 1, 4}, q[3] = {3, 1, -2};
    GeometryEuclidean::plane_imp_segment_near_3d(p, q, 0, 0, 2, -2, &dist, pnp, pnl);
    EXPECT_EQ(dist, 0.0);
    expectNear3(pnl, 2, 1, 1); // the crossing of z = 1
    GeometryEuclidean::plane_imp_segment_near_3d(p, p, 0, 0, 2, -2, &dist, pnp, pnl);
    EXPECT_EQ(dist, 3.0);
    expectNear3(pnp, 1, 1, 1, 0);
    testing::internal::CaptureStdout();
    GeometryEuclidean::plane_imp_segment_near_3d(p, q, 0, 0, 0, 1, &dist, pnp, pnl);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nPLANE_IMP_SEGMENT_NEAR_3D - Fatal error!\n  Plane normal vector is null.\n");
}

TEST(GeometryEuclideanPlanes, TriangleCutByAPlane)
{
    const double t[9] = {0, 0, -1, 1, 0, 1, 0, 1, 1};
    int num = -1;
    double p[9];
    GeometryEuclidean::plane_imp_triangle_int_3d(0, 0, 1, 0, t, &num, p);
    ASSERT_EQ(num, 2);
    expectNear3(p, 0.5, 0, 0);
    expectNear3(p + 3, 0, 0.5, 0);
    const double touch[9] = {0, 0, 0, 1, 0, 1, 0, 1, 1};
    GeometryEuclidean::plane_imp_triangle_int_3d(0, 0, 1, 0, touch, &num, p);
    ASSERT_EQ(num, 1);
    expectNear3(p, 0, 0, 0, 0);
    const double through[9] = {0, 0, 0, 1, 0, 1, 0, 1, -1};
    GeometryEuclidean::plane_imp_triangle_int_3d(0, 0, 1, 0, through, &num, p);
    ASSERT_EQ(num, 2);
    expectNear3(p, 0, 0, 0, 0);
    expectNear3(p + 3, 0.5, 0.5, 0);
    const double pp[3] = {0, 0, 0}, pn[3] = {0, 0, 1};
    EXPECT_EQ(GeometryEuclidean::plane_normal_triangle_int_3d(pp, pn, t, p), 2);
    expectNear3(p + 3, 0, 0.5, 0);
    const double away[9] = {0, 0, 1, 1, 0, 2, 0, 1, 3};
    EXPECT_EQ(GeometryEuclidean::plane_normal_triangle_int_3d(pp, pn, away, p), 0);
}

TEST(GeometryEuclideanPlanes, TriangleNearestToAPlane)
{
    // Every corner but T3 is at height 1: each edge ties with the best distance.
    const double t[9] = {0, 0, 1, 2, 0, 1, 0, 2, 3};
    double dist = -1, pn[18];
    const int count = GeometryEuclidean::plane_imp_triangle_near_3d(t, 0, 0, 1, 0, &dist, pn);
    EXPECT_EQ(dist, 1.0);
    ASSERT_EQ(count, 6);
    expectNear3(pn, 2, 0, 1, 0); // on a tie of T1T2 the second end, T2
    expectNear3(pn + 3, 2, 0, 0, 0);
    expectNear3(pn + 6, 2, 0, 1, 0); // T2T3: T2 is nearer
    expectNear3(pn + 12, 0, 0, 1, 0); // T3T1: T1 is nearer
    expectNear3(pn + 15, 0, 0, 0, 0);
    const double cut[9] = {0, 0, -1, 2, 0, 1, 0, 2, 3};
    EXPECT_EQ(GeometryEuclidean::plane_imp_triangle_near_3d(cut, 0, 0, 1, 0, &dist, pn), 2);
    EXPECT_EQ(dist, 0.0);
}

TEST(GeometryEuclideanPlanes, HalfSpaceClip)
{
    const double t[9] = {0, 0, 0, 2, 0, 0, 0, 2, 0};
    double p[12];
    ASSERT_EQ(GeometryEuclidean::halfspace_triangle_int_3d(-1, 1, 1, t, p), 3);
    expectNear3(p, 0, 0, 0, 0);
    expectNear3(p + 3, 1, 0, 0);
    expectNear3(p + 6, 0, 1, 0);
    EXPECT_EQ(GeometryEuclidean::halfspace_triangle_int_3d(1, 1, 1, t, p), 0);
    ASSERT_EQ(GeometryEuclidean::halfspace_triangle_int_3d(-1, -1, -1, t, p), 3);
    expectNear3(p + 6, 0, 2, 0, 0);
    EXPECT_EQ(GeometryEuclidean::halfspace_triangle_int_3d(-1, -1, 1, t, p), 4);

    const double pp[3] = {0, 0, 1}, pn[3] = {0, 0, 1};
    const double tt[9] = {0, 0, 0, 1, 0, 2, 0, 1, 2};
    ASSERT_EQ(GeometryEuclidean::halfspace_norm_triangle_int_3d(pp, pn, tt, p), 3);
    expectNear3(p, 0, 0, 0, 0);
    expectNear3(p + 3, 0.5, 0, 1);
    expectNear3(p + 6, 0, 0.5, 1);
    ASSERT_EQ(GeometryEuclidean::halfspace_imp_triangle_int_3d(0, 0, 1, -1, tt, p), 3);
    expectNear3(p + 3, 0.5, 0, 1);
}
