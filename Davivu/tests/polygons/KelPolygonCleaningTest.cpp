#include "polygons/KelPolygon.h"

#include "objects/KelDeque.h"
#include "polygons/OutlineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using kel::test::outlineOf;
using kel::test::pointsOf;

namespace {

constexpr double kCleaningFixed = -99999;

} // namespace

TEST(KelPolygonJoining, MergesNeighboursWithTagsAndFixedVertices)
{
    struct Case {
        const char* name;
        std::vector<double> zs;
        int removed;
        double firstZ;
    };
    const Case cases[] = {{"free", {0, 0, 0, 0, 0}, 1, 0},
                          {"both fixed", {kCleaningFixed, kCleaningFixed, 0, 0, 0}, 0, kCleaningFixed},
                          {"first fixed", {kCleaningFixed, 0, 0, 0, 0}, 1, kCleaningFixed},
                          {"second fixed", {3, -100000, 0, 0, 0}, 1, -100000},
                          {"larger tag", {3, 8, 0, 0, 0}, 1, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = outlineOf({0, 0, 0.5, 0, 10, 0, 10, 10, 0, 10}, c.zs);
        std::vector<long> tags = {7, 8, 9, 10, 11};
        EXPECT_EQ(p->neighboursJoining(1, false, &tags), c.removed);
        EXPECT_TRUE(p->isClosed());
        const auto q = pointsOf(*p);
        ASSERT_EQ(q.size(), 5u - c.removed);
        EXPECT_EQ(q[0].z, c.firstZ);
        if (c.removed == 1) {
            EXPECT_EQ(q[0].x, 0.25);
            EXPECT_EQ(q[1].x, 10);
            EXPECT_EQ(tags, (std::vector<long>{7, 9, 10, 11}));
        } else {
            EXPECT_EQ(tags.size(), 5u);
        }
    }
}

TEST(KelPolygonJoining, MergesLastWithFirstAndIn3D)
{
    auto p = outlineOf({0, 0, 10, 0, 10, 10, 0, 0.5});
    EXPECT_EQ(p->neighboursJoining(1, false, nullptr), 1);
    auto q = pointsOf(*p);
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].x, 0);
    EXPECT_EQ(q[2].y, 0.25);
    EXPECT_EQ(q[0].x, 10);

    // In 3D the z gap counts and the merged point takes the second point's z.
    auto far = outlineOf({0, 0, 0.5, 0, 10, 0, 10, 10, 0, 10}, {0, 5, 0, 0, 0});
    EXPECT_EQ(far->neighboursJoining(1, true, nullptr), 0);
    auto near = outlineOf({0, 0, 0.5, 0, 10, 0, 10, 10, 0, 10}, {0, 0.5, 0, 0, 0});
    EXPECT_EQ(near->neighboursJoining(1, true, nullptr), 1);
    EXPECT_EQ(pointsOf(*near)[0].z, 0.5);

    KelPolygon one;
    one.addControlPoint(1, 1, 0);
    EXPECT_EQ(one.neighboursJoining(5, false, nullptr), 0);
    EXPECT_EQ(one.size(), 1);
}

TEST(KelPolygonUseless, DropsMiddlePointsOfStraightRuns)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
        std::vector<double> zs;
        double tolerance;
        int removed;
    };
    const std::vector<double> run = {0, 0, 5, 0, 10, 0, 10, 10, 0, 10};
    const Case cases[] = {
        {"straight", run, {}, 0.01, 1},
        {"fixed middle", run, {0, kCleaningFixed, 0, 0, 0}, 0.01, 0},
        {"bent below tolerance", {0, 0, 5, 0.05, 10, 0, 10, 10, 0, 10}, {}, 0.1, 1},
        {"bent above tolerance", {0, 0, 5, 0.5, 10, 0, 10, 10, 0, 10}, {}, 0.1, 0},
        {"two in a row", {0, 0, 3, 0, 6, 0, 10, 0, 10, 10, 0, 10}, {}, 0.01, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = outlineOf(c.xy, c.zs);
        const int n = p->size();
        EXPECT_EQ(p->neighboursUseless(c.tolerance, false, nullptr), c.removed);
        EXPECT_EQ(p->size(), n - c.removed);
    }
    // A flagged point stays (moved a little) and its flag entry with it; removed
    // points take their entries along.
    auto p = outlineOf({0, 0, 3, 0, 6, 0, 10, 0, 10, 10, 0, 10});
    std::vector<long> flags = {0, 1, 0, 0, 0, 0};
    EXPECT_EQ(p->neighboursUseless(0.01, false, &flags), 1);
    EXPECT_EQ(flags.size(), 5u);
    EXPECT_EQ(flags[1], 1);
    const auto q = pointsOf(*p);
    EXPECT_GT(q[1].x, 3.01);
    EXPECT_LT(q[1].x, 3.03);

    KelPolygon two;
    two.addControlPoint(0, 0, 0);
    two.addControlPoint(1, 0, 0);
    EXPECT_EQ(two.neighboursUseless(5, false, nullptr), 0);
}

TEST(KelPolygonSplitting, CutsAtAPinchAndKeepsTheLongerLoop)
{
    // A dumbbell: two squares joined at a waist 0.2 wide.
    auto p = outlineOf({0, 0, 10, 0, 10, 4.9, 12, 4.9, 12, 0, 22, 0, 22, 10, 12, 10, 12, 5.1,
                        10, 5.1, 10, 10, 0, 10});
    const double before = p->perimeter();
    auto cut = p->neighboursSplitting(0.5);
    ASSERT_TRUE(cut);
    EXPECT_TRUE(cut->isClosed());
    EXPECT_TRUE(p->isClosed());
    EXPECT_GE(p->perimeter(), cut->perimeter());
    EXPECT_LT(p->size() + cut->size(), 12 + 4);
    EXPECT_LT(p->perimeter() + cut->perimeter(), before + 1);
    // The two loops share the cut point and together hold both squares.
    EXPECT_NEAR(p->area2D() + cut->area2D(), 200, 2.5);

    auto square = outlineOf({0, 0, 10, 0, 10, 10, 0, 10});
    EXPECT_FALSE(square->neighboursSplitting(1));
    EXPECT_EQ(square->size(), 4);
    auto open = outlineOf({0, 0, 10, 0, 10, 4.9, 12, 4.9}, {}, false);
    EXPECT_FALSE(open->neighboursSplitting(5));
}

TEST(KelPolygonCleaning, RunsPassesUntilNothingChanges)
{
    auto square = outlineOf({0, 0, 5, 0, 10, 0, 10, 10, 0, 10});
    auto cuts = square->neighboursCleaning(0.01, 0.01, 0.01);
    EXPECT_EQ(cuts->size(), 0);
    EXPECT_EQ(square->size(), 4);
    EXPECT_TRUE(square->isClosed());

    auto dumbbell = outlineOf({0, 0, 10, 0, 10, 4.9, 12, 4.9, 12, 0, 22, 0, 22, 5, 22, 10, 12,
                               10, 12, 5.1, 10, 5.1, 10, 10, 0, 10});
    auto pieces = dumbbell->neighboursCleaning(0.01, 0.5, 0.01);
    ASSERT_GE(pieces->size(), 1);
    EXPECT_LE(pieces->size(), 10);
    EXPECT_TRUE(dynamic_cast<KelPolygon*>(pieces->getElementAt(0)) != nullptr);
    // The straight run's middle point (22, 5) went too.
    bool middleLeft = false;
    for (const auto& q : pointsOf(*dumbbell))
        middleLeft = middleLeft || (q.x == 22 && q.y == 5);
    EXPECT_FALSE(middleLeft);
    EXPECT_EQ(dumbbell->size(), 8);
}
