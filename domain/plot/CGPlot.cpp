#include "plot/CGPlot.h"

#include "plot/PlotFile.h"

#include <cstring>

CGPlot::~CGPlot()
{
    if (plotStream.is_open())
        Plot(engine.position()[0], engine.position()[1], 999);
}

void CGPlot::putShort(int16_t v)
{
    const unsigned char bytes[2] = {static_cast<unsigned char>(uint16_t(v) & 0xFF),
                                    static_cast<unsigned char>(uint16_t(v) >> 8)};
    plotStream.write(reinterpret_cast<const char*>(bytes), 2);
}

void CGPlot::putLong(int32_t v)
{
    const uint32_t u = uint32_t(v);
    const unsigned char bytes[4] = {static_cast<unsigned char>(u & 0xFF),
                                    static_cast<unsigned char>((u >> 8) & 0xFF),
                                    static_cast<unsigned char>((u >> 16) & 0xFF),
                                    static_cast<unsigned char>(u >> 24)};
    plotStream.write(reinterpret_cast<const char*>(bytes), 4);
}

void CGPlot::putFloat(double v)
{
    const float f = float(v);
    uint32_t u = 0;
    std::memcpy(&u, &f, 4);
    putLong(int32_t(u));
}

void CGPlot::setPosition(double x, double y)
{
    engine.position()[0] = x;
    engine.position()[1] = y;
}

void CGPlot::returnTo(double x, double y)
{
    setPosition(x, y);
    Plot(x, y, 3);
}

bool CGPlot::Plots(const char* path)
{
    filePath = path ? path : "";
    if (!openPlotFile(plotStream, filePath))
        return false;
    setPosition(0, 0);
    engine.originXRef() = engine.originYRef() = 0;
    if (asDxf) {
        if (!dxf.Plots(&plotStream)) {
            plotStream.close();
            return false;
        }
    } else {
        putCode(-1);
        putShort(0);
        putShort(0);
    }
    return true;
}

void CGPlot::Plot(double x, double y, int32_t pen)
{
    setPosition(x, y);
    if (pen < 0) {
        engine.originXRef() += x;
        engine.originYRef() += y;
        setPosition(0, 0);
    }
    if (asDxf) {
        dxf.Plot(float(x), float(y), int16_t(pen));
    } else if (plotStream.is_open()) {
        putCode(-4);
        putFloat(x);
        putFloat(y);
        putShort(int16_t(pen));
    }
    if (pen == 999)
        plotStream.close();
}

void CGPlot::lineTo(double x, double y)
{
    Plot(x, y, 2);
}

void CGPlot::moveTo(double x, double y)
{
    Plot(x, y, 3);
}

void CGPlot::setOrigin(double x, double y)
{
    const double ox = engine.originXRef(), oy = engine.originYRef();
    const double absX = engine.position()[0] + ox, absY = engine.position()[1] + oy;
    Plot(x - ox, y - oy, -3);
    returnTo(absX - engine.originXRef(), absY - engine.originYRef());
}

void CGPlot::reset()
{
    setPosition(0, 0);
    Plot(-engine.originXRef(), -engine.originYRef(), -3);
    engine.originXRef() = engine.originYRef() = 0;
    setBrushStyle(0);
    setPenStyle(1);
    setBrushColor(int16_t(0), int16_t(0), int16_t(0));
    setPenColor(int16_t(0), int16_t(0), int16_t(0));
    setPenThickness(1);
}

void CGPlot::NewColor(long rgb)
{
    setPenColor(int16_t(rgb & 0xFF), int16_t((rgb >> 8) & 0xFF), int16_t((rgb >> 16) & 0xFF));
}

void CGPlot::setPenColor(long rgb)
{
    NewColor(rgb);
}

void CGPlot::setPenColor(int16_t r, int16_t g, int16_t b)
{
    if (asDxf) {
        dxf.Newcolor(r, g, b);
    } else if (recording()) {
        putCode(-15);
        putShort(r);
        putShort(g);
        putShort(b);
    }
}

void CGPlot::setBrushStyle(int16_t style)
{
    if (recording()) {
        putCode(-20);
        putShort(style);
    }
}

void CGPlot::setBrushColor(int16_t r, int16_t g, int16_t b)
{
    if (recording()) {
        putCode(-21);
        putShort(r);
        putShort(g);
        putShort(b);
    }
}

void CGPlot::setBrushColor(long rgb)
{
    if (recording()) {
        putCode(-22);
        putLong(int32_t(rgb));
    }
}

void CGPlot::setPenThickness(int16_t thickness)
{
    if (recording()) {
        putCode(-23);
        putShort(thickness);
    }
}

void CGPlot::setPenStyle(int16_t style)
{
    if (recording()) {
        putCode(-24);
        putShort(style);
    }
}

void CGPlot::startPolygon()
{
    if (recording())
        putCode(-25);
}

void CGPlot::closePolygon()
{
    if (recording())
        putCode(-26);
}

void CGPlot::Circle(double x, double y, double radius)
{
    setPosition(x, y);
    if (asDxf) {
        dxf.Circle(float(x), float(y), float(radius));
    } else if (recording()) {
        putCode(-12);
        putFloat(x);
        putFloat(y);
        putFloat(radius);
    }
}

void CGPlot::circle(double x, double y, double radius)
{
    const double px = engine.position()[0], py = engine.position()[1];
    Circle(x, y, radius);
    returnTo(px, py);
}

void CGPlot::Ellips(double x, double y, double a, double b, double c, double d)
{
    setPosition(x, y);
    if (recording()) {
        putCode(-13);
        for (double v : {x, y, a, b, c, d})
            putFloat(v);
    }
}

void CGPlot::SZmbol(double x, double y, double height, int32_t symbol, double angle, int32_t pen)
{
    setPosition(x, y);
    if (asDxf) {
        dxf.Spcsym(float(x), float(y), float(height), float(angle), int16_t(pen), int16_t(symbol));
    } else if (recording()) {
        putCode(-10);
        putFloat(x);
        putFloat(y);
        putFloat(height);
        putFloat(angle);
        putShort(int16_t(pen));
        putShort(int16_t(symbol));
    }
}

void CGPlot::Symbol(double x, double y, double height, const char* text, int32_t symbol,
                    double angle, int32_t count)
{
    setPosition(x, y);
    if (count < 0) {
        SZmbol(x, y, height, symbol, angle, count);
        return;
    }
    const std::string given = text ? text : "";
    if (asDxf) {
        dxf.Symbol(float(x), float(y), float(height), float(angle), int16_t(count), given);
    } else if (recording()) {
        const int32_t n = count == 0 ? 1 : count;
        // The first n characters; a count of 0 writes one blank, as the DXF form does.
        std::string chars = count == 0 ? std::string(" ") : given.substr(0, size_t(n));
        chars.resize(size_t(n), ' ');
        if (n % 2 == 1)
            chars += ' ';
        putCode(-9);
        putFloat(x);
        putFloat(y);
        putFloat(height);
        putFloat(angle);
        putShort(int16_t(n));
        plotStream.write(chars.data(), std::streamsize(chars.size()));
    }
}

void CGPlot::Number(double x, double y, double height, double value, double angle,
                    int32_t decimals)
{
    setPosition(x, y);
    if (asDxf) {
        dxf.Number(float(x), float(y), float(height), float(angle), int16_t(decimals),
                   float(value));
    } else if (recording()) {
        putCode(-8);
        putFloat(x);
        putFloat(y);
        putFloat(height);
        putFloat(angle);
        putShort(int16_t(decimals));
        putFloat(value);
    }
}

double CGPlot::write(double x, double y, double height, double angle, int16_t symbol)
{
    const double px = engine.position()[0], py = engine.position()[1];
    SZmbol(x, y, height, symbol, angle, -1);
    returnTo(px, py);
    return height;
}

double CGPlot::write(double x, double y, double height, double angle, std::string text)
{
    const double px = engine.position()[0], py = engine.position()[1];
    Symbol(x, y, height, text.c_str(), 0, angle, int32_t(text.size()));
    returnTo(px, py);
    return double(text.size()) * height;
}

double CGPlot::write(double x, double y, double height, double angle, double value,
                     int16_t decimals)
{
    const double px = engine.position()[0], py = engine.position()[1];
    Number(x, y, height, value, angle, decimals);
    returnTo(px, py);
    return 0;
}

void CGPlot::TraceInWorldCoordinates(bool on)
{
    if (on)
        asDxf = true;
    dxf.TraceInWorldCoordinates(on);
}
