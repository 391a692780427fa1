#include "ml/GeneralizedInverse.h"
#include "ml/HungarianAlgorithm.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

struct AssignmentCase {
    std::vector<std::vector<double>> cost;
    std::vector<int32_t> assignment;
    double total;
};

class HungarianCases : public ::testing::TestWithParam<AssignmentCase> {};

TEST_P(HungarianCases, AssignsAtLeastCost)
{
    HungarianAlgorithm h;
    std::vector<int32_t> assignment{9, 9, 9, 9};
    EXPECT_DOUBLE_EQ(h.Solve(GetParam().cost, assignment), GetParam().total);
    EXPECT_EQ(assignment, GetParam().assignment);
}

INSTANTIATE_TEST_SUITE_P(
    Matrices, HungarianCases,
    ::testing::Values(AssignmentCase{{{1, 2, 3}, {2, 4, 6}}, {1, 0}, 4.0},
                      AssignmentCase{{{1, 5}, {2, 1}, {0.5, 3}}, {-1, 1, 0}, 1.5},
                      AssignmentCase{{{7}}, {0}, 7.0},
                      AssignmentCase{{{-1, 2}, {3, 0}}, {0, 1}, -1.0}));

TEST(HungarianAlgorithm, NotFiniteOrRaggedMatricesAreRefused)
{
    HungarianAlgorithm h;
    std::vector<int32_t> assignment;
    EXPECT_TRUE(std::isnan(h.Solve({{1, std::nan("")}, {2, 3}}, assignment)));
    EXPECT_TRUE(assignment.empty());
    EXPECT_EQ(h.Solve({{1, 2}, {3}}, assignment), 0.0);
    EXPECT_TRUE(assignment.empty());
    EXPECT_EQ(h.Solve({}, assignment), 0.0);
}

TEST(HungarianAlgorithm, CostsEqualScipyOnRandomRectangularMatrices)
{
    std::mt19937 engine(11);
    std::uniform_int_distribution<int> size(1, 60);
    std::uniform_real_distribution<double> value(0, 100);
    std::ostringstream file;
    file.precision(17);
    std::vector<double> ours;
    for (int m = 0; m < 100; ++m) {
        const int r = size(engine);
        const int c = std::min(80, std::max(1, r + size(engine) % 26 - 5));
        std::vector<std::vector<double>> cost(r, std::vector<double>(c));
        file << r << " " << c << "\n";
        for (auto& row : cost) {
            for (double& v : row) {
                v = m % 3 == 0 ? std::floor(value(engine) / 10) : value(engine); // ties in every third
                file << v << " ";
            }
            file << "\n";
        }
        std::vector<int32_t> assignment;
        HungarianAlgorithm h;
        ours.push_back(h.Solve(cost, assignment));
        std::set<int32_t> used;
        for (int32_t col : assignment) {
            if (col >= 0) {
                EXPECT_TRUE(used.insert(col).second) << "column used twice in matrix " << m;
            }
        }
        EXPECT_EQ(static_cast<int>(used.size()), std::min(r, c));
    }
    const std::string path = testing::TempDir() + "hungarian_cases.txt";
    std::ofstream(path) << file.str();
    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference({"hungarian", path}));
    std::remove(path.c_str());
    ASSERT_EQ(ref.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], 1e-9 * std::max(1.0, ref[i])) << "matrix " << i;
}

namespace {

// Counts learn and run calls and predicts label 1 above a cut learned as the mean value.
class CountingLearner : public MachineLearning {
public:
    int learns = 0;
    std::string learn() override
    {
        ++learns;
        double sum = 0;
        for (const auto& s : samples)
            sum += s.first[0];
        return std::to_string(samples.empty() ? 0.0 : sum / samples.size());
    }
    std::vector<double> run(const std::string& model, std::vector<double>* = nullptr) override
    {
        const double cut = std::stod(model);
        std::vector<double> out;
        for (const auto& s : samples)
            out.push_back(s.first[0] > cut ? 1.0 : 0.0);
        return out;
    }
};

} // namespace

TEST(GeneralizedInverse, NullInnerLearnerFailsCleanly)
{
    GeneralizedInverse g;
    EXPECT_EQ(g.learn(), "");
    EXPECT_FALSE(g.popLastError().empty());
    EXPECT_TRUE(g.run("x").empty());
}

TEST(GeneralizedInverse, PatienceBoundsRoundsAndMisclassifiedSamplesAreDuplicated)
{
    CountingLearner inner;
    // Label 1 above 5 except one misfit at 9 labelled 0.
    for (double x : {1.0, 2.0, 3.0, 4.0, 6.0, 7.0, 8.0, 9.0})
        inner.addVector({x}, x > 5 && x != 9 ? 1.0 : 0.0);
    GeneralizedInverse g;
    g.setLearner(&inner);
    for (double x : {0.0, 5.0, 10.0})
        g.addVector({x}, 0);
    const std::string model = g.learn();
    EXPECT_FALSE(model.empty());
    // Round one gains, then three rounds without gain: four rounds of two learns.
    EXPECT_EQ(inner.learns, 8);
    // The misfit at 9 was misclassified in every round: one copy per round.
    int nines = 0;
    for (const auto& s : inner.getVectors())
        nines += s.first[0] == 9.0;
    EXPECT_GE(nines, 2);

    CountingLearner none;
    none.addVector({1.0}, 1);
    GeneralizedInverse zero;
    zero.setLearner(&none);
    zero.setLearningPreference(0, 30);
    EXPECT_EQ(zero.learn(), "");
    EXPECT_EQ(none.learns, 0);
}
