#include "geometry/GeometryBasic.h"
#include "geometry/GeometryMatrix.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using geometry_test::pi;
using geometry_test::Array;

struct RandomBasic : GeometryBasic {
    using GeometryBasic::ball_unit_sample_2d;
    using GeometryBasic::ball_unit_sample_3d;
    using GeometryBasic::ball_unit_sample_nd;
};

// One step of the minimal standard generator in 64-bit arithmetic, as reference.
int nextSeed(int seed) { return static_cast<int>((16807LL * seed) % 2147483647LL); }

// Empties the value that dvec_normal_01 may have kept back from earlier tests.
void clearSavedNormal()
{
    int seed = 1;
    EXPECT_EQ(GeometryBasic::dvec_normal_01(-1, &seed), nullptr);
}

// Brings d_normal_01 to the start of a pair: a call from the middle of a pair
// hands back the kept value without drawing.
void evenNormalState()
{
    int seed = 1;
    GeometryBasic::d_normal_01(&seed);
    if (seed == nextSeed(1))
        GeometryBasic::d_normal_01(&seed);
}

} // namespace

TEST(GeometryBasicRandom, MinimalStandardSteps)
{
    int seed = 1;
    EXPECT_EQ(GeometryBasic::d_uniform_01(&seed), 16807 * 4.656612875e-10);
    EXPECT_EQ(seed, 16807);
    GeometryBasic::d_uniform_01(&seed);
    EXPECT_EQ(seed, 16807 * 16807);
    int s = 123456789;
    for (int k = 0; k < 1000; ++k) {
        const int expected = nextSeed(s);
        const double r = GeometryBasic::d_uniform_01(&s);
        ASSERT_EQ(s, expected);
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(GeometryBasicRandom, ZeroSeedStaysZero)
{
    int seed = 0;
    EXPECT_EQ(GeometryBasic::d_uniform_01(&seed), 0.0);
    EXPECT_EQ(GeometryBasic::d_uniform(2.0, 5.0, &seed), 2.0);
    EXPECT_EQ(seed, 0);
}

TEST(GeometryBasicRandom, UniformIntegersAreSymmetricInTheBounds)
{
    int s1 = 99;
    int s2 = 99;
    for (int k = 0; k < 500; ++k) {
        const int a = GeometryBasic::i_uniform(5, 1, &s1);
        const int b = GeometryBasic::i_uniform(1, 5, &s2);
        ASSERT_EQ(a, b);
        ASSERT_GE(a, 1);
        ASSERT_LE(a, 5);
    }
    int seed = 7;
    int x[4];
    int reference = 7;
    GeometryBasic::ivec_uniform(4, -2, 2, &seed, x);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(x[k], GeometryBasic::i_uniform(-2, 2, &reference));
    EXPECT_EQ(seed, reference);
}

TEST(GeometryBasicRandom, UniformVectorsAndMatrices)
{
    int seed = 12345;
    int reference = 12345;
    Array v(GeometryBasic::dvec_uniform(3, 10.0, 20.0, &seed));
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(v[k], 10.0 + 10.0 * GeometryBasic::d_uniform_01(&reference));
    EXPECT_EQ(seed, reference);
    seed = reference = 5;
    Array u(GeometryBasic::dvec_uniform_01(2, &seed));
    EXPECT_EQ(u[1], (GeometryBasic::d_uniform_01(&reference), GeometryBasic::d_uniform_01(&reference)));
    seed = reference = 11;
    Array m(GeometryMatrix::dmat_uniform(2, 3, -1.0, 1.0, &seed));
    Array m01(GeometryMatrix::dmat_uniform_01(2, 3, &reference));
    for (int k = 0; k < 6; ++k)
        EXPECT_DOUBLE_EQ(m[k], -1.0 + 2.0 * m01[k]);
}

TEST(GeometryBasicRandom, NormalPairComesBackInTwoCalls)
{
    evenNormalState();
    int seed = 1234;
    int reference = 1234;
    const double r1 = GeometryBasic::d_uniform_01(&reference);
    const int afterOne = reference;
    const double r2 = GeometryBasic::d_uniform_01(&reference);
    const double rho = std::sqrt(-2.0 * std::log(r1));

    const double first = GeometryBasic::d_normal_01(&seed);
    EXPECT_EQ(seed, afterOne);
    const double second = GeometryBasic::d_normal_01(&seed);
    EXPECT_EQ(seed, reference);
    EXPECT_DOUBLE_EQ(first, rho * std::cos(2.0 * pi * r2));
    EXPECT_DOUBLE_EQ(second, rho * std::sin(2.0 * pi * r2));
}

TEST(GeometryBasicRandom, NormalOfZeroSeedReports)
{
    evenNormalState();
    int zero = 0;
    testing::internal::CaptureStdout();
    GeometryBasic::d_normal_01(&zero);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nD_NORMAL_01 - Fatal error!\n  D_UNIFORM_01 returned a value of 0.\n");
}

TEST(GeometryBasicRandom, NormalVectorIsOneStreamHoweverSplit)
{
    clearSavedNormal();
    int s1 = 4242;
    Array whole(GeometryBasic::dvec_normal_01(5, &s1));
    clearSavedNormal();
    int s2 = 4242;
    Array a(GeometryBasic::dvec_normal_01(1, &s2));
    Array b(GeometryBasic::dvec_normal_01(1, &s2));
    Array c(GeometryBasic::dvec_normal_01(3, &s2));
    EXPECT_EQ(whole[0], a[0]);
    EXPECT_EQ(whole[1], b[0]);
    EXPECT_EQ(whole[2], c[0]);
    EXPECT_EQ(whole[3], c[1]);
    EXPECT_EQ(whole[4], c[2]);
    EXPECT_EQ(s1, s2);
    clearSavedNormal();
}

TEST(GeometryBasicRandom, NegativeCountDiscardsTheSavedValue)
{
    clearSavedNormal();
    int seed = 31;
    Array one(GeometryBasic::dvec_normal_01(1, &seed)); // keeps the sine value back
    EXPECT_EQ(GeometryBasic::dvec_normal_01(-1, &seed), nullptr);
    EXPECT_EQ(GeometryBasic::dvec_normal_01(0, &seed), nullptr);
    const int before = seed;
    Array next(GeometryBasic::dvec_normal_01(1, &seed));
    EXPECT_NE(seed, before); // nothing saved: new draws were needed
    clearSavedNormal();
}

TEST(GeometryBasicRandom, Directions)
{
    int seed = 2024;
    int reference = 2024;
    Array d2(GeometryBasic::direction_uniform_2d(&seed));
    const double t = 2.0 * pi * GeometryBasic::d_uniform_01(&reference);
    EXPECT_DOUBLE_EQ(d2[0], std::cos(t));
    EXPECT_DOUBLE_EQ(d2[1], std::sin(t));
    for (int k = 0; k < 50; ++k) {
        Array d3(GeometryBasic::direction_uniform_3d(&seed));
        ASSERT_NEAR(GeometryBasic::dvec_length(3, d3.get()), 1.0, 1e-14);
        Array dn(GeometryBasic::direction_uniform_nd(5, &seed));
        ASSERT_NEAR(GeometryBasic::dvec_length(5, dn.get()), 1.0, 1e-14);
    }
    clearSavedNormal();
}

TEST(GeometryBasicRandom, PerturbedDirection)
{
    const double base[3] = {0.0, 0.6, 0.8};
    int seed = 17;
    Array same(GeometryBasic::direction_pert_3d(1.0, base, &seed));
    EXPECT_EQ(seed, 17);
    EXPECT_TRUE(GeometryBasic::dvec_eq(3, same.get(), base));
    int s1 = 17;
    int s2 = 17;
    Array any(GeometryBasic::direction_pert_3d(0.0, base, &s1));
    Array uniform(GeometryBasic::direction_uniform_3d(&s2));
    EXPECT_TRUE(GeometryBasic::dvec_eq(3, any.get(), uniform.get()));
    for (int k = 0; k < 20; ++k) {
        Array p(GeometryBasic::direction_pert_3d(0.5, base, &seed));
        ASSERT_NEAR(GeometryBasic::dvec_length(3, p.get()), 1.0, 1e-12);
    }
}

TEST(GeometryBasicRandom, BallSamplesLieInTheUnitBall)
{
    int seed = 555;
    for (int k = 0; k < 100; ++k) {
        Array p2(RandomBasic::ball_unit_sample_2d(&seed));
        ASSERT_LE(GeometryBasic::dvec_length(2, p2.get()), 1.0);
        Array p3(RandomBasic::ball_unit_sample_3d(&seed));
        ASSERT_LE(GeometryBasic::dvec_length(3, p3.get()), 1.0 + 1e-15);
        Array pn(RandomBasic::ball_unit_sample_nd(4, &seed));
        ASSERT_LE(GeometryBasic::dvec_length(4, pn.get()), 1.0 + 1e-15);
        ASSERT_FALSE(pn[1] == 0.0 && pn[2] == 0.0 && pn[3] == 0.0);
    }
}
