#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// Points along x, one unit apart, with the given tags.
KelPolyLine taggedLine(const std::vector<int32_t>& tags)
{
    KelPolyLine l;
    for (size_t i = 0; i < tags.size(); ++i)
        l.addPoint(static_cast<double>(i), 0.0, 0.0, tags[i], nullptr, true);
    return l;
}

std::vector<int32_t> tagsOfLine(const KelPolyLine& l)
{
    std::vector<int32_t> out;
    l.getAllTags(&out);
    return out;
}

// A closed ring of n points on a circle (first point not repeated).
KelPolyLine ringLine(int n, double radius, double cx = 0.0, double cy = 0.0, double phase = 0.0)
{
    KelPolyLine l;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2.0 * std::numbers::pi * i / n;
        l.addPoint(cx + radius * std::cos(a), cy + radius * std::sin(a), 0.0, 0);
    }
    return l;
}

TEST(KelPolyLineTags, CheckTagsOrder)
{
    struct Case {
        std::vector<int32_t> tags;
        bool closed;
        bool ok;
        int32_t max;
    };
    const std::vector<Case> cases = {
        {{10, 0, 20, 30}, false, true, 30},   {{10, 30, 20}, false, false, 30},
        {{10, 20, 10}, false, false, 20},     {{10, 20, 30}, true, true, 30},
        {{10, 30, 20}, true, true, 30},       {{10, 30, 20, 40}, true, false, 40},
        {{0, -1, 0}, true, true, 0},          {{}, false, true, 0},
        {{30, 20, 10, -1}, false, true, 30},  {{20, 10, 30}, true, true, 30},
    };
    for (const Case& c : cases) {
        const KelPolyLine l = taggedLine(c.tags);
        int32_t max = -5;
        EXPECT_EQ(l.checkTags(c.closed, &max), c.ok) << ::testing::PrintToString(c.tags);
        EXPECT_EQ(max, c.max) << ::testing::PrintToString(c.tags);
        EXPECT_EQ(l.checkTags(c.closed, nullptr), c.ok);
    }
}

TEST(KelPolyLineTags, NeighbourTags)
{
    struct Case {
        std::vector<int32_t> tags;
        int32_t i;
        bool closed;
        int32_t before, after;
    };
    const std::vector<Case> cases = {
        {{10, 0, 0, 0, 30}, 2, false, 10, 30}, {{0, 0, 0, 0, 30}, 2, false, 0, 30},
        {{0, 0, 0, 0, 30}, 2, true, 30, 30},   {{40, 0, 0, 0, 20}, 2, false, 20, 40},
        {{0, 0, 0, 0, 0}, 2, true, 0, 0},      {{10, 20, 0, 30, 40}, 2, false, 20, 30},
        {{0, 20, 0, 0, 0}, 3, true, 20, 20},   {{10, -1, 0, -1, 0}, 4, true, 10, 10},
    };
    for (const Case& c : cases) {
        const KelPolyLine l = taggedLine(c.tags);
        int32_t before = -9;
        int32_t after = -9;
        l.getNeighbourTags(c.i, &before, &after, c.closed);
        EXPECT_EQ(before, c.before) << ::testing::PrintToString(c.tags) << c.closed;
        EXPECT_EQ(after, c.after) << ::testing::PrintToString(c.tags) << c.closed;
    }
}

TEST(KelPolyLineTags, UpkeepCountsAndClears)
{
    KelPolyLine l = taggedLine({0, 20, -1, 10});
    int32_t low = 0;
    int32_t high = 0;
    EXPECT_EQ(l.countTags(&low, &high), 2);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(l.countTags(nullptr, nullptr), 2);
    EXPECT_EQ(taggedLine({-1, 0}).countTags(&low, &high), 0);
    EXPECT_EQ(low, 99999999);
    EXPECT_EQ(high, 0);
    EXPECT_EQ(taggedLine({50, 10}).getMaxTag(), 10);
    EXPECT_EQ(taggedLine({50}).getMaxTag(), 0);
    EXPECT_EQ(l.getTagIndex(10), 3);
    EXPECT_EQ(l.getTagIndex(30), -1);

    l.moveTags(15, 10);
    EXPECT_EQ(tagsOfLine(l), (std::vector<int32_t>{0, 30, -1, 10}));
    l.moveTags(0, 1);
    EXPECT_EQ(tagsOfLine(l), (std::vector<int32_t>{1, 31, -1, 11}));
    l.clearTags(31);
    EXPECT_EQ(tagsOfLine(l), (std::vector<int32_t>{1, 0, -1, 11}));
    l.clearTags();
    EXPECT_EQ(tagsOfLine(l), (std::vector<int32_t>{0, 0, -1, 0}));
}

TEST(KelPolyLineTags, AutoTagsPlacesThreeTags)
{
    struct Case {
        int count;
        bool closed;
        std::vector<int32_t> tags;
    };
    const std::vector<Case> cases = {
        {7, false, {10, 0, 0, 20, 0, 0, 30}},
        {9, true, {10, 0, 0, 20, 0, 0, 30, 0, 0}},
        {2, false, {10, 30}},
        {1, false, {30}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        KelPolyLine l = taggedLine(std::vector<int32_t>(static_cast<size_t>(c.count), 5));
        l.autoTags(c.closed);
        EXPECT_EQ(tagsOfLine(l), c.tags) << c.count;
    }
}

TEST(KelPolyLineTags, TransferPutsEachTagOnItsOwnCorrespondingPoint)
{
    // The same 12-point ring, shifted and started elsewhere: tags must land on the
    // points at the same place relative to the centroid.
    KelPolyLine source = ringLine(12, 10.0);
    source.setTag(0, 10);
    source.setTag(4, 20);
    source.setTag(8, 30);
    KelPolyLine target = ringLine(12, 10.0, 100.0, 50.0);
    KelPolyLine shifted;
    target.extractSegment(5, &shifted);
    shifted.setTag(3, 77);
    EXPECT_TRUE(source.autoTags(&shifted));
    const std::vector<int32_t> tags = tagsOfLine(shifted);
    // point k of source sits where point (k + 7) mod 12 of shifted sits
    EXPECT_EQ(tags[7], 10);
    EXPECT_EQ(tags[11], 20);
    EXPECT_EQ(tags[3], 30);
    int32_t positive = 0;
    for (int32_t t : tags)
        positive += t > 0 ? 1 : 0;
    EXPECT_EQ(positive, 3);
}

TEST(KelPolyLineTags, TransferNeverStacksTwoTagsOnOnePoint)
{
    // A dense source against a two-point target: three tags cannot all find room.
    KelPolyLine source = ringLine(12, 10.0);
    source.setTag(0, 10);
    source.setTag(1, 20);
    source.setTag(2, 30);
    KelPolyLine target = ringLine(2, 10.0);
    EXPECT_FALSE(source.autoTags(&target));
    const std::vector<int32_t> tags = tagsOfLine(target);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_NE(tags[0], tags[1]);
    EXPECT_GT(tags[0], 0);
    EXPECT_GT(tags[1], 0);
}

TEST(KelPolyLineTags, TieLineTagsTheNearestPoints)
{
    KelPolyLine a = taggedLine({0, 0, 0, 0, 0});
    KelPolyLine b = taggedLine({0, 0, 0, 0, 0});
    b.translate(0.0, 5.0, 0.0);
    KelPolyLine tie;
    tie.addPoint(2.1, -1.0, 0.0, 0);
    tie.addPoint(2.1, 6.0, 0.0, 0);
    std::vector<KelPolyLine*> lines = {&a, &b};
    EXPECT_TRUE(tie.tagsWithPolyline(&lines, std::vector<bool>{false, false}, 2.0));
    EXPECT_EQ(tagsOfLine(a), (std::vector<int32_t>{0, 0, 10, 0, 0}));
    EXPECT_EQ(tagsOfLine(b), (std::vector<int32_t>{0, 0, 10, 0, 0}));

    // A second tie line left of it: the tag 10 moves up to 20 and the new tie takes 10.
    KelPolyLine left;
    left.addPoint(0.9, -1.0, 0.0, 0);
    left.addPoint(0.9, 6.0, 0.0, 0);
    EXPECT_TRUE(left.tagsWithPolyline(&lines, std::vector<bool>{false, false}, 2.0));
    EXPECT_EQ(tagsOfLine(a), (std::vector<int32_t>{0, 10, 20, 0, 0}));
    EXPECT_EQ(tagsOfLine(b), (std::vector<int32_t>{0, 10, 20, 0, 0}));

    // A tie through an existing tag reuses it; a line out of reach fails but the other
    // is still tagged.
    KelPolyLine far = taggedLine({0, 0, 0});
    far.translate(0.0, 100.0, 0.0);
    std::vector<KelPolyLine*> withFar = {&a, &far};
    EXPECT_FALSE(left.tagsWithPolyline(&withFar, std::vector<bool>{false, false}, 2.0));
    EXPECT_EQ(tagsOfLine(a), (std::vector<int32_t>{0, 10, 20, 0, 0}));
    EXPECT_EQ(tagsOfLine(far), (std::vector<int32_t>{0, 0, 0}));

    // The fixed-tag form moves the tag to the nearest point.
    EXPECT_TRUE(tie.tagsWithPolyline(&a, 10, 2.0));
    EXPECT_EQ(tagsOfLine(a), (std::vector<int32_t>{0, 0, 10, 0, 0}));
    EXPECT_FALSE(tie.tagsWithPolyline(&far, 10, 2.0));
    KelPolyLine empty;
    EXPECT_FALSE(tie.tagsWithPolyline(&empty, 10, 1e9));
}

} // namespace
