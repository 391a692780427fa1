#include "polygons/KelPrism.h"

#include "mesh/BMMesh.h"
#include "mesh/MeshTestTools.h"
#include "objects/KelSimpleStamp.h"
#include "objects/KelTransformation.h"
#include "objects/StreamRoundTrip.h"
#include "polygons/KelPolyLine.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace {

using PrismVec3 = std::array<double, 3>;
using Outline = std::vector<std::pair<double, double>>;

// A plane frame: origin and two orthonormal in-plane axes.
struct PrismFrame {
    const char* name;
    PrismVec3 origin;
    PrismVec3 u;
    PrismVec3 v;

    PrismVec3 at(double a, double b) const
    {
        return {origin[0] + a * u[0] + b * v[0], origin[1] + a * u[1] + b * v[1],
                origin[2] + a * u[2] + b * v[2]};
    }
    PrismVec3 normal() const
    {
        return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    }
};

const double kPrismR = std::sqrt(0.5);
const std::vector<PrismFrame> kPrismFrames = {
    {"horizontal", {2, 3, 5}, {1, 0, 0}, {0, 1, 0}},
    {"horizontal through origin", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
    {"vertical", {10, -4, 2}, {kPrismR, kPrismR, 0}, {0, 0, 1}},
    {"vertical along y", {-3, 1, 0}, {0, 1, 0}, {0, 0, 1}},
    {"inclined", {1, 2, 3}, {kPrismR, kPrismR, 0}, {-0.5, 0.5, kPrismR}},
};

const Outline kPrismSquare = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
const Outline kPrismLShape = {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 5}, {0, 5}};

double prismShoelace(const Outline& xy)
{
    double a = 0;
    for (size_t i = 0; i < xy.size(); ++i) {
        const auto& p = xy[i];
        const auto& q = xy[(i + 1) % xy.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return std::fabs(a) / 2;
}

KelPrism makeTestPrism(const PrismFrame& frame, const Outline& xy, double front, double back)
{
    KelPolyLine line;
    for (const auto& [a, b] : xy) {
        const PrismVec3 p = frame.at(a, b);
        line.addPoint(p[0], p[1], p[2]);
    }
    KelPrism prism;
    prism.setThickFront(front);
    prism.setThickBack(back);
    prism.setPolyLine(line);
    return prism;
}

double prismSignedVolume(const std::vector<double>& t)
{
    double sum = 0;
    for (size_t i = 0; i + 8 < t.size(); i += 9) {
        const double* a = &t[i];
        const double* b = &t[i + 3];
        const double* c = &t[i + 6];
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
               a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6;
}

// Every directed edge appears once and its reverse once.
void expectClosedPrismSurface(const std::vector<double>& t)
{
    std::map<std::pair<PrismVec3, PrismVec3>, int> edges;
    for (size_t i = 0; i + 8 < t.size(); i += 9)
        for (int k = 0; k < 3; ++k) {
            const size_t a = i + 3 * k;
            const size_t b = i + 3 * ((k + 1) % 3);
            ++edges[{PrismVec3{t[a], t[a + 1], t[a + 2]}, PrismVec3{t[b], t[b + 1], t[b + 2]}}];
        }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1);
        auto back = edges.find({edge.second, edge.first});
        ASSERT_NE(back, edges.end());
        EXPECT_EQ(back->second, 1);
    }
}

} // namespace

TEST(KelPrism, UnitSquareAtHeightFive)
{
    KelPrism prism = makeTestPrism(kPrismFrames[0], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 2.0);
    // PrismFrame 0 puts the square at z = 5 from (2, 3).
    KelPolygon front, back;
    prism.getFrontPolygon(&front);
    prism.getBackPolygon(&back);
    for (int i = 0; i < 4; ++i) {
        double x, y, z;
        front.getControlPoint(i, &x, &y, &z);
        EXPECT_DOUBLE_EQ(z, 6.0);
        back.getControlPoint(i, &x, &y, &z);
        EXPECT_DOUBLE_EQ(z, 3.0);
    }
    EXPECT_DOUBLE_EQ(prism.getVolume(), 3.0);
    std::vector<double> xs, ys, zs;
    ASSERT_TRUE(prism.segmentIntersectAll(2.5, 3.5, 0, 2.5, 3.5, 10, &xs, &ys, &zs));
    ASSERT_EQ(zs.size(), 2u);
    EXPECT_NEAR(zs[0], 3.0, 1e-12);
    EXPECT_NEAR(zs[1], 6.0, 1e-12);
    EXPECT_DOUBLE_EQ(xs[0], 2.5);
    xs.clear();
    ASSERT_TRUE(prism.lineIntersectAll(2.5, 3.5, 100, 2.5, 3.5, 90, &xs, &ys, &zs));
    EXPECT_NEAR(zs[0], 6.0, 1e-12);
    EXPECT_NEAR(zs[1], 3.0, 1e-12);
    std::vector<double> faces;
    prism.createFaces(&faces);
    EXPECT_EQ(faces.size(), 108u);
}

TEST(KelPrism, PlaneThroughOriginFacesAlongTheNormal)
{
    KelPrism prism = makeTestPrism(kPrismFrames[1], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 0.0);
    KelPolygon outline;
    prism.getPolygon(&outline);
    double a, b, c, d;
    outline.plane(&a, &b, &c, &d);
    EXPECT_EQ(d, 0.0);
    KelPolygon front;
    prism.getFrontPolygon(&front);
    double x, y, z;
    front.getControlPoint(0, &x, &y, &z);
    EXPECT_DOUBLE_EQ(z, c);
}

TEST(KelPrism, FacesCloseAConsistentlyOrientedSolid)
{
    for (const PrismFrame& frame : kPrismFrames)
        for (const Outline* xy : {&kPrismSquare, &kPrismLShape})
            for (bool reversed : {false, true}) {
                SCOPED_TRACE(std::string(frame.name) + (xy == &kPrismSquare ? " square" : " L") +
                             (reversed ? " reversed" : ""));
                Outline outline = reversed ? Outline(xy->rbegin(), xy->rend()) : *xy;
                KelPrism prism = makeTestPrism(frame, outline, 1.5, 0.75);
                std::vector<double> faces = {1.0};
                prism.createFaces(&faces);
                faces.erase(faces.begin());
                expectClosedPrismSurface(faces);
                EXPECT_NEAR(prism.getVolume(), prismShoelace(outline) * 2.25, 1e-9);
                // Outward winding gives the positive enclosed volume.
                EXPECT_NEAR(prismSignedVolume(faces), prism.getVolume(), 1e-9);
            }
}

TEST(KelPrism, InsideTestAgreesWithTheMeshInsideTest)
{
    std::mt19937 random(7);
    int checked = 0;
    int inside = 0;
    for (const PrismFrame& frame : {kPrismFrames[0], kPrismFrames[2], kPrismFrames[4]}) {
        SCOPED_TRACE(frame.name);
        const double front = 1.25, back = 0.5;
        KelPrism prism = makeTestPrism(frame, kPrismLShape, front, back);
        std::vector<double> faces;
        prism.createFaces(&faces);
        BMMesh mesh(0.1);
        for (size_t i = 0; i + 8 < faces.size(); i += 9) {
            BMTriangle t;
            t.setPoints(&faces[i]);
            mesh.addTriangle(t);
        }
        KelPolygon outline;
        prism.getPolygon(&outline);
        double pa, pb, pc, pd;
        outline.plane(&pa, &pb, &pc, &pd);
        const double f = pd > 0 ? -1.0 : 1.0;
        const PrismVec3 n = frame.normal();
        // Depth along the front direction of a frame point.
        const double sign = f * (pa * n[0] + pb * n[1] + pc * n[2]);
        std::uniform_real_distribution<double> inPlane(-1.0, 7.0);
        std::uniform_real_distribution<double> depth(-1.5, 2.5);
        for (int k = 0; k < 3334; ++k) {
            const double a = inPlane(random), b = inPlane(random), w = depth(random);
            // Off the surface: away from both caps and from the outline's edges.
            double edge = 1e9;
            for (size_t i = 0; i < kPrismLShape.size(); ++i) {
                const auto& p = kPrismLShape[i];
                const auto& q = kPrismLShape[(i + 1) % kPrismLShape.size()];
                const double dx = q.first - p.first, dy = q.second - p.second;
                double t = ((a - p.first) * dx + (b - p.second) * dy) / (dx * dx + dy * dy);
                t = std::clamp(t, 0.0, 1.0);
                edge = std::min(edge, std::hypot(a - p.first - t * dx, b - p.second - t * dy));
            }
            const double s = w * sign;
            if (edge < 1e-3 || std::fabs(s - front) < 1e-3 || std::fabs(s + back) < 1e-3)
                continue;
            const PrismVec3 p = frame.at(a, b);
            const double x = p[0] + w * n[0], y = p[1] + w * n[1], z = p[2] + w * n[2];
            const bool ours = prism.isInsideVector(x, y, z);
            EXPECT_EQ(ours, mesh.isInsideVector(x, y, z, 1e-6)) << a << ' ' << b << ' ' << w;
            ++checked;
            inside += ours;
        }
    }
    EXPECT_GT(checked, 9900);
    EXPECT_GT(inside, 1000);
}

TEST(KelPrism, BoxAndSphereFollowThicknessSheetAndMoves)
{
    KelPrism prism = makeTestPrism(kPrismFrames[0], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 2.0);
    double minZ, maxZ;
    prism.getBox(nullptr, nullptr, nullptr, nullptr, &minZ, &maxZ);
    EXPECT_DOUBLE_EQ(minZ, 3.0);
    EXPECT_DOUBLE_EQ(maxZ, 6.0);
    prism.setThickFront(10.0);
    prism.getBox(nullptr, nullptr, nullptr, nullptr, &minZ, &maxZ);
    EXPECT_DOUBLE_EQ(maxZ, 15.0);
    EXPECT_DOUBLE_EQ(prism.getVolume(), 12.0);
    // A line through the new front part only: the sphere test must not reject it.
    std::vector<double> xs, ys, zs;
    EXPECT_TRUE(prism.lineIntersectAll(-100, 3.5, 14, 100, 3.5, 14, &xs, &ys, &zs));
    EXPECT_EQ(xs.size(), 2u);

    KelSimpleStamp sheet;
    prism.getStamp(&sheet, nullptr);
    sheet.setProperty("thickback", 4.0);
    prism.setByStamp(sheet);
    prism.getBox(nullptr, nullptr, nullptr, nullptr, &minZ, &maxZ);
    EXPECT_DOUBLE_EQ(minZ, 1.0);

    prism.translate(20.0);
    double cz, radius;
    prism.getSphere(nullptr, nullptr, &cz, &radius);
    prism.getBox(nullptr, nullptr, nullptr, nullptr, &minZ, &maxZ);
    // The outline at z = 5 moves 20 along its normal, up or down.
    EXPECT_NEAR(std::fabs(minZ - 1.0), 20.0, 1e-9);
    EXPECT_NEAR(cz, (minZ + maxZ) / 2, 1e-9);
    const double mid = cz;
    EXPECT_TRUE(prism.lineIntersectAll(-100, 3.5, mid, 100, 3.5, mid, &xs, &ys, &zs));
}

TEST(KelPrism, StreamAndSheetRoundTrip)
{
    KelPrism prism = makeTestPrism(kPrismFrames[4], kPrismLShape, 1.5, 0.25);
    prism.setKey(42);
    prism.setName("  lens A\r\n");
    prism.setTag("\tore ");
    EXPECT_EQ(prism.getName(), "lens A");
    EXPECT_EQ(prism.getTag(), "ore");
    for (int32_t mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        const std::string bytes = stream_test::written(prism, mode);
        KelPrism copy;
        ASSERT_TRUE(stream_test::readBack(copy, mode, bytes));
        EXPECT_EQ(copy.getKey(), 42);
        EXPECT_EQ(copy.getName(), "lens A");
        EXPECT_EQ(copy.getTag(), "ore");
        EXPECT_EQ(copy.getThickFront(), 1.5);
        EXPECT_EQ(copy.getThickBack(), 0.25);
        ASSERT_EQ(copy.size(), prism.size());
        EXPECT_NEAR(copy.getVolume(), prism.getVolume(), 1e-9);
        double a[6], b[6];
        prism.getBox(&a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
        copy.getBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(a[k], b[k], 1e-9);
        EXPECT_EQ(stream_test::written(copy, mode), stream_test::written(prism, mode));
    }

    KelSimpleStamp sheet;
    std::string title;
    prism.getStamp(&sheet, &title);
    EXPECT_EQ(title, "KelPrism_lens A");
    KelPrism other;
    other.setByStamp(sheet);
    EXPECT_EQ(other.getKey(), 42);
    EXPECT_EQ(other.getName(), "lens A");
    EXPECT_EQ(other.getTag(), "ore");
    EXPECT_EQ(other.getThickFront(), 1.5);
    EXPECT_EQ(other.getThickBack(), 0.25);
    KelPrism unnamed;
    unnamed.getStamp(&sheet, &title);
    EXPECT_EQ(title, "KelPrism_");
}

TEST(KelPrism, SmallCasesAndSections)
{
    KelPrism empty;
    EXPECT_EQ(empty.getSurface(), 0.0);
    KelPolyLine one;
    one.addPoint(1, 2, 3);
    empty.setPolyLine(one);
    EXPECT_EQ(empty.size(), 0);
    std::vector<double> faces;
    empty.createFaces(&faces);
    EXPECT_TRUE(faces.empty());
    EXPECT_FALSE(empty.isInsideVector(0, 0, 0));

    KelPrism flat = makeTestPrism(kPrismFrames[0], kPrismSquare, 0.0, 0.0);
    KelSection section = flat.getFrontSection();
    double front, back;
    section.getCorridor(&front, &back);
    EXPECT_EQ(front, 0.0001);
    EXPECT_EQ(back, 0.0001);

    // A segment that ends inside keeps one crossing and fails.
    KelPrism prism = makeTestPrism(kPrismFrames[0], {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0, 2.0);
    std::vector<double> xs, ys, zs;
    EXPECT_FALSE(prism.segmentIntersectAll(2.5, 3.5, 0, 2.5, 3.5, 4, &xs, &ys, &zs));
    ASSERT_EQ(zs.size(), 1u);
    EXPECT_NEAR(zs[0], 3.0, 1e-12);
    // A line that misses leaves the outputs as they were.
    xs = {9.0};
    EXPECT_FALSE(prism.lineIntersectAll(50, 50, 0, 50, 50, 1, &xs, &ys, &zs));
    EXPECT_EQ(xs, std::vector<double>{9.0});
}

TEST(KelPrism, TransformFillsTheTarget)
{
    KelPrism prism = makeTestPrism(kPrismFrames[0], kPrismSquare, 1.0, 2.0);
    prism.setName("p");
    prism.setTag("t");
    prism.setKey(5);
    KelTransformation shift(true);
    shift.translate(10, 0, 0);
    KelPrism target;
    prism.transform(shift, &target);
    EXPECT_EQ(target.getName(), "p");
    EXPECT_EQ(target.getTag(), "t");
    EXPECT_EQ(target.getKey(), 0);
    EXPECT_EQ(target.getThickFront(), 1.0);
    EXPECT_EQ(target.getThickBack(), 2.0);
    ASSERT_EQ(target.size(), 4);
    KelPolyLine a, b;
    prism.getPolyLine(&a);
    target.getPolyLine(&b);
    double x0, y0, z0, x1, y1, z1;
    a.getPoint(2, &x0, &y0, &z0);
    b.getPoint(2, &x1, &y1, &z1);
    double expected[3];
    shift.worldToNew(x0, y0, z0, &expected[0], &expected[1], &expected[2]);
    EXPECT_DOUBLE_EQ(x1, expected[0]);
    EXPECT_DOUBLE_EQ(y1, expected[1]);
    EXPECT_DOUBLE_EQ(z1, expected[2]);
    EXPECT_NEAR(target.getVolume(), prism.getVolume(), 1e-9);
}

TEST(KelPrism, DegenerateOutlinesGiveDefinedResults)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        std::vector<PrismVec3> points;
    };
    const std::vector<Case> cases = {
        {"two points", {{0, 0, 0}, {1, 0, 0}}},
        {"zero-length edges", {{0, 0, 1}, {0, 0, 1}, {2, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}}},
        {"collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
        {"NaN point", {{0, 0, 0}, {2, 0, 0}, {nan, 1, 0}, {0, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelPolyLine line;
        for (const auto& p : c.points)
            line.addPoint(p[0], p[1], p[2], 0, nullptr, true);
        KelPrism prism;
        prism.setThickFront(1.0);
        prism.setThickBack(1.0);
        prism.setPolyLine(line);
        std::vector<double> faces;
        prism.createFaces(&faces);
        EXPECT_EQ(faces.size() % 9, 0u);
        prism.isInsideVector(0.5, 0.5, 0.5);
        std::vector<double> xs, ys, zs;
        prism.segmentIntersectAll(0.5, 0.5, -5, 0.5, 0.5, 5, &xs, &ys, &zs);
        EXPECT_EQ(xs.size(), zs.size());
        prism.getVolume();
    }
    // Repeated points are cleaned away: the square of side 2 keeps its volume.
    KelPolyLine line;
    for (const auto& p : cases[1].points)
        line.addPoint(p[0], p[1], p[2], 0, nullptr, true);
    KelPrism square;
    square.setThickFront(1.0);
    square.setThickBack(0.5);
    square.setPolyLine(line);
    EXPECT_EQ(square.size(), 4);
    EXPECT_NEAR(square.getVolume(), 6.0, 1e-12);
    std::vector<double> faces;
    square.createFaces(&faces);
    expectClosedPrismSurface(faces);
}
