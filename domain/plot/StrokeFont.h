#pragma once
#include <cmath>
#include <cstdint>
#include <string>

// The built-in vector font of the plot canvases: 95 printable ASCII glyphs and 15 centred
// marker symbols (codes 1 to 15) as pen moves on a grid of hundredths of the text size.
// One constant table serves every canvas; the legacy plotter's copy hides the space glyph.
struct StrokeFont {
    struct Point {
        int32_t x;
        int32_t y;
        char pen;  // 'U' moves; any other value draws
    };
    static constexpr int32_t pointCount = 679;
    static const Point points[pointCount + 1];
    static const int32_t index[128][2];

    // Draws one character with its origin at (*x, *y) through pen.moveTo / pen.lineTo and
    // advances the origin. Codes below 32 draw as a space; codes above 127 (as unsigned
    // 16-bit) and codes without glyph return false without any pen call. With withSpace
    // false, code 32 has no glyph (the legacy plotter's table).
    template <class Pen>
    static bool writeChar(Pen& pen, double* x, double* y, int16_t code, double size,
                          double angle, bool draw, bool withSpace = true)
    {
        if (static_cast<uint16_t>(code) > 127)
            return false;
        if (code < 32)
            code = 32;
        if (code == 32 && !withSpace)
            return false;
        const int32_t first = index[code][0];
        const int32_t last = index[code][1];
        if (last == 0)
            return false;
        // The canvas family's own degree factor.
        const double a = angle * 0.017453293;
        const double c = std::cos(a), s = std::sin(a);
        int32_t widest = 0;
        for (int32_t i = first; i <= last; ++i) {
            const Point& p = points[i];
            if (draw) {
                const double u = p.x / 100.0 * size;
                const double v = p.y / 100.0 * size;
                const double px = *x + u * c - v * s;
                const double py = *y + u * s + v * c;
                if (p.pen == 'U')
                    pen.moveTo(px, py);
                else
                    pen.lineTo(px, py);
            }
            if (p.x > widest)
                widest = p.x;
        }
        const double w = (widest + 30) / 100.0 * size;
        *x += w * c;
        *y += w * s;
        pen.moveTo(*x, *y);
        return true;
    }

    template <class Pen>
    static void writeText(Pen& pen, double* x, double* y, const std::string& text, double size,
                          double angle, bool draw)
    {
        for (char ch : text)
            writeChar(pen, x, y, static_cast<int16_t>(static_cast<signed char>(ch)), size, angle,
                      draw);
    }
};
