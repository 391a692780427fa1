#include "plot/KelCanvasDriver2D.h"

#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Op = KelCanvasAbstract::Operation;

// A 2D driver whose passes can be run from a test.
class QueueCanvas : public KelCanvasDriver2D {
public:
    using KelCanvasAbstract::processClipping;
    using KelCanvasAbstract::processMoving;
    using KelCanvasAbstract::processWriting;
    void setStrokeFont(bool on) { legacyFont = on; }
    // Drawing goes through the base classes, as for every caller.
    KelCanvasAbstract& canvas() { return *this; }
};

std::vector<int> codesOf(const std::deque<Op>& ops)
{
    std::vector<int> codes;
    for (const Op& op : ops)
        codes.push_back(op.code);
    return codes;
}

int countCode(const std::deque<Op>& ops, int code)
{
    int n = 0;
    for (const Op& op : ops)
        n += op.code == code ? 1 : 0;
    return n;
}

TEST(KelCanvasAbstract, RepeatedPenColourKeepsOneRecordInFirstPlace)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.moveTo(0, 0);
    c.lineTo(1, 0);
    c.setPenColor(int16_t(255), int16_t(0), int16_t(0));
    c.setPenThickness(2);
    c.setPenColor(int16_t(0), int16_t(255), int16_t(0));
    c.lineTo(2, 0);
    const auto& ops = q.getOperations();
    ASSERT_EQ(codesOf(ops), (std::vector<int>{200, 210, 50, 30, 210}));
    EXPECT_EQ(ops[2].red, 0);
    EXPECT_EQ(ops[2].green, 255);
}

TEST(KelCanvasAbstract, LookBackIsShortOnLongQueues)
{
    // Below ten records the whole run of settings after the last line is searched.
    QueueCanvas shortQueue;
    KelCanvasAbstract& s = shortQueue.canvas();
    s.lineTo(1, 1);
    s.setPenColor(int16_t(1), int16_t(2), int16_t(3));
    s.setPenThickness(3);
    s.setPenStyle(2);
    s.setClass("a");
    s.setObject("b");
    s.setPenColor(int16_t(9), int16_t(9), int16_t(9));
    EXPECT_EQ(countCode(shortQueue.getOperations(), 50), 1);
    EXPECT_EQ(shortQueue.getOperations()[1].red, 9);

    // With ten or more records only the last five are looked at.
    QueueCanvas longQueue;
    KelCanvasAbstract& l = longQueue.canvas();
    l.lineTo(1, 1);
    l.setPenColor(int16_t(1), int16_t(2), int16_t(3));
    l.setPenThickness(3);
    l.setPenStyle(2);
    l.setClass("a");
    l.setObject("b");
    l.setClippingArea(0, 1, 0, 1);
    l.clearClippingArea();
    l.setBrushStyle(1);
    l.setBrushColor(int16_t(4), int16_t(4), int16_t(4));
    ASSERT_EQ(longQueue.getOperations().size(), 10u);
    l.setPenColor(int16_t(9), int16_t(9), int16_t(9));
    EXPECT_EQ(countCode(longQueue.getOperations(), 50), 2);
    EXPECT_EQ(longQueue.getOperations()[1].red, 1);
}

TEST(KelCanvasAbstract, TextFormatMergesAcrossNamesButNotAcrossDrawing)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setTextSize(0.3);
    c.setClass("rock");
    c.setClippingArea(0, 5, 0, 5);
    c.setTextAlign(KelCanvas3D::ALIGN_RIGHT);
    ASSERT_EQ(codesOf(q.getOperations()), (std::vector<int>{60, 3, 1}));
    EXPECT_DOUBLE_EQ(q.getOperations()[0].d6, 0.3);
    EXPECT_EQ(q.getOperations()[0].value, KelCanvas3D::ALIGN_RIGHT);
    EXPECT_EQ(q.getOperations()[0].text, "Arial");

    c.moveTo(1, 1);
    c.setTextSize(0.5);
    EXPECT_EQ(countCode(q.getOperations(), 60), 2);
}

TEST(KelCanvasAbstract, NothingIsRecordedWhileNotStreamed)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.streamed(false);
    c.setPenColor(int16_t(10), int16_t(20), int16_t(30));
    c.moveTo(2, 3);
    EXPECT_TRUE(q.getOperations().empty());
    int16_t r = 0, g = 0, b = 0;
    c.getPenColor(&r, &g, &b);
    EXPECT_EQ(r, 10);
    double x = 0, y = 0;
    c.getPosition(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 3);
}

TEST(KelCanvasAbstract, OriginAccumulatesAndIsRecordedWithAbsoluteMoves)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setOrigin(1, 1);
    c.setOrigin(1, 1);
    double ox = 0, oy = 0;
    c.getOrigin(&ox, &oy);
    EXPECT_EQ(ox, 2);
    EXPECT_EQ(oy, 2);
    c.resetOrigin();
    c.setOrigin(2, 3);
    c.moveTo(1, 1);
    c.lineToRel(1, 0);
    const auto& ops = q.getOperations();
    ASSERT_EQ(codesOf(ops), (std::vector<int>{200, 190}));
    EXPECT_EQ(ops[0].d0, 3);
    EXPECT_EQ(ops[0].d1, 4);
    EXPECT_EQ(ops[1].d0, 1);
    EXPECT_EQ(ops[1].d1, 0);
    double x = 0, y = 0;
    c.getPosition(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
    c.setClippingArea(0, 4, 0, 5);
    double a = 0, b = 0, d = 0, e = 0;
    c.getClippingArea(&a, &b, &d, &e);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(d, 3);
    EXPECT_EQ(e, 8);
    EXPECT_EQ(ops.back().d2, 6);  // x-max third
}

TEST(KelCanvasAbstract, EllipseSegmentCountFollowsThePerimeter)
{
    struct Case {
        double radius;
        int lines;
    };
    for (const Case& k : {Case{1, 452}, Case{0.01, 10}}) {
        QueueCanvas q;
        q.canvas().circle(3, 4, k.radius);
        const auto& ops = q.getOperations();
        EXPECT_EQ(countCode(ops, 210), k.lines) << k.radius;
        ASSERT_EQ(ops.back().code, 200);
        EXPECT_EQ(ops.back().d0, 3);  // the pen ends at the centre
        EXPECT_EQ(ops.back().d1, 4);
        // The last segment closes the figure on its start.
        EXPECT_NEAR(ops[ops.size() - 2].d0, 3 + k.radius, 1e-12);
        EXPECT_NEAR(ops[ops.size() - 2].d1, 4, 1e-12);
    }
}

TEST(KelCanvasAbstract, RectangleTurnsAboutItsCentre)
{
    QueueCanvas q;
    q.canvas().rectangle(0, 0, 2, 1, false, 90);
    const double expected[5][2] = {{1.5, -0.5}, {1.5, 1.5}, {0.5, 1.5}, {0.5, -0.5}, {1.5, -0.5}};
    const auto& ops = q.getOperations();
    ASSERT_EQ(codesOf(ops), (std::vector<int>{200, 210, 210, 210, 210}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(ops[size_t(i)].d0, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(ops[size_t(i)].d1, expected[i][1], 1e-12) << i;
    }

    QueueCanvas filled;
    filled.canvas().rectangle(1, 1, 2, 2, true, 0);
    EXPECT_EQ(codesOf(filled.getOperations()),
              (std::vector<int>{100, 200, 210, 210, 210, 210, 110}));
}

TEST(KelCanvasAbstract, ComputeAngleNormalisesTheVector)
{
    struct Case {
        double x, y, angle, ux, uy;
    };
    const Case cases[] = {{0, -2, 270, 0, -1}, {3, 0, 0, 1, 0}, {-1, 1, 135, -M_SQRT1_2, M_SQRT1_2}};
    for (const Case& k : cases) {
        QueueCanvas q;
        double x = k.x, y = k.y;
        EXPECT_NEAR(q.canvas().computeAngle(&x, &y), k.angle, 1e-9);
        EXPECT_NEAR(x, k.ux, 1e-12);
        EXPECT_NEAR(y, k.uy, 1e-12);
    }
}

TEST(KelCanvasAbstract, TurtleMovesUpdateThePositionAtOnce)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.moveTo(1, 1);
    c.lineTurtleTo(90, 2);
    double x = 0, y = 0;
    c.getPosition(&x, &y);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(y, 3, 1e-12);
    EXPECT_EQ(q.getOperations().back().code, 190);
}

TEST(KelCanvasAbstract, Draw2DColoursByPointAndLiftsOnNegativeValues)
{
    KelPolyLine line;
    line.addPoint(0.0, 0.0, 0.0, 255);
    line.addPoint(1.0, 0.0, 0.0, 255);
    line.addPoint(2.0, 0.0, 0.0, -1);
    line.addPoint(3.0, 0.0, 0.0, 65280);
    QueueCanvas q;
    q.canvas().draw2D(line, true);
    const auto& ops = q.getOperations();
    ASSERT_EQ(codesOf(ops), (std::vector<int>{50, 200, 210, 210, 200, 50, 210}));
    EXPECT_EQ(ops[0].red, 255);
    EXPECT_EQ(ops[5].green, 255);
    EXPECT_EQ(ops[4].d0, 2);
}

TEST(KelCanvasAbstract, ResetDropsTheRecordsAndRestoresDefaults)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setOrigin(5, 5);
    c.setBrushStyle(KelCanvas3D::HATCH_CROSS);
    c.setPenColor(int16_t(1), int16_t(1), int16_t(1));
    c.moveTo(1, 1);
    c.reset();
    EXPECT_TRUE(q.getOperations().empty());
    EXPECT_EQ(c.getBrushStyle(), KelCanvas3D::HATCH_NONE);
    EXPECT_EQ(c.getPenThickness(), 1);
    double ox = 1, oy = 1;
    c.getOrigin(&ox, &oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
}

struct ClipCase {
    const char* name;
    double x1, y1, x2, y2;
    std::vector<int> codes;  // after the clipping record
    std::vector<std::vector<double>> points;
};

class ClippingPass : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClippingPass, CutsLinesAtTheArea)
{
    const ClipCase& k = GetParam();
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setClippingArea(0, 10, 0, 10);
    c.moveTo(k.x1, k.y1);
    c.lineTo(k.x2, k.y2);
    double x0, x1, y0, y1;
    q.processClipping(&x0, &x1, &y0, &y1);
    std::deque<Op> ops = q.getOperations();
    ops.pop_front();
    EXPECT_EQ(codesOf(ops), k.codes) << k.name;
    ASSERT_EQ(ops.size(), k.points.size()) << k.name;
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_NEAR(ops[i].d0, k.points[i][0], 1e-12) << k.name << i;
        EXPECT_NEAR(ops[i].d1, k.points[i][1], 1e-12) << k.name << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ClippingPass,
    ::testing::Values(
        ClipCase{"inside", 1, 1, 2, 2, {200, 210}, {{1, 1}, {2, 2}}},
        ClipCase{"outside", 11, 1, 12, 2, {200, 200}, {{11, 1}, {12, 2}}},
        ClipCase{"crossing", -5, 5, 15, 5, {200, 210, 200}, {{0, 5}, {10, 5}, {15, 5}}},
        ClipCase{"entering", -5, 5, 5, 5, {200, 210}, {{0, 5}, {5, 5}}},
        ClipCase{"leaving", 5, 5, 15, 5, {200, 210, 200}, {{5, 5}, {10, 5}, {15, 5}}}));

TEST(KelCanvasAbstract, ExtentStartsAtTheOrigin)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.moveTo(2, 1);
    c.lineTo(5, 3);
    double x0 = 9, x1 = 9, y0 = 9, y1 = 9;
    q.processClipping(&x0, &x1, &y0, &y1);
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(x1, 5);
    EXPECT_EQ(y0, 0);
    EXPECT_EQ(y1, 3);
    q.processMoving(0, 0);
    EXPECT_EQ(q.getOperations()[0].d0, 2);
    q.processMoving(-1, 2);
    EXPECT_EQ(q.getOperations()[1].d0, 6);
    EXPECT_EQ(q.getOperations()[1].d1, 1);
}

TEST(KelCanvasAbstract, TextsOutsideTheAreaAreDropped)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setTextFormat(0.5, KelCanvas3D::ALIGN_LEFT, "Arial");
    c.setClippingArea(0, 10, 0, 10);
    c.write(20, 20, "far", 0, KelCanvas3D::ALIGN_BOTTOM);
    c.write(-1, 5, "edge", 0, KelCanvas3D::ALIGN_BOTTOM);  // its box reaches inside
    c.write(5, 5, "in", 0, KelCanvas3D::ALIGN_BOTTOM);
    double x0, x1, y0, y1;
    q.processClipping(&x0, &x1, &y0, &y1);
    std::vector<std::string> texts;
    for (const Op& op : q.getOperations())
        if (op.code == 300)
            texts.push_back(op.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"edge", "in"}));
    EXPECT_EQ(x1, 0);  // texts never widen the extent
}

// Three labels 0.1 apart down a vertical line, text size 0.2.
void writeThreeLabels(KelCanvasAbstract& c, double refX, double refY, double margin)
{
    c.setTextFormat(0.2, KelCanvas3D::ALIGN_LEFT, "Arial");
    c.spannedTextGroupBegin(refX, refY);
    for (int i = 0; i < 3; ++i)
        c.writeSpannedText(0, -0.1 * i, 0, -1, 0, margin, false, "L" + std::to_string(i),
                           KelCanvas3D::ALIGN_BOTTOM, nullptr, nullptr);
    c.spannedTextGroupEnd();
}

std::vector<double> textYs(const std::deque<Op>& ops)
{
    std::vector<double> ys;
    for (const Op& op : ops)
        if (op.code == 300)
            ys.push_back(op.d1);
    return ys;
}

TEST(KelCanvasAbstract, CrowdedLabelsAreSpreadAndCentred)
{
    struct Case {
        double refX, refY;
        std::vector<double> ys;
    };
    // Room before the group: the labels, 0.24 apart, keep the centre of their old span.
    // No reference point: the first label cannot move back.
    const Case cases[] = {{0, 5, {0.14, -0.10, -0.34}}, {-999, -999, {0, -0.24, -0.48}}};
    for (const Case& k : cases) {
        QueueCanvas q;
        writeThreeLabels(q.canvas(), k.refX, k.refY, 0);
        q.processWriting();
        const std::vector<double> ys = textYs(q.getOperations());
        ASSERT_EQ(ys.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(ys[i], k.ys[i], 1e-12) << k.refY << " " << i;
        EXPECT_EQ(countCode(q.getOperations(), 330), 0);
        // Each text is followed by a move to where its label went.
        const auto& ops = q.getOperations();
        for (size_t i = 0; i + 1 < ops.size(); ++i)
            if (ops[i].code == 300) {
                EXPECT_EQ(ops[i + 1].code, 200);
                EXPECT_NEAR(ops[i + 1].d1, ops[i].d1, 1e-12);
            }
    }
}

TEST(KelCanvasAbstract, LeaderAfterALabelStartsAtItsFinalPlace)
{
    QueueCanvas q;
    KelCanvasAbstract& c = q.canvas();
    c.setTextFormat(0.2, KelCanvas3D::ALIGN_LEFT, "Arial");
    c.spannedTextGroupBegin(-999, -999);
    c.writeSpannedText(1, 1, 0, -1, 0.5, 0.1, false, "Au", KelCanvas3D::ALIGN_BOTTOM, nullptr,
                       nullptr);
    c.spannedTextGroupEnd();
    c.lineToRel(1, 0);
    q.processWriting();
    double x0, x1, y0, y1;
    q.processClipping(&x0, &x1, &y0, &y1);
    const auto& ops = q.getOperations();
    ASSERT_EQ(codesOf(ops), (std::vector<int>{60, 310, 300, 200, 320, 210}));
    // Anchor 0.5 right of the point; the left-aligned label's margin moves it back by 0.1.
    EXPECT_NEAR(ops[2].d0, 1.4, 1e-12);
    EXPECT_NEAR(ops[3].d0, 1.4, 1e-12);
    EXPECT_NEAR(ops[5].d0, 2.4, 1e-12);
    EXPECT_NEAR(ops[5].d1, 1, 1e-12);
}

TEST(KelCanvasAbstract, StrokeFontLabelsBecomeLinesInPlace)
{
    QueueCanvas q;
    q.setStrokeFont(true);
    KelCanvasAbstract& c = q.canvas();
    c.setOrigin(10, 10);
    c.setTextFormat(1, KelCanvas3D::ALIGN_LEFT, "Arial");
    c.spannedTextGroupBegin(-999, -999);
    c.writeSpannedText(0, 0, 0, -1, 0, 0, false, "I", KelCanvas3D::ALIGN_BOTTOM, nullptr, nullptr);
    c.spannedTextGroupEnd();
    q.processWriting();
    const auto& ops = q.getOperations();
    // "I": U 20,0; D 50,0; U 35,0; D 35,100; U 20,100; D 50,100, then the advance move.
    std::vector<int> expected{60, 310, 330, 200, 200, 210, 200, 210, 200, 210, 200, 200, 320};
    ASSERT_EQ(codesOf(ops), expected);
    // Strokes at absolute positions: the origin is added once.
    EXPECT_NEAR(ops[5].d0, 10.5, 1e-9);
    EXPECT_NEAR(ops[7].d1, 11, 1e-9);
    EXPECT_NEAR(ops[11].d0, 10, 1e-12);  // back to the label's place
}

}  // namespace
