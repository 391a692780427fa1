#include "exchange/CadDxfObject.h"

#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SnapOut {
    bool exact = true;
    double x = 7, y = 7, z = 7;
    int32_t typeA = 7, typeB = 7, classA = 7, classB = 7;
    std::string objectA = "x", objectB = "x";
    double posA = 7, posB = 7;
};

SnapOut snapOf(const CadDxfObject& o, int index)
{
    SnapOut s;
    o.getSnapInformation(index, &s.exact, &s.x, &s.y, &s.z, &s.typeA, &s.typeB, &s.classA, &s.classB,
                         &s.objectA, &s.objectB, &s.posA, &s.posB);
    return s;
}

TEST(CadDxfObject, FullConstructorCopiesTheLine)
{
    KelPolyLine line;
    line.addPoint(1, 2, 3);
    line.addPoint(4, 5, 6);
    CadDxfObject o(line, "Layer A", "T-1", 2, 10, 20, 30, "note");
    line.addPoint(7, 8, 9);
    KelPolyLine back;
    o.getPolyline(&back);
    ASSERT_EQ(back.size(), 2);
    double x, y, z;
    back.getPoint(1, &x, &y, &z);
    EXPECT_EQ(x + y + z, 15);
    EXPECT_EQ(o.getName(), "Layer A");
    EXPECT_EQ(o.getTag(), "T-1");
    EXPECT_EQ(o.getLineType(), 2);
    EXPECT_EQ(o.getComment(), "note");
    int r, g, b;
    o.getColor(&r, &g, &b);
    EXPECT_EQ(r * 10000 + g * 100 + b, 102030);
    EXPECT_EQ(o.getThickBack(), 0);
    EXPECT_EQ(o.getThickFront(), 0);
    EXPECT_EQ(o.getLinkName() + o.getLinkPrevious() + o.getLinkNext(), "");
    EXPECT_FALSE(o.isSnapped(0));
    o.setLink("me", "before", "after");
    o.setThickness(1.5, 2.5);
    EXPECT_EQ(o.getLinkPrevious(), "before");
    EXPECT_EQ(o.getThickFront(), 2.5);
}

TEST(CadDxfObject, SnapEntries)
{
    CadDxfObject o;
    // Types before classes in the arguments.
    o.addSnapInformation(true, 1, 2, 3, -1, 4, 5, 6, "A", "B", 0.25, 0.75);
    o.addSnapInformation(false, 0, 0, 0, 8, 9, 10, 11, "C", "D", 1, 2);
    EXPECT_FALSE(o.isSnapped(0));
    EXPECT_TRUE(o.isSnapped(1));
    EXPECT_FALSE(o.isSnapped(2));
    double x = 0, y = 0, z = 0;
    EXPECT_TRUE(o.useExact(0, &x, &y, &z));
    EXPECT_EQ(x * 100 + y * 10 + z, 123);
    x = y = z = 9;
    EXPECT_FALSE(o.useExact(5, &x, &y, &z));
    EXPECT_EQ(x + y + z, 27);

    const SnapOut s = snapOf(o, 1);
    EXPECT_FALSE(s.exact);
    EXPECT_EQ(s.typeA, 8);
    EXPECT_EQ(s.typeB, 9);
    EXPECT_EQ(s.classA, 10);
    EXPECT_EQ(s.classB, 11);
    EXPECT_EQ(s.objectA + s.objectB, "CD");
    EXPECT_EQ(s.posB, 2);
    for (int index : {2, -1}) {
        const SnapOut d = snapOf(o, index);
        EXPECT_FALSE(d.exact);
        EXPECT_EQ(d.x + d.y + d.z, 0);
        EXPECT_EQ(d.typeA, -1);
        EXPECT_EQ(d.typeB, -1);
        EXPECT_EQ(d.classA, -1);
        EXPECT_EQ(d.classB, -1);
        EXPECT_TRUE(d.objectA.empty() && d.objectB.empty());
        EXPECT_EQ(d.posA, -1);
        EXPECT_EQ(d.posB, -1);
    }
}

} // namespace
