#include "ml/StumpBoosting.h"
#include "ml/detail/MersenneTwister.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <stdexcept>

namespace {

// The first stump block of a model text: feature, threshold, error, above.
struct FirstStump {
    long feature = -1;
    double threshold = 0, error = 0;
    int above = -1;
};

FirstStump firstStumpOf(const std::string& model)
{
    std::istringstream in(model);
    std::string t;
    for (int i = 0; i < 9; ++i) // header: ( v1 letter vars T w+ w- reject )
        in >> t;
    FirstStump s;
    double alpha = 0;
    in >> t >> t >> alpha >> t >> t >> s.feature >> s.threshold >> s.error >> s.above;
    return s;
}

StumpBoosting noisyThreshold(int n, unsigned seed)
{
    StumpBoosting l;
    std::mt19937 engine(seed);
    std::uniform_real_distribution<double> u(0, 1);
    for (int i = 0; i < n; ++i) {
        const double a = u(engine), b = u(engine);
        const bool flip = u(engine) < 0.1;
        l.addVector({a, b}, ((b > 0.6) != flip) ? 1.0 : 0.0);
    }
    return l;
}

} // namespace

TEST(StumpBoosting, FirstStumpAndAccuracyOnCopperCreekMatchScikitLearn)
{
    StumpBoosting l;
    kel::test::addCopperCreek(l, true);
    ASSERT_EQ(l.getNbSamples(), 3756);
    ASSERT_EQ(l.getNbPositives(), 1059);
    l.setLearningPreference('l', 500, 1, 1, 999);
    const std::string model = l.learn();
    ASSERT_FALSE(model.empty()) << l.popLastError();
    const FirstStump first = firstStumpOf(model);
    EXPECT_EQ(first.feature, 1); // Ag_ppm
    EXPECT_EQ(first.above, 1);
    EXPECT_NEAR(first.threshold, 0.995, 1e-9);
    EXPECT_NEAR(first.error, 461.0 / 3756.0, 1e-5);

    StumpBoosting test;
    kel::test::addCopperCreek(test, false);
    ASSERT_EQ(test.getNbSamples(), 3395);
    test.setTreshold(0.5, 0.5);
    const double ours = kel::test::accuracyOf(test.run(model), test.getValues());

    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference(
        {"adaboost", kel::test::copperCreekFile("assay.csv"), kel::test::copperCreekFile("collar.csv"), "500"}));
    ASSERT_EQ(ref.size(), 4u);
    EXPECT_EQ(ref[0], 3756);
    EXPECT_EQ(ref[1], 1059);
    EXPECT_EQ(ref[2], 3395);
    EXPECT_NEAR(ours, ref[3], 0.02) << "scikit-learn SAMME " << ref[3];
}

TEST(StumpBoosting, WritesHeaderLetterAndResetsIt)
{
    StumpBoosting l = noisyThreshold(300, 3);
    l.setLearningPreference('l', 5, 1, 1, 999);
    const std::string model = l.learn();
    ASSERT_EQ(model.rfind(" ( v1 l 2 5 1 1 999  ) ", 0), 0u) << model;
    EXPECT_EQ(l.getAlgorithmLetter(), 'a');
    // Fixed seed and order: a second learn writes the same ensemble.
    l.setLearningPreference('l', 5, 1, 1, 999);
    EXPECT_EQ(l.learn(), model);
    const FirstStump first = firstStumpOf(model);
    EXPECT_EQ(first.feature, 1);
    EXPECT_NEAR(first.threshold, 0.6, 0.05);
    const std::vector<double> importances = l.getFeaturesImportances();
    ASSERT_EQ(importances.size(), 2u);
    EXPECT_NEAR(importances[0] + importances[1], 1.0, 1e-12);
    EXPECT_GT(importances[1], importances[0]);
}

TEST(StumpBoosting, ModelTextRunsAsTheEnsembleThatWroteIt)
{
    StumpBoosting l = noisyThreshold(400, 5);
    l.setLearningPreference('a', 20, 1, 1, 999);
    const std::string model = l.learn();
    ASSERT_FALSE(model.empty());
    l.setTreshold(0.5, 0.5);
    std::vector<double> scores;
    const std::vector<double> out = l.run(model, &scores);
    ASSERT_EQ(out.size(), 400u);
    ASSERT_EQ(scores.size(), 400u);
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_GE(scores[i], 0.0);
        ASSERT_LE(scores[i], 1.0);
        EXPECT_EQ(out[i], scores[i] >= 0.5 ? 1.0 : 0.0);
    }
    EXPECT_GT(kel::test::accuracyOf(out, l.getValues()), 0.85);
}

TEST(StumpBoosting, ReadsAStumpBlockWithAnAppendedField)
{
    // One stump on variable 0 above 2 with an extra field before its ")".
    const std::string model = " ( v1 a 1 1 1 1 999  )  ( v1 0.7  ( v1 0 2 0.1 1 1 1 extra  )  ) ";
    StumpBoosting l;
    for (double x : {1.0, 3.0})
        l.addVector({x}, 0);
    l.setTreshold(0.5, 0.5);
    EXPECT_EQ(l.run(model), (std::vector<double>{0.0, 1.0}));
}

TEST(StumpBoosting, PerfectSplitFailsWithZeroError)
{
    StumpBoosting l;
    for (int i = 0; i < 10; ++i)
        l.addVector({static_cast<double>(i)}, i < 5 ? 0.0 : 1.0);
    l.setLearningPreference('a', 3, 1, 1, 999);
    EXPECT_EQ(l.learn(), "");
    EXPECT_EQ(l.popLastError(), "epsilon_t <= 0: 0.000000\n");
}

TEST(StumpBoosting, NonBinaryLabelsThrow)
{
    StumpBoosting l;
    for (double label : {0.0, 1.0, 2.0})
        l.addVector({label}, label);
    l.setLearningPreference('a', 3, 1, 1, 999);
    EXPECT_THROW(l.learn(), std::logic_error);
}

struct StumpFailureCase {
    const char* what;
    std::vector<std::vector<double>> values;
    std::vector<double> labels;
    const char* message;
};

class StumpFailures : public ::testing::TestWithParam<StumpFailureCase> {};

TEST_P(StumpFailures, EndInLastErrorNotTheProcess)
{
    StumpBoosting l;
    for (size_t i = 0; i < GetParam().values.size(); ++i)
        l.addVector(GetParam().values[i], GetParam().labels[i]);
    l.setLearningPreference('a', 3, 1, 1, 999);
    EXPECT_EQ(l.learn(), "");
    EXPECT_NE(l.popLastError().find(GetParam().message), std::string::npos) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, StumpFailures,
    ::testing::Values(StumpFailureCase{"no sample", {}, {}, "no sample"},
                      StumpFailureCase{"no variable", {{}, {}}, {0, 1}, "no variable"},
                      StumpFailureCase{"NaN value", {{1, 2}, {std::nan(""), 1}, {3, 0}, {2, 2}}, {0, 1, 0, 1},
                                       "NaN"}));

TEST(StumpBoosting, RejectFactorDropsTheSurplusNegatives)
{
    // 9 positives at 1, one positive among the 5000 negatives at 0: the best first stump
    // misses that one positive, so its error is one sample's weight, 1 / (samples kept).
    for (const auto& [factor, kept] : {std::pair{100.0, 1010.0}, std::pair{999.0, 5010.0}}) {
        StumpBoosting l;
        for (int i = 0; i < 5010; ++i)
            l.addVector({i > 0 && i < 10 ? 1.0 : 0.0}, i < 10 ? 1.0 : 0.0);
        l.setLearningPreference('a', 1, 1, 1, factor);
        const std::string model = l.learn();
        ASSERT_FALSE(model.empty()) << l.popLastError();
        EXPECT_NEAR(firstStumpOf(model).error * kept, 1.0, 1e-5) << factor;
    }
}

TEST(StumpBoosting, DamagedModelTextIsAClearError)
{
    StumpBoosting l;
    l.addVector({1.0}, 0);
    for (const char* text : {"", " ( v1 a 1 2 1 1 999 ) ( v1 0.5 ( v1 0 1 0.1 1 1 1 ) ", "garbage",
                             " ( v1 a 1 1 1 1 999 ) ( v1 0.5 ( v1 7 1 0.1 1 1 1 ) ) "}) {
        EXPECT_TRUE(l.run(text).empty()) << text;
        EXPECT_FALSE(l.popLastError().empty()) << text;
    }
}

TEST(MersenneTwister, DrawsTheStandardSequence)
{
    for (uint32_t seed : {42u, 5489u, 1u}) {
        kel::ml::MersenneTwister ours(seed);
        std::mt19937 standard(seed);
        for (int i = 0; i < 2000; ++i)
            ASSERT_EQ(ours(), standard()) << "seed " << seed << " draw " << i;
    }
    kel::ml::MersenneTwister bounded(42);
    for (uint32_t bound : {1u, 2u, 7u, 1000u})
        for (int i = 0; i < 100; ++i)
            ASSERT_LT(bounded.below(bound), bound);
}
