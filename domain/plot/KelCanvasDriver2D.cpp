#include "plot/KelCanvasDriver2D.h"

#include "geometry/GeometryBasic.h"

#include <utility>

void KelCanvasDriver2D::packCode(int16_t code)
{
    Operation op;
    op.code = code;
    pack(std::move(op));
}

void KelCanvasDriver2D::packTextFormat()
{
    Operation op;
    op.code = 60;
    op.d6 = textSize;
    op.value = textAlign;
    op.text = fontName;
    pack(std::move(op));
}

void KelCanvasDriver2D::packPoint(int16_t code, double x, double y)
{
    Operation op;
    op.code = code;
    op.d0 = x;
    op.d1 = y;
    pack(std::move(op));
}

void KelCanvasDriver2D::setClass(std::string name)
{
    Operation op;
    op.code = 3;
    op.text = name;
    pack(std::move(op));
    className = std::move(name);
}

void KelCanvasDriver2D::setObject(std::string name)
{
    Operation op;
    op.code = 4;
    op.text = name;
    pack(std::move(op));
    objectName = std::move(name);
}

void KelCanvasDriver2D::setPenThickness(int16_t thickness)
{
    Operation op;
    op.code = 30;
    op.value = thickness;
    pack(std::move(op));
    penThickness = thickness;
}

void KelCanvasDriver2D::setPenStyle(int16_t style)
{
    Operation op;
    op.code = 40;
    op.value = style;
    pack(std::move(op));
    penStyle = style;
}

void KelCanvasDriver2D::setPenColor(int16_t r, int16_t g, int16_t b)
{
    Operation op;
    op.code = 50;
    op.red = r;
    op.green = g;
    op.blue = b;
    pack(std::move(op));
    penColor[0] = r;
    penColor[1] = g;
    penColor[2] = b;
}

void KelCanvasDriver2D::lineTo(double px, double py)
{
    if (useOrigin)
        packPoint(210, px + originX, py + originY);
    else
        packPoint(210, px, py);
    paperPosition[0] = px;
    paperPosition[1] = py;
}

void KelCanvasDriver2D::moveTo(double px, double py)
{
    if (useOrigin)
        packPoint(200, px + originX, py + originY);
    else
        packPoint(200, px, py);
    paperPosition[0] = px;
    paperPosition[1] = py;
}

void KelCanvasDriver2D::setTextFormat(double size, int16_t alignment, std::string font)
{
    textSize = size;
    textAlign = alignment;
    fontName = std::move(font);
    packTextFormat();
}

void KelCanvasDriver2D::setTextSize(double size)
{
    textSize = size;
    packTextFormat();
}

void KelCanvasDriver2D::setTextAlign(int16_t alignment)
{
    textAlign = alignment;
    packTextFormat();
}

void KelCanvasDriver2D::setTextFont(std::string font)
{
    fontName = std::move(font);
    packTextFormat();
}

void KelCanvasDriver2D::write(double x, double y, std::string text, double angle, int16_t vertical)
{
    x += originX;
    y += originY;
    computeAlign(&x, &y, angle, textSize, vertical);
    if (legacyFont) {
        const double savedX = paperPosition[0], savedY = paperPosition[1];
        useOrigin = false;
        writetext(x, y, std::move(text), textSize, angle, textAlign);
        useOrigin = true;
        moveTo(savedX, savedY);
        return;
    }
    Operation op;
    op.code = 300;
    op.text = std::move(text);
    op.d0 = x;
    op.d1 = y;
    op.d2 = angle;
    pack(std::move(op));
}

void KelCanvasDriver2D::setBrushStyle(int16_t style)
{
    Operation op;
    op.code = 10;
    op.value = style;
    pack(std::move(op));
    brushStyle = style;
}

void KelCanvasDriver2D::setBrushColor(int16_t r, int16_t g, int16_t b)
{
    Operation op;
    op.code = 20;
    op.red = r;
    op.green = g;
    op.blue = b;
    pack(std::move(op));
    brushRed = r;
    brushGreen = g;
    brushBlue = b;
}

void KelCanvasDriver2D::setClippingArea(double xMin, double xMax, double yMin, double yMax)
{
    clipXMin = xMin + originX;
    clipXMax = xMax + originX;
    clipYMin = yMin + originY;
    clipYMax = yMax + originY;
    Operation op;
    op.code = 1;
    op.d0 = clipXMin;
    op.d1 = clipYMin;
    op.d2 = clipXMax;
    op.d3 = clipYMax;
    pack(std::move(op));
}

void KelCanvasDriver2D::clearClippingArea()
{
    packCode(2);
}

void KelCanvasDriver2D::lineToRel(double dx, double dy)
{
    packPoint(190, dx, dy);
    paperPosition[0] += dx;
    paperPosition[1] += dy;
}

void KelCanvasDriver2D::moveToRel(double dx, double dy)
{
    packPoint(180, dx, dy);
    paperPosition[0] += dx;
    paperPosition[1] += dy;
}

void KelCanvasDriver2D::startPolygon()
{
    packCode(100);
}

void KelCanvasDriver2D::fillPolygon()
{
    packCode(110);
}

void KelCanvasDriver2D::spannedTextGroupBegin(double x, double y)
{
    packPoint(310, x, y);
}

void KelCanvasDriver2D::spannedTextGroupEnd()
{
    packCode(320);
}

void KelCanvasDriver2D::labelNormal(double dx, double dy, double* rx, double* ry, double* angle)
{
    double w[2] = {dx, dy};
    if (dy > 0) {
        w[0] = -dx;
        w[1] = -dy;
    }
    const double origin[2] = {0, 0}, axis[2] = {1, 0};
    const double l = GeometryBasic::anglei_deg_2d(w, origin, axis);
    const double unit[2] = {1, 0};
    double r[2];
    GeometryBasic::vector_rotate_2d(unit, GeometryBasic::degrees_to_radians(90 - l), r);
    *rx = r[0];
    *ry = r[1];
    *angle = 90 - l;
}

void KelCanvasDriver2D::writeSpannedText(double x, double y, double dx, double dy, double offset,
                                         double margin, bool otherSide, std::string text,
                                         int16_t vertical, double* ux, double* uy)
{
    double rx = 0, ry = 0, angle = 0;
    labelNormal(dx, dy, &rx, &ry, &angle);
    const double p0x = x + originX, p0y = y + originY;
    const int16_t alignment = otherSide ? ALIGN_RIGHT : ALIGN_LEFT;
    if (textAlign != alignment)
        setTextFormat(textSize, alignment, fontName);
    const double sign = otherSide ? -1 : 1;
    Operation op;
    op.code = 330;
    op.value = vertical;
    op.red = textAlign;
    op.text = std::move(text);
    op.d0 = angle;
    op.d1 = margin;
    op.d2 = p0x + sign * rx * offset;
    op.d3 = p0y + sign * ry * offset;
    op.d4 = dx;
    op.d5 = dy;
    op.d6 = textSize;
    pack(std::move(op));
    // The direction of the anchor from the point; with offset 0 still the side's normal.
    if (ux)
        *ux = sign * rx;
    if (uy)
        *uy = sign * ry;
}

void KelCanvasDriver2D::moveOrthogonal(double x, double y, double dx, double dy, double distance,
                                       double* outX, double* outY)
{
    double rx = 0, ry = 0, angle = 0;
    labelNormal(dx, dy, &rx, &ry, &angle);
    const double px = x + rx * distance, py = y + ry * distance;
    // moveTo adds the origin (once) while useOrigin is set.
    moveTo(px, py);
    if (outX)
        *outX = px + originX;
    if (outY)
        *outY = py + originY;
}
