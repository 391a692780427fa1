#pragma once
#include "plot/StrokeFont.h"

#include <cstdint>

// The legacy plotter's view of the stroke font: the shared glyph table without the space
// glyph (code 32 has no points), read by the plotter for its marker symbols.
class CPltFont {
public:
    // First and last point of a code's glyph; 0, 0 when it has none.
    int32_t first(int code) const { return hasGlyph(code) ? StrokeFont::index[code][0] : 0; }
    int32_t last(int code) const { return hasGlyph(code) ? StrokeFont::index[code][1] : 0; }
    const StrokeFont::Point& point(int32_t number) const { return StrokeFont::points[number]; }

private:
    static bool hasGlyph(int code) { return code >= 0 && code < 128 && code != 32; }
};
