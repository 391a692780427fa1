#include "plot/KelCanvasDriver2D.h"
#include "plot/KelCanvasDriver3D.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

using Op = KelCanvasAbstract::Operation;

class Recorder2D : public KelCanvasDriver2D {
public:
    void setStrokeFont(bool on) { legacyFont = on; }
};

// Collects what the 3D driver hands to its writer.
class Recorder3D : public KelCanvasDriver3D {
public:
    std::vector<std::array<double, 6>> lines;
    std::vector<std::array<double, 9>> solids;

    void drawLine(double x1, double y1, double z1, double x2, double y2, double z2) override
    {
        lines.push_back({x1, y1, z1, x2, y2, z2});
    }
    void solidTriangleTo(double x1, double y1, double z1, double x2, double y2, double z2,
                         double x3, double y3, double z3) override
    {
        solids.push_back({x1, y1, z1, x2, y2, z2, x3, y3, z3});
    }

    // 1:1000 metric, azimuth 0, dip 0: depth is -y, the corridor runs from y = 10 (back)
    // to y = -10 (front).
    Recorder3D()
    {
        setPlotScale(1000, 0, true);
        setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    }
};

std::vector<double> driverBlockCorners(double cx, double cy, double cz, double half)
{
    // c0, its neighbours c1 (x), c3 (y), c5 (z), face opposites c2, c4, c6, and c7.
    const double signs[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, 1, 1},   {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}};
    std::vector<double> c;
    for (const auto& s : signs) {
        c.push_back(cx + s[0] * half);
        c.push_back(cy + s[1] * half);
        c.push_back(cz + s[2] * half);
    }
    return c;
}

double triangleArea(const double* t)
{
    const double u[3] = {t[3] - t[0], t[4] - t[1], t[5] - t[2]};
    const double v[3] = {t[6] - t[0], t[7] - t[1], t[8] - t[2]};
    const double c[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    return 0.5 * std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
}

TEST(KelCanvasDriver2D, WriteWithStrokeFontKeepsThePosition)
{
    Recorder2D d;
    d.setStrokeFont(true);
    KelCanvasAbstract& c = d;
    c.setOrigin(1, 2);
    c.moveTo(3, 3);
    c.write(0, 0, "-", 0, KelCanvas3D::ALIGN_BOTTOM);
    double x = 0, y = 0;
    c.getPosition(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    const auto& ops = d.getOperations();
    for (const Op& op : ops)
        EXPECT_NE(op.code, 300);
    // "-" is U 0,50; D 65,50 at size 0.16 from the origin-shifted anchor (1, 2).
    bool found = false;
    for (const Op& op : ops)
        if (op.code == 210) {
            EXPECT_NEAR(op.d0, 1 + 0.65 * 0.16, 1e-9);
            EXPECT_NEAR(op.d1, 2 + 0.5 * 0.16, 1e-9);
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(ops.back().code, 200);
    EXPECT_EQ(ops.back().d0, 4);  // back to (3, 3) plus the origin
    EXPECT_EQ(ops.back().d1, 5);
}

TEST(KelCanvasDriver2D, TextRecordHoldsTheAlignedAnchor)
{
    Recorder2D d;
    KelCanvasAbstract& c = d;
    c.setOrigin(1, 1);
    c.setTextSize(2);
    c.write(1, 1, "Cu", 0, KelCanvas3D::ALIGN_TOP);
    const Op& op = d.getOperations().back();
    EXPECT_EQ(op.code, 300);
    EXPECT_EQ(op.text, "Cu");
    EXPECT_NEAR(op.d0, 2, 1e-12);
    EXPECT_NEAR(op.d1, 0, 1e-12);  // hangs one size below the anchor
    EXPECT_EQ(op.d2, 0);
}

TEST(KelCanvasDriver2D, SpannedTextOnTheOtherSideTurnsRightAligned)
{
    Recorder2D d;
    KelCanvasAbstract& c = d;
    double ux = 0, uy = 0;
    c.writeSpannedText(0, 0, 0, 1, 2, 0.1, true, "x", KelCanvas3D::ALIGN_MIDDLE, &ux, &uy);
    const auto& ops = d.getOperations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].code, 60);
    EXPECT_EQ(ops[0].value, KelCanvas3D::ALIGN_RIGHT);
    EXPECT_EQ(ops[1].code, 330);
    EXPECT_EQ(ops[1].red, KelCanvas3D::ALIGN_RIGHT);
    EXPECT_EQ(ops[1].value, KelCanvas3D::ALIGN_MIDDLE);
    // An upward line is taken downwards: the label stands to its left, 2 away.
    EXPECT_NEAR(ops[1].d2, -2, 1e-12);
    EXPECT_NEAR(ops[1].d3, 0, 1e-12);
    EXPECT_EQ(ops[1].d5, 1);  // the direction as given
    EXPECT_NEAR(ux, -1, 1e-12);
    EXPECT_NEAR(uy, 0, 1e-12);
    EXPECT_EQ(c.getTextAlign(), KelCanvas3D::ALIGN_RIGHT);
}

TEST(KelCanvasDriver2D, MoveOrthogonalAddsTheOriginOnce)
{
    Recorder2D d;
    KelCanvasAbstract& c = d;
    c.setOrigin(10, 20);
    double ox = 0, oy = 0;
    c.moveOrthogonal(1, 1, 0, -1, 2, &ox, &oy);
    const Op& op = d.getOperations().back();
    EXPECT_EQ(op.code, 200);
    EXPECT_NEAR(op.d0, 13, 1e-12);
    EXPECT_NEAR(op.d1, 21, 1e-12);
    EXPECT_NEAR(ox, 13, 1e-12);
    EXPECT_NEAR(oy, 21, 1e-12);
}

TEST(KelCanvasDriver2D, WorldLinesAreDropped)
{
    Recorder2D d;
    KelCanvas3D& c = d;
    c.drawLine(0, 0, 0, 1, 1, 1);
    EXPECT_TRUE(d.getOperations().empty());
}

struct SlabCase {
    const char* name;
    std::array<double, 9> triangle;
    size_t pieces;
    double areaFraction;  // of the whole triangle
};

class SolidTriangleSlab : public ::testing::TestWithParam<SlabCase> {};

TEST_P(SolidTriangleSlab, TilesThePartInsideTheCorridor)
{
    const SlabCase& k = GetParam();
    Recorder3D r;
    r.setWireFrame(false);
    auto t = k.triangle;
    EXPECT_TRUE(r.triangleTo(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]));
    ASSERT_EQ(r.solids.size(), k.pieces) << k.name;
    double area = 0;
    for (const auto& s : r.solids) {
        area += triangleArea(s.data());
        for (int v = 0; v < 3; ++v) {
            EXPECT_LE(s[size_t(3 * v + 1)], 10 + 1e-9) << k.name;
            EXPECT_GE(s[size_t(3 * v + 1)], -10 - 1e-9) << k.name;
        }
    }
    EXPECT_NEAR(area, k.areaFraction * triangleArea(t.data()), 1e-9) << k.name;
    EXPECT_TRUE(r.lines.empty());
}

// Depth is -y: y above 10 lies behind the corridor, y below -10 in front of it.
INSTANTIATE_TEST_SUITE_P(
    Triangles, SolidTriangleSlab,
    ::testing::Values(
        SlabCase{"inside", {0, 0, 0, 1, 0, 0, 0, 1, 1}, 1, 1.0},
        SlabCase{"behind", {0, 20, 0, 1, 25, 0, 0, 30, 1}, 0, 0.0},
        SlabCase{"in front", {0, -20, 0, 1, -25, 0, 0, -30, 1}, 0, 0.0},
        // One corner 20 in front: the front quarter (half of both edges) is cut away.
        SlabCase{"front corner", {0, -20, 0, 1, 0, 0, 0, 0, 1}, 2, 0.75},
        SlabCase{"back corner", {1, 0, 0, 0, 20, 0, 0, 0, 1}, 2, 0.75},
        // Corners in front and behind: two corner pieces of an eighth each go.
        SlabCase{"across, first inside", {0, 0, 0, 1, -20, 0, 0, 20, 1}, 3, 0.75},
        SlabCase{"across, third inside", {1, -20, 0, 0, 20, 1, 0, 0, 0}, 3, 0.75},
        SlabCase{"across, second inside, third behind", {1, -20, 0, 0, 0, 0, 0, 20, 1}, 3, 0.75},
        SlabCase{"across, second inside, third in front", {0, 20, 1, 0, 0, 0, 1, -20, 0}, 3, 0.75},
        // No corner inside: the band between the planes.
        SlabCase{"across, none inside", {0, -20, 0, 1, 20, 0, 0, 20, 1}, 2, 0.5}));

TEST(KelCanvasDriver3D, WireFrameTriangleGoesToTheWriterClipped)
{
    Recorder3D r;
    r.triangleTo(0, 0, 0, 1, 0, 0, 0, 20, 0);
    // Edges: (0,0,0)-(1,0,0) whole; (1,0,0)-(0,20,0) cut at y = 10; (0,20,0)-(0,0,0) cut.
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_NEAR(r.lines[1][4], 10, 1e-9);
    EXPECT_NEAR(r.lines[1][3], 0.5, 1e-9);
    EXPECT_NEAR(r.lines[2][1], 10, 1e-9);
    EXPECT_TRUE(r.solids.empty());
}

TEST(KelCanvasDriver3D, BoxProbeDrawsNothingAndAnswersWhetherItReachesTheCorridor)
{
    struct Case {
        double cy;
        bool draw;
        bool reached;
        size_t lines;
    };
    const Case cases[] = {{0, false, true, 0},    // the print peer's probe
                          {0, true, true, 36},    // twelve faces of three edges
                          {50, false, false, 0},  // wholly behind
                          {50, true, false, 0},
                          {12, true, true, 26}};  // edges reaching y < 10 show
    for (const Case& k : cases) {
        Recorder3D r;
        EXPECT_EQ(r.boxTo(driverBlockCorners(0, k.cy, 0, 5), k.draw), k.reached) << k.cy << k.draw;
        EXPECT_EQ(r.lines.size(), k.lines) << k.cy << k.draw;
    }
    Recorder3D r;
    EXPECT_FALSE(r.boxTo(std::vector<double>(23, 0.0), true));
}

TEST(KelCanvasDriver3D, KeepsStateWithoutRecording)
{
    Recorder3D r;
    KelCanvasAbstract& c = r;
    c.setTextFormat(0.3, KelCanvas3D::ALIGN_CENTER, "Times");
    c.setPenColor(int16_t(1), int16_t(2), int16_t(3));
    c.moveTo(0.0, 0.0);
    c.lineToRel(2, 1);
    c.write(0, 0, "x", 0, KelCanvas3D::ALIGN_BOTTOM);
    EXPECT_TRUE(r.getOperations().empty());
    EXPECT_EQ(c.getTextFont(), "Times");
    double x = 0, y = 0;
    c.getPosition(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}

}  // namespace
