#include "geometry/PolygonPartition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Coords = std::vector<std::pair<double, double>>;

PartitionPolygon makePolygon(const Coords& coords, int32_t firstId = 0)
{
    PartitionPolygon polygon;
    polygon.init(static_cast<int32_t>(coords.size()));
    for (size_t i = 0; i < coords.size(); ++i) {
        polygon.point(static_cast<int32_t>(i)) = {coords[i].first, coords[i].second,
                                                  firstId + static_cast<int32_t>(i)};
    }
    return polygon;
}

PartitionPolygon mirror(const PartitionPolygon& polygon)
{
    PartitionPolygon m = polygon;
    for (int32_t i = 0; i < m.count(); ++i) {
        m.point(i).x = -m.point(i).x;
    }
    return m;
}

// Ids of every piece, piece by piece.
std::vector<std::vector<int32_t>> ids(const PartitionPolygonList& list)
{
    std::vector<std::vector<int32_t>> out;
    for (const PartitionPolygon& piece : list) {
        std::vector<int32_t> row;
        for (int32_t i = 0; i < piece.count(); ++i) {
            row.push_back(piece.point(i).id);
        }
        out.push_back(row);
    }
    return out;
}

const Coords kSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const Coords kL{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const Coords kNine{{6, 8}, {4, 6}, {2, 10}, {0, 8}, {1, 5}, {3, 0}, {5, 1}, {6, 3}, {8, 0}};
const Coords kDart{{0, 0}, {2, 1}, {4, 0}, {2, 3}};
const Coords kU{{0, 0}, {3, 0}, {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

using PartitionOp = std::function<int(PolygonPartition&, PartitionPolygon*, PartitionPolygonList*)>;

struct PartitionCase {
    std::string name;
    PartitionOp op;
    Coords polygon;
    int result;
    std::vector<std::vector<int32_t>> pieces;
};

const PartitionOp kEar = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.triangulateEarClipping(in, out);
};
const PartitionOp kHM = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.convexPartitionHM(in, out);
};
const PartitionOp kMWT = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.triangulateOptimal(in, out);
};
const PartitionOp kOptimal = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.convexPartitionOptimal(in, out);
};
const PartitionOp kMonotone = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.triangulateMonotone(in, out);
};
const PartitionOp kMonotonePiece = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    return p.triangulateMonotonePiece(in, out);
};
const PartitionOp kMonotonePartition = [](PolygonPartition& p, PartitionPolygon* in, PartitionPolygonList* out) {
    PartitionPolygonList outlines{*in};
    return p.monotonePartition(&outlines, out);
};

class PolygonPartitionCases : public ::testing::TestWithParam<PartitionCase> {};

TEST_P(PolygonPartitionCases, GivesThePiecesInOrder)
{
    const PartitionCase& c = GetParam();
    PartitionPolygon polygon = makePolygon(c.polygon);
    PartitionPolygonList out;
    PolygonPartition partition;
    EXPECT_EQ(c.op(partition, &polygon, &out), c.result);
    EXPECT_EQ(ids(out), c.pieces);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, PolygonPartitionCases,
    ::testing::Values(
        PartitionCase{"EarSquare", kEar, kSquare, 1, {{3, 0, 1}, {3, 1, 2}}},
        PartitionCase{"EarL", kEar, kL, 1, {{0, 1, 2}, {0, 2, 3}, {5, 0, 3}, {5, 3, 4}}},
        PartitionCase{"HMSquare", kHM, kSquare, 1, {{0, 1, 2, 3}}},
        PartitionCase{"HML", kHM, kL, 1, {{0, 1, 2, 3}, {5, 0, 3, 4}}},
        PartitionCase{"MWTSquare", kMWT, kSquare, 1, {{0, 1, 3}, {1, 2, 3}}},
        PartitionCase{"MWTL", kMWT, kL, 1, {{0, 3, 5}, {0, 1, 3}, {3, 4, 5}, {1, 2, 3}}},
        PartitionCase{"OptimalSquare", kOptimal, kSquare, 1, {{0, 1, 2, 3}}},
        PartitionCase{"OptimalDart", kOptimal, kDart, 1, {{0, 1, 3}, {1, 2, 3}}},
        PartitionCase{"OptimalL", kOptimal, kL, 1, {{0, 3, 4, 5}, {0, 1, 2, 3}}},
        PartitionCase{"MonotoneSquare", kMonotone, kSquare, 1, {{2, 3, 1}, {1, 3, 0}}},
        PartitionCase{"MonotoneL", kMonotone, kL, 1, {{4, 5, 3}, {3, 5, 0}, {1, 3, 0}, {2, 3, 1}}},
        PartitionCase{"MonotoneNine", kMonotone, kNine, 1,
                      {{7, 1, 4}, {7, 0, 1}, {0, 7, 8}, {2, 3, 1}, {1, 3, 4}, {6, 7, 4}, {6, 4, 5}}},
        PartitionCase{"PartitionL", kMonotonePartition, kL, 1, {{0, 1, 3, 4, 5}, {2, 3, 1}}},
        PartitionCase{"PartitionNine", kMonotonePartition, kNine, 1,
                      {{0, 1, 4, 7, 8}, {2, 3, 4, 1}, {5, 6, 7, 4}}},
        PartitionCase{"PieceRefusesU", kMonotonePiece, kU, 0, {}},
        PartitionCase{"PieceRefusesL", kMonotonePiece, kL, 0, {}}),
    [](const ::testing::TestParamInfo<PartitionCase>& info) { return info.param.name; });

TEST(PolygonPartition, MonotoneTriangulatesTheUShape)
{
    PartitionPolygon polygon = makePolygon(kU);
    PartitionPolygonList out;
    PolygonPartition partition;
    ASSERT_EQ(partition.triangulateMonotone(&polygon, &out), 1);
    ASSERT_EQ(out.size(), 6u);
    double area = 0;
    for (const PartitionPolygon& t : out) {
        const PartitionPoint& a = t.point(0);
        const PartitionPoint& b = t.point(1);
        const PartitionPoint& c = t.point(2);
        const double twice = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        EXPECT_GT(twice, 0) << "triangles keep the counter-clockwise order";
        area += twice / 2;
    }
    EXPECT_DOUBLE_EQ(area, 5.0);
}

TEST(PolygonPartition, TriangleIsHandledByEveryMethod)
{
    PolygonPartition partition;
    for (const Coords& coords : {Coords{{0, 0}, {1, 0}, {0, 1}}, Coords{{0, 0}, {0, 1}, {1, 0}}}) {
        PartitionPolygon t = makePolygon(coords);
        PartitionPolygonList ear, hm, piece, mwt, opt;
        EXPECT_EQ(partition.triangulateEarClipping(&t, &ear), 1);
        EXPECT_EQ(partition.convexPartitionHM(&t, &hm), 1);
        EXPECT_EQ(partition.triangulateMonotonePiece(&t, &piece), 1);
        EXPECT_EQ(partition.triangulateOptimal(&t, &mwt), 1);
        EXPECT_EQ(partition.convexPartitionOptimal(&t, &opt), 0);
        const std::vector<std::vector<int32_t>> same{{0, 1, 2}};
        EXPECT_EQ(ids(ear), same);
        EXPECT_EQ(ids(hm), same);
        EXPECT_EQ(ids(piece), same);
        EXPECT_EQ(ids(mwt), same);
        EXPECT_TRUE(opt.empty());
    }
    PartitionPolygon ccw = makePolygon({{0, 0}, {1, 0}, {0, 1}});
    PartitionPolygon cw = makePolygon({{0, 0}, {0, 1}, {1, 0}});
    PartitionPolygonList a, b;
    EXPECT_EQ(partition.triangulateMonotone(&ccw, &a), 1);
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(partition.triangulateMonotone(&cw, &b), 0);
    EXPECT_TRUE(b.empty());
}

TEST(PolygonPartition, ClockwiseConvexFailsAndItsMirrorSucceeds)
{
    const Coords clockwise{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const std::vector<PartitionOp> ops{kEar, kHM, kMWT, kOptimal, kMonotone, kMonotonePartition};
    PolygonPartition partition;
    for (size_t k = 0; k < ops.size(); ++k) {
        PartitionPolygon polygon = makePolygon(clockwise);
        PartitionPolygonList out;
        EXPECT_EQ(ops[k](partition, &polygon, &out), 0) << "operation " << k;
        EXPECT_TRUE(out.empty()) << "operation " << k;
        PartitionPolygon mirrored = mirror(polygon);
        PartitionPolygonList mirroredOut;
        EXPECT_EQ(ops[k](partition, &mirrored, &mirroredOut), 1) << "operation " << k;
        EXPECT_FALSE(mirroredOut.empty()) << "operation " << k;
    }
}

TEST(PolygonPartition, PiecesCarryTheCallersIdsAndAppend)
{
    PartitionPolygon polygon = makePolygon(kL, 100);
    PartitionPolygonList out;
    out.push_back(makePolygon({{9, 9}}, 7));
    PolygonPartition partition;
    ASSERT_EQ(partition.convexPartitionHM(&polygon, &out), 1);
    const std::vector<std::vector<int32_t>> expected{{7}, {100, 101, 102, 103}, {105, 100, 103, 104}};
    EXPECT_EQ(ids(out), expected);
}

TEST(PolygonPartition, StrictlyConvexPolygonComesBackWhole)
{
    const Coords hexagon{{2, 0}, {4, 1}, {4, 3}, {2, 4}, {0, 3}, {0, 1}};
    PolygonPartition partition;
    for (const PartitionOp& op : {kHM, kOptimal}) {
        PartitionPolygon polygon = makePolygon(hexagon);
        PartitionPolygonList out;
        ASSERT_EQ(op(partition, &polygon, &out), 1);
        const std::vector<std::vector<int32_t>> whole{{0, 1, 2, 3, 4, 5}};
        EXPECT_EQ(ids(out), whole);
    }
}

TEST(PolygonPartition, PredicatesFollowTheirSigns)
{
    const PartitionPoint a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{2, 0, 0};
    EXPECT_TRUE(PolygonPartition::isConvexTurn(a, b, c));
    EXPECT_TRUE(PolygonPartition::isReflexTurn(a, c, b));
    EXPECT_FALSE(PolygonPartition::isConvexTurn(a, b, d));
    EXPECT_FALSE(PolygonPartition::isReflexTurn(a, b, d));
    // Touching and collinear overlap count as intersecting; a shared end does not.
    EXPECT_TRUE(PolygonPartition::segmentsIntersect(a, d, b, c));
    EXPECT_TRUE(PolygonPartition::segmentsIntersect(a, b, {0.5, 0, 0}, {3, 0, 0}));
    EXPECT_FALSE(PolygonPartition::segmentsIntersect(a, b, b, c));
    EXPECT_TRUE(PolygonPartition::isInsideTriangle(a, d, {1, 2, 0}, b));
    EXPECT_FALSE(PolygonPartition::isInsideTriangle(a, d, {1, 2, 0}, {1, -0.1, 0}));
    const PartitionPoint u = PolygonPartition::unitVector({0, 0, 0});
    EXPECT_EQ(u.x, 0.0);
    EXPECT_EQ(u.y, 0.0);
}

} // namespace
