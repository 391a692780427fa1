#include "plot/StrokeFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct FontPenCall {
    char kind;
    double x, y;
};

struct FontRecorder {
    std::vector<FontPenCall> calls;
    void moveTo(double x, double y) { calls.push_back({'M', x, y}); }
    void lineTo(double x, double y) { calls.push_back({'L', x, y}); }
    size_t count(char kind) const
    {
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [kind](const FontPenCall& c) { return c.kind == kind; }));
    }
};

TEST(StrokeFont, LetterAAtSizeOne)
{
    FontRecorder pen;
    double x = 0, y = 0;
    ASSERT_TRUE(StrokeFont::writeChar(pen, &x, &y, 'A', 1, 0, true));
    const std::vector<FontPenCall> expected = {{'L', 0, 0.35},  {'L', 0.35, 1}, {'L', 0.65, 0.35},
                                               {'L', 0.65, 0},  {'M', 0.65, 0.35},
                                               {'L', 0, 0.35},  {'M', 0.95, 0}};
    ASSERT_EQ(pen.calls.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pen.calls[i].kind, expected[i].kind) << i;
        EXPECT_NEAR(pen.calls[i].x, expected[i].x, 1e-12) << i;
        EXPECT_NEAR(pen.calls[i].y, expected[i].y, 1e-12) << i;
    }
    EXPECT_NEAR(x, 0.95, 1e-12);
    EXPECT_NEAR(y, 0, 1e-12);
}

TEST(StrokeFont, AdvanceWidthClasses)
{
    struct Case {
        const char* chars;
        double advance;
    };
    const Case cases[] = {
        {"!,:;|", 0.60},
        {".`i", 0.65},
        {"\"'()1<?I[]jln{}", 0.80},
        {"*", 0.90},
        {"#$%&-/023456789=>@ABDGHJKLMNOPQRSUX\\^_bcdefghopqrstuvxyz~", 0.95},
        {" +CEFTVWYZakmw", 1.00},
    };
    size_t covered = 0;
    for (const Case& c : cases) {
        for (const char* p = c.chars; *p; ++p) {
            FontRecorder pen;
            double x = 0, y = 0;
            ASSERT_TRUE(StrokeFont::writeChar(pen, &x, &y, *p, 2, 0, true)) << *p;
            EXPECT_NEAR(x, 2 * c.advance, 1e-12) << *p;
            ++covered;
        }
    }
    EXPECT_EQ(covered, 95u);
}

TEST(StrokeFont, GlyphsStayOnTheirGrid)
{
    // Every printable glyph: x in [0, 70], y in [-30, 100]; symbols in [-50, 50].
    for (int code = 1; code < 128; ++code) {
        const int32_t first = StrokeFont::index[code][0];
        const int32_t last = StrokeFont::index[code][1];
        if (code < 16 || code >= 32) {
            if (code == 127) {
                EXPECT_EQ(last, 0);
                continue;
            }
            ASSERT_GT(last, 0) << code;
            ASSERT_LE(first, last) << code;
            ASSERT_LE(last, StrokeFont::pointCount) << code;
        } else {
            EXPECT_EQ(first, 0) << code;
            EXPECT_EQ(last, 0) << code;
            continue;
        }
        for (int32_t i = first; i <= last; ++i) {
            const StrokeFont::Point& p = StrokeFont::points[i];
            if (code < 16) {
                EXPECT_TRUE(p.x >= -50 && p.x <= 50 && p.y >= -50 && p.y <= 50) << code;
            } else {
                EXPECT_TRUE(p.x >= 0 && p.x <= 70 && p.y >= -30 && p.y <= 100) << code;
            }
        }
    }
    // Symbols 6 and 7 share their boundary point; the space is the last point.
    EXPECT_EQ(StrokeFont::index[6][1], StrokeFont::index[7][0]);
    EXPECT_EQ(StrokeFont::index[32][0], 679);
    EXPECT_EQ(StrokeFont::index['A'][0], 1);
    EXPECT_EQ(StrokeFont::index['Z'][1], 148);
    EXPECT_EQ(StrokeFont::index['a'][0], 149);
    EXPECT_EQ(StrokeFont::index['z'][1], 322);
    EXPECT_EQ(StrokeFont::index[':'][0], 556);
    EXPECT_EQ(StrokeFont::index[';'][0], 551);
    EXPECT_EQ(StrokeFont::index[1][0], 572);
    EXPECT_EQ(StrokeFont::index[15][1], 678);
}

TEST(StrokeFont, RefusedAndControlCodes)
{
    struct Case {
        std::string text;
        double advance;  // at size 1
        size_t lines;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"\x7f", 0, 0},
        {"\t\n", 2, 0},
        {"caf\xc3\xa9", 0.95 * 2 + 1.0, 0},  // lines counted separately below
    };
    for (const Case& c : cases) {
        FontRecorder pen;
        double x = 0, y = 0;
        StrokeFont::writeText(pen, &x, &y, c.text, 1, 0, true);
        EXPECT_NEAR(x, c.advance, 1e-12) << c.text;
        if (c.text.size() < 3) {
            EXPECT_EQ(pen.count('L'), c.lines) << c.text;
        }
    }
    FontRecorder pen;
    double x = 0, y = 0;
    EXPECT_FALSE(StrokeFont::writeChar(pen, &x, &y, int16_t(-61), 1, 0, true));
    EXPECT_TRUE(pen.calls.empty());
}

TEST(StrokeFont, HiddenDrawingOnlyMovesAndSpaceAtSizeTwo)
{
    FontRecorder pen;
    double x = 0, y = 0;
    StrokeFont::writeText(pen, &x, &y, "Cu 1.25", 0.2, 0, false);
    EXPECT_EQ(pen.count('L'), 0u);
    EXPECT_EQ(pen.count('M'), 7u);

    FontRecorder space;
    x = 0;
    ASSERT_TRUE(StrokeFont::writeChar(space, &x, &y, ' ', 2, 0, true));
    EXPECT_EQ(space.count('L'), 0u);
    EXPECT_NEAR(x, 2, 1e-12);
    FontRecorder legacy;
    x = 0;
    EXPECT_FALSE(StrokeFont::writeChar(legacy, &x, &y, ' ', 2, 0, true, false));
    EXPECT_NEAR(x, 0, 1e-12);
}

TEST(StrokeFont, TurnedAndMirroredText)
{
    // At 90 degrees a capital's top stroke lies on the negative x side.
    FontRecorder pen;
    double x = 0, y = 0;
    StrokeFont::writeChar(pen, &x, &y, 'T', 1, 90, true);
    double minX = 0;
    for (const FontPenCall& c : pen.calls)
        minX = std::min(minX, c.x);
    EXPECT_NEAR(minX, -1, 1e-6);
    EXPECT_NEAR(y, 1.0, 1e-6);

    FontRecorder mirrored;
    x = 0;
    y = 0;
    StrokeFont::writeChar(mirrored, &x, &y, 'A', -1, 0, true);
    EXPECT_NEAR(x, -0.95, 1e-12);
    EXPECT_NEAR(mirrored.calls[1].x, -0.35, 1e-12);
    EXPECT_NEAR(mirrored.calls[1].y, -1, 1e-12);
}

}  // namespace
