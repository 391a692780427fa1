#pragma once
#include "kelcanvas/Geometry.h"

#include <memory>
#include <string>

namespace kel::canvas {

class Image;

// Pixel-exact drawing into an image: rectangles, one-pixel lines, ellipses and
// single-line text, in integer pixel coordinates.
class Canvas {
public:
    // Text layout flags (the values of the Windows DrawText flags).
    enum TextFlags : unsigned {
        AlignLeft = 0x0,
        AlignCenter = 0x1,
        AlignRight = 0x2,
        AlignVCenter = 0x4,
        AlignBottom = 0x8,
        WordBreak = 0x10,
        SingleLine = 0x20,
        NoPrefix = 0x800,
        EndEllipsis = 0x8000,
        PathEllipsis = 0x4000,
    };

    explicit Canvas(Image& target);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const;

    void fillRect(const Rect& r, Color c);
    // A one-pixel frame just inside the rectangle.
    void frameRect(const Rect& r, Color c);
    // A one-pixel line from (x1, y1) up to, not including, (x2, y2).
    void line(int x1, int y1, int x2, int y2, Color c);
    // An ellipse inside the rectangle, filled when fill is set, outlined in outline.
    void ellipse(const Rect& r, Color outline, bool fill, Color fillColor);
    // A dotted frame just inside the rectangle.
    void focusRect(const Rect& r);

    void setFont(const Font& font);
    const Font& font() const;
    Size textExtent(const std::string& text);
    // Writes the text in the rectangle by the flags, clipped to it.
    void drawText(const std::string& text, const Rect& r, Color c, unsigned flags);
    // The part of text that fits in width pixels with "..." in its middle (the whole
    // text when it fits).
    std::string compactPath(const std::string& text, int width);

    void drawImage(const Image& image, int x, int y);

    void save();
    void restore();
    void clip(const Rect& r);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kel::canvas
