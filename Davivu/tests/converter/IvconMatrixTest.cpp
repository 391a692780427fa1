#include "IvconProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using M = double[4][4];

void expectPoint(const double* got, double x, double y, double z, double tolerance = 0.0)
{
    EXPECT_NEAR(got[0], x, tolerance);
    EXPECT_NEAR(got[1], y, tolerance);
    EXPECT_NEAR(got[2], z, tolerance);
}

void fill(M m, double value)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = value + i * 4 + j;
}

bool same(const M a, const M b)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (a[i][j] != b[i][j])
                return false;
    return true;
}

TEST(IvconMatrix, RotatesAboutXByNinetyDegrees)
{
    M a;
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_rot_axis(a, a, 90.0, 'x');
    const double p[3] = {0, 1, 0};
    double q[3];
    IvconProbe::tmat_mxp(a, p, q);
    expectPoint(q, 0.0, 0.0, 1.0, 1e-15);
    EXPECT_NE(q[1], 0.0);  // cos 90 degrees is not exactly 0
    EXPECT_LT(std::fabs(q[1]), 1e-16);
    // Right-handed: y turns towards z, z towards -y.
    const double z[3] = {0, 0, 1};
    IvconProbe::tmat_mxp(a, z, q);
    expectPoint(q, 0.0, -1.0, 0.0, 1e-15);
}

TEST(IvconMatrix, AnUnknownAxisOrShearCodeReportsAndLeavesTheOutputAlone)
{
    M a;
    M b;
    IvconProbe::tmat_init(a);
    fill(b, 7.0);
    M before;
    fill(before, 7.0);
    {
        StdoutCapture out;
        IvconProbe::tmat_rot_axis(a, b, 30.0, 'W');
        EXPECT_EQ(out.text(), "\nTMAT_ROT_AXIS - Fatal error!\n  Illegal rotation axis: W.\n"
                              "  Legal choices are 'X', 'Y', or 'Z'.\n");
    }
    EXPECT_TRUE(same(b, before));
    for (const char* code : {"Xy", "x", "xyz", "", "xx"}) {
        StdoutCapture out;
        IvconProbe::tmat_shear(a, b, code, 2.0);
        EXPECT_EQ(out.text(), std::string("\nTMAT_SHEAR - Fatal error!\n  Illegal shear axis: ") + code +
                                  ".\n  Legal choices are XY, XZ, YX, YZ, ZX, or ZY.\n");
        EXPECT_TRUE(same(b, before)) << code;
    }
}

TEST(IvconMatrix, RotatesAboutAnUnnormalisedAxisAsGiven)
{
    M a;
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_rot_vector(a, a, 90.0, 0.0, 0.0, 2.0);
    const double p[3] = {1, 0, 0};
    double q[3];
    IvconProbe::tmat_mxp(a, p, q);
    expectPoint(q, 0.0, 2.0, 0.0, 1e-15);
    EXPECT_NEAR(a[2][2], 4.0, 1e-15);

    M b;
    fill(b, 3.0);
    M before;
    fill(before, 3.0);
    IvconProbe::tmat_rot_vector(a, b, 45.0, 0.0, 0.0, 0.0);
    EXPECT_TRUE(same(b, before));
}

TEST(IvconMatrix, ShearsScalesAndTranslatesInTheOrderApplied)
{
    M a;
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_shear(a, a, "xy", 2.0);
    const double p[3] = {1, 1, 0};
    double q[3];
    IvconProbe::tmat_mxp(a, p, q);
    expectPoint(q, 3.0, 1.0, 0.0);

    const double one[3] = {1, 1, 1};
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_scale(a, a, 2, 2, 2);
    IvconProbe::tmat_trans(a, a, 1, 0, 0);
    IvconProbe::tmat_mxp(a, one, q);
    expectPoint(q, 3.0, 2.0, 2.0);

    IvconProbe::tmat_init(a);
    IvconProbe::tmat_trans(a, a, 1, 0, 0);
    IvconProbe::tmat_scale(a, a, 2, 2, 2);
    IvconProbe::tmat_mxp(a, one, q);
    expectPoint(q, 4.0, 2.0, 2.0);
}

TEST(IvconMatrix, VectorProductAddsTheTranslationLikeThePointProduct)
{
    M a;
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_trans(a, a, 1, 2, 3);
    const double zero[3] = {0, 0, 0};
    double v[3];
    double p[3];
    IvconProbe::tmat_mxv(a, zero, v);
    IvconProbe::tmat_mxp(a, zero, p);
    expectPoint(v, 1, 2, 3);
    expectPoint(p, 1, 2, 3);

    const double many[2][3] = {{0, 0, 0}, {1, 1, 1}};
    double images[2][3];
    IvconProbe::tmat_mxp2(a, many, images, 2);
    expectPoint(images[1], 2, 3, 4);
}

TEST(IvconMatrix, ProductMayOverwriteAnInput)
{
    M a;
    M b;
    IvconProbe::tmat_init(a);
    IvconProbe::tmat_init(b);
    a[0][1] = 2.0;  // x gains 2 y
    b[1][3] = 5.0;  // y moves by 5
    M c;
    IvconProbe::tmat_mxm(a, b, c);
    IvconProbe::tmat_mxm(a, b, a);
    EXPECT_TRUE(same(a, c));
    // a after b: y moves first, then x gains twice the moved y.
    const double origin[3] = {0, 0, 0};
    double q[3];
    IvconProbe::tmat_mxp(c, origin, q);
    expectPoint(q, 10.0, 5.0, 0.0);
}

} // namespace
