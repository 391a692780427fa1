#include "ml/LinearRegression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

TEST(LinearRegression, FitsSlopeThenIntercept)
{
    LinearRegression l;
    l.addVector({1}, 3);
    l.addVector({2}, 5);
    const std::string model = l.learn();
    ASSERT_EQ(l.getCoefficients().size(), 2u);
    EXPECT_NEAR(l.getCoefficients()[0], 2.0, 1e-3);
    EXPECT_NEAR(l.getCoefficients()[1], 1.0, 1e-3);
    // Each coefficient in the default format, followed by a blank.
    std::ostringstream expected;
    expected << l.getCoefficients()[0] << " " << l.getCoefficients()[1] << " ";
    EXPECT_EQ(model, expected.str());
    const std::vector<double> predictions = l.run(model);
    ASSERT_EQ(predictions.size(), 2u);
    EXPECT_NEAR(predictions[0], 3.0, 1e-3);
    EXPECT_NEAR(predictions[1], 5.0, 1e-3);
}

TEST(LinearRegression, FitsSeveralVariables)
{
    LinearRegression l;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j)
            l.addVector({double(i), double(j)}, 3.0 * i - 0.5 * j + 10);
    l.learn();
    const std::vector<double>& c = l.getCoefficients();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0], 3.0, 1e-3);
    EXPECT_NEAR(c[1], -0.5, 1e-3);
    EXPECT_NEAR(c[2], 10.0, 1e-3);
}

TEST(LinearRegression, RunReadsCoefficientsUpToTheFirstNonNumber)
{
    LinearRegression l;
    l.addVector({3}, 0);
    EXPECT_EQ(l.run("0.333333 0 "), std::vector<double>{0.999999});
    EXPECT_EQ(l.run("2 1 x 7"), std::vector<double>{7});
    EXPECT_EQ(l.getCoefficients(), (std::vector<double>{2, 1}));
    // Too few coefficients: no prediction.
    ASSERT_EQ(l.run("2 x 1").size(), 1u);
    EXPECT_TRUE(std::isnan(l.run("2 x 1")[0]));
}

TEST(LinearRegression, NoSampleGivesNoModel)
{
    LinearRegression l;
    EXPECT_EQ(l.learn(), "");
    EXPECT_TRUE(l.getCoefficients().empty());
    EXPECT_TRUE(l.run("1 2").empty());
}

} // namespace
