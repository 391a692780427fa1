#pragma once
#include "plot/KelCanvasAbstract.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The world-output driver: segments reach drawLine clipped to the corridor in world
// coordinates, triangles are outlines (wire frame) or solid pieces clipped to the corridor
// slab (solidTriangleTo). It keeps pen, text and brush state but records nothing; 2D drawing
// and texts are dropped.
class KelCanvasDriver3D : public KelCanvasAbstract {
public:
    KelCanvasDriver3D();
    KelCanvasDriver3D(KelCanvasDriver3D&&) noexcept = default;
    KelCanvasDriver3D& operator=(KelCanvasDriver3D&&) noexcept = default;

    using KelCanvas3D::lineTo;
    using KelCanvas3D::moveTo;
    using KelCanvas3D::setPenColor;
    using KelCanvasAbstract::setBrushColor;
    using KelCanvasText::write;

    void setClass(std::string name) override { className = std::move(name); }
    void setObject(std::string name) override { objectName = std::move(name); }
    void setPenThickness(int16_t thickness) override { penThickness = thickness; }
    void setPenStyle(int16_t style) override { penStyle = style; }
    void setPenColor(int16_t r, int16_t g, int16_t b) override;
    void lineTo(double, double) override {}
    void moveTo(double, double) override {}
    void drawLine(double, double, double, double, double, double) override {}
    bool triangleTo(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                    double y3, double z3) override;
    // Draws the twelve face triangles only when draw is set; true when a face reaches the
    // corridor (whether or not it was drawn).
    bool boxTo(std::vector<double> corners, bool draw) override;
    void setTextFormat(double size, int16_t alignment, std::string font) override;
    void setTextSize(double size) override { textSize = size; }
    void setTextAlign(int16_t alignment) override { textAlign = alignment; }
    void setTextFont(std::string font) override { fontName = std::move(font); }
    void write(double, double, std::string, double, int16_t) override {}
    void setBrushStyle(int16_t style) override { brushStyle = style; }
    void setBrushColor(int16_t r, int16_t g, int16_t b) override;
    void setClippingArea(double xMin, double xMax, double yMin, double yMax) override;
    void clearClippingArea() override {}
    void lineToRel(double dx, double dy) override;
    void moveToRel(double dx, double dy) override;
    void startPolygon() override {}
    void fillPolygon() override {}
    void spannedTextGroupBegin(double, double) override {}
    void spannedTextGroupEnd() override {}
    void writeSpannedText(double, double, double, double, double, double, bool, std::string,
                          int16_t, double*, double*) override
    {
    }
    void moveOrthogonal(double, double, double, double, double, double*, double*) override {}
    virtual void setWireFrame(bool on) { wireFrame = on; }
    virtual bool triangleTo(double* const triangle);
    // A world triangle already clipped to the corridor.
    virtual void solidTriangleTo(double x1, double y1, double z1, double x2, double y2, double z2,
                                 double x3, double y3, double z3) = 0;

private:
    void emitSolid(const double* a, const double* b, const double* c);
    bool faceReachesCorridor(const double* triangle);
};
