#include "geometry/GeometryBasic.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

using geometry_test::pi;
using geometry_test::expectNear3;

// y = M x for a 4 x 4 matrix by columns and a point (x, 1).
void apply(const double m[16], const double x[3], double y[3])
{
    for (int i = 0; i < 3; ++i)
        y[i] = m[i] * x[0] + m[i + 4] * x[1] + m[i + 8] * x[2] + m[i + 12];
}

} // namespace

TEST(GeometryBasicRotations, PlaneRotations)
{
    const double v[2] = {1, 0};
    double w[2];
    GeometryBasic::vector_rotate_2d(v, pi / 2, w);
    EXPECT_NEAR(w[0], 0.0, 1e-15);
    EXPECT_NEAR(w[1], 1.0, 1e-15);
    const double p1[2] = {2, 1}, pb[2] = {1, 1};
    GeometryBasic::vector_rotate_base_2d(p1, pb, pi / 2, w);
    EXPECT_NEAR(w[0], 1.0, 1e-15);
    EXPECT_NEAR(w[1], 2.0, 1e-15);
}

TEST(GeometryBasicRotations, AxisRotationsOfVectors)
{
    const double v[3] = {1, 0, 0}, axis[3] = {0, 0, 2}, zero[3] = {0, 0, 0};
    double w[3];
    GeometryBasic::vector_rotate_3d(v, axis, pi / 2, w);
    expectNear3(w, 0, 1, 0);
    GeometryBasic::vector_rotate_3d(v, zero, pi / 2, w);
    expectNear3(w, 1, 0, 0, 0);
    const double along[3] = {0, 0, 3};
    GeometryBasic::vector_rotate_3d(along, axis, 1.0, w);
    expectNear3(w, 0, 0, 3, 0);
    GeometryBasic::rotation_axis_vector_3d(zero, 1.0, v, w);
    expectNear3(w, 0, 0, 0, 0);
    const double u[3] = {1, 1, 1};
    const double q[3] = {1, 0, 0};
    GeometryBasic::rotation_axis_vector_3d(u, 2 * pi / 3, q, w);
    expectNear3(w, 0, 1, 0);
}

TEST(GeometryBasicRotations, MatrixAxisQuaternionAgree)
{
    const double axis[3] = {1, 2, 2}; // length 3
    const double angle = 1.1;
    double a[9];
    GeometryBasic::rotation_axis2mat_3d(axis, angle, a);
    double back[3];
    double backAngle;
    GeometryBasic::rotation_mat2axis_3d(a, back, &backAngle);
    expectNear3(back, 1.0 / 3, 2.0 / 3, 2.0 / 3);
    EXPECT_NEAR(backAngle, angle, 1e-14);

    double q[4];
    GeometryBasic::rotation_axis2quat_3d(axis, angle, q);
    EXPECT_NEAR(q[0], std::cos(angle / 2), 1e-15);
    EXPECT_NEAR(q[1], std::sin(angle / 2) / 3, 1e-15);
    double qm[4];
    GeometryBasic::rotation_mat2quat_3d(a, qm);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(qm[i], q[i], 1e-14);
    double aq[9];
    GeometryBasic::rotation_quat2mat_3d(q, aq);
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(aq[i], a[i], 1e-14);

    const double v[3] = {0.3, -1.2, 2.5};
    double w1[3], w2[3], w3[3];
    GeometryBasic::rotation_mat_vector_3d(a, v, w1);
    GeometryBasic::rotation_quat_vector_3d(q, v, w2);
    GeometryBasic::vector_rotate_3d(v, axis, angle, w3);
    expectNear3(w1, w3[0], w3[1], w3[2]);
    expectNear3(w2, w3[0], w3[1], w3[2]);
}

TEST(GeometryBasicRotations, MatrixOfZeroAxisIsNotWritten)
{
    double a[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
    const double zero[3] = {0, 0, 0};
    GeometryBasic::rotation_axis2mat_3d(zero, 1.0, a);
    for (double x : a)
        EXPECT_EQ(x, 7.0);
}

TEST(GeometryBasicRotations, QuaternionAxes)
{
    double axis[3];
    double angle;
    const double identity[4] = {1, 0, 0, 0};
    GeometryBasic::rotation_quat2axis_3d(identity, axis, &angle);
    expectNear3(axis, 1, 0, 0, 0);
    EXPECT_EQ(angle, 0.0);
    const double half[4] = {0, 0, 0, 1};
    GeometryBasic::rotation_quat2axis_3d(half, axis, &angle);
    expectNear3(axis, 0, 0, 1, 0);
    EXPECT_NEAR(angle, pi, 1e-15);
}

TEST(GeometryBasicRotations, DegenerateConversionsReportAndGoOn)
{
    const double zero[3] = {0, 0, 0};
    double q[4];
    testing::internal::CaptureStdout();
    GeometryBasic::rotation_axis2quat_3d(zero, 1.0, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nROTATION_AXIS2QUAT_3D - Fatal error!\n  The axis vector is null.\n");
    EXPECT_DOUBLE_EQ(q[0], std::cos(0.5));
    EXPECT_FALSE(std::isfinite(q[1]));

    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double axis[3];
    double angle = -1;
    testing::internal::CaptureStdout();
    GeometryBasic::rotation_mat2axis_3d(identity, axis, &angle);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nROTATION_MAT2AXIS_3D - Fatal error!\n  A is not a rotation matrix,\n"
              "  or there are multiple axes of rotation.\n");
    EXPECT_EQ(angle, 0.0);
    EXPECT_FALSE(std::isfinite(axis[0]));
    testing::internal::CaptureStdout();
    GeometryBasic::rotation_mat2quat_3d(identity, q);
    EXPECT_EQ(testing::internal::GetCapturedStdout().substr(0, 38),
              "\nROTATION_MAT2QUAT_3D - Fatal error!\n ");
    EXPECT_EQ(q[0], 1.0);
}

TEST(GeometryBasicRotations, QuaternionArithmetic)
{
    const double p[4] = {1, 2, 3, 4}, q[4] = {0.5, -1, 0, 2};
    std::unique_ptr<double[]> c(GeometryBasic::quat_conj(p));
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[3], -4.0);
    std::unique_ptr<double[]> inv(GeometryBasic::quat_inv(p));
    std::unique_ptr<double[]> one(GeometryBasic::quat_mul(p, inv.get()));
    EXPECT_NEAR(one[0], 1.0, 1e-15);
    expectNear3(one.get() + 1, 0, 0, 0, 1e-15);
    std::unique_ptr<double[]> pq(GeometryBasic::quat_mul(p, q));
    // (1 + 2i + 3j + 4k)(0.5 - i + 2k)
    EXPECT_DOUBLE_EQ(pq[0], 0.5 + 2 - 0 - 8);
    EXPECT_DOUBLE_EQ(pq[1], -1 + 1 + 6 - 0);
    EXPECT_DOUBLE_EQ(pq[2], 0 - 4 + 1.5 - 4);
    EXPECT_DOUBLE_EQ(pq[3], 2 + 0 + 3 + 2);
    EXPECT_DOUBLE_EQ(GeometryBasic::quat_norm(p), std::sqrt(30.0));
}

TEST(GeometryBasicTransforms, ProductAllowsAliasing)
{
    double a[16], b[16], c[16];
    GeometryBasic::tmat_init(a);
    GeometryBasic::tmat_rot_axis(a, a, 30.0, 'z');
    const double t[3] = {1, 2, 3};
    GeometryBasic::tmat_trans(a, b, t);
    GeometryBasic::tmat_mxm(a, b, c);
    GeometryBasic::tmat_mxm(a, b, a); // c = a is allowed
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(a[i], c[i]);
}

TEST(GeometryBasicTransforms, AxisRotationsAreRightHanded)
{
    double m[16];
    const double ex[3] = {1, 0, 0}, ey[3] = {0, 1, 0}, ez[3] = {0, 0, 1};
    double y[3];
    GeometryBasic::tmat_init(m);
    GeometryBasic::tmat_rot_axis(m, m, 90.0, 'Z');
    GeometryBasic::tmat_mxp(m, ex, y);
    expectNear3(y, 0, 1, 0);
    GeometryBasic::tmat_init(m);
    GeometryBasic::tmat_rot_axis(m, m, 90.0, 'x');
    GeometryBasic::tmat_mxp(m, ey, y);
    expectNear3(y, 0, 0, 1);
    GeometryBasic::tmat_init(m);
    GeometryBasic::tmat_rot_axis(m, m, 90.0, 'y');
    GeometryBasic::tmat_mxp(m, ez, y);
    expectNear3(y, 1, 0, 0);
}

TEST(GeometryBasicTransforms, IllegalAxisReportsAndLeavesB)
{
    double a[16], b[16];
    GeometryBasic::tmat_init(a);
    for (double& x : b)
        x = 9.0;
    testing::internal::CaptureStdout();
    GeometryBasic::tmat_rot_axis(a, b, 10.0, 'W');
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nTMAT_ROT_AXIS - Fatal error!\n  Illegal rotation axis: W\n"
              "  Legal choices are 'X', 'Y', or 'Z'.\n");
    for (double x : b)
        EXPECT_EQ(x, 9.0);
}

TEST(GeometryBasicTransforms, VectorRotationUsesTheAxisUnnormalised)
{
    double a[16], b[16];
    GeometryBasic::tmat_init(a);
    const double unit[3] = {0, 0, 1};
    GeometryBasic::tmat_rot_vector(a, b, 90.0, unit);
    const double ex[3] = {1, 0, 0};
    double y[3];
    GeometryBasic::tmat_mxp(b, ex, y);
    expectNear3(y, 0, 1, 0);
    const double two[3] = {0, 0, 2};
    GeometryBasic::tmat_rot_vector(a, b, 90.0, two);
    GeometryBasic::tmat_mxp(b, ex, y);
    expectNear3(y, 0, 2, 0);
    EXPECT_NEAR(b[10], 4.0, 1e-15);
    for (double& x : b)
        x = 5.0;
    const double zero[3] = {0, 0, 0};
    GeometryBasic::tmat_rot_vector(a, b, 90.0, zero);
    for (double x : b)
        EXPECT_EQ(x, 5.0);
}

TEST(GeometryBasicTransforms, ScaleShearTranslate)
{
    double a[16], b[16];
    GeometryBasic::tmat_init(a);
    const double s[3] = {2, 2, 2}, t[3] = {1, 0, 0}, p[3] = {1, 1, 1};
    double y[3];
    GeometryBasic::tmat_scale(a, b, s);
    GeometryBasic::tmat_trans(b, b, t);
    GeometryBasic::tmat_mxp(b, p, y);
    expectNear3(y, 3, 2, 2, 0);
    GeometryBasic::tmat_trans(a, b, t);
    GeometryBasic::tmat_scale(b, b, s);
    GeometryBasic::tmat_mxp(b, p, y);
    expectNear3(y, 4, 2, 2, 0);

    GeometryBasic::tmat_shear(a, b, "xy", 2.0);
    const double q[3] = {1, 1, 0};
    GeometryBasic::tmat_mxp(b, q, y);
    expectNear3(y, 3, 1, 0, 0);
    GeometryBasic::tmat_shear(a, b, "ZY", 3.0);
    GeometryBasic::tmat_mxp(b, q, y);
    expectNear3(y, 1, 1, 3, 0);
    for (const char* bad : {"Xy", "X", "XYZ", "", "XX"}) {
        double c[16];
        for (double& x : c)
            x = 8.0;
        testing::internal::CaptureStdout();
        GeometryBasic::tmat_shear(a, c, bad, 2.0);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("\nTMAT_SHEAR - Fatal error!\n  Illegal shear axis: ") + bad +
                      "\n  Legal choices are XY, XZ, YX, YZ, ZX, or ZY.\n");
        EXPECT_EQ(c[0], 8.0);
    }
}

TEST(GeometryBasicTransforms, TranslationTouchesOnlyItsEntries)
{
    double a[16], b[16];
    for (int i = 0; i < 16; ++i)
        a[i] = i + 0.5;
    const double v[3] = {10, 20, 30};
    GeometryBasic::tmat_trans(a, b, v);
    for (int i = 0; i < 16; ++i) {
        if (i >= 12 && i <= 14)
            EXPECT_EQ(b[i], a[i] + v[i - 12]);
        else
            EXPECT_EQ(b[i], a[i]);
    }
}

TEST(GeometryBasicTransforms, PointsMoveButDirectionsOnlyTurn)
{
    double m[16];
    GeometryBasic::tmat_init(m);
    GeometryBasic::tmat_rot_axis(m, m, 90.0, 'z');
    const double t[3] = {1, 2, 3};
    GeometryBasic::tmat_trans(m, m, t);
    const double zero[3] = {0, 0, 0}, ex[3] = {1, 0, 0};
    double y[3];
    GeometryBasic::tmat_mxp(m, zero, y);
    expectNear3(y, 1, 2, 3, 0);
    GeometryBasic::tmat_mxv(m, zero, y);
    expectNear3(y, 0, 0, 0, 0);
    GeometryBasic::tmat_mxv(m, ex, y);
    expectNear3(y, 0, 1, 0);

    const double pts[6] = {0, 0, 0, 1, 0, 0};
    double out[6];
    GeometryBasic::tmat_mxp2(m, pts, out, 2);
    double ref[3];
    apply(m, pts + 3, ref);
    expectNear3(out, 1, 2, 3, 0);
    expectNear3(out + 3, ref[0], ref[1], ref[2], 0);
}
