#include "mesh/BMBoolean.h"

#include "TestSolids.h"
#include "MeshTestTools.h"
#include "mesh/BMTriangleSplitter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <numbers>
#include <ostream>
#include <tuple>
#include <string>
#include <vector>

namespace {

using meshtest::box;
using meshtest::edges;
using meshtest::volume;

struct CubeCase {
    std::string name;
    std::function<void(BMBoolean&, BMMesh*)> op;
    double volume;
};

class CubeBooleans : public ::testing::TestWithParam<CubeCase> {};

TEST_P(CubeBooleans, GiveClosedConsistentSolids)
{
    const BMMesh a = box(0, 0, 0, 2, 2, 2);
    const BMMesh b = box(1, 1, 1, 3, 3, 3);
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh result(0.1);
    GetParam().op(boolean, &result);
    ASSERT_GT(result.size(), 0);
    EXPECT_NEAR(volume(result), GetParam().volume, 1e-6);
    const meshtest::EdgeReport report = edges(result);
    EXPECT_EQ(report.badUndirected, 0) << "every edge in exactly two triangles";
    EXPECT_EQ(report.badDirected, 0) << "neighbours run their shared edge in opposite directions";
}

INSTANTIATE_TEST_SUITE_P(
    Cubes, CubeBooleans,
    ::testing::Values(
        CubeCase{"Union", [](BMBoolean& b, BMMesh* r) { b.makeUnion(r, 0.001); }, 15.0},
        CubeCase{"Intersection", [](BMBoolean& b, BMMesh* r) { b.makeIntersect(r, 0.001); }, 1.0},
        CubeCase{"Difference", [](BMBoolean& b, BMMesh* r) { b.makeSubstract(r, 0.001); }, 7.0}),
    [](const ::testing::TestParamInfo<CubeCase>& info) { return info.param.name; });

// Solids whose faces coincide over an area. Boxes are given by their corners; the exact
// volumes follow from the overlap of the two axis-aligned boxes.
struct Box {
    double lo[3];
    double hi[3];
    double volume() const { return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]); }
};

double overlapVolume(const Box& a, const Box& b)
{
    double v = 1.0;
    for (int k = 0; k < 3; ++k) {
        v *= std::max(0.0, std::min(a.hi[k], b.hi[k]) - std::max(a.lo[k], b.lo[k]));
    }
    return v;
}

enum class Op { Union, Intersection, Difference };

struct TouchCase {
    std::string name;
    Box a;
    Box b;
    bool swap;      // B op A instead of A op B
    double degrees; // both solids turned about z
};

void PrintTo(const TouchCase& c, std::ostream* os)
{
    *os << c.name;
}

class TouchingFaces : public ::testing::TestWithParam<std::tuple<TouchCase, Op>> {};

TEST_P(TouchingFaces, GiveExactClosedSolids)
{
    const auto& [c, op] = GetParam();
    const Box& first = c.swap ? c.b : c.a;
    const Box& second = c.swap ? c.a : c.b;
    const BMMesh a = box(first.lo[0], first.lo[1], first.lo[2], first.hi[0], first.hi[1], first.hi[2],
                         c.degrees);
    const BMMesh b = box(second.lo[0], second.lo[1], second.lo[2], second.hi[0], second.hi[1],
                         second.hi[2], c.degrees);
    const double common = overlapVolume(first, second);
    double exact = 0.0;
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh result(0.1);
    switch (op) {
    case Op::Union:
        boolean.makeUnion(&result, 0.001);
        exact = first.volume() + second.volume() - common;
        break;
    case Op::Intersection:
        boolean.makeIntersect(&result, 0.001);
        exact = common;
        break;
    case Op::Difference:
        boolean.makeSubstract(&result, 0.001);
        exact = first.volume() - common;
        break;
    }
    const double v = volume(result);
    EXPECT_NEAR(v, exact, 1e-9 * std::max(first.volume(), second.volume()));
    if (exact > 0.0) {
        EXPECT_GT(v, 0.0);
    } else {
        EXPECT_EQ(result.size(), 0);
    }
    const meshtest::EdgeReport report = edges(result);
    EXPECT_EQ(report.badUndirected, 0) << "every edge in exactly two triangles";
    EXPECT_EQ(report.badDirected, 0) << "neighbours run their shared edge in opposite directions";
}

std::vector<TouchCase> touchCases()
{
    const Box cube{{0, 0, 0}, {10, 10, 10}};
    const Box shifted{{5, 0, 0}, {15, 10, 10}};
    const Box inner{{5, 2, 2}, {10, 8, 8}};
    std::vector<TouchCase> out;
    for (const bool swap : {false, true}) {
        for (const double degrees : {0.0, 30.0}) {
            const std::string tag = std::string(swap ? "Swapped" : "") + (degrees != 0.0 ? "Turned" : "");
            out.push_back({"HalfShared" + tag, cube, shifted, swap, degrees});
            out.push_back({"InnerOnFace" + tag, cube, inner, swap, degrees});
            out.push_back({"Identical" + tag, cube, cube, swap, degrees});
        }
    }
    return out;
}

std::string touchName(const ::testing::TestParamInfo<std::tuple<TouchCase, Op>>& info)
{
    const char* names[] = {"Union", "Intersection", "Difference"};
    return std::get<0>(info.param).name + names[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TouchingFaces,
    ::testing::Combine(::testing::ValuesIn(touchCases()),
                       ::testing::Values(Op::Union, Op::Intersection, Op::Difference)),
    touchName);

// Two overlapping latitude-longitude spheres: the union's volume is the two solids' volumes
// less their lens, whose analytic volume stands for that of the meshed lens. Small spheres
// have small and slim triangles that cross each other at an angle.
struct SphereUnionCase {
    double radius;
    double offset[3];
    int rings;
};

std::ostream& operator<<(std::ostream& out, const SphereUnionCase& c)
{
    return out << "radius " << c.radius << ", " << c.rings << " rings";
}

class SphereUnions : public ::testing::TestWithParam<SphereUnionCase> {};

TEST_P(SphereUnions, AreClosedAndKeepTheLens)
{
    const SphereUnionCase& c = GetParam();
    const double r = c.radius;
    const double ca[3] = {0, 0, 0};
    const BMMesh a = meshshapes::mesh(meshshapes::sphere(ca, r, c.rings, 2 * c.rings));
    const BMMesh b = meshshapes::mesh(meshshapes::sphere(c.offset, r, c.rings, 2 * c.rings));
    const double distance = std::hypot(c.offset[0], c.offset[1], c.offset[2]);
    const double lens = std::numbers::pi * (2 * r - distance) * (2 * r - distance)
                        * (distance * distance + 4 * distance * r) / (12 * distance);
    const double expected = volume(a) + volume(b) - lens;
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh result(0.1);
    boolean.makeUnion(&result, 0.001);
    EXPECT_NEAR(volume(result), expected, 1e-3 * expected);
    const meshtest::EdgeReport report = edges(result, 1e-7 * r);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
}

INSTANTIATE_TEST_SUITE_P(BMBoolean, SphereUnions,
                         ::testing::Values(SphereUnionCase{10.0, {7.0, 1e-3, 2e-3}, 60},
                                           SphereUnionCase{0.5, {0.35, 0.065, 0.035}, 60}));

TEST(BMBoolean, ThreadsGiveTheSameTrianglesInTheSameOrder)
{
    const double ca[3] = {0, 0, 0};
    const double cb[3] = {7, 1e-3, 2e-3};
    const BMMesh a = meshshapes::mesh(meshshapes::sphere(ca, 10.0, 30, 60));
    const BMMesh b = meshshapes::mesh(meshshapes::sphere(cb, 10.0, 30, 60));
    auto run = [&](int32_t threads) {
        BMBoolean boolean;
        boolean.setThreadCount(threads);
        boolean.setSources(a, b);
        BMMesh result(0.1);
        boolean.makeSubstract(&result, 0.001);
        std::vector<BMTriangle> out;
        result.getTriangles(out);
        return out;
    };
    const std::vector<BMTriangle> one = run(1);
    const std::vector<BMTriangle> four = run(4);
    ASSERT_EQ(one.size(), four.size());
    ASSERT_GT(one.size(), 0u);
    for (size_t i = 0; i < one.size(); ++i) {
        for (int k = 0; k < 9; ++k) {
            ASSERT_EQ(one[i].data()[k], four[i].data()[k]) << "triangle " << i;
        }
    }
}

TEST(BMBoolean, OperationsReuseTheCutSources)
{
    const BMMesh a = box(0, 0, 0, 2, 2, 2);
    const BMMesh b = box(1, 1, 1, 3, 3, 3);
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh sum(0.1), common(0.1), rest(0.1);
    boolean.makeUnion(&sum, 0.001);
    boolean.makeIntersect(&common, 0.001);
    boolean.makeSubstract(&rest, 0.001);
    EXPECT_NEAR(volume(sum), 15.0, 1e-6);
    EXPECT_NEAR(volume(common), 1.0, 1e-6);
    EXPECT_NEAR(volume(rest), 7.0, 1e-6);
}

TEST(BMBoolean, DisjointSources)
{
    const BMMesh a = box(0, 0, 0, 1, 1, 1);
    const BMMesh b = box(5, 5, 5, 6, 6, 6);
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh result(0.1);
    boolean.makeUnion(&result, 0.001);
    EXPECT_EQ(result.size(), 24);
    boolean.makeIntersect(&result, 0.001);
    EXPECT_EQ(result.size(), 0);
    boolean.makeSubstract(&result, 0.001);
    EXPECT_EQ(result.size(), 12);
    EXPECT_NEAR(volume(result), 1.0, 1e-9);
}

TEST(BMBoolean, SubtractedSolidInsideLeavesACavity)
{
    const BMMesh a = box(0, 0, 0, 4, 4, 4);
    const BMMesh b = box(1, 1, 1, 2, 2, 2);
    BMBoolean boolean;
    boolean.setSources(a, b);
    BMMesh result(0.1);
    boolean.makeSubstract(&result, 0.001);
    EXPECT_EQ(result.size(), 24);
    // The cavity's faces point into it, so the enclosed volume is 64 - 1.
    EXPECT_NEAR(volume(result), 63.0, 1e-9);
    EXPECT_EQ(edges(result).badDirected, 0);
}

TEST(BMBoolean, StopRequestEndsTheRun)
{
    const BMMesh a = box(0, 0, 0, 2, 2, 2);
    const BMMesh b = box(1, 1, 1, 3, 3, 3);
    BMBoolean boolean;
    bool stop = true;
    boolean.setProgressPtr(nullptr, nullptr, nullptr, &stop);
    boolean.setSources(a, b);
    BMMesh result(0.1);
    boolean.makeUnion(&result, 0.001);
    EXPECT_EQ(result.size(), 0);
}

TEST(BMBoolean, IntersectionLinesOfTwoCubes)
{
    const BMMesh a = box(0, 0, 0, 2, 2, 2);
    const BMMesh b = box(1, 1, 1, 3, 3, 3);
    BMBoolean boolean;
    boolean.setSources(a, b);
    std::vector<std::deque<double>> chains;
    boolean.makeIntersect(&chains);
    ASSERT_FALSE(chains.empty());
    // Every chain point lies on the surface of both cubes: on a face plane of each.
    auto onBox = [](double x, double y, double z, double lo, double hi) {
        const double e = 1e-6;
        const bool inside = x >= lo - e && x <= hi + e && y >= lo - e && y <= hi + e && z >= lo - e
                            && z <= hi + e;
        const bool face = std::fabs(x - lo) < e || std::fabs(x - hi) < e || std::fabs(y - lo) < e
                          || std::fabs(y - hi) < e || std::fabs(z - lo) < e || std::fabs(z - hi) < e;
        return inside && face;
    };
    double length = 0;
    for (const auto& chain : chains) {
        ASSERT_EQ(chain.size() % 3, 0u);
        for (size_t k = 0; k < chain.size(); k += 3) {
            EXPECT_TRUE(onBox(chain[k], chain[k + 1], chain[k + 2], 0, 2));
            EXPECT_TRUE(onBox(chain[k], chain[k + 1], chain[k + 2], 1, 3));
            if (k >= 3) {
                length += std::hypot(chain[k] - chain[k - 3], chain[k + 1] - chain[k - 2],
                                     chain[k + 2] - chain[k - 1]);
            }
        }
    }
    // The crossing curve runs six unit edges around the corner cube.
    EXPECT_NEAR(length, 6.0, 1e-6);
}

// Two vertical triangles crossing each other over a flat triangle: every piece must lie
// on one side of each crossing plane.
TEST(BMTriangleSplitter, PiecesLieOnOneSideOfEveryCrossingSegment)
{
    BMTriangle flat;
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {0, 10, 0};
    flat.setPoints(a, b, c);
    // Plane x = 2 and plane y = 3, both cutting through the flat triangle.
    BMTriangle wallX, wallY;
    const double x1[3] = {2, -5, -5}, x2[3] = {2, 20, -5}, x3[3] = {2, -5, 20};
    const double y1[3] = {-5, 3, -5}, y2[3] = {20, 3, -5}, y3[3] = {-5, 3, 20};
    wallX.setPoints(x1, x2, x3);
    wallY.setPoints(y1, y2, y3);
    BMTriangleSplitter splitter;
    splitter.setOriginal(flat);
    EXPECT_TRUE(splitter.addIntersector(wallX, 7));
    EXPECT_TRUE(splitter.addIntersector(wallY, -1));
    std::vector<int32_t> by;
    EXPECT_TRUE(splitter.isIntersectedBy(&by));
    EXPECT_EQ(by, std::vector<int32_t>{7});
    std::vector<BMTriangle> pieces;
    ASSERT_TRUE(splitter.getTriangulation(&pieces));
    double area = 0;
    double n0[3];
    flat.getNormal(n0);
    for (const BMTriangle& piece : pieces) {
        double p[3][3];
        piece.getPoints(p[0], p[1], p[2]);
        for (int axis : {0, 1}) {
            const double cut = axis == 0 ? 2.0 : 3.0;
            bool below = false, above = false;
            for (auto& q : p) {
                below |= q[axis] < cut - 1e-9;
                above |= q[axis] > cut + 1e-9;
            }
            EXPECT_FALSE(below && above) << "a piece straddles the cut at " << cut;
        }
        double n[3];
        piece.getNormal(n);
        EXPECT_GT(n[0] * n0[0] + n[1] * n0[1] + n[2] * n0[2], 0.0) << "pieces keep the orientation";
        area += piece.getArea();
    }
    EXPECT_NEAR(area, 50.0, 1e-9);
}

// Seven walls crossing a triangle and each other give far more corners than one node of
// the corner index holds: the pieces must still tile the triangle, keep to one side of
// every wall and share the walls' crossing points as corners.
TEST(BMTriangleSplitter, ManyCrossingWallsMeetAtSharedCorners)
{
    BMTriangle flat;
    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0}, c[3] = {0, 10, 0};
    flat.setPoints(a, b, c);
    BMTriangleSplitter splitter;
    splitter.setOriginal(flat);
    const std::vector<double> xs = {1.0, 2.0, 3.5, 4.25};
    const std::vector<double> ys = {1.5, 2.0, 3.0};
    for (double x : xs) {
        BMTriangle wall;
        const double p[3] = {x, -5, -5}, q[3] = {x, 20, -5}, r[3] = {x, -5, 20};
        wall.setPoints(p, q, r);
        EXPECT_TRUE(splitter.addIntersector(wall, -1));
    }
    for (double y : ys) {
        BMTriangle wall;
        const double p[3] = {-5, y, -5}, q[3] = {20, y, -5}, r[3] = {-5, y, 20};
        wall.setPoints(p, q, r);
        EXPECT_TRUE(splitter.addIntersector(wall, -1));
    }
    std::vector<BMTriangle> pieces;
    ASSERT_TRUE(splitter.getTriangulation(&pieces));
    double area = 0;
    std::vector<std::array<double, 3>> corners;
    for (const BMTriangle& piece : pieces) {
        double p[3][3];
        piece.getPoints(p[0], p[1], p[2]);
        for (int axis : {0, 1}) {
            for (double cut : axis == 0 ? xs : ys) {
                bool below = false, above = false;
                for (auto& q : p) {
                    below |= q[axis] < cut - 1e-9;
                    above |= q[axis] > cut + 1e-9;
                }
                EXPECT_FALSE(below && above) << "a piece straddles the wall at " << cut;
            }
        }
        for (auto& q : p) {
            corners.push_back({q[0], q[1], q[2]});
        }
        area += piece.getArea();
    }
    EXPECT_NEAR(area, 50.0, 1e-9);
    for (double x : xs) {
        for (double y : ys) {
            const bool found = std::any_of(corners.begin(), corners.end(), [&](const std::array<double, 3>& q) {
                return std::fabs(q[0] - x) < 1e-9 && std::fabs(q[1] - y) < 1e-9 && std::fabs(q[2]) < 1e-9;
            });
            EXPECT_TRUE(found) << "no piece has its corner at the crossing (" << x << ", " << y << ")";
        }
    }
}

// A small slim triangle crossed at 45 degrees: its plane-equation values stay under the
// coplanarity threshold, yet the two cross along one line, which must cut it.
TEST(BMTriangleSplitter, SmallTrianglesCrossingAtAnAngleAreCutAlongTheirLine)
{
    const double a[3] = {0, 0, 0}, b[3] = {0.01, 0, 0}, c[3] = {0, 0.01, 0};
    BMTriangle flat;
    flat.setPoints(a, b, c);
    // The plane x + z = 0.003 meets z = 0 along x = 0.003.
    const double w1[3] = {-0.007, -0.01, 0.01}, w2[3] = {0.013, -0.01, -0.01}, w3[3] = {0.003, 0.03, 0};
    BMTriangle wall;
    wall.setPoints(w1, w2, w3);
    BMTriangleSplitter splitter;
    splitter.setOriginal(flat);
    EXPECT_TRUE(splitter.addIntersector(wall, 3));
    EXPECT_FALSE(splitter.hasCoplanar());
    std::vector<BMTriangle> pieces;
    std::vector<uint8_t> crossing;
    ASSERT_TRUE(splitter.getTriangulation(&pieces, &crossing));
    double area = 0.0;
    double crossingLength = 0.0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        double p[3][3];
        pieces[i].getPoints(p[0], p[1], p[2]);
        bool below = false, above = false;
        for (auto& q : p) {
            below |= q[0] < 0.003 - 1e-12;
            above |= q[0] > 0.003 + 1e-12;
        }
        EXPECT_FALSE(below && above) << "piece " << i << " straddles the crossing";
        for (int k = 0; k < 3; ++k) {
            if (crossing[i] & (1u << k)) {
                const double* u = p[k];
                const double* v = p[(k + 1) % 3];
                EXPECT_NEAR(u[0], 0.003, 1e-12);
                EXPECT_NEAR(v[0], 0.003, 1e-12);
                crossingLength += std::fabs(v[1] - u[1]);
            }
        }
        area += pieces[i].getArea();
    }
    EXPECT_NEAR(area, 5e-5, 1e-15);
    // Each side of the line marks it once.
    EXPECT_NEAR(crossingLength, 2 * 0.007, 1e-12);
}

} // namespace

namespace {

// Two latitude-longitude spheres of radius 10 whose seam runs close to vertices and
// rings of both meshes, or whose surfaces meet at a grazing angle (small offsets).
struct NearTangentCase {
    int rings;
    double offset[3];
};

std::ostream& operator<<(std::ostream& out, const NearTangentCase& c)
{
    return out << c.rings << " rings, offset " << c.offset[0] << " " << c.offset[1] << " " << c.offset[2];
}

class NearTangentSpheres : public ::testing::TestWithParam<NearTangentCase> {};

} // namespace

// Each result is closed and consistently oriented, and the three results agree with
// each other and with the sources: union + intersection = A + B, A - B = A - intersection.
// A piece kept or dropped on the wrong side breaks these by a whole triangle's volume.
TEST_P(NearTangentSpheres, GiveClosedResultsThatAddUp)
{
    const NearTangentCase& c = GetParam();
    const double origin[3] = {0, 0, 0};
    const BMMesh a = meshshapes::mesh(meshshapes::sphere(origin, 10.0, c.rings, 2 * c.rings));
    const BMMesh b = meshshapes::mesh(meshshapes::sphere(c.offset, 10.0, c.rings, 2 * c.rings));
    BMBoolean boolean;
    boolean.setThreadCount(3);
    boolean.setSources(a, b);
    BMMesh joined(0.1);
    BMMesh common(0.1);
    BMMesh rest(0.1);
    boolean.makeUnion(&joined, 0.001);
    boolean.makeIntersect(&common, 0.001);
    boolean.makeSubstract(&rest, 0.001);
    for (const BMMesh* result : {&joined, &common, &rest}) {
        const meshtest::EdgeReport report = edges(*result);
        EXPECT_EQ(report.badUndirected, 0);
        EXPECT_EQ(report.badDirected, 0);
        EXPECT_GT(volume(*result), 0.0);
    }
    const double va = volume(a);
    const double vb = volume(b);
    const double distance = std::hypot(c.offset[0], c.offset[1], c.offset[2]);
    const double lens = std::numbers::pi * (20.0 - distance) * (20.0 - distance)
                        * (distance * distance + 40.0 * distance) / (12.0 * distance);
    EXPECT_NEAR(volume(common), lens, 5e-3 * lens);
    EXPECT_NEAR(volume(joined) + volume(common), va + vb, 1e-6 * va);
    EXPECT_NEAR(volume(rest) + volume(common), va, 1e-6 * va);
}

INSTANTIATE_TEST_SUITE_P(BMBoolean, NearTangentSpheres,
                         ::testing::Values(NearTangentCase{100, {7.0, 1e-3, 2e-3}},
                                           NearTangentCase{70, {7.0, 1.3, 0.7}},
                                           NearTangentCase{50, {7.0, 1e-3, 2e-3}},
                                           NearTangentCase{80, {3.0, 2.0, 1.0}},
                                           NearTangentCase{80, {1.0, 0.5, 0.25}},
                                           NearTangentCase{110, {0.5, 0.25, 0.125}}));
