#include "pit/OpenPit.h"

#include "PitTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using pit_test::add;
using pit_test::PitProbe;

OpenPit::Block at(int32_t i, int32_t j, int32_t k)
{
    OpenPit::Block b;
    b.i = i;
    b.j = j;
    b.k = k;
    return b;
}

OpenPit::Cone* simple(double slope)
{
    auto* c = new OpenPit::SimpleCone();
    c->setSlope(slope);
    return c;
}

TEST(OpenPitBlocks, SecondBlockAtAPositionReplacesTheFirst)
{
    OpenPit pit;
    EXPECT_EQ(add(pit, 1, 2, 3, 5.0), 1);
    EXPECT_EQ(add(pit, 4, 0, 0, 1.0), 2);
    EXPECT_EQ(pit.addBlock(1, 2, 3, 77, -2.5, 0, 1, 2, 3, 4, 5, 6, true), 1);
    EXPECT_EQ(pit.size(), 2);
    int32_t i, j, k, sequence, skin;
    long long key;
    double profit, commodity, air, overburden, waste;
    ASSERT_TRUE(pit.getBlock(1, &i, &j, &k, &key, &profit, &commodity, &air, &overburden, &waste,
                             &sequence, &skin));
    EXPECT_EQ(std::make_tuple(i, j, k, key), std::make_tuple(1, 2, 3, 77LL));
    EXPECT_EQ(std::make_tuple(profit, commodity, air, overburden, waste, sequence, skin),
              std::make_tuple(-2.5, 1.0, 2.0, 3.0, 4.0, 5, 6));
    int32_t box[6];
    pit.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(std::vector<int32_t>(box, box + 6), (std::vector<int32_t>{4, 2, 3, 1, 0, 0}));
    EXPECT_FALSE(pit.getBlock(0, &i, &j, &k));
    EXPECT_EQ(pit.getBlockIndex(9, 9, 9), -1);
}

TEST(OpenPitBlocks, RemovedBlockLeavesAGapUntilReindexed)
{
    OpenPit pit;
    add(pit, 0, 0, 2, 1);
    add(pit, 0, 0, 1, 1);
    add(pit, 0, 0, 0, 1);
    EXPECT_TRUE(pit.removeBlock(0, 0, 1));
    EXPECT_FALSE(pit.removeBlock(0, 0, 1));
    int32_t i, j, k;
    EXPECT_TRUE(pit.getBlock(1, &i, &j, &k));
    EXPECT_FALSE(pit.getBlock(2, &i, &j, &k));
    EXPECT_TRUE(pit.getBlock(3, &i, &j, &k));
    EXPECT_EQ(pit.reindexBlocks(), 2);
    EXPECT_EQ(pit.getBlockIndex(0, 0, 0), 1); // position order: k first
    EXPECT_EQ(pit.getBlockIndex(0, 0, 2), 2);
    OpenPit empty;
    EXPECT_EQ(empty.reindexBlocks(), 0);
}

TEST(OpenPitBlocks, ClearBlocksKeepsThePatterns)
{
    OpenPit pit;
    pit.setMatrix(3, 3, 3, 1, 1, 1);
    pit.addCone(simple(45), -1);
    pit.addCone(simple(60), -1);
    add(pit, 0, 0, 0, 1);
    pit.clearBlocks();
    EXPECT_EQ(pit.size(), 0);
    EXPECT_EQ(pit.getNbSlopes(), 2);
    add(pit, 1, 1, 1, 1);
    EXPECT_EQ(pit.getNbSlopes(), 2);
    pit.clear();
    EXPECT_EQ(pit.getNbSlopes(), 0);
    int32_t maxI;
    pit.getBox(&maxI, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(maxI, -1000000000);
}

TEST(OpenPitCones, SimpleConeReachesHeightOverTangent)
{
    OpenPit::SimpleCone cone;
    EXPECT_TRUE(cone.isEmpty());
    cone.setSlope(45);
    EXPECT_FALSE(cone.isEmpty());
    char trace = 0;
    for (double az : {0.0, 33.0, 180.0, 359.0})
        EXPECT_NEAR(cone.getLength(10, az, &trace), 10.0, 1e-9);
    EXPECT_EQ(trace, '*');
    double box[4];
    cone.getBox(10, &box[0], &box[1], &box[2], &box[3]);
    EXPECT_NEAR(box[0], -10, 1e-9);
    EXPECT_NEAR(box[1], 10, 1e-9);
    EXPECT_NEAR(box[2], -10, 1e-9);
    EXPECT_NEAR(box[3], 10, 1e-9);
    EXPECT_TRUE(cone.isInsideVector(6, -7.9, 10, nullptr));
    EXPECT_FALSE(cone.isInsideVector(6, -8.1, 10, nullptr));
}

TEST(OpenPitCones, SlopeTableOfOneEntryActsAsASimpleCone)
{
    OpenPit::ComplexCone table;
    table.addSlope(30, 60);
    OpenPit::SimpleCone cone;
    cone.setSlope(60);
    char trace = 'x';
    for (double az : {0.0, 30.0, 200.0}) {
        EXPECT_NEAR(table.getLength(10, az, &trace), 10 / std::tan(60 * M_PI / 180), 1e-9);
        EXPECT_NEAR(table.getLength(10, az, nullptr), cone.getLength(10, az, nullptr), 1e-12);
    }
    EXPECT_EQ(trace, 'x');
}

TEST(OpenPitCones, SlopeTableInterpolatesBetweenEntries)
{
    OpenPit::ComplexCone table;
    table.addSlope(0, 45);
    table.addSlope(180, 45);
    for (double az : {0.0, 45.0, 90.0, 180.0, 270.0, 359.5})
        EXPECT_NEAR(table.getLength(7, az, nullptr), 7.0, 1e-9) << az;
    double box[4];
    table.getBox(7, &box[0], &box[1], &box[2], &box[3]);
    EXPECT_NEAR(box[1], 7.0, 1e-9);

    OpenPit::ComplexCone steep;
    steep.addSlope(0, 45);
    steep.addSlope(90, 60);
    const double l1 = 10.0, l2 = 10.0 / std::tan(60 * M_PI / 180);
    // Straight blend halfway, below both caps.
    EXPECT_NEAR(steep.getLength(10, 45, nullptr), (l1 + l2) / 2, 1e-6);
    // At an entry's azimuth the reach is that entry's.
    EXPECT_NEAR(steep.getLength(10, 90, nullptr), l2, 1e-6);
    // Between the last entry and the first one, across 360 degrees.
    char trace = 0;
    EXPECT_NEAR(steep.getLength(10, 225, &trace), (l1 + l2) / 2, 1e-6);
    EXPECT_EQ(trace, '3');
    steep.addSlope(90, 45); // replaces the entry
    EXPECT_NEAR(steep.getLength(10, 45, nullptr), 10.0, 1e-6);
}

TEST(OpenPitPatterns, LevelZeroIsTheApexAndLevelsAreSymmetric)
{
    PitProbe pit;
    pit.setMatrix(10, 6, 8, 5, 5, 5);
    pit.addCone(simple(30), -1);
    EXPECT_EQ(pit.level(0, 0), std::set<OpenPit::Block>{at(0, 0, 0)});
    // A wide level runs from -nx/2 to nx/2 on both sides.
    const std::set<OpenPit::Block> top = pit.level(0, 7);
    int32_t lo = 99, hi = -99, loJ = 99, hiJ = -99;
    for (const auto& b : top) {
        lo = std::min(lo, b.i);
        hi = std::max(hi, b.i);
        loJ = std::min(loJ, b.j);
        hiJ = std::max(hiJ, b.j);
        EXPECT_TRUE(top.count(at(-b.i, b.j, b.k)) && top.count(at(b.i, -b.j, b.k)));
    }
    EXPECT_EQ(lo, -5);
    EXPECT_EQ(hi, 5);
    EXPECT_EQ(loJ, -3);
    EXPECT_EQ(hiJ, 3);
    for (int32_t k = 0; k < 8; ++k)
        EXPECT_TRUE(pit.level(0, k).count(at(0, 0, k)));
}

TEST(OpenPitPatterns, BenchCountSetsTheReducedPattern)
{
    struct Case {
        int32_t benchCount;
        bool levelsZeroToTwo;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}, Case{3, true}}) {
        PitProbe pit;
        pit.setMatrix(9, 9, 6, 1, 1, 1);
        pit.addCone(simple(40), c.benchCount);
        std::set<OpenPit::Block> expected;
        if (c.levelsZeroToTwo)
            for (int32_t lv = 0; lv < 3; ++lv) {
                const auto level = pit.level(0, lv);
                expected.insert(level.begin(), level.end());
            }
        EXPECT_EQ(pit.pattern(0), expected) << c.benchCount;
    }
}

TEST(OpenPitPatterns, ReductionAddsOnlyWhatTheClosureMisses)
{
    PitProbe pit;
    pit.setMatrix(15, 15, 8, 1, 1, 1);
    pit.addCone(simple(45), -1);
    const std::set<OpenPit::Block> pattern = pit.pattern(0);
    for (int32_t lv = 3; lv < 8; ++lv) {
        // Every offset of the full cone is reached from the reduced pattern...
        const std::set<OpenPit::Block> closed = PitProbe::closure(pattern, lv);
        for (const auto& b : pit.level(0, lv))
            EXPECT_TRUE(closed.count(b)) << b.i << " " << b.j << " " << b.k;
        // ...and each added offset is needed: without it the closure misses it.
        for (const auto& b : pattern) {
            if (b.k != lv)
                continue;
            std::set<OpenPit::Block> without = pattern;
            without.erase(b);
            EXPECT_FALSE(PitProbe::closure(without, lv).count(b));
        }
    }
}

// The reduced pattern, rebuilt here by its definition: levels 0 to 2, then level by level
// the offsets that the closure of the pattern so far misses.
struct PatternCase {
    double slope;       // a simple cone; 0: the slope table below
    double dz;
    int32_t benchCount;
};

class ReducedPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(ReducedPattern, FollowsTheClosureLevelByLevel)
{
    const PatternCase& c = GetParam();
    PitProbe pit;
    pit.setMatrix(24, 20, 14, 10, 10, c.dz);
    if (c.slope > 0) {
        pit.addCone(simple(c.slope), c.benchCount);
    } else {
        auto* table = new OpenPit::ComplexCone();
        table->addSlope(0, 35);
        table->addSlope(90, 50);
        table->addSlope(200, 42);
        pit.addCone(table, c.benchCount);
    }
    const int32_t count = c.benchCount == -1 ? 14 : std::min(c.benchCount, 14);
    std::set<OpenPit::Block> expected;
    for (int32_t lv = 0; lv < 3; ++lv) {
        const std::set<OpenPit::Block> level = pit.level(0, lv);
        expected.insert(level.begin(), level.end());
    }
    for (int32_t lv = 3; lv < count; ++lv) {
        const std::set<OpenPit::Block> closed = PitProbe::closure(expected, lv);
        for (const auto& b : pit.level(0, lv))
            if (!closed.count(b))
                expected.insert(b);
    }
    EXPECT_EQ(pit.pattern(0), expected);
}

INSTANTIATE_TEST_SUITE_P(Cones, ReducedPattern,
                         ::testing::Values(PatternCase{30, 10, -1}, PatternCase{37.5, 10, -1},
                                           PatternCase{45, 10, -1}, PatternCase{52.5, 7.5, -1},
                                           PatternCase{60, 10, -1}, PatternCase{45, 20, 6},
                                           PatternCase{0, 10, -1}, PatternCase{0, 5, 9}));

TEST(OpenPitPatterns, FewerThanThreeLevelsWithABenchCount)
{
    PitProbe pit;
    pit.setMatrix(5, 5, 2, 1, 1, 1);
    pit.addCone(simple(45), 3);
    std::set<OpenPit::Block> expected = pit.level(0, 0);
    const auto one = pit.level(0, 1);
    expected.insert(one.begin(), one.end());
    EXPECT_EQ(pit.pattern(0), expected);
    pit.addCone(new OpenPit::SimpleCone(), -1); // an empty cone still gets a pattern
    EXPECT_EQ(pit.getNbSlopes(), 2);
    EXPECT_TRUE(pit.pattern(1).empty());
}

TEST(OpenPitPatterns, PrintsPatternsLevelByLevel)
{
    OpenPit pit;
    pit.setMatrix(3, 3, 2, 1, 1, 1);
    pit.addCone(simple(45), -1);
    pit.addCone(simple(45), 0);
    const std::string expected = "iz = 0\n---\n-*-\n---\n\niz = 1\n-*-\n***\n-*-\n\n";
    std::ostringstream pattern, cone, none;
    pit.printPattern(0, pattern);
    pit.printCone(0, cone);
    pit.printPattern(1, none);
    EXPECT_EQ(pattern.str(), expected);
    EXPECT_EQ(cone.str(), expected);
    EXPECT_EQ(none.str(), "");
    const auto file = std::filesystem::temp_directory_path() / "openpit_pattern.txt";
    pit.printPattern(0, file.string());
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    pit.printPattern(0, (file / "no" / "such.txt").string()); // cannot open: nothing happens
}

TEST(OpenPitPatterns, ConeAtTheBottomCentreListsTheBlocksAboveIt)
{
    OpenPit pit;
    pit.setMatrix(3, 1, 2, 1, 1, 1);
    pit.addCone(simple(45), -1);
    const int32_t apex = add(pit, 1, 0, 0, 1);
    const int32_t left = add(pit, 0, 0, 1, 1);
    const int32_t above = add(pit, 1, 0, 1, 1);
    add(pit, 2, 0, 0, 1); // beside the apex: not in the cone
    const int32_t right = add(pit, 2, 0, 1, 1);
    // The bounds start at i = 0, so the apex is at i = 0 + 3 / 2 = 1.
    EXPECT_EQ(pit.getCone(0), (std::vector<int32_t>{left, above, right, apex}));
}

TEST(OpenPitShells, PeelsAndGrowsACube)
{
    OpenPit pit;
    EXPECT_TRUE(pit.createShell(0, 0).empty());
    for (int32_t k = 0; k < 3; ++k)
        for (int32_t j = 0; j < 3; ++j)
            for (int32_t i = 0; i < 3; ++i)
                add(pit, i, j, k, 1);
    EXPECT_TRUE(pit.createShell(0, 0).empty());
    const auto inward = pit.createShell(1, 0);
    EXPECT_EQ(inward.size(), 26u);
    EXPECT_FALSE(inward.count({1, 1, 1}));
    const auto outward = pit.createShell(0, 1);
    EXPECT_EQ(outward.size(), 54u);
    EXPECT_TRUE(outward.count({-1, 1, 1}));
    EXPECT_FALSE(outward.count({-1, -1, 1}));
    EXPECT_EQ(pit.createShell(2, 0).size(), 27u);
}

TEST(OpenPitDumps, BlocksOfOneColumnAsAGrid)
{
    OpenPit pit;
    pit.setMatrix(2, 3, 2, 1, 1, 1);
    const int32_t a = add(pit, 1, 0, 0, 1);
    const int32_t b = add(pit, 1, 2, 1, 1);
    const int32_t other = add(pit, 0, 1, 1, 1);
    const int32_t outside = add(pit, 1, 5, 0, 1);
    std::ostringstream out;
    pit.printBlocksYZ(1, {a, b, other, outside, 99}, out);
    EXPECT_EQ(out.str(), "--*\n*--\n");
    EXPECT_EQ(pit.size(), 4);
}

TEST(OpenPitLifecycle, CopiesOwnTheirCones)
{
    auto pit = std::make_unique<OpenPit>();
    pit->setMatrix(3, 3, 3, 1, 1, 1);
    pit->addCone(simple(45), -1);
    auto* table = new OpenPit::ComplexCone();
    table->addSlope(0, 50);
    pit->addCone(table, -1);
    add(*pit, 1, 1, 0, 3);
    OpenPit copy(*pit);
    OpenPit assigned;
    assigned = copy;
    pit.reset();
    EXPECT_EQ(copy.getNbSlopes(), 2);
    EXPECT_EQ(assigned.size(), 1);
    std::ostringstream a, b;
    copy.printPattern(1, a);
    assigned.printPattern(1, b);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_FALSE(a.str().empty());
}

} // namespace
