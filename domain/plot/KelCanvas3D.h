#pragma once
#include "objects/KelTransformation.h"

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class KelPolyLine;

// Root of the plot canvases: section view, plot scale, paper frame, current pen and the
// clipping of 3D world geometry into pen moves. Paper units are inches with (0, 0) at the
// lower-left corner of the section window; section coordinates are u right, v up and w (the
// depth) towards the viewer. A canvas is destroyed as its concrete class.
class KelCanvas3D {
public:
    static constexpr int16_t LINE_NONE = 0;
    static constexpr int16_t LINE_SOLID = 1;
    static constexpr int16_t LINE_DOT = 2;
    static constexpr int16_t LINE_DASH = 3;
    static constexpr int16_t LINE_DASH_DOT = 4;
    static constexpr int16_t LINE_DASH_2DOT = 5;
    static constexpr int16_t LINE_DASH_3DOT = 6;
    static constexpr int16_t LINE_LONG_DASH = 7;
    static constexpr int16_t LINE_INTERVALS = 8;

    static constexpr int16_t HATCH_NONE = 0;
    static constexpr int16_t HATCH_SOLID = 1;
    static constexpr int16_t HATCH_HORIZONTAL = 2;
    static constexpr int16_t HATCH_VERTICAL = 3;
    static constexpr int16_t HATCH_CROSS = 4;
    static constexpr int16_t HATCH_DIAGONAL_LEFT = 5;
    static constexpr int16_t HATCH_DIAGONAL_RIGHT = 6;
    static constexpr int16_t HATCH_DIAGONAL_CROSS = 7;

    static constexpr int16_t ALIGN_LEFT = 1;
    static constexpr int16_t ALIGN_CENTER = 2;
    static constexpr int16_t ALIGN_RIGHT = 3;
    static constexpr int16_t ALIGN_BOTTOM = 4;
    static constexpr int16_t ALIGN_MIDDLE = 5;
    static constexpr int16_t ALIGN_TOP = 6;

    KelCanvas3D();
    KelCanvas3D(const KelCanvas3D&) = delete;
    KelCanvas3D& operator=(const KelCanvas3D&) = delete;
    KelCanvas3D(KelCanvas3D&& other) noexcept;
    KelCanvas3D& operator=(KelCanvas3D&& other) noexcept;

    virtual bool open(std::string name);
    virtual void close();
    virtual void newPage(std::string name);
    virtual void reset();
    virtual void setClass(std::string name) = 0;
    virtual void setObject(std::string name) = 0;
    virtual void setLayersBinding(bool byClass) { layersBinding = byClass; }
    virtual void streamed(bool on) { streamedFlag = on; }
    virtual void setPenThickness(int16_t thickness) = 0;
    virtual int16_t getPenThickness() { return penThickness; }
    virtual void setPenStyle(int16_t style) = 0;
    virtual int16_t getPenStyle() { return penStyle; }
    // Packed colour, red in the low byte.
    virtual void setPenColor(long rgb);
    virtual void setPenColor(int16_t r, int16_t g, int16_t b) = 0;
    virtual void getPenColor(int16_t* r, int16_t* g, int16_t* b);
    virtual void lineTo(double px, double py) = 0;
    virtual void moveTo(double px, double py) = 0;
    virtual void drawLine(double x1, double y1, double z1, double x2, double y2, double z2) = 0;
    virtual bool draw3D(KelPolyLine& line, bool colourByCode, bool draw, KelPolyLine* drawn);
    virtual bool triangleTo(double x1, double y1, double z1, double x2, double y2, double z2,
                            double x3, double y3, double z3);
    virtual bool boxTo(std::vector<double> corners, bool draw);

    bool lineTo(double x, double y, double z);
    void moveTo(double x, double y, double z);

    void setSectionView(double azimuth, double dip, double width, double height, double cx,
                        double cy, double cz, double front, double back);
    void setSectionView(double azimuth, double dip, double x0, double x1, double y0, double y1,
                        double z0, double z1, double cx, double cy, double cz, double front,
                        double back);
    // scale is the denominator of 1 : scale; paper inches per metre (metric) or per foot.
    void setPlotScale(double scale, double exaggeration, bool metric);
    void setPlotScale(double scaleX, double scaleY);
    void getPlotScale(double* sx, double* sy) const;
    void getPaperView(double* width, double* height) const;
    void plotInWorldCoordinate(bool on) { plotInWorldCoordinateFlag = on; }
    void plotPagesInOneFile(bool on) { plotPagesInOneFileFlag = on; }

    void worldToPaper(double x, double y, double z, double* px, double* py, double* w);
    void worldToPaper(double* x, double* y, double* z);
    void worldToPaper(double* x1, double* y1, double* z1, double* x2, double* y2, double* z2);
    double worldToPaper(double length) const { return length * scaleX; }
    double paperToWorld(double length) const { return length / scaleX; }
    void paperToWorld(double px, double py, double w, double* x, double* y, double* z);

    // side: 1 behind the corridor, 2 in front of it; unwritten otherwise.
    bool pointIsInside(double x, double y, double z, long* side);
    double pointDistance(double x, double y, double z);
    bool lineIsInside(double x, double y, double z);
    bool lineIsInside(double x1, double y1, double z1, double x2, double y2, double z2);
    bool lineIsClipped(double* x1, double* y1, double* z1, bool* startClipped, double* x2,
                       double* y2, double* z2, bool* endClipped);
    bool linePlaneIntersection(double x1, double y1, double z1, double x2, double y2, double z2,
                               double* x, double* y, double* z);
    void planeIntersection(double azimuth, double dip, double x, double y, double z, double* dx,
                           double* dy, double* dz);

    // Read-only views for callers and tests.
    const double* getCutBox() const { return cutBox; }
    const double* getPaperFrame() const { return paperFrame; }
    const double* getWindow() const { return window; }
    double getCorridorFront() const { return corridorFront; }
    double getCorridorBack() const { return corridorBack; }
    const std::string& getFileName() const { return fileName; }

protected:
    // Result: -1 nothing visible; else bit 2 start kept, bit 1 end kept (3, 2, 1, 0).
    void clipWithCorridorAndFrame(double* px1, double* py1, double* w1, double* px2, double* py2,
                                  double* w2, int* result, bool worldOutputMode);
    bool clipTest(double p, double q, double* t0, double* t1);
    void clipLine(double* x1, double* y1, double* x2, double* y2, double xMin, double xMax,
                  double yMin, double yMax, int* result);
    bool clipPoint(const double& x, const double& y, const double& xMin, const double& xMax,
                   const double& yMin, const double& yMax, double* clampedX, double* clampedY);

    bool worldOutput = false;
    bool streamedFlag = true;
    std::ofstream output;
    std::string fileName;
    KelTransformation transformation;
    double sectionPlane[4] = {0, 0, 0, 0};
    double backPlaneD = 0;
    double frontPlaneD = 0;
    double centre[3] = {0, 0, 0};
    double corridorFront = 0;
    double corridorBack = 0;
    double scaleX = 0;
    double scaleY = 0;
    double window[4] = {0, 0, 0, 0};  // uMin, uMax, vMin, vMax
    double centreDepth = 0;
    double paperFrame[4] = {0, 0, 0, 0};  // xMin, xMax, yMin, yMax
    // yMin, yMax, sumX, sumY, xMin, xMax; empty (minima above maxima) until a box is cut.
    double cutBox[6] = {1e60, -1e60, 0, 0, 1e60, -1e60};
    double worldPosition[3] = {0, 0, 0};
    double paperPosition[2] = {0, 0};
    int16_t penColor[3] = {0, 0, 0};
    int16_t penStyle = LINE_SOLID;
    int16_t penThickness = 0;
    bool layersBinding = true;
    std::string className;
    std::string objectName;
    bool wireFrame = true;
    bool plotInWorldCoordinateFlag = false;
    bool plotPagesInOneFileFlag = false;

private:
    bool triangleTo(double* const triangle, bool draw);
    bool boxTo(double* const a, double* const b, double* const c, double* const triangle);
    void addToCutBox(double px, double py);
    void updatePaperFrame();
    void sectionToPaper(double u, double v, double* px, double* py) const;
    void paperToSection(double px, double py, double* u, double* v) const;
};
