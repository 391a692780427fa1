#include "polygons/PolygonInnerIntervals.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using Outline = std::vector<std::pair<double, double>>;

void makeInnerOutline(KelPolygon& p, const Outline& xy, double z = 0.0)
{
    for (const auto& v : xy)
        p.addForcedControlPoint(v.first, v.second, z);
    p.close();
}

PolygonInnerIntervals innerTreeOf(const Outline& xy, double z = 0.0)
{
    KelPolygon p;
    makeInnerOutline(p, xy, z);
    PolygonInnerIntervals tree;
    tree.create3DTree(p);
    return tree;
}

const Outline kInnerBand = {{0, 0}, {40, 0}, {40, 4}, {0, 4}};

} // namespace

TEST(PolygonInnerIntervals, OutlineWithoutCirclesKeepsItsEdges)
{
    const Outline segment = {{0, 0}, {5, 1}};
    PolygonInnerIntervals tree = innerTreeOf(segment);
    PolygonInnerIntervals other = innerTreeOf(kInnerBand);
    EXPECT_TRUE(tree.getCircles().empty());
    EXPECT_FALSE(tree.isLinear());
    EXPECT_TRUE(tree.getLinks().empty());
    EXPECT_TRUE(tree.getExtrems().empty());
    EXPECT_TRUE(tree.getExtremMatchs(other).empty());
    EXPECT_TRUE(other.getExtremMatchs(tree).empty());
    ASSERT_EQ(tree.getEdges().size(), 2u);
    EXPECT_EQ(tree.getEdges()[1].startIndex, 1);
    EXPECT_EQ(tree.getEdges()[1].endIndex, 0);
}

TEST(PolygonInnerIntervals, LongBandIsAChainLeavingThroughItsShortEdges)
{
    PolygonInnerIntervals tree = innerTreeOf(kInnerBand, 3.0);
    EXPECT_TRUE(tree.isLinear());
    const auto extrems = tree.getExtrems();
    ASSERT_EQ(extrems.size(), 12u);
    // Each exit edge is a short end: both ends share x (0 or 40).
    std::vector<double> ends;
    for (size_t i = 0; i < extrems.size(); i += 6) {
        EXPECT_EQ(extrems[i], extrems[i + 3]);
        EXPECT_EQ(extrems[i + 2], 3.0);
        ends.push_back(extrems[i]);
    }
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<double>{0.0, 40.0}));
    // Every link is listed once; a chain of n circles has n - 1 links.
    EXPECT_EQ(tree.getLinks().size(), 6 * (tree.getCircles().size() - 1));
    // The largest circle fills the band's width; none is wider.
    EXPECT_NEAR(tree.getCircles().front().radius, 2.0, 0.1);
    for (const auto& c : tree.getCircles())
        EXPECT_LE(c.radius, 2.0 + 1e-9);
}

TEST(PolygonInnerIntervals, LinksStayInsideAnLShape)
{
    const Outline lshape = {{0, 0}, {30, 0}, {30, 6}, {6, 6}, {6, 30}, {0, 30}};
    KelPolygon p;
    makeInnerOutline(p, lshape);
    PolygonInnerIntervals tree;
    tree.create3DTree(p);
    const auto links = tree.getLinks();
    ASSERT_FALSE(links.empty());
    for (size_t i = 0; i < links.size(); i += 6)
        for (double t = 0.0; t <= 1.0; t += 0.05) {
            const double x = links[i] + t * (links[i + 3] - links[i]);
            const double y = links[i + 1] + t * (links[i + 4] - links[i + 1]);
            EXPECT_TRUE(p.isInsideVector(x, y)) << x << ' ' << y;
        }
    // A tree: connected circles with one link fewer than circles.
    EXPECT_EQ(links.size() / 6, tree.getCircles().size() - 1);
}

TEST(PolygonInnerIntervals, SingleCircleIsNoLeaf)
{
    Outline round;
    for (int k = 0; k < 24; ++k)
        round.emplace_back(10 * std::cos(k * M_PI / 12), 10 * std::sin(k * M_PI / 12));
    PolygonInnerIntervals tree = innerTreeOf(round);
    ASSERT_EQ(tree.getCircles().size(), 1u);
    EXPECT_FALSE(tree.isLinear());
    EXPECT_TRUE(tree.getExtrems().empty());
    EXPECT_TRUE(tree.getLinks().empty());
}

TEST(PolygonInnerIntervals, MatchesPairTheSamePointsWhateverTheDirection)
{
    Outline reversed(kInnerBand.rbegin(), kInnerBand.rend());
    struct Case {
        const char* name;
        Outline other;
    };
    for (const Case& c : {Case{"same direction", kInnerBand}, Case{"opposite direction", reversed}}) {
        SCOPED_TRACE(c.name);
        // The other outline lies on the next section, 5 higher.
        KelPolygon a, b;
        makeInnerOutline(a, kInnerBand, 0.0);
        makeInnerOutline(b, c.other, 5.0);
        PolygonInnerIntervals treeA, treeB;
        treeA.create3DTree(a);
        treeB.create3DTree(b);
        const auto pairs = treeA.getExtremMatchs(treeB);
        ASSERT_EQ(pairs.size(), 4u);
        for (const auto& [vb, va] : pairs) {
            double xa, ya, za, xb, yb, zb;
            a.getControlPoint(static_cast<int32_t>(va), &xa, &ya, &za);
            b.getControlPoint(static_cast<int32_t>(vb), &xb, &yb, &zb);
            EXPECT_EQ(xa, xb);
            EXPECT_EQ(ya, yb);
        }
    }
}

TEST(PolygonInnerIntervals, ExitEdgeIsTheNearestCrossing)
{
    // A hook: the lower arm ends at x = 30, facing a wall from x = 34 to 38 that hangs
    // from the upper arm. The lower arm's outward ray crosses the arm's own end edge
    // (edge 6), then both sides of the wall (edges 0 and 2, listed first).
    const Outline hook = {{34, 16}, {34, -2}, {38, -2}, {38, 20}, {0, 20},
                          {0, 0},   {30, 0},  {30, 4},  {4, 4},   {4, 16}};
    PolygonInnerIntervals tree = innerTreeOf(hook);
    bool found = false;
    for (const auto& c : tree.getCircles()) {
        if (c.links.size() != 1 || c.center[1] > 4 || c.center[0] > 30 || c.center[0] < 10)
            continue;
        ASSERT_TRUE(c.exitEdge.has_value());
        EXPECT_EQ(c.exitEdge->startIndex, 6);
        EXPECT_EQ(c.exitEdge->endIndex, 7);
        found = true;
    }
    EXPECT_TRUE(found) << "the lower arm ends in a leaf";
}
