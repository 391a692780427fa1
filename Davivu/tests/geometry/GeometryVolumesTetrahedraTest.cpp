#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryBasic.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using geometry_test::Array;

const double unitTet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
// Edge 2 sqrt(2), centred on the origin, circumradius sqrt(3).
const double regularTet[12] = {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1};
const double skewTet[12] = {1, 2, 3, 4, 2, 3, 1, 5, 4, 2, 3, 7};
const double flatTet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};

const char* const singularReport = "\nTETRAHEDRON_BARYCENTRIC_3D - Fatal error!\n"
                                   "  The linear system is singular.\n"
                                   "  The input data does not form a proper tetrahedron.\n";

// The point with weights w of the four vertices.
void combine(const double t[12], const double w[4], double p[3])
{
    for (int i = 0; i < 3; ++i)
        p[i] = w[0] * t[i] + w[1] * t[3 + i] + w[2] * t[6 + i] + w[3] * t[9 + i];
}

struct VolumeCase {
    const char* name;
    double t[12];
    double volume;
};

class TetrahedronVolume : public ::testing::TestWithParam<VolumeCase> {};

struct BaryCase {
    const char* name;
    const double* t;
    double w[4]; // weights that build the point
    bool inside;
};

class TetrahedronBarycentric : public ::testing::TestWithParam<BaryCase> {};

} // namespace

TEST_P(TetrahedronVolume, IsSixthOfTheDeterminant)
{
    EXPECT_NEAR(GeometryVolumes::tetrahedron_volume_3d(GetParam().t), GetParam().volume, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TetrahedronVolume,
    ::testing::Values(
        VolumeCase{"Unit", {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0 / 6.0},
        // Two vertices swapped: the orientation does not change the sign.
        VolumeCase{"Reversed", {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}, 1.0 / 6.0},
        VolumeCase{"ScaledAndMoved", {1, 2, 3, 3, 2, 3, 1, 4, 3, 1, 2, 5}, 8.0 / 6.0},
        VolumeCase{"Regular", {1, 1, 1, 1, -1, -1, -1, 1, -1, -1, -1, 1}, 8.0 / 3.0},
        VolumeCase{"Flat", {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}, 0.0},
        VolumeCase{"Collapsed", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(TetrahedronBarycentric, RecoversTheWeights)
{
    const BaryCase& c = GetParam();
    double p[3];
    combine(c.t, c.w, p);
    testing::internal::CaptureStdout();
    Array b(GeometryVolumes::tetrahedron_barycentric_3d(c.t, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_NE(b, nullptr);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(b[k], c.w[k], 1e-12) << k;
    EXPECT_EQ(GeometryVolumes::tetrahedron_contains_point_3d(c.t, p), c.inside);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TetrahedronBarycentric,
    ::testing::Values(BaryCase{"Vertex1", unitTet, {1, 0, 0, 0}, true},
                      BaryCase{"Vertex2", unitTet, {0, 1, 0, 0}, true},
                      BaryCase{"Vertex3", unitTet, {0, 0, 1, 0}, true},
                      BaryCase{"Vertex4", unitTet, {0, 0, 0, 1}, true},
                      BaryCase{"Centroid", unitTet, {0.25, 0.25, 0.25, 0.25}, true},
                      // (1, 1, 1): beyond the slanted face.
                      BaryCase{"Beyond", unitTet, {-2, 1, 1, 1}, false},
                      BaryCase{"OnFace", unitTet, {0, 0.5, 0.5, 0}, true},
                      BaryCase{"SkewInside", skewTet, {0.1, 0.2, 0.3, 0.4}, true},
                      BaryCase{"SkewOutside", skewTet, {0.5, 0.7, -0.1, -0.1}, false},
                      BaryCase{"RegularOutside", regularTet, {0.2, 0.2, 0.8, -0.2}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GeometryVolumesTetrahedra, SingularBarycentricReportsAndReturnsNull)
{
    const double p[3] = {0.2, 0.2, 0.0};
    testing::internal::CaptureStdout();
    double* b = GeometryVolumes::tetrahedron_barycentric_3d(flatTet, p);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), singularReport);
    EXPECT_EQ(b, nullptr);
    delete[] b;

    testing::internal::CaptureStdout();
    EXPECT_FALSE(GeometryVolumes::tetrahedron_contains_point_3d(flatTet, p));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), singularReport);
}

TEST(GeometryVolumesTetrahedra, CentroidAndEdgeLengths)
{
    Array c(GeometryVolumes::tetrahedron_centroid_3d(skewTet));
    EXPECT_DOUBLE_EQ(c[0], 2.0);
    EXPECT_DOUBLE_EQ(c[1], 3.0);
    EXPECT_DOUBLE_EQ(c[2], 4.25);

    Array e(GeometryVolumes::tetrahedron_edge_length_3d(unitTet));
    const double r2 = std::sqrt(2.0);
    const double unitEdges[6] = {1, 1, 1, r2, r2, r2};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(e[k], unitEdges[k]) << k;

    // Distinct lengths show the edge order (T1,T2) (T1,T3) (T1,T4) (T2,T3) (T2,T4) (T3,T4).
    const double axes[12] = {0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3};
    Array f(GeometryVolumes::tetrahedron_edge_length_3d(axes));
    const double axisEdges[6] = {1, 2, 3, std::sqrt(5.0), std::sqrt(10.0), std::sqrt(13.0)};
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(f[k], axisEdges[k]) << k;
}

TEST(GeometryVolumesTetrahedra, Circumsphere)
{
    double r = 0.0;
    double pc[3];
    GeometryVolumes::tetrahedron_circumsphere_3d(unitTet, &r, pc);
    EXPECT_DOUBLE_EQ(r, std::sqrt(3.0) / 2.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(pc[i], 0.5);

    // Every vertex lies on the sphere.
    GeometryVolumes::tetrahedron_circumsphere_3d(skewTet, &r, pc);
    for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(GeometryBasic::dvec_distance(3, pc, skewTet + 3 * k), r, 1e-12) << k;

    pc[0] = pc[1] = pc[2] = 7.0;
    testing::internal::CaptureStdout();
    GeometryVolumes::tetrahedron_circumsphere_3d(flatTet, &r, pc);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(r, -1.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pc[i], 0.0);
}

TEST(GeometryVolumesTetrahedra, Insphere)
{
    // The corner tetrahedron's insphere touches the three axis planes: centre (r, r, r).
    double r = 0.0;
    double pc[3];
    GeometryVolumes::tetrahedron_insphere_3d(unitTet, &r, pc);
    const double expected = 1.0 / (3.0 + std::sqrt(3.0));
    EXPECT_DOUBLE_EQ(r, expected);
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(pc[i], expected);

    GeometryVolumes::tetrahedron_insphere_3d(regularTet, &r, pc);
    EXPECT_DOUBLE_EQ(r, std::sqrt(3.0) / 3.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pc[i], 0.0, 1e-15);

    GeometryVolumes::tetrahedron_insphere_3d(flatTet, &r, pc);
    EXPECT_EQ(r, 0.0);
}

TEST(GeometryVolumesTetrahedra, QualityMeasures)
{
    using Quality = double (*)(const double*);
    const Quality measures[4] = {GeometryVolumes::tetrahedron_quality1_3d,
                                 GeometryVolumes::tetrahedron_quality2_3d,
                                 GeometryVolumes::tetrahedron_quality3_3d,
                                 GeometryVolumes::tetrahedron_quality4_3d};
    // Closed forms for the corner tetrahedron.
    const double r3 = std::sqrt(3.0);
    const double unitValues[4] = {r3 - 1.0, r3 - 1.0, 12.0 * std::pow(0.5, 2.0 / 3.0) / 9.0,
                                  1.5 * std::sqrt(6.0) * 2.0 / std::sqrt(72.0 + 48.0 * std::sqrt(2.0))};
    // The regular tetrahedron pressed to a hundredth of its height.
    double squashed[12];
    std::copy(regularTet, regularTet + 12, squashed);
    for (int k = 0; k < 4; ++k)
        squashed[3 * k + 2] *= 0.01;
    for (int m = 0; m < 4; ++m) {
        SCOPED_TRACE(m + 1);
        EXPECT_NEAR(measures[m](regularTet), 1.0, 1e-12);
        EXPECT_NEAR(measures[m](unitTet), unitValues[m], 1e-12);
        const double low = measures[m](squashed);
        EXPECT_GT(low, 0.0);
        EXPECT_LT(low, 0.1);
        EXPECT_EQ(measures[m](flatTet), 0.0);
    }
    const double point[12] = {};
    EXPECT_EQ(GeometryVolumes::tetrahedron_quality3_3d(point), 0.0);
}

TEST(GeometryVolumesTetrahedra, SamplesLieInsideAndDrawThreeValues)
{
    int seed = 123456789;
    double sum[3] = {0, 0, 0};
    const int n = 2000;
    for (int k = 0; k < n; ++k) {
        int expectedSeed = seed;
        for (int d = 0; d < 3; ++d)
            GeometryBasic::d_uniform_01(&expectedSeed);
        double p[3];
        GeometryVolumes::tetrahedron_sample_3d(skewTet, &seed, p);
        ASSERT_EQ(seed, expectedSeed);
        Array b(GeometryVolumes::tetrahedron_barycentric_3d(skewTet, p));
        ASSERT_NE(b, nullptr);
        for (int v = 0; v < 4; ++v)
            ASSERT_GE(b[v], -1e-12) << k;
        for (int i = 0; i < 3; ++i)
            sum[i] += p[i];
    }
    // Uniform points average to the centroid.
    Array c(GeometryVolumes::tetrahedron_centroid_3d(skewTet));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sum[i] / n, c[i], 0.05) << i;
}
