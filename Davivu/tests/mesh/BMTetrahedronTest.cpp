#include "mesh/BMTetrahedronSet.h"

#include <gtest/gtest.h>

TEST(BMTetrahedronSet, KeepsCopiesInOrder)
{
    BMTetrahedron tetrahedron;
    const double corners[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    tetrahedron.setPoints(corners, true);
    BMTetrahedronSet set;
    EXPECT_TRUE(set.empty());
    set.addTetrahedron(tetrahedron);
    const double moved[3] = {5, 6, 7};
    tetrahedron.setPoint(3, moved);
    set.addTetrahedron(tetrahedron);
    ASSERT_EQ(set.size(), 2);
    BMTetrahedron out;
    set.getTetrahedron(0, &out);
    double p[3];
    out.getPoint(3, p);
    EXPECT_EQ(p[2], 1);
    EXPECT_TRUE(out.haveSurface());
    set.getTetrahedron(1, &out);
    out.getPoint(3, p);
    EXPECT_EQ(p[1], 6);
    out.getPoint(1, p);
    EXPECT_EQ(p[0], 1);
    set.clear();
    EXPECT_TRUE(set.empty());
}
