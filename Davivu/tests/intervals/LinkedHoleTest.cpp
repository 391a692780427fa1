#include "intervals/LinkedHole.h"
#include "sql/NumpyReference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct LinkSettings {
    double cutOff = 1;
    double dilution = 0;
    double pillar = 0;
    double minimalLength = 0;
    double goodMaximal = 10;
    double wasteMaximal = 5;
    bool chop = false;
    bool erasePillar = false;
    bool eraseShort = false;
    double minimalMetal = 0;
};

LinkedHole configuredHole(const LinkSettings& s)
{
    LinkedHole hole;
    hole.setCalculation(s.pillar, s.minimalLength, false, s.cutOff, s.dilution, false, 0);
    hole.setConstructiveControl(s.goodMaximal, s.wasteMaximal);
    hole.setDestructiveControl(s.chop, s.erasePillar, s.eraseShort, s.minimalMetal);
    return hole;
}

LinkedAssay assayOf(double from, double to, double grade, double cutOff)
{
    LinkedAssay a;
    a.set(from, -from, to, -to, grade, cutOff);
    return a;
}

// Feeds (from, to, grade) triples.
void feed(LinkedHole& hole, const std::vector<std::vector<double>>& rows, double cutOff)
{
    for (const auto& r : rows)
        hole.addAssay(assayOf(r[0], r[1], r[2], cutOff));
}

std::vector<double> profitsOf(const LinkedHole& hole)
{
    std::vector<double> out;
    for (const LinkedInterval& i : hole.getIntervalList())
        out.push_back(i.getProfit());
    return out;
}

using Pairs = std::vector<std::pair<double, double>>;

} // namespace

TEST(LinkedAssay, SetOrdersEndsAndElevations)
{
    LinkedAssay down;
    down.set(12, 90, 10, 88, 2, 1);
    EXPECT_EQ(down.getFrom(), 10);
    EXPECT_EQ(down.getTo(), 12);
    EXPECT_EQ(down.getZFrom(), 88);
    EXPECT_EQ(down.getZTo(), 90);
    LinkedAssay swappedNegated;
    swappedNegated.set(12, 88, 10, 90, 2, 1);
    EXPECT_EQ(swappedNegated.getZFrom(), -90);
    EXPECT_EQ(swappedNegated.getZTo(), -88);
    LinkedAssay negated;
    negated.set(10, 90, 12, 88, 2, 1);
    EXPECT_EQ(negated.getZFrom(), -90);
    EXPECT_EQ(negated.getZTo(), -88);
    EXPECT_EQ(negated.getLength(), 2);
    EXPECT_EQ(negated.getLengthZ(), 2);
    EXPECT_EQ(negated.getProfit(), 2);
}

TEST(LinkedAssay, CappingLimitsTheGradeOfTheProfit)
{
    LinkedAssay a;
    a.set(0, 0, 2, 2, 5, 1);
    a.setCaping(true, 3);
    EXPECT_EQ(a.getGrade(), 3);
    EXPECT_EQ(a.getProfit(), 4);
    a.setCaping(false, 3);
    EXPECT_EQ(a.getProfit(), 8);
}

TEST(LinkedAssay, MovingTheCollarEndInterpolatesItsElevation)
{
    LinkedAssay a;
    a.set(0, 0, 4, 8, 1, 0);
    a.setFrom(1);
    EXPECT_EQ(a.getFrom(), 1);
    EXPECT_DOUBLE_EQ(a.getZFrom(), 2);
    EXPECT_DOUBLE_EQ(a.getLengthZ(), 6);
    LinkedAssay b;
    b.set(2, 4, 4, 8, 1, 0);
    b.setTo(3);
    EXPECT_DOUBLE_EQ(b.getZTo(), 6);
    LinkedAssay inside;
    LinkedAssay collar;
    collar.set(0, 0, 4, 8, 1, 0);
    ASSERT_TRUE(collar.getAssayInside(1, 5, false, inside));
    EXPECT_EQ(inside.getFrom(), 1);
    EXPECT_DOUBLE_EQ(inside.getZFrom(), 2);
    EXPECT_FALSE(collar.getAssayInside(1, 2, false, inside));
}

TEST(LinkedAssay, DistancesAndIntersections)
{
    const LinkedAssay a = assayOf(0, 1, 0, 0);
    const LinkedAssay b = assayOf(3, 4, 0, 0);
    const LinkedAssay c = assayOf(0.5, 3.5, 0, 0);
    EXPECT_EQ(a.distance(b), 2);
    EXPECT_EQ(b.distance(a), 2);
    EXPECT_TRUE(b.isNextTo(a));
    EXPECT_TRUE(a.isPreviousTo(b));
    EXPECT_TRUE(a.isIntersect(c));
    EXPECT_TRUE(c.isIntersect(b));
    EXPECT_EQ(a.distance(c), 0);
    EXPECT_FALSE(a.isIntersect(assayOf(1, 2, 0, 0)));
}

TEST(LinkedInterval, GapsCountAtDilutionAndMetalAtTheAddedGrade)
{
    LinkedInterval interval(1, 0.5);
    ASSERT_TRUE(interval.add(assayOf(0, 1, 3, 1)));
    ASSERT_TRUE(interval.add(assayOf(3, 4, 2, 1)));
    // Gap of 2 at 0.5 - 1 gives -1; assays give 2 and 1.
    EXPECT_DOUBLE_EQ(interval.getProfit(), 2);
    EXPECT_DOUBLE_EQ(interval.getLength(), 4);
    EXPECT_DOUBLE_EQ(interval.getMetal(), 3 + 2 * 3);
    EXPECT_FALSE(interval.add(assayOf(0.5, 3.5, 2, 1)));
    ASSERT_TRUE(interval.add(assayOf(-2, -1, 1, 1)));  // prepended, gap 1
    EXPECT_EQ(interval.getFrom(), -2);
    EXPECT_DOUBLE_EQ(interval.getProfit(), 2 - 0.5);
    ASSERT_TRUE(interval.remove(assayOf(-2, -1, 1, 1)));
    EXPECT_DOUBLE_EQ(interval.getProfit(), 2);
    EXPECT_DOUBLE_EQ(interval.getLength(), 4);
    EXPECT_DOUBLE_EQ(interval.getMetal(), 9);
    EXPECT_FALSE(interval.remove(assayOf(7, 8, 1, 1)));
}

TEST(LinkedInterval, MergeRebuildsTotalsFromEitherSide)
{
    LinkedInterval upper(1, 0);
    upper.add(assayOf(0, 1, 3, 1));
    LinkedInterval lower(1, 0);
    lower.add(assayOf(2, 3, 4, 1));
    lower.add(assayOf(3, 4, 2, 1));
    LinkedInterval down = upper;
    down.merge(lower);
    LinkedInterval up = lower;
    up.merge(upper);
    for (const LinkedInterval* m : {&down, &up}) {
        EXPECT_EQ(m->getFrom(), 0);
        EXPECT_EQ(m->getTo(), 4);
        EXPECT_DOUBLE_EQ(m->getLength(), 4);
        EXPECT_DOUBLE_EQ(m->getProfit(), 2 + 3 + 1 - 1);
        EXPECT_EQ(m->getAssays().size(), 3U);
    }
    LinkedInterval empty(1, 0);
    empty.merge(lower);
    EXPECT_DOUBLE_EQ(empty.getProfit(), lower.getProfit());
    EXPECT_EQ(LinkedInterval().getFrom(), -1);
}

TEST(LinkedHole, JoinsGoodIntervalsAcrossShortWaste)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{0, 1, 2}, {1, 2, 0.5}, {2, 3, 3}}, 1);
    hole.getIntervals(true);  // closes the open interval
    const std::vector<double> fed = profitsOf(hole);
    ASSERT_EQ(fed.size(), 3U);
    EXPECT_DOUBLE_EQ(fed[0], 1);
    EXPECT_DOUBLE_EQ(fed[1], -0.5);
    EXPECT_DOUBLE_EQ(fed[2], 2);
    EXPECT_FALSE(hole.run());
    EXPECT_TRUE(hole.isStepUsed(2));
    ASSERT_EQ(profitsOf(hole).size(), 1U);
    EXPECT_DOUBLE_EQ(profitsOf(hole)[0], 2.5);
    EXPECT_EQ(hole.getIntervals(false), (Pairs{{0, 3}}));
    for (int flag : {0, 1})
        EXPECT_TRUE(hole.isStepUsed(flag));
    for (int flag : {4, 5, 6, 7})
        EXPECT_FALSE(hole.isStepUsed(flag));
}

TEST(LinkedHole, JoinRespectsEachLimit)
{
    struct Case {
        const char* name;
        LinkSettings settings;
        bool joined;
    };
    LinkSettings base;
    LinkSettings shortWaste = base;
    shortWaste.wasteMaximal = 1;  // waste of length 1 is not strictly below
    LinkSettings shortGood = base;
    shortGood.goodMaximal = 2.9;
    LinkSettings pillar = base;
    pillar.pillar = 1;  // not larger than the waste
    LinkSettings widePillar = base;
    widePillar.pillar = 1.5;
    for (const Case& c : {Case{"base", base, true}, Case{"waste", shortWaste, false},
                          Case{"good", shortGood, false}, Case{"pillar", pillar, false},
                          Case{"wide pillar", widePillar, true}}) {
        LinkedHole hole = configuredHole(c.settings);
        feed(hole, {{0, 1, 2}, {1, 2, 0.5}, {2, 3, 3}}, 1);
        hole.run();
        EXPECT_EQ(hole.isStepUsed(2), c.joined) << c.name;
        EXPECT_EQ(hole.getIntervals(false).size(), c.joined ? 1U : 2U) << c.name;
    }
}

TEST(LinkedHole, DissolvesShortGoodIntervalsInWaste)
{
    LinkSettings s;
    s.minimalLength = 1;
    LinkedHole hole = configuredHole(s);
    feed(hole, {{0, 1, 0}, {1, 1.5, 3}, {1.5, 2.5, 0}}, 1);
    hole.run();
    EXPECT_FALSE(hole.isStepUsed(2));
    EXPECT_TRUE(hole.isStepUsed(3));
    EXPECT_TRUE(hole.getIntervals(false).empty());
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{0, 2.5}}));
    ASSERT_EQ(profitsOf(hole).size(), 1U);
    EXPECT_DOUBLE_EQ(profitsOf(hole)[0], -1);
}

TEST(LinkedHole, OneOrTwoIntervalsNeedNoPass)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{0, 1, 2}, {1, 2, 0}}, 1);
    hole.run();
    EXPECT_FALSE(hole.isStepUsed(2));
    EXPECT_FALSE(hole.isStepUsed(3));
    EXPECT_EQ(hole.getIntervals(false), (Pairs{{0, 1}}));
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{0, 1}, {1, 2}}));
}

TEST(LinkedHole, FillerClosesExactlyTheGap)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{5, 6, 3}, {8.5, 9, 3}}, 1);
    const std::vector<LinkedAssay>& assays = hole.getAssays();
    ASSERT_EQ(assays.size(), 3U);
    EXPECT_EQ(assays[0].getFrom(), 5);  // no filler before the first assay
    EXPECT_EQ(assays[1].getFrom(), 6);
    EXPECT_EQ(assays[1].getTo(), 8.5);
    EXPECT_EQ(assays[1].getGrade(), 0);
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{5, 6}, {6, 8.5}, {8.5, 9}}));
    EXPECT_DOUBLE_EQ(profitsOf(hole)[1], -2.5);
}

TEST(LinkedHole, TinyGapIsCountedInsideTheInterval)
{
    LinkSettings s;
    s.dilution = 0.5;
    LinkedHole hole = configuredHole(s);
    feed(hole, {{0, 1, 3}, {1.0005, 2, 2}}, 1);
    EXPECT_EQ(hole.getAssays().size(), 2U);
    ASSERT_EQ(hole.getIntervals(true).size(), 1U);
    const LinkedInterval& interval = hole.getIntervalList().front();
    EXPECT_NEAR(interval.getProfit(), 2 + 0.9995 - 0.5 * 0.0005, 1e-12);
    EXPECT_NEAR(interval.getMetal(), 3 + 2 * 1.0, 1e-12);
}

TEST(LinkedHole, AssayAtTheCutOffIsGoodAndWasteMayStart)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{0, 1, 0.2}, {1, 2, 1}}, 1);
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{0, 1}, {1, 2}}));
    EXPECT_EQ(hole.getIntervals(false), (Pairs{{1, 2}}));
}

TEST(LinkedHole, AssayBeforeTheOpenIntervalGetsNoFiller)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{5, 6, 3}, {0, 1, 3}}, 1);
    EXPECT_EQ(hole.getAssays().size(), 2U);
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{0, 6}}));
}

TEST(LinkedHole, PillarReshapingMovesTheCheaperWindowTowardsTheCollar)
{
    LinkSettings s;
    s.pillar = 2;
    s.minimalLength = 1;
    s.wasteMaximal = 0;
    s.chop = true;
    LinkedHole hole = configuredHole(s);
    feed(hole, {{0, 1, 3}, {1, 2, 3}, {2, 3, 0}, {3, 4, 3}, {4, 5, 3}}, 1);
    // Window of the second body [2, 5] loses 1 of profit, that of the first [0, 1] loses 2:
    // the second wins and cuts nothing of the first; the next round joins both.
    EXPECT_TRUE(hole.run());
    EXPECT_TRUE(hole.isStepUsed(6));
    EXPECT_FALSE(hole.isStepUsed(7));
    EXPECT_EQ(hole.getIntervals(false), (Pairs{{0, 5}}));
}

TEST(LinkedHole, NoPillarMeansNoReshaping)
{
    LinkSettings s;
    s.wasteMaximal = 0;
    s.chop = true;
    s.erasePillar = true;
    LinkedHole hole = configuredHole(s);
    feed(hole, {{0, 1, 3}, {1, 2, 0}, {2, 3, 3}}, 1);
    EXPECT_FALSE(hole.run());
    EXPECT_FALSE(hole.isGreedyUsed());
    EXPECT_EQ(hole.getIntervals(false).size(), 2U);
}

TEST(LinkedHole, ErasingShortWasteAndLowMetal)
{
    LinkSettings s;
    s.wasteMaximal = 0;
    s.minimalLength = 1.5;
    s.eraseShort = true;
    LinkedHole hole = configuredHole(s);
    feed(hole, {{0, 1, 3}, {1, 2, 0}, {2, 4, 3}}, 1);
    hole.run();
    EXPECT_TRUE(hole.isStepUsed(8));
    EXPECT_EQ(hole.getIntervals(true), (Pairs{{2, 4}}));

    LinkSettings m;
    m.wasteMaximal = 0;
    m.minimalLength = 1;
    m.minimalMetal = 4;  // keeps metal above 4 x 1 x 1
    LinkedHole metal = configuredHole(m);
    feed(metal, {{0, 1, 3}, {1, 2, 0}, {2, 4, 3}}, 1);
    metal.run();
    EXPECT_TRUE(metal.isStepUsed(9));
    EXPECT_EQ(metal.getIntervals(true), (Pairs{{2, 4}}));
    m.minimalMetal = 0;
    LinkedHole off = configuredHole(m);
    feed(off, {{0, 1, 3}, {1, 2, 0}, {2, 4, 3}}, 1);
    off.run();
    EXPECT_FALSE(off.isStepUsed(9));
}

TEST(LinkedHole, GetIntervalRebuildsFromTheRecordedAssays)
{
    LinkedHole hole = configuredHole({});
    feed(hole, {{0, 1, 3}, {1, 2, 0}, {2, 4, 3}}, 1);
    const LinkedInterval part = hole.getInterval(0.5, 3, false);
    EXPECT_EQ(part.getFrom(), 0.5);
    EXPECT_EQ(part.getTo(), 3);
    EXPECT_DOUBLE_EQ(part.getProfit(), 1 - 1 + 2);
    const LinkedInterval whole = hole.getInterval(0.5, 3, true);
    EXPECT_EQ(whole.getFrom(), 0);
    EXPECT_EQ(whole.getTo(), 2);
}

namespace {

struct CopperHole {
    std::string name;
    std::vector<std::vector<double>> rows;
};

std::vector<CopperHole> copperCreekHoles()
{
    const kel::test::CsvCells csv = kel::test::readCsvCells(kel::test::assayCsvPath());
    const size_t hole = csv.column("hole_ID");
    const size_t from = csv.column("depth_from");
    const size_t to = csv.column("depth_to");
    const size_t cu = csv.column("Cu_pct");
    std::map<std::string, size_t> index;
    std::vector<CopperHole> holes;
    for (const auto& row : csv.rows) {
        auto [it, added] = index.emplace(row[hole], holes.size());
        if (added)
            holes.push_back({row[hole], {}});
        const double grade = row[cu].empty() ? 0.0 : std::stod(row[cu]);
        holes[it->second].rows.push_back({std::stod(row[from]), std::stod(row[to]), grade});
    }
    for (CopperHole& h : holes)
        std::stable_sort(h.rows.begin(), h.rows.end(),
                         [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return holes;
}

struct CopperTotals {
    size_t intervals = 0;
    size_t holes = 0;
    double length = 0;
};

std::vector<Pairs> linkCopperCreek(const std::vector<CopperHole>& holes, const LinkedHole& proto,
                                   unsigned threads)
{
    std::vector<Pairs> results(holes.size());
    auto work = [&](size_t first, size_t step) {
        for (size_t h = first; h < holes.size(); h += step) {
            LinkedHole hole = proto;
            hole.setHoleName(holes[h].name);
            feed(hole, holes[h].rows, 0.3);
            hole.run();
            results[h] = hole.getIntervals(false);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(work, t, threads);
    for (std::thread& t : pool)
        t.join();
    return results;
}

CopperTotals totalsOf(const std::vector<Pairs>& results)
{
    CopperTotals totals;
    for (const Pairs& p : results) {
        totals.intervals += p.size();
        totals.holes += p.empty() ? 0 : 1;
        for (const auto& [a, b] : p)
            totals.length += b - a;
    }
    return totals;
}

} // namespace

TEST(LinkedHole, CopperCreekPayingIntervals)
{
    const std::vector<CopperHole> holes = copperCreekHoles();
    ASSERT_EQ(holes.size(), 488U);
    LinkSettings raw;
    raw.cutOff = 0.3;
    raw.wasteMaximal = 0;
    raw.goodMaximal = 1e9;
    const std::vector<Pairs> plain = linkCopperCreek(holes, configuredHole(raw), 1);
    const CopperTotals a = totalsOf(plain);
    EXPECT_EQ(a.intervals, 4417U);
    EXPECT_EQ(a.holes, 424U);
    EXPECT_NEAR(a.length, 33795.36, 0.005);

    LinkSettings joined = raw;
    joined.wasteMaximal = 10;
    joined.minimalLength = 10;
    const LinkedHole proto = configuredHole(joined);
    const std::vector<Pairs> one = linkCopperCreek(holes, proto, 1);
    const CopperTotals b = totalsOf(one);
    EXPECT_EQ(b.intervals, 684U);
    EXPECT_EQ(b.holes, 329U);
    EXPECT_NEAR(b.length, 30631.95, 0.005);

    EXPECT_EQ(linkCopperCreek(holes, proto, 4), one);
}
