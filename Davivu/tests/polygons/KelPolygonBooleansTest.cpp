#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<KelPolygon> square(double x0, double y0, double x1, double y1, double z = 0.0,
                                   bool closed = true)
{
    auto p = std::make_unique<KelPolygon>();
    p->addControlPoint(x0, y0, z);
    p->addControlPoint(x1, y0, z);
    p->addControlPoint(x1, y1, z);
    p->addControlPoint(x0, y1, z);
    if (closed) {
        p->close();
    }
    return p;
}

double totalArea(const std::vector<std::shared_ptr<KelPolygon>>& list)
{
    double sum = 0.0;
    for (const auto& p : list) {
        sum += std::fabs(p->area2D());
    }
    return sum;
}

TEST(KelPolygonBooleans, OverlappingSquares)
{
    auto a = square(0, 0, 10, 10);
    auto b = square(5, 5, 15, 15);
    const auto andResult = a->operationAND(*b);
    ASSERT_EQ(andResult.size(), 1u);
    EXPECT_NEAR(andResult[0]->area2D() * (andResult[0]->area2D() < 0 ? -1 : 1), 25.0, 1e-3);
    const auto orResult = a->operationOR(*b);
    ASSERT_EQ(orResult.size(), 1u);
    EXPECT_NEAR(totalArea(orResult), 175.0, 1e-3);
    const auto subResult = a->operationSUB(*b);
    ASSERT_EQ(subResult.size(), 1u);
    EXPECT_NEAR(totalArea(subResult), 75.0, 1e-3);
    for (const auto* list : {&andResult, &orResult, &subResult}) {
        EXPECT_TRUE((*list)[0]->isClosed());
    }
}

TEST(KelPolygonBooleans, DisjointSquares)
{
    auto a = square(0, 0, 10, 10);
    auto b = square(20, 0, 30, 10);
    EXPECT_TRUE(a->operationAND(*b).empty());
    EXPECT_TRUE(a->operationOR(*b).empty());
    const auto sub = a->operationSUB(*b);
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_NEAR(totalArea(sub), 100.0, 1e-3);
}

TEST(KelPolygonBooleans, InnerSquare)
{
    auto outer = square(0, 0, 10, 10);
    auto inner = square(2, 2, 8, 8);
    EXPECT_TRUE(outer->operationSUB(*inner).empty());
    const auto andResult = outer->operationAND(*inner);
    ASSERT_EQ(andResult.size(), 1u);
    EXPECT_NEAR(totalArea(andResult), 36.0, 1e-3);
    const auto orResult = outer->operationOR(*inner);
    ASSERT_EQ(orResult.size(), 1u);
    EXPECT_NEAR(totalArea(orResult), 100.0, 1e-3);
}

TEST(KelPolygonBooleans, OpenOperandGivesNothing)
{
    auto a = square(0, 0, 10, 10, 0.0, false);
    auto b = square(5, 5, 15, 15);
    EXPECT_TRUE(a->operationAND(*b).empty());
    EXPECT_TRUE(a->operationOR(*b).empty());
    EXPECT_TRUE(a->operationSUB(*b).empty());
    EXPECT_TRUE(b->operationAND(*a).empty());
}

TEST(KelPolygonBooleans, ResultsLieAtZeroAndSnapToTheGrid)
{
    auto a = square(0, 0, 10, 10, 100.0);
    auto b = square(5.00000004, 5, 15, 15, 100.0);
    const auto result = a->operationAND(*b);
    ASSERT_EQ(result.size(), 1u);
    for (int32_t i = 0; i < result[0]->size(); ++i) {
        double x, y, z;
        result[0]->getControlPoint(i, &x, &y, &z);
        EXPECT_EQ(z, 0.0);
        EXPECT_NEAR(x * 1000.0, std::round(x * 1000.0), 1e-6) << "x on the 0.001 grid";
    }
}

TEST(KelPolygonBooleans, UnionOfTwoSeparateOverlapsIsEmpty)
{
    // A U shape and a bar across both arms overlap in two pieces.
    auto u = std::make_unique<KelPolygon>();
    for (auto [x, y] : std::vector<std::pair<double, double>>{
             {0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}) {
        u->addControlPoint(x, y, 0);
    }
    u->close();
    auto bar = square(-5, 15, 35, 18);
    EXPECT_EQ(u->operationAND(*bar).size(), 2u);
    EXPECT_TRUE(u->operationOR(*bar).empty());
}

} // namespace
