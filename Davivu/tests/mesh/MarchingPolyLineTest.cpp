#include "mesh/MarchingPolyLine.h"

#include "MeshTestTools.h"
#include "mesh/BMMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using PolyPoints = std::vector<MarchingPolyLine::Point>;

double capsuleVolume(double length, double r)
{
    return std::numbers::pi * r * r * length + 4.0 / 3.0 * std::numbers::pi * r * r * r;
}

TEST(MarchingPolyLine, PolylineQueries)
{
    MarchingPolyLine::Polyline line;
    line.set({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, "main");
    double a[3], b[3];
    line.getExtremities(a, b);
    EXPECT_EQ(b[1], 10.0);
    const double p[3] = {12, 4, 0};
    int32_t segment = -1;
    EXPECT_DOUBLE_EQ(line.distance(p, &segment), 2.0);
    EXPECT_EQ(segment, 1);
    const auto first = line.findCloser(p, 0);
    const auto second = line.findCloser(p, 1);
    const auto beyond = line.findCloser(p, 7);
    EXPECT_EQ(first.segment, 1);
    EXPECT_DOUBLE_EQ(first.point[1], 4.0);
    EXPECT_EQ(second.segment, 0);
    EXPECT_DOUBLE_EQ(second.distance, std::sqrt(4.0 + 16.0));
    EXPECT_EQ(beyond.segment, 1);
    const double near[3] = {5, 0.05, 0};
    const double off[3] = {5, 0.2, 0};
    EXPECT_TRUE(line.touch(near));
    EXPECT_FALSE(line.touch(off));
    MarchingPolyLine::Polyline lone;
    lone.set({{1, 1, 1}}, "x");
    EXPECT_EQ(lone.distance(p, &segment), 1e60);
    EXPECT_FALSE(lone.touch(p));
    double x, y, z;
    EXPECT_FALSE(line.getPoint(3, &x, &y, &z));
    EXPECT_FALSE(line.getPoint(-1, &x, &y, &z));
    EXPECT_TRUE(line.getPoint(2, &x, &y, &z));
    EXPECT_EQ(x, 10.0);
}

TEST(MarchingPolyLine, GuidesTagTheTouchingVertices)
{
    MarchingPolyLine object;
    object.addPolyLine({{0, 0, 0}, {100, 0, 0}}, "A");
    object.addPolyLine({{0, 0.05, 0}, {100, 0.05, 0}}, "B"); // also touches (50, 0, 0)
    object.addPolyLine({{0, 30, 0}, {100, 30, 0}}, "C");
    // Every touching vertex is tagged; the last one touches nothing.
    object.addPolyLine({{50, 0, 0}, {50, 30, 0}, {50, 60, 0}}, "cross");
    object.addPolyLine({{20, 30, 0}, {20, 0.5, 0}}, "Cross"); // a main polyline
    object.createGuides();
    ASSERT_EQ(object.getCross().size(), 1u);
    const auto& guide = object.getCross()[0];
    const auto v0 = guide.getPoint(0);
    const auto v1 = guide.getPoint(1);
    const auto v2 = guide.getPoint(2);
    ASSERT_EQ(v0.size(), 4u);
    EXPECT_EQ(v0[3], 1.0); // the later of A and B
    ASSERT_EQ(v1.size(), 4u);
    EXPECT_EQ(v1[3], 2.0);
    EXPECT_EQ(v2.size(), 3u);
}

TEST(MarchingPolyLine, ValuesAroundOneAndTwoPolylines)
{
    MarchingPolyLine object;
    object.addPolyLine({{0, 0, 0}, {100, 0, 0}}, "A");
    object.addPolyLine({{0, 30, 0}, {100, 30, 0}}, "B");
    object.addPolyLine({{50, 0, 0}, {50, 30, 0}}, "cross");
    object.addPolyLine({{80, 0, 0}, {90, 0, 0}}, "cross");
    object.createGuides();
    // The radius starts at 0: values are distances.
    EXPECT_NEAR(object.value(50, 10, 4), 4.0, 1e-9);  // above the sheet
    EXPECT_NEAR(object.value(85, -3, 4), 5.0, 1e-9);  // tube around A only
    EXPECT_NEAR(object.value(-3, 15, 4), 5.0, 1e-9);  // beyond the sheet's end
    EXPECT_NEAR(object.value(50, 35, 0), 5.0, 1e-9);  // beyond B
    MarchingPolyLine::Polyline a;
    MarchingPolyLine::Polyline b;
    const double p[3] = {85, 1, 0};
    EXPECT_EQ(object.findLimits(p, &a, &b), 1);
    const double q[3] = {40, 1, 0};
    EXPECT_EQ(object.findLimits(q, &a, &b), 2);
    double first[3], last[3];
    a.getExtremities(first, last);
    EXPECT_EQ(first[1], 0.0);
    b.getExtremities(first, last);
    EXPECT_EQ(first[1], 30.0);
    // Without cross polylines everything is outside.
    MarchingPolyLine bare;
    bare.addPolyLine({{0, 0, 0}, {100, 0, 0}}, "A");
    EXPECT_EQ(bare.value(0, 0, 0), 1e60);
}

class MarchingCapsule : public ::testing::TestWithParam<double> {};

TEST_P(MarchingCapsule, StraightPolylineGivesAClosedCapsule)
{
    const double length = GetParam();
    MarchingPolyLine object;
    object.addPolyLine({{10, 20, 30}, {10 + length / 2, 20, 30}, {10 + length, 20, 30}}, "main");
    object.addPolyLine({{10 + length / 4, 20, 30}, {10 + length / 3, 20, 30}}, "cross");
    BMMesh mesh(0.1);
    object.makeMesh(1.0, 5.0, &mesh);
    ASSERT_GT(mesh.size(), 0);
    const auto report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
    const double expected = capsuleVolume(length, 5.0);
    EXPECT_NEAR(std::fabs(meshtest::volume(mesh)), expected, 0.03 * expected);
    double x, y, z;
    object.isopoint(&x, &y, &z);
    EXPECT_NEAR(object.value(x, y, z), 0.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Lengths, MarchingCapsule, ::testing::Values(100.0, 600.0));

TEST(MarchingPolyLine, SheetBetweenTwoPolylines)
{
    MarchingPolyLine object;
    object.addPolyLine({{0, 0, 0}, {100, 0, 0}}, "A");
    object.addPolyLine({{0, 30, 0}, {100, 30, 0}}, "B");
    object.addPolyLine({{50, 0, 0}, {50, 30, 0}}, "cross");
    BMMesh mesh(0.1);
    object.makeMesh(1.0, 5.0, &mesh);
    const double r = 5.0;
    // The rectangle grown by r: slab, half cylinders along its edges, a ball at corners.
    const double expected = 100 * 30 * 2 * r + 260 * std::numbers::pi * r * r / 2 +
                            4.0 / 3.0 * std::numbers::pi * r * r * r;
    EXPECT_EQ(meshtest::edges(mesh, 1e-6).badUndirected, 0);
    EXPECT_NEAR(std::fabs(meshtest::volume(mesh)), expected, 0.03 * expected);
}

TEST(MarchingPolyLine, RefusedInputsAddNothing)
{
    BMMesh mesh(0.1);
    MarchingPolyLine none;
    none.makeMesh(1.0, 5.0, &mesh);
    MarchingPolyLine object;
    object.addPolyLine({{0, 0, 0}, {10, 0, 0}}, "main");
    object.addPolyLine({{2, 0, 0}, {3, 0, 0}}, "cross");
    object.makeMesh(0.0, 5.0, &mesh);
    object.makeMesh(1.0, -5.0, &mesh);
    object.makeMesh(std::nan(""), 5.0, &mesh);
    EXPECT_EQ(mesh.size(), 0);
}

} // namespace
