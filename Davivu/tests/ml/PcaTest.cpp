#include "ml/PCA.h"
#include "ml/StatsPca.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string pcaText(const stats::pca& analysis)
{
    std::ostringstream out;
    analysis.write_text(out);
    return out.str();
}

// An analysis whose eigenvalue fractions are 0.5, 0.25, 0.125, 0.125: four uncorrelated
// variables of variances 4, 2, 1, 1.
stats::pca halvingAnalysis()
{
    stats::pca analysis;
    analysis.set_num_variables(4);
    const double spread[4] = {2.0, std::sqrt(2.0), 1.0, 1.0};
    for (int sign = 0; sign < 2; ++sign)
        for (int k = 0; k < 4; ++k) {
            std::vector<double> r(4, 0.0);
            r[k] = (sign ? -1 : 1) * spread[k] * std::sqrt(3.5);
            analysis.add_record(r);
        }
    analysis.solve();
    return analysis;
}

} // namespace

TEST(StatsPca, RejectsTooFewVariablesRecordsAndWrongSizes)
{
    stats::pca a;
    try {
        a.set_num_variables(1);
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Number of variables smaller than two.");
    }
    EXPECT_EQ(a.get_num_variables(), 1);
    stats::pca b;
    b.set_num_variables(4);
    try {
        b.add_record({1, 2, 3});
        FAIL();
    } catch (const std::domain_error& e) {
        EXPECT_STREQ(e.what(), "Record has the wrong size: 3");
    }
    b.add_record({1, 2, 3, 4});
    try {
        b.solve();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Number of records smaller than two.");
    }
}

TEST(StatsPca, GrowsItsBufferAndSolvesOnTheRecordsOnly)
{
    stats::pca a;
    a.set_num_variables(2);
    for (int i = 0; i < 1001; ++i)
        a.add_record({static_cast<double>(i), static_cast<double>(i % 7)});
    EXPECT_EQ(a.get_data_rows(), 2000);
    a.solve();
    EXPECT_EQ(a.get_data_rows(), 1001);
    EXPECT_NEAR(a.get_mean()[0], 500.0, 1e-9);
}

struct RetentionCase {
    double threshold;
    int32_t expected;
};

class StatsPcaRetention : public ::testing::TestWithParam<RetentionCase> {};

TEST_P(StatsPcaRetention, KeepsComponentsOnlyWhenTheirShareStaysBelowTheThreshold)
{
    const stats::pca a = halvingAnalysis();
    const std::vector<double> fractions = a.eigenvalues();
    ASSERT_EQ(fractions.size(), 4u);
    EXPECT_NEAR(fractions[0], 0.5, 1e-12);
    EXPECT_NEAR(fractions[1], 0.25, 1e-12);
    EXPECT_EQ(a.retained_for_energy(GetParam().threshold), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, StatsPcaRetention,
                         ::testing::Values(RetentionCase{0.75, 2}, RetentionCase{0.875, 3}, RetentionCase{0.6, -1},
                                           RetentionCase{1.5, -1}));

TEST(StatsPca, RetainedCountRangeAndSignRule)
{
    stats::pca a = halvingAnalysis();
    a.set_num_retained(-1);
    EXPECT_EQ(a.get_num_retained(), 4);
    try {
        a.set_num_retained(5);
        FAIL();
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "Value out of range: 5");
    }
    // Each eigenvector's entry of largest magnitude is positive.
    stats::pca b;
    b.set_num_variables(2);
    for (double t : {-2.0, -1.0, 0.0, 1.0, 2.0})
        b.add_record({-0.8 * t, 0.6 * t});
    b.solve();
    const std::vector<double> v = b.eigenvector(0);
    EXPECT_NEAR(v[0], 0.8, 1e-12);
    EXPECT_NEAR(v[1], -0.6, 1e-12);
}

TEST(StatsPca, NewAnalysisTextAndItsReadingFailure)
{
    stats::pca a;
    EXPECT_EQ(pcaText(a), "0\n0\ndc\n1\n0\n0\n10\n1\n0\n1\n0\n0\n0\n0\n1\n1\n0\n0\n1\n0\n1\n");
    stats::pca b;
    std::istringstream in(pcaText(a));
    try {
        b.read_text(in);
        FAIL();
    } catch (const std::range_error& e) {
        EXPECT_STREQ(e.what(), "Value out of range: 1");
    }
}

TEST(StatsPca, ProjectsAndReconstructsAStoredRecord)
{
    stats::pca a;
    a.set_num_variables(3);
    const std::vector<std::vector<double>> records{{1, 2, 0.5}, {2, 1, 0.1}, {4, 3, 0.7}, {0, 5, 0.2}};
    for (const auto& r : records)
        a.add_record(r);
    a.solve();
    const std::vector<double> scores = a.project(records[0]);
    const std::vector<double> row = a.principal(0);
    ASSERT_EQ(scores.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(scores[i], row[i], 1e-12);
    const std::vector<double> back = a.reconstruct(scores);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(back[i], records[0][i], 1e-12);
    std::istringstream in(pcaText(a));
    stats::pca read;
    read.read_text(in);
    EXPECT_NEAR(read.project(records[2])[0], a.project(records[2])[0], 1e-4);
}

TEST(StatsPca, DamagedTextIsAClearError)
{
    stats::pca a = halvingAnalysis();
    std::string text = pcaText(a);
    text.resize(text.size() / 2);
    std::istringstream in(text);
    stats::pca b;
    EXPECT_THROW(b.read_text(in), std::runtime_error);
}

TEST(PCA, CopperCreekGradesMatchNumpy)
{
    PCA learner;
    std::ostringstream csv;
    csv.precision(17);
    for (const auto& interval : kel::test::copperCreekIntervals()) {
        learner.addVector({interval.grades[0], interval.grades[1], interval.grades[2], interval.grades[3]}, 0);
        csv << interval.grades[0] << "," << interval.grades[1] << "," << interval.grades[2] << ","
            << interval.grades[3] << "\n";
    }
    ASSERT_EQ(learner.getNbSamples(), 7151);
    const std::string path = testing::TempDir() + "pca_grades.csv";
    std::ofstream(path) << csv.str();
    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference({"pca", path}));
    std::remove(path.c_str());
    ASSERT_EQ(ref.size(), 21u);

    // The model text keeps six digits; the analysis itself is checked at full precision.
    stats::pca analysis;
    analysis.set_num_variables(4);
    for (const auto& s : learner.getVectors())
        analysis.add_record(s.first);
    analysis.solve();
    EXPECT_NEAR(analysis.get_energy(), ref[0], 1e-9 * ref[0]);
    EXPECT_NEAR(analysis.get_energy(), 31.629, 5e-4);
    const std::vector<double> fractions = analysis.eigenvalues();
    const double expected[4] = {0.976681, 0.022944, 0.000298, 0.000077};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(fractions[i], ref[1 + i], 1e-9);
        EXPECT_NEAR(fractions[i], expected[i], 5e-7);
        const std::vector<double> v = analysis.eigenvector(i);
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(v[j], ref[5 + 4 * i + j], 1e-9) << "vector " << i;
    }

    const std::string model = learner.learn();
    ASSERT_EQ(model.rfind("4\n7151\ndc\n4\n0\n0\n10\n1\n", 0), 0u);
    EXPECT_EQ(learner.getRetained(model, 0.99), 2);
    const std::vector<double> eig = learner.getEigenValues(model);
    ASSERT_EQ(eig.size(), 4u);
    EXPECT_NEAR(eig[0], expected[0], 1e-6);
}

TEST(PCA, RunReadsAnUnchangedModelOnceAndReturnsTheChosenComponent)
{
    PCA learner;
    for (double t : {1.0, 2.0, 3.0, 4.0, 5.0})
        learner.addVector({t, 2 * t + (t == 3 ? 0.5 : 0.0), 0.1 * t * t}, 0);
    const std::string model = learner.learn();
    learner.setParameters(3, 0);
    learner.setRunParams(true, 0);
    const int64_t before = PCA::cachedReads();
    std::vector<double> ones;
    const std::vector<double> first = learner.run(model, &ones);
    learner.setRunParams(true, 1);
    const std::vector<double> second = learner.run(model);
    EXPECT_EQ(PCA::cachedReads(), before + 1);
    EXPECT_EQ(ones, std::vector<double>(5, 1.0));
    stats::pca analysis;
    std::istringstream in(model);
    analysis.read_text(in);
    for (size_t i = 0; i < 5; ++i) {
        const std::vector<double> p = analysis.project(learner.getVectors()[i].first);
        EXPECT_DOUBLE_EQ(first[i], p[0]);
        EXPECT_DOUBLE_EQ(second[i], p[1]);
    }
}

TEST(PCA, OutOfRangeComponentAndOneValueSamples)
{
    PCA learner;
    for (double t : {1.0, 2.0, 3.0})
        learner.addVector({t, 2 * t}, 0);
    const std::string model = learner.learn();
    ASSERT_EQ(model.rfind("2\n3\ndc\n2\n0\n0\n10\n1\n", 0), 0u);
    const std::vector<double> eig = learner.getEigenValues(model);
    EXPECT_NEAR(eig[0], 1.0, 1e-12);
    EXPECT_NEAR(eig[1], 0.0, 1e-12);
    learner.setParameters(2, 0);
    for (int component : {-1, 2, 7}) {
        learner.setRunParams(true, component);
        EXPECT_THROW(learner.run(model), std::out_of_range) << component;
    }
    PCA single;
    single.addVector({1.0}, 0);
    single.addVector({2.0}, 0);
    EXPECT_EQ(single.learn(), "");
    PCA one;
    one.addVector({1, 2, 3}, 0);
    EXPECT_THROW(one.learn(), std::logic_error);
}
