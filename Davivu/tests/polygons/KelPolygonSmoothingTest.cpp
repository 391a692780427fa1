#include "polygons/KelPolygon.h"

#include "DistributionPython.h"
#include "objects/KelPoint3D.h"
#include "objects/KelValue.h"
#include "polygons/OutlineProbe.h"
#include "polygons/OutlineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using kel::test::outlineOf;
using kel::test::pointsOf;

namespace {

const std::vector<double> kSmoothingSquare = {0, 0, 10, 0, 10, 10, 0, 10};

} // namespace

TEST(KelPolygonHull, SquareWithCentreGivesCornersFromSmallestX)
{
    auto p = outlineOf({0, 0, 10, 0, 10, 10, 0, 10, 5, 5}, {}, false);
    KelPolygon out;
    EXPECT_EQ(p->makeConvexHull(&out), (std::vector<long>{3, 0, 1, 2}));
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out.isClosed());
    const auto q = pointsOf(out);
    EXPECT_EQ(q[0].x, 0);
    EXPECT_EQ(q[0].y, 10);
    EXPECT_EQ(q[2].x, 10);
    EXPECT_EQ(q[2].y, 0);
}

TEST(KelPolygonHull, LeavesOutPointsOnEdgesAndHandlesTinyInputs)
{
    auto onEdge = outlineOf({0, 0, 5, 0, 10, 0, 10, 10, 0, 10}, {}, false);
    EXPECT_EQ(onEdge->makeConvexHull(nullptr), (std::vector<long>{4, 0, 2, 3}));

    auto one = outlineOf({3, 4}, {}, false);
    KelPolygon out;
    EXPECT_EQ(one->makeConvexHull(&out), (std::vector<long>{0, 0}));
    EXPECT_EQ(out.size(), 1);
    EXPECT_FALSE(out.isClosed());

    KelPolygon empty;
    EXPECT_TRUE(empty.makeConvexHull(&out).empty());
    EXPECT_EQ(out.size(), 0);

    // A point that is not a number has no place in the order and is left out.
    KelPolygon withNan;
    withNan.addForcedControlPoint(0, 0, 0);
    withNan.addForcedControlPoint(std::numeric_limits<double>::quiet_NaN(), 1, 0);
    withNan.addForcedControlPoint(10, 0, 0);
    withNan.addForcedControlPoint(5, 8, 0);
    const std::vector<long> hull = withNan.makeConvexHull(nullptr);
    EXPECT_EQ(std::count(hull.begin(), hull.end(), 1L), 0);
    EXPECT_EQ(hull.size(), 3u);
}

TEST(KelPolygonHull, MatchesScipyOnSeededClouds)
{
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::vector<std::vector<double>> clouds;
    std::vector<std::string> args;
    for (int c = 0; c < 12; ++c) {
        std::vector<double> xy;
        const int n = 5 + 15 * c;
        for (int i = 0; i < 2 * n; ++i)
            xy.push_back(coordinate(random));
        args.push_back("hull|" + kel::test::xyText(xy));
        clouds.push_back(xy);
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(
        std::string(KEL_TEST_DATA_DIR) + "/polygons/outline_reference.py", args, out, errors))
        << errors;
    std::istringstream lines(out);
    for (const auto& xy : clouds) {
        int count = 0;
        ASSERT_TRUE(lines >> count);
        std::vector<long> reference(static_cast<size_t>(count));
        for (long& i : reference)
            lines >> i;
        auto cloud = outlineOf(xy, {}, false);
        // The validating append may refuse a point of a random cloud; build it forced.
        cloud->clearControlPoints();
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            cloud->addForcedControlPoint(xy[i], xy[i + 1], 0);
        KelPolygon out;
        std::vector<long> hull = cloud->makeConvexHull(&out);
        ASSERT_EQ(hull.size(), reference.size());
        // The same cycle, counter-clockwise, whatever vertex each starts at.
        const auto at = std::find(hull.begin(), hull.end(), reference[0]);
        ASSERT_NE(at, hull.end());
        std::rotate(hull.begin(), at, hull.end());
        EXPECT_EQ(hull, reference);
        EXPECT_GT(out.area2D(), 0.0);
        std::unique_ptr<double[]> v(out.getVertex());
        double twiceArea = 0.0;
        for (int i = 0; i < out.size(); ++i) {
            const int j = (i + 1) % out.size();
            twiceArea += v[2 * i] * v[2 * j + 1] - v[2 * j] * v[2 * i + 1];
        }
        EXPECT_GT(twiceArea, 0.0);
    }
}

TEST(KelPolygonOrientation, SettersReverseOnlyTheWrongOrderWithInfos)
{
    struct Case {
        std::vector<double> xy;
        bool clockwiseSetter;
        bool reversed;
    };
    const std::vector<double> clockwise = {0, 0, 0, 10, 10, 10, 10, 0};
    const Case cases[] = {{kSmoothingSquare, true, false},
                          {clockwise, true, true},
                          {kSmoothingSquare, false, true},
                          {clockwise, false, false}};
    for (const Case& c : cases) {
        KelPolygon p(new KelValue(0));
        for (size_t i = 0; i + 1 < c.xy.size(); i += 2) {
            KelValue info(static_cast<int32_t>(i / 2));
            p.addControlPoint(c.xy[i], c.xy[i + 1], static_cast<double>(i / 2), &info);
        }
        p.close();
        if (c.clockwiseSetter)
            p.setClockWise();
        else
            KelPolygonOutlineProbe::counterClockWise(p);
        EXPECT_TRUE(p.isClosed());
        for (int32_t i = 0; i < 4; ++i) {
            const int32_t from = c.reversed ? 3 - i : i;
            double x, y, z;
            p.getControlPoint(i, &x, &y, &z);
            EXPECT_EQ(x, c.xy[2 * static_cast<size_t>(from)]);
            EXPECT_EQ(z, from);
            EXPECT_EQ(static_cast<KelValue*>(p.getInfo(i))->getLong(), from);
        }
    }
}

TEST(KelPolygonInterpolated, WalksOnPastTheClosingEdgeOnce)
{
    struct Case {
        long start;
        double distance;
        bool found;
        double x, y;
    };
    const Case cases[] = {{0, 15, true, 10, 5}, {3, 5, true, 0, 5},   {0, 45, true, 5, 0},
                          {0, 75, false, 0, 0}, {0, 0, true, 0, 0},   {2, 12.5, true, 0, 7.5},
                          {4, 1, false, 0, 0},  {-1, 1, false, 0, 0}};
    auto p = outlineOf(kSmoothingSquare);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto q = KelPolygonOutlineProbe::interpolated(*p, c.start, c.distance);
        ASSERT_EQ(q != nullptr, c.found);
        if (q) {
            EXPECT_DOUBLE_EQ(q->getX(), c.x);
            EXPECT_DOUBLE_EQ(q->getY(), c.y);
            EXPECT_EQ(q->getZ(), 0.0);
        }
    }
    auto one = outlineOf({1, 1}, {}, false);
    EXPECT_EQ(KelPolygonOutlineProbe::interpolated(*one, 0, 0), nullptr);
}

TEST(KelPolygonSegment, FindsTaggedNeighboursAndWraps)
{
    struct Case {
        std::vector<long> tags;
        long index, previous, next;
    };
    const Case cases[] = {
        {{4, -1, -1, 7, -1}, 1, 0, 3},
        {{4, -1, -1, 7, -1}, 4, 3, 3},  // the next wraps to 0 < 3 and collapses
        {{-1, 5, -1, -1}, 0, 1, 1},
        {{-1, -1, -1}, 1, -1, -1},
        {{-1, 2, -1, 6, -1}, 2, 1, 3},
    };
    for (const Case& c : cases) {
        long previous = 99, next = 99;
        KelPolygonOutlineProbe::segment(c.tags, c.index, &previous, &next);
        EXPECT_EQ(previous, c.previous) << c.index;
        EXPECT_EQ(next, c.next) << c.index;
    }
}

TEST(KelPolygonMeshes, FixedAndInterpolatedConnections)
{
    auto inner = outlineOf(kSmoothingSquare);
    auto outer = outlineOf({-5, -5, 15, -5, 15, 15, -5, 15});
    auto two = outlineOf({0, 0, 4, 0}, {}, false);
    const auto fixed = two->getFixedMesh(outer, {-1, 0});
    ASSERT_EQ(fixed.size(), 1u);
    EXPECT_TRUE(fixed[0]->isPolyline());
    const auto f = pointsOf(*fixed[0]);
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].x, 4);
    EXPECT_EQ(f[1].x, -5);
    EXPECT_EQ(f[1].y, -5);

    // Points 1 and 3 are untagged: the arc from the tagged neighbour is carried over in
    // proportion of the two outlines' arcs (here twice as long on the outer square).
    const auto lines = inner->getInterpolatedMesh(outer, {0, -1, 2, -1});
    ASSERT_EQ(lines.size(), 4u);
    const auto l1 = pointsOf(*lines[1]);
    EXPECT_DOUBLE_EQ(l1[0].x, 10);
    EXPECT_DOUBLE_EQ(l1[1].x, 15);
    EXPECT_DOUBLE_EQ(l1[1].y, -5);
    const auto l3 = pointsOf(*lines[3]);
    EXPECT_DOUBLE_EQ(l3[1].x, -5);
    EXPECT_DOUBLE_EQ(l3[1].y, 15);
    EXPECT_TRUE(inner->getInterpolatedMesh(outer, {-1, -1, -1, -1}).empty());
}

TEST(KelPolygonTags, MatchingOnWholePartAndNumbering)
{
    auto mine = outlineOf({0, 0, 1, 0, 1, 1}, {2.7, 5, 3.0});
    auto other = outlineOf({0, 0, 2, 0, 2, 2, 0, 2}, {2.0, 3.0, 2.0, 9});
    EXPECT_EQ(mine->meshWithTagsTo(other), (std::vector<long>{0, 2, -1, 1}));

    auto tagged = outlineOf({0, 0, 5, 0, 5, 5}, {5, -100000, 7});
    tagged->tagsVertex();
    const auto q = pointsOf(*tagged);
    EXPECT_EQ(q[0].z, 0);
    EXPECT_EQ(q[1].z, -100000);
    EXPECT_EQ(q[2].z, 1);
    EXPECT_TRUE(tagged->autoMesh(mine.get(), 3).empty());
}

TEST(KelPolygonDensify, InsertsOnEveryEdgeAndLeavesItOpen)
{
    auto p = outlineOf(kSmoothingSquare);
    p->densify(5);
    const std::vector<double> expected = {0, 0, 5, 0, 10, 0, 10, 5, 10, 10, 5, 10, 0, 10, 0, 5};
    const auto q = pointsOf(*p);
    ASSERT_EQ(q.size(), expected.size() / 2);
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_NEAR(q[i].x, expected[2 * i], 1e-12);
        EXPECT_NEAR(q[i].y, expected[2 * i + 1], 1e-12);
    }
    EXPECT_FALSE(p->isClosed());
    EXPECT_FALSE(p->isPolyline());
}

TEST(KelPolygonSpline, CoefficientsInterpolateWithDiagonalSecondDerivatives)
{
    const std::vector<double> X = {0, 1, 3, 4, 7};
    const std::vector<double> Y = {1, 3, 2, 5, 4};
    std::vector<double> A, B, C, D;
    KelPolygonOutlineProbe::spline(X, Y, &A, &B, &C, &D);
    ASSERT_EQ(A.size(), 4u);
    for (size_t i = 0; i + 1 < X.size(); ++i) {
        const long piece = static_cast<long>(i);
        EXPECT_NEAR(KelPolygonOutlineProbe::splineAt(piece, X[i], X, A, B, C, D), Y[i], 1e-12);
        EXPECT_NEAR(KelPolygonOutlineProbe::splineAt(piece, X[i + 1], X, A, B, C, D), Y[i + 1],
                    1e-12);
        // Second derivative at the knot: 0 at the ends, 3 (s[i] - s[i-1]) / (h[i-1] + h[i])
        // inside.
        double m = 0.0;
        if (i > 0) {
            const double s0 = (Y[i] - Y[i - 1]) / (X[i] - X[i - 1]);
            const double s1 = (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]);
            m = 3 * (s1 - s0) / (X[i + 1] - X[i - 1]);
        }
        EXPECT_NEAR(2 * B[i], m, 1e-12);
    }
    EXPECT_EQ(KelPolygonOutlineProbe::splineAt(1, 5.0, X, A, B, C, D), 0.0);
    KelPolygonOutlineProbe::spline({2}, {1}, &A, &B, &C, &D);
    EXPECT_TRUE(A.empty());
}

TEST(KelPolygonSpline, SmoothedOutlineInsertsAlongRisingEdgesOnly)
{
    auto line = outlineOf({0, 0, 10, 0, 20, 0}, {4, 4, 4}, false);
    auto s = line->makeSplinedPolygon(2);
    const std::vector<double> xs = {0, 20.0 / 3, 10, 50.0 / 3, 20};
    const auto q = pointsOf(*s);
    ASSERT_EQ(q.size(), xs.size());
    for (size_t i = 0; i < q.size(); ++i) {
        EXPECT_NEAR(q[i].x, xs[i], 1e-12);
        EXPECT_NEAR(q[i].y, 0.0, 1e-12);
        EXPECT_EQ(q[i].z, 0.0);
    }
    EXPECT_FALSE(s->isClosed());

    // The edge back towards smaller x gets nothing.
    auto back = outlineOf({0, 0, 10, 5, 5, 10}, {}, false);
    const double step = back->perimeter() / 3 / 10;
    int inserted = 0;
    while ((inserted + 1) * step < 10.0)
        ++inserted;
    EXPECT_EQ(back->makeSplinedPolygon(10)->size(), 3 + inserted);
    KelPolygon empty;
    EXPECT_EQ(empty.makeSplinedPolygon(3)->size(), 0);
    EXPECT_EQ(line->makeSplinedPolygon(-2)->size(), 3);
    EXPECT_EQ(line->makeSplinedPolygon(0)->size(), 3);
}
