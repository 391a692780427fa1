#pragma once
#include "plot/CPltFont.h"

#include <cstdint>
#include <ostream>
#include <string>

// The DXF form of the pen plotter: an ENTITIES section (CR LF lines) with a POLYLINE per run
// of pen-down moves, TEXT for symbol texts and numbers, LINE strokes for marker symbols and
// CIRCLE. Plot inches may be placed in world coordinates on a plane given by three pairs of a
// paper point and a world point.
class CPltDxf {
public:
    CPltDxf();

    void Reset();
    // The next Plots starts a new ENTITIES section.
    void Restart();
    void SetPlotScale(double scale) { plotScale = scale; }
    void SetRealArea(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                     double y3, double z3);
    void GetRealArea(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2,
                     double* x3, double* y3, double* z3) const;
    void SetPaperArea(double p1, double q1, double p2, double q2, double p3, double q3);
    void GetPaperArea(double* p1, double* q1, double* p2, double* q2, double* p3,
                      double* q3) const;
    void TraceInWorldCoordinates(bool on) { worldSwitch = on; }
    void TraceInMetric(bool on) { metricSwitch = on; }
    // Slots 0 to 7; false for any other slot.
    bool SetLayer(int16_t slot, std::string name, int32_t colour);
    void SetCurrentLayer(std::string name);
    void Newcolor(int16_t red, int16_t green, int16_t blue);

    // Starts a plot on out. False, with nothing written and no output kept, when the paper
    // points do not determine the world plane.
    bool Plots(std::ostream* out);
    // Pen codes: 2 draw, 3 move, -2 and -3 then move the origin there, 999 end of plot;
    // any other code moves with the pen up (0 or less also moves the origin).
    void Plot(float x, float y, int16_t pen);
    void Symbol(float x, float y, float height, float angle, int16_t count, const std::string& text);
    void Number(float x, float y, float height, float angle, int16_t decimals, float value);
    void Spcsym(float x, float y, float height, float angle, int16_t pen, int16_t symbol);
    void Circle(float x, float y, float radius);
    void Gellipse(float, float, float, float, float, float) {}

    const std::string& currentLayerName() const { return currentLayer; }
    int32_t currentColourNumber() const { return currentColour; }

private:
    void Endpline();
    void Get_Coord(double x, double y);
    bool Linear_Equa(double a[][4], double b[][4], int32_t n, int32_t m);
    static void DSwap(double* a, double* b);
    void writeInFile(const std::string& text);
    void line(const char* text);
    void value(const char* format, ...);
    void entityStart(const char* kind);
    void point(const char* x, const char* y, const char* z, const double* p);
    void normal(const char* format);
    void text(const std::string& content, float height, float angle);

    std::string buffer;  // the formatted value being written
    std::ostream* output = nullptr;
    double factor = 1;
    double current[3] = {0, 0, 0};
    double previous[3] = {0, 0, 0};
    double origin[2] = {0, 0};
    double planePoint[3] = {0, 0, 0};
    double unitScale = 1;
    double plotScale = 1;
    double normalVector[4] = {0, 0, 1, 0};
    double transform[4][4] = {};
    bool polylineOpen = false;
    bool headerWritten = false;
    std::string layerNames[8];
    int32_t layerColours[8] = {};
    bool worldSwitch = false;
    bool metricSwitch = true;
    double realArea[9] = {};
    double paperArea[6] = {};
    CPltFont font;
    std::string currentLayer;
    int32_t currentColour = 7;
};
