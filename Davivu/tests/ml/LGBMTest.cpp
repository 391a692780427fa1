#include "ml/LGBM.h"

#include "CopperCreekSet.h"
#include "util/KelPathInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t privateFoldersLeft()
{
    size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(KelPathInfo::getTmpPath(), ignored))
        count += entry.path().filename().string().rfind("moravel-gbdt-", 0) == 0;
    return count;
}

} // namespace

TEST(LGBM, ParameterMapOfANewLearner)
{
    LGBM l;
    const auto map = l.getTrainParams("/x");
    EXPECT_EQ(map.at("boosting_type"), "gbdt");
    EXPECT_EQ(map.at("objective"), "binary");
    EXPECT_EQ(map.at("metric"), "binary_logloss, auc");
    EXPECT_EQ(map.at("max_bin"), "255");
    EXPECT_EQ(map.at("num_trees"), "100");
    EXPECT_EQ(map.at("num_leaves"), "31");
    EXPECT_EQ(map.at("min_data_in_leaf"), "50");
    EXPECT_EQ(map.at("min_sum_hessian_in_leaf"), "5.000000");
    EXPECT_EQ(map.at("data"), "/x/LGBM_dataset.txt");
    EXPECT_EQ(map.at("output_model"), "/x/LGBM_model.txt");
    EXPECT_EQ(map.size(), 24u);
}

struct BoostingCase {
    int type;
    const char* name; // empty: no entry
};

class LGBMBoosting : public ::testing::TestWithParam<BoostingCase> {};

TEST_P(LGBMBoosting, TypeNamesTheBoostingAndEveryKindLearns)
{
    LGBM l;
    l.setLearningPreference(false, GetParam().type, 100, 8, 5, 1e-3, 63);
    const auto map = l.getTrainParams("/x");
    EXPECT_EQ(map.at("objective"), "regression");
    EXPECT_EQ(map.at("metric"), "l2");
    if (*GetParam().name)
        EXPECT_EQ(map.at("boosting_type"), GetParam().name);
    else
        EXPECT_EQ(map.count("boosting_type"), 0u);
    for (int i = 0; i < 400; ++i) {
        const double x = i / 40.0;
        l.addVector({x, std::cos(i * 1.0)}, x * x / 100.0);
    }
    const std::string model = l.learn();
    ASSERT_FALSE(model.empty()) << l.popLastError();
    // The scores are the predictions (targets lie in [0, 1]); they follow the targets.
    std::vector<double> scores;
    l.run(model, &scores);
    const std::vector<double> y = l.getValues();
    ASSERT_EQ(scores.size(), y.size());
    double error = 0;
    for (size_t i = 0; i < y.size(); ++i)
        error = std::max(error, std::fabs(scores[i] - y[i]));
    EXPECT_LT(error, 0.1) << GetParam().type; // the mean alone misses by up to 0.67
}

INSTANTIATE_TEST_SUITE_P(Types, LGBMBoosting,
                         ::testing::Values(BoostingCase{0, "gbdt"}, BoostingCase{1, "random_forest"},
                                           BoostingCase{2, "dart"}, BoostingCase{3, "goss"}, BoostingCase{4, ""}));

TEST(LGBM, DataFileKeepsRegressionTargetsWhole)
{
    LGBM l;
    l.addVector({1.5, 2.25}, 1.0);
    l.addVector({3.0, 0.125}, 2.6);
    const std::string path = testing::TempDir() + "gbdt_data.txt";
    ASSERT_TRUE(l.saveVectorsToFile(path));
    EXPECT_EQ(fileText(path), "1\t1.5\t2.25\n2.6\t3\t0.125\n");
    std::remove(path.c_str());
}

TEST(LGBM, ConstantTargetsPredictThemselvesWithoutRounding)
{
    LGBM l;
    l.setLearningPreference(false, 0, 10, 31, 5, 1e-3, 255);
    for (int i = 0; i < 100; ++i)
        l.addVector({static_cast<double>(i)}, 0.26);
    const size_t before = privateFoldersLeft();
    const std::string model = l.learn();
    ASSERT_FALSE(model.empty()) << l.popLastError();
    std::vector<double> scores;
    l.setTreshold(0.3, 0.7);
    const std::vector<double> out = l.run(model, &scores);
    ASSERT_EQ(scores.size(), 100u);
    for (double s : scores)
        EXPECT_NEAR(s, 0.26, 1e-12);
    EXPECT_EQ(out, std::vector<double>(100, 0.0));
    EXPECT_EQ(privateFoldersLeft(), before);
}

TEST(LGBM, CopperCreekAccuracyNearScikitLearnsHistogramBooster)
{
    LGBM l;
    kel::test::addCopperCreek(l, true);
    const std::string model = l.learn();
    ASSERT_FALSE(model.empty()) << l.popLastError();
    const std::vector<double> importances = l.getFeaturesImportances();
    ASSERT_EQ(importances.size(), 3u);
    EXPECT_NEAR(importances[0] + importances[1] + importances[2], 1.0, 1e-12);
    // Right after learning both thresholds are 0: every prediction gives 1.
    LGBM fresh;
    kel::test::addCopperCreek(fresh, false);
    fresh.learn();
    LGBM test;
    kel::test::addCopperCreek(test, false);
    test.setTreshold(0.5, 0.5);
    std::vector<double> scores;
    const double ours = kel::test::accuracyOf(test.run(model, &scores), test.getValues());
    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference(
        {"histgbdt", kel::test::copperCreekFile("assay.csv"), kel::test::copperCreekFile("collar.csv")}));
    ASSERT_EQ(ref.size(), 1u);
    EXPECT_NEAR(ours, ref[0], 0.03);
    EXPECT_NEAR(ref[0], 0.859, 0.01);
}

TEST(LGBM, ThresholdsTurnPredictionsIntoDecisions)
{
    LGBM l;
    l.setLearningPreference(false, 0, 5, 31, 1, 1e-3, 255);
    const double targets[] = {0.8, 0.5, 0.1, 1.3, -0.2};
    for (int i = 0; i < 5; ++i)
        l.addVector({static_cast<double>(i)}, targets[i]);
    // One tree of one leaf per target: a hand-written model predicting the targets.
    const std::string model = "moravel histogram gbdt v1\nobjective=regression\nboosting=gbdt\naverage=0\n"
                              "features=1\ninit_score=0\ntrees=1\nTree=0\nshrinkage=1\n"
                              "split_feature=0 0 0 0\nthreshold=0.5 1.5 2.5 3.5\nleft_child=-1 -2 -3 -4\n"
                              "right_child=1 2 3 -5\nleaf_value=0.8 0.5 0.1 1.3 -0.2\ngain_importance=1\n";
    l.setTreshold(0.3, 0.7);
    std::vector<double> scores;
    EXPECT_EQ(l.run(model, &scores), (std::vector<double>{1, -1, 0, 1, 0}));
    EXPECT_EQ(scores, (std::vector<double>{0.8, 0.5, 0.1, 1.0, 0.0}));
}

TEST(LGBM, DamagedModelsAndEmptySetsAreClearErrors)
{
    LGBM l;
    EXPECT_EQ(l.learn(), "");
    EXPECT_NE(l.popLastError().find("no sample"), std::string::npos);
    l.addVector({1.0}, 0.5);
    EXPECT_EQ(l.learn(), "");
    EXPECT_NE(l.popLastError().find("objective"), std::string::npos);
    l.addVector({std::nan("")}, 1.0);
    for (const std::string& text : {std::string(), std::string("tree\n"),
                                   std::string("moravel histogram gbdt v1\nobjective=binary\nboosting=gbdt\naverage=0\n"
                                               "features=1\ninit_score=0\ntrees=1\nTree=0\nshrinkage=1\n"
                                               "split_feature=0\nthreshold=1\nleft_child=0\nright_child=-2\n"
                                               "leaf_value=1 2\ngain_importance=1\n")}) {
        std::vector<double> scores{9};
        EXPECT_TRUE(l.run(text, &scores).empty());
        EXPECT_TRUE(scores.empty());
        EXPECT_FALSE(l.popLastError().empty());
    }
}
