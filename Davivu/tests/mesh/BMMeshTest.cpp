#include "mesh/BMMesh.h"

#include "TestSolids.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace {

// Opens the crossing-merge helper to the tests.
struct OpenMesh : BMMesh {
    using BMMesh::clearCross;
};

BMMesh cube(int skip = -1)
{
    return meshshapes::mesh(meshshapes::unitCube(skip));
}

} // namespace

TEST(BMMesh, UnitCubeBoxIsWidenedByOne)
{
    const BMMesh m = cube();
    double min[3], max[3];
    m.getBox(min, max);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(min[k], -1);
        EXPECT_EQ(max[k], 2);
    }
    EXPECT_EQ(m.getMaxBoxSize(), 3);
    const double far[3] = {5, 5, 5};
    EXPECT_FALSE(m.isInsideBox(far));
}

TEST(BMMesh, SharedVertexExportMergesCorners)
{
    const BMMesh m = cube();
    std::vector<double> coordinates;
    std::vector<int32_t> indices;
    m.getTriangles(coordinates, indices);
    EXPECT_EQ(coordinates.size(), 8u * 3);
    EXPECT_EQ(indices.size(), 36u);
}

TEST(BMMesh, DeletedTrianglesStayMarked)
{
    BMMesh m = cube();
    BMMesh first;
    m.deleteTriangles(std::vector<int32_t>{0}, first);
    EXPECT_EQ(first.size(), 11);
    BMMesh second;
    m.deleteTriangles(std::vector<int32_t>{1}, second);
    EXPECT_EQ(second.size(), 10);
    BMMesh third;
    // The set form leaves out only the listed triangles.
    m.deleteTriangles(std::set<int32_t>{5}, third);
    EXPECT_EQ(third.size(), 11);
}

TEST(BMMesh, EmptyMeshFindsNothing)
{
    const BMMesh m;
    BMTriangle t;
    const double c[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    t.setPoints(c);
    EXPECT_FALSE(m.findTriangles(t, nullptr, nullptr, false));
    std::vector<double> list;
    const double p[3] = {0, 0, 0};
    const double d[3] = {0, 0, 1};
    m.crossV(p, d, list);
    EXPECT_TRUE(list.empty());
    m.crossZ(p, list, nullptr);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(m.isInsideVector(p, 0.001));
}

TEST(BMMesh, CopiesOwnTheirTrees)
{
    auto source = std::make_unique<BMMesh>(cube());
    BMMesh copy(*source);
    BMMesh assigned;
    assigned = *source;
    source.reset();
    const double p[3] = {0.3, 0.6, 0.5};
    EXPECT_TRUE(copy.isInsideVector(p, 0.001));
    EXPECT_TRUE(assigned.isInsideVector(p, 0.001));
    std::vector<double> list;
    assigned.crossZ(p, list, nullptr);
    EXPECT_EQ(list, (std::vector<double>{0, 1}));
}

TEST(BMMesh, AxisCrossingsAreInfiniteLines)
{
    const BMMesh m = cube();
    std::vector<double> list;
    std::set<int32_t> crossed;
    // Off the face diagonals, which two triangles share.
    const double centre[3] = {0.3, 0.6, 0.5};
    m.crossZ(centre, list, &crossed);
    EXPECT_EQ(list, (std::vector<double>{0, 1}));
    EXPECT_EQ(crossed.size(), 2u);
    const double above[3] = {0.3, 0.6, 5};
    m.crossZ(above, list, nullptr);
    EXPECT_EQ(list, (std::vector<double>{0, 1}));
    const double outside[3] = {0.5, 1.0005, 0.5};
    m.crossX(outside, list, nullptr);
    EXPECT_EQ(list.size(), 2u);
}

TEST(BMMesh, SharedEdgeCrossingsMergeOnce)
{
    const BMMesh m = cube();
    std::vector<double> list;
    const double diagonal[3] = {0.3, 0.3, 0.5};
    m.crossZ(diagonal, list, nullptr);
    EXPECT_EQ(list.size(), 4u);
    OpenMesh::clearCross(list, 0.001);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0], 0, 1e-12);
    EXPECT_NEAR(list[1], 1, 1e-12);

    std::vector<double> run{0, 0.0005, 0.001, 0.5};
    OpenMesh::clearCross(run, 0.001);
    EXPECT_EQ(run, (std::vector<double>{0, 0.5}));
}

TEST(BMMesh, DirectionalCrossings)
{
    const BMMesh m = cube();
    const double p[3] = {0.3, 0.6, 0.5};
    const double d[3] = {0, 0, 1};
    std::vector<double> list;
    m.crossV(p, d, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(list[0], -0.5, 1e-12);
    EXPECT_NEAR(list[1], 0.5, 1e-12);
    std::vector<double> points;
    m.crossV(p, d, list, points, -2, 2, 8);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(points.size(), 6u);
    double tMin, tMax;
    m.findK(p, d, &tMin, &tMax);
    EXPECT_NEAR(tMin, -1.5, 1e-12);
    EXPECT_NEAR(tMax, 1.5, 1e-12);
}

TEST(BMMesh, ThreadedLineSearchWidensTheRangeAndFindsTheSameSet)
{
    const double lo[3] = {0, 0, 0};
    const double hi[3] = {1, 1, 1};
    std::vector<BMTriangle> many;
    for (int i = 0; i < 20; ++i) {
        const double l[3] = {lo[0] + 2.0 * i, lo[1], lo[2] + 0.5 * i};
        const double h[3] = {hi[0] + 2.0 * i, hi[1], hi[2] + 0.5 * i};
        const auto b = meshshapes::box(l, h);
        many.insert(many.end(), b.begin(), b.end());
    }
    const BMMesh m = meshshapes::mesh(many);
    const double p[3] = {0, 0.5, 0};
    const double d[3] = {0.97, 0, 0.24};
    double from = 0;
    double to = 10;
    std::set<int32_t> threaded;
    std::vector<int32_t> ordered;
    ASSERT_TRUE(m.findVectorMT(p, d, from, to, &threaded, &ordered, 10));
    EXPECT_EQ(from, -1);
    EXPECT_EQ(to, 11);
    std::set<int32_t> single;
    m.findVector(p, d, 0, 10, &single, nullptr, 10);
    EXPECT_EQ(threaded, single);
    EXPECT_EQ(ordered, std::vector<int32_t>(single.begin(), single.end()));
}

TEST(BMMesh, InsideVotesOfAClosedCube)
{
    for (bool robust : {false, true}) {
        BMMesh m = cube();
        m.setUltraRobust(robust);
        EXPECT_TRUE(m.isInsideVector(0.5, 0.5, 0.5, 0.001)) << robust;
        EXPECT_FALSE(m.isInsideVector(1.5, 0.5, 0.5, 0.001)) << robust;
        EXPECT_FALSE(m.isInsideVector(5, 5, 5, 0.001)) << robust;
    }
    const BMMesh m = cube();
    bool inside = true;
    const double beside[3] = {1.5, 0.5, 0.5};
    EXPECT_TRUE(m.isInsideOrtho(beside, 0.001, &inside, false));
    EXPECT_FALSE(inside);
    const double nearFace[3] = {0.0005, 0.5, 0.5};
    EXPECT_TRUE(m.isInsideVector(nearFace, 0.001));
    EXPECT_FALSE(m.isInsideOrtho(nearFace, 0.001, &inside, false));
    const double centre[3] = {0.5, 0.5, 0.5};
    ASSERT_TRUE(m.isInsideRandom(centre, 0.001, &inside));
    EXPECT_TRUE(inside);
}

TEST(BMMesh, CrackedCubeStillVotesInside)
{
    const BMMesh m = cube(0);
    const double p[3] = {0.25, 0.6, 0.4};
    std::vector<double> list;
    m.crossZ(p, list, nullptr);
    EXPECT_EQ(list.size(), 1u);
    bool inside = false;
    EXPECT_FALSE(m.isInsideOrtho(p, 0.001, &inside, true));
    EXPECT_TRUE(inside);
    EXPECT_TRUE(m.isInsideVector(p, 0.001));
}

TEST(BMMesh, DistanceToTheSurface)
{
    const BMMesh m = cube();
    const double above[3] = {0.5, 0.5, 1.5};
    EXPECT_NEAR(m.distance(2.0, above), 0.5, 1e-12);
    const double far[3] = {0.5, 0.5, 3};
    EXPECT_EQ(m.distance(0.2, far), 0.2);
    const double inside[3] = {0.5, 0.5, 0.9};
    EXPECT_NEAR(m.distance(2.0, inside), 0.1, 1e-12);
}

TEST(BMMesh, BorderAndPairRules)
{
    const std::vector<double> list{0, 1};
    EXPECT_FALSE(BMMesh::isNearBorder(0.999, list, 0.01));
    EXPECT_TRUE(BMMesh::isNearBorder(0.005, list, 0.01));
    EXPECT_TRUE(BMMesh::isInsideVector(0.5, list, 0.01));
    EXPECT_FALSE(BMMesh::isInsideVector(0.005, list, 0.01));
    EXPECT_FALSE(BMMesh::isInsideVector(0.5, std::vector<double>{0, 1, 2}, 0.01));
    EXPECT_FALSE(BMMesh::isInsideSurface(0.5, std::vector<double>{}, 0.01));
}

namespace {

BMMesh sheet()
{
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {1, 1, 0}, d[3] = {0, 1, 0};
    BMMesh m(0.1);
    m.addTriangle(meshshapes::triangle(a, b, c));
    m.addTriangle(meshshapes::triangle(a, c, d));
    return m;
}

} // namespace

TEST(BMMesh, SurfaceInsideMeansBelow)
{
    for (bool invert : {false, true}) {
        BMMesh m = sheet();
        m.setIsSurface(true, invert);
        EXPECT_EQ(m.isInsideVector(0.3, 0.6, -1, 0.001), !invert);
        EXPECT_EQ(m.isInsideVector(0.3, 0.6, 1, 0.001), invert);
        EXPECT_FALSE(m.isInsideVector(5, 5, 0, 0.001));
    }
}

TEST(BMMesh, CutSegmentBySurfaceMovesTheEndOnTheCutSide)
{
    const BMMesh m = sheet();
    double p[3] = {0.3, 0.6, -1};
    double q[3] = {0.3, 0.6, 1};
    EXPECT_EQ(m.cutSegmentBySurface(p, q, true), 1);
    EXPECT_NEAR(p[2], 0, 1e-9);
    EXPECT_EQ(q[2], 1);
    double p2[3] = {0.3, 0.6, -1};
    double q2[3] = {0.3, 0.6, 1};
    EXPECT_EQ(m.cutSegmentBySurface(p2, q2, false), 2);
    EXPECT_NEAR(q2[2], 0, 1e-9);
    double p3[3] = {0.3, 0.6, 1};
    double q3[3] = {0.4, 0.6, 2};
    EXPECT_EQ(m.cutSegmentBySurface(p3, q3, true), 0);
    double off[3] = {5, 5, 1};
    EXPECT_EQ(m.cutSegmentBySurface(off, q3, true), 0);
}

// Triangles added at once (packed tree), and then one more, are found by every search as
// when they are added one by one; the box is the same.
TEST(BMMesh, TrianglesAddedAtOnceAreFoundAsWhenAddedOneByOne)
{
    const double centre[3] = {1, 2, 3};
    std::vector<BMTriangle> list = meshshapes::sphere(centre, 5.0, 24, 48);
    const BMTriangle last = list.back();
    list.pop_back();
    BMMesh single(0.1);
    for (const BMTriangle& t : list)
        single.addTriangle(t);
    single.addTriangle(last);
    BMMesh packed(0.1);
    packed.addTriangles(list);
    packed.addTriangle(last);
    ASSERT_EQ(packed.size(), single.size());
    double lowA[3], highA[3], lowB[3], highB[3];
    single.getBox(lowA, highA);
    packed.getBox(lowB, highB);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lowA[k], lowB[k]);
        EXPECT_EQ(highA[k], highB[k]);
    }
    size_t found = 0;
    for (int32_t i = 0; i < single.size(); i += 7) {
        std::set<int32_t> a;
        std::set<int32_t> b;
        single.findTriangles(i, &a, nullptr, false);
        packed.findTriangles(i, &b, nullptr, false);
        EXPECT_EQ(a, b) << "triangle " << i;
        found += b.size();
    }
    EXPECT_GT(found, 0u);
    const double p[3] = {1.5, 2.5, 3.5};
    std::set<int32_t> a;
    std::set<int32_t> b;
    single.findVectorZ(p, &a, nullptr);
    packed.findVectorZ(p, &b, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(b.empty());
    EXPECT_TRUE(packed.isInsideVector(p, 0.001));
}

// A mesh filled at once packs its tree on the first search; first searches that start
// together on several threads must all see the whole tree.
TEST(BMMesh, FirstSearchesFromSeveralThreadsSeeEveryTriangle)
{
    const double centre[3] = {-3, 0, 2};
    const std::vector<BMTriangle> list = meshshapes::sphere(centre, 4.0, 20, 40);
    BMMesh single(0.1);
    for (const BMTriangle& t : list)
        single.addTriangle(t);
    std::vector<std::set<int32_t>> expected(list.size());
    for (size_t i = 0; i < list.size(); ++i)
        single.findTriangles(static_cast<int32_t>(i), &expected[i], nullptr, false);
    for (int round = 0; round < 4; ++round) {
        BMMesh packed(0.1);
        packed.addTriangles(list);
        constexpr size_t kThreads = 8;
        std::vector<std::vector<std::set<int32_t>>> got(kThreads);
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (size_t k = 0; k < kThreads; ++k) {
            threads.emplace_back([&, k] {
                ++ready;
                while (ready.load() < static_cast<int>(kThreads)) {
                }
                for (size_t i = k; i < list.size(); i += kThreads) {
                    got[k].emplace_back();
                    packed.findTriangles(static_cast<int32_t>(i), &got[k].back(), nullptr, false);
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        for (size_t k = 0; k < kThreads; ++k) {
            for (size_t j = 0; j < got[k].size(); ++j) {
                const size_t i = k + j * kThreads;
                EXPECT_EQ(got[k][j], expected[i]) << "round " << round << ", triangle " << i;
            }
        }
    }
}
