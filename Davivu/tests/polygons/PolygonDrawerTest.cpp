#include "polygons/PolygonDrawer.h"

#include "DistributionPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using XY = PolygonDrawer::XY;

class OpenPolygonDrawer : public PolygonDrawer {
public:
    using PolygonDrawer::createGrid;
    using PolygonDrawer::convexHull;
};

double drawerRingArea(const std::vector<XY>& ring)
{
    double a = 0;
    for (size_t i = 0; i + 1 < ring.size(); ++i)
        a += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
    return a / 2;
}

bool drawerProperCross(const XY& a, const XY& b, const XY& c, const XY& d)
{
    auto orient = [](const XY& p, const XY& q, const XY& r) {
        return (q.first - p.first) * (r.second - p.second) - (q.second - p.second) * (r.first - p.first);
    };
    const double d1 = orient(c, d, a), d2 = orient(c, d, b), d3 = orient(a, b, c), d4 = orient(a, b, d);
    return ((d1 > 0) != (d2 > 0)) && d1 != 0 && d2 != 0 && ((d3 > 0) != (d4 > 0)) && d3 != 0 && d4 != 0;
}

bool drawerIsSimpleRing(const std::vector<XY>& ring)
{
    const size_t m = ring.size() - 1;
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 2; j < m; ++j) {
            if (i == 0 && j == m - 1)
                continue;
            if (drawerProperCross(ring[i], ring[i + 1], ring[j], ring[j + 1]))
                return false;
        }
    std::set<XY> seen(ring.begin(), ring.end() - 1);
    return seen.size() == m;
}

double drawerSegmentDistance(const XY& a, const XY& b, const XY& p)
{
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double l = dx * dx + dy * dy;
    double t = l > 0 ? ((p.first - a.first) * dx + (p.second - a.second) * dy) / l : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.first - a.first - t * dx, p.second - a.second - t * dy);
}

bool drawerTestInsideOrOn(const std::vector<XY>& ring, const XY& p)
{
    bool in = false;
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const XY& a = ring[i];
        const XY& b = ring[i + 1];
        if (drawerSegmentDistance(a, b, p) < 1e-9)
            return true;
        if ((a.second < p.second && p.second <= b.second) || (b.second < p.second && p.second <= a.second))
            if (p.first < a.first + (p.second - a.second) * (b.first - a.first) / (b.second - a.second))
                in = !in;
    }
    return in;
}

// A U: 10 wide, 10 high, with a notch 4 wide and 7 deep from the top, sampled at 1.
std::vector<XY> drawerUCloud()
{
    std::vector<XY> cloud;
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; y <= 10; ++y)
            if (!(x > 3 && x < 7 && y > 3))
                cloud.emplace_back(x, y);
    return cloud;
}

} // namespace

TEST(PolygonDrawer, SettersApplyTheirFloors)
{
    struct Case {
        double radius;
        double expected;
    };
    for (const Case& c : {Case{1.0, 1.0}, Case{0.0, 0.01}, Case{-4.0, 0.01}}) {
        PolygonDrawer drawer;
        drawer.setCircles({{{0, 0}, 2}, {{5, 0}, 5}, {{9, 9}, 9}}, c.radius);
        ASSERT_EQ(drawer.getCircles().size(), 3u);
        for (const auto& circle : drawer.getCircles())
            EXPECT_EQ(circle.second, c.expected);
    }
    PolygonDrawer drawer;
    const PolygonDrawer::Segments segments = {{{0, 0}, {1, 0}}, {{2, 2}, {3, 3}}};
    drawer.setSegments(segments, 0.0);
    EXPECT_EQ(drawer.getWidths(), (std::vector<double>{0.01, 0.01}));
    drawer.setSegments(segments, {}, 0.5);
    EXPECT_EQ(drawer.getWidths(), (std::vector<double>{0.5, 0.5}));
    drawer.setSegments(segments, {1.0, 2.0}, -3.0);
    EXPECT_EQ(drawer.getWidths(), (std::vector<double>{1.01, 2.01}));
}

TEST(PolygonDrawer, GridSamplesEveryShapeWithItsTag)
{
    struct Case {
        const char* name;
        PolygonDrawer::Circles circles;
        PolygonDrawer::Segments segments;
        std::vector<double> widths;
        std::vector<XY> points;
        size_t count;
        std::set<long> tags;
    };
    const std::vector<Case> cases = {
        {"tiny circle", {{{3, 4}, 0.01}}, {}, {}, {}, 1, {0}},
        {"unit circle, step 1", {{{0, 0}, 1}}, {}, {}, {}, 10, {0}},
        {"radius 5, step 1", {{{0, 0}, 1}, {{0, 0}, 5}}, {}, {}, {}, 10 + 32, {0, 1}},
        {"zero-length segment", {}, {{{1, 1}, {1, 1}}}, {0.0}, {}, 1, {-1}},
        {"segment", {}, {{{0, 0}, {2, 0}}, {{5, 5}, {6, 5}}}, {0.0, 1.0}, {}, 8, {-1, -2}},
        {"points", {}, {}, {}, {{0, 0}, {1, 1}}, 2, {1000000, 1000001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPolygonDrawer drawer;
        drawer.setCircles(c.circles);
        drawer.setSegments(c.segments, c.widths, 0.0);
        drawer.setPoints(c.points);
        const auto grid = drawer.createGrid(1.0);
        EXPECT_EQ(grid.size(), c.count);
        std::set<long> tags;
        for (const auto& g : grid)
            tags.insert(g.second);
        EXPECT_EQ(tags, c.tags);
        for (const auto& g : grid)
            if (g.second >= 0 && g.second < 1000000) {
                const auto& circle = c.circles[static_cast<size_t>(g.second)];
                const double d = std::hypot(g.first.first - circle.first.first,
                                            g.first.second - circle.first.second);
                EXPECT_NEAR(d, circle.second > 0.01 ? circle.second : 0.0, 1e-12);
            }
    }
    // The sampled segment reaches out by its width along and across itself.
    OpenPolygonDrawer drawer;
    drawer.setSegments({{{0, 0}, {2, 0}}}, {1.0}, 0.0);
    const auto grid = drawer.createGrid(1.0);
    std::set<XY> expected = {{3.01, 0}, {-1.01, 0}, {1, 2.01}, {1, -2.01}};
    for (const auto& g : grid) {
        bool found = false;
        for (const XY& e : expected)
            found = found || (std::fabs(g.first.first - e.first) < 1e-12 &&
                              std::fabs(g.first.second - e.second) < 1e-12);
        EXPECT_TRUE(found) << g.first.first << ' ' << g.first.second;
    }
}

TEST(PolygonDrawer, HullReportsTheShapesOfTheRequestedKind)
{
    PolygonDrawer drawer;
    drawer.setCircles({{{0, 0}, 1}, {{5, 0}, 0.5}, {{10, 0}, 1}});
    std::vector<long> ids, kinds;
    auto hull = drawer.convexHull(0.5, &ids, 0, &kinds);
    EXPECT_EQ(ids, (std::vector<long>{0, 2}));
    EXPECT_EQ(kinds, (std::vector<long>{0, 0}));
    ASSERT_GE(hull.size(), 4u);
    EXPECT_EQ(hull.front(), hull.back());
    EXPECT_GT(drawerRingArea(hull), 0.0);

    drawer.setSegments({{{0, 6}, {10, 6}}}, 0.0);
    drawer.setPoints({{5, -5}, {5, 0}});
    hull = drawer.convexHull(0.5, &ids, 0, &kinds);
    EXPECT_EQ(ids, (std::vector<long>{0, 2}));
    drawer.convexHull(0.5, &ids, 1, &kinds);
    EXPECT_EQ(ids, (std::vector<long>{0}));
    EXPECT_EQ(kinds, (std::vector<long>{1}));
    drawer.convexHull(0.5, &ids, 2, nullptr);
    EXPECT_EQ(ids, (std::vector<long>{0}));

    PolygonDrawer empty;
    EXPECT_TRUE(empty.convexHull(1.0, &ids, 0, nullptr).empty());
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(empty.concaveHull(1.0, 0.0, 1, &ids, 0, nullptr).empty());
}

TEST(PolygonDrawer, IndexHullSmallCases)
{
    struct Case {
        const char* name;
        std::vector<XY> points;
        std::vector<long> ring;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}},
        {"one point", {{1, 1}}, {0, 0}},
        {"repeated point keeps the last", {{1, 1}, {1, 1}}, {1, 1}},
        {"collinear", {{0, 0}, {2, 2}, {1, 1}}, {0, 1, 0}},
        {"square with inner and edge points", {{2, 2}, {0, 0}, {4, 0}, {2, 0}, {4, 4}, {0, 4}},
         {1, 2, 4, 5, 1}},
        {"repeated corner", {{0, 0}, {4, 0}, {0, 4}, {4, 0}}, {0, 3, 2, 0}},
        {"NaN point ignored", {{0, 0}, {std::nan(""), 1}, {4, 0}, {0, 4}}, {0, 2, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OpenPolygonDrawer::convexHull(c.points), c.ring);
    }
}

TEST(PolygonDrawer, ConvexHullMatchesScipy)
{
    std::mt19937 random(99);
    std::vector<std::vector<XY>> clouds;
    for (int k = 0; k < 12; ++k) {
        std::normal_distribution<double> coordinate(k, 3.0 + k);
        std::vector<XY> cloud(static_cast<size_t>(20 + 40 * k));
        for (XY& p : cloud)
            p = {coordinate(random), coordinate(random)};
        clouds.push_back(cloud);
    }
    std::vector<std::string> args;
    for (const auto& cloud : clouds) {
        std::ostringstream s;
        s.precision(17);
        for (const XY& p : cloud)
            s << p.first << ' ' << p.second << ' ';
        args.push_back(s.str());
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(
        std::string(KEL_TEST_DATA_DIR) + "/polygons/convex_hull_vertices.py", args, out, errors))
        << errors;
    std::istringstream lines(out);
    for (const auto& cloud : clouds) {
        size_t count = 0;
        ASSERT_TRUE(lines >> count);
        std::vector<XY> reference(count);
        for (XY& p : reference)
            lines >> p.first >> p.second;
        const auto ring = OpenPolygonDrawer::convexHull(cloud);
        ASSERT_EQ(ring.size(), count + 1);
        EXPECT_EQ(ring.front(), ring.back());
        // Same vertices in the same counter-clockwise cycle.
        const XY& start = cloud[static_cast<size_t>(ring[0])];
        EXPECT_EQ(start, *std::min_element(cloud.begin(), cloud.end()));
        auto at = std::find(reference.begin(), reference.end(), start);
        ASSERT_NE(at, reference.end());
        std::rotate(reference.begin(), at, reference.end());
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(cloud[static_cast<size_t>(ring[i])], reference[i]) << i;
    }
}

TEST(PolygonDrawer, ConcaveHullFollowsTheNotch)
{
    PolygonDrawer drawer;
    drawer.setPoints(drawerUCloud());
    std::vector<long> ids;
    const auto tight = drawer.concaveHull(1.0, 0.0, 11, &ids, 2, nullptr);
    ASSERT_GE(tight.size(), 4u);
    EXPECT_EQ(tight.front(), tight.back());
    EXPECT_TRUE(drawerIsSimpleRing(tight));
    for (const XY& p : drawerUCloud())
        EXPECT_TRUE(drawerTestInsideOrOn(tight, p)) << p.first << ' ' << p.second;
    // The notch stays outside: its middle, and most of its area.
    EXPECT_FALSE(drawerTestInsideOrOn(tight, {5, 8}));
    EXPECT_LT(std::fabs(drawerRingArea(tight)), 100.0 - 3 * 6 * 0.5);
    // Every hull vertex is a point of the cloud, reported by its id.
    std::set<long> onHull;
    for (const XY& v : tight) {
        const auto cloud = drawerUCloud();
        auto it = std::find(cloud.begin(), cloud.end(), v);
        ASSERT_NE(it, cloud.end());
        onHull.insert(it - cloud.begin());
    }
    EXPECT_EQ(std::set<long>(ids.begin(), ids.end()), onHull);

    // Equal seeds give equal hulls.
    EXPECT_EQ(drawer.concaveHull(1.0, 0.0, 11, nullptr, 0, nullptr), tight);
    // A ratio of 1 comes close to the convex hull.
    const auto loose = drawer.concaveHull(1.0, 1.0, 11, nullptr, 0, nullptr);
    ASSERT_FALSE(loose.empty());
    EXPECT_NEAR(std::fabs(drawerRingArea(loose)), 100.0, 5.0);
}

TEST(PolygonDrawer, CircleSegmentsJoinNearestCircles)
{
    PolygonDrawer drawer;
    drawer.setCircles({{{0, 0}, 0.2}, {{1, 0}, 0.2}, {{2.5, 0}, 0.2}});
    drawer.createCircleSegments(1);
    const auto& segments = drawer.getSegments();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(drawer.getWidths(), (std::vector<double>{0.0, 0.0}));
    // Both run from circle 0 to circle 1, on either side at the radius.
    for (const auto& s : segments) {
        EXPECT_NEAR(std::hypot(s.first.first, s.first.second), 0.2, 1e-12);
        EXPECT_NEAR(std::hypot(s.second.first - 1, s.second.second), 0.2, 1e-12);
        EXPECT_NEAR(s.first.first, 0.0, 1e-12);
    }
    EXPECT_NEAR(segments[0].first.second, -segments[1].first.second, 1e-12);

    PolygonDrawer wider;
    const PolygonDrawer::Circles circles = {{{0, 0}, 1}, {{0, 3}, 2}, {{4, 3}, 1}, {{9, 9}, 1}};
    wider.setCircles(circles);
    wider.createCircleSegments(2);
    // Every segment runs from the rim of one circle to the rim of another; each pair of
    // circles is joined once, by two segments.
    std::vector<std::pair<int, int>> joins;
    auto rimOf = [&circles](const XY& p) {
        for (size_t c = 0; c < circles.size(); ++c)
            if (std::fabs(std::hypot(p.first - circles[c].first.first,
                                     p.second - circles[c].first.second) -
                          circles[c].second) < 1e-9)
                return static_cast<int>(c);
        return -1;
    };
    for (const auto& s : wider.getSegments()) {
        const int a = rimOf(s.first), b = rimOf(s.second);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        EXPECT_NE(a, b);
        joins.emplace_back(std::min(a, b), std::max(a, b));
    }
    ASSERT_EQ(joins.size() % 2, 0u);
    std::set<std::pair<int, int>> distinct(joins.begin(), joins.end());
    EXPECT_EQ(distinct.size() * 2, joins.size());
    EXPECT_GE(distinct.size(), 2u);
    PolygonDrawer none;
    none.setCircles({{{0, 0}, 1}});
    none.createCircleSegments(3);
    none.createCircleSegments(0);
    EXPECT_TRUE(none.getSegments().empty());
}

TEST(PolygonDrawer, DegenerateInputsGiveDefinedHulls)
{
    PolygonDrawer drawer;
    drawer.setCircles({{{0, 0}, 2}, {{std::nan(""), 1}, 1}, {{6, 0}, 2}});
    drawer.setPoints({{3, 5}, {3, 5}});
    for (double step : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(step);
        const auto convex = drawer.convexHull(step, nullptr, 0, nullptr);
        ASSERT_GE(convex.size(), 4u);
        EXPECT_GT(drawerRingArea(convex), 0.0);
        for (const XY& p : convex)
            EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
        // The repeated point does not stop the concave hull.
        const auto concave = drawer.concaveHull(step, 0.0, 3, nullptr, 0, nullptr);
        ASSERT_GE(concave.size(), 4u);
        EXPECT_EQ(concave.front(), concave.back());
        EXPECT_TRUE(drawerIsSimpleRing(concave));
        for (const XY& p : concave)
            EXPECT_TRUE(std::isfinite(p.first) && std::isfinite(p.second));
    }
}
