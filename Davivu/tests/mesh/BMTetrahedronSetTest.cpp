#include "mesh/BMTetrahedronSet.h"

#include <gtest/gtest.h>

namespace {

// The corner tetrahedron moved by dx along x.
BMTetrahedron corner(double dx)
{
    const double c[12] = {dx, 0, 0, dx + 1, 0, 0, dx, 1, 0, dx, 0, 1};
    BMTetrahedron t;
    t.setPoints(c, false);
    return t;
}

} // namespace

TEST(BMTetrahedronSet, EmptySet)
{
    BMTetrahedronSet s;
    const double p[3] = {0.25, 0.25, 0.25};
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.getVolume(), 0.0);
    EXPECT_FALSE(s.isInsideVector(p));
    EXPECT_EQ(s.getSurfaceDistance(p), 1e60);
    BMTetrahedron out = corner(7);
    EXPECT_FALSE(s.getTetrahedron(0, &out));
    double q[3];
    out.getPoint(0, q);
    EXPECT_EQ(q[0], 7.0);
}

TEST(BMTetrahedronSet, HoldsCopies)
{
    BMTetrahedronSet s;
    BMTetrahedron t = corner(0);
    s.addTetrahedron(t);
    s.addTetrahedron(corner(2));
    const double moved[3] = {9, 9, 9};
    t.setPoint(0, moved);
    EXPECT_FALSE(s.empty());
    EXPECT_EQ(s.size(), 2u);
    BMTetrahedron out;
    ASSERT_TRUE(s.getTetrahedron(0, &out));
    double p[3];
    out.getPoint(0, p);
    EXPECT_EQ(p[0], 0.0);
    ASSERT_TRUE(s.getTetrahedron(1, &out));
    out.getPoint(0, p);
    EXPECT_EQ(p[0], 2.0);
    EXPECT_FALSE(s.getTetrahedron(2, &out));
    s.clear();
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.getVolume(), 0.0);
}

TEST(BMTetrahedronSet, VolumeInsideAndDistance)
{
    BMTetrahedronSet s;
    s.addTetrahedron(corner(0));
    s.addTetrahedron(corner(2));
    EXPECT_DOUBLE_EQ(s.getVolume(), 2.0 / 6.0);

    struct Case {
        double p[3];
        bool inside;
        double distance;
    };
    const Case cases[] = {
        {{0.25, 0.25, 0.25}, true, -0.25},  // in the first
        {{2.25, 0.25, 0.1}, true, -0.1},    // in the second, near its face 0
        {{2.2, 0.2, -0.3}, false, 0.3},     // below the second
        {{1.5, 0.1, 0.1}, false, 0.5},      // between them, 0.5 from the second's edge x = 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.p[0]);
        EXPECT_EQ(s.isInsideVector(c.p), c.inside);
        EXPECT_NEAR(s.getSurfaceDistance(c.p), c.distance, 1e-12);
    }
}
