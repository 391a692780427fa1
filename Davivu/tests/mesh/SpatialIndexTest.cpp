#include "mesh/BMPoints.h"
#include "mesh/PlaneTree.h"
#include "mesh/PointsTree.h"

#include <gtest/gtest.h>

#include <memory>

TEST(BMPoints, MergesPointsWithinTheTolerance)
{
    BMPoints points(0.001, 0.1);
    EXPECT_EQ(points.addPoint(0, 0, 0), 0);
    EXPECT_EQ(points.addPoint(0, 0, 0), 0);
    EXPECT_EQ(points.addPoint(0.001, 0, 0), 0);
    EXPECT_EQ(points.addPoint(0.0011, 0, 0), 1);
    EXPECT_EQ(points.size(), 2);
    EXPECT_EQ(points.getIndex(5, 5, 5), -1);
}

TEST(BMPoints, CopiesOwnTheirTrees)
{
    auto source = std::make_unique<BMPoints>(0.001, 0.1);
    source->addPoint(1, 2, 3);
    BMPoints assigned(1.0, 1.0);
    assigned = *source;
    BMPoints constructed(*source);
    source.reset();
    EXPECT_EQ(assigned.getIndex(1, 2, 3), 0);
    EXPECT_EQ(constructed.size(), 0);
    EXPECT_EQ(constructed.addPoint(4, 4, 4), 0);
}

TEST(BMIndexed, FindBoxExcludesOneIdentifierAndCountsTouchingBoxes)
{
    BMPoints points(0.001, 0.5);
    points.addPoint(0, 0, 0);
    std::set<int32_t> set;
    std::vector<int32_t> vector;
    const double low[3] = {-1, -1, -1};
    const double high[3] = {1, 1, 1};
    EXPECT_TRUE(points.findBox(low, high, &set, &vector, 0));
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(vector.empty());
    const double touchLow[3] = {0.5, -1, -1};
    const double touchHigh[3] = {2, 1, 1};
    EXPECT_TRUE(points.findBox(touchLow, touchHigh, &set, nullptr));
    EXPECT_EQ(set.count(0), 1u);
}

TEST(PointsTree, FindsRemovesAndSkipsExcluded)
{
    PointsTree tree;
    tree.addPoint(1, 0, 0, 0);
    tree.addPoint(2, 5, 5, 5);
    std::set<int32_t> found;
    std::mutex lock;
    tree.find(-1, -1, -1, 1, 1, 1, &found, nullptr, nullptr, &lock);
    EXPECT_EQ(found, (std::set<int32_t>{1}));
    const std::set<int32_t> all{1, 2};
    std::vector<int32_t> none;
    tree.find(-10, -10, -10, 10, 10, 10, nullptr, &none, &all, nullptr);
    EXPECT_TRUE(none.empty());
    PointsTree copy(tree);
    tree.removePoint(1, 0, 0, 0);
    std::vector<int64_t> ids;
    tree.find(-1, -1, -1, 1, 1, 1, &ids);
    EXPECT_TRUE(ids.empty());
    copy.find(-1, -1, -1, 1, 1, 1, &ids);
    EXPECT_EQ(ids, (std::vector<int64_t>{1}));
}

TEST(PlaneTree, SharedEdgeFindsBothTriangles)
{
    auto tree = std::make_unique<PlaneTree>(0, 0, 0, 0, 0, 0);
    tree->addTriangle(7, 0, 0, 1, 0, 0, 1);
    tree->addTriangle(8, 1, 0, 1, 1, 0, 1);
    EXPECT_EQ(tree->find(0.5, 0.5), (std::set<int32_t>{7, 8}));
    EXPECT_EQ(tree->find(0.2, 0.2), (std::set<int32_t>{7}));
    EXPECT_TRUE(tree->find(3, 3).empty());
    PlaneTree copy(*tree);
    tree.reset();
    EXPECT_EQ(copy.find(0.9, 0.9), (std::set<int32_t>{8}));
}
