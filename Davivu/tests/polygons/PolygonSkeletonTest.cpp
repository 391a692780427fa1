#include "polygons/PolygonSkeleton.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <vector>

namespace {

using Outline = std::vector<std::pair<double, double>>;

void makeSkeletonOutline(KelPolygon& p, const Outline& xy)
{
    for (const auto& v : xy)
        p.addForcedControlPoint(v.first, v.second, 0.0);
    p.close();
}

Outline skeletonReversed(const Outline& xy)
{
    return Outline(xy.rbegin(), xy.rend());
}

// Compass bearing clockwise from +y, in [0, 360).
double skeletonCompass(double x1, double y1, double x2, double y2)
{
    double b = std::atan2(x2 - x1, y2 - y1) * 180.0 / M_PI;
    return b < 0 ? b + 360.0 : b;
}

// Neighbours are symmetric, the graph is a tree, and every node sits at the mean of its
// piece's corners.
void expectSoundSkeleton(const std::vector<KelPolygon::Node>& nodes, const Outline& xy)
{
    size_t links = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const auto& node = nodes[i];
        EXPECT_EQ(node.value, std::min<long>(static_cast<long>(node.neighbours.size()), 3));
        for (long k : node.neighbours) {
            ASSERT_GE(k, 0);
            ASSERT_LT(k, static_cast<long>(nodes.size()));
            const auto& back = nodes[static_cast<size_t>(k)].neighbours;
            EXPECT_NE(std::find(back.begin(), back.end(), static_cast<long>(i)), back.end());
        }
        links += node.neighbours.size();
        ASSERT_FALSE(node.labels.empty());
        EXPECT_TRUE(std::is_sorted(node.labels.begin(), node.labels.end()));
        double mx = 0, my = 0;
        for (long l : node.labels) {
            mx += xy[static_cast<size_t>(l)].first;
            my += xy[static_cast<size_t>(l)].second;
        }
        EXPECT_NEAR(node.x, mx / node.labels.size(), 1e-12);
        EXPECT_NEAR(node.y, my / node.labels.size(), 1e-12);
    }
    if (!nodes.empty()) {
        EXPECT_EQ(links, 2 * (nodes.size() - 1));
    }
}

const Outline kSkeletonSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Outline kSkeletonLShape = {{0, 0}, {12, 0}, {12, 4}, {4, 4}, {4, 10}, {0, 10}};
const Outline kSkeletonUShape = {{0, 0}, {12, 0}, {12, 10}, {9, 10}, {9, 3}, {3, 3}, {3, 10}, {0, 10}};

} // namespace

TEST(PolygonSkeleton, TriangleIsOneNodeWithoutLeaves)
{
    KelPolygon p;
    const Outline triangle = {{0, 0}, {6, 0}, {0, 3}};
    makeSkeletonOutline(p, triangle);
    std::vector<KelPolygon::Node> nodes;
    std::vector<KelPolygon::Point> points;
    p.skeleton(&nodes, &points, 2);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_DOUBLE_EQ(nodes[0].x, 2.0);
    EXPECT_DOUBLE_EQ(nodes[0].y, 1.0);
    EXPECT_EQ(nodes[0].value, 0);
    EXPECT_EQ(nodes[0].labels, (std::vector<long>{0, 1, 2}));
    ASSERT_EQ(points.size(), 3u);
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(points[i].index, i);
        EXPECT_TRUE(points[i].convex);
        EXPECT_EQ(points[i].endDistance, -1.0);
        EXPECT_EQ(points[i].endBearing, -1.0);
        EXPECT_EQ(points[i].endMark, 0);
        sum += points[i].angle;
    }
    EXPECT_NEAR(points[0].angle, 90.0, 1e-12);
    EXPECT_NEAR(sum, 180.0, 1e-9);
}

TEST(PolygonSkeleton, QuadrilateralPiecesByMethod)
{
    const Outline quad = {{0, 0}, {8, -1}, {9, 5}, {1, 6}};
    struct Case {
        int32_t method;
        size_t nodes;
    };
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 0}}) {
        SCOPED_TRACE(c.method);
        KelPolygon p;
        makeSkeletonOutline(p, quad);
        std::vector<KelPolygon::Node> nodes;
        std::vector<KelPolygon::Point> points;
        p.skeleton(&nodes, &points, c.method);
        ASSERT_EQ(nodes.size(), c.nodes);
        expectSoundSkeleton(nodes, quad);
        ASSERT_EQ(points.size(), 4u);
        for (const auto& pt : points)
            EXPECT_TRUE(pt.convex);
        if (c.nodes != 2)
            continue;
        // Two leaves. Leaves are finished in node order: each gives its corners their
        // distance and bearing from the leaf, and marks the two corners nearest in
        // bearing to the branch direction, 1 for the smaller signed turn; a corner shared
        // by both keeps what the later leaf gave it.
        std::map<long, double> distance, bearing;
        std::map<long, int> mark;
        for (const auto& leaf : nodes) {
            EXPECT_EQ(leaf.value, 1);
            const auto& stem = nodes[static_cast<size_t>(leaf.neighbours[0])];
            const double branch = skeletonCompass(stem.x, stem.y, leaf.x, leaf.y);
            std::vector<std::pair<double, long>> turns;
            for (long l : leaf.labels) {
                const auto& v = quad[static_cast<size_t>(l)];
                distance[l] = std::hypot(v.first - leaf.x, v.second - leaf.y);
                bearing[l] = skeletonCompass(leaf.x, leaf.y, v.first, v.second);
                double d = branch - bearing[l];
                d = d > 180 ? d - 360 : (d < -180 ? d + 360 : d);
                turns.emplace_back(d, l);
            }
            std::sort(turns.begin(), turns.end(), [](auto a, auto b) {
                return std::fabs(a.first) < std::fabs(b.first);
            });
            const bool firstSmaller = turns[0].first < turns[1].first;
            mark[firstSmaller ? turns[0].second : turns[1].second] = 1;
            mark[firstSmaller ? turns[1].second : turns[0].second] = 2;
        }
        for (long l = 0; l < 4; ++l) {
            EXPECT_NEAR(points[l].endDistance, distance[l], 1e-12) << l;
            EXPECT_NEAR(points[l].endBearing, bearing[l], 1e-9) << l;
            EXPECT_EQ(points[l].endMark, mark[l]) << l;
        }
    }
}

TEST(PolygonSkeleton, FlagsAndPiecesDoNotDependOnOrientation)
{
    struct Case {
        const char* name;
        Outline xy;
        std::set<int32_t> reflex;
    };
    // The clockwise square's first edge points straight up from the lowest vertex.
    const std::vector<Case> cases = {
        {"square", kSkeletonSquare, {}},
        {"L-shape", kSkeletonLShape, {3}},
        {"U-shape", kSkeletonUShape, {4, 5}},
    };
    for (const Case& c : cases)
        for (bool clockwise : {false, true})
            for (int32_t method = 0; method <= 3; ++method) {
                SCOPED_TRACE(std::string(c.name) + (clockwise ? " clockwise" : " counter-clockwise") +
                             " method " + std::to_string(method));
                const size_t n = c.xy.size();
                // Clockwise: the reversed outline, starting at the same vertex 0.
                Outline xy = c.xy;
                if (clockwise) {
                    xy = skeletonReversed(c.xy);
                    std::rotate(xy.begin(), xy.end() - 1, xy.end());
                }
                auto original = [&](size_t i) { return clockwise ? (n - i) % n : i; };
                KelPolygon p;
                makeSkeletonOutline(p, xy);
                std::vector<KelPolygon::Node> nodes;
                std::vector<KelPolygon::Point> points;
                p.skeleton(&nodes, &points, method);
                ASSERT_FALSE(nodes.empty());
                expectSoundSkeleton(nodes, xy);
                ASSERT_EQ(points.size(), n);
                for (size_t i = 0; i < n; ++i) {
                    EXPECT_EQ(points[i].convex, !c.reflex.count(static_cast<int32_t>(original(i))))
                        << "vertex " << i;
                    const double expectedAngle = 90.0;
                    EXPECT_NEAR(points[i].angle, expectedAngle, 1e-9);
                }
            }
}

TEST(PolygonSkeleton, FewerThanThreePointsLeaveOutputsUntouched)
{
    KelPolygon p;
    p.addForcedControlPoint(0, 0, 0);
    p.addForcedControlPoint(4, 1, 0);
    std::vector<KelPolygon::Node> nodes(2);
    nodes[0].index = 77;
    std::vector<KelPolygon::Point> points(1);
    points[0].endMark = 9;
    p.skeleton(&nodes, &points, 0);
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0].index, 77);
    EXPECT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].endMark, 9);
    EXPECT_FALSE(p.skeleton3D(&nodes, &points, 0));
    EXPECT_EQ(nodes.size(), 2u);
}

TEST(PolygonSkeleton, ThreeDimensionalFormLiesInTheOutlinesPlane)
{
    // The U-shape stood up in the plane x = 2 + y (a vertical plane at 45 degrees).
    KelPolygon p;
    std::vector<std::array<double, 3>> corners;
    for (auto [a, b] : kSkeletonUShape) {
        corners.push_back({2 + a / std::sqrt(2.0), a / std::sqrt(2.0), b});
        p.addForcedControlPoint(corners.back()[0], corners.back()[1], corners.back()[2]);
    }
    p.close();
    std::vector<KelPolygon::Node> nodes;
    std::vector<KelPolygon::Point> points;
    ASSERT_TRUE(p.skeleton3D(&nodes, &points, 0));
    ASSERT_EQ(nodes.size(), 3u);
    for (const auto& node : nodes) {
        double m[3] = {0, 0, 0};
        for (long l : node.labels)
            for (int k = 0; k < 3; ++k)
                m[k] += corners[static_cast<size_t>(l)][k] / node.labels.size();
        EXPECT_NEAR(node.x3d, m[0], 1e-9);
        EXPECT_NEAR(node.y3d, m[1], 1e-9);
        EXPECT_NEAR(node.z3d, m[2], 1e-9);
    }
    ASSERT_EQ(points.size(), kSkeletonUShape.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x3d, corners[i][0], 1e-9);
        EXPECT_NEAR(points[i].y3d, corners[i][1], 1e-9);
        EXPECT_NEAR(points[i].z3d, corners[i][2], 1e-9);
        EXPECT_EQ(points[i].convex, i != 4 && i != 5);
    }
    // The U's two arms are the leaves.
    int leaves = 0;
    for (const auto& node : nodes)
        leaves += node.value == 1;
    EXPECT_EQ(leaves, 2);
}

TEST(PolygonSkeleton, DepthFirstOrderStartsAtTheFirstPiece)
{
    KelPolygon p;
    makeSkeletonOutline(p, kSkeletonUShape);
    std::vector<KelPolygon::Node> nodes;
    p.skeleton(&nodes, nullptr, 0);
    ASSERT_EQ(nodes.size(), 3u);
    for (size_t i = 0; i < nodes.size(); ++i)
        EXPECT_EQ(nodes[i].index, static_cast<long>(i));
    // The root holds the lexicographically first piece, which contains vertex 0.
    EXPECT_EQ(nodes[0].labels.front(), 0);
    // Pre-order: every later node links back to an earlier one.
    for (size_t i = 1; i < nodes.size(); ++i)
        EXPECT_LT(nodes[i].neighbours.front(), static_cast<long>(i));
}

TEST(PolygonSkeleton, DegenerateVerticesGiveDefinedResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Outline> outlines = {
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}},
        {{0, 0}, {10, 0}, {nan, 5}, {0, 10}},
        {{0, 0}, {5, 0}, {10, 0}},
    };
    for (const Outline& xy : outlines)
        for (int32_t method = 0; method <= 3; ++method) {
            KelPolygon p;
            makeSkeletonOutline(p, xy);
            std::vector<KelPolygon::Node> nodes;
            std::vector<KelPolygon::Point> points;
            p.skeleton(&nodes, &points, method);
            EXPECT_EQ(points.size(), xy.size());
            for (const auto& node : nodes)
                for (long k : node.neighbours)
                    EXPECT_LT(static_cast<size_t>(k), nodes.size());
        }
}

TEST(PolygonSkeleton, SameSideTable)
{
    struct Case {
        PolygonSkeleton::Vector2 a, b, c;
        bool expected;
    };
    const std::vector<Case> cases = {
        {{1, 0}, {0, 1}, {0, 5}, true},
        {{1, 0}, {0, 1}, {3, -1}, false},
        {{2, 0}, {0, -3}, {-1, -1}, true},
        {{1, 0}, {0, 1}, {1, 0}, false},
        {{0, 0}, {0, 1}, {0, 1}, false},
    };
    for (const Case& c : cases) {
        auto a = c.a, b = c.b, v = c.c;
        EXPECT_EQ(PolygonSkeleton::sameSide(a, b, v), c.expected);
        EXPECT_NEAR(std::hypot(v[0], v[1]), 1.0, 1e-12);
    }
}
