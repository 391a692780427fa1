#include "ml/Dbscan.h"

#include "CopperCreekSet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>

TEST(Dbscan, CopperCreekCollarsPartitionAsScikitLearn)
{
    const kel::test::CsvCells collars = kel::test::readCsvCells(kel::test::copperCreekFile("collar.csv"));
    ASSERT_EQ(collars.rows.size(), 545u);
    const std::string path = testing::TempDir() + "collars.csv";
    {
        std::ofstream out(path);
        out.precision(17);
        for (const auto& row : collars.rows)
            out << row[1] << "," << row[2] << "," << row[3] << "\n";
    }
    struct Expected {
        double radius;
        size_t clusters;
    };
    for (const Expected e : {Expected{100, 99}, Expected{50, 157}}) {
        Dbscan d;
        for (const auto& row : collars.rows)
            d.addPoint(std::stod(row[1]), std::stod(row[2]), std::stod(row[3]), row[0]);
        std::vector<std::vector<int32_t>> clusters;
        d.run(&clusters, 1, e.radius, false);
        EXPECT_EQ(clusters.size(), e.clusters) << e.radius;
        if (e.radius == 100) {
            size_t large = 0;
            for (const auto& c : clusters)
                large += c.size() >= 5;
            EXPECT_EQ(large, 19u);
        }
        // Same partition as scikit-learn's DBSCAN with one sample per core.
        const std::vector<double> labels =
            kel::test::numbersOf(kel::test::learnerReference({"dbscan", path, std::to_string(e.radius)}));
        ASSERT_EQ(labels.size(), 545u);
        std::set<std::set<int32_t>> ours, theirs;
        for (const auto& c : clusters)
            ours.insert(std::set<int32_t>(c.begin(), c.end()));
        std::map<int, std::set<int32_t>> byLabel;
        for (size_t i = 0; i < labels.size(); ++i)
            byLabel[static_cast<int>(labels[i])].insert(static_cast<int32_t>(i));
        for (auto& [label, members] : byLabel)
            theirs.insert(members);
        EXPECT_TRUE(ours == theirs) << e.radius;
    }
    std::remove(path.c_str());
}

TEST(Dbscan, RadiusChainsAndMinimumSize)
{
    Dbscan d;
    d.addPoint(0, 0, 0, "a");
    d.addPoint(0.9, 0, 0, "b");
    d.addPoint(2.0, 0, 0, "c");
    std::vector<std::vector<int32_t>> clusters;
    d.run(&clusters, 1, 1.0, false);
    EXPECT_EQ(clusters, (std::vector<std::vector<int32_t>>{{0, 1}, {2}}));
    clusters.clear();
    d.run(&clusters, 2, 1.0, false);
    EXPECT_EQ(clusters, (std::vector<std::vector<int32_t>>{{0, 1}}));
    clusters.clear();
    d.run(&clusters, 1, 1.2, false);
    EXPECT_EQ(clusters, (std::vector<std::vector<int32_t>>{{0, 1, 2}}));
}

TEST(Dbscan, KeepsObjectsOfOneNameApart)
{
    for (bool apart : {true, false}) {
        Dbscan d;
        const double a0[3] = {0, 0, 0}, a1[3] = {0, 0, 10}, b0[3] = {0.5, 0, 0}, b1[3] = {0.5, 0, 10};
        d.addInterval(a0, a1, 1.0, "DH1");
        d.addInterval(b0, b1, 1.0, "dh1");
        std::vector<std::vector<int32_t>> clusters;
        d.run(&clusters, 1, 1.0, apart);
        EXPECT_EQ(clusters.size(), apart ? 2u : 1u);
    }
}

struct IntervalCase {
    double step;
    size_t points;
};

class DbscanIntervals : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(DbscanIntervals, SamplesEndsAndSteps)
{
    Dbscan d;
    const double from[3] = {0, 0, 0}, to[3] = {10, 0, 0};
    d.addInterval(from, to, GetParam().step, "x");
    EXPECT_EQ(d.getPointCount(), GetParam().points);
}

INSTANTIATE_TEST_SUITE_P(Steps, DbscanIntervals,
                         ::testing::Values(IntervalCase{1, 11}, IntervalCase{6, 3}, IntervalCase{10, 2},
                                           IntervalCase{25, 2}, IntervalCase{0, 2}));

TEST(Dbscan, DegenerateInputsDoNotCrash)
{
    Dbscan empty;
    std::vector<std::vector<int32_t>> clusters;
    empty.run(&clusters, 1, 1.0, false);
    EXPECT_TRUE(clusters.empty());
    EXPECT_EQ(empty.getNearestNeighbours({1, 2, 3}), std::vector<int32_t>{-1});
    Dbscan d;
    d.addObject({1, 2, 3, 4, 5}, "ragged"); // one point, the trailing pair ignored
    EXPECT_EQ(d.getPointCount(), 1u);
    const double same[3] = {1, 1, 1};
    d.addInterval(same, same, 0.5, "dot");
    EXPECT_EQ(d.getPointCount(), 2u);
    d.addObject({}, "none");
    d.run(&clusters, 1, 0.0, false);
    EXPECT_EQ(clusters.size(), 2u); // the object without points is in no cluster
    std::vector<double> distances;
    std::vector<std::string> names;
    EXPECT_EQ(d.getNearestNeighbours({1, 2, 3, 1, 1, 1.5}, &distances, &names), (std::vector<int32_t>{0, 1}));
    EXPECT_NEAR(distances[0], 0.0, 1e-12);
    EXPECT_NEAR(distances[1], 0.5, 1e-12);
    EXPECT_EQ(names, (std::vector<std::string>{"ragged", "dot"}));
}
