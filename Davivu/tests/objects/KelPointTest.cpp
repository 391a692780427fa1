#include "objects/KelPoint2D.h"
#include "objects/KelPoint3D.h"
#include "objects/ZRMP_POINT3D.h"

#include "StreamRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stream_test::readBack;
using stream_test::written;

} // namespace

// ---- KelPoint2D -----------------------------------------------------------------

TEST(KelPoint2D, StreamsTheWorkedExampleBytes)
{
    KelPoint2D p(1.5, -2);
    EXPECT_EQ(written(p, 1), std::string("18        \n1.5 -2 "));
    EXPECT_EQ(written(p, 2), "<KelPoint2D>\n<xCoord>\n1.5\n</xCoord>\n<yCoord>\n-2\n</yCoord>\n"
                             "</KelPoint2D>\n");
    const std::string binary = written(p, 0);
    EXPECT_EQ(binary.size(), 27u);
    KelPoint2D q;
    readBack(q, 0, binary);
    EXPECT_EQ(q.getX(), 1.5);
    EXPECT_EQ(q.getY(), -2.0);
}

TEST(KelPoint2D, SwapFlagExchangesTheKeysForOneCall)
{
    KelPoint2D p(1.5, -2);
    const std::string bytes = written(p, 1);
    KelPoint2D q;
    q.setSwapXY(true);
    readBack(q, 1, bytes);
    EXPECT_EQ(q.getX(), -2.0);
    EXPECT_EQ(q.getY(), 1.5);
    readBack(q, 1, bytes); // the flag was cleared by the first read
    EXPECT_EQ(q.getX(), 1.5);
    EXPECT_EQ(q.getY(), -2.0);
    KelPoint2D w(3, 4);
    w.setSwapXY(true);
    EXPECT_EQ(written(w, 1), std::string("15        \n4 3 "));
    EXPECT_EQ(written(w, 1), std::string("15        \n3 4 "));
}

TEST(KelPoint2D, CopyKeepsCoordinatesAssignmentKeepsAll)
{
    KelPoint2D p(1, 2);
    p.setSerialMode(2);
    p.setSwapXY(true);
    KelPoint2D copied(p);
    EXPECT_EQ(copied.getX(), 1.0);
    EXPECT_EQ(copied.getSerialMode(), 0);
    EXPECT_EQ(written(copied, 1), std::string("15        \n1 2 ")); // no swap
    KelPoint2D assigned;
    assigned = p;
    EXPECT_EQ(assigned.getSerialMode(), 2);
    assigned.setSerialMode(1);
    std::stringstream s;
    assigned.serialize(&s, false, true);
    EXPECT_EQ(s.str(), std::string("15        \n2 1 ")); // the swap came along
    std::unique_ptr<KelStream> fresh(p.createInstance());
    auto* origin = dynamic_cast<KelPoint2D*>(fresh.get());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->getX(), 0.0);
}

TEST(KelPoint2D, SegmentIntersections)
{
    std::unique_ptr<KelPoint2D> hit(KelPoint2D::segmentIntersect(0, 0, 2, 2, 0, 2, 2, 0));
    ASSERT_NE(hit, nullptr);
    EXPECT_DOUBLE_EQ(hit->getX(), 1.0);
    EXPECT_DOUBLE_EQ(hit->getY(), 1.0);
    EXPECT_EQ(KelPoint2D::segmentIntersect(0, 0, 1, 0, 2, -1, 2, 1), nullptr);
    EXPECT_EQ(KelPoint2D::segmentIntersect(0, 0, 1, 0, 0, 1, 1, 1), nullptr);
    std::unique_ptr<KelPoint2D> touch(KelPoint2D::segmentIntersect(0, 0, 2, 0, 2, 0, 3, 5));
    ASSERT_NE(touch, nullptr);
    EXPECT_DOUBLE_EQ(touch->getX(), 2.0);
    std::unique_ptr<KelPoint2D> start(KelPoint2D::segmentIntersect(0, 0, 2, 0, 0, -1, 0, 1));
    ASSERT_NE(start, nullptr);
    EXPECT_DOUBLE_EQ(start->getX(), 0.0);
}

TEST(KelPoint2D, PointCrossAndDistances)
{
    // The segment passes 0.1 above the point: the diagonal towards (+d, +d) meets it.
    std::unique_ptr<KelPoint2D> near(KelPoint2D::pointIntersect(-5, 0.1, 5, 0.1, 0, 0, 1));
    ASSERT_NE(near, nullptr);
    EXPECT_NEAR(near->getX(), 0.1, 1e-12);
    EXPECT_NEAR(near->getY(), 0.1, 1e-12);
    std::unique_ptr<KelPoint2D> below(KelPoint2D::pointIntersect(-5, -0.1, 5, -0.1, 0, 0, 1));
    ASSERT_NE(below, nullptr);
    EXPECT_NEAR(below->getX(), 0.1, 1e-12); // the diagonal towards (+d, -d)
    EXPECT_EQ(KelPoint2D::pointIntersect(-5, 3, 5, 3, 0, 0, 1), nullptr);

    EXPECT_EQ(KelPoint2D::segmentDistance(0, 0, 10, 0, 1, 1), 1.0);
    EXPECT_EQ(KelPoint2D::segmentDistance(0, 0, 10, 0, 13, 4), 5.0);
    EXPECT_EQ(KelPoint2D::distance(0, 0, 3, 4), 5.0);
    const KelPoint2D a(1, 1), b(4, 5);
    EXPECT_EQ(KelPoint2D::distance(a, b), 5.0);
    EXPECT_EQ(a.distance(b), 5.0);
}

// ---- KelPoint3D -----------------------------------------------------------------

TEST(KelPoint3D, StreamsItsCoordinatesOnly)
{
    KelPoint3D p(1, 2, 3);
    p.setPointName("DH-1");
    EXPECT_EQ(written(p, 1), std::string("17        \n1 2 3 "));
    EXPECT_EQ(written(p, 2), "<KelPoint3D>\n<xCoord>\n1\n</xCoord>\n<yCoord>\n2\n</yCoord>\n"
                             "<zCoord>\n3\n</zCoord>\n</KelPoint3D>\n");
    KelPoint3D q;
    readBack(q, 0, written(p, 0));
    double c[3];
    q.get(c);
    EXPECT_EQ(c[0], 1.0);
    EXPECT_EQ(c[1], 2.0);
    EXPECT_EQ(c[2], 3.0);
    EXPECT_EQ(q.getPointName(), "");
}

struct SwapCase { bool xy, xz, yz; double x, y, z; };

class KelPoint3DSwap : public ::testing::TestWithParam<SwapCase> {};

TEST_P(KelPoint3DSwap, FirstFlagSetDecides)
{
    const SwapCase& c = GetParam();
    KelPoint3D source(1, 2, 3);
    const std::string bytes = written(source, 1);
    KelPoint3D p;
    p.setSwapXY(c.xy);
    p.setSwapXZ(c.xz);
    p.setSwapYZ(c.yz);
    readBack(p, 1, bytes);
    EXPECT_EQ(p.getX(), c.x);
    EXPECT_EQ(p.getY(), c.y);
    EXPECT_EQ(p.getZ(), c.z);
    // The flags stay set for the next call.
    readBack(p, 1, bytes);
    EXPECT_EQ(p.getX(), c.x);
}

INSTANTIATE_TEST_SUITE_P(Flags, KelPoint3DSwap, ::testing::Values(
    SwapCase{false, false, false, 1, 2, 3}, SwapCase{true, false, false, 2, 1, 3},
    SwapCase{false, true, false, 3, 2, 1}, SwapCase{false, false, true, 1, 3, 2},
    SwapCase{true, false, true, 2, 1, 3}, SwapCase{false, true, true, 3, 2, 1}));

TEST(KelPoint3D, SetClearsTheXzAndYzFlags)
{
    KelPoint3D source(1, 2, 3);
    const std::string bytes = written(source, 1);
    KelPoint3D p;
    p.setSwapXZ(true);
    p.setSwapYZ(true);
    p.set(0, 0, 0);
    readBack(p, 1, bytes);
    EXPECT_EQ(p.getX(), 1.0);
    EXPECT_EQ(p.getZ(), 3.0);
    p.setSwapXY(true);
    p.set(std::make_tuple(0.0, 0.0, 0.0));
    readBack(p, 1, bytes);
    EXPECT_EQ(p.getX(), 2.0); // XY survives a set
}

TEST(KelPoint3D, CopyAndAssignment)
{
    KelPoint3D p(std::make_tuple(4.0, 5.0, 6.0));
    p.setPointName("S1");
    p.setDescription("survey station");
    p.setCustomAttributes({{"grade", "2.1"}});
    p.setSerialMode(1);
    const KelPoint3D copied(p);
    EXPECT_EQ(copied.getZ(), 6.0);
    EXPECT_EQ(copied.getPointName(), "");
    EXPECT_TRUE(copied.getCustomAttribute().empty());
    EXPECT_EQ(copied.getSerialMode(), 0);
    KelPoint3D assigned;
    assigned = p;
    EXPECT_EQ(assigned.getPointName(), "S1");
    EXPECT_EQ(assigned.getDescription(), "survey station");
    EXPECT_EQ(assigned.getCustomAttribute().at("grade"), "2.1");
    EXPECT_EQ(assigned.getSerialMode(), 1);
    std::unique_ptr<KelStream> fresh(p.createInstance());
    ASSERT_NE(dynamic_cast<KelPoint3D*>(fresh.get()), nullptr);
}

TEST(KelPoint3D, MovesAndRotations)
{
    KelPoint3D p(1, 2, 3);
    p.translate(1, 1, 1);
    p.scale(2, 3, 4);
    double x, y, z;
    p.get(&x, &y, &z);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 9.0);
    EXPECT_EQ(z, 16.0);

    KelPoint3D r(0, 1, 0);
    r.rotateX(90);
    EXPECT_NEAR(r.getY(), 0.0, 1e-11);
    EXPECT_NEAR(r.getZ(), 1.0, 1e-11);
    r.set(0, 0, 1);
    r.rotateY(90);
    EXPECT_NEAR(r.getX(), 1.0, 1e-11);
    EXPECT_NEAR(r.getZ(), 0.0, 1e-11);
    r.set(1, 0, 0);
    r.rotateZ(90);
    EXPECT_NEAR(r.getX(), 0.0, 1e-11);
    EXPECT_NEAR(r.getY(), 1.0, 1e-11);
    r.set(1, 0, 0);
    r.rotate(120, 1, 1, 1);
    EXPECT_NEAR(r.getX(), 0.0, 1e-11);
    EXPECT_NEAR(r.getY(), 1.0, 1e-11);
    EXPECT_NEAR(r.getZ(), 0.0, 1e-11);
    r.rotate(45, 0, 0, 0);
    EXPECT_NEAR(r.getY(), 1.0, 1e-11);
}

TEST(KelPoint3D, ShuffleMovesEachCoordinateWithinItsBounds)
{
    KelPoint3D p(10, 20, 30);
    p.shuffle(2.0);
    for (double moved : {p.getX() - 10, p.getY() - 20, p.getZ() - 30}) {
        EXPECT_GE(moved, 2.0 * 1.01 - 1e-12);
        EXPECT_LE(moved, 4.0);
    }
}

TEST(KelPoint3D, OrderIsStrictAndWeakForSortedContainers)
{
    const KelPoint3D a(1, 2, 0), b(2, 1, 0);
    EXPECT_NE(a < b, b < a); // exactly one of them
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(a < a);
    const KelPoint3D c(1, 2, 5), d(1, 3, -9), nan(NAN, 0, 0);
    EXPECT_TRUE(a < c);
    EXPECT_TRUE(c < d);
    EXPECT_TRUE(a < d);
    EXPECT_TRUE(b < nan);
    EXPECT_FALSE(nan < b);

    std::vector<KelPoint3D> points;
    for (int i = 0; i < 60; ++i)
        points.emplace_back((i * 7) % 5, (i * 3) % 4, (i * 11) % 3);
    std::set<KelPoint3D> unique(points.begin(), points.end());
    size_t distinct = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = points[j].distance(points[i]) == 0.0;
        distinct += seen ? 0 : 1;
    }
    EXPECT_EQ(unique.size(), distinct);
    std::sort(points.begin(), points.end());
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i] < points[i - 1]);
}

TEST(KelPoint3D, SegmentsLinesAndAreas)
{
    double nx, ny, nz;
    KelPoint3D::segmentPointNear(2, 2, 2, 2, 2, 2, 9, 9, 9, &nx, &ny, &nz);
    EXPECT_EQ(nx, 2.0);
    EXPECT_EQ(nz, 2.0);
    KelPoint3D::segmentPointNear(0, 0, 0, 10, 0, 0, 4, 3, 0, &nx, &ny, &nz);
    EXPECT_EQ(nx, 4.0);
    EXPECT_EQ(ny, 0.0);
    KelPoint3D::segmentPointNear(0, 0, 0, 10, 0, 0, -4, 3, 0, &nx, &ny, &nz);
    EXPECT_EQ(nx, 0.0);
    KelPoint3D::segmentPointNear(0, 0, 0, 10, 0, 0, 14, 3, 0, &nx, &ny, &nz);
    EXPECT_EQ(nx, 10.0);
    EXPECT_EQ(KelPoint3D::segmentDistance(0, 0, 0, 10, 0, 0, 14, 3, 0), 5.0);
    EXPECT_DOUBLE_EQ(KelPoint3D::segmentDistance(0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1), std::sqrt(2.0));
    EXPECT_EQ(KelPoint3D::lineDistance(0, 0, 0, 1, 0, 0, 5, 3, 100), 3.0);
    EXPECT_DOUBLE_EQ(KelPoint3D::triangleArea(0, 0, 0, 3, 0, 0, 0, 4, 7), 0.5 * std::sqrt(21 * 21 + 12 * 12.0));
    EXPECT_EQ(KelPoint3D::distance(1, 2, 3, 3, 5, 9), 7.0);
    const KelPoint3D a(1, 2, 3), b(3, 5, 9);
    EXPECT_EQ(KelPoint3D::distance(a, b), 7.0);
    EXPECT_EQ(a.distance(b), 7.0);
    EXPECT_EQ(a.distance(3, 5, 9), 7.0);
}

TEST(KelPoint3D, PlaneFrameRoundTrip)
{
    const double r = std::sqrt(0.5);
    const KelPoint3D origin(1, 2, 3), u(r, r, 0), v(0, 0, 1);
    double s, t;
    KelPoint3D::create2D(origin, u, v, 3, 4, 8, &s, &t);
    EXPECT_NEAR(s, 4 * r, 1e-15);
    EXPECT_NEAR(t, 5.0, 1e-15);
    double x, y, z;
    KelPoint3D::create3D(origin, u, v, s, t, &x, &y, &z);
    EXPECT_NEAR(x, 3.0, 1e-14);
    EXPECT_NEAR(y, 4.0, 1e-14);
    EXPECT_NEAR(z, 8.0, 1e-14);
}

// ---- ZRMP_POINT3D ---------------------------------------------------------------

TEST(ZRMP_POINT3D, DescendingOrderAndExactEquality)
{
    ZRMP_POINT3D a, b;
    EXPECT_EQ(a.tag, 0);
    a.x = 1;
    b.y = 5;
    b.z = 5;
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);
    ZRMP_POINT3D c = a;
    c.tag = 9;
    EXPECT_TRUE(a == c);
    EXPECT_FALSE(a < c);
    c.z = NAN;
    EXPECT_FALSE(c == c);
    std::set<ZRMP_POINT3D> s;
    for (int i = 0; i < 5; ++i) {
        ZRMP_POINT3D p;
        p.x = i % 3;
        p.y = i;
        s.insert(p);
    }
    EXPECT_EQ(s.begin()->x, 2.0); // from the greatest x downward
}

TEST(ZRMP_POINT3D, ArraysListsAndDistances)
{
    ZRMP_POINT3D p;
    const double in[3] = {1, 2, 3};
    p.fromTab(in);
    double out[3];
    p.toTab(out);
    EXPECT_EQ(out[2], 3.0);
    std::vector<double> list = {9};
    p.pushTo(list);
    EXPECT_EQ(list, (std::vector<double>{9, 1, 2, 3}));
    ZRMP_POINT3D q;
    q.x = 3, q.y = 5, q.z = 9;
    EXPECT_EQ(p.distance(q), 7.0);
    EXPECT_EQ(p.distance(3, 5, 9), 7.0);
    const double t[3] = {3, 5, 9};
    EXPECT_EQ(p.distance(t), 7.0);
    EXPECT_EQ(p.distance(std::make_tuple(3.0, 5.0, 9.0)), 7.0);
}
