#include "ml/DecisionTree.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>



TEST(DecisionTree, CopperCreekBeatsTheMajorityRate)
{
    DecisionTree t;
    kel::test::addCopperCreek(t, true);
    t.setLearningPreference(30, 0.0);
    const std::string model = t.learn();
    ASSERT_FALSE(model.empty());
    EXPECT_GT(t.getNodes().size(), 1u);
    DecisionTree test;
    kel::test::addCopperCreek(test, false);
    test.setLearningPreference(30, 0.0);
    const std::vector<double> labels = test.getValues();
    const double accuracy = kel::test::accuracyOf(test.run(model), labels);
    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference(
        {"tree", kel::test::copperCreekFile("assay.csv"), kel::test::copperCreekFile("collar.csv")}));
    ASSERT_EQ(ref.size(), 2u);
    EXPECT_NEAR(ref[1], 0.721, 5e-4);
    EXPECT_GT(accuracy, ref[1]) << "scikit-learn's tree: " << ref[0];
}

TEST(DecisionTree, SplitsOnlyWithTwoSidesOf101Samples)
{
    // Label 0 at x = 0 (n samples) and x = 100 (10), label 1 at x = 10 (150): the root
    // sends the n samples at 0 to side 0 and the rest to side 1, whose child separates
    // 10 from 100 perfectly. With n = 100 side 0 is too small and the root stays alone.
    for (const auto& [atZero, nodeCount] : {std::pair{100, 1u}, std::pair{101, 2u}}) {
        DecisionTree t;
        for (int i = 0; i < atZero; ++i)
            t.addVector({0.0}, 0);
        for (int i = 0; i < 150; ++i)
            t.addVector({10.0}, 1);
        for (int i = 0; i < 10; ++i)
            t.addVector({100.0}, 0);
        t.setLearningPreference(30, 0.0);
        const std::string model = t.learn();
        ASSERT_EQ(t.getNodes().size(), nodeCount) << atZero;
        EXPECT_EQ(t.getNodes()[0].feature, 0);
        EXPECT_NEAR(t.getNodes()[0].score, (atZero + 150.0) / (atZero + 160.0), 1e-12);
        EXPECT_EQ(t.getFeaturesImportances(), std::vector<double>{1.0});
        const std::vector<double> out = t.run(model);
        EXPECT_EQ(out.back(), nodeCount == 2 ? 0.0 : 1.0) << "x = 100 decided by the child only";
        EXPECT_EQ(out.front(), 0.0);
    }
}

TEST(DecisionTree, ModelTextRoundTripsAndAnEmptyRootIsWritten)
{
    DecisionTree t;
    t.setLearningPreference(30, 0.5);
    ASSERT_TRUE(t.serialize(std::string("1 -1 -1 0 -1 -1 -1 -1 -1 ")));
    EXPECT_EQ(t.serialize(), "1 -1 -1 0 -1 -1 -1 -1 -1 ");
    t.addVector({1.0}, 1);
    // The root without a split gives class 0 and score 0, below the threshold 0.5.
    std::vector<double> scores;
    EXPECT_EQ(t.run("1 -1 -1 0 -1 -1 -1 -1 -1 ", &scores), std::vector<double>{-1.0});
    EXPECT_EQ(scores, std::vector<double>{0.0});
    const std::string tree = "3 0 -1 0 1 2 0 10 0.9 0 0 1 -1 -1 -5 5 0.95 0 0 2 -1 -1 5 15 0.5 ";
    ASSERT_TRUE(t.serialize(tree));
    EXPECT_EQ(t.serialize(), tree);
}

struct DamagedTree {
    const char* text;
};

class DecisionTreeDamaged : public ::testing::TestWithParam<DamagedTree> {};

TEST_P(DecisionTreeDamaged, GivesMinusOnePerSampleAndAnError)
{
    DecisionTree t;
    t.setLearningPreference(30, 0.0);
    t.addVector({1.0}, 0);
    t.addVector({12.0}, 1);
    EXPECT_EQ(t.run(GetParam().text), (std::vector<double>{-1.0, -1.0}));
    EXPECT_FALSE(t.popLastError().empty());
}

INSTANTIATE_TEST_SUITE_P(Texts, DecisionTreeDamaged,
                         ::testing::Values(DamagedTree{""}, DamagedTree{"2 0 -1 0 1 -1 0 10 0.9 "},
                                           DamagedTree{"2 0 -1 0 5 -1 0 10 0.9 0 0 1 -1 -1 0 1 0.5 "},
                                           DamagedTree{"2 0 -1 0 1 -1 0 10 0.9 0 0 1 0 -1 0 1 0.5 "},
                                           DamagedTree{"2 0 -1 0 1 -1 0 10 0.9 0 0 1 1 -1 0 1 0.5 "},
                                           DamagedTree{"1 3 -1 0 -1 -1 0 10 0.9 "},
                                           DamagedTree{"x 0 -1"}));

TEST(DecisionTree, EmptyLearnerFailsCleanly)
{
    DecisionTree t;
    EXPECT_EQ(t.learn(), "");
    EXPECT_FALSE(t.popLastError().empty());
}
