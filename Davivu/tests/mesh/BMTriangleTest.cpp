#include "mesh/BMTriangle.h"

#include "mesh/BMSegment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

BMTriangle make(double ax, double ay, double az, double bx, double by, double bz, double cx,
                double cy, double cz)
{
    BMTriangle t;
    const double c[9] = {ax, ay, az, bx, by, bz, cx, cy, cz};
    t.setPoints(c);
    return t;
}

} // namespace

TEST(BMTriangle, SetPointIgnoresIndexesOutsideTheCorners)
{
    BMTriangle t = make(0, 0, 0, 1, 0, 0, 0, 1, 0);
    const double p[3] = {9, 9, 9};
    t.setPoint(3, p);
    t.setPoint(-1, p);
    double c[9];
    t.getPoints(c);
    for (double v : c)
        EXPECT_NE(v, 9.0);
}

TEST(BMTriangle, FirstUnsolvedEdge)
{
    BMTriangle t = make(0, 0, 0, 1, 0, 0, 0, 1, 0);
    t.setEdge(0, true);
    t.setEdge(2, true);
    int edge = -1;
    double a[3], b[3], c[3];
    ASSERT_TRUE(t.getFirstEdge(&edge, a, b, c));
    EXPECT_EQ(edge, 1);
    EXPECT_EQ(a[0], 1);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(c[0], 0);
    t.setEdge(1, true);
    EXPECT_FALSE(t.getFirstEdge(&edge, a, b, c));
    EXPECT_TRUE(t.isAllEdgesSolved());
}

struct ProjectCase {
    double x, y;
    bool inside;
};

class BMTriangleProject : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(BMTriangleProject, AcceptsPointsOnOrJustOutsideAnEdge)
{
    const BMTriangle t = make(0, 0, 0, 2, 0, 0, 0, 2, 0);
    const double p[3] = {GetParam().x, GetParam().y, 3.0};
    double out[3];
    EXPECT_EQ(t.project(p, out), GetParam().inside);
    EXPECT_NEAR(out[2], 0.0, 1e-12);
    EXPECT_NEAR(out[0], GetParam().x, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Points, BMTriangleProject,
                         ::testing::Values(ProjectCase{0.5, 0.5, true}, ProjectCase{1.0, 0.0, true},
                                           ProjectCase{1.0, -0.0005, true},
                                           ProjectCase{1.0, -0.01, false},
                                           ProjectCase{3.0, 3.0, false}));

TEST(BMTriangle, CrossSegmentNeedsTheCrossingStrictlyBetweenTheEnds)
{
    const BMTriangle t = make(0, 0, 0, 2, 0, 0, 0, 2, 0);
    const double a[3] = {0.5, 0.5, -1};
    const double b[3] = {0.5, 0.5, 1};
    double x[3];
    EXPECT_TRUE(t.crossSegment(a, b, x));
    EXPECT_NEAR(x[2], 0, 1e-12);
    const double atEnd[3] = {0.5, 0.5, 0};
    EXPECT_FALSE(t.crossSegment(a, atEnd, x));
}

TEST(BMTriangle, MeasuresAndDistances)
{
    const BMTriangle t = make(0, 0, 0, 4, 0, 0, 0, 3, 0);
    EXPECT_DOUBLE_EQ(t.getArea(), 6);
    EXPECT_DOUBLE_EQ(t.getMinDist(), 3);
    double c[3];
    EXPECT_DOUBLE_EQ(t.getCircumCenter(c), 2.5);
    EXPECT_DOUBLE_EQ(c[0], 2);
    EXPECT_DOUBLE_EQ(c[1], 1.5);
    const double above[3] = {1, 1, 2};
    EXPECT_DOUBLE_EQ(t.planeDistance(above), 2);
    EXPECT_DOUBLE_EQ(t.distance(above), 2);
    EXPECT_LT(t.signedDistance(above), 0);
    const double aside[3] = {-1, 1, 0};
    EXPECT_DOUBLE_EQ(t.distance(aside), 1);
    double minX, maxX;
    t.getLimitX(&minX, &maxX, 1.0);
    EXPECT_EQ(minX, -1);
    EXPECT_EQ(maxX, 5);
}

TEST(BMSegment, TouchingEndsDoNotIntersectAndReversalKeepsTheCrossing)
{
    // The line solve needs both components of the direction on its two axes.
    const double a[3] = {0, 0, 0}, b[3] = {2, 2, 0}, c[3] = {2, 2, 0}, d[3] = {4, 0, 0};
    const BMSegment s1(a, b);
    const BMSegment s2(c, d);
    double x[3], t, s;
    EXPECT_FALSE(s1.intersect(s2, 0.001, x, &t, &s));

    const double e[3] = {0, 2, 0}, f[3] = {2, 0, 0};
    BMSegment cross(e, f);
    ASSERT_TRUE(s1.intersect(cross, 0.001, x, &t, &s));
    EXPECT_NEAR(x[0], 1, 1e-12);
    EXPECT_NEAR(t, 0.5, 1e-12);
    BMSegment reversed = s1;
    reversed.reverse();
    double y[3];
    ASSERT_TRUE(reversed.intersect(cross, 0.001, y, &t, &s));
    EXPECT_NEAR(y[0], x[0], 1e-12);
    EXPECT_NEAR(y[1], x[1], 1e-12);
    EXPECT_DOUBLE_EQ(reversed.length(), std::sqrt(8.0));
}

TEST(BMTriangle, IntersectionOfCrossingSharedEdgeAndCoplanarTriangles)
{
    const BMTriangle a = make(0, 0, 0, 2, 0, 0, 0, 2, 0);
    const BMTriangle crossing = make(0.5, 0.5, -1, 0.5, 0.5, 1, 1.5, 0.2, 0);
    double p[3], q[3];
    bool coplanar = true;
    EXPECT_TRUE(a.intersect(crossing, p, q, &coplanar, false));
    EXPECT_FALSE(coplanar);
    EXPECT_NEAR(p[2], 0, 1e-9);
    EXPECT_NEAR(q[2], 0, 1e-9);

    const BMTriangle sharing = make(0, 0, 0, 2, 0, 0, 1, 0, 1);
    EXPECT_FALSE(a.intersect(sharing, p, q, &coplanar, false));
    EXPECT_FALSE(coplanar);

    const BMTriangle flat = make(0.5, 0.5, 0, 3, 0.5, 0, 0.5, 3, 0);
    EXPECT_FALSE(a.intersect(flat, p, q, &coplanar, false));
    EXPECT_TRUE(coplanar);
}

TEST(BMTriangle, ExplodeDropsDegeneratePieces)
{
    const BMTriangle t = make(0, 0, 0, 3, 0, 0, 0, 3, 0);
    EXPECT_EQ(t.explode().size(), 3u);
    const double onEdge[3] = {1.5, 0, 0};
    EXPECT_EQ(t.explode(onEdge).size(), 2u);
}

TEST(BMTriangle, CoplanarOverlapNeedsSharedArea)
{
    // The right triangle (50,0), (50,100), (100,50) at z = -90, and others against it.
    const BMTriangle big = make(50, 0, -90, 50, 100, -90, 100, 50, -90);
    struct Case {
        const char* name;
        BMTriangle other;
        bool overlap;
    };
    const Case cases[] = {
        // Folded back across the shared edge (50,0)-(100,50): wholly inside.
        {"inside, two edges shared", make(50, 0, -90, 50, 50, -90, 100, 50, -90), true},
        // Across the shared edge, on the far side: a proper neighbour.
        {"neighbour across an edge", make(50, 0, -90, 100, 50, -90, 100, 0, -90), false},
        {"touching at a corner", make(100, 50, -90, 150, 50, -90, 150, 100, -90), false},
        {"partly over an edge", make(40, 40, -90, 60, 40, -90, 40, 60, -90), true},
        {"apart in the plane", make(200, 0, -90, 250, 0, -90, 200, 50, -90), false},
        {"same triangle reversed", make(100, 50, -90, 50, 100, -90, 50, 0, -90), true},
        {"covering it", make(0, -100, -90, 0, 200, -90, 200, 50, -90), true},
        // A hair away from the plane still counts; a parallel plate 1 m away does not.
        {"0.0005 above", make(60, 40, -89.9995, 70, 40, -89.9995, 60, 50, -89.9995), true},
        {"1 m above", make(60, 40, -89, 70, 40, -89, 60, 50, -89), false},
        // Standing across the plane, not in it.
        {"crossing the plane", make(60, 40, -95, 70, 40, -85, 60, 50, -90), false},
        {"degenerate", make(60, 40, -90, 70, 40, -90, 80, 40, -90), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(big.overlapCoplanar(c.other), c.overlap) << c.name;
        EXPECT_EQ(c.other.overlapCoplanar(big), c.overlap) << c.name << " (swapped)";
    }
}
