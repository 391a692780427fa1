#include "plot/KelCanvas2D.h"

#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Op = KelCanvas2D::Operation;

class StreamCanvas : public KelCanvas2D {
public:
    KelStream* createInstance() const override { return new StreamCanvas(); }
    void serialize(std::iostream*, bool, bool) override {}
    void runWriting() { engine.processWriting(); }
};

// Counts the pen calls that reach a subclass, as the legacy plotter takes them over.
class PenCountingCanvas : public StreamCanvas {
public:
    int moves = 0, lines = 0;
    void moveTo(double x, double y) override
    {
        ++moves;
        StreamCanvas::moveTo(x, y);
    }
    void lineTo(double x, double y) override
    {
        ++lines;
        StreamCanvas::lineTo(x, y);
    }
};

std::vector<int> streamCodes(const std::deque<Op>& ops)
{
    std::vector<int> codes;
    for (const Op& op : ops)
        codes.push_back(op.code);
    return codes;
}

TEST(KelCanvas2D, ClassNameLivesOnlyInTheQueue)
{
    StreamCanvas c;
    c.setClass("granite");
    ASSERT_EQ(c.getOperations().size(), 1u);
    EXPECT_EQ(c.getOperations()[0].code, 3);
    EXPECT_EQ(c.getOperations()[0].text, "granite");
}

TEST(KelCanvas2D, TextSizeMergesIntoTheFormatRecord)
{
    StreamCanvas c;
    c.setTextFormat(0.16, KelCanvas2D::ALIGN_CENTER, "Arial");
    c.setTextSize(0.25);
    ASSERT_EQ(c.getOperations().size(), 1u);
    const Op& op = c.getOperations()[0];
    EXPECT_DOUBLE_EQ(op.d6, 0.25);
    EXPECT_EQ(op.value, KelCanvas2D::ALIGN_CENTER);
    EXPECT_EQ(op.text, "Arial");
}

TEST(KelCanvas2D, FirstCrowdedGroupNeverMovesBack)
{
    StreamCanvas c;
    c.setTextFormat(0.2, KelCanvas2D::ALIGN_LEFT, "Arial");
    c.spannedTextGroupBegin();
    for (int i = 0; i < 3; ++i)
        c.writeSpannedText(0, -0.1 * i, 0, -1, 0, false, "L", KelCanvas2D::ALIGN_BOTTOM, nullptr,
                           nullptr);
    c.spannedTextGroupEnd();
    EXPECT_EQ(c.getOperations()[1].d0, 0);  // the group begin carries no point
    c.runWriting();
    std::vector<double> ys, moves;
    for (const Op& op : c.getOperations()) {
        if (op.code == 300)
            ys.push_back(op.d1);
        if (op.code == 200)
            moves.push_back(op.d1);
    }
    ASSERT_EQ(ys.size(), 3u);
    const double expected[3] = {0, -0.24, -0.48};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(ys[i], expected[i], 1e-12);
        EXPECT_NEAR(moves[i], expected[i], 1e-12);  // the move goes to the label itself
    }
}

TEST(KelCanvas2D, SectionGeometryAndPaperView)
{
    StreamCanvas c;
    c.setPlotScale(1000, 0, true);
    c.setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    double w = 0, h = 0;
    c.getPaperView(&w, &h);
    EXPECT_NEAR(w, 200 * 0.03937007874015748, 1e-12);
    EXPECT_NEAR(h, 100 * 0.03937007874015748, 1e-12);
    EXPECT_TRUE(c.pointIsInside(0, 0, 0));
    EXPECT_FALSE(c.pointIsInside(0, 20, 0));
    // A 3D line reaches the canvas's own 2D pen operations.
    c.moveTo(-50.0, 0.0, -20.0);
    EXPECT_TRUE(c.lineTo(50.0, 0.0, 20.0));
    ASSERT_EQ(streamCodes(c.getOperations()), (std::vector<int>{200, 210}));
    EXPECT_NEAR(c.getOperations()[1].d0, 150 * 0.03937007874015748, 1e-12);
}

TEST(KelCanvas2D, Draw3DMovesBeforeTestingVisibility)
{
    StreamCanvas c;
    c.setPlotScale(1000, 0, true);
    c.setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    KelPolyLine behind;
    behind.addPoint(0.0, 50.0, 0.0, 0);
    behind.addPoint(1.0, 50.0, 0.0, 0);
    EXPECT_FALSE(c.draw3D(behind, false, true, nullptr));
    EXPECT_EQ(streamCodes(c.getOperations()), (std::vector<int>{200}));

    KelPolyLine visible;
    visible.addPoint(0.0, 0.0, 0.0, 0);
    visible.addPoint(1.0, 0.0, 0.0, 0);
    StreamCanvas d;
    d.setPlotScale(1000, 0, true);
    d.setSectionView(0, 0, 200, 100, 0, 0, 0, 10, 10);
    EXPECT_TRUE(d.draw3D(visible, false, true, nullptr));
    // One move to the first vertex, no second one before the drawing loop.
    EXPECT_EQ(streamCodes(d.getOperations()), (std::vector<int>{200, 210, 210}));
}

TEST(KelCanvas2D, WriteInBoxKeepsOneSizeBetweenLines)
{
    struct Case {
        int lines;
        long written;
        bool ellipsis;
    };
    // A cut 1 inch high and text size 0.125: floor(8) - 1 = 7 lines fit.
    for (const Case& k : {Case{7, 7, false}, Case{8, 8, false}, Case{9, 7, true}}) {
        StreamCanvas c;
        c.setPlotScale(1, 1);
        c.setSectionView(0, 0, 10, 10, 0, 0, 0, 10, 10);
        c.setTextSize(0.125);
        ASSERT_TRUE(c.boxTo({-0.5, -0.5, -0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, -0.5, 0.5, -0.5,
                             -0.5, 0.5, 0.5, -0.5, -0.5, 0.5, 0.5, -0.5, 0.5, 0.5, 0.5, 0.5},
                            false));
        std::vector<std::string> lines;
        for (int i = 0; i < k.lines; ++i)
            lines.push_back("v" + std::to_string(i));
        EXPECT_EQ(c.writeInBox(lines), k.written) << k.lines;
        std::vector<const Op*> texts;
        for (const Op& op : c.getOperations())
            if (op.code == 300)
                texts.push_back(&op);
        ASSERT_EQ(texts.size(), size_t(k.written + (k.ellipsis ? 1 : 0))) << k.lines;
        EXPECT_EQ(texts.back()->text == "...", k.ellipsis);
        EXPECT_NEAR(texts[0]->d0, 5, 1e-9);
        EXPECT_NEAR(texts[1]->d1, texts[0]->d1 - 0.125, 1e-9);
        EXPECT_EQ(c.getTextAlign(), KelCanvas2D::ALIGN_CENTER);
    }
}

TEST(KelCanvas2D, ShapesAndStrokeTextsGoThroughTheVirtualPen)
{
    PenCountingCanvas c;
    c.rectangle(0, 0, 1, 1, false, 0);
    EXPECT_EQ(c.moves, 1);
    EXPECT_EQ(c.lines, 4);
    c.useLegacyFont(true);
    c.write(0, 0, std::string("-"), 0, KelCanvas2D::ALIGN_BOTTOM);
    EXPECT_EQ(c.lines, 5);  // the one stroke of "-"
}

TEST(KelCanvas2D, MovingKeepsTheQueueAndTheSubclassHooks)
{
    PenCountingCanvas a;
    a.moveTo(1, 2);
    PenCountingCanvas b(std::move(a));
    b.rectangle(0, 0, 1, 1, false, 0);
    EXPECT_EQ(b.lines, 4);
    EXPECT_EQ(b.getOperations().size(), 6u);
}

}  // namespace
