#include "geometry/Geometry.h"
#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryShapes.h"
#include "geometry/GeometryUnclassified.h"
#include "geometry/GeometryVolumes.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace {

using geometry_test::pi;

struct Basic : GeometryBasic {
    using GeometryBasic::minabs;
    using GeometryBasic::minquad;
    using GeometryBasic::parabola_ex;
    using GeometryBasic::s_len_trim;
    using GeometryBasic::timestring;
};

} // namespace

// ---- shared conventions -------------------------------------------------

TEST(GeometryClasses, AssignmentsChangeNothing)
{
    GeometryBasic b1, b2;
    GeometryMatrix m1, m2;
    GeometryEuclidean e1, e2;
    GeometryShapes s1, s2;
    GeometryVolumes v1, v2;
    GeometryUnclassified u1, u2;
    Geometry g1, g2;
    EXPECT_EQ(&(b1 = b2), &b1);
    EXPECT_EQ(&(b1 = std::move(b2)), &b1);
    EXPECT_EQ(&(m1 = m2), &m1);
    EXPECT_EQ(&(m1 = std::move(m2)), &m1);
    EXPECT_EQ(&(e1 = e2), &e1);
    EXPECT_EQ(&(e1 = std::move(e2)), &e1);
    EXPECT_EQ(&(s1 = s2), &s1);
    EXPECT_EQ(&(s1 = std::move(s2)), &s1);
    EXPECT_EQ(&(v1 = v2), &v1);
    EXPECT_EQ(&(v1 = std::move(v2)), &v1);
    EXPECT_EQ(&(u1 = u2), &u1);
    EXPECT_EQ(&(u1 = std::move(u2)), &u1);
    EXPECT_EQ(&(g1 = g2), &g1);
    EXPECT_EQ(&(g1 = std::move(g2)), &g1);
}

TEST(GeometryClasses, TitleLengthIgnoresTrailingBlanksOnly)
{
    EXPECT_EQ(Basic::s_len_trim(""), 0);
    EXPECT_EQ(Basic::s_len_trim("    "), 0);
    EXPECT_EQ(Basic::s_len_trim(nullptr), 0);
    EXPECT_EQ(Basic::s_len_trim("  ab  "), 4);
    EXPECT_EQ(Basic::s_len_trim("ab\t"), 3);
}

TEST(GeometryClasses, BlankTitlePrintsNoTitleLine)
{
    const double a[1] = {2.0};
    testing::internal::CaptureStdout();
    GeometryBasic::dvec_print(1, a, "   ");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n     0           2\n");
    testing::internal::CaptureStdout();
    GeometryBasic::dvec_print(1, a, "  V:");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n  V:\n\n     0           2\n");
}

TEST(GeometryClasses, TimeStringHasDayMonthYearAndClock)
{
    char* s = Basic::timestring();
    ASSERT_NE(s, nullptr);
    const std::string text(s);
    delete[] s;
    // e.g. "17 December 2026 11:00:16 AM"
    ASSERT_GE(text.size(), 22u);
    EXPECT_TRUE(text.find(" AM") != std::string::npos || text.find(" PM") != std::string::npos);
    EXPECT_EQ(text[text.size() - 9], ':');
    EXPECT_EQ(text[text.size() - 6], ':');
}

// ---- scalars ------------------------------------------------------------

TEST(GeometryBasicScalars, RoundingSignsAndSwaps)
{
    EXPECT_EQ(GeometryBasic::d_nint(2.5), 3);
    EXPECT_EQ(GeometryBasic::d_nint(-2.5), -3);
    EXPECT_EQ(GeometryBasic::d_nint(-0.4), 0);
    EXPECT_EQ(GeometryBasic::d_sign(0.0), 1.0);
    EXPECT_EQ(GeometryBasic::d_sign(-3.0), -1.0);
    EXPECT_EQ(GeometryBasic::i_sign(0), 1);
    EXPECT_EQ(GeometryBasic::i_sign(-3), -1);
    EXPECT_EQ(GeometryBasic::d_max(1.0, 2.0), 2.0);
    EXPECT_EQ(GeometryBasic::d_min(1.0, 2.0), 1.0);
    EXPECT_EQ(GeometryBasic::i_max(4, -2), 4);
    EXPECT_EQ(GeometryBasic::i_min(4, -2), -2);
    EXPECT_EQ(GeometryBasic::d_pi(), pi);
    double x = 1.0, y = 2.0;
    GeometryBasic::d_swap(&x, &y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 1.0);
    int i = 1, j = 2;
    GeometryBasic::i_swap(&i, &j);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(j, 1);
}

TEST(GeometryBasicScalars, RemaindersAreNonNegative)
{
    EXPECT_EQ(GeometryBasic::d_modp(-1.0, 3.0), 2.0);
    EXPECT_EQ(GeometryBasic::d_modp(5.0, -3.0), 2.0);
    EXPECT_DOUBLE_EQ(GeometryBasic::d_modp(1e12 + 1.0, 2.0), 1.0); // quotient beyond an int
    EXPECT_EQ(GeometryBasic::i_modp(-7, 3), 2);
    EXPECT_EQ(GeometryBasic::i_modp(7, -3), 1);
    EXPECT_EQ(GeometryBasic::i_wrap(7, 1, 5), 2);
    EXPECT_EQ(GeometryBasic::i_wrap(123, 4, 4), 4);
    EXPECT_EQ(GeometryBasic::i_wrap(0, 5, 1), 5);
}

TEST(GeometryBasicScalars, ZeroDivisorGivesFatalReport)
{
    testing::internal::CaptureStdout();
    GeometryBasic::d_modp(1.0, 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nD_MODP - Fatal error!\n  D_MODP ( X, Y ) called with Y = 0\n");
    testing::internal::CaptureStdout();
    GeometryBasic::i_modp(1, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nI_MODP - Fatal error!\n  I_MODP ( I, J ) called with J = 0\n");
}

TEST(GeometryBasicScalars, DoubleFactorial)
{
    EXPECT_EQ(GeometryBasic::i_factorial2(-3), 1);
    EXPECT_EQ(GeometryBasic::i_factorial2(1), 1);
    EXPECT_EQ(GeometryBasic::i_factorial2(7), 105);
    EXPECT_EQ(GeometryBasic::i_factorial2(8), 384);
}

TEST(GeometryBasicScalars, AngleConversions)
{
    EXPECT_DOUBLE_EQ(GeometryBasic::degrees_to_radians(180.0), pi);
    EXPECT_DOUBLE_EQ(GeometryBasic::radians_to_degrees(pi / 2.0), 90.0);
    EXPECT_DOUBLE_EQ(GeometryBasic::dms_to_radians(30, 30, 0), 30.5 / 180.0 * pi);
    int d, m, s;
    GeometryBasic::radians_to_dms(-pi / 4.0, &d, &m, &s);
    EXPECT_EQ(d, -45);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0);
    GeometryBasic::radians_to_dms(pi / 6.0, &d, &m, &s);
    EXPECT_EQ(d, 29);
    EXPECT_EQ(m, 59);
    EXPECT_EQ(s, 59);
}

TEST(GeometryBasicScalars, TrigonometryInDegrees)
{
    EXPECT_NEAR(GeometryBasic::cos_deg(60.0), 0.5, 1e-15);
    EXPECT_NEAR(GeometryBasic::sin_deg(30.0), 0.5, 1e-15);
    EXPECT_NEAR(GeometryBasic::tan_deg(45.0), 1.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::cot_deg(45.0), 1.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::cot_rad(pi / 4.0), 1.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::csc_deg(30.0), 2.0, 1e-14);
    EXPECT_NEAR(GeometryBasic::sec_deg(60.0), 2.0, 1e-14);
    EXPECT_NEAR(GeometryBasic::haversine(pi), 1.0, 1e-15);
}

TEST(GeometryBasicScalars, ClampedInverseTrigonometry)
{
    EXPECT_EQ(GeometryBasic::arc_cosine(1.0000001), 0.0);
    EXPECT_EQ(GeometryBasic::arc_cosine(-2.0), pi);
    EXPECT_EQ(GeometryBasic::arc_sine(2.0), pi / 2.0);
    EXPECT_EQ(GeometryBasic::arc_sine(-2.0), -pi / 2.0);
    EXPECT_DOUBLE_EQ(GeometryBasic::arc_cosine(0.5), std::acos(0.5));
}

struct Atan4Case { double y, x, value; };

class GeometryBasicAtan4 : public ::testing::TestWithParam<Atan4Case> {};

TEST_P(GeometryBasicAtan4, FullCircle)
{
    EXPECT_NEAR(GeometryBasic::atan4(GetParam().y, GetParam().x), GetParam().value, 1e-14);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, GeometryBasicAtan4, ::testing::Values(
    Atan4Case{0, 0, 0}, Atan4Case{-1, 0, 3 * pi / 2}, Atan4Case{1, 0, pi / 2},
    Atan4Case{0, -1, pi}, Atan4Case{0, 1, 0}, Atan4Case{-1, 1, 7 * pi / 4},
    Atan4Case{1, 1, pi / 4}, Atan4Case{1, -1, 3 * pi / 4}, Atan4Case{-1, -1, 5 * pi / 4},
    Atan4Case{NAN, 1, 0}));

TEST(GeometryBasicScalars, SinePowerIntegral)
{
    EXPECT_NEAR(GeometryBasic::sin_power_int(0.0, pi, 0), pi, 1e-15);
    EXPECT_NEAR(GeometryBasic::sin_power_int(0.0, pi, 1), 2.0, 1e-15);
    EXPECT_NEAR(GeometryBasic::sin_power_int(0.0, pi, 2), pi / 2.0, 1e-14);
    EXPECT_NEAR(GeometryBasic::sin_power_int(0.0, pi, 3), 4.0 / 3.0, 1e-14);
    testing::internal::CaptureStdout();
    GeometryBasic::sin_power_int(0.0, 1.0, -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nSIN_POWER_INT - Fatal error!\n  Power N < 0.\n");
}

TEST(GeometryBasicMinimisers, ParabolaVertexAndCodes)
{
    double x, y;
    // y = (x - 1)^2 + 2 through x = 0, 2, 3.
    EXPECT_EQ(Basic::parabola_ex(0, 3, 2, 3, 3, 6, &x, &y), 0);
    EXPECT_NEAR(x, 1.0, 1e-14);
    EXPECT_NEAR(y, 2.0, 1e-14);
    EXPECT_EQ(Basic::parabola_ex(1, 4, 2, 4, 3, 4, &x, &y), 3);
    EXPECT_EQ(x, 1.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(Basic::parabola_ex(0, 0, 1, 1, 2, 2, &x, &y), 2);
    EXPECT_EQ(Basic::parabola_ex(0, 0, 0, 1, 2, 2, &x, &y), 1);
}

TEST(GeometryBasicMinimisers, QuadraticMinimum)
{
    double x, y;
    EXPECT_TRUE(Basic::minquad(0, 3, 2, 3, 3, 6, &x, &y));
    EXPECT_NEAR(x, 1.0, 1e-14);
    EXPECT_NEAR(y, 2.0, 1e-14);
    // Downward parabola y = -(x - 1)^2: the lowest of the three points.
    EXPECT_TRUE(Basic::minquad(0, -1, 1, 0, 3, -4, &x, &y));
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, -4.0);
    EXPECT_FALSE(Basic::minquad(0, 0, 0, 1, 2, 2, &x, &y));
}

TEST(GeometryBasicMinimisers, AbsoluteValueMinimum)
{
    double x = 0, y = 0;
    // y = 2 |x - 1| + 1 sampled at 0, 1.5, 3 (unsorted input).
    Basic::minabs(3, 5, 0, 3, 1.5, 2, &x, &y);
    EXPECT_NEAR(x, 1.0, 1e-14);
    EXPECT_NEAR(y, 1.0, 1e-14);
    // Monotone increasing: the left end.
    Basic::minabs(0, 1, 1, 2, 2, 3, &x, &y);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 1.0);
    testing::internal::CaptureStdout();
    Basic::minabs(0, 1, 0, 2, 2, 3, &x, &y);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nMINABS - Fatal error!\n  X values are equal.\n");
}

// ---- angles -------------------------------------------------------------

TEST(GeometryBasicAngles, OppositeSensesAndInteriorAngles)
{
    const double p1[2] = {1, 0}, p2[2] = {0, 0}, p3[2] = {0, 1};
    EXPECT_NEAR(GeometryBasic::angle_deg_2d(p1, p2, p3), 90.0, 1e-12);
    EXPECT_NEAR(GeometryBasic::angle_rad_2d(p1, p2, p3), 3 * pi / 2, 1e-12);
    EXPECT_NEAR(GeometryBasic::anglei_deg_2d(p1, p2, p3), 90.0, 1e-12);
    EXPECT_NEAR(GeometryBasic::anglei_rad_2d(p1, p2, p3), pi / 2, 1e-12);
    EXPECT_NEAR(GeometryBasic::angle_deg_2d(p3, p2, p1), 270.0, 1e-12);
    EXPECT_NEAR(GeometryBasic::anglei_deg_2d(p3, p2, p1), 90.0, 1e-12);
    EXPECT_EQ(GeometryBasic::angle_deg_2d(p2, p2, p3), 0.0);
    EXPECT_EQ(GeometryBasic::angle_rad_2d(p2, p2, p3), 0.0);
}

TEST(GeometryBasicAngles, SpaceAngles)
{
    const double a[3] = {1, 0, 0}, o[3] = {0, 0, 0}, b[3] = {-2, 0, 0}, c[3] = {0, 5, 0};
    EXPECT_EQ(GeometryBasic::angle_rad_3d(o, o, c), 0.0);
    EXPECT_NEAR(GeometryBasic::angle_rad_3d(a, o, b), pi, 1e-15);
    EXPECT_NEAR(GeometryBasic::angle_rad_3d(a, o, c), pi / 2, 1e-15);
    EXPECT_NEAR(GeometryBasic::angle_rad_nd(3, a, c), pi / 2, 1e-15);
    EXPECT_EQ(GeometryBasic::angle_rad_nd(3, a, o), 0.0);
    // A cosine pushed above 1 by rounding is clamped.
    const double v[3] = {0.1, 0.2, 0.3};
    EXPECT_EQ(GeometryBasic::vector_separation_3d(v, v), 0.0);
    EXPECT_NEAR(GeometryBasic::vector_separation_2d(a, c), pi / 2, 1e-15);
    EXPECT_NEAR(GeometryBasic::vector_separation_nd(3, a, b), pi, 1e-15);
    double angles[3];
    GeometryBasic::vector_directions_nd(3, c, angles);
    EXPECT_NEAR(angles[0], pi / 2, 1e-15);
    EXPECT_NEAR(angles[1], 0.0, 1e-15);
    GeometryBasic::vector_directions_nd(3, o, angles);
    EXPECT_EQ(angles[0], 0.0);
    EXPECT_EQ(angles[2], 0.0);
}

TEST(GeometryBasicAngles, RayContainmentAndBisector)
{
    const double p1[2] = {1, 0}, p2[2] = {0, 0}, p3[2] = {0, 1};
    const double inside[2] = {1, 1}, outside[2] = {-1, -1};
    EXPECT_TRUE(GeometryBasic::angle_contains_ray_2d(p1, p2, p3, p3));
    EXPECT_TRUE(GeometryBasic::angle_contains_ray_2d(p1, p2, p3, inside));
    EXPECT_FALSE(GeometryBasic::angle_contains_ray_2d(p1, p2, p3, outside));
    const double q1[2] = {3, 1}, q2[2] = {1, 1}, q3[2] = {1, 5};
    double* h = GeometryBasic::angle_half_2d(q1, q2, q3);
    EXPECT_NEAR(h[0], 1 + std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(h[1], 1 + std::sqrt(0.5), 1e-15);
    delete[] h;
}

TEST(GeometryBasicAngles, BoxCornersLieAtTheDistanceFromBothLines)
{
    const double p1[2] = {-1, 0}, p2[2] = {0, 0}, p3[2] = {0, 1};
    double p4[2], p5[2];
    GeometryBasic::angle_box_2d(1.0, p1, p2, p3, p4, p5);
    EXPECT_NEAR(p4[0], -1.0, 1e-15);
    EXPECT_NEAR(p4[1], 1.0, 1e-15);
    EXPECT_NEAR(p5[0], 1.0, 1e-15);
    EXPECT_NEAR(p5[1], -1.0, 1e-15);
    GeometryBasic::angle_box_2d(0.0, p1, p2, p3, p4, p5);
    EXPECT_EQ(p4[0], 0.0);
    EXPECT_EQ(p5[1], 0.0);
    // Collinear with P3 beyond P2: the two normal points of the line.
    const double q3[2] = {3, 0};
    GeometryBasic::angle_box_2d(2.0, p1, p2, q3, p4, p5);
    EXPECT_NEAR(std::fabs(p4[1]), 2.0, 1e-15);
    EXPECT_NEAR(p4[1], -p5[1], 1e-15);
    EXPECT_NEAR(p4[0], 0.0, 1e-15);
    // P3 doubling back along the first line.
    const double back[2] = {-5, 0};
    GeometryBasic::angle_box_2d(1.0, p1, p2, back, p4, p5);
    EXPECT_NEAR(p4[0], 1.0, 1e-15);
    EXPECT_NEAR(std::fabs(p4[1]), 1.0, 1e-15);
    EXPECT_NEAR(p5[0], 1.0, 1e-15);
    EXPECT_NEAR(p4[1], -p5[1], 1e-15);
}

TEST(GeometryBasicAngles, BoxOfThreeEqualPointsReports)
{
    const double p[2] = {1, 2};
    double p4[2], p5[2];
    testing::internal::CaptureStdout();
    GeometryBasic::angle_box_2d(1.0, p, p, p, p4, p5);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nANGLE_BOX_2D - Fatal error!\n  Input points P3 = P2 = P3.\n"
              "\n  P1:\n\n     0           1\n     1           2\n");
}

// ---- double vectors ------------------------------------------------------

TEST(GeometryBasicVectors, ElementWiseInPlace)
{
    double a[3] = {1, 2, 3};
    const double b[3] = {10, 20, 30};
    GeometryBasic::dvec_add(3, a, b, a);
    EXPECT_EQ(a[2], 33.0);
    GeometryBasic::dvec_sub(3, a, b, a);
    EXPECT_EQ(a[1], 2.0);
    GeometryBasic::vector_sum_nd(3, a, b, a);
    EXPECT_EQ(a[0], 11.0);
    GeometryBasic::dvec_mult(3, 2.0, a, a);
    EXPECT_EQ(a[0], 22.0);
    GeometryBasic::vector_mult_nd(3, 0.5, a, a);
    EXPECT_EQ(a[0], 11.0);
    double c[3];
    GeometryBasic::dvec_copy(3, b, c);
    EXPECT_EQ(c[1], 20.0);
    GeometryBasic::vector_copy_nd(3, a, c);
    EXPECT_EQ(c[1], 22.0);
    GeometryBasic::dvec_swap(3, a, c);
    GeometryBasic::vector_swap_nd(3, a, c);
    EXPECT_EQ(a[1], 22.0);
    GeometryBasic::vector_fill_nd(3, 7.0, c);
    EXPECT_EQ(c[2], 7.0);
    GeometryBasic::dvec_zero(3, c);
    EXPECT_EQ(c[0], 0.0);
}

TEST(GeometryBasicVectors, UnitLengthAndProducts)
{
    double zero[3] = {0, 0, 0};
    GeometryBasic::dvec_unit_nd(3, zero);
    EXPECT_EQ(zero[0], 0.0);
    double v[2] = {3, 4};
    GeometryBasic::dvec_unit_nd(2, v);
    EXPECT_DOUBLE_EQ(v[0], 0.6);
    EXPECT_DOUBLE_EQ(v[1], 0.8);
    const double a[3] = {1, 2, 3}, b[3] = {4, 5, 6}, c[3] = {0, 0, 1};
    EXPECT_EQ(GeometryBasic::dvec_dot(3, a, b), 32.0);
    EXPECT_EQ(GeometryBasic::dvec_dot(0, a, b), 0.0);
    EXPECT_DOUBLE_EQ(GeometryBasic::dvec_length(3, a), std::sqrt(14.0));
    EXPECT_DOUBLE_EQ(GeometryBasic::dvec_distance(3, a, b), std::sqrt(27.0));
    EXPECT_DOUBLE_EQ(GeometryBasic::enorm0_nd(3, a, b), std::sqrt(27.0));
    EXPECT_EQ(GeometryBasic::dvec_cross_2d(a, b), 1 * 5 - 2 * 4);
    double* x = GeometryBasic::dvec_cross_3d(a, b);
    double* y = GeometryBasic::dvec_cross_3d(a, b);
    EXPECT_NE(x, y);
    EXPECT_EQ(x[0], -3.0);
    EXPECT_EQ(x[1], 6.0);
    EXPECT_EQ(x[2], -3.0);
    double w[3];
    GeometryBasic::dvec_cross_3d(a, b, w);
    EXPECT_TRUE(GeometryBasic::dvec_eq(3, x, w));
    delete[] x;
    delete[] y;
    EXPECT_EQ(GeometryBasic::dvec_triple_product(a, b, c), -3.0);
}

TEST(GeometryBasicVectors, ComparisonsAndStatistics)
{
    const double a[2] = {1, 5}, b[2] = {2, 0}, nan[2] = {NAN, 0};
    EXPECT_TRUE(GeometryBasic::dvec_lt(2, a, b));
    EXPECT_FALSE(GeometryBasic::dvec_gt(2, a, b));
    EXPECT_FALSE(GeometryBasic::dvec_lt(2, a, a));
    EXPECT_FALSE(GeometryBasic::dvec_gt(2, a, a));
    EXPECT_TRUE(GeometryBasic::dvec_eq(2, a, a));
    EXPECT_FALSE(GeometryBasic::dvec_eq(2, nan, nan));
    EXPECT_TRUE(GeometryBasic::dvec_eq(0, a, b));
    const double near[2] = {1.05, 4.95};
    EXPECT_TRUE(GeometryBasic::dvec_eq_eps(2, a, near, 0.06));
    EXPECT_FALSE(GeometryBasic::dvec_eq_eps(2, a, near, 0.04));
    const double s[4] = {1, 2, 3, 4};
    EXPECT_EQ(GeometryBasic::dvec_max(4, s), 4.0);
    EXPECT_EQ(GeometryBasic::dvec_min(4, s), 1.0);
    EXPECT_EQ(GeometryBasic::dvec_max(0, s), 0.0);
    EXPECT_EQ(GeometryBasic::dvec_min(0, s), 0.0);
    EXPECT_EQ(GeometryBasic::dvec_mean(4, s), 2.5);
    EXPECT_DOUBLE_EQ(GeometryBasic::dvec_variance(4, s), 5.0 / 3.0);
    EXPECT_EQ(GeometryBasic::dvec_variance(1, s), 0.0);
}

TEST(GeometryBasicVectors, AnyNormal)
{
    const double a[3] = {0, 3, -4};
    double b[3];
    GeometryBasic::dvec_any_normal(3, a, b);
    EXPECT_DOUBLE_EQ(b[0], 0.0);
    EXPECT_DOUBLE_EQ(b[1], -0.8);
    EXPECT_DOUBLE_EQ(b[2], -0.6);
    const double zero[3] = {0, 0, 0};
    GeometryBasic::dvec_any_normal(3, zero, b);
    EXPECT_EQ(b[0], 1.0);
    EXPECT_EQ(b[1], 0.0);
    double untouched[1] = {42};
    testing::internal::CaptureStdout();
    GeometryBasic::dvec_any_normal(1, a, untouched);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nDVEC_ANY_NORMAL - Fatal error!\n  Called with DIM_NUM < 2.\n");
    EXPECT_EQ(untouched[0], 42.0);
}

TEST(GeometryBasicVectors, Bracket)
{
    const double x[4] = {1, 2, 3, 4};
    int l, r;
    GeometryBasic::dvec_bracket(4, x, 0.5, &l, &r);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(r, 2);
    GeometryBasic::dvec_bracket(4, x, 2.5, &l, &r);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(r, 3);
    GeometryBasic::dvec_bracket(4, x, 9.0, &l, &r);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(r, 4);
}

TEST(GeometryBasicVectors, PointPrinting)
{
    testing::internal::CaptureStdout();
    GeometryBasic::dvec_print_3d(1, 2.5, -3, "");
    GeometryBasic::dvec_print_2d(1, 2, "P");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "(         1,        2.5,         -3)\nP : (         1,          2)\n");
}
