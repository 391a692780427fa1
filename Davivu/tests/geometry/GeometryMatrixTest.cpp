#include "geometry/GeometryMatrix.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>

using geometry_test::Array;

TEST(GeometryMatrix, GaussJordanSolve)
{
    double a[6] = {2, 0, 0, 4, 2, 8};
    EXPECT_EQ(GeometryMatrix::dmat_solve(2, 1, a), 0);
    EXPECT_DOUBLE_EQ(a[4], 1.0);
    EXPECT_DOUBLE_EQ(a[5], 2.0);
    double zeroColumn[6] = {0, 0, 1, 2, 3, 4};
    EXPECT_EQ(GeometryMatrix::dmat_solve(2, 1, zeroColumn), 1);
    // Needs a row exchange and two right-hand sides: A = [[0, 1], [2, 3]].
    double b[8] = {0, 2, 1, 3, 1, 8, 2, 6};
    EXPECT_EQ(GeometryMatrix::dmat_solve(2, 2, b), 0);
    EXPECT_DOUBLE_EQ(b[4], 2.5); // x = (2.5, 1) solves (1, 8)
    EXPECT_DOUBLE_EQ(b[5], 1.0);
    EXPECT_DOUBLE_EQ(b[6], 0.0); // x = (0, 2) solves (2, 6)
    EXPECT_DOUBLE_EQ(b[7], 2.0);
}

TEST(GeometryMatrix, LuFactorisationSolveAndDeterminant)
{
    double swap[4] = {0, 1, 1, 0};
    int pivot[2];
    EXPECT_EQ(GeometryMatrix::dge_fa(2, swap, pivot), 0);
    EXPECT_EQ(pivot[0], 2);
    EXPECT_EQ(pivot[1], 2);
    EXPECT_DOUBLE_EQ(GeometryMatrix::dge_det(2, swap, pivot), -1.0);

    // A = [[2, 1, 1], [4, -6, 0], [-2, 7, 2]] by columns; A x = b for x = (1, 2, 3).
    const double a0[9] = {2, 4, -2, 1, -6, 7, 1, 0, 2};
    double a[9];
    GeometryMatrix::dmat_copy(3, 3, a0, a);
    int p[3];
    ASSERT_EQ(GeometryMatrix::dge_fa(3, a, p), 0);
    EXPECT_NEAR(GeometryMatrix::dge_det(3, a, p), GeometryMatrix::dmat_det_3d(a0), 1e-12);
    double b[3] = {2 + 2 + 3, 4 - 12, -2 + 14 + 6};
    GeometryMatrix::dge_sl(3, a, p, b, 0);
    EXPECT_NEAR(b[0], 1.0, 1e-14);
    EXPECT_NEAR(b[1], 2.0, 1e-14);
    EXPECT_NEAR(b[2], 3.0, 1e-14);
    // Transposed system: A^T x = c for x = (1, 2, 3).
    double c[3] = {2 + 8 - 6, 1 - 12 + 21, 1 + 0 + 6};
    GeometryMatrix::dge_sl(3, a, p, c, 1);
    EXPECT_NEAR(c[0], 1.0, 1e-14);
    EXPECT_NEAR(c[1], 2.0, 1e-14);
    EXPECT_NEAR(c[2], 3.0, 1e-14);
}

TEST(GeometryMatrix, ZeroPivotReportsItsStep)
{
    double singular[4] = {1, 2, 2, 4};
    int pivot[2];
    testing::internal::CaptureStdout();
    EXPECT_EQ(GeometryMatrix::dge_fa(2, singular, pivot), 2);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nDGE_FA - Fatal error!\n  Zero pivot on step 2\n");
}

TEST(GeometryMatrix, Determinants)
{
    const double a2[4] = {1, 3, 2, 4};
    EXPECT_EQ(GeometryMatrix::dmat_det_2d(a2), -2.0);
    const double a3[9] = {2, 0, 1, 3, 1, 0, 0, 4, 5};
    // Rows (2, 3, 0), (0, 1, 4), (1, 0, 5): 2 (5 - 0) - 3 (0 - 4) + 0 = 22.
    EXPECT_EQ(GeometryMatrix::dmat_det_3d(a3), 22.0);
    double a4[16] = {};
    for (int i = 0; i < 4; ++i)
        a4[i + 4 * i] = i + 1.0;
    a4[0 + 4 * 3] = 7.0; // upper triangular: determinant is the diagonal product
    EXPECT_EQ(GeometryMatrix::dmat_det_4d(a4), 24.0);
    double a5[25] = {};
    for (int i = 0; i < 5; ++i)
        a5[i + 5 * i] = 1.0;
    EXPECT_EQ(GeometryMatrix::dmat_det_5d(a5), 1.0);
    for (int i = 0; i < 5; ++i)
        std::swap(a5[i + 5 * 1], a5[i + 5 * 3]);
    EXPECT_EQ(GeometryMatrix::dmat_det_5d(a5), -1.0);
}

TEST(GeometryMatrix, InversesAndSolves)
{
    const double singular[4] = {1, 2, 2, 4};
    double b[4] = {9, 9, 9, 9};
    EXPECT_FALSE(GeometryMatrix::dmat_inverse_2d(singular, b));
    EXPECT_EQ(b[0], 9.0);
    EXPECT_EQ(GeometryMatrix::dmat_inverse_2d(singular), nullptr);
    const double a[4] = {4, 2, 7, 6}; // rows (4, 7), (2, 6), det 10
    Array inv(GeometryMatrix::dmat_inverse_2d(a));
    ASSERT_NE(inv, nullptr);
    EXPECT_DOUBLE_EQ(inv[0], 0.6);
    EXPECT_DOUBLE_EQ(inv[1], -0.2);
    EXPECT_DOUBLE_EQ(inv[2], -0.7);
    EXPECT_DOUBLE_EQ(inv[3], 0.4);
    double det = 0;
    const double rhs[2] = {11, 8};
    Array x(GeometryMatrix::dmat_solve_2d(a, rhs, &det));
    EXPECT_EQ(det, 10.0);
    EXPECT_DOUBLE_EQ(x[0], 1.0);
    EXPECT_DOUBLE_EQ(x[1], 1.0);
    EXPECT_EQ(GeometryMatrix::dmat_solve_2d(singular, rhs, &det), nullptr);
    EXPECT_EQ(det, 0.0);

    const double a3[9] = {2, 0, 1, 3, 1, 0, 0, 4, 5};
    Array i3(GeometryMatrix::dmat_inverse_3d(a3));
    ASSERT_NE(i3, nullptr);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += a3[i + 3 * k] * i3[k + 3 * j];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-15);
        }
    }
    const double flat[9] = {1, 2, 3, 2, 4, 6, 0, 1, 1};
    EXPECT_EQ(GeometryMatrix::dmat_inverse_3d(flat), nullptr);
}

TEST(GeometryMatrix, ProductsCopiesAndBasisMaps)
{
    const double a[6] = {1, 4, 2, 5, 3, 6}; // 2 x 3, rows (1, 2, 3), (4, 5, 6)
    const double x[3] = {1, 1, 2};
    Array y(GeometryMatrix::dmat_mv(2, 3, a, x));
    EXPECT_EQ(y[0], 9.0);
    EXPECT_EQ(y[1], 21.0);

    const double u[9] = {1, 0, 0, 1, 1, 0, 0, 1, 1};
    Array id(GeometryMatrix::basis_map_3d(u, u));
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(id[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-15);
    const double v[9] = {0, 2, 0, 1, 0, 0, 0, 0, 3};
    Array m(GeometryMatrix::basis_map_3d(u, v));
    for (int col = 0; col < 3; ++col)
        for (int i = 0; i < 3; ++i) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += m[i + 3 * k] * u[k + 3 * col];
            EXPECT_NEAR(sum, v[i + 3 * col], 1e-14);
        }
    const double singular[9] = {1, 1, 1, 2, 2, 2, 0, 0, 1};
    EXPECT_EQ(GeometryMatrix::basis_map_3d(singular, v), nullptr);
}

TEST(GeometryMatrix, SimplexVolumes)
{
    EXPECT_DOUBLE_EQ(GeometryMatrix::simplex_unit_volume_nd(3), 1.0 / 6.0);
    const double triangle[6] = {0, 0, 1, 0, 0, 1};
    EXPECT_DOUBLE_EQ(GeometryMatrix::simplex_volume_nd(2, triangle), 0.5);
    const double tetra[12] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_DOUBLE_EQ(GeometryMatrix::simplex_volume_nd(3, tetra), 1.0);
    const double collinear[6] = {0, 0, 1, 1, 2, 2};
    testing::internal::CaptureStdout();
    EXPECT_EQ(GeometryMatrix::simplex_volume_nd(2, collinear), -1.0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DGE_FA - Fatal error!"),
              std::string::npos);
}
