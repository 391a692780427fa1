#include "geometry/BestFitPlane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

double dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

} // namespace

TEST(BestFitPlane, PointsOnAHorizontalPlane)
{
    const std::vector<FitPoint> points = {{0, 0, 5}, {4, 0, 5}, {0, 3, 5}, {7, 9, 5}, {-2, 5, 5}};
    double plane[4], mean = -1;
    EXPECT_TRUE(bestFitPlane(plane, points, &mean));
    EXPECT_NEAR(std::fabs(plane[2]), 1.0, 1e-12);
    EXPECT_NEAR(plane[0], 0.0, 1e-12);
    EXPECT_NEAR(plane[1], 0.0, 1e-12);
    EXPECT_NEAR(plane[3], -5.0 * plane[2], 1e-11);
    EXPECT_NEAR(mean, 0.0, 1e-11);
}

TEST(BestFitPlane, TiltedNoisyPlane)
{
    // z = 0.5 x - 0.25 y + 3 with alternating offsets of +-0.01 along z.
    std::vector<FitPoint> points;
    int k = 0;
    for (int i = -3; i <= 3; ++i)
        for (int j = -3; j <= 3; ++j, ++k)
            points.push_back({double(i), double(j), 0.5 * i - 0.25 * j + 3 + (k % 2 ? 0.01 : -0.01)});
    double plane[4], mean;
    bestFitPlane(plane, points, &mean);
    const double expected[3] = {-0.5, 0.25, 1.0};
    const double len = std::sqrt(dot3(expected, expected));
    EXPECT_NEAR(std::fabs(dot3(plane, expected)) / len, 1.0, 1e-4);
    EXPECT_NEAR(std::sqrt(dot3(plane, plane)), 1.0, 1e-14);
    EXPECT_LT(mean, 0.011);
    EXPECT_GT(mean, 0.0);
}

TEST(BestFitPlane, SinglePointGivesTheFallbackNormal)
{
    const std::vector<FitPoint> points = {{2, 3, 4}};
    double plane[4], mean = -1;
    bestFitPlane(plane, points, &mean);
    EXPECT_EQ(plane[0], 1.0);
    EXPECT_EQ(plane[1], 0.0);
    EXPECT_EQ(plane[2], 0.0);
    EXPECT_EQ(plane[3], -2.0);
    EXPECT_EQ(mean, 0.0);
}

TEST(BestFitPlane, EmptyListGivesNotANumber)
{
    double plane[4], mean = 0;
    bestFitPlane(plane, {}, &mean);
    EXPECT_EQ(plane[0], 1.0);
    EXPECT_TRUE(std::isnan(plane[3]));
    EXPECT_TRUE(std::isnan(mean));
}

TEST(BestFitPlane, WeightedAxesAreScaledEigenvectors)
{
    // A flat cloud stretched along x: the largest axis along x, the middle along y.
    std::vector<WeightedFitPoint> points;
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j)
            points.push_back({4.0 * i, 1.0 * j, 0.0, 1.0});
    double plane[4], a1[3], a2[3], smallest = -1, mean = -1;
    bestFitPlaneWeighted(plane, points, a1, a2, &smallest, &mean);
    EXPECT_NEAR(std::fabs(plane[2]), 1.0, 1e-14);
    EXPECT_NEAR(smallest, 0.0, 1e-12);
    // Scatter along x: 3 * 16 * (4 + 1 + 0 + 1 + 4) = 480; along y: 5 * 2 = 10.
    EXPECT_NEAR(std::fabs(a2[0]), 480.0, 1e-9);
    EXPECT_NEAR(std::fabs(a1[1]), 10.0, 1e-11);
    EXPECT_NEAR(a2[1], 0.0, 1e-11);
    // A heavy weight on one point pulls the centroid (and d) towards it.
    std::vector<WeightedFitPoint> heavy = {{0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {5, 5, 1, 100}};
    bestFitPlaneWeighted(plane, heavy, a1, a2, &smallest, &mean);
    EXPECT_NEAR(std::fabs(plane[3]), 1.0, 1e-12);
}

TEST(BestFitPlane, ScatterMatrixIsSortedByDiagonal)
{
    const std::vector<WeightedFitPoint> points = {{0, -3, 0, 1}, {0, 3, 0, 1}, {1, 0, 0, 1},
                                                  {-1, 0, 0, 1}, {0, 0, 2, 1}, {0, 0, -2, 1}};
    const double g[3] = {0, 0, 0};
    double s[9];
    int perm[3];
    EXPECT_FALSE(sortedScatterMatrix(points, g, s, perm)); // no first exchange
    // Diagonal x 2, y 18, z 8 sorted to 2, 8, 18.
    EXPECT_EQ(s[0], 2.0);
    EXPECT_EQ(s[4], 8.0);
    EXPECT_EQ(s[8], 18.0);
    EXPECT_EQ(perm[0], 0);
    EXPECT_EQ(perm[1], 2);
    EXPECT_EQ(perm[2], 1);
}

TEST(BestFitPlane, EigenDecompositionOfASymmetricMatrix)
{
    const double a0[9] = {4, 1, -2, 1, 2, 0, -2, 0, 3};
    double z[9];
    for (int i = 0; i < 9; ++i)
        z[i] = a0[i];
    double d[3], e[3];
    reduceToTridiagonal(z, d, e);
    solveTridiagonalQL(d, e, z);
    for (int k = 0; k < 3; ++k) {
        const double v[3] = {z[k], z[3 + k], z[6 + k]};
        EXPECT_NEAR(dot3(v, v), 1.0, 1e-13);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(dot3(a0 + 3 * i, v), d[k] * v[i], 1e-12);
    }
    EXPECT_NEAR(d[0] + d[1] + d[2], 9.0, 1e-12);
}

TEST(BestFitPlane, NotANumberStopsTheIterations)
{
    double z[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double d[3] = {NAN, 1, 2}, e[3] = {0, 1, 1};
    testing::internal::CaptureStdout();
    solveTridiagonalQL(d, e, z);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("\nToo many iterations in TQLI"),
              std::string::npos);
}

TEST(BestFitPlane, PlaneFromPointAndNormal)
{
    const double p[3] = {1, 2, 3}, n[3] = {0, 0, 4};
    double plane[4];
    planeFromPointNormal(plane, p, n);
    EXPECT_EQ(plane[2], 1.0);
    EXPECT_EQ(plane[3], -3.0);
    const double q[3] = {7, 7, -1};
    EXPECT_EQ(distanceToPlane(plane, q), 4.0);
}
