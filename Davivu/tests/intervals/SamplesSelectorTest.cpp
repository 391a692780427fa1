#include "intervals/SamplesSelector.h"
#include "objects/KelBlocksGrid.h"

#include <kelplat/CrtRand.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Classes = std::vector<std::set<int32_t>>;

// Rows of a GSLIB file: title, column count, column names, then the values.
std::vector<std::vector<double>> readGslib(const std::string& name)
{
    std::ifstream in(std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "gslib" / name);
    std::string line;
    std::getline(in, line);
    size_t columns = 0;
    in >> columns;
    std::getline(in, line);
    for (size_t c = 0; c < columns; ++c)
        std::getline(in, line);
    std::vector<std::vector<double>> rows;
    while (std::getline(in, line)) {
        std::istringstream cells(line);
        std::vector<double> row;
        double v = 0;
        while (cells >> v)
            row.push_back(v);
        if (row.size() == columns)
            rows.push_back(row);
    }
    return rows;
}

std::vector<double> columnOf(const std::vector<std::vector<double>>& rows, size_t c)
{
    std::vector<double> out;
    for (const auto& r : rows)
        out.push_back(r[c]);
    return out;
}

std::vector<size_t> sizesOf(const Classes& classes)
{
    std::vector<size_t> out;
    for (const auto& c : classes)
        out.push_back(c.size());
    return out;
}

bool coversEveryClass(const SamplesSelector::Selection& selection, const Classes& classes)
{
    return std::all_of(classes.begin(), classes.end(), [&](const std::set<int32_t>& c) {
        return std::any_of(c.begin(), c.end(), [&](int32_t s) { return selection.count(s) > 0; });
    });
}

} // namespace

TEST(SamplesSelector, EqualCountClasses)
{
    SamplesSelector selector;
    int32_t total = 0;
    selector.addValues({5, 1, 3, 2}, std::vector<bool>(4, true), std::vector<bool>(4, false), 2,
                       &total);
    EXPECT_EQ(selector.getClasses(), (Classes{{1, 3}, {0, 2}}));
    EXPECT_EQ(total, 2);

    SamplesSelector three;
    three.addValues({9, 4, 7}, std::vector<bool>(3, true), {}, 2, nullptr);
    EXPECT_EQ(three.getClasses(), (Classes{{1, 2}, {0}}));

    // The missing value counts in the class size: ceil(4 / 3) = 2, not ceil(3 / 3) = 1.
    SamplesSelector missing;
    missing.addValues({-1e10, 1, 2, 3}, std::vector<bool>(4, true), {}, 3, &total);
    EXPECT_EQ(missing.getClasses(), (Classes{{1, 2}, {3}}));
    EXPECT_EQ(total, 2);

    // A class that got no candidate is dropped and not counted; forced samples are kept.
    SamplesSelector dropped;
    dropped.addValues({1, 2, 3, 4}, {false, false, true, true}, {false, true}, 2, &total);
    EXPECT_EQ(dropped.getClasses(), (Classes{{2, 3}}));
    EXPECT_EQ(total, 1);
    EXPECT_EQ(dropped.getForced(), (std::set<int32_t>{1}));
    EXPECT_EQ(dropped.getCandidates(), (std::set<int32_t>{2, 3}));
}

TEST(SamplesSelector, TagsAndGivenClasses)
{
    SamplesSelector selector;
    selector.addTags({1.7, 3, 1.2, 0.5});
    EXPECT_EQ(selector.getClasses(), (Classes{{3}, {0, 2}, {1}}));
    EXPECT_EQ(selector.getGreedyTheoricalMinimum(), 3);
    selector.addClasses({{7}, {}, {8}, {9}});
    EXPECT_EQ(selector.getClasses().size(), 7U);
    EXPECT_EQ(selector.getGreedyTheoricalMinimum(), 4);
    selector.clear();
    EXPECT_TRUE(selector.getClasses().empty());
    EXPECT_TRUE(selector.getCandidates().empty());
}

TEST(SamplesSelector, WeightedClassesNeedMatchingLengths)
{
    SamplesSelector selector;
    selector.addValues({1, 2, 3}, {1, 1}, std::vector<bool>(3, true), {}, 2, nullptr);
    EXPECT_TRUE(selector.getClasses().empty());
    // Target 3: the running |weight| closes a class when it reaches 3.
    selector.addValues({1, 2, 3, 4}, {-2, 1, 2, 1}, std::vector<bool>(4, true), {}, 2, nullptr);
    EXPECT_EQ(selector.getClasses(), (Classes{{0, 1}, {2, 3}}));
}

TEST(SamplesSelector, ClusterValueClasses)
{
    const auto rows = readGslib("cluster.dat");
    ASSERT_EQ(rows.size(), 140U);
    const std::vector<bool> all(rows.size(), true);
    SamplesSelector selector;
    selector.addValues(columnOf(rows, 2), all, {}, 4, nullptr);
    EXPECT_EQ(sizesOf(selector.getClasses()), (std::vector<size_t>{35, 35, 35, 35}));
    EXPECT_EQ(selector.getGreedyTheoricalMinimum(), 4);

    SamplesSelector weighted;
    weighted.addValues(columnOf(rows, 2), columnOf(rows, 4), all, {}, 4, nullptr);
    EXPECT_EQ(sizesOf(weighted.getClasses()), (std::vector<size_t>{26, 26, 32, 56}));
}

TEST(SamplesSelector, NaiveEnumeratesGrowingSelections)
{
    SamplesSelector selector;
    selector.addClasses({{0, 1}, {1, 2}, {3}});
    const auto all = selector.naiveSolving(0, 100);
    ASSERT_EQ(all.size(), 10U);  // four singletons and six pairs
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].size(), i < 4 ? 1U : 2U);
    // Reaching `wanted` ends only the generation: the next one grows from its states.
    const auto few = selector.naiveSolving(0, 2);
    EXPECT_EQ(few.size(), 7U);
}

TEST(SamplesSelector, GreedyCoversEveryClass)
{
    SamplesSelector selector;
    selector.addClasses({{0, 1}, {1, 2}, {3}});
    const auto best = selector.greedySolving(1);
    ASSERT_EQ(best.size(), 1U);
    EXPECT_EQ(best.front(), (SamplesSelector::Selection{1, 3}));

    kel::crt::srand(7);
    const Classes classes{{0, 1, 2}, {2, 3}, {4, 5}, {0, 5}, {6}};
    SamplesSelector more;
    more.addClasses(classes);
    more.setForced(std::set<int32_t>{6});
    const auto many = more.greedySolving(5);
    ASSERT_FALSE(many.empty());
    for (const auto& s : many) {
        EXPECT_TRUE(coversEveryClass(s, classes));
        EXPECT_TRUE(s.count(6));
    }
}

TEST(SamplesSelector, GreedyEndsWithAnEmptyClass)
{
    SamplesSelector selector;
    selector.addClasses({{0}, {}, {1}});
    const auto result = selector.greedySolving(3);
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.front(), (SamplesSelector::Selection{0, 1}));
}

TEST(SamplesSelector, InverseGreedyDrawsOneSamplePerChain)
{
    const auto rows = readGslib("cluster.dat");
    const std::vector<bool> all(rows.size(), true);
    auto build = [&](SamplesSelector& selector) {
        selector.clear();
        selector.addValues(columnOf(rows, 2), all, {}, 4, nullptr);
        selector.addValues(columnOf(rows, 3), all, {}, 3, nullptr);
    };
    SamplesSelector selector;
    build(selector);
    kel::crt::srand(1);
    const auto first = selector.inverseGreedySolving(20);
    build(selector);
    kel::crt::srand(1);
    const auto second = selector.inverseGreedySolving(20);
    ASSERT_EQ(first.size(), 20U);
    EXPECT_EQ(first, second);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_TRUE(coversEveryClass(first[i], selector.getClasses()));
        EXPECT_LE(first[i].size(), 7U);
        if (i > 0) {
            EXPECT_LE(first[i - 1].size(), first[i].size());
        }
    }
}

TEST(SamplesSelector, InverseGreedyEmptyResults)
{
    SamplesSelector sized;
    sized.addClasses({{0, 4}, {1, 5}, {2, 6}, {3, 7}});
    sized.forceSampleSize(3);
    EXPECT_TRUE(sized.inverseGreedySolving(5).empty());
    sized.forceSampleSize(4);
    EXPECT_EQ(sized.inverseGreedySolving(2).size(), 2U);

    SamplesSelector forced;
    forced.addClasses({{0, 1}, {1, 2}});
    forced.setForced(std::vector<bool>{false, true});
    EXPECT_TRUE(forced.inverseGreedySolving(3).empty());

    SamplesSelector emptyClass;
    emptyClass.addClasses({{0}, {}});
    EXPECT_TRUE(emptyClass.inverseGreedySolving(3).empty());
    EXPECT_TRUE(SamplesSelector().greedySolving(3).empty());
}

TEST(SamplesSelector, SpaceMetric)
{
    EXPECT_DOUBLE_EQ(SamplesSelector::computeSpaceMetricA({{0, 0, 0}, {3, 0, 0}}), 3);
    // Distances 3, 4, 5: harmonic 3 / (1/3 + 1/4 + 1/5), arithmetic 4.
    const SamplesSelector::PointList triangle{{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {50, 50, 50}};
    const double expected = 0.2 * 3 / (1.0 / 3 + 1.0 / 4 + 1.0 / 5) + 0.8 * 4;
    EXPECT_NEAR(SamplesSelector::computeSpaceMetricA(triangle, {0, 1, 2}), expected, 1e-12);

    const auto rows = readGslib("cluster.dat");
    SamplesSelector::PointList points;
    for (const auto& r : rows)
        points.push_back({r[0], r[1], 0});
    EXPECT_NEAR(SamplesSelector::computeSpaceMetricA(points), 23.2044, 5e-5);
}

TEST(SamplesSelector, SpaceGridOfCluster)
{
    const auto rows = readGslib("cluster.dat");
    SamplesSelector::NumberedPointList points;
    for (size_t i = 0; i < rows.size(); ++i)
        points.push_back({static_cast<int32_t>(i), {rows[i][0], rows[i][1], 0}});
    for (int32_t wanted : {2, 6, 12}) {
        KelBlocksGrid grid;
        int32_t rejected = -1;
        const Classes classes = SamplesSelector::findSpaceGrid(points, wanted, &rejected, &grid);
        ASSERT_FALSE(classes.empty()) << wanted;
        EXPECT_GE(rejected, 0);
        EXPECT_TRUE(std::isfinite(grid.getXBlockSize()) && grid.getXBlockSize() > 0) << wanted;
        std::set<int32_t> seen;
        for (const auto& c : classes) {
            EXPECT_GE(c.size(), 2U);
            for (int32_t s : c)
                EXPECT_TRUE(seen.insert(s).second);  // blocks are disjoint
        }
        // Every member lies in the block the returned grid gives it.
        for (const auto& c : classes) {
            int32_t i0 = 0, j0 = 0, k0 = 0;
            const auto& p0 = points[static_cast<size_t>(*c.begin())].second;
            grid.getBlockIndex(p0[0], p0[1], p0[2], &i0, &j0, &k0);
            for (int32_t s : c) {
                int32_t i = 0, j = 0, k = 0;
                const auto& p = points[static_cast<size_t>(s)].second;
                grid.getBlockIndex(p[0], p[1], p[2], &i, &j, &k);
                EXPECT_EQ(std::make_tuple(i, j, k), std::make_tuple(i0, j0, k0));
            }
        }
    }
    KelBlocksGrid untouched;
    int32_t rejected = 5;
    EXPECT_TRUE(SamplesSelector::findSpaceGrid(points, 0, &rejected, &untouched).empty());
    EXPECT_EQ(rejected, 0);
    EXPECT_EQ(untouched.getXBlockSize(), 1);
}

TEST(SamplesSelector, FillSpaceGridRejectsThinBlocks)
{
    // Two blocks of 10 and 1 points: least population max(2, round(round(11 / 2) * 0.1)) = 2.
    SamplesSelector::NumberedPointList points;
    for (int32_t i = 0; i < 10; ++i)
        points.push_back({i, {0.1 * i, 0, 0}});
    points.push_back({10, {10, 0, 0}});
    Classes classes;
    int32_t rejected = 0;
    const int32_t kept =
        SamplesSelector::fillSpaceGrid(points, 5, 5, 5, 0, 0, 0, 10, 0, 0, classes, &rejected);
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(rejected, 1);
    ASSERT_EQ(classes.size(), 1U);
    EXPECT_EQ(classes.front().size(), 10U);
}

TEST(SamplesSelector, StatisticsNormalisingAndQuantiles)
{
    const SamplesSelector::Table table{{1, 10, 7}, {3, 10}, {5, 10, 1}};
    std::vector<double> mins, maxs, means, devs;
    SamplesSelector::computeStats(table, mins, maxs, &means, &devs);
    EXPECT_EQ(mins, (std::vector<double>{1, 10, 1}));
    EXPECT_EQ(maxs, (std::vector<double>{5, 10, 7}));
    ASSERT_EQ(means.size(), 3U);
    EXPECT_DOUBLE_EQ(means[0], 3);
    EXPECT_NEAR(devs[0], std::sqrt(8.0 / 3), 1e-12);
    EXPECT_NEAR(devs[1], 0, 1e-6);
    SamplesSelector::computeStats(table, {1, 0, 3}, mins, maxs, &means, nullptr);
    EXPECT_DOUBLE_EQ(means[0], (1 + 15) / 4.0);

    SamplesSelector::Table out;
    SamplesSelector::normalize(table, out, mins, maxs, 1);
    EXPECT_EQ(out[0][0], 1);
    EXPECT_EQ(out[1][1], 0);
    EXPECT_EQ(out[2][2], 0);
    EXPECT_EQ(out[0][2], 1);

    const SamplesSelector::Table column{{4}, {1}, {3}, {2}};
    EXPECT_EQ(SamplesSelector::getValuesInInterval(0, 0.5, 0, column), (std::pair<double, double>{1, 3}));
    EXPECT_EQ(SamplesSelector::getValuesInInterval(0, 0.25, 1, column), (std::pair<double, double>{2, 4}));
    EXPECT_EQ(SamplesSelector::getValuesInIntervals(0, 2, column).front(),
              (std::pair<double, double>{1, 4}));
}

TEST(SamplesSelector, StatsDistancesAndRankings)
{
    EXPECT_DOUBLE_EQ(SamplesSelector::computeStatsDist({{0, 2}, {0, 2}}, {1, 5}, nullptr), 0.5);
    const std::vector<double> weights{3, 4};
    EXPECT_DOUBLE_EQ(SamplesSelector::computeStatsDist({{0, 2}, {0, 2}}, {NAN, 1}, &weights), 1.5);
    EXPECT_DOUBLE_EQ(SamplesSelector::computeStatsDist({1, 5}, {2, 2}, &weights), (3 + 12) / 2.0);

    const SamplesSelector::Ranking a{{10, 1}, {20, 3}, {30, 2}};
    SamplesSelector::Ranking b{{10, 3}, {20, 1}};
    EXPECT_EQ(SamplesSelector::mergeTwoRanking(1, a, b), (std::vector<int32_t>{10, 30, 20}));
    EXPECT_EQ(b.at(30), 0);
    EXPECT_EQ(SamplesSelector::mergeTwoRanking(0, a, b), (std::vector<int32_t>{30, 20, 10}));
}
