#include "polygons/KelPolyLine.h"

#include "objects/KelTransformation.h"
#include "objects/KelValue.h"
#include "polygons/KelNearestPoint.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

struct P {
    double x, y, z;
    int32_t tag = 0;
};

KelPolyLine line(std::initializer_list<P> points)
{
    KelPolyLine l;
    for (const P& p : points)
        l.addPoint(p.x, p.y, p.z, p.tag, nullptr, true);
    return l;
}

std::vector<std::array<double, 3>> coords(const KelPolyLine& l)
{
    std::vector<std::array<double, 3>> out;
    for (int32_t i = 0; i < l.size(); ++i) {
        std::array<double, 3> p{};
        l.getPoint(i, &p[0], &p[1], &p[2]);
        out.push_back(p);
    }
    return out;
}

} // namespace

TEST(KelPolyLine, DuplicatesRefusedUnlessTagDiffers)
{
    KelPolyLine l;
    EXPECT_TRUE(l.addPoint(1, 2, 3, 0));
    EXPECT_FALSE(l.addPoint(1, 2, 3, 0));
    EXPECT_TRUE(l.addPoint(1, 2, 3, 5));
    EXPECT_FALSE(l.addPoint(1, 2, 3, 5));
    EXPECT_EQ(l.size(), 2);
    EXPECT_TRUE(l.addPoint(1, 2, 3, 0, nullptr, true));
    EXPECT_EQ(l.size(), 3);
}

TEST(KelPolyLine, InfoRecordsFollowThePoints)
{
    KelPolyLine l(new KelValue(static_cast<int32_t>(7)));
    for (int i = 0; i < 3; ++i)
        l.addPoint(i, 0, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(static_cast<KelValue*>(l.getInfo(i))->getLong(), 7);
    l.addPoint(3, 0, 0);
    l.setPrototype(new KelValue(static_cast<int32_t>(9)));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<KelValue*>(l.getInfo(i))->getLong(), 9);
    KelPolyLine empty(l);
    EXPECT_EQ(empty.size(), 0);
    ASSERT_NE(empty.getPrototype(), nullptr);
}

TEST(KelPolyLine, DelFirstRemovesTheLastPointDelLastTheFirst)
{
    auto a = line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    a.delFirst();
    EXPECT_EQ(coords(a).back()[0], 1);
    auto b = line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    b.delLast();
    EXPECT_EQ(coords(b).front()[0], 1);
}

TEST(KelPolyLine, StreamRoundTripWithTagsAndInfo)
{
    for (int mode : {0, 1, 2}) {
        KelPolyLine source(new KelValue(static_cast<int32_t>(0)));
        KelValue info(static_cast<int32_t>(42));
        source.addPoint(1, 2, 3, 10, &info);
        source.addPoint(4, 5, 6, -1);
        source.setSerialMode(mode);
        std::stringstream stream;
        source.serialize(&stream, false, true);
        KelPolyLine target(new KelValue(static_cast<int32_t>(0)));
        target.setSerialMode(mode);
        target.serialize(&stream, true, true);
        ASSERT_EQ(target.size(), 2) << mode;
        EXPECT_EQ(target.getTag(0), 10);
        EXPECT_EQ(target.getTag(1), -1);
        EXPECT_EQ(static_cast<KelValue*>(target.getInfo(0))->getLong(), 42) << mode;
        EXPECT_EQ(coords(target)[1][2], 6);
    }
}

TEST(KelPolyLine, LengthsAndPointsAlong)
{
    auto sq = line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_DOUBLE_EQ(sq.length(true), 4);
    EXPECT_DOUBLE_EQ(sq.length(false), 3);
    EXPECT_EQ(line({{1, 1, 1}}).length(true), 0);

    auto l = line({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    double x = -1, y = -1, z = -1;
    l.getPoint(1.5, &x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 0.5);
    l.getPoint(2.000005, &x, &y, &z);
    EXPECT_NEAR(y, 1.000005, 1e-12);
    x = y = -1;
    l.getPoint(2.1, &x, &y, &z);
    EXPECT_EQ(x, -1);
}

struct DensifyCase {
    double end;
    std::vector<double> inserted;
};

class KelPolyLineDensify : public ::testing::TestWithParam<DensifyCase> {};

TEST_P(KelPolyLineDensify, InsertsTaggedPointsAndUndensifyRestores)
{
    auto l = line({{0, 0, 0}, {GetParam().end, 0, 0}});
    l.densify(1.0, false);
    const auto c = coords(l);
    ASSERT_EQ(c.size(), GetParam().inserted.size() + 2);
    for (size_t i = 0; i < GetParam().inserted.size(); ++i) {
        EXPECT_DOUBLE_EQ(c[i + 1][0], GetParam().inserted[i]);
        EXPECT_EQ(l.getTag(static_cast<int32_t>(i + 1)), -1);
    }
    l.undensify();
    const auto back = coords(l);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1][0], GetParam().end);
}

INSTANTIATE_TEST_SUITE_P(Remainders, KelPolyLineDensify,
                         ::testing::Values(DensifyCase{3.1, {1, 2}}, DensifyCase{3.5, {1, 2, 3}}));

TEST(KelPolyLine, CleanKeepsEveryFourthHalfStepPoint)
{
    KelPolyLine l;
    for (int i = 0; i <= 12; ++i)
        l.addPoint(0.5 * i, 0, 0);
    l.cleanPolyLine(0.6, 2.0);
    const auto c = coords(l);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_DOUBLE_EQ(c[1][0], 2.0);
    EXPECT_DOUBLE_EQ(c[3][0], 6.0);
}

TEST(KelPolyLine, SplineEndsOnTheControlPoints)
{
    auto l = line({{0, 0, 0}, {4, 0, 0}});
    KelPolyLine out;
    l.spline(3, &out);
    const auto c = coords(out);
    ASSERT_EQ(c.size(), 4u);
    EXPECT_DOUBLE_EQ(c.front()[0], 0);
    EXPECT_DOUBLE_EQ(c.back()[0], 4);
    for (const auto& p : c)
        EXPECT_DOUBLE_EQ(p[1], 0);
}

TEST(KelPolyLine, Extractions)
{
    auto l = line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    KelPolyLine out;
    l.extractSegment(0.2, 0.4, &out);
    auto c = coords(out);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_DOUBLE_EQ(c[0][0], 0.2);
    EXPECT_DOUBLE_EQ(c[1][0], 0.4);
    l.extractSegment(0.5, 5.0, &out);
    EXPECT_EQ(out.size(), 0);

    auto five = line({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    five.extractSegment(2, &out);
    c = coords(out);
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0][0], 2);
    EXPECT_EQ(c[3][0], 0);

    KelPolyLine exploded;
    KelPolyLine::explodeLine(0, 0, 0, 1, 1, 1, 1, &exploded);
    EXPECT_EQ(exploded.size(), 0);
    KelPolyLine::explodeLine(2, 2, 2, 2, 2, 2, 3, &exploded);
    EXPECT_EQ(exploded.size(), 1);
}

TEST(KelPolyLine, JoinsAtCommonTaggedEnds)
{
    const P A{0, 0, 0}, B{1, 0, 0}, C{1, 0, 0}, D{2, 0, 0};
    auto ab = line({{A.x, A.y, A.z, 5}, {B.x, B.y, B.z, 7}});
    ab.addPoints(line({{C.x, C.y, C.z, 7}, {D.x, D.y, D.z, 9}}));
    auto c = coords(ab);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2][0], 2);

    auto ab2 = line({{0, 0, 0, 5}, {1, 0, 0, 7}});
    ab2.addPoints(line({{2, 0, 0, 9}, {1, 0, 0, 7}}));
    c = coords(ab2);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[2][0], 2);

    auto ab3 = line({{0, 0, 0, 5}, {1, 0, 0, 0}});
    ab3.addPoints(line({{5, 5, 5, 5}, {3, 0, 0, 8}}));
    c = coords(ab3);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0][0], 1);
    EXPECT_EQ(c[1][0], 0);
    EXPECT_EQ(c[2][0], 3);
}

TEST(KelPolyLine, ToPolygonKeepsPoints)
{
    auto l = line({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    auto polygon = l.createPolygon();
    EXPECT_EQ(polygon->size(), 3);
    EXPECT_FALSE(polygon->isClosed());
}

TEST(KelNearestPoint, RadiusAndNearestQueries)
{
    KelNearestPoint index;
    EXPECT_TRUE(index.findPoints(0.0, 0.0, 0.0, 1.0).empty());
    index.addPoint(0, 0, 0);
    index.addPoint(1, 0, 0);
    index.addPoint(3, 0, 0);
    EXPECT_EQ(index.findPoints(0.9, 0, 0, 0.5), (std::vector<int32_t>{1}));
    EXPECT_EQ(index.findPoints(0.9, 0, 0, 1.5), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(index.findPoints(0.9, 0, 0, -2), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(index.findPoints(0.9, 0, 0, -10), (std::vector<int32_t>{1, 0, 2}));
    EXPECT_TRUE(index.findPoints(0.9, 0, 0, 0).empty());
    int32_t i = -1;
    const ZRMP_POINT3D p = index.findNearestPoint(2.9, 0, 0, &i);
    EXPECT_EQ(i, 2);
    EXPECT_EQ(p.x, 3);
    index.addPoint(2.95, 0, 0);
    index.findNearestPoint(2.9, 0, 0, &i);
    EXPECT_EQ(i, 3);
    KelNearestPoint copy(index);
    EXPECT_EQ(copy.findPoints(0.9, 0, 0, -1), (std::vector<int32_t>{1}));
}

TEST(KelPolyLine, TransformKeepsTagsAndLeavesTheSourceAlone)
{
    auto l = line({{1, 0, 0, 10}, {2, 0, 0, 0}});
    KelTransformation turn(true);
    turn.rotate(90, 0, 0);
    KelPolyLine out;
    l.transform(turn, &out);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.getTag(0), 10);
    const auto c = coords(out);
    EXPECT_NEAR(std::fabs(c[1][1]), 2, 1e-9);
    EXPECT_NEAR(c[1][0], 0, 1e-9);
    EXPECT_EQ(coords(l)[1][0], 2);
}

TEST(KelPolyLine, ReaderWithPrototypeFillsInfoForARecordWithoutIt)
{
    KelPolyLine plain;
    plain.addPoint(1, 0, 0);
    plain.addPoint(2, 0, 0);
    std::stringstream stream;
    plain.serialize(&stream, false, true);
    KelPolyLine reader(new KelValue(static_cast<int32_t>(3)));
    for (int i = 0; i < 5; ++i)
        reader.addPoint(i, 1, 1);
    reader.serialize(&stream, true, true);
    ASSERT_EQ(reader.size(), 2);
    ASSERT_NE(reader.getInfo(1), nullptr);
    EXPECT_EQ(static_cast<KelValue*>(reader.getInfo(1))->getLong(), 3);
    EXPECT_EQ(reader.getInfo(2), nullptr);
}
