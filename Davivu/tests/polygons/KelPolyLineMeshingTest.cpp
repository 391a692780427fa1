#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

namespace {

using LadderPoint = std::array<double, 3>;

KelPolyLine ladderLine(const std::vector<LadderPoint>& points, const std::vector<int32_t>& tags = {})
{
    KelPolyLine l;
    for (size_t i = 0; i < points.size(); ++i)
        l.addPoint(points[i].data(), i < tags.size() ? tags[i] : 0, nullptr, true);
    return l;
}

std::vector<LadderPoint> ladderPoints(const KelPolyLine& l)
{
    std::vector<LadderPoint> out;
    for (int32_t i = 0; i < l.size(); ++i) {
        LadderPoint p{};
        l.getPoint(i, &p[0], &p[1], &p[2]);
        out.push_back(p);
    }
    return out;
}

std::vector<int32_t> ladderTags(const KelPolyLine& l)
{
    std::vector<int32_t> out;
    l.getAllTags(&out);
    return out;
}

class MeshingProbe : public KelPolyLine {
public:
    using KelPolyLine::addToMax;
    using KelPolyLine::evalMesh;
    using KelPolyLine::featureCandidates;
    using KelPolyLine::splitByTag;
};

TEST(KelPolyLineMeshing, LinearMeshLadders)
{
    struct Case {
        std::vector<LadderPoint> line1, line2, out1, out2;
    };
    const std::vector<Case> cases = {
        {{{0, 0, 0}, {4, 0, 0}, {10, 0, 0}},
         {{0, 5, 0}, {5, 5, 0}, {10, 5, 0}},
         {{0, 0, 0}, {4, 0, 0}, {5, 0, 0}, {10, 0, 0}},
         {{0, 5, 0}, {4, 5, 0}, {5, 5, 0}, {10, 5, 0}}},
        // equal fractions: the pair is present once
        {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
         {{0, 5, 0}, {5, 5, 0}, {10, 5, 0}},
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
         {{0, 5, 0}, {5, 5, 0}, {10, 5, 0}}},
        // a line twice as long: proportional images
        {{{0, 0, 0}, {10, 0, 0}},
         {{0, 0, 4}, {10, 0, 4}, {20, 0, 4}},
         {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
         {{0, 0, 4}, {10, 0, 4}, {20, 0, 4}}},
        {{}, {{0, 0, 0}, {1, 0, 0}}, {}, {}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        KelPolyLine out1;
        KelPolyLine out2;
        out1.addPoint(99, 99, 99);
        KelPolyLine::linearMesh(ladderLine(cases[c].line1), ladderLine(cases[c].line2), &out1,
                                &out2);
        EXPECT_EQ(ladderPoints(out1), cases[c].out1) << c;
        EXPECT_EQ(ladderPoints(out2), cases[c].out2) << c;
    }
}

TEST(KelPolyLineMeshing, LinearMeshCarriesTheFirstLinesEndTags)
{
    KelPolyLine out1;
    KelPolyLine out2;
    KelPolyLine::linearMesh(ladderLine({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}, {10, 0, 20}),
                            ladderLine({{0, 5, 0}, {5, 5, 0}, {10, 5, 0}}, {30, 0, 40}), &out1,
                            &out2);
    EXPECT_EQ(ladderTags(out1), (std::vector<int32_t>{10, 0, 0, 20}));
    EXPECT_EQ(ladderTags(out2), (std::vector<int32_t>{10, 0, 0, 20}));
}

TEST(KelPolyLineMeshing, OptimalMeshWithoutFeaturesIsLinear)
{
    const KelPolyLine a = ladderLine({{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {7, 0, 0}, {10, 0, 0}});
    const KelPolyLine b = ladderLine({{0, 0, 5}, {6, 0, 5}, {9, 0, 5}, {10, 0, 5}});
    KelPolyLine l1, l2, o1, o2;
    KelPolyLine::linearMesh(a, b, &l1, &l2);
    KelPolyLine::optimalMesh(a, b, &o1, &o2);
    EXPECT_EQ(ladderPoints(o1), ladderPoints(l1));
    EXPECT_EQ(ladderPoints(o2), ladderPoints(l2));
    EXPECT_EQ(l1.size(), 7);
}

// Ten points along x with bumps (y) at the given vertices.
KelPolyLine bumpyLine(double z, const std::vector<std::pair<int, double>>& bumps)
{
    std::vector<LadderPoint> points;
    for (int i = 0; i < 10; ++i)
        points.push_back({static_cast<double>(i), 0.0, z});
    for (const auto& [k, y] : bumps)
        points[static_cast<size_t>(k)][1] = y;
    return ladderLine(points);
}

bool hasRung(const KelPolyLine& o1, const KelPolyLine& o2, const LadderPoint& p,
             const LadderPoint& q)
{
    const auto a = ladderPoints(o1);
    const auto b = ladderPoints(o2);
    for (size_t k = 0; k < a.size() && k < b.size(); ++k)
        if (a[k] == p && b[k] == q)
            return true;
    return false;
}

TEST(KelPolyLineMeshing, OptimalMeshJoinsMatchingBulges)
{
    struct Case {
        std::vector<std::pair<int, double>> bumps1, bumps2;
    };
    const std::vector<Case> cases = {
        {{{3, 2.0}}, {{6, 2.0}}},
        {{{2, 2.0}, {6, -1.0}}, {{4, 2.0}, {7, -1.0}}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        const KelPolyLine a = bumpyLine(0.0, cases[c].bumps1);
        const KelPolyLine b = bumpyLine(10.0, cases[c].bumps2);
        KelPolyLine o1, o2;
        KelPolyLine::optimalMesh(a, b, &o1, &o2);
        ASSERT_EQ(o1.size(), o2.size()) << c;
        for (size_t k = 0; k < cases[c].bumps1.size(); ++k) {
            const auto [i, y1] = cases[c].bumps1[k];
            const auto [j, y2] = cases[c].bumps2[k];
            EXPECT_TRUE(hasRung(o1, o2, {double(i), y1, 0.0}, {double(j), y2, 10.0})) << c << k;
        }
        EXPECT_EQ(ladderPoints(o1).front(), (LadderPoint{0, 0, 0}));
        EXPECT_EQ(ladderPoints(o2).back(), (LadderPoint{9, 0, 10}));
    }
}

TEST(KelPolyLineMeshing, FeatureListsKeepTheSixFarthest)
{
    std::vector<KelPolyLine::POS> list;
    const double distances[8] = {5, 1, 7, 3, 8, 2, 6, 4};
    for (int k = 0; k < 8; ++k)
        MeshingProbe::addToMax(k, distances[k], true, &list, 6);
    std::vector<int32_t> kept;
    for (const auto& p : list)
        kept.push_back(p.index);
    EXPECT_EQ(kept, (std::vector<int32_t>{0, 2, 3, 4, 6, 7}));

    // A zigzag with eight peaks: the six highest remain, in vertex order.
    std::vector<LadderPoint> zig;
    const double heights[8] = {3, 8, 1, 6, 7, 2, 5, 4};
    for (int i = 0; i <= 16; ++i)
        zig.push_back({double(i), i % 2 ? heights[i / 2] : 0.0, 0.0});
    std::vector<int32_t> peaks;
    for (const auto& p : MeshingProbe::featureCandidates(ladderLine(zig))) {
        EXPECT_TRUE(p.maximum);
        peaks.push_back(p.index);
    }
    EXPECT_EQ(peaks, (std::vector<int32_t>{1, 3, 7, 9, 13, 15}));
}

TEST(KelPolyLineMeshing, SplitByTagPieces)
{
    struct Case {
        std::vector<int32_t> tags;
        bool closed;
        std::vector<int32_t> allowed; // empty: any positive tag
        std::vector<std::vector<double>> pieces; // x of each piece's points
    };
    const std::vector<Case> cases = {
        {{0, 10, 0, 0, 20, 0, 30, 0}, false, {}, {{1, 2, 3, 4}, {4, 5, 6}}},
        {{0, 10, 0, 0, 20, 0, 30, 0}, true, {}, {{1, 2, 3, 4}, {4, 5, 6}, {1, 0, 7, 6}}},
        {{0, 10, 0, 0, 20, 0, 30, 0}, false, {10, 30}, {{1, 2, 3, 4, 5, 6}}},
        {{0, 20, 0, 10}, false, {}, {{3, 2, 1}}},
        {{0, 0, 10, 0}, false, {}, {}},
        {{0, 0, 10, 0}, true, {}, {{2, 3, 0, 1, 2}}},
        {{}, true, {}, {}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        std::vector<LadderPoint> points;
        for (size_t i = 0; i < cases[c].tags.size(); ++i)
            points.push_back({double(i), 0.0, 0.0});
        MeshingProbe line;
        ladderLine(points, cases[c].tags).copyTo(&line);
        const std::set<int32_t> allowed(cases[c].allowed.begin(), cases[c].allowed.end());
        const auto pieces = line.splitByTag(cases[c].closed, allowed.empty() ? nullptr : &allowed);
        std::vector<std::vector<double>> xs;
        for (const auto& piece : pieces) {
            std::vector<double> x;
            for (const auto& p : ladderPoints(*piece))
                x.push_back(p[0]);
            xs.push_back(x);
            EXPECT_LE(piece->getTag(0), piece->getTag(piece->size() - 1)) << c;
        }
        EXPECT_EQ(xs, cases[c].pieces) << c;
    }
}

TEST(KelPolyLineMeshing, ComplexMeshPairsPiecesByEndTags)
{
    const KelPolyLine mine = ladderLine({{0, 0, 0}, {5, 1, 0}, {10, 0, 0}, {15, 1, 0}, {20, 0, 0}},
                                        {10, 0, 20, 0, 30});
    KelPolyLine near = ladderLine({{0, 0, 8}, {10, 0, 8}, {12, 0, 8}}, {10, 20, 0});
    KelPolyLine far = ladderLine({{10, 0, 8}, {20, 0, 8}, {25, 0, 8}}, {0, 30, 40});
    KelPolyLine unrelated = ladderLine({{0, 0, 8}, {20, 0, 8}}, {50, 60});
    KelPolyLine out1, out2;

    EXPECT_TRUE(mine.complexMesh(false, {&unrelated}, {false}, &out1, &out2));
    EXPECT_EQ(out1.size(), 0);
    EXPECT_EQ(out2.size(), 0);

    // Piece 20-30 finds no partner: false, the 10-20 mesh is still given.
    EXPECT_FALSE(mine.complexMesh(false, {&near, &far}, {false, false}, &out1, &out2));
    ASSERT_EQ(out1.size(), out2.size());
    ASSERT_GE(out1.size(), 3);
    EXPECT_EQ(ladderPoints(out1).front(), (LadderPoint{0, 0, 0}));
    EXPECT_EQ(ladderPoints(out1).back(), (LadderPoint{10, 0, 0}));
    EXPECT_EQ(ladderPoints(out2).front(), (LadderPoint{0, 0, 8}));
    EXPECT_EQ(ladderPoints(out2).back(), (LadderPoint{10, 0, 8}));

    // Both pieces meshed and joined at the shared tag 20.
    KelPolyLine both = ladderLine({{0, 0, 8}, {10, 0, 8}, {20, 0, 8}}, {10, 20, 30});
    EXPECT_TRUE(mine.complexMesh(false, {&both}, {false}, &out1, &out2));
    ASSERT_EQ(out1.size(), out2.size());
    const auto p1 = ladderPoints(out1);
    const auto p2 = ladderPoints(out2);
    for (const LadderPoint& v : ladderPoints(mine))
        EXPECT_NE(std::find(p1.begin(), p1.end(), v), p1.end());
    for (const LadderPoint& v : ladderPoints(both))
        EXPECT_NE(std::find(p2.begin(), p2.end(), v), p2.end());
    EXPECT_EQ(std::count(p1.begin(), p1.end(), LadderPoint{10, 0, 0}), 1);
}

TEST(KelPolyLineMeshing, EvalMeshWeighsTheStart)
{
    const KelPolyLine a = ladderLine({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // Offsets 1 at the start, 3 in the middle, anything at the end: (1*20 + 3*10) / 30.
    const KelPolyLine b = ladderLine({{0, 1, 0}, {10, 3, 0}, {20, 50, 0}});
    EXPECT_DOUBLE_EQ(MeshingProbe::evalMesh(a, b), 50.0 / 30.0);
    const KelPolyLine dot = ladderLine({{1, 1, 1}, {1, 1, 1}});
    EXPECT_TRUE(std::isnan(MeshingProbe::evalMesh(dot, dot)));
}

} // namespace
