#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"

#include "mesh/BMMesh.h"
#include "mesh/BMTetrahedronSet.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

// Exposes the protected members.
class TestPrism : public TruncatedPrism {
public:
    using TruncatedPrism::defineVolume;
    using TruncatedPrism::getBox;
};

Interval vertical(int32_t index, const char* hole, double x, double y, double top = 10,
                  double bottom = 0)
{
    const double from[3] = {x, y, top};
    const double to[3] = {x, y, bottom};
    Interval interval;
    interval.set(index, 100 - top, from, 100 - bottom, to, hole, false, 0.0);
    return interval;
}

Interval segment(int32_t index, const char* hole, const double from[3], const double to[3])
{
    Interval interval;
    interval.set(index, 0, from, 1, to, hole, false, 0.0);
    return interval;
}

// Right triangle of legs 10 in plan, from z = 10 down to z = 0.
TestPrism standard()
{
    TestPrism prism;
    prism.setFromIntervals(vertical(0, "a", 0, 0), vertical(1, "b", 10, 0),
                           vertical(2, "c", 0, 10));
    return prism;
}

std::vector<double> corners(const BMTriangle& t)
{
    double c[9];
    t.getPoints(c);
    return {c, c + 9};
}

std::vector<double> points(std::initializer_list<std::array<double, 3>> list)
{
    std::vector<double> out;
    for (const auto& p : list)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<double> corners(const BMTetrahedron& t)
{
    std::vector<double> out(12);
    for (int k = 0; k < 4; ++k)
        t.getPoint(k, out.data() + 3 * k);
    return out;
}

// Vertical intervals of lengths 10, 6 and 8 over the right triangle of legs 10: the
// sides are planar, so every cut gives the volume 50 x (10 + 6 + 8) / 3 = 400.
TruncatedPrism stepped()
{
    TruncatedPrism prism;
    prism.setFromIntervals(vertical(0, "a", 0, 0, 10, 0), vertical(1, "b", 10, 0, 8, 2),
                           vertical(2, "c", 0, 10, 9, 1));
    return prism;
}

} // namespace

TEST(TruncatedPrism, DefaultPrismHasClosedUnswappedSides)
{
    TruncatedPrism prism;
    bool flags[3] = {true, true, true};
    prism.getSideOpen(&flags[0], &flags[1], &flags[2]);
    EXPECT_FALSE(flags[0] || flags[1] || flags[2]);
    prism.getSideSwap(&flags[0], &flags[1], &flags[2]);
    EXPECT_FALSE(flags[0] || flags[1] || flags[2]);
    EXPECT_EQ(prism.getCrossedHole(), "");
    EXPECT_EQ(prism.getIntervals().size(), 3u);
}

TEST(TruncatedPrism, CapsRunThroughTheEndsOfTheIntervals)
{
    TruncatedPrism prism = standard();
    BMTriangle top;
    BMTriangle bottom;
    prism.getTriangles(&top, &bottom);
    EXPECT_EQ(corners(top), points({{0, 0, 10}, {10, 0, 10}, {0, 10, 10}}));
    EXPECT_EQ(corners(bottom), points({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}));
    EXPECT_EQ(prism.getIntervals()[2].getHoleName(), "C");
}

TEST(TruncatedPrism, SidesAreCutAlongTheDiagonalTheirFlagChooses)
{
    TruncatedPrism prism = standard();
    std::vector<BMTriangle> list;
    prism.getSideTriangles(&list, false);
    ASSERT_EQ(list.size(), 6u);
    // Side 0 joins I0 (A) and I1 (B): (B from, A from, B to), (A to, B to, A from).
    EXPECT_EQ(corners(list[0]), points({{10, 0, 10}, {0, 0, 10}, {10, 0, 0}}));
    EXPECT_EQ(corners(list[1]), points({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}}));
    // Side 2 joins I1 and I2.
    EXPECT_EQ(corners(list[4]), points({{0, 10, 10}, {10, 0, 10}, {0, 10, 0}}));

    prism.setSideSwap(true, false, false);
    list.clear();
    prism.getSideTriangles(&list, false);
    // Swapped: (A from, B from, A to), (A to, B to, B from).
    EXPECT_EQ(corners(list[0]), points({{0, 0, 10}, {10, 0, 10}, {0, 0, 0}}));
    EXPECT_EQ(corners(list[1]), points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}}));
    EXPECT_EQ(corners(list[2]), points({{0, 10, 10}, {0, 0, 10}, {0, 10, 0}}));
}

TEST(TruncatedPrism, OpenSidesAreLeftOutUnlessAllAreAsked)
{
    TruncatedPrism prism = standard();
    prism.setSideOpen(true, true, true);
    EXPECT_TRUE(prism.isFull());
    std::vector<BMTriangle> list;
    prism.getSideTriangles(&list, false);
    EXPECT_TRUE(list.empty());
    prism.getSideTriangles(&list, true);
    EXPECT_EQ(list.size(), 6u);

    prism.setSideOpen(false, true, false);
    BMMesh mesh(0.1);
    prism.getSideTriangles(&mesh, false);
    EXPECT_EQ(mesh.size(), 4);

    std::vector<BMTriangle> onTop;
    std::vector<BMTriangle> others;
    prism.getSideTriangles(&onTop, &others, false);
    EXPECT_EQ(onTop.size(), 2u);
    EXPECT_EQ(others.size(), 2u);
    EXPECT_EQ(corners(onTop[0]), corners(list[0]));
}

TEST(TruncatedPrism, SetTrianglesClosesEverySide)
{
    TruncatedPrism prism = standard();
    prism.setSideOpen(true, true, true);
    BMTriangle top;
    BMTriangle bottom;
    prism.getTriangles(&top, &bottom);
    prism.setTriangles(bottom, top);
    bool open[3] = {true, true, true};
    prism.getSideOpen(&open[0], &open[1], &open[2]);
    EXPECT_FALSE(open[0] || open[1] || open[2]);
    BMTriangle newTop;
    prism.getTriangles(&newTop, &top);
    EXPECT_EQ(corners(newTop), corners(bottom));
}

TEST(TruncatedPrism, SetSideMatchesIntervalNumbersInEitherOrder)
{
    TruncatedPrism prism = standard();
    prism.setSide(vertical(2, "x", 0, 0), vertical(0, "y", 0, 0), true);
    bool open[3];
    prism.getSideOpen(&open[0], &open[1], &open[2]);
    EXPECT_FALSE(open[0]);
    EXPECT_TRUE(open[1]);
    EXPECT_FALSE(open[2]);
    prism.setSide(vertical(5, "x", 0, 0), vertical(0, "y", 0, 0), true);
    prism.getSideOpen(&open[0], &open[1], &open[2]);
    EXPECT_FALSE(open[0] || open[2]);
}

TEST(TruncatedPrism, AdjacentWhenTwoIntervalsAreShared)
{
    const TruncatedPrism prism = standard();
    TruncatedPrism one;
    one.setFromIntervals(vertical(0, "a", 0, 0), vertical(7, "d", 20, 0), vertical(8, "e", 20, 20));
    TruncatedPrism two;
    two.setFromIntervals(vertical(8, "e", 20, 20), vertical(2, "c", 0, 10), vertical(1, "b", 10, 0));
    EXPECT_FALSE(prism.adjacentTo(one));
    EXPECT_TRUE(prism.adjacentTo(two));
}

TEST(TruncatedPrism, FindOtherIntervalsFollowsTheClosedSidesAndTheGivenOrientation)
{
    TruncatedPrism prism = standard();
    prism.setSideOpen(false, false, true);
    const Interval i0 = prism.getIntervals()[0];
    std::vector<int> sides;
    std::vector<Interval> found = prism.findOtherIntervals(i0, &sides);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(sides, (std::vector<int>{0, 1}));
    EXPECT_TRUE(found[0].equal(prism.getIntervals()[1]));
    EXPECT_TRUE(found[1].equal(prism.getIntervals()[2]));
    EXPECT_FALSE(found[0].getSwap());

    Interval swapped = i0;
    swapped.swap();
    found = prism.findOtherIntervals(swapped, nullptr);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(found[0].getSwap());
    double from[3];
    double to[3];
    found[1].getIntervalPos(from, to);
    EXPECT_EQ(from[2], 0);
    EXPECT_EQ(to[2], 10);

    prism.setSideOpen(true, false, true);
    found = prism.findOtherIntervals(i0, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].getHoleName(), "C");
}

TEST(TruncatedPrism, BoxRadiusAndCentre)
{
    const TestPrism prism = standard();
    double box[6];
    prism.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[0], -1);
    EXPECT_EQ(box[1], 11);
    EXPECT_EQ(box[3], 11);
    EXPECT_EQ(box[4], -1);
    EXPECT_EQ(box[5], 11);
    // Centroid (10/3, 10/3), farthest corner (10, 0) or (0, 10).
    EXPECT_DOUBLE_EQ(prism.getRadius(), std::sqrt(500.0) / 3.0);
    double centre[3];
    prism.getCenter(centre);
    EXPECT_DOUBLE_EQ(centre[0], 10.0 / 3.0);
    EXPECT_DOUBLE_EQ(centre[2], 5.0);
}

TEST(TruncatedPrism, SideVectorsPointOutOfTheCapsAtTheirBorders)
{
    const TruncatedPrism prism = standard();
    std::vector<std::vector<double>> topNormals;
    std::vector<std::vector<double>> topEdges;
    std::vector<std::vector<double>> bottomNormals;
    std::vector<std::vector<double>> bottomEdges;
    prism.getSideVector(&topNormals, &topEdges, &bottomNormals, &bottomEdges, false);
    ASSERT_EQ(topNormals.size(), 3u);
    ASSERT_EQ(bottomNormals.size(), 3u);
    const double h = std::sqrt(0.5);
    const double expected[3][3] = {{0, -1, 0}, {-1, 0, 0}, {h, h, 0}};
    for (int k = 0; k < 3; ++k) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(topNormals[k][c], expected[k][c], 1e-12) << k;
            EXPECT_NEAR(bottomNormals[k][c], expected[k][c], 1e-12) << k;
        }
    }
    EXPECT_EQ(topEdges[0], (std::vector<double>{0, 0, 10, 10, 0, 10}));
    EXPECT_EQ(bottomEdges[2], (std::vector<double>{10, 0, 0, 0, 10, 0}));
}

TEST(TruncatedPrism, SideVectorOfAnObtuseCapStillPointsOutwards)
{
    // Cap corner I2 projects beyond I0 along the edge I0-I1.
    TruncatedPrism prism;
    prism.setFromIntervals(vertical(0, "a", 0, 0), vertical(1, "b", 10, 0),
                           vertical(2, "c", -5, 3));
    std::vector<std::vector<double>> topNormals, topEdges, bottomNormals, bottomEdges;
    prism.getSideVector(&topNormals, &topEdges, &bottomNormals, &bottomEdges, false);
    ASSERT_EQ(topNormals.size(), 3u);
    EXPECT_NEAR(topNormals[0][1], -1.0, 1e-12);
    EXPECT_NEAR(topNormals[0][0], 0.0, 1e-12);
}

namespace {

struct DistanceCase {
    double point[3];
    double x;
    double distance;
};

class PrismDistance : public ::testing::TestWithParam<DistanceCase> {};

} // namespace

TEST_P(PrismDistance, NegativeInsidePositiveOutside)
{
    EXPECT_NEAR(standard().getDistance(GetParam().point, GetParam().x), GetParam().distance,
                1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PrismDistance,
    ::testing::Values(DistanceCase{{2, 2, 5}, 0, -2.0},        // inside: nearest edge
                      DistanceCase{{2, 2, 15}, 0, 5.0},        // above the top cap
                      DistanceCase{{20, 2, 5}, 0, std::sqrt(104.0)}, // beside the prism
                      DistanceCase{{2, 2, 10}, 0, 1e60},       // on the top plane
                      // Widening the caps by one radius takes the point in.
                      DistanceCase{{12, 2, 5}, 1, std::sqrt(8.0) - std::sqrt(500.0) / 3.0}));

TEST(TruncatedPrism, DefineVolumeNeedsThickParallelEnoughCaps)
{
    struct Case {
        std::vector<double> bottom;
        bool result;
        double quality;
    };
    const double s = 5.0 * std::sqrt(3.0);
    const Case cases[] = {
        {points({{0, 0, 0}, {10, 0, 0}, {0, 10, 0}}), true, 0.0},       // parallel, 10 apart
        {points({{0, 0, 9.5}, {10, 0, 9.5}, {0, 10, 9.5}}), false, -1}, // 0.5 apart
        {points({{-5, 0, 0}, {-5, 10, 0}, {-5, 0, -10}}), false, 1.0},  // at 90 degrees
        {points({{0, 0, -20}, {0, 10, -20}, {s, 0, -15}}), true, 0.8}, // at 150 degrees
        {points({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}), false, 0.0},        // collinear
    };
    for (const Case& c : cases) {
        TestPrism prism = standard();
        BMTriangle top;
        BMTriangle bottom;
        prism.getTriangles(&top, &bottom);
        bottom.setPoints(c.bottom.data());
        prism.setTriangles(top, bottom);
        double quality = -1;
        EXPECT_EQ(prism.defineVolume(&quality, 30), c.result) << c.bottom[2];
        if (c.bottom[1] == 0 && c.bottom[4] == 0 && c.bottom[7] == 0)
            continue; // a flat cap has no plane: its quality means nothing
        EXPECT_NEAR(quality, c.quality, 1e-9) << c.bottom[2];
    }
}

TEST(TruncatedPrism, TwistedPrismCutsThroughItself)
{
    TruncatedPrism prism = standard();
    double quality = 0;
    EXPECT_FALSE(prism.autoIntersect());
    EXPECT_TRUE(prism.test(&quality));
    // The bottom turned half a turn about the prism's axis.
    const double c = 10.0 / 3.0;
    const double a[3] = {0, 0, 10};
    const double b[3] = {10, 0, 10};
    const double d[3] = {0, 10, 10};
    const double a2[3] = {2 * c, 2 * c + 0.5, 0};
    const double b2[3] = {2 * c - 10, 2 * c + 0.5, 0};
    const double d2[3] = {2 * c, 2 * c - 10 + 0.5, 0};
    prism.setFromIntervals(segment(0, "a", a, a2), segment(1, "b", b, b2), segment(2, "c", d, d2));
    EXPECT_TRUE(prism.autoIntersect());
    EXPECT_FALSE(prism.test(&quality));
}

TEST(TruncatedPrism, MeshTestSeesFacesCrossingTheMesh)
{
    TruncatedPrism prism = standard();
    BMMesh mesh(0.1);
    BMTriangle plate;
    const double p[9] = {-20, -20, 5, 40, -20, 5, -20, 40, 5};
    plate.setPoints(p);
    mesh.addTriangle(plate);
    EXPECT_TRUE(prism.intersect(mesh, false));
    prism.setSideOpen(true, true, true);
    EXPECT_FALSE(prism.intersect(mesh, true));

    // A plate a hair above the top cap of a prism with slanted edges, its own edges
    // crossing the cap's in plan.
    TruncatedPrism slanted;
    slanted.setFromIntervals(vertical(0, "a", 0, 0), vertical(1, "b", 10, 3),
                             vertical(2, "c", 2, 9));
    slanted.setSideOpen(true, true, true);
    BMMesh above(0.1);
    const double q[9] = {-3, 1, 10.0005, 14, 5, 10.0005, 4, 14, 10.0005};
    plate.setPoints(q);
    above.addTriangle(plate);
    EXPECT_FALSE(slanted.intersect(above, false));
    EXPECT_TRUE(slanted.intersect(above, true));

    BMMesh far(0.1);
    const double r[9] = {100, 100, 5, 110, 100, 5, 100, 110, 5};
    plate.setPoints(r);
    far.addTriangle(plate);
    prism.setSideOpen(false, false, false);
    EXPECT_FALSE(prism.intersect(far, true));
}

TEST(TruncatedPrism, FullTestRefusesAPrismFoldedOverItsNeighbour)
{
    // The neighbour (50,0), (50,100), (100,50), every face in the mesh; the candidates
    // grow from its side (50,0)-(100,50), which they leave open.
    TruncatedPrism neighbour;
    neighbour.setFromIntervals(vertical(0, "a", 50, 0), vertical(1, "b", 50, 100),
                               vertical(2, "c", 100, 50));
    BMMesh mesh(0.1);
    BMTriangle top;
    BMTriangle bottom;
    neighbour.getTriangles(&top, &bottom);
    mesh.addTriangle(top);
    mesh.addTriangle(bottom);
    neighbour.getSideTriangles(&mesh, true);
    IntervalsIndex noHoles;

    struct Case {
        const char* name;
        double x;
        double y;
        bool crosses;
    };
    const Case cases[] = {
        // Back over the neighbour: inside it, touching it everywhere.
        {"folded onto (50,50)", 50, 50, true},
        {"folded onto (70,50)", 70, 50, true},
        // On the far side of the common side.
        {"beside it at (100,0)", 100, 0, false},
        {"beside it at (90,10)", 90, 10, false},
    };
    for (const Case& c : cases) {
        TruncatedPrism candidate;
        candidate.setFromIntervals(vertical(0, "a", 50, 0), vertical(2, "c", 100, 50),
                                   vertical(3, "d", c.x, c.y));
        candidate.setSideOpen(true, false, false);
        // No face crosses the neighbour's: the folded prism only touches it.
        EXPECT_FALSE(candidate.intersect(mesh, false)) << c.name;
        double quality = 0.0;
        EXPECT_EQ(candidate.test(mesh, noHoles, &quality, false), !c.crosses) << c.name;
    }
}

TEST(TruncatedPrism, HolesOfOtherDrillHolesMustNotPassThrough)
{
    IntervalsIndex index;
    const double from[3] = {2, 2, 20};
    const double to[3] = {2, 2, -10};
    index.addInterval(0, from, 30, to, "a", false); // the prism's own hole: allowed
    BMMesh mesh(0.1);
    TruncatedPrism prism = standard();
    double quality = -1;
    EXPECT_TRUE(prism.test(mesh, index, &quality, true));
    EXPECT_DOUBLE_EQ(quality, 0.0);

    index.addInterval(0, from, 30, to, "d", false);
    EXPECT_FALSE(prism.test(mesh, index, &quality, true));
    EXPECT_EQ(prism.getCrossedHole(), "D");

    TruncatedPrism unchecked = standard();
    EXPECT_TRUE(unchecked.test(mesh, index, &quality, false));
    EXPECT_EQ(unchecked.getCrossedHole(), "");

    // A hole grazing an edge within 0.01 does not count.
    IntervalsIndex grazing;
    const double g1[3] = {5, 0.005, 20};
    const double g2[3] = {5, 0.005, -10};
    grazing.addInterval(0, g1, 30, g2, "e", false);
    EXPECT_TRUE(unchecked.test(mesh, grazing, &quality, true));
}

TEST(TruncatedPrism, HoleLyingInASideFaceCounts)
{
    // Side (0,0)-(10,0) of the standard prism lies in the plane y = 0, z 0 to 10.
    struct Case {
        const char* name;
        double x;
        double y;
        bool passes;
    };
    const Case cases[] = {
        {"in the face, mid-side", 5, 0, false},
        {"in the face, near a corner", 0.5, 0, false},
        {"in the plane beyond the side", 15, 0, true},
        {"along the side's edge (another hole on a corner)", 10, 0, true},
        {"a hair off the plane, grazing the caps", 5, 0.005, true},
    };
    BMMesh mesh(0.1);
    for (const Case& c : cases) {
        IntervalsIndex index;
        const double from[3] = {c.x, c.y, 20};
        const double to[3] = {c.x, c.y, -10};
        index.addInterval(0, from, 30, to, "d", false);
        TruncatedPrism prism = standard();
        double quality = -1;
        EXPECT_EQ(prism.test(mesh, index, &quality, true), c.passes) << c.name;
        EXPECT_EQ(prism.getCrossedHole(), c.passes ? "" : "D") << c.name;
    }
}

TEST(TruncatedPrism, TestingBuildersBuildOnlyWhatPasses)
{
    IntervalsIndex index;
    const double from[3] = {2, 2, 20};
    const double to[3] = {2, 2, -10};
    index.addInterval(0, from, 30, to, "d", false);
    BMMesh mesh(0.1);
    const Interval a = vertical(0, "a", 0, 0);
    const Interval b = vertical(1, "b", 10, 0);
    const Interval c = vertical(2, "c", 0, 10);
    const Interval far = vertical(3, "f", 50, 50);

    TruncatedPrism prism;
    prism.setFromIntervals(a, b, far);
    // The plain test leaves the crossing hole's name with its temporary prism.
    EXPECT_FALSE(prism.setFromIntervals(a, b, c, mesh, index, true, false, false));
    EXPECT_EQ(prism.getCrossedHole(), "");
    EXPECT_EQ(prism.getIntervals()[2].getHoleName(), "F");
    // The full test reports it.
    EXPECT_FALSE(prism.setFromIntervals(a, b, c, mesh, index, false));
    EXPECT_EQ(prism.getCrossedHole(), "D");
    EXPECT_EQ(prism.getIntervals()[2].getHoleName(), "F");

    IntervalsIndex clear;
    EXPECT_TRUE(prism.setFromIntervals(a, b, c, mesh, clear, false, true, false));
    EXPECT_EQ(prism.getCrossedHole(), "");
    EXPECT_EQ(prism.getIntervals()[2].getHoleName(), "C");
    bool open[3];
    prism.getSideOpen(&open[0], &open[1], &open[2]);
    EXPECT_TRUE(!open[0] && open[1] && !open[2]);
    EXPECT_TRUE(prism.setFromIntervals(a, b, c, mesh, clear, true));
    prism.getSideOpen(&open[0], &open[1], &open[2]);
    EXPECT_TRUE(!open[0] && open[1] && open[2]);
}

TEST(TruncatedPrism, AllSidesDistanceTakesTheNearestClosedSide)
{
    TruncatedPrism prism = standard();
    int side = 7;
    double quality = -1;
    // Equilateral with side 0: height 10 sin 60.
    const double height = 10.0 * std::sqrt(3.0) / 2.0;
    EXPECT_NEAR(prism.allSidesdistance(vertical(9, "x", 5, -height), &side, &quality), height,
                1e-9);
    EXPECT_EQ(side, 0);
    EXPECT_NEAR(quality, 0.0, 1e-4);

    EXPECT_NEAR(prism.allSidesdistance(vertical(9, "x", 8, 8), &side, nullptr),
                6.0 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(side, 2);

    EXPECT_EQ(prism.allSidesdistance(vertical(9, "b", 50, 50), &side, nullptr), 0.0);
    EXPECT_EQ(side, -1);

    prism.setSideOpen(true, true, true);
    EXPECT_EQ(prism.allSidesdistance(vertical(9, "x", 8, 8), &side, nullptr), 1e60);
    EXPECT_EQ(side, -1);
}

TEST(TruncatedPrism, EqualSideDistancesGoToTheSmallerAngle)
{
    // Both candidates are nearest to the shared corner I0 of sides 0 and 1.
    const TruncatedPrism prism = standard();
    int side = -1;
    EXPECT_NEAR(prism.allSidesdistance(vertical(9, "x", -1, -5), &side, nullptr),
                std::sqrt(26.0), 1e-9);
    EXPECT_EQ(side, 0);
    EXPECT_NEAR(prism.allSidesdistance(vertical(9, "x", -5, -1), &side, nullptr),
                std::sqrt(26.0), 1e-9);
    EXPECT_EQ(side, 1);
}

TEST(TruncatedPrism, FindCloserSearchesAroundTheIntervalsOfOtherHoles)
{
    const TruncatedPrism prism = standard();
    IntervalsIndex index;
    const double a1[3] = {0, 0, 10};
    const double a2[3] = {0, 0, 0};
    index.addInterval(90, a1, 100, a2, "a", false); // the prism's own hole
    const double d1[3] = {-6, 0, 10};
    const double d2[3] = {-6, 0, 0};
    index.addInterval(90, d1, 100, d2, "d", false); // 6 from I0: within the cap radius
    const double e1[3] = {-3, 12, 10};
    const double e2[3] = {-3, 12, 0};
    index.addInterval(90, e1, 100, e2, "e", false);
    const double f1[3] = {60, 60, 10};
    const double f2[3] = {60, 60, 0};
    index.addInterval(90, f1, 100, f2, "f", false);

    // A search distance below the caps' radius (7.45) searches with the radius.
    std::set<Interval> found;
    const std::vector<Interval> list = prism.findCloser(1.0, index, &found);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].getHoleName(), "D");
    EXPECT_EQ(list[1].getHoleName(), "E");
    EXPECT_EQ(found.size(), 3u); // own hole collected, not listed

    int side = -1;
    Interval best;
    EXPECT_NEAR(prism.findCloser(1.0, index, &side, &best), std::sqrt(13.0), 1e-9);
    EXPECT_EQ(best.getHoleName(), "E");
    EXPECT_EQ(side, 1); // sides 1 and 2 tie; side 1 sees it under the smaller angle

    IntervalsIndex lonely;
    lonely.addInterval(90, a1, 100, a2, "a", false);
    best = vertical(5, "untouched", 0, 0);
    side = 4;
    EXPECT_EQ(prism.findCloser(1.0, lonely, &side, &best), 1e60);
    EXPECT_EQ(best.getHoleName(), "UNTOUCHED");
    EXPECT_EQ(side, 4);
}

TEST(TruncatedPrism, UnswappedPrismSplitsIntoThreeTetrahedra)
{
    TruncatedPrism prism = stepped();
    BMTetrahedronSet set;
    EXPECT_TRUE(prism.getTetrahedrons(&set));
    ASSERT_EQ(set.size(), 3u);
    const std::array<double, 3> v[6] = {{0, 0, 10}, {0, 0, 0}, {10, 0, 8},
                                        {10, 0, 2}, {0, 10, 9}, {0, 10, 1}};
    const int expected[3][4] = {{0, 5, 2, 3}, {0, 5, 2, 4}, {0, 5, 3, 1}};
    for (size_t t = 0; t < 3; ++t) {
        BMTetrahedron tetrahedron;
        ASSERT_TRUE(set.getTetrahedron(t, &tetrahedron));
        EXPECT_EQ(corners(tetrahedron),
                  points({v[expected[t][0]], v[expected[t][1]], v[expected[t][2]], v[expected[t][3]]}))
            << t;
        EXPECT_FALSE(tetrahedron.haveSurface());
    }
}

TEST(TruncatedPrism, DiagonalsTurningOneWayGiveSixTetrahedraAroundSideZero)
{
    TruncatedPrism prism = stepped();
    prism.setSideSwap(false, true, false);
    BMTetrahedronSet set;
    EXPECT_FALSE(prism.getTetrahedrons(&set));
    ASSERT_EQ(set.size(), 6u);
    // The middle of V0-V3.
    for (size_t t = 0; t < 6; ++t) {
        BMTetrahedron tetrahedron;
        ASSERT_TRUE(set.getTetrahedron(t, &tetrahedron));
        double s[3];
        tetrahedron.getPoint(0, s);
        EXPECT_EQ(std::vector<double>(s, s + 3), (std::vector<double>{5, 0, 6})) << t;
    }
}

namespace {

struct SplitCase {
    bool swap[3];
    int count;
};

class PrismSplit : public ::testing::TestWithParam<SplitCase> {};

} // namespace

TEST_P(PrismSplit, TetrahedraFillThePrism)
{
    const SplitCase& c = GetParam();
    TruncatedPrism prism = stepped();
    prism.setSideSwap(c.swap[0], c.swap[1], c.swap[2]);
    BMTetrahedronSet set;
    const double sliver[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 6};
    BMTetrahedron first;
    first.setPoints(sliver, false);
    set.addTetrahedron(first); // volume 1, kept: the prism appends
    EXPECT_EQ(prism.getTetrahedrons(&set), c.count == 3);
    ASSERT_EQ(set.size(), size_t(1 + c.count));
    EXPECT_NEAR(set.getVolume(), 1.0 + 400.0, 1e-9);
    for (size_t t = 1; t < set.size(); ++t) {
        BMTetrahedron tetrahedron;
        ASSERT_TRUE(set.getTetrahedron(t, &tetrahedron));
        EXPECT_GT(tetrahedron.getVolume(), 0.0) << t;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, PrismSplit,
    ::testing::Values(SplitCase{{false, false, false}, 3}, SplitCase{{true, false, false}, 3},
                      SplitCase{{false, true, false}, 6}, SplitCase{{false, false, true}, 3},
                      SplitCase{{true, true, false}, 3}, SplitCase{{true, false, true}, 6},
                      SplitCase{{false, true, true}, 3}, SplitCase{{true, true, true}, 3}));
