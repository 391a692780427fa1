#include "plot/KelCanvasText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct TextCanvasCall {
    char kind;  // 'M', 'L', 'C' colour, 'T' text, 'F' format, 'A' align
    double x, y, angle;
    std::string text;
    long value;
};

class TextRecordingCanvas : public KelCanvasText {
public:
    std::vector<TextCanvasCall> calls;

    void setClass(std::string) override {}
    void setObject(std::string) override {}
    void setPenThickness(int16_t) override {}
    void setPenStyle(int16_t) override {}
    using KelCanvas3D::setPenColor;
    void setPenColor(int16_t r, int16_t g, int16_t b) override
    {
        calls.push_back({'C', 0, 0, 0, "", long(r) + long(g) * 256 + long(b) * 65536});
    }
    using KelCanvas3D::lineTo;
    using KelCanvas3D::moveTo;
    void lineTo(double px, double py) override { calls.push_back({'L', px, py, 0, "", 0}); }
    void moveTo(double px, double py) override { calls.push_back({'M', px, py, 0, "", 0}); }
    void drawLine(double, double, double, double, double, double) override {}
    void setTextFormat(double size, int16_t alignment, std::string font) override
    {
        textSize = size;
        textAlign = alignment;
        fontName = font;
        calls.push_back({'F', size, 0, 0, font, alignment});
    }
    void setTextSize(double size) override { textSize = size; }
    void setTextAlign(int16_t alignment) override
    {
        textAlign = alignment;
        calls.push_back({'A', 0, 0, 0, "", alignment});
    }
    void setTextFont(std::string font) override { fontName = font; }
    using KelCanvasText::write;
    void write(double x, double y, std::string text, double angle, int16_t vertical) override
    {
        calls.push_back({'T', x, y, angle, text, vertical});
    }
    void setCut(double xMin, double xMax, double yMin, double yMax)
    {
        cutBox[0] = yMin;
        cutBox[1] = yMax;
        cutBox[4] = xMin;
        cutBox[5] = xMax;
    }
    using KelCanvasText::computeAlign;
    using KelCanvasText::computeMargin;
    using KelCanvasText::splitText;
    using KelCanvasText::writetext;

    std::vector<TextCanvasCall> of(char kind) const
    {
        std::vector<TextCanvasCall> out;
        for (const TextCanvasCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
};

TEST(KelCanvasText, Defaults)
{
    TextRecordingCanvas canvas;
    EXPECT_DOUBLE_EQ(canvas.getTextSize(), 0.16);
    EXPECT_EQ(canvas.getTextAlign(), KelCanvas3D::ALIGN_LEFT);
    EXPECT_EQ(canvas.getTextFont(), "Arial");
}

TEST(KelCanvasText, ToStringCases)
{
    struct Case {
        double value;
        int16_t decimals, width;
        std::string expected;
    };
    const Case cases[] = {
        {3.14159, 2, 0, "3.14"},
        {3.14159, 2, 6, "  3.14"},
        {3.14159, 2, -6, "  3.14"},
        {1234.5, 2, 5, "#####"},
        {1234.5, 2, 40, std::string(27, ' ') + "1234.50"},
        {1234.5, 2, 7, "1234.50"},
        {1234.5, 2, 30, std::string(27, '#').substr(0, 0) + std::string(23, ' ') + "1234.50"},
        {3.14159, -1, 0, "3.141590000000000"},
        {7, 0, 0, "7"},
        {-2.5, 1, 0, "-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KelCanvasText::toString(c.value, c.decimals, c.width), c.expected)
            << c.value << " " << c.decimals << " " << c.width;
    EXPECT_EQ(KelCanvasText::toString(1.0, 3, 40).size(), 27u + 5u);
    EXPECT_EQ(KelCanvasText::toString(123456.0, 0, 3), "###");
}

TEST(KelCanvasText, MarkupSplitAndSize)
{
    TextRecordingCanvas canvas;
    EXPECT_EQ(canvas.stringSize("255\nab\n0\ncde"), 5);
    EXPECT_EQ(canvas.stringSize("abc"), 0);
    EXPECT_EQ(canvas.stringSize(""), 0);

    struct Case {
        std::string text;
        bool result;
        std::vector<long> colours;
        std::vector<std::string> pieces;
    };
    const Case cases[] = {
        {"255\nabc", true, {255}, {"abc"}},
        {"abc", false, {}, {}},
        {"255\nabc\n", true, {255, 0}, {"abc"}},
        {"  -12x\nq", true, {-12}, {"q"}},
        {"", false, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> pieces{"stale"};
        std::vector<long> colours{99};
        EXPECT_EQ(canvas.splitText(c.text, &pieces, &colours), c.result) << c.text;
        EXPECT_EQ(colours, c.colours) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
}

TEST(KelCanvasText, WritetextColoursPiecesOnOneLine)
{
    TextRecordingCanvas canvas;
    canvas.writetext(0, 0, "255\nAB\n65280\nC", 1, 0, KelCanvas3D::ALIGN_LEFT);
    const auto colours = canvas.of('C');
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].value, 255);
    EXPECT_EQ(colours[1].value, 65280);
    // C begins after A and B: 0.95 + 0.95.
    size_t greenAt = 0;
    for (size_t i = 0; i < canvas.calls.size(); ++i)
        if (canvas.calls[i].kind == 'C')
            greenAt = i;
    ASSERT_LT(greenAt + 1, canvas.calls.size());
    EXPECT_NEAR(canvas.calls.back().x, 1.9 + 1.0, 1e-12);
    EXPECT_NEAR(canvas.calls.back().y, 0, 1e-12);
}

TEST(KelCanvasText, WritetextAlignmentStartsDrawing)
{
    struct Case {
        int16_t alignment;
        double startX;
    };
    const Case cases[] = {{KelCanvas3D::ALIGN_RIGHT, 8.1}, {KelCanvas3D::ALIGN_CENTER, 9.05},
                          {KelCanvas3D::ALIGN_LEFT, 10}, {7, 8.1}};
    for (const Case& c : cases) {
        TextRecordingCanvas canvas;
        canvas.writetext(10, 0, "AA", 1, 0, c.alignment);
        // The first move after the measuring run goes to the drawing start.
        const size_t measuring = c.alignment == KelCanvas3D::ALIGN_LEFT ? 0 : 2;
        ASSERT_GT(canvas.calls.size(), measuring);
        EXPECT_EQ(canvas.calls[measuring].kind, 'M');
        EXPECT_NEAR(canvas.calls[measuring].x, c.startX, 1e-12) << c.alignment;
        EXPECT_NEAR(canvas.calls.back().x, c.startX + 1.9, 1e-12);
    }
}

TEST(KelCanvasText, AlignAndMarginMoves)
{
    struct Case {
        bool margin;
        int16_t code;
        double amount, angle, dx, dy;
    };
    const Case cases[] = {
        {false, KelCanvas3D::ALIGN_MIDDLE, 2, 0, 0, -1},
        {false, KelCanvas3D::ALIGN_TOP, 2, 0, 0, -2},
        {false, KelCanvas3D::ALIGN_BOTTOM, 2, 0, 0, 0},
        {false, KelCanvas3D::ALIGN_TOP, 2, 90, 2, 0},
        {true, KelCanvas3D::ALIGN_LEFT, 1, 0, -1, 0},
        {true, KelCanvas3D::ALIGN_RIGHT, 1, 0, 1, 0},
        {true, KelCanvas3D::ALIGN_CENTER, 1, 90, 0, 1},
    };
    for (const Case& c : cases) {
        TextRecordingCanvas canvas;
        double x = 3, y = 4;
        if (c.margin)
            canvas.computeMargin(&x, &y, c.angle, c.amount, c.code);
        else
            canvas.computeAlign(&x, &y, c.angle, c.amount, c.code);
        EXPECT_NEAR(x - 3, c.dx, 1e-12) << c.code << " " << c.angle;
        EXPECT_NEAR(y - 4, c.dy, 1e-12) << c.code << " " << c.angle;
    }
}

TEST(KelCanvasText, WriteBesideAPoint)
{
    struct Case {
        double dx, dy;
        bool before;
        double angle, ax, ay;
        int16_t alignment;
    };
    const Case cases[] = {
        {0, -1, false, 0, 7, 5, KelCanvas3D::ALIGN_LEFT},
        {0, -1, true, 0, 3, 5, KelCanvas3D::ALIGN_RIGHT},
        {0, 1, false, 0, 7, 5, KelCanvas3D::ALIGN_LEFT},
        {1, 0, false, 90, 5, 7, KelCanvas3D::ALIGN_LEFT},
        {-1, 0, true, -90, 5, 7, KelCanvas3D::ALIGN_RIGHT},
    };
    for (const Case& c : cases) {
        TextRecordingCanvas canvas;
        canvas.write(5, 5, c.dx, c.dy, 2, c.before, "x", KelCanvas3D::ALIGN_MIDDLE);
        const auto texts = canvas.of('T');
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].angle, c.angle, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(texts[0].x, c.ax, 1e-9) << c.dx << "," << c.dy;
        EXPECT_NEAR(texts[0].y, c.ay, 1e-9) << c.dx << "," << c.dy;
        EXPECT_EQ(texts[0].value, KelCanvas3D::ALIGN_MIDDLE);
        EXPECT_EQ(canvas.getTextAlign(), c.alignment);
        EXPECT_EQ(canvas.of('F').size(), c.alignment == KelCanvas3D::ALIGN_LEFT ? 0u : 1u);
        EXPECT_EQ(canvas.calls.back().kind, 'M');
    }
}

TEST(KelCanvasText, WriteNumberFormatsWithoutWidth)
{
    TextRecordingCanvas canvas;
    canvas.write(1, 2, 1.255, 1, 30, KelCanvas3D::ALIGN_TOP);
    const auto texts = canvas.of('T');
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, KelCanvasText::toString(1.255, 1, 0));
    EXPECT_EQ(texts[0].text.size(), 3u);
    EXPECT_NEAR(texts[0].angle, 30, 0);
}

TEST(KelCanvasText, WriteInBoxLineCounts)
{
    struct Case {
        size_t lines;
        long written;
        bool ellipsis;
    };
    const Case cases[] = {{4, 4, false}, {5, 5, false}, {6, 4, true}, {1, 1, false}};
    for (const Case& c : cases) {
        TextRecordingCanvas canvas;
        canvas.setTextSize(0.125);
        canvas.setCut(2, 4, 10, 11);
        std::vector<std::string> lines;
        for (size_t i = 0; i < c.lines; ++i)
            lines.push_back("L" + std::to_string(i));
        EXPECT_EQ(canvas.writeInBox(lines, 1), c.written) << c.lines;
        EXPECT_EQ(canvas.getTextAlign(), KelCanvas3D::ALIGN_CENTER);
        const auto texts = canvas.of('T');
        ASSERT_EQ(texts.size(), size_t(c.written) + (c.ellipsis ? 1 : 0)) << c.lines;
        EXPECT_EQ(texts.back().text == "...", c.ellipsis);
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_NEAR(texts[i].x, 3, 1e-12);
            EXPECT_EQ(texts[i].value, KelCanvas3D::ALIGN_BOTTOM);
            if (i > 0) {
                EXPECT_NEAR(texts[i - 1].y - texts[i].y, 0.25, 1e-12);
            }
        }
        // Four fitting lines make a block 3 gaps + 4 sizes = 0.875 high, centred in 1.
        if (c.lines >= 4) {
            EXPECT_NEAR(texts[0].y, 11 - 0.125 - (1 - 0.875) / 2, 1e-12);
        }
    }
    TextRecordingCanvas fresh;
    EXPECT_EQ(fresh.writeInBox({"a", "b"}, 1), 0);
    EXPECT_TRUE(fresh.of('T').empty());
}

}  // namespace
