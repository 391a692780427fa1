#include "polygons/KelPolygon.h"

#include "objects/KelPoint3D.h"
#include "objects/KelTransformation.h"
#include "objects/KelValue.h"
#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

namespace {

std::unique_ptr<KelPolygon> square(bool close = true, double z = 0.0)
{
    auto p = std::make_unique<KelPolygon>();
    p->addControlPoint(0, 0, z);
    p->addControlPoint(10, 0, z);
    p->addControlPoint(10, 10, z);
    p->addControlPoint(0, 10, z);
    if (close)
        p->close();
    return p;
}

} // namespace

TEST(KelPolygon, DuplicateRuleRefusesOnlyAPointEqualToFirstAndLast)
{
    KelPolygon p;
    EXPECT_TRUE(p.addControlPoint(1, 1, 0));
    EXPECT_FALSE(p.addControlPoint(1, 1, 0));
    EXPECT_EQ(p.size(), 1);
    EXPECT_TRUE(p.addControlPoint(2, 2, 0));
    EXPECT_TRUE(p.addControlPoint(1, 1, 0));
    EXPECT_FALSE(p.addControlPoint(1, 1, 0));
    EXPECT_EQ(p.size(), 3);
}

TEST(KelPolygon, ClosedOutlineRefusesAppendUnlessPolyline)
{
    auto p = square();
    EXPECT_FALSE(p->addControlPoint(5, 20, 0));
    p->isPolyline(true);
    EXPECT_TRUE(p->addControlPoint(5, 20, 0));
    EXPECT_TRUE(p->isClosed());
}

TEST(KelPolygon, ValidatingAppendRefusesSelfCrossingForcedAccepts)
{
    auto p = square(false);
    EXPECT_FALSE(p->addControlPoint(5, -5, 0));
    EXPECT_EQ(p->size(), 4);
    EXPECT_TRUE(p->addForcedControlPoint(5, -5, 0));
    EXPECT_EQ(p->size(), 5);
}

TEST(KelPolygon, CloseTestsOnlyTheClosingEdge)
{
    KelPolygon two;
    two.addControlPoint(0, 0, 0);
    two.addControlPoint(1, 0, 0);
    EXPECT_FALSE(two.close());
    EXPECT_FALSE(two.isClosed());

    KelPolygon crossing;
    for (auto [x, y] : {std::pair{0, 0}, {0, 10}, {10, 10}, {5, 20}})
        crossing.addControlPoint(x, y, 0);
    EXPECT_FALSE(crossing.close());

    KelPolygon bowtie;
    for (auto [x, y] : {std::pair{0, 0}, {10, 10}, {10, 0}, {0, 10}})
        bowtie.addForcedControlPoint(x, y, 0);
    EXPECT_TRUE(bowtie.close());
}

TEST(KelPolygon, DeleteAndModifyKeepTheOutlineValid)
{
    KelPolygon triangle;
    triangle.addControlPoint(0, 0, 0);
    triangle.addControlPoint(10, 0, 0);
    triangle.addControlPoint(0, 10, 0);
    ASSERT_TRUE(triangle.close());
    EXPECT_FALSE(triangle.deleteControlPoint(1));
    EXPECT_TRUE(triangle.deleteForcedControlPoint(1));
    EXPECT_EQ(triangle.size(), 2);

    auto p = square();
    EXPECT_TRUE(p->modifyControlPoint(2, 12, 12, -1e61));
    double x = 0, y = 0, z = 7;
    p->getControlPoint(2, &x, &y, &z);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(z, 0);
    // Moving a corner across the opposite edge makes the outline cross itself.
    EXPECT_FALSE(p->modifyControlPoint(2, -5, 5, 0));
    EXPECT_TRUE(p->modifyControlPoint(99, 1, 1, 1));
}

TEST(KelPolygon, CurvePointsRepeatTheFirstAndTruncate)
{
    KelPolygon p;
    p.addControlPoint(2.7, -2.7, 0);
    p.addControlPoint(10, 0, 0);
    p.addControlPoint(10, 10, 0);
    p.addControlPoint(0, 10, 0);
    ASSERT_TRUE(p.close());
    EXPECT_EQ(p.getCurvePointsCount(), 5);
    KelPolygon::Point out[5];
    EXPECT_EQ(p.getCurvePoints(out), 5);
    EXPECT_EQ(out[0].x, 2.0);
    EXPECT_EQ(out[0].y, -2.0);
    EXPECT_EQ(out[4].x, 2.0);
}

TEST(KelPolygon, BoxSentinelsOfNewAndClearedOutlines)
{
    KelPolygon p;
    double minX, maxX, minY, maxY, minZ, maxZ;
    p.getBox(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
    EXPECT_EQ(minX, 999999999.0);
    EXPECT_EQ(maxZ, -999999999.0);
    p.clearControlPoints();
    p.getBox(&minX, &maxX, &minY, &maxY, &minZ, &maxZ);
    EXPECT_EQ(minY, 1e61);
    EXPECT_EQ(maxX, -1e61);
}

TEST(KelPolygon, SquareMeasures)
{
    auto p = square();
    EXPECT_DOUBLE_EQ(p->area2D(), 100.0);
    EXPECT_DOUBLE_EQ(p->perimeter(), 40.0);
    double cx = 0, cy = 0;
    p->getCentroid(&cx, &cy);
    EXPECT_NEAR(cx, 5.0, 1e-12);
    EXPECT_NEAR(cy, 5.0, 1e-12);
    EXPECT_TRUE(p->isInsideVector(5, 5));
    EXPECT_FALSE(p->isInsideVector(15, 5));
    EXPECT_TRUE(p->isConvex());
    p->reverse();
    EXPECT_FALSE(p->isConvex());
    EXPECT_DOUBLE_EQ(p->area2D(), 100.0);
    EXPECT_TRUE(p->isClosed());
}

TEST(KelPolygon, PlaneOfLiftedSquare)
{
    auto p = square(true, 5.0);
    double a, b, c, d;
    p->plane(&a, &b, &c, &d);
    EXPECT_NEAR(a, 0, 1e-12);
    EXPECT_NEAR(b, 0, 1e-12);
    EXPECT_NEAR(c, -1, 1e-12);
    EXPECT_NEAR(d, 5, 1e-12);
    p->normal(&a, &b, &c);
    EXPECT_NEAR(c, 1, 1e-12);

    KelPolygon two;
    two.addControlPoint(1, 1, 0);
    two.addControlPoint(11, 1, 0);
    double x, y, z;
    two.getCentroid(&x, &y, &z);
    EXPECT_EQ(x, 6);
    EXPECT_EQ(y, 1);
    two.normal(&a, &b, &c);
    EXPECT_GT(std::fabs(a) + std::fabs(b) + std::fabs(c), 0.5);
}

TEST(KelPolygon, NearestPointBisectionAndCrossings)
{
    auto p = square();
    double x = 0, y = 0;
    EXPECT_TRUE(p->findInside(5, 5, 20, 5, &x, &y));
    EXPECT_NEAR(x, 10, 0.004);
    EXPECT_DOUBLE_EQ(p->findNearestPoint(5, -3, &x, &y), 3.0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(KelPolygon().findNearestPoint(1, 1, &x, &y), 1e60);

    EXPECT_EQ(p->segmentIntersect(-5, 5, 15, 5, &x, &y), 1);
    EXPECT_NEAR(x, 10, 1e-9);
    std::vector<double> xs, ys;
    const auto edges = p->segmentIntersectAll(-5, 5, 15, 5, &xs, &ys);
    ASSERT_EQ(edges.size(), 2u);
    EXPECT_EQ(edges[0], 1);
    EXPECT_EQ(edges[1], 3);
    EXPECT_NEAR(xs[1], 0, 1e-9);
}

TEST(KelPolygon, ArcLengthsAndEdgeStatistics)
{
    auto p = square();
    EXPECT_DOUBLE_EQ(p->getDistance(1, 1), 40);
    EXPECT_DOUBLE_EQ(p->getDistance(3, 1), 20);
    double mn, mx, mean, dev;
    p->makeSegmentStats(&mn, &mx, &mean, &dev);
    EXPECT_EQ(mn, 10);
    EXPECT_EQ(mx, 10);
    EXPECT_EQ(mean, 10);
    EXPECT_EQ(dev, 0);
}

TEST(KelPolygon, InsideOfNeedsBothClosed)
{
    auto outer = square();
    KelPolygon inner;
    inner.addControlPoint(2, 2, 0);
    inner.addControlPoint(4, 2, 0);
    inner.addControlPoint(3, 4, 0);
    EXPECT_FALSE(inner.isInsideOf(*outer));
    inner.close();
    EXPECT_TRUE(inner.isInsideOf(*outer));
}

TEST(KelPolygon, PlaneFrameRoundTrip)
{
    KelPolygon t;
    t.addControlPoint(0, 0, 5);
    t.addControlPoint(4, 0, 5);
    t.addControlPoint(0, 4, 5);
    KelPoint3D o, u, v;
    ASSERT_TRUE(t.create2Dbasis(&o, &u, &v));
    EXPECT_NEAR(o.getX(), 4.0 / 3, 1e-12);
    EXPECT_NEAR(o.getZ(), 5, 1e-12);
    EXPECT_NEAR(u.getZ(), 0, 1e-12);
    EXPECT_NEAR(u.getX() * v.getX() + u.getY() * v.getY(), 0, 1e-12);
    auto flat = t.create2D(o, u, v, true);
    ASSERT_TRUE(flat);
    EXPECT_TRUE(flat->isClosed());
    EXPECT_NEAR(flat->area2D(), 8, 1e-9);
    auto back = flat->create3D(o, u, v);
    double x, y, z;
    back->getControlPoint(1, &x, &y, &z);
    EXPECT_NEAR(x, 4, 1e-9);
    EXPECT_NEAR(z, 5, 1e-9);
    EXPECT_TRUE(t.isInsideVector(1, 1, 5));
    EXPECT_FALSE(t.isInsideVector(5, 5, 5));

    KelPolygon two;
    two.addControlPoint(0, 0, 0);
    two.addControlPoint(1, 0, 0);
    KelPoint3D keep(7, 7, 7);
    EXPECT_FALSE(two.create2Dbasis(&keep, &u, &v));
    EXPECT_EQ(keep.getX(), 7);
}

TEST(KelPolygon, FoldedProjectionCannotBeMappedIntoThePlane)
{
    // A 3D outline whose projection onto its mean plane crosses itself.
    KelPolygon p;
    for (auto [x, y, z] : {std::tuple{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}})
        p.addForcedControlPoint(x, y, z);
    KelPoint3D o(0, 0, 0), u(1, 0, 0), v(0, 1, 0);
    EXPECT_FALSE(p.create2D(o, u, v, false));
    EXPECT_FALSE(p.create2D(o, u, v, true));
}

TEST(KelPolygon, MovedCopyFollowsOrientation)
{
    KelPolygon ccw;
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}})
        ccw.addControlPoint(x, y, 0);
    double x, y, z;
    ccw.createMoved(2)->getControlPoint(0, &x, &y, &z);
    EXPECT_NEAR(z, 2, 1e-12);
    ccw.reverse();
    ccw.createMoved(2)->getControlPoint(0, &x, &y, &z);
    EXPECT_NEAR(z, -2, 1e-12);
}

TEST(KelPolygon, StreamRoundTripKeepsFlagsPointsAndInfo)
{
    for (int mode : {0, 1, 2}) {
        KelPolygon source(new KelValue(static_cast<int32_t>(0)));
        KelValue a(static_cast<int32_t>(11));
        KelValue b(static_cast<int32_t>(22));
        source.addControlPoint(0, 0, 1, &a);
        source.addControlPoint(10, 0, 2, &b);
        source.addControlPoint(10, 10, 3);
        ASSERT_TRUE(source.close());
        source.setSerialMode(mode);
        std::stringstream stream;
        source.serialize(&stream, false, true);

        KelPolygon target(new KelValue(static_cast<int32_t>(0)));
        target.setSerialMode(mode);
        target.serialize(&stream, true, true);
        EXPECT_TRUE(target.isClosed()) << mode;
        ASSERT_EQ(target.size(), 3) << mode;
        double x, y, z;
        target.getControlPoint(2, &x, &y, &z);
        EXPECT_EQ(z, 3);
        ASSERT_NE(target.getInfo(1), nullptr);
        EXPECT_EQ(static_cast<KelValue*>(target.getInfo(1))->getLong(), 22) << mode;
        double minX, maxX, minY, maxY;
        target.getBox(&minX, &maxX, &minY, &maxY);
        EXPECT_EQ(maxX, 10);

        // A reader without a store skips the stored records.
        KelPolygon plain;
        plain.setSerialMode(mode);
        std::stringstream again;
        source.serialize(&again, false, true);
        plain.serialize(&again, true, true);
        EXPECT_EQ(plain.size(), 3);
        EXPECT_EQ(plain.getInfo(0), nullptr);
    }
}

TEST(KelPolygon, PolylineConversions)
{
    auto p = square();
    auto line = p->createPolyLine(true);
    ASSERT_EQ(line->size(), 5);
    double x, y, z;
    line->getPoint(4, &x, &y, &z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(KelPolygon().createPolyLine(true)->size(), 0);

    KelPolygon back;
    back.createPolygon(*line, true);
    EXPECT_EQ(back.size(), 5);
    EXPECT_FALSE(back.isClosed());
}

TEST(KelPolygon, TransformCopiesPointsFlagsAndBox)
{
    auto p = square();
    KelTransformation identity;
    KelPolygon target;
    p->transform(identity, &target);
    EXPECT_TRUE(target.isClosed());
    EXPECT_EQ(target.size(), 4);
    double minX, maxX, minY, maxY;
    target.getBox(&minX, &maxX, &minY, &maxY);
    EXPECT_EQ(maxX, 10);
    EXPECT_EQ(minY, 0);

    KelTransformation turn(true);
    turn.rotate(90, 0, 0);
    p->transform(turn, p.get());
    EXPECT_EQ(p->size(), 4);
    EXPECT_TRUE(p->isClosed());
    EXPECT_NEAR(p->area2D(), 100, 1e-9);
    double x, y, z;
    p->getControlPoint(1, &x, &y, &z);
    EXPECT_NEAR(std::fabs(x) + std::fabs(y), 10, 1e-9);
    EXPECT_GT(std::fabs(y), 9);
}

TEST(KelPolygon, CompatibleSectionCorridorAndWindow)
{
    auto p = square(true, 5.0);
    const KelSection section = p->createCompatibleSection(0, 3);
    double front, back;
    section.getCorridor(&front, &back);
    EXPECT_DOUBLE_EQ(front, 3);
    EXPECT_DOUBLE_EQ(back, 1e-4);
    double w, h;
    section.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 10);
    double ax, ay, az;
    section.getAnchorPoint(&ax, &ay, &az);
    EXPECT_NEAR(ax, 5, 1e-9);
    EXPECT_NEAR(az, 5, 1e-9);

    KelPolygon single;
    single.addControlPoint(3, 3, 3);
    single.createCompatibleSection(1, 1).getCameraWindow(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
}
