#include "mesh/MeshShapes.h"

#include "MeshTestTools.h"
#include "mesh/BMMesh.h"
#include "polygons/KelPolyLine.h"
#include "util/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

KelPolyLine tubeLine(std::initializer_list<std::array<double, 3>> points)
{
    KelPolyLine l;
    for (const auto& p : points)
        l.addPoint(p[0], p[1], p[2], 0, nullptr, true);
    return l;
}

double ngonArea(int n, double r)
{
    return 0.5 * n * r * r * std::sin(2.0 * std::numbers::pi / n);
}

// Every triangle's normal points away from the axis a-b (or beyond its ends).
int inwardTriangles(const BMMesh& mesh, const double a[3], const double b[3])
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    int inward = 0;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double p[3][3];
        t.getPoints(p[0], p[1], p[2]);
        double n[3];
        const double u[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double v[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        n[0] = u[1] * v[2] - u[2] * v[1];
        n[1] = u[2] * v[0] - u[0] * v[2];
        n[2] = u[0] * v[1] - u[1] * v[0];
        double c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = (p[0][k] + p[1][k] + p[2][k]) / 3.0;
        double s = ((c[0] - a[0]) * d[0] + (c[1] - a[1]) * d[1] + (c[2] - a[2]) * d[2]) / len2;
        const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        const double along = (n[0] * d[0] + n[1] * d[1] + n[2] * d[2]) / std::sqrt(len2);
        if (std::fabs(along) > 0.5 * nl) { // a cap: out is backwards at the start
            inward += (s < 0.5 ? -along : along) < 0.0 ? 1 : 0;
            continue;
        }
        s = std::clamp(s, 0.0, 1.0);
        double away[3];
        for (int k = 0; k < 3; ++k)
            away[k] = c[k] - (a[k] + s * d[k]);
        inward += n[0] * away[0] + n[1] * away[1] + n[2] * away[2] < 0.0 ? 1 : 0;
    }
    return inward;
}

TEST(MeshShapes, StraightTubesAreClosedOutwardPrisms)
{
    struct Case {
        std::array<double, 3> a, b;
    };
    const std::vector<Case> cases = {
        {{0, 0, 0}, {100, 0, 0}},
        {{10, 20, 30}, {10, 20, 130}},
        {{0, 0, 0}, {0, 0, -100}},
        {{5, -3, 2}, {5 + 60, -3 - 48, 2 + 64}}, // length 100
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        BMMesh mesh(0.1);
        MeshShapes shapes(&mesh);
        KelPolyLine line = tubeLine({cases[c].a, cases[c].b});
        shapes.createPolyTube(line, 5.0, true, true, 24);
        ASSERT_EQ(mesh.size(), 24 + 24 + 48) << c;
        const auto report = meshtest::edges(mesh);
        EXPECT_EQ(report.badUndirected, 0) << c;
        EXPECT_EQ(report.badDirected, 0) << c;
        EXPECT_NEAR(meshtest::volume(mesh), 100.0 * ngonArea(24, 5.0), 1e-9 * 100.0 * 78.5) << c;
        EXPECT_EQ(inwardTriangles(mesh, cases[c].a.data(), cases[c].b.data()), 0) << c;
    }
}

TEST(MeshShapes, TriangleCountsFollowResolutionAndCaps)
{
    struct Case {
        double radius, resolution;
        bool closeStart, closeEnd;
        int points;
    };
    const std::vector<Case> cases = {
        {3.0, 10, true, true, 10}, {10.0, -5, false, false, 13}, {5.0, -5, true, false, 6},
        {10.0, 7.9, false, true, 7}, {1.0, -100, true, true, 0},  {2.0, 0, true, true, 0},
        {2.0, std::nan(""), true, true, 0},
    };
    for (const Case& c : cases) {
        BMMesh mesh(0.1);
        MeshShapes shapes(&mesh);
        const double p0[3] = {0, 0, 0};
        const double p1[3] = {0, 30, 0};
        shapes.createCylinder(p0, p1, c.radius, c.closeStart, c.closeEnd, c.resolution);
        const int caps = (c.closeStart ? 1 : 0) + (c.closeEnd ? 1 : 0);
        EXPECT_EQ(mesh.size(), c.points * (2 + caps)) << c.radius << " " << c.resolution;
        if (c.points > 0 && caps == 2) {
            EXPECT_EQ(meshtest::edges(mesh).badDirected, 0);
        }
    }
}

TEST(MeshShapes, ShortPolylinesAddNothing)
{
    BMMesh mesh(0.1);
    MeshShapes shapes(&mesh);
    KelPolyLine none;
    shapes.createPolyTube(none, 5.0, true, true, 10);
    KelPolyLine one = tubeLine({{1, 2, 3}});
    shapes.createPolyTube(one, 5.0, true, true, 10);
    EXPECT_EQ(mesh.size(), 0);
    // Two equal points: no direction, but a defined result.
    KelPolyLine still = tubeLine({{1, 2, 3}, {1, 2, 3}});
    shapes.createPolyTube(still, 5.0, true, true, 10);
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double p[9];
        t.getPoints(p);
        for (double v : p)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST(MeshShapes, RingsArePerpendicularToTheirSegment)
{
    const std::vector<std::array<double, 6>> segments = {
        {0, 0, 0, 10, 0, 0}, {0, 0, 0, 0, 10, 0}, {0, 0, 0, 0, 0, 10},
        {0, 0, 0, 0, 0, -10}, {1, 2, 3, 4, -2, 15}, {0, 0, 0, -3, -4, 0},
    };
    for (const auto& s : segments) {
        double azimuth = 0.0;
        double dip = 0.0;
        Util::getDirection(s[0], s[1], s[2], s[3], s[4], s[5], &azimuth, &dip);
        const double centre[3] = {s[3], s[4], s[5]};
        const auto ring = MeshShapes::createVarioCircle({}, centre, 7.0, azimuth, dip, 12);
        ASSERT_EQ(ring.size(), 12u);
        const double d[3] = {s[3] - s[0], s[4] - s[1], s[5] - s[2]};
        const double dl = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        for (const auto& p : ring) {
            const double w[3] = {p.x - centre[0], p.y - centre[1], p.z - centre[2]};
            EXPECT_NEAR(std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]), 7.0, 1e-9);
            EXPECT_NEAR((w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dl, 0.0, 1e-8)
                << s[3] << " " << s[4] << " " << s[5];
        }
    }
}

TEST(MeshShapes, AvoidPointsDentTheRingSmoothly)
{
    const double centre[3] = {0, 0, 0};
    const int n = 20;
    const auto plain = MeshShapes::createVarioCircle({}, centre, 10.0, 30.0, 20.0, n);
    ASSERT_EQ(plain.size(), static_cast<size_t>(n));
    const size_t j = 7;
    struct Case {
        double factor; // avoid point at factor * ring point j
        bool dent;
    };
    for (const Case& c : {Case{0.4, true}, Case{3.0, false}}) {
        ZRMP_POINT3D avoid;
        avoid.x = plain[j].x * c.factor;
        avoid.y = plain[j].y * c.factor;
        avoid.z = plain[j].z * c.factor;
        const auto ring = MeshShapes::createVarioCircle({avoid}, centre, 10.0, 30.0, 20.0, n);
        ASSERT_EQ(ring.size(), static_cast<size_t>(n));
        const int e = 5; // round(20 / 4)
        for (int i = 0; i < n; ++i) {
            const double r = ring[static_cast<size_t>(i)].distance(centre);
            int k = std::abs(i - static_cast<int>(j));
            k = std::min(k, n - k);
            if (!c.dent || k > e) {
                EXPECT_NEAR(r, 10.0, 1e-9) << i;
                continue;
            }
            // The Gaussian dent toward half the avoid point's distance (2).
            const double x = 3.0 * k / e;
            const double w = std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
            EXPECT_NEAR(r, 10.0 - w * 8.0 / 0.4, 1e-9) << i;
            EXPECT_LT(r, 10.0) << i;
            // Still on the ray of the plain ring point.
            const auto& p = plain[static_cast<size_t>(i)];
            EXPECT_NEAR(ring[static_cast<size_t>(i)].x, p.x * r / 10.0, 1e-9);
        }
    }
}

} // namespace
