#include "plot/KelCanvas3D.h"

#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Records every pen call so the clipping can be checked from the outside.
struct PenCall {
    char kind;  // 'M' move, 'L' line, 'W' world segment, 'C' colour
    double a, b, c, d, e, f;
};

class RecordingCanvas : public KelCanvas3D {
public:
    std::vector<PenCall> calls;

    void setClass(std::string) override {}
    void setObject(std::string) override {}
    void setPenThickness(int16_t t) override { penThickness = t; }
    void setPenStyle(int16_t s) override { penStyle = s; }
    using KelCanvas3D::setPenColor;
    void setPenColor(int16_t r, int16_t g, int16_t b) override
    {
        penColor[0] = r;
        penColor[1] = g;
        penColor[2] = b;
        calls.push_back({'C', double(r), double(g), double(b), 0, 0, 0});
    }
    using KelCanvas3D::lineTo;
    using KelCanvas3D::moveTo;
    void lineTo(double px, double py) override { calls.push_back({'L', px, py, 0, 0, 0, 0}); }
    void moveTo(double px, double py) override { calls.push_back({'M', px, py, 0, 0, 0, 0}); }
    void drawLine(double x1, double y1, double z1, double x2, double y2, double z2) override
    {
        calls.push_back({'W', x1, y1, z1, x2, y2, z2});
    }
    void setWorldOutput(bool on) { worldOutput = on; }
    using KelCanvas3D::clipLine;
    using KelCanvas3D::clipPoint;
    using KelCanvas3D::clipWithCorridorAndFrame;

    // 1:1000 metric, azimuth 0, dip 0, window 200 x 100 m, corridor +-10 m, centre at origin.
    void setFixturePage()
    {
        setPlotScale(1000, 0, true);
        setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    }
};

constexpr double kInchPerMetreAt1000 = 0.03937007874015748;

TEST(KelCanvas3D, PlotScaleInInchesPerWorldUnit)
{
    struct Case {
        double scale, exaggeration;
        bool metric;
        double sx, sy;
    };
    const Case cases[] = {{1000, 0, true, kInchPerMetreAt1000, kInchPerMetreAt1000},
                          {1000, 2, false, 0.012, 0.024},
                          {0, -1, false, 12.0, 12.0},
                          {500, 3, true, 100.0 / 2.54 / 500, 3 * 100.0 / 2.54 / 500}};
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.setPlotScale(c.scale, c.exaggeration, c.metric);
        double sx = 0, sy = 0;
        canvas.getPlotScale(&sx, &sy);
        EXPECT_NEAR(sx, c.sx, 1e-15) << c.scale;
        EXPECT_NEAR(sy, c.sy, 1e-15) << c.scale;
    }
}

TEST(KelCanvas3D, SectionAxesFollowAzimuthAndDip)
{
    // (azimuth, dip, world point) -> expected section offsets (u, v, w) from the centre.
    struct Case {
        double azimuth, dip, x, y, z, u, v, w;
    };
    const Case cases[] = {
        {0, 0, 3, 5, 7, 3, 7, -5},
        {90, 0, 3, 5, 7, -5, 7, -3},
        {0, -90, 3, 5, 7, 3, 5, 7},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        canvas.setPlotScale(1, 1);
        canvas.setSectionView(c.azimuth, c.dip, 100, 100, 0, 0, 0, 50, 50);
        double px = 0, py = 0, w = 0;
        canvas.worldToPaper(c.x, c.y, c.z, &px, &py, &w);
        // Paper = section offset + half the window at scale 1.
        EXPECT_NEAR(px - 50, c.u, 1e-6) << c.azimuth << " " << c.dip;
        EXPECT_NEAR(py - 50, c.v, 1e-6) << c.azimuth << " " << c.dip;
        EXPECT_NEAR(w, c.w, 1e-6) << c.azimuth << " " << c.dip;
        double x = 0, y = 0, z = 0;
        canvas.paperToWorld(px, py, w, &x, &y, &z);
        EXPECT_NEAR(x, c.x, 1e-9);
        EXPECT_NEAR(y, c.y, 1e-9);
        EXPECT_NEAR(z, c.z, 1e-9);
    }
}

TEST(KelCanvas3D, FixturePageFrameAndCorridor)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    double width = 0, height = 0;
    canvas.getPaperView(&width, &height);
    EXPECT_NEAR(width, 200 * kInchPerMetreAt1000, 1e-12);
    EXPECT_NEAR(height, 100 * kInchPerMetreAt1000, 1e-12);
    EXPECT_NEAR(canvas.getCorridorFront(), 10, 1e-9);
    EXPECT_NEAR(canvas.getCorridorBack(), -10, 1e-9);

    RecordingCanvas open;
    open.setPlotScale(1000, 0, true);
    open.setSectionView(0, 0, 200, 100, 0, 0, 0, 0, 0);
    EXPECT_NEAR(open.getCorridorFront(), 1e8, 1e-3);
    EXPECT_NEAR(open.getCorridorBack(), -1e8, 1e-3);
    long side = 0;
    EXPECT_TRUE(open.pointIsInside(0, 9e7, 0, &side));
}

TEST(KelCanvas3D, DipNinetyEqualsNearlyNinety)
{
    RecordingCanvas a, b;
    a.setPlotScale(1, 1);
    b.setPlotScale(1, 1);
    a.setSectionView(30, 90, 100, 100, 1, 2, 3, 5, 5);
    b.setSectionView(30, 90.0000001, 100, 100, 1, 2, 3, 5, 5);
    double pa[3], pb[3];
    a.worldToPaper(7, -4, 9, &pa[0], &pa[1], &pa[2]);
    b.worldToPaper(7, -4, 9, &pb[0], &pb[1], &pb[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pa[i], pb[i], 1e-9);
}

TEST(KelCanvas3D, ClipLineCases)
{
    struct Case {
        double x1, y1, x2, y2;
        int result;
        double ex1, ey1, ex2, ey2;
    };
    // Frame [0, 10] x [0, 5].
    const Case cases[] = {
        {1, 1, 9, 4, 3, 1, 1, 9, 4},
        {-5, 2, 5, 2, 1, 0, 2, 5, 2},
        {5, 2, 15, 2, 2, 5, 2, 10, 2},
        {-5, 2, 15, 2, 0, 0, 2, 10, 2},
        {-5, -1, -1, 7, -1, 0, 0, 0, 0},
        {2, -3, 2, 8, 0, 2, 0, 2, 5},
    };
    RecordingCanvas canvas;
    for (const Case& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        int result = 99;
        canvas.clipLine(&x1, &y1, &x2, &y2, 0, 10, 0, 5, &result);
        EXPECT_EQ(result, c.result) << c.x1 << "," << c.y1;
        if (result == -1)
            continue;
        EXPECT_NEAR(x1, c.ex1, 1e-12);
        EXPECT_NEAR(y1, c.ey1, 1e-12);
        EXPECT_NEAR(x2, c.ex2, 1e-12);
        EXPECT_NEAR(y2, c.ey2, 1e-12);
    }
}

TEST(KelCanvas3D, ClipPointWritesOnlyViolatedBounds)
{
    RecordingCanvas canvas;
    double cx = 42, cy = 42;
    EXPECT_FALSE(canvas.clipPoint(5, 5, 0, 10, 0, 10, &cx, &cy));
    EXPECT_EQ(cx, 42);
    EXPECT_TRUE(canvas.clipPoint(-1, 5, 0, 10, 0, 10, &cx, &cy));
    EXPECT_EQ(cx, 0);
    EXPECT_EQ(cy, 42);
    EXPECT_TRUE(canvas.clipPoint(5, 12, 0, 10, 0, 10, &cx, &cy));
    EXPECT_EQ(cy, 10);
    EXPECT_TRUE(canvas.clipPoint(11, -3, 0, 10, 0, 10, nullptr, &cy));
    EXPECT_EQ(cy, 0);
}

TEST(KelCanvas3D, SegmentOnFrameEdgeOrCorridorLimitIsRejected)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    // u = -100 is paper x 0; depth w = -y, so y = -10 lies on the front limit.
    EXPECT_FALSE(canvas.lineIsInside(-100, 0, -10, -100, 0, 10));
    EXPECT_FALSE(canvas.lineIsInside(-10, -10, 0, 10, -10, 0));
    EXPECT_FALSE(canvas.lineIsInside(-10, 10, 0, 10, 10, 0));
    // Touching the frame from inside is kept.
    EXPECT_TRUE(canvas.lineIsInside(-100, 0, 0, -50, 0, 0));
}

TEST(KelCanvas3D, PenPathOfVisibleAndEnteringSegments)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    canvas.moveTo(-10, 0, 0);
    EXPECT_TRUE(canvas.lineTo(0, 0, 5));
    EXPECT_TRUE(canvas.lineTo(10, 0, 0));
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].kind, 'M');
    EXPECT_EQ(canvas.calls[1].kind, 'L');
    EXPECT_EQ(canvas.calls[2].kind, 'L');

    // A segment entering through the left edge: move to the edge, line to the end.
    canvas.calls.clear();
    canvas.moveTo(-150, 0, 0);
    canvas.calls.clear();
    EXPECT_TRUE(canvas.lineTo(-50, 0, 0));
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].kind, 'M');
    EXPECT_NEAR(canvas.calls[0].a, 0, 1e-12);
    EXPECT_EQ(canvas.calls[1].kind, 'L');
    EXPECT_NEAR(canvas.calls[1].a, 50 * kInchPerMetreAt1000, 1e-12);
}

TEST(KelCanvas3D, WorldOutputClipsCorridorOnly)
{
    RecordingCanvas canvas;
    canvas.setWorldOutput(true);
    canvas.setFixturePage();
    // From beyond the left paper edge and behind the corridor (y = 20 is w = -20) to inside.
    canvas.moveTo(-150, 20, 0);
    EXPECT_TRUE(canvas.lineTo(50, 0, 0));
    ASSERT_EQ(canvas.calls.size(), 2u);
    const PenCall& w = canvas.calls[1];
    ASSERT_EQ(w.kind, 'W');
    // Shortened to the back limit y = 10, halfway along: x = -50; the end stays.
    EXPECT_NEAR(w.a, -50, 1e-6);
    EXPECT_NEAR(w.b, 10, 1e-6);
    EXPECT_NEAR(w.d, 50, 1e-6);
    EXPECT_NEAR(w.e, 0, 1e-6);
    // Both ends beyond the same frame edge: rejected.
    EXPECT_FALSE(canvas.lineIsInside(-150, 0, 0, -120, 0, 0));
}

TEST(KelCanvas3D, LineIsClippedReturnsPointsOnTheSegment)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    // Crosses the right edge (x = 100) and the back limit (y = 10).
    double x1 = 50, y1 = 0, z1 = 10, x2 = 150, y2 = 20, z2 = 30;
    bool s = true, e = false;
    ASSERT_TRUE(canvas.lineIsClipped(&x1, &y1, &z1, &s, &x2, &y2, &z2, &e));
    EXPECT_FALSE(s);
    EXPECT_TRUE(e);
    EXPECT_NEAR(x1, 50, 1e-9);
    // The end lies on the original segment (x - 50) : (y) : (z - 10) = 100 : 20 : 20.
    const double t = (x2 - 50) / 100;
    EXPECT_NEAR(y2, 20 * t, 1e-9);
    EXPECT_NEAR(z2, 10 + 20 * t, 1e-9);
    EXPECT_NEAR(x2, 100, 1e-9);

    double a = 0, b = 0, c = 0, d = 1, f = 0, g = 0;
    EXPECT_FALSE(canvas.lineIsClipped(&a, &b, &c, &s, &d, &f, &g, &e));
    EXPECT_EQ(d, 1);
}

TEST(KelCanvas3D, PointTests)
{
    struct Case {
        double x, y, z;
        bool inside;
        long side;
    };
    const Case cases[] = {
        {0, 0, 0, true, 7}, {0, 20, 0, false, 1}, {0, -20, 0, false, 2}, {150, 0, 0, false, 7}};
    RecordingCanvas canvas;
    canvas.setFixturePage();
    for (const Case& c : cases) {
        long side = 7;
        EXPECT_EQ(canvas.pointIsInside(c.x, c.y, c.z, &side), c.inside) << c.y;
        EXPECT_EQ(side, c.side) << c.y;
    }
    EXPECT_NEAR(canvas.pointDistance(0, -4, 0), 4, 1e-9);
    EXPECT_NEAR(canvas.pointDistance(0, 4, 0), -4, 1e-9);

    double x = 9, y = 9, z = 9;
    EXPECT_TRUE(canvas.linePlaneIntersection(1, -2, 3, 1, 2, 3, &x, &y, &z));
    EXPECT_NEAR(y, 0, 1e-12);
    EXPECT_NEAR(x, 1, 1e-12);
    x = 9;
    EXPECT_FALSE(canvas.linePlaneIntersection(1, 2, 3, 1, 4, 3, &x, &y, &z));
    EXPECT_EQ(x, 9);

    // A horizontal plane meets the north-facing section along the x axis.
    double dx = 0, dy = 0, dz = 0;
    canvas.planeIntersection(0, 90, 0, 0, 0, &dx, &dy, &dz);
    EXPECT_NEAR(std::fabs(dx), 1, 1e-9);
    EXPECT_NEAR(dy, 0, 1e-9);
    EXPECT_NEAR(dz, 0, 1e-9);
}

std::vector<double> blockCorners(double cx, double cy, double cz, double h)
{
    // c0 and its neighbours c1, c3, c5; c2, c4, c6 across the faces; c7 opposite.
    const double x0 = cx - h, x1 = cx + h, y0 = cy - h, y1 = cy + h, z0 = cz - h, z1 = cz + h;
    return {x0, y0, z0, x1, y0, z0, x1, y1, z0, x0, y1, z0,
            x0, y1, z1, x0, y0, z1, x1, y0, z1, x1, y1, z1};
}

TEST(KelCanvas3D, BoxCutFillsCutBox)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    EXPECT_FALSE(canvas.boxTo(std::vector<double>(23, 0), true));
    EXPECT_FALSE(canvas.boxTo(blockCorners(0, 50, 0, 5), true));

    ASSERT_TRUE(canvas.boxTo(blockCorners(0, 0, 0, 5), false));
    const double* box = canvas.getCutBox();
    const double half = 50 * kInchPerMetreAt1000;  // paper position of u = 0 and v = 0 is ...
    const double k = kInchPerMetreAt1000;
    EXPECT_NEAR(box[4], (100 - 5) * k, 1e-9);
    EXPECT_NEAR(box[5], (100 + 5) * k, 1e-9);
    EXPECT_NEAR(box[0], half - 5 * k, 1e-9);
    EXPECT_NEAR(box[1], half + 5 * k, 1e-9);
    bool anyLine = false;
    for (const PenCall& c : canvas.calls)
        anyLine = anyLine || c.kind == 'L';
    EXPECT_FALSE(anyLine);
}

TEST(KelCanvas3D, BoxCutBelowPaperOriginKeepsMaxima)
{
    // The cut lies wholly at negative paper positions: the maxima must still bound it.
    RecordingCanvas canvas;
    canvas.setPlotScale(1, 1);
    canvas.setSectionView(0, 0, 10, 10, 0, 0, 0, 5, 5);
    ASSERT_TRUE(canvas.boxTo(blockCorners(-20, 0, -20, 1), false));
    const double* box = canvas.getCutBox();
    EXPECT_NEAR(box[5], -20 + 1 + 5, 1e-9);
    EXPECT_NEAR(box[4], -20 - 1 + 5, 1e-9);
    EXPECT_NEAR(box[1], -20 + 1 + 5, 1e-9);
    EXPECT_NEAR(box[0], -20 - 1 + 5, 1e-9);
}

TEST(KelCanvas3D, Draw3DBreaksAtNegativeCodesAndColours)
{
    RecordingCanvas canvas;
    canvas.setFixturePage();
    KelPolyLine single;
    single.addPoint(0.0, 0.0, 0.0, 1);
    EXPECT_FALSE(canvas.draw3D(single, true, true, nullptr));
    EXPECT_TRUE(canvas.calls.empty());

    KelPolyLine line;
    line.addPoint(-20.0, 0.0, 0.0, 255);
    line.addPoint(-10.0, 0.0, 0.0, 255);
    line.addPoint(0.0, 0.0, 0.0, -1);
    line.addPoint(10.0, 0.0, 0.0, 65280);
    KelPolyLine drawn;
    ASSERT_TRUE(canvas.draw3D(line, true, true, &drawn));
    std::string kinds;
    for (const PenCall& c : canvas.calls)
        kinds += c.kind;
    // Move to start, red, (move/line to start), line, move at the break, green, line.
    EXPECT_EQ(kinds.find('C'), 1u);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), 'C'), 2);
    ASSERT_EQ(drawn.getCount(), 4);
    EXPECT_EQ(drawn.getTag(2), -1);
    EXPECT_EQ(drawn.getTag(3), 65280);
    double x = 0, y = 0, z = 0;
    drawn.getPoint(3, &x, &y, &z);
    EXPECT_NEAR(x, 110 * kInchPerMetreAt1000, 1e-9);
}

}  // namespace
