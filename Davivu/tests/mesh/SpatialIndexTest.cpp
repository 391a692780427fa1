#include "mesh/BMPoints.h"
#include "mesh/PlaneTree.h"
#include "mesh/PointsTree.h"
#include "mesh/SpatialTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <vector>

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

namespace {

struct StoredBox {
    int64_t id;
    std::array<double, 3> low;
    std::array<double, 3> high;
};

// Random query boxes: each must find exactly the stored boxes that meet it, as a plain
// scan of the stored boxes does.
void expectQueriesMatchAScan(const kel::SpatialTree& tree, const std::vector<StoredBox>& stored,
                             std::mt19937& random)
{
    const int32_t dimension = tree.dimension();
    std::uniform_real_distribution<double> at(0.0, 100.0);
    std::uniform_real_distribution<double> size(0.0, 18.0);
    for (int q = 0; q < 40; ++q) {
        std::array<double, 3> low{};
        std::array<double, 3> high{};
        for (int32_t k = 0; k < dimension; ++k) {
            low[k] = at(random);
            high[k] = low[k] + size(random);
        }
        std::vector<int64_t> found;
        tree.query(low.data(), high.data(), found);
        std::vector<int64_t> expected;
        for (const StoredBox& s : stored) {
            bool meets = true;
            for (int32_t k = 0; k < dimension; ++k) {
                meets = meets && s.low[k] <= high[k] && low[k] <= s.high[k];
            }
            if (meets) {
                expected.push_back(s.id);
            }
        }
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(found, expected);
    }
}

} // namespace

// Random boxes inserted and removed in turns: every query finds exactly the stored boxes
// that meet it, as a plain scan of the stored boxes does.
TEST(SpatialTree, QueriesMatchAScanThroughInsertionsAndRemovals)
{
    for (const int32_t dimension : {2, 3}) {
        kel::SpatialTree tree(dimension);
        std::mt19937 random(7);
        std::uniform_real_distribution<double> at(0.0, 100.0);
        std::uniform_real_distribution<double> size(0.0, 6.0);
        using Stored = StoredBox;
        std::vector<Stored> stored;
        auto check = [&]() { expectQueriesMatchAScan(tree, stored, random); };
        int64_t next = 0;
        for (int round = 0; round < 6; ++round) {
            for (int i = 0; i < 700; ++i) {
                Stored s{next++, {}, {}};
                for (int32_t k = 0; k < dimension; ++k) {
                    s.low[k] = at(random);
                    s.high[k] = s.low[k] + size(random);
                }
                tree.insert(s.id, s.low.data(), s.high.data());
                stored.push_back(s);
            }
            check();
            // Remove about half, in random order; a wrong box removes nothing.
            std::shuffle(stored.begin(), stored.end(), random);
            const size_t removing = stored.size() / 2;
            for (size_t i = 0; i < removing; ++i) {
                const Stored& s = stored.back();
                std::array<double, 3> shifted = s.high;
                shifted[0] += 1.0;
                EXPECT_FALSE(tree.remove(s.id, s.low.data(), shifted.data()));
                ASSERT_TRUE(tree.remove(s.id, s.low.data(), s.high.data()));
                stored.pop_back();
            }
            check();
        }
        for (const Stored& s : stored) {
            ASSERT_TRUE(tree.remove(s.id, s.low.data(), s.high.data()));
        }
        stored.clear();
        check();
    }
}

// Boxes packed at once into an empty tree, then removed, then packed into the filled
// tree (which takes them one by one): queries match a scan at every step, for sizes
// around one node's capacity and for many levels.
TEST(SpatialTree, PackedBoxesAnswerQueriesAsInsertedOnes)
{
    for (const int32_t dimension : {2, 3}) {
        for (const size_t count : {size_t{0}, size_t{1}, size_t{10}, size_t{11}, size_t{101}, size_t{6000}}) {
            SCOPED_TRACE(testing::Message() << "dimension " << dimension << ", " << count << " boxes");
            kel::SpatialTree tree(dimension);
            std::mt19937 random(static_cast<unsigned>(count) + 3u);
            std::uniform_real_distribution<double> at(0.0, 100.0);
            std::uniform_real_distribution<double> size(0.0, 6.0);
            std::vector<StoredBox> stored;
            int64_t next = 0;
            auto pack = [&](size_t n) {
                std::vector<int64_t> ids;
                std::vector<double> boxes;
                for (size_t i = 0; i < n; ++i) {
                    StoredBox s{next++, {}, {}};
                    for (int32_t k = 0; k < dimension; ++k) {
                        s.low[k] = at(random);
                        s.high[k] = s.low[k] + size(random);
                    }
                    ids.push_back(s.id);
                    boxes.insert(boxes.end(), s.low.begin(), s.low.begin() + dimension);
                    boxes.insert(boxes.end(), s.high.begin(), s.high.begin() + dimension);
                    stored.push_back(s);
                }
                tree.load(n, ids.data(), boxes.data());
            };
            pack(count);
            expectQueriesMatchAScan(tree, stored, random);
            std::shuffle(stored.begin(), stored.end(), random);
            for (size_t i = stored.size() / 2; i > 0; --i) {
                ASSERT_TRUE(tree.remove(stored.back().id, stored.back().low.data(), stored.back().high.data()));
                stored.pop_back();
            }
            expectQueriesMatchAScan(tree, stored, random);
            pack(count / 2 + 5);
            expectQueriesMatchAScan(tree, stored, random);
            for (const StoredBox& s : stored) {
                ASSERT_TRUE(tree.remove(s.id, s.low.data(), s.high.data()));
            }
            stored.clear();
            expectQueriesMatchAScan(tree, stored, random);
        }
    }
}
