#include "polygons/KelTieMesher.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

// An elongated octagon in the plane z, shifted by dx, with corners well apart.
KelPolygon tieOutline(double z, double dx = 0.0, double stretch = 1.0)
{
    KelPolygon p;
    const double xy[8][2] = {{0, 0},    {40, -2}, {80, -1}, {100, 3},
                             {100, 12}, {60, 14}, {20, 13}, {0, 10}};
    for (const auto& v : xy)
        p.addControlPoint(v[0] * stretch + dx, v[1], z);
    p.close();
    return p;
}

struct TieFixture {
    KelTieMesher mesher;
    void add(KelPolygon outline, std::vector<int32_t> tags = {})
    {
        EXPECT_TRUE(mesher.add3Dpolygon(outline, outline, tags, 0));
    }
    std::vector<int32_t> tags(int32_t index) const
    {
        std::vector<int32_t> out;
        EXPECT_TRUE(mesher.get3Dpolygon(index, nullptr, &out));
        return out;
    }
};

std::vector<int32_t> positiveSorted(const std::vector<int32_t>& tags)
{
    std::vector<int32_t> out;
    std::copy_if(tags.begin(), tags.end(), std::back_inserter(out), [](int32_t t) { return t > 0; });
    std::sort(out.begin(), out.end());
    return out;
}

bool eachTagOnce(const std::vector<int32_t>& tags)
{
    const auto p = positiveSorted(tags);
    return std::adjacent_find(p.begin(), p.end()) == p.end();
}

TEST(KelTieMesher, FewerThanTwoRecordsWriteNothing)
{
    for (int records = 0; records < 2; ++records) {
        TieFixture f;
        for (int r = 0; r < records; ++r)
            f.add(tieOutline(10.0 * r));
        int32_t progress = -7;
        f.mesher.setProgressPtr(&progress);
        f.mesher.tie();
        EXPECT_EQ(progress, -7) << records;
        if (records == 1) {
            EXPECT_EQ(positiveSorted(f.tags(0)), std::vector<int32_t>{});
        }
    }
}

TEST(KelTieMesher, TwoEqualOutlinesGetFourSharedTags)
{
    TieFixture f;
    f.add(tieOutline(0.0));
    f.add(tieOutline(10.0, 5.0));
    int32_t progress = -7;
    f.mesher.setProgressPtr(&progress);
    f.mesher.tie();
    EXPECT_EQ(progress, 0);
    const auto a = f.tags(0);
    EXPECT_EQ(positiveSorted(a), (std::vector<int32_t>{10, 20, 30, 40}));
    // The same shape on both sections: every tie joins the same corner.
    EXPECT_EQ(a, f.tags(1));
}

TEST(KelTieMesher, ChainsContinueAndNewTagsStartAfterTheLargest)
{
    TieFixture f;
    f.add(tieOutline(0.0));
    f.add(tieOutline(10.0));
    f.add(tieOutline(20.0, 0.0, 1.6));
    int32_t progress = -7;
    f.mesher.setProgressPtr(&progress);
    f.mesher.tie();
    EXPECT_EQ(progress, 500);
    const auto first = f.tags(0);
    const auto middle = f.tags(1);
    const auto last = f.tags(2);
    EXPECT_EQ(positiveSorted(first), (std::vector<int32_t>{10, 20, 30, 40}));
    for (const auto& t : {first, middle, last})
        EXPECT_TRUE(eachTagOnce(t));
    const std::set<int32_t> known(middle.begin(), middle.end());
    ASSERT_FALSE(positiveSorted(last).empty());
    for (int32_t t : positiveSorted(last))
        EXPECT_TRUE(known.count(t) == 1 || t >= 50) << t;
}

TEST(KelTieMesher, TagsBelowTenAreOverwritten)
{
    TieFixture f;
    f.add(tieOutline(0.0), {7, 7, 7, 7, 7, 7, 7, 7});
    f.add(tieOutline(10.0));
    f.mesher.tie(); // no progress pointer: nothing is written, nothing breaks
    for (int32_t t : f.tags(0))
        EXPECT_TRUE(t == 7 || t >= 10) << t;
    // New tags count on from the largest present, 7.
    EXPECT_EQ(positiveSorted(f.tags(1)), (std::vector<int32_t>{17, 27, 37, 47}));
    const auto first = f.tags(0);
    EXPECT_EQ(std::count(first.begin(), first.end(), 7), 4);
}

TEST(KelTieMesher, ExistingTagsPassOnToTheNextOutline)
{
    TieFixture f;
    f.add(tieOutline(0.0), {70, 0, 0, 0, 0, 0, 0, 0});
    f.add(tieOutline(10.0));
    f.mesher.tie();
    const auto a = f.tags(0);
    const auto b = f.tags(1);
    if (a[0] == 70) {
        EXPECT_EQ(b[0], 70);
    }
    for (int32_t t : positiveSorted(b))
        EXPECT_TRUE(t == 70 || t >= 80) << t;
}

class TiePairs : public KelTieMesher {
public:
    using KelTieMesher::tagPairs;
    using KelTieMesher::transfert;
};

std::vector<double> zsOf(const KelPolygon& p)
{
    std::vector<double> out;
    for (int32_t i = 0; i < p.size(); ++i) {
        double v[3];
        p.getControlPoint(i, v);
        out.push_back(v[2]);
    }
    return out;
}

TEST(KelTieMesher, PairsNamingAVertexTwiceOrMissingCornersAreSkipped)
{
    struct Case {
        std::vector<std::pair<long, long>> pairs;
        std::vector<double> first, second;
        long lastTag;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {10, 20, 30, 40}, {10, 20, 30, 40}, 40},
        // vertex 0 of first named twice: its second partner stays untagged
        {{{0, 0}, {0, 1}, {2, 2}, {3, 3}}, {10, 0, 20, 30}, {10, 0, 20, 30}, 30},
        // vertex 2 of second named twice: it keeps its first tie
        {{{0, 2}, {1, 2}, {2, 0}, {3, 3}}, {10, 0, 20, 30}, {20, 0, 10, 30}, 30},
        // a -1 corner writes nothing, neither does an index past the end
        {{{-1, 0}, {1, -1}, {9, 2}, {3, 3}}, {0, 0, 0, 10}, {0, 0, 0, 10}, 10},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        KelPolygon a = tieOutline(0.0);
        KelPolygon b = tieOutline(0.0);
        for (KelPolygon* p : {&a, &b})
            while (p->size() > 4)
                p->deleteForcedControlPoint(p->size() - 1);
        long lastTag = -5;
        TiePairs::tagPairs(&a, &b, cases[c].pairs, &lastTag);
        EXPECT_EQ(zsOf(a), cases[c].first) << c;
        EXPECT_EQ(zsOf(b), cases[c].second) << c;
        EXPECT_EQ(lastTag, cases[c].lastTag) << c;
    }
}

TEST(KelTieMesher, TransfertMovesZOnlyWhenTheCountsAgree)
{
    KelPolygon p = tieOutline(3.0);
    while (p.size() > 4)
        p.deleteForcedControlPoint(p.size() - 1);
    std::vector<double> flat;
    TiePairs::transfert(p, &flat);
    ASSERT_EQ(flat.size(), 12u);
    EXPECT_EQ(flat[3], 40.0);
    EXPECT_EQ(flat[5], 3.0);
    TiePairs::transfert(std::vector<double>(9, 5.0), &p);
    EXPECT_EQ(zsOf(p), (std::vector<double>{3, 3, 3, 3}));
    std::vector<double> values(12, 0.0);
    for (size_t i = 0; i < 4; ++i)
        values[3 * i + 2] = 10.0 * (i + 1);
    TiePairs::transfert(values, &p);
    EXPECT_EQ(zsOf(p), (std::vector<double>{10, 20, 30, 40}));
    double v[3];
    p.getControlPoint(1, v);
    EXPECT_EQ(v[0], 40.0);
    std::deque<std::pair<double, double>> xy;
    TiePairs::transfert(p, &xy);
    ASSERT_EQ(xy.size(), 4u);
    EXPECT_EQ(xy[3], std::make_pair(100.0, 3.0));
}

} // namespace
