#include "mesh/MarchingBlob.h"

#include "MeshTestTools.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double ballVolume(double r)
{
    return 4.0 / 3.0 * std::numbers::pi * r * r * r;
}

// The union of two balls of radius r with centres d apart.
double twoBallVolume(double r, double d)
{
    const double h = r - d / 2.0; // cap height of each ball inside the other
    const double cap = std::numbers::pi * h * h * (3.0 * r - h) / 3.0;
    return 2.0 * ballVolume(r) - 2.0 * cap;
}

TEST(MarchingObject, NodesSnapToTheNearestLowerOnTies)
{
    struct Case {
        double cell, x, y, z;
        int32_t i, j, k;
    };
    const std::vector<Case> cases = {
        {5.0, 0, 0, 10, 1, 1, 3},   {5.0, 2.5, 0, 0, 1, 1, 1},  {5.0, 2.6, 0, 0, 2, 1, 1},
        {5.0, -2.5, 0, 0, 0, 1, 1}, {5.0, -2.6, 0, 0, 0, 1, 1}, {5.0, -2.4, 7.6, 0, 1, 3, 1},
        {1.0, 3.0, -4.0, 0.49, 4, -3, 1},
    };
    for (const Case& c : cases) {
        int32_t i = 0, j = 0, k = 0;
        MarchingObject::getBlock(c.cell, 0.0, 0.0, 0.0, c.x, c.y, c.z, &i, &j, &k);
        EXPECT_EQ(i, c.i) << c.x;
        EXPECT_EQ(j, c.j) << c.y;
        EXPECT_EQ(k, c.k) << c.z;
        double x, y, z;
        MarchingObject::getPos(c.cell, 0.0, 0.0, 0.0, i, j, k, &x, &y, &z);
        EXPECT_LE(std::fabs(x - c.x), c.cell / 2.0);
        EXPECT_LE(std::fabs(z - c.z), c.cell / 2.0);
    }
    double x, y, z;
    MarchingObject::getBlockCenter(2.0, 10.0, 20.0, 30.0, 13.2, 20.9, 29.0, &x, &y, &z);
    EXPECT_EQ(x, 14.0);
    EXPECT_EQ(y, 20.0);
    EXPECT_EQ(z, 28.0);
}

TEST(MarchingObject, SphereValues)
{
    const MarchingBlob::Sphere s(1, 2, 3, 10);
    EXPECT_EQ(s.value(1, 2, 3), -10.0);
    EXPECT_EQ(s.value(1.005, 2, 3), -10.0);
    EXPECT_DOUBLE_EQ(s.value(1, 2, 18), 5.0);
    EXPECT_EQ(s.value(std::nan(""), 2, 3), -10.0);
    double x, y, z;
    s.isopoint(&x, &y, &z);
    EXPECT_EQ(z, 13.0);
    // The start node of radius 10, cell 5 has neighbours on both sides.
    std::set<MarchingBlock> neighbours;
    MarchingBlock top;
    top.i = 1;
    top.j = 1;
    top.k = 3;
    EXPECT_TRUE(s.isGood(5.0, 1, 2, 3, top, &neighbours));
    EXPECT_EQ(neighbours.size(), 26u);
    MarchingBlock far;
    far.k = 30;
    neighbours.clear();
    EXPECT_FALSE(s.isGood(5.0, 1, 2, 3, far, &neighbours));
}

// Closed, consistently wound, and the expected volume within 3 %. The winding is the
// marching-cubes mesher's for the side below the cut-off.
void expectClosedSolid(const BMMesh& mesh, double expected)
{
    ASSERT_GT(mesh.size(), 0);
    const auto report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
    EXPECT_NEAR(std::fabs(meshtest::volume(mesh)), expected, 0.03 * expected);
}

TEST(MarchingBlob, OneSphereIsAClosedBall)
{
    MarchingBlob blob;
    blob.addSphere(3, -2, 7, 10);
    BMMesh mesh(0.1);
    blob.makeMesh(1.0, &mesh);
    expectClosedSolid(mesh, ballVolume(10));
}

TEST(MarchingBlob, OverlappingSpheresMeshTheirUnion)
{
    struct Case {
        double d;
        std::vector<std::array<double, 3>> centres;
    };
    // Centres 12 apart side by side and stacked; in the last case the first sphere's
    // top lies inside the other sphere.
    const std::vector<Case> cases = {
        {12, {{0, 0, 0}, {12, 0, 0}}},
        {12, {{0, 0, 0}, {0, 0, 12}}},
        {12, {{0, 0, 12}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        MarchingBlob blob;
        for (const auto& p : c.centres)
            blob.addSphere(p[0], p[1], p[2], 10.0);
        BMMesh mesh(0.1);
        blob.makeMesh(1.0, &mesh);
        expectClosedSolid(mesh, twoBallVolume(10.0, c.d));
        // No triangle lies inside the union.
        int inside = 0;
        for (int32_t t = 0; t < mesh.size(); ++t) {
            BMTriangle tri;
            mesh.getTriangle(t, tri);
            double p[9];
            tri.getPoints(p);
            const double m[3] = {(p[0] + p[3] + p[6]) / 3, (p[1] + p[4] + p[7]) / 3,
                                 (p[2] + p[5] + p[8]) / 3};
            double value = 1e60;
            for (const auto& q : c.centres)
                value = std::min(value, std::sqrt((m[0] - q[0]) * (m[0] - q[0]) +
                                                  (m[1] - q[1]) * (m[1] - q[1]) +
                                                  (m[2] - q[2]) * (m[2] - q[2])) -
                                            10.0);
            inside += value < -0.5 ? 1 : 0;
        }
        EXPECT_EQ(inside, 0);
    }
}

TEST(MarchingBlob, SeparateSpheresGiveSeparateBalls)
{
    const std::vector<std::vector<std::array<double, 4>>> cases = {
        {{0, 0, 0, 5}},
        {{40, 0, 0, 6}},
        {{0, 0, 0, 5}, {40, 0, 0, 6}},
        {{0, 0, 0, 6}, {-40, 3, 0, 5}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        MarchingBlob blob;
        double expected = 0.0;
        for (const auto& s : cases[c]) {
            blob.addSphere(s[0], s[1], s[2], s[3]);
            expected += ballVolume(s[3]);
        }
        BMMesh mesh(0.1);
        blob.makeMesh(1.0, &mesh);
        expectClosedSolid(mesh, expected);
    }
}

TEST(MarchingBlob, RefusedInputsLeaveTheMeshAlone)
{
    for (double cell : {0.0, -1.0, std::nan("")}) {
        MarchingBlob blob;
        blob.addSphere(0, 0, 0, 5);
        BMMesh mesh(0.1);
        blob.makeMesh(cell, &mesh);
        EXPECT_EQ(mesh.size(), 0) << cell;
    }
    MarchingBlob empty;
    BMMesh mesh(0.1);
    empty.makeMesh(1.0, &mesh);
    EXPECT_EQ(mesh.size(), 0);
    // A sphere far smaller than the cell finds no good start node.
    MarchingBlob tiny;
    tiny.addSphere(0, 0, 0, 0.1);
    tiny.makeMesh(5.0, &mesh);
    EXPECT_EQ(mesh.size(), 0);
    // clear keeps nothing: a later sphere fixes a new origin.
    tiny.clear();
    tiny.addSphere(100, 0, 0, 4);
    tiny.makeMesh(1.0, &mesh);
    EXPECT_NEAR(std::fabs(meshtest::volume(mesh)), ballVolume(4), 0.05 * ballVolume(4));
}

} // namespace
