#include "ml/MachineLearning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A learner whose outputs are given by the test.
class FixedLearner : public MachineLearning {
public:
    std::string learn() override { return "fixed"; }
    std::vector<double> run(const std::string&, std::vector<double>*) override { return outputs; }

    using MachineLearning::learnThreshold;
    using MachineLearning::optimize_fp;
    using MachineLearning::test;

    std::vector<double> outputs;
};

TEST(MachineLearning, MeasureNamesListTheEvenCodes)
{
    const std::vector<std::string> names = MachineLearning::getStringType();
    ASSERT_EQ(names.size(), 19u);
    EXPECT_EQ(names.front(), "positive samples");
    EXPECT_EQ(names.back(), "Informedness");
    EXPECT_EQ(MachineLearning::stringType(33), "F1 score");
    EXPECT_EQ(MachineLearning::stringType(38), "Markedness");
    EXPECT_EQ(MachineLearning::stringType(40), "");
    EXPECT_EQ(MachineLearning::stringType(-1), "");
}

struct MeasureCase {
    int32_t code;
    double expected; // for TN 5, FP 1, FN 2, TP 7
};

class MachineLearningMeasures : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MachineLearningMeasures, ComputeFromTheFourCounts)
{
    const MeasureCase& c = GetParam();
    EXPECT_DOUBLE_EQ(MachineLearning::confusionMatrix(c.code, 5, 1, 2, 7), c.expected) << c.code;
    if (c.code >= 0 && c.code < 40 && c.code % 2 == 0) {
        EXPECT_DOUBLE_EQ(MachineLearning::confusionMatrix(c.code + 1, 5, 1, 2, 7), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, MachineLearningMeasures, ::testing::Values(
    MeasureCase{0, 8}, MeasureCase{2, 7}, MeasureCase{4, 7}, MeasureCase{6, 5},
    MeasureCase{8, 1}, MeasureCase{10, 2}, MeasureCase{12, 7.0 / 9}, MeasureCase{14, 5.0 / 6},
    MeasureCase{16, 7.0 / 8}, MeasureCase{18, 5.0 / 7}, MeasureCase{20, 7.0 / 8},
    MeasureCase{22, 1.0 / 6}, MeasureCase{24, 2.0 / 9}, MeasureCase{26, 1.0 / 8},
    MeasureCase{28, 2.0 / 7}, MeasureCase{30, 12.0 / 15}, MeasureCase{32, 14.0 / 17},
    MeasureCase{34, 33.0 / std::sqrt(8.0 * 9 * 6 * 7)}, MeasureCase{36, 5.0 / 6 + 7.0 / 9 - 1},
    MeasureCase{38, 5.0 / 7 + 7.0 / 8 - 1}, MeasureCase{40, 0}, MeasureCase{-1, 0}));

TEST(MachineLearning, OptimisationFlagsFollowTheMeasure)
{
    bool first = true, second = true;
    EXPECT_TRUE(FixedLearner::optimize_fp(16, &first, &second));
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(FixedLearner::optimize_fp(20, &first, &second));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_TRUE(FixedLearner::optimize_fp(31, &first, &second));
    EXPECT_TRUE(first && second);
    EXPECT_TRUE(FixedLearner::optimize_fp(13, &first, &second));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(MachineLearning, CountingRuleSkipsUndecidedLabelsAndPredictions)
{
    FixedLearner l;
    const double labels[] = {1, 0, 0.5, 1, 0, 1, 0, 1};
    for (double label : labels)
        l.addVector({0.0}, label);
    l.outputs = {1, 1, 1, 0.5, 0, -1, kNaN, 0.05};
    int32_t tn = -1, fp = -1, fn = -1, tp = -1, up = -1, un = -1;
    EXPECT_EQ(l.test("model", &tn, &fp, &fn, &tp, &up, &un).size(), 8u);
    EXPECT_EQ(tp, 1);
    EXPECT_EQ(fp, 1);
    EXPECT_EQ(tn, 1);
    EXPECT_EQ(fn, 1);
    EXPECT_EQ(up, 1);
    EXPECT_EQ(un, 1);
    EXPECT_DOUBLE_EQ(l.confusionMatrix(30), 0.5);
    // Predictions of another length count nothing.
    l.outputs = {1};
    l.test("model", &tn, &fp, &fn, &tp, &up, &un);
    EXPECT_EQ(tn + fp + fn + tp + up + un, 0);
    // An empty model text gives nothing and changes nothing.
    EXPECT_TRUE(l.test("", &tn).empty());
}

TEST(MachineLearning, ConfusionReportLaysOutTheMeasures)
{
    const std::string head = "Confusion matrix:\n"
                             "     TN:     5 FP:     1\n"
                             "     FN:     2 TP:     7\n"
                             "Accuracy (ACC)           :  0.8    = (TP + TN) / (TP + TN + FP + FN)\n"
                             "True Positive Rate (TPR) :  0.777778 = TP / (TP + FN)\n"
                             "True Negative Rate (TNR) :  0.833333 = TN / (TN + FP)\n"
                             "Balanced Accuracy (BA)   :  0.805556 = (TPR + TNR) / 2\n"
                             "Positive Predictive Value (PPV):  0.875  = TP / (TP + FP)\n"
                             "Negative Predictive Value (NPV):  0.714286 = TN / (TN + FN)\n";
    EXPECT_EQ(MachineLearning::printConfusionMatrix(5, 1, 2, 7, 0, 0), head);
    EXPECT_EQ(MachineLearning::printConfusionMatrix(5, 1, 2, 7, 3, 0),
              head + "Unknown Positive         :  0.166667 (3)\n"
                     "Unknown Negative         :  0      (0)\n");
}

TEST(MachineLearning, ThresholdSearchKeepsTheFirstBest)
{
    FixedLearner l;
    l.addVector({0.0}, 1);
    l.addVector({0.0}, 0);
    double negative = 0, positive = 0;
    // Every trial gives the same accuracy: 0.5 stays.
    EXPECT_DOUBLE_EQ(l.learnThreshold({0.9, 0.9}, 30, false, true), 0.5);
    l.getTreshold(&negative, &positive);
    EXPECT_EQ(negative, 0.5);
    EXPECT_EQ(positive, 0.5);
    // The accuracy becomes 1 as soon as the threshold passes 0.55.
    EXPECT_DOUBLE_EQ(l.learnThreshold({0.65, 0.55}, 30, false, true), 1.0);
    l.getTreshold(&negative, &positive);
    EXPECT_NEAR(positive, 0.551, 1e-9);
    EXPECT_EQ(negative, positive);
    // Between the two thresholds a score is unknown.
    EXPECT_DOUBLE_EQ(l.learnThreshold({0.65, 0.55}, 4, 0.7, 0.5), 0.0);
    int32_t tn = 0, fp = 0, fn = 0, tp = 0, up = 0, un = 0;
    l.test(std::vector<double>{-1, -1}, &tn, &fp, &fn, &tp, &up, &un);
    EXPECT_EQ(up + un, 2);
}

TEST(MachineLearning, RegressionEvaluationUsesPositiveLabelsOnly)
{
    FixedLearner l;
    for (double label : {2.0, 0.0, -1.0, 4.0})
        l.addVector({0.0}, label);
    l.outputs = {3, 5, 5, 4};
    int32_t count = 0;
    double mean = 0, sd = 0, low = 0, high = 0, r = 0;
    EXPECT_EQ(l.test("model", &count, &mean, &sd, &low, &high, &r), l.outputs);
    EXPECT_EQ(count, 2);
    EXPECT_DOUBLE_EQ(mean, 0.25);
    EXPECT_DOUBLE_EQ(sd, 0.25);
    EXPECT_DOUBLE_EQ(low, 0.0);
    EXPECT_DOUBLE_EQ(high, 0.5);
    EXPECT_DOUBLE_EQ(r, 1.0);
    FixedLearner none;
    none.addVector({0.0}, 0.0);
    none.outputs = {1};
    none.test("", &count, &mean, &sd, &low, &high, &r);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(std::isnan(mean));
    EXPECT_EQ(low, 1e60);
    EXPECT_EQ(high, -1e60);
}

TEST(MachineLearning, SamplesAndNames)
{
    FixedLearner l;
    l.addVector({1, 2}, "h1", 1);
    l.addVector({3, 4}, "h2", 0);
    l.addVector({5, 6}, "h1", 1);
    EXPECT_EQ(l.getNbSamples(), 3);
    EXPECT_EQ(l.getNbVars(), 2);
    EXPECT_EQ(l.getNbPositives(), 2);
    EXPECT_EQ(l.getNbNegatives(), 1);
    EXPECT_EQ(l.getDistinctSize(), 2);
    l.setValues({7, 8}); // wrong length: nothing changes
    EXPECT_EQ(l.getValues(), (std::vector<double>{1, 0, 1}));
    l.setValues({7, 8, 9});
    EXPECT_EQ(l.getValues(), (std::vector<double>{7, 8, 9}));
    l.duplicateVector(1);
    EXPECT_EQ(l.getVectors().back(), (MachineLearning::Sample{{3, 4}, 8}));
    l.clear();
    EXPECT_EQ(l.getNbSamples(), 0);
    EXPECT_EQ(l.getNbVars(), 0);
    EXPECT_EQ(l.getDistinctSize(), 0);
}

TEST(MachineLearning, StatisticsSkipMissingValues)
{
    FixedLearner l;
    l.addVector({1, kNaN}, 0);
    l.addVector({3, kNaN}, 0);
    l.addVector({kNaN, kNaN}, 0);
    std::vector<double> low, high, mean, sd;
    l.computeStats(&low, &high, &mean, &sd);
    EXPECT_EQ(low, (std::vector<double>{1, 1e60}));
    EXPECT_EQ(high, (std::vector<double>{3, -1e60}));
    EXPECT_EQ(mean, (std::vector<double>{2, 0}));
    EXPECT_EQ(sd, (std::vector<double>{1, 0}));
    FixedLearner empty;
    empty.computeStats(&low, nullptr, nullptr, nullptr);
    EXPECT_TRUE(low.empty());
}

TEST(MachineLearning, MissingValuesAreReplacedOrTheirRowsDeleted)
{
    FixedLearner l;
    l.addVector({1, kNaN}, 0);
    l.addVector({kNaN, kNaN}, 1);
    std::vector<bool> flags;
    EXPECT_EQ(l.replaceMissing({10, 20}, &flags), (std::vector<double>{0.5, 1.0}));
    EXPECT_EQ(flags, (std::vector<bool>{false, false}));
    EXPECT_EQ(l.getVectors()[1].first, (std::vector<double>{10, 20}));

    FixedLearner d;
    d.addVector({1, 2}, "a", 0);
    d.addVector({kNaN, kNaN}, "b", kNaN); // dropped, its values not counted
    d.addVector({kNaN, 4}, "c", 1);
    d.addVector({5, 6}, "d", 1);
    flags.clear();
    EXPECT_EQ(d.deleteRowMissing(&flags), (std::vector<double>{0.25, 0.0}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(d.getNbSamples(), 2);
    EXPECT_EQ(d.getVectors()[1].first, (std::vector<double>{5, 6}));
}

TEST(MachineLearning, SavesSamplesAsCsvLines)
{
    const auto path = std::filesystem::temp_directory_path()
        / ("kel-ml-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".csv");
    FixedLearner l;
    EXPECT_FALSE(l.saveAsCSV(path.string())); // no samples: an empty file
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    l.addVector({1.5, 2}, 1);
    l.addVector({3, 4}, 0);
    EXPECT_TRUE(l.saveAsCSV(path.string()));
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "1.5,2,1\n3,4,0\n");
    std::filesystem::remove(path);
    EXPECT_FALSE(l.saveAsCSV("/nonexistent-folder/x.csv"));
}

} // namespace
