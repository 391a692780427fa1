#include "plot/KelCanvas2D.h"

#include "polygons/KelPolyLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

KelCanvas2D::Engine::Engine(KelCanvas2D* owningCanvas) : owner(owningCanvas)
{
    spannedReferenceAndMargin = false;
}

KelCanvas2D::KelCanvas2D() = default;

KelCanvas2D::KelCanvas2D(KelCanvas2D&& other) noexcept
{
    engine = std::move(other.engine);
    engine.owner = this;
}

KelCanvas2D& KelCanvas2D::operator=(KelCanvas2D&& other) noexcept
{
    if (this != &other) {
        engine.closeStream();
        engine = std::move(other.engine);
        engine.owner = this;
    }
    return *this;
}

KelCanvas2D::~KelCanvas2D() = default;

bool KelCanvas2D::open(std::string name)
{
    engine.name() = std::move(name);
    return true;
}

void KelCanvas2D::close()
{
    engine.closeStream();
}

void KelCanvas2D::newPage(std::string name)
{
    close();
    open(std::move(name));
}

void KelCanvas2D::reset()
{
    engine.reset();
}

void KelCanvas2D::setOrigin(double dx, double dy)
{
    engine.setOrigin(dx, dy);
}

void KelCanvas2D::setClippingArea(double xMin, double xMax, double yMin, double yMax)
{
    engine.recordClippingArea(xMin, xMax, yMin, yMax);
}

void KelCanvas2D::clearClippingArea()
{
    engine.recordClearClippingArea();
}

void KelCanvas2D::getClippingArea(double* xMin, double* xMax, double* yMin, double* yMax)
{
    engine.getClippingArea(xMin, xMax, yMin, yMax);
}

void KelCanvas2D::setClass(std::string name)
{
    engine.recordClass(std::move(name));
}

void KelCanvas2D::setObject(std::string name)
{
    engine.recordObject(std::move(name));
}

void KelCanvas2D::setLayersBinding(bool byClass)
{
    engine.setLayersByClass(byClass);
}

void KelCanvas2D::streamed(bool on)
{
    engine.streamed(on);
}

void KelCanvas2D::setBrushStyle(int16_t style)
{
    engine.recordBrushStyle(style);
}

void KelCanvas2D::setBrushColor(long rgb)
{
    setBrushColor(int16_t(rgb & 0xFF), int16_t((rgb >> 8) & 0xFF), int16_t((rgb >> 16) & 0xFF));
}

void KelCanvas2D::setBrushColor(int16_t r, int16_t g, int16_t b)
{
    engine.recordBrushColor(r, g, b);
}

void KelCanvas2D::setPenThickness(int16_t thickness)
{
    engine.recordPenThickness(thickness);
}

void KelCanvas2D::setPenStyle(int16_t style)
{
    engine.recordPenStyle(style);
}

void KelCanvas2D::setPenColor(long rgb)
{
    setPenColor(int16_t(rgb & 0xFF), int16_t((rgb >> 8) & 0xFF), int16_t((rgb >> 16) & 0xFF));
}

void KelCanvas2D::setPenColor(int16_t r, int16_t g, int16_t b)
{
    engine.recordPenColor(r, g, b);
}

void KelCanvas2D::setTextFormat(double size, int16_t alignment, std::string font)
{
    engine.recordTextFormat(size, alignment, std::move(font));
}

void KelCanvas2D::setTextSize(double size)
{
    engine.recordTextSize(size);
}

void KelCanvas2D::setTextAlign(int16_t alignment)
{
    engine.recordTextAlign(alignment);
}

void KelCanvas2D::setTextFont(std::string font)
{
    engine.recordTextFont(std::move(font));
}

void KelCanvas2D::useLegacyFont(bool on)
{
    engine.setStrokeFont(on);
}

void KelCanvas2D::startPolygon()
{
    engine.recordStartPolygon();
}

void KelCanvas2D::fillPolygon()
{
    engine.recordFillPolygon();
}

void KelCanvas2D::lineTo(double x, double y)
{
    engine.recordLineTo(x, y);
}

void KelCanvas2D::lineToRel(double dx, double dy)
{
    engine.recordLineToRel(dx, dy);
}

void KelCanvas2D::moveTo(double x, double y)
{
    engine.recordMoveTo(x, y);
}

void KelCanvas2D::moveToRel(double dx, double dy)
{
    engine.recordMoveToRel(dx, dy);
}

void KelCanvas2D::draw2D(KelPolyLine& line, bool usePointColours)
{
    engine.draw2D(line, usePointColours);
}

void KelCanvas2D::write(double x, double y, double dx, double dy, double offset, bool before,
                        std::string text, int16_t vertical)
{
    engine.writeBeside(x, y, dx, dy, offset, before, std::move(text), vertical);
}

void KelCanvas2D::write(double x, double y, double value, int16_t decimals, double angle,
                        int16_t vertical)
{
    engine.writeNumber(x, y, value, decimals, angle, vertical);
}

void KelCanvas2D::write(double x, double y, std::string text, double angle, int16_t vertical)
{
    engine.recordWrite(x, y, std::move(text), angle, vertical);
}

void KelCanvas2D::spannedTextGroupBegin()
{
    engine.recordGroupBegin();
}

void KelCanvas2D::spannedTextGroupEnd()
{
    engine.recordGroupEnd();
}

void KelCanvas2D::writeSpannedText(double x, double y, double dx, double dy, double offset,
                                   bool before, std::string text, int16_t vertical, double* ux,
                                   double* uy)
{
    engine.recordSpannedText(x, y, dx, dy, offset, before, std::move(text), vertical, ux, uy);
}

bool KelCanvas2D::draw3D(KelPolyLine& line, bool colourByCode, bool draw, KelPolyLine* drawn)
{
    if (drawn)
        drawn->clear();
    const int32_t n = line.getCount();
    if (n < 1)
        return false;
    std::vector<double> pts(size_t(n) * 3);
    std::vector<int32_t> codes(size_t(n), 0);
    for (int32_t i = 0; i < n; ++i)
        line.getPoint(i, &pts[3 * i], &pts[3 * i + 1], &pts[3 * i + 2], &codes[size_t(i)]);
    engine.moveTo(pts[0], pts[1], pts[2]);
    bool anyVisible = false;
    for (int32_t i = 1; i < n && !anyVisible; ++i)
        anyVisible = engine.lineIsInside(pts[3 * (i - 1)], pts[3 * (i - 1) + 1],
                                         pts[3 * (i - 1) + 2], pts[3 * i], pts[3 * i + 1],
                                         pts[3 * i + 2]);
    if (!anyVisible)
        return false;
    long current = -1;
    for (int32_t i = 0; i < n; ++i) {
        const double x = pts[3 * i], y = pts[3 * i + 1], z = pts[3 * i + 2];
        long code = codes[size_t(i)];
        if (colourByCode && code >= 0 && code != current) {
            if (engine.lineIsInside(x, y, z)) {
                setPenColor(code);
                current = code;
            } else {
                code = -1;
                current = -1;
            }
        }
        if (!draw)
            code = -1;
        if (codes[size_t(i)] < 0 || !draw)
            engine.moveTo(x, y, z);
        else if (!engine.lineTo(x, y, z))
            code = -1;
        if (drawn)
            drawn->addPoint(engine.position()[0], engine.position()[1], 0, int32_t(code));
    }
    return true;
}

long KelCanvas2D::writeInBox(std::vector<std::string> lines)
{
    const double* box = engine.cutBoxData();
    const double yMin = box[0], yMax = box[1], xMin = box[4], xMax = box[5];
    if (yMin > yMax)
        return 0;
    const double s = engine.getTextSize();
    const double h = yMax - yMin;
    const long fit = long(std::floor(h / s)) - 1;
    const long count = long(lines.size());
    const long n = std::min(fit, count);
    if (engine.getTextAlign() != ALIGN_CENTER)
        setTextAlign(ALIGN_CENTER);
    const double x = (xMin + xMax) / 2;
    const double block = double(n + 1) * s;
    const double y1 = h > block ? yMax - s - (h - block) / 2 : yMax - s;
    const long toWrite = count == n + 1 ? count : std::max(0L, n);
    for (long i = 0; i < toWrite; ++i)
        write(x, y1 - double(i) * s, lines[size_t(i)], 0, ALIGN_BOTTOM);
    if (count >= fit + 2)
        write(x, y1 - double(toWrite) * s, "...", 0, ALIGN_BOTTOM);
    return toWrite;
}
