#include "ml/LinearRegression.h"
#include "sql/NumpyReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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

struct LeastSquaresCase {
    const char* name;
    std::vector<std::pair<double, double>> (*points)();
    std::vector<std::string> (*numpyArguments)();
};

std::ostream& operator<<(std::ostream& out, const LeastSquaresCase& c)
{
    return out << c.name;
}

std::vector<std::pair<double, double>> fourPoints()
{
    return {{1, 3}, {2, 5}, {3, 7}, {4, 9.5}};
}

std::vector<std::string> fourPointsForNumpy()
{
    return {"polyfit", "1", "3", "2", "5", "3", "7", "4", "9.5"};
}

// Copper and silver grades of the assay rows that hold both.
std::vector<std::pair<double, double>> copperSilver()
{
    const kel::test::CsvCells csv = kel::test::readCsvCells(kel::test::assayCsvPath());
    const size_t cu = csv.column("Cu_pct");
    const size_t ag = csv.column("Ag_ppm");
    std::vector<std::pair<double, double>> points;
    for (const auto& row : csv.rows)
        if (cu < row.size() && ag < row.size() && !row[cu].empty() && !row[ag].empty())
            points.emplace_back(std::stod(row[cu]), std::stod(row[ag]));
    return points;
}

std::vector<std::string> copperSilverForNumpy()
{
    return {"polyfit", kel::test::assayCsvPath(), "Cu_pct", "Ag_ppm"};
}

class LinearRegressionLeastSquares : public ::testing::TestWithParam<LeastSquaresCase> {};

TEST_P(LinearRegressionLeastSquares, AgreesWithNumpyPolyfit)
{
    std::string output;
    std::string errors;
    ASSERT_TRUE(kel::test::runNumpyReference(GetParam().numpyArguments(), output, errors))
        << errors << "\npython3-numpy is in scripts/install-deps.sh";
    std::istringstream in(output);
    double slope = 0;
    double intercept = 0;
    ASSERT_TRUE(in >> slope >> intercept) << output;

    const std::vector<std::pair<double, double>> points = GetParam().points();
    ASSERT_GT(points.size(), 3u);
    LinearRegression l;
    for (const auto& [x, y] : points)
        l.addVector({x}, y);
    l.learn();
    const std::vector<double>& c = l.getCoefficients();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_NEAR(c[0], slope, 1e-6 * std::max(1.0, std::fabs(slope)));
    EXPECT_NEAR(c[1], intercept, 1e-6 * std::max(1.0, std::fabs(intercept)));
}

INSTANTIATE_TEST_SUITE_P(Lines, LinearRegressionLeastSquares, ::testing::Values(
    LeastSquaresCase{"four points", fourPoints, fourPointsForNumpy},
    LeastSquaresCase{"copper and silver grades", copperSilver, copperSilverForNumpy}));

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
