#include "objects/KelDataNormalization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Standard normal quantiles from an independent source (Python's
// statistics.NormalDist().inv_cdf); the approximation is good to about 1e-8.
constexpr double kQ5of6 = 0.9674215661017014;
constexpr double kQ1of8 = -1.1503493803760079;
constexpr double kQ975 = 1.9599639845400536;
constexpr double kTolerance = 1e-6;

TEST(NormalScores, ThreeValuesTakeTheQuantilesOfTheirRanks)
{
    const std::vector<double> scores = KelDataNormalization({3.0, 1.0, 2.0}).toNormalScore();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_NEAR(scores[0], kQ5of6, kTolerance);
    EXPECT_NEAR(scores[1], -kQ5of6, kTolerance);
    EXPECT_EQ(scores[2], 0.0);
}

TEST(NormalScores, TiesShareTheMeanOfTheirScores)
{
    const std::vector<double> scores = KelDataNormalization({2.0, 1.0, 3.0, 2.0}).toNormalScore();
    ASSERT_EQ(scores.size(), 4u);
    EXPECT_NEAR(scores[0], 0.0, 1e-12);
    EXPECT_EQ(scores[0], scores[3]);
    EXPECT_NEAR(scores[1], kQ1of8, kTolerance);
    EXPECT_NEAR(scores[2], -kQ1of8, kTolerance);
}

TEST(NormalScores, ScoresAreSymmetricAndFollowTheValues)
{
    std::vector<double> values;
    for (int i = 0; i < 20; ++i)
        values.push_back(std::pow(1.7, (i * 7) % 20));  // 20 distinct values, shuffled
    const std::vector<double> scores = KelDataNormalization(values).toNormalScore();
    const auto [minV, maxV] = std::minmax_element(values.begin(), values.end());
    const double low = scores[minV - values.begin()];
    const double high = scores[maxV - values.begin()];
    EXPECT_NEAR(high, kQ975, kTolerance);  // rank 20 of 20: probability 39/40
    EXPECT_NEAR(low, -high, 1e-12);
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t j = 0; j < values.size(); ++j) {
            if (values[i] < values[j]) {
                EXPECT_LT(scores[i], scores[j]);
            }
        }
    }
}

struct FlatCase {
    std::vector<double> values;
};

class FewDistinctValues : public ::testing::TestWithParam<FlatCase> {};

TEST_P(FewDistinctValues, ScoreZeroWithoutReadingOutside)
{
    const std::vector<double> scores = KelDataNormalization(GetParam().values).toNormalScore();
    ASSERT_EQ(scores.size(), GetParam().values.size());
    for (double s : scores)
        EXPECT_NEAR(s, 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Samples, FewDistinctValues,
                         ::testing::Values(FlatCase{{}}, FlatCase{{7.0}}, FlatCase{{4.0, 4.0, 4.0}},
                                           FlatCase{{-2.5, -2.5}}));

TEST(NormalScores, ValueThatIsNotANumberDoesNotDisturbTheOrder)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> scores = KelDataNormalization({2.0, nan, 1.0}).toNormalScore();
    ASSERT_EQ(scores.size(), 3u);
    EXPECT_NEAR(scores[2], -kQ5of6, kTolerance);  // rank 1 of 3
    EXPECT_NEAR(scores[0], 0.0, 1e-12);               // rank 2 of 3
    EXPECT_TRUE(std::isnan(scores[1]));
}

} // namespace
