#include "intervals/IntervalsIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// Exposes the protected helpers.
class TestIndex : public IntervalsIndex {
public:
    using IntervalsIndex::addInterval;
    using IntervalsIndex::createName;
    using IntervalsIndex::getBoxVolume;
    using IntervalsIndex::lineSegInt;
};

Interval numbered(int32_t index, const char* hole, double x, double y, double zTop,
                  double zBottom)
{
    const double from[3] = {x, y, zTop};
    const double to[3] = {x, y, zBottom};
    Interval interval;
    interval.set(index, 0, from, zTop - zBottom, to, hole, false, 0.0);
    return interval;
}

// A vertical interval from z = top down to z = bottom at (x, y).
int32_t addVertical(IntervalsIndex& index, const char* hole, double x, double y, double top,
                    double bottom)
{
    const double from[3] = {x, y, top};
    const double to[3] = {x, y, bottom};
    return index.addInterval(100 - top, from, 100 - bottom, to, hole, false);
}

std::vector<std::string> holes(const std::vector<Interval>& list)
{
    std::vector<std::string> out;
    for (const Interval& interval : list)
        out.push_back(interval.getHoleName());
    std::sort(out.begin(), out.end());
    return out;
}

const double kCentre[3] = {0, 0, 0};

} // namespace

TEST(IntervalsIndex, EmptyIndexFindsNothingAndHasAnEmptyBox)
{
    IntervalsIndex index;
    std::vector<Interval> list{Interval()};
    Interval out;
    Interval other;
    EXPECT_FALSE(index.findByPoint(kCentre, 1e6, &list));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FALSE(index.findByInterval(Interval(), 1e6, &list, nullptr));
    EXPECT_FALSE(index.findCloserToPoint(kCentre, 1e6, &out));
    EXPECT_FALSE(index.findCloserToInterval(Interval(), 1e6, &out, &other));
    EXPECT_FALSE(index.findCloserToSegment(Interval(), Interval(), 1e6, &out, &other));
    double box[6];
    index.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[0], 1e60);
    EXPECT_EQ(box[1], -1e60);
    EXPECT_EQ(box[4], 1e60);
    EXPECT_EQ(box[5], -1e60);
    EXPECT_EQ(index.size(), 0);
    EXPECT_EQ(index.getInterval(0).getHoleName(), "");
}

TEST(IntervalsIndex, NumberlessAddNumbersByPositionAndGrowsTheBox)
{
    TestIndex index;
    EXPECT_EQ(addVertical(index, "a", 0, 0, 10, 0), 0);
    EXPECT_EQ(addVertical(index, "b", 20, -5, 30, 15), 1);
    EXPECT_EQ(index.getInterval(1).getIndex(), 1);
    EXPECT_EQ(index.getInterval(1).getHoleName(), "B");
    EXPECT_EQ(index.getInterval(1).radius(), 0.0);
    double box[6];
    index.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[0], -10);
    EXPECT_EQ(box[1], 30);
    EXPECT_EQ(box[2], -15);
    EXPECT_EQ(box[3], 10);
    EXPECT_EQ(box[4], -10);
    EXPECT_EQ(box[5], 40);
    EXPECT_DOUBLE_EQ(index.getBoxVolume(), 20.0 * 5.0 * 30.0);
    EXPECT_EQ(index.getInterval(-1).getIndex(), 0);
    EXPECT_EQ(index.getInterval(2).getHoleName(), "");
}

TEST(IntervalsIndex, FindByPointListsUnflaggedIntervalsInTheQueryBox)
{
    IntervalsIndex index;
    addVertical(index, "near", 1, 0, 5, -5);
    addVertical(index, "touching", 3, 0, 5, -5);
    addVertical(index, "far", 3.5, 0, 5, -5);
    std::vector<Interval> list;
    EXPECT_TRUE(index.findByPoint(kCentre, 3, &list));
    EXPECT_EQ(holes(list), (std::vector<std::string>{"NEAR", "TOUCHING"}));

    index.removeInterval(0);
    index.removeInterval(1);
    list.assign(3, Interval());
    const double p[3] = {2, 0, 0};
    // The flagged intervals are out of the tree: no hit, the list is not touched.
    EXPECT_FALSE(index.findByPoint(p, 1, &list));
    EXPECT_EQ(list.size(), 3u);
}

TEST(IntervalsIndex, HitsThatAreAllFlaggedCountAsAHitWithAnEmptyList)
{
    IntervalsIndex index;
    addVertical(index, "a", 0, 0, 5, -5);
    // A caller flags the stored copy and writes it back: it stays in the tree.
    Interval interval = index.getInterval(0);
    interval.deleteInt(true);
    index.setInterval(interval);
    std::vector<Interval> list(2);
    EXPECT_TRUE(index.findByPoint(kCentre, 1, &list));
    EXPECT_TRUE(list.empty());
    Interval out;
    EXPECT_FALSE(index.findCloserToPoint(kCentre, 1, &out));
    std::set<Interval> found;
    EXPECT_TRUE(index.findByInterval(index.getInterval(0), 1, nullptr, &found));
    EXPECT_TRUE(found.empty());
}

TEST(IntervalsIndex, RemovingTwiceFailsTheSecondTimeAndKeepsTheFlag)
{
    IntervalsIndex index;
    addVertical(index, "a", 0, 0, 5, -5);
    addVertical(index, "b", 1, 0, 5, -5);
    Interval copy = index.getInterval(1);
    EXPECT_TRUE(index.removeInterval(copy));
    EXPECT_TRUE(copy.isDeleted());
    EXPECT_FALSE(index.removeInterval(1));
    EXPECT_TRUE(index.getInterval(1).isDeleted());
    EXPECT_EQ(index.size(), 2);
    EXPECT_FALSE(index.removeInterval(2));
    EXPECT_FALSE(index.removeInterval(-1));
    std::vector<Interval> list;
    EXPECT_TRUE(index.findByPoint(kCentre, 5, &list));
    EXPECT_EQ(holes(list), std::vector<std::string>{"A"});
}

TEST(IntervalsIndex, NumberedIntervalKeepsItsNumberAndIsStoredAtTheEnd)
{
    TestIndex index;
    for (int i = 0; i < 3; ++i)
        addVertical(index, "h", 10.0 * i, 0, 5, -5);
    const Interval forty = numbered(40, "x", 100, 0, 5, -5);
    EXPECT_EQ(index.addInterval(forty), 40);
    EXPECT_EQ(index.size(), 4);
    EXPECT_EQ(index.getInterval(3).getIndex(), 40);
    const double p[3] = {100, 0, 0};
    Interval out;
    ASSERT_TRUE(index.findCloserToPoint(p, 1, &out));
    EXPECT_EQ(out.getHoleName(), "X");
    EXPECT_EQ(index.addInterval(41, 0, p, 1, p, "y", false), 41);
}

TEST(IntervalsIndex, NumberedIntervalIsRemovedAndOverwrittenWhereItIsStored)
{
    TestIndex index;
    for (int i = 0; i < 3; ++i)
        addVertical(index, "h", 10.0 * i, 0, 5, -5);
    index.addInterval(numbered(40, "x", 100, 0, 5, -5));
    for (int i = 4; i <= 45; ++i)
        addVertical(index, "other", 10.0 * i + 1000, 0, 5, -5);

    Interval stored = index.getInterval(3);
    stored.setRadius(7);
    index.setInterval(stored);
    EXPECT_EQ(index.getInterval(3).radius(), 7.0);
    EXPECT_EQ(index.getInterval(40).radius(), 0.0);
    EXPECT_EQ(index.getInterval(40).getHoleName(), "OTHER");

    EXPECT_TRUE(index.removeInterval(stored));
    EXPECT_TRUE(index.getInterval(3).isDeleted());
    EXPECT_FALSE(index.getInterval(40).isDeleted());
    const double p[3] = {100, 0, 0};
    std::vector<Interval> list;
    EXPECT_FALSE(index.findByPoint(p, 1, &list));
    const double q[3] = {1400, 0, 0};
    EXPECT_TRUE(index.findByPoint(q, 1, &list));
    EXPECT_EQ(list.size(), 1u);
}

TEST(IntervalsIndex, IntervalsSharingANumberAreAddressedByTheirOwnCopy)
{
    TestIndex index;
    index.addInterval(numbered(7, "a", 0, 0, 5, -5));
    index.addInterval(numbered(7, "b", 10, 0, 5, -5));
    Interval second = index.getInterval(1);
    EXPECT_TRUE(index.removeInterval(second));
    EXPECT_FALSE(index.getInterval(0).isDeleted());
    EXPECT_TRUE(index.getInterval(1).isDeleted());
    // A number nobody carries addresses nothing.
    Interval stranger = numbered(8, "c", 0, 0, 1, 0);
    index.setInterval(stranger);
    EXPECT_FALSE(index.removeInterval(stranger));
    EXPECT_EQ(index.getInterval(0).getHoleName(), "A");
}

TEST(IntervalsIndex, CopiesOwnTheirTrees)
{
    auto source = std::make_unique<IntervalsIndex>();
    addVertical(*source, "a", 0, 0, 5, -5);
    addVertical(*source, "b", 1, 0, 5, -5);
    addVertical(*source, "c", 2, 0, 5, -5);
    source->removeInterval(2);

    IntervalsIndex constructed(*source);
    IntervalsIndex assigned;
    addVertical(assigned, "old", 50, 50, 5, -5);
    assigned = *source;

    // A removal in the copy leaves the source's tree alone.
    EXPECT_TRUE(constructed.removeInterval(0));
    std::vector<Interval> list;
    EXPECT_TRUE(source->findByPoint(kCentre, 5, &list));
    EXPECT_EQ(holes(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(source->getInterval(0).isDeleted());

    source.reset();
    EXPECT_TRUE(constructed.findByPoint(kCentre, 5, &list));
    EXPECT_EQ(holes(list), std::vector<std::string>{"B"});
    EXPECT_TRUE(assigned.findByPoint(kCentre, 5, &list));
    EXPECT_EQ(holes(list), (std::vector<std::string>{"A", "B"}));
    // The removed interval stayed out of the copies' trees.
    EXPECT_FALSE(assigned.removeInterval(2));
    EXPECT_EQ(assigned.size(), 3);
    const double oldPlace[3] = {50, 50, 0};
    EXPECT_FALSE(assigned.findByPoint(oldPlace, 1, &list));
    constructed.clear();
    EXPECT_EQ(addVertical(constructed, "d", 0, 0, 5, -5), 0);
}

TEST(IntervalsIndex, CopyToKeepsFlaggedIntervalsFlagged)
{
    IntervalsIndex source;
    addVertical(source, "a", 0, 0, 5, -5);
    addVertical(source, "b", 1, 0, 5, -5);
    source.removeInterval(1);
    IntervalsIndex target;
    addVertical(target, "stale", 300, 0, 5, -5);
    source.copyTo(&target);
    EXPECT_EQ(target.size(), 2);
    EXPECT_TRUE(target.getInterval(1).isDeleted());
    std::vector<Interval> list;
    EXPECT_TRUE(target.findByPoint(kCentre, 5, &list));
    EXPECT_EQ(holes(list), std::vector<std::string>{"A"});
    double box[6];
    target.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[1], 11);
    const double stale[3] = {300, 0, 0};
    EXPECT_FALSE(target.findByPoint(stale, 1, &list));
}

TEST(IntervalsIndex, FindByIntervalCollectsIntoTheSetWithoutClearingIt)
{
    IntervalsIndex index;
    addVertical(index, "a", 0, 0, 10, 0);
    addVertical(index, "b", 4, 0, 10, 0);
    addVertical(index, "c", 8, 0, 10, 0);
    std::set<Interval> found;
    std::vector<Interval> list{Interval(), Interval(), Interval(), Interval()};
    EXPECT_TRUE(index.findByInterval(index.getInterval(0), 4, &list, &found));
    EXPECT_EQ(holes(list), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(index.findByInterval(index.getInterval(2), 4, nullptr, &found));
    EXPECT_EQ(found.size(), 3u);
    EXPECT_EQ(found.begin()->getHoleName(), "A");
}

TEST(IntervalsIndex, FindCloserToPointTakesTheNearestSegment)
{
    IntervalsIndex index;
    addVertical(index, "a", 3, 0, 10, 0);
    addVertical(index, "b", -2, 0, 10, 0);
    addVertical(index, "c", 0, 0, 30, 20);
    const double p[3] = {0, 0, 5};
    Interval out;
    ASSERT_TRUE(index.findCloserToPoint(p, 20, &out));
    EXPECT_EQ(out.getHoleName(), "B");
}

TEST(IntervalsIndex, FindCloserToIntervalPicksTwoOtherHoles)
{
    IntervalsIndex index;
    addVertical(index, "a", 0, 0, 10, 0);
    addVertical(index, "a", 0, 0, 0, -10);
    addVertical(index, "b", 5, 0, 10, 0);
    Interval first;
    Interval second;
    EXPECT_FALSE(index.findCloserToInterval(index.getInterval(0), 6, &first, &second));
    EXPECT_EQ(first.getHoleName(), "B");
    EXPECT_TRUE(index.findCloserToInterval(index.getInterval(0), 6, &first, nullptr));

    addVertical(index, "c", 0, 5, 10, 0);
    first = Interval();
    ASSERT_TRUE(index.findCloserToInterval(index.getInterval(0), 6, &first, &second));
    EXPECT_NE(first.getHoleName(), "A");
    EXPECT_NE(second.getHoleName(), "A");
    EXPECT_NE(first.getHoleName(), second.getHoleName());
}

TEST(IntervalsIndex, FindCloserToSegmentKeepsThePreviousBest)
{
    IntervalsIndex index;
    addVertical(index, "a", 0, 0, 10, 0);
    addVertical(index, "b", 10, 0, 10, 0);
    addVertical(index, "c", 5, 8, 10, 0);
    addVertical(index, "d", 5, 3, 10, 0);
    Interval best = numbered(99, "before", 0, 0, 1, 0);
    Interval previous;
    ASSERT_TRUE(index.findCloserToSegment(index.getInterval(0), index.getInterval(1), 20, &best,
                                          &previous));
    EXPECT_EQ(best.getHoleName(), "D");
    // Every improvement moves the earlier best along.
    EXPECT_TRUE(previous.getHoleName() == "C" || previous.getHoleName() == "BEFORE");

    IntervalsIndex lonely;
    addVertical(lonely, "a", 0, 0, 10, 0);
    addVertical(lonely, "b", 10, 0, 10, 0);
    EXPECT_FALSE(lonely.findCloserToSegment(lonely.getInterval(0), lonely.getInterval(1), 20,
                                            &best, &previous));
}

TEST(IntervalsIndex, CreateNameJoinsSortedNumbers)
{
    const Interval five = numbered(5, "a", 0, 0, 1, 0);
    const Interval seven = numbered(7, "b", 0, 0, 1, 0);
    EXPECT_EQ(TestIndex::createName(five, seven, five), "5.5.7");
    EXPECT_EQ(TestIndex::createName(numbered(12, "a", 0, 0, 1, 0), numbered(3, "a", 0, 0, 1, 0),
                                    seven),
              "3.7.12");
}

TEST(IntervalsIndex, LineSegIntBelowOneHundredth)
{
    const double a[3] = {0, 0, 0};
    const double b[3] = {10, 0, 0};
    const double c[3] = {5, 0.009, -1};
    const double d[3] = {5, 0.009, 1};
    const double e[3] = {5, 0.011, -1};
    const double f[3] = {5, 0.011, 1};
    EXPECT_TRUE(TestIndex::lineSegInt(a, b, c, d));
    EXPECT_FALSE(TestIndex::lineSegInt(a, b, e, f));
}
