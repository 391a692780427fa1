#include "polygons/EarClipper.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace {

std::unique_ptr<KelPolygon> outline(const std::vector<std::vector<double>>& points, bool closed = true)
{
    auto p = std::make_unique<KelPolygon>();
    for (const auto& q : points) {
        p->addForcedControlPoint(q[0], q[1], q.size() > 2 ? q[2] : 0.0);
    }
    if (closed) {
        p->close();
    }
    return p;
}

const std::vector<std::vector<double>> kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST(KelPolygonTriangulation, EarClippingOfSquaresInBothOrientations)
{
    std::vector<double> coordinates;
    std::vector<int32_t> indices;
    KelPolygon::triangulate(&coordinates, &indices, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(coordinates, (std::vector<double>{0, 0, 10, 0, 10, 10, 0, 0, 10, 10, 0, 10}));
    KelPolygon::triangulate(&coordinates, &indices, {{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    EXPECT_EQ(indices, (std::vector<int32_t>{3, 2, 1, 3, 1, 0}));
}

TEST(KelPolygonTriangulation, EarClippingOfCollinearPointsGivesNothing)
{
    std::vector<double> coordinates{1.0};
    std::vector<int32_t> indices{7};
    KelPolygon::triangulate(&coordinates, &indices, {{0, 0}, {1, 0}, {2, 0}});
    EXPECT_TRUE(indices.empty());
    EXPECT_TRUE(coordinates.empty());
}

TEST(KelPolygonTriangulation, EarClipperCornerAngles)
{
    EarClipper clipper;
    const EarClipper::Vertex p{0, 0, 0}, c{10, 0, 1}, q{10, 10, 2};
    EXPECT_DOUBLE_EQ(clipper.cornerAngle(p, c, q), 90.0);
    EXPECT_DOUBLE_EQ(clipper.cornerAngle(q, c, p), -90.0);
    EXPECT_DOUBLE_EQ(clipper.cornerAngle(c, c, c), -180.0);
}

TEST(KelPolygonTriangulation, MemberMethodsOnTheLShape)
{
    for (int32_t method : {0, 1}) {
        auto l = outline(kL);
        std::vector<int32_t> indices;
        l->triangulate(&indices, method);
        ASSERT_EQ(indices.size(), 12u) << "method " << method;
        EXPECT_EQ(std::set<int32_t>(indices.begin(), indices.end()),
                  (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
    }
    auto l = outline(kL);
    std::vector<int32_t> indices{1, 2, 3};
    l->triangulate(&indices, 2);
    EXPECT_TRUE(indices.empty());
    auto two = outline({{0, 0}, {1, 0}}, false);
    std::vector<int32_t> untouched{9};
    two->triangulate(&untouched, 0);
    EXPECT_EQ(untouched, std::vector<int32_t>{9});
}

TEST(KelPolygonTriangulation, ClockwiseOutlineIsTriangulatedThroughItsMirror)
{
    auto cw = outline({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}});
    std::vector<int32_t> indices;
    cw->triangulate(&indices, 0);
    EXPECT_EQ(indices.size(), 12u);
}

TEST(KelPolygonTriangulation, ConvexPartition)
{
    auto sq = outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_TRUE(sq->convexPartition(0).empty());
    auto l = outline({{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, {1, 1, 5}, {1, 2, 5}, {0, 2, 5}});
    const auto pieces = l->convexPartition(0);
    ASSERT_GE(pieces.size(), 2u);
    double area = 0;
    for (const auto& piece : pieces) {
        EXPECT_FALSE(piece->isClosed());
        EXPECT_TRUE(piece->isConvex());
        for (int32_t i = 0; i < piece->size(); ++i) {
            double x, y, z;
            piece->getControlPoint(i, &x, &y, &z);
            EXPECT_EQ(z, 0.0);
        }
        area += std::fabs(piece->area2D());
    }
    EXPECT_DOUBLE_EQ(area, 3.0);
    EXPECT_EQ(l->convexPartition(1).size(), 2u);
    EXPECT_TRUE(l->convexPartition(2).empty());
}

TEST(KelPolygonTriangulation, TriangleInAVerticalPlane)
{
    auto t = outline({{3, 0, 0}, {3, 1, 0}, {3, 0, 1}});
    std::vector<int32_t> indices;
    EXPECT_TRUE(t->triangulate3D(&indices, 0));
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 1, 2}));
}

} // namespace
