#include "ml/Regression.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// cluster.dat as (secondary, primary) pairs.
Regression::Samples clusterPairs()
{
    Regression::Samples out;
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/gslib/cluster.dat");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    const int columns = std::stoi(line);
    for (int i = 0; i < columns; ++i)
        std::getline(in, line);
    double x, y, primary, secondary, weight;
    while (in >> x >> y >> primary >> secondary >> weight)
        out.emplace_back(secondary, primary);
    return out;
}

} // namespace

TEST(Regression, PolynomialFitsOfClusterDataEqualNumpy)
{
    const Regression::Samples pairs = clusterPairs();
    ASSERT_EQ(pairs.size(), 140u);
    const std::string path = testing::TempDir() + "cluster_pairs.csv";
    {
        std::ofstream out(path);
        out.precision(17);
        for (const auto& p : pairs)
            out << p.first << "," << p.second << "\n";
    }
    for (int degree = 1; degree <= 3; ++degree) {
        const Regression::Coefficients c = Regression::findPolynomial(degree, pairs);
        const std::vector<double> ref =
            kel::test::numbersOf(kel::test::learnerReference({"polyfit", path, std::to_string(degree)}));
        ASSERT_EQ(ref.size(), c.size()) << degree;
        for (size_t k = 0; k < c.size(); ++k)
            EXPECT_NEAR(c[k], ref[k], 1e-9 * std::max(1.0, std::fabs(ref[k]))) << degree << " c" << k;
        if (degree == 1) {
            EXPECT_NEAR(c[0], 0.826685, 5e-7);
            EXPECT_NEAR(c[1], 0.851102, 5e-7);
        }
    }
    std::remove(path.c_str());
}

TEST(Regression, SmallFitsAndScores)
{
    const Regression::Samples line{{0, 1}, {1, 3}, {2, 5}};
    const Regression::Coefficients c = Regression::findPolynomial(1, line);
    EXPECT_NEAR(c[0], 1.0, 1e-12);
    EXPECT_NEAR(c[1], 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(Regression::testModel(1, {{1, 0.0}, {2, 1e-11}}, c), 1e60);
    EXPECT_NEAR(Regression::testModel(1, {{1, 4.0}, {2, 0.0}}, c), 0.25, 1e-12);
    // A later model with the same score does not replace the earlier one: on a line the
    // quadratic and cubic fit as well as the linear model.
    Regression::Coefficients best;
    double score = -1;
    EXPECT_EQ(Regression::findBestModel({{1, 3}, {2, 5}, {3, 7}, {4, 9}}, &best, &score, 10), 1);
    EXPECT_EQ(best.size(), 2u);
    EXPECT_LT(score, 1e-9);
}

TEST(Regression, ModelFamiliesRecoverTheirCoefficients)
{
    struct Family {
        long type;
        Regression::Coefficients truth;
    };
    for (const Family& f : {Family{5, {2.0, 0.3, 0.0}}, Family{6, {1.5, 2.0}}, Family{8, {3.0, 2.0, 0.0}},
                            Family{10, {}}}) {
        Regression::Samples samples;
        for (int i = 1; i <= 20; ++i) {
            const double x = 0.5 * i;
            samples.emplace_back(x, f.type == 10 ? 0.0 : Regression::evalModel(f.type, x, f.truth));
        }
        const Regression::Coefficients c = f.type == 8 ? Regression::findBestInverse(samples, -0.5, 0.5, 0.25)
                                                       : Regression::findModel(f.type, samples);
        if (f.type == 10) {
            EXPECT_NEAR(c[0], 5.25, 1e-12);
            EXPECT_NEAR(c[1], std::sqrt(0.25 * 2870.0 / 20.0 - 5.25 * 5.25), 1e-9);
            continue;
        }
        EXPECT_LT(Regression::testModel(f.type, samples, c), 1e-6) << f.type;
    }
}

TEST(Regression, InverseModelBracketsAndIsBounded)
{
    const Regression::Coefficients falling{10.0, 0.0, -1.0}; // 10 - x^2
    EXPECT_NEAR(Regression::inverseModel(2, 6.0, falling, 0.0, 5.0), 2.0, 1e-5);
    EXPECT_EQ(Regression::inverseModel(2, 6.0, falling, 3.0, 5.0), 3.0);
    EXPECT_EQ(Regression::inverseModel(11, 6.0, falling, 0.0, 5.0), 0.0);
    // An end whose residual shrinks towards zero from below ends the search at lo.
    const Regression::Coefficients rising{0.0, 0.0, 1.0};
    EXPECT_EQ(Regression::inverseModel(2, 4.0, rising, 0.0, 5.0), 0.0);
    // A step that barely moves x: the iteration cap ends the search.
    const Regression::Coefficients steep{-1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0};
    const double x = Regression::inverseModel(4, 0.0, steep, 0.0, 1.0);
    EXPECT_TRUE(x >= 0.0 && x <= 1.0);
}

TEST(Regression, ShortCoefficientListsGiveNaN)
{
    for (long type = 1; type <= 10; ++type)
        EXPECT_TRUE(std::isnan(Regression::evalModel(type, 2.0, {}))) << type;
    EXPECT_TRUE(std::isnan(Regression::evalExponential(1.0, {1.0, 2.0})));
    EXPECT_TRUE(std::isnan(Regression::evalNormal(1.0, {1.0})));
}

TEST(Regression, ConversionsAndCutOver)
{
    EXPECT_EQ(Regression::convertxy(std::vector<double>{1, 2, 3, 4, 5}), (Regression::Samples{{1, 2}, {3, 4}}));
    EXPECT_EQ(Regression::convertxy(Regression::Samples{{1, 2}, {3, 4}}), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(Regression::dequex({{1, 2}, {3, 4}}), (std::deque<double>{1, 3}));
    const Regression::Samples five{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}};
    EXPECT_EQ(Regression::cutOver(five, 2.0), (Regression::Samples{{1, 1}, {3, 1}, {5, 1}}));
    EXPECT_EQ(Regression::cutOver({{1, 3}, {2, 1}, {3, 1}}, 2.0), (Regression::Samples{{3, 1}}));
    // from > to: the offset stays 0.
    const Regression::Samples inv{{1, 1.0 / 3}, {2, 0.5}, {4, 2.0 / 3}};
    EXPECT_EQ(Regression::findBestInverse(inv, 1.0, 0.0, 0.1)[2], 0.0);
}
