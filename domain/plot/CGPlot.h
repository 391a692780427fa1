#pragma once
#include "plot/CPltDxf.h"
#include "plot/KelCanvas2D.h"

#include <cstdint>
#include <fstream>
#include <string>

// A pen-plotter emulation on the stream-capable canvas: every plotter call is written at
// once, as a little-endian binary record or, with PlotAsDxf, as DXF through CPltDxf. A plot
// starts with Plots and ends with Plot and pen code 999. The canvas queue is not used.
class CGPlot : public KelCanvas2D {
public:
    CGPlot() = default;
    // A plot still open is ended as pen code 999 ends it.
    ~CGPlot() override;

    KelStream* createInstance() const override { return new CGPlot(); }
    void serialize(std::iostream*, bool, bool) override {}
    void reset() override;
    // Makes (x, y) the origin, counted from the plot's first origin; the pen stays.
    void setOrigin(double x, double y) override;
    void setBrushStyle(int16_t style) override;
    void setBrushColor(long rgb) override;
    void setBrushColor(int16_t r, int16_t g, int16_t b) override;
    void setPenThickness(int16_t thickness) override;
    void setPenStyle(int16_t style) override;
    void setPenColor(long rgb) override;
    void setPenColor(int16_t r, int16_t g, int16_t b) override;
    void startPolygon() override;
    void lineTo(double x, double y) override;
    void moveTo(double x, double y) override;
    virtual void closePolygon();
    virtual void circle(double x, double y, double radius);
    virtual void ellipse(double, double, double, double) {}
    virtual void roundRect(double, double, double, double) {}
    virtual double write(double x, double y, double height, double angle, double value,
                         int16_t decimals);
    virtual double write(double x, double y, double height, double angle, std::string text);
    virtual double write(double x, double y, double height, double angle, int16_t symbol);
    using KelCanvas2D::write;

    void PlotAsDxf(bool on) { asDxf = on; }
    // False, with nothing written, when the file cannot be created or (DXF in world
    // coordinates) the paper points do not determine the world plane.
    bool Plots(const char* path);
    std::string GetFilePath() const { return filePath; }
    void Plot(double x, double y, int32_t pen);
    void NewColor(long rgb);
    void Circle(double x, double y, double radius);
    void Ellips(double x, double y, double a, double b, double c, double d);
    // A negative count draws marker symbol `symbol` with the count as pen code.
    void Symbol(double x, double y, double height, const char* text, int32_t symbol, double angle,
                int32_t count);
    void Number(double x, double y, double height, double value, double angle, int32_t decimals);

    void SetPlotScale(double scale) { dxf.SetPlotScale(scale); }
    void SetRealArea(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                     double y3, double z3)
    {
        dxf.SetRealArea(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    void GetRealArea(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2,
                     double* x3, double* y3, double* z3) const
    {
        dxf.GetRealArea(x1, y1, z1, x2, y2, z2, x3, y3, z3);
    }
    void SetPaperArea(double p1, double q1, double p2, double q2, double p3, double q3)
    {
        dxf.SetPaperArea(p1, q1, p2, q2, p3, q3);
    }
    void Reset() { dxf.Reset(); }
    void Restart() { dxf.Restart(); }
    void TraceInMetric(bool on) { dxf.TraceInMetric(on); }
    void TraceInWorldCoordinates(bool on);
    bool SetLayer(int16_t slot, std::string name, int32_t colour)
    {
        return dxf.SetLayer(slot, std::move(name), colour);
    }
    void SetCurrentLayer(std::string name) { dxf.SetCurrentLayer(std::move(name)); }

private:
    void SZmbol(double x, double y, double height, int32_t symbol, double angle, int32_t pen);
    void setPosition(double x, double y);
    void returnTo(double x, double y);
    bool recording() const { return !asDxf && plotStream.is_open(); }
    void putShort(int16_t v);
    void putFloat(double v);
    void putLong(int32_t v);
    void putCode(int16_t code) { putShort(code); }

    CPltDxf dxf;
    bool asDxf = false;
    std::ofstream plotStream;
    std::string filePath;
};
