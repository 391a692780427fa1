#include "objects/KelMetaTransformation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Polyline = std::vector<ZRMP_POINT3D>;

ZRMP_POINT3D point(double x, double y, double z)
{
    ZRMP_POINT3D p;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

// Opens the protected steps the conversions are built from.
class MetaProbe : public KelMetaTransformation {
public:
    using KelMetaTransformation::findCoordinates;
    using KelMetaTransformation::getCellReferential;
    using KelMetaTransformation::invCoordinates;
};

// Half circles of radius 50 in the x-z plane of sections y = 10 c, c = 0 .. 6.
std::vector<Polyline> halfCircles()
{
    std::vector<Polyline> lines;
    for (int c = 0; c < 7; ++c) {
        Polyline line;
        for (int k = 0; k <= 36; ++k) {
            const double a = 3.141592653589793 * k / 36.0;
            line.push_back(point(50.0 * std::cos(a), 10.0 * c, 50.0 * std::sin(a)));
        }
        lines.push_back(line);
    }
    return lines;
}

double distance3(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

TEST(KelMetaTransformation, RefusesAnEmptyList)
{
    KelMetaTransformation meta;
    EXPECT_FALSE(meta.setPolylines({}));
    EXPECT_TRUE(meta.getOrthoLines().empty());
    // Without a grid the conversions answer zeros rather than reading anything.
    double x = 0, y = 0, z = 0;
    meta.worldToNew(5, 5, 5, &x, &y, &z);
    EXPECT_EQ(x, 0.0);
    meta.newToWorld(1.5, 0.5, 0, &x, &y, &z);
    EXPECT_EQ(y, 0.0);
}

TEST(KelMetaTransformation, ChainsParallelLinesFromAnEnd)
{
    // Given as middle, left, right.
    const std::vector<Polyline> lines = {{point(0, 0, 0), point(0, 10, 0)},
                                         {point(-5, 0, 0), point(-5, 10, 0)},
                                         {point(5, 0, 0), point(5, 10, 0)}};
    KelMetaTransformation meta;
    ASSERT_TRUE(meta.setPolylines(lines));
    const auto& chain = meta.getPolylines();
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0][0].x, -5.0);
    EXPECT_EQ(chain[1][0].x, 0.0);
    EXPECT_EQ(chain[2][0].x, 5.0);
    // One row per polyline, at t = 0, 0.5 and 1.
    const auto rows = meta.getOrthoLines();
    ASSERT_EQ(rows.size(), 3u);
    const double t[3] = {0.0, 0.5, 1.0};
    for (int r = 0; r < 3; ++r) {
        ASSERT_EQ(rows[r].size(), 3u);
        for (int c = 0; c < 3; ++c) {
            EXPECT_DOUBLE_EQ(rows[r][c].y, 10.0 * t[r]);
            EXPECT_DOUBLE_EQ(rows[r][c].x, -5.0 + 5.0 * c);
        }
    }
}

TEST(KelMetaTransformation, RowCountFollowsThePolylineCount)
{
    for (int m : {2, 4, 7, 11}) {
        std::vector<Polyline> lines;
        for (int c = 0; c < m; ++c)
            lines.push_back({point(c, 0, 0), point(c, 3, 0), point(c, 9, 1)});
        KelMetaTransformation meta;
        ASSERT_TRUE(meta.setPolylines(lines));
        const auto rows = meta.getOrthoLines();
        ASSERT_EQ(static_cast<int>(rows.size()), m);
        // The first and the last row are the polylines' ends.
        EXPECT_EQ(rows.front()[0].y, 0.0);
        EXPECT_EQ(rows.back()[0].y, 9.0);
        EXPECT_EQ(rows.back()[0].z, 1.0);
    }
}

TEST(KelMetaTransformation, GridPointsMapToTheirIndexesAndBack)
{
    MetaProbe meta;
    ASSERT_TRUE(meta.setPolylines(halfCircles()));
    const auto rows = meta.getOrthoLines();
    ASSERT_EQ(rows.size(), 7u);
    for (int r = 0; r < 7; ++r) {
        ASSERT_EQ(rows[r].size(), 7u);
        for (int c = 0; c < 7; ++c) {
            const ZRMP_POINT3D& g = rows[r][c];
            double u = 0, v = 0, w = 0;
            meta.worldToNew(g.x, g.y, g.z, &u, &v, &w);
            EXPECT_NEAR(u, r, 1e-9) << r << " " << c;
            EXPECT_NEAR(v, c, 1e-9) << r << " " << c;
            EXPECT_NEAR(w, 0.0, 1e-9) << r << " " << c;
            double x = 0, y = 0, z = 0;
            meta.newToWorld(r, c, 0.0, &x, &y, &z);
            EXPECT_NEAR(x, g.x, 1e-9);
            EXPECT_NEAR(y, g.y, 1e-9);
            EXPECT_NEAR(z, g.z, 1e-9);
        }
    }
}

TEST(KelMetaTransformation, RowCoordinateRisesWithoutJumpsAlongAPolyline)
{
    KelMetaTransformation meta;
    const auto lines = halfCircles();
    ASSERT_TRUE(meta.setPolylines(lines));
    // Points walked along the middle half circle, finer than its vertices.
    double previous = -1.0;
    const int steps = 600;
    for (int k = 0; k <= steps; ++k) {
        const double a = 3.141592653589793 * k / steps;
        double u = 0, v = 0, w = 0;
        meta.worldToNew(50.0 * std::cos(a), 30.0, 50.0 * std::sin(a), &u, &v, &w);
        EXPECT_NEAR(v, 3.0, 1e-9) << k;
        if (k > 0) {
            EXPECT_GE(u, previous - 1e-12) << k;
            EXPECT_LT(u - previous, 6.0 / steps * 1.5) << k;
        }
        previous = u;
    }
    EXPECT_NEAR(previous, 6.0, 1e-9);
}

TEST(KelMetaTransformation, OffsetAlongTheNormalIsMeasuredInNormalUnits)
{
    MetaProbe meta;
    ASSERT_TRUE(meta.setPolylines(halfCircles()));
    for (int r : {0, 2, 5})
        for (int c : {0, 3, 5}) {
            double o[3], e1[3], e2[3], e3[3];
            ASSERT_TRUE(meta.getCellReferential(r, c, o, e1, e2, e3));
            const double n3 = std::sqrt(e3[0] * e3[0] + e3[1] * e3[1] + e3[2] * e3[2]);
            double p[3];
            for (int k = 0; k < 3; ++k)
                p[k] = o[k] + 0.4 * e1[k] + 0.6 * e2[k] + 2.0 * e3[k] / n3;
            double g[3];
            EXPECT_TRUE(meta.findCoordinates(p, g));
            EXPECT_NEAR(std::fabs(g[2]) * n3, 2.0, 1e-9) << r << " " << c;
            EXPECT_NEAR(g[0], r + 0.4, 1e-9);
            EXPECT_NEAR(g[1], c + 0.6, 1e-9);
            double back[3];
            meta.invCoordinates(g, back);
            EXPECT_LT(distance3(back, p), 1e-9);
        }
    // No cell beyond the last row or column.
    double o[3], e1[3], e2[3], e3[3];
    EXPECT_FALSE(meta.getCellReferential(6, 0, o, e1, e2, e3));
    EXPECT_FALSE(meta.getCellReferential(0, 6, o, e1, e2, e3));
    EXPECT_FALSE(meta.getCellReferential(-1, 0, o, e1, e2, e3));
}

TEST(KelMetaTransformation, FarPointGetsTheClampedCandidate)
{
    MetaProbe meta;
    ASSERT_TRUE(meta.setPolylines(halfCircles()));
    const double far[3] = {50.0, 160.0, 0.0};
    double g[3] = {-1, -1, -1};
    EXPECT_FALSE(meta.findCoordinates(far, g));
    // The border cell's candidate: the last column, clamped.
    EXPECT_NEAR(g[1], 6.0, 1e-12);
    EXPECT_GE(g[0], 0.0);
    EXPECT_LE(g[0], 1.0);
    double back[3];
    meta.invCoordinates(g, back);
    EXPECT_GT(distance3(back, far), 0.1);
    double u = 0, v = 0, w = 0;
    meta.worldToNew(far[0], far[1], far[2], &u, &v, &w);
    EXPECT_EQ(u, g[0]);
    EXPECT_EQ(v, g[1]);
    EXPECT_EQ(w, g[2]);
}

TEST(KelMetaTransformation, NonFinitePointsGetNoCell)
{
    MetaProbe meta;
    ASSERT_TRUE(meta.setPolylines(halfCircles()));
    const double nan = std::nan("");
    const double p[3] = {nan, 1.0, 2.0};
    double g[3] = {7, 7, 7};
    EXPECT_FALSE(meta.findCoordinates(p, g));
    EXPECT_EQ(g[0], 7.0);
    double x = 1, y = 1, z = 1;
    meta.newToWorld(nan, 1e300, 0.0, &x, &y, &z);
    EXPECT_TRUE(std::isnan(x));
    // A polyline without points is refused, and the earlier grid stays.
    std::vector<Polyline> lines = halfCircles();
    lines.push_back({});
    EXPECT_FALSE(meta.setPolylines(lines));
    EXPECT_EQ(meta.getOrthoLines().size(), 7u);
}

TEST(KelMetaTransformation, InverseAndCopiesConvertAlike)
{
    KelMetaTransformation meta;
    ASSERT_TRUE(meta.setPolylines(halfCircles()));
    KelMetaTransformation inverse = meta.getMetaInverse();
    EXPECT_TRUE(inverse.isInverted());
    KelMetaTransformation copy(meta);
    double a[3], b[3], c[3];
    meta.worldToNew(20.0, 25.0, 40.0, &a[0], &a[1], &a[2]);
    copy.worldToNew(20.0, 25.0, 40.0, &b[0], &b[1], &b[2]);
    inverse.newToWorld(20.0, 25.0, 40.0, &c[0], &c[1], &c[2]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a[k], b[k]);
        EXPECT_EQ(a[k], c[k]);
    }
}

TEST(KelMetaTransformation, TouchingPolylinesAreNeverNeighbours)
{
    // Lines 0 and 1 share a point: their distance is 0 and the chain cannot use it.
    const std::vector<Polyline> lines = {{point(0, 0, 0), point(0, 10, 0)},
                                         {point(0, 10, 0), point(4, 10, 0)},
                                         {point(9, 0, 0), point(9, 10, 0)}};
    KelMetaTransformation meta;
    ASSERT_TRUE(meta.setPolylines(lines));
    const auto& chain = meta.getPolylines();
    ASSERT_EQ(chain.size(), 3u);
    // Input 0, then the far line 2 (line 1 touches 0), then line 1.
    EXPECT_EQ(chain[0][0].x, 0.0);
    EXPECT_EQ(chain[0][0].y, 0.0);
    EXPECT_EQ(chain[1][0].x, 9.0);
    EXPECT_EQ(chain[2][1].x, 4.0);
}
