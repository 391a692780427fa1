#include "ml/Mahalanobis.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>


TEST(Mahalanobis, DistancesToTheCentreEqualANumpyEvaluation)
{
    const kel::test::HoleMeans holes = kel::test::copperCreekHoles();
    ASSERT_EQ(holes.names.size(), 81u);
    Mahalanobis m;
    m.setParameters(0, 0, 0.0);
    std::ostringstream csv;
    csv.precision(17);
    for (size_t i = 0; i < holes.names.size(); ++i) {
        m.addVector(holes.means[i], holes.names[i], 0.0);
        for (int k = 0; k < 4; ++k)
            csv << holes.means[i][k] << (k < 3 ? "," : "\n");
    }
    const std::string path = testing::TempDir() + "hole_means.csv";
    std::ofstream(path) << csv.str();
    const std::vector<double> ref = kel::test::numbersOf(kel::test::learnerReference({"mahalanobis", path}));
    std::remove(path.c_str());
    std::vector<double> ones;
    const std::vector<double> ours = m.run("", &ones);
    ASSERT_EQ(ours.size(), 81u);
    ASSERT_EQ(ref.size(), 81u);
    EXPECT_EQ(ones, std::vector<double>(81, 1.0));
    for (size_t i = 0; i < ours.size(); ++i)
        EXPECT_NEAR(ours[i], ref[i], 1e-9 * std::max(1.0, ref[i])) << holes.names[i];
}

TEST(Mahalanobis, ClassRunsAgreeAndFillEqualGroups)
{
    const kel::test::HoleMeans holes = kel::test::copperCreekHoles();
    Mahalanobis m;
    m.setParameters(4, 0, 0.0);
    for (size_t i = 0; i < holes.names.size(); ++i)
        m.addVector(holes.means[i], holes.names[i], 0.0);
    const std::vector<double> first = m.run("");
    const std::vector<double> second = m.run("");
    EXPECT_EQ(first, second);
    std::map<double, int> sizes;
    for (double c : first)
        ++sizes[c];
    // 81 names in 4 classes of 20: one name is left over.
    EXPECT_EQ(sizes[1.0], 20);
    EXPECT_EQ(sizes[4.0], 20);
    EXPECT_EQ(sizes[-1.0], 1);
}

TEST(Mahalanobis, MoreClassesThanNamesStopsWhenNoNameIsLeft)
{
    Mahalanobis m;
    m.setParameters(5, 2, 1.0);
    // Equal coordinates: the spatial spread is 0 and counts as 1.
    const std::vector<std::vector<double>> values{{0, 0, 1, 2}, {0, 0, 2, 1}, {0, 0, 4, 4}};
    for (size_t i = 0; i < values.size(); ++i)
        m.addVector(values[i], "D" + std::to_string(i), 0.0);
    // Group size 3 / 5 = 0: the first class takes every name, the others find none.
    const std::vector<double> out = m.run("");
    EXPECT_EQ(out, (std::vector<double>{1, 1, 1}));
}

TEST(Mahalanobis, ReferenceSeedsTheFirstClass)
{
    Mahalanobis m;
    m.setParameters(2, 0, 0.0);
    const std::vector<std::pair<std::string, std::vector<double>>> domains{
        {"a", {0.0, 0.1}}, {"b", {5.0, 5.2}}, {"c", {0.2, 0.0}}, {"d", {5.1, 4.9}}};
    for (const auto& [name, v] : domains)
        m.addVector(v, name, name == "d" ? 1.0 : 0.0);
    EXPECT_EQ(m.run(""), (std::vector<double>{2, 1, 2, 1}));
}

TEST(Mahalanobis, TooFewDomainsOrValuesThrow)
{
    Mahalanobis one;
    one.addVector({1, 2}, "a", 0);
    one.addVector({1, 3}, "a", 0);
    EXPECT_THROW(one.run(""), std::logic_error);
    Mahalanobis narrow;
    narrow.setParameters(0, 4, 0);
    narrow.addVector({1, 2, 3, 4, 5}, "a", 0);
    EXPECT_THROW(narrow.run(""), std::invalid_argument);
}
