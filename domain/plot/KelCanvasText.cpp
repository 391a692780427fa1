#include "plot/KelCanvasText.h"

#include "constants/TextHelpers.h"
#include "geometry/GeometryBasic.h"
#include "plot/StrokeFont.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Leading blanks, an optional sign, then digits up to the first other character; 0 if none.
long canvasColourOfLine(const std::string& line)
{
    return std::strtol(line.c_str(), nullptr, 10);
}

}  // namespace

bool KelCanvasText::writecar(double* x, double* y, int16_t code, double size, double angle,
                             bool draw)
{
    return StrokeFont::writeChar(*this, x, y, code, size, angle, draw);
}

void KelCanvasText::writetextX(double* x, double* y, std::string text, double size, double angle,
                               bool draw)
{
    StrokeFont::writeText(*this, x, y, text, size, angle, draw);
}

std::string KelCanvasText::toString(double value, int16_t decimals, int16_t width)
{
    const int digits = decimals < 0 ? 15 : decimals;
    const int n = std::snprintf(nullptr, 0, "%.*f", digits, value);
    std::string text(size_t(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", digits, value);
    if (width == 0)
        return text;
    const size_t w = size_t(std::abs(int(width)));
    if (text.size() > w)
        return std::string(std::min<size_t>(w, 27), '#');
    if (text.size() < w)
        return std::string(std::min<size_t>(w - text.size(), 27), ' ') + text;
    return text;
}

bool KelCanvasText::splitText(std::string text, std::vector<std::string>* pieces,
                              std::vector<long>* colours)
{
    pieces->clear();
    colours->clear();
    std::vector<std::string> lines;
    splitByDelimiter(std::move(text), &lines, "\n", false);
    if (lines.size() <= 1)
        return false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i % 2 == 0)
            colours->push_back(canvasColourOfLine(lines[i]));
        else
            pieces->push_back(lines[i]);
    }
    return true;
}

long KelCanvasText::stringSize(std::string text)
{
    std::vector<std::string> pieces;
    std::vector<long> colours;
    if (!splitText(std::move(text), &pieces, &colours))
        return 0;
    long count = 0;
    for (const std::string& p : pieces)
        count += long(p.size());
    return count;
}

void KelCanvasText::computeAlign(double* x, double* y, double angle, double size,
                                 int16_t vertical)
{
    double length = 0;
    if (vertical == ALIGN_MIDDLE)
        length = size / 2;
    else if (vertical == ALIGN_TOP)
        length = size;
    else
        return;
    const double v[2] = {length, 0};
    double w[2];
    GeometryBasic::vector_rotate_2d(v, GeometryBasic::degrees_to_radians(angle - 90), w);
    *x += w[0];
    *y += w[1];
}

void KelCanvasText::computeMargin(double* x, double* y, double angle, double margin,
                                  int16_t alignment)
{
    const double v[2] = {alignment == ALIGN_LEFT ? -margin : margin, 0};
    double w[2];
    GeometryBasic::vector_rotate_2d(v, GeometryBasic::degrees_to_radians(angle), w);
    *x += w[0];
    *y += w[1];
}

void KelCanvasText::writetext(double x, double y, std::string text, double size, double angle,
                              int16_t alignment)
{
    if (text.empty())
        return;
    std::vector<std::string> pieces;
    std::vector<long> colours;
    splitText(text, &pieces, &colours);
    std::string visible;
    if (pieces.empty()) {
        visible = text;
    } else {
        for (const std::string& p : pieces)
            visible += p;
    }
    if (alignment != ALIGN_LEFT) {
        double ex = x, ey = y;
        writetextX(&ex, &ey, visible, size, angle, false);
        const double f = alignment == ALIGN_CENTER ? 0.5 : 1.0;
        x -= (ex - x) * f;
        y -= (ey - y) * f;
    }
    moveTo(x, y);
    if (pieces.empty()) {
        writetextX(&x, &y, text, size, angle, true);
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        setPenColor(colours[i]);
        writetextX(&x, &y, pieces[i], size, angle, true);
    }
}

void KelCanvasText::write(double x, double y, double value, int16_t decimals, double angle,
                          int16_t vertical)
{
    write(x, y, toString(value, decimals, 0), angle, vertical);
}

void KelCanvasText::write(double x, double y, double dx, double dy, double distance, bool before,
                          std::string text, int16_t vertical)
{
    double d = 0;
    if (dx != 0 || dy != 0) {
        const double p1[2] = {dx, dy}, origin[2] = {0, 0}, axis[2] = {1, 0};
        d = GeometryBasic::anglei_deg_2d(p1, origin, axis);
        if (d > 180)
            d = 360 - d;
    }
    const double theta = 90 - d;
    const double a = GeometryBasic::degrees_to_radians(theta);
    const double ux = std::cos(a), uy = std::sin(a);
    double ax = 0, ay = 0;
    if (before) {
        if (textAlign != ALIGN_RIGHT)
            setTextFormat(textSize, ALIGN_RIGHT, fontName);
        ax = x - distance * ux;
        ay = y - distance * uy;
    } else {
        if (textAlign != ALIGN_LEFT)
            setTextFormat(textSize, ALIGN_LEFT, fontName);
        ax = x + distance * ux;
        ay = y + distance * uy;
    }
    write(ax, ay, std::move(text), theta, vertical);
    moveTo(ax, ay);
}

long KelCanvasText::writeInBox(std::vector<std::string> lines, double spacing)
{
    const double yMin = cutBox[0], yMax = cutBox[1], xMin = cutBox[4], xMax = cutBox[5];
    if (yMin > yMax)
        return 0;
    const double s = textSize;
    const double h = yMax - yMin;
    const long fit = long(std::floor(h / ((spacing + 1) * s)));
    const long count = long(lines.size());
    const long n = std::min(fit, count);
    if (textAlign != ALIGN_CENTER)
        setTextAlign(ALIGN_CENTER);
    const double x = (xMin + xMax) / 2;
    const double block = double(n - 1) * s * spacing + double(n) * s;
    const double y1 = yMax - s - (h - block) / 2;
    const long toWrite = count == n + 1 ? count : n;
    const double step = (spacing + 1) * s;
    for (long i = 0; i < toWrite; ++i)
        write(x, y1 - double(i) * step, lines[size_t(i)], 0, ALIGN_BOTTOM);
    if (count >= fit + 2)
        write(x, y1 - double(toWrite) * step, "...", 0, ALIGN_BOTTOM);
    return toWrite;
}
