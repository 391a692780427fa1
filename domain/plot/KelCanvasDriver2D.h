#pragma once
#include "plot/KelCanvasAbstract.h"

#include <cstdint>
#include <string>

// The recording 2D driver: every drawing and state call becomes one operation record in the
// queue (positions in paper inches, the origin added while useOrigin is set), which a writer
// replays when a page ends. Callers reach the overrides through the base classes.
class KelCanvasDriver2D : public KelCanvasAbstract {
public:
    KelCanvasDriver2D() = default;
    KelCanvasDriver2D(KelCanvasDriver2D&&) noexcept = default;
    KelCanvasDriver2D& operator=(KelCanvasDriver2D&&) noexcept = default;

    using KelCanvas3D::lineTo;
    using KelCanvas3D::moveTo;
    using KelCanvas3D::setPenColor;
    using KelCanvasAbstract::setBrushColor;
    using KelCanvasText::write;

protected:
    void setClass(std::string name) override;
    void setObject(std::string name) override;
    void setPenThickness(int16_t thickness) override;
    void setPenStyle(int16_t style) override;
    void setPenColor(int16_t r, int16_t g, int16_t b) override;
    void lineTo(double px, double py) override;
    void moveTo(double px, double py) override;
    void drawLine(double, double, double, double, double, double) override {}
    void setTextFormat(double size, int16_t alignment, std::string font) override;
    void setTextSize(double size) override;
    void setTextAlign(int16_t alignment) override;
    void setTextFont(std::string font) override;
    void write(double x, double y, std::string text, double angle, int16_t vertical) override;
    void setBrushStyle(int16_t style) override;
    void setBrushColor(int16_t r, int16_t g, int16_t b) override;
    void setClippingArea(double xMin, double xMax, double yMin, double yMax) override;
    void clearClippingArea() override;
    void lineToRel(double dx, double dy) override;
    void moveToRel(double dx, double dy) override;
    void startPolygon() override;
    void fillPolygon() override;
    void spannedTextGroupBegin(double x, double y) override;
    void spannedTextGroupEnd() override;
    void writeSpannedText(double x, double y, double dx, double dy, double offset, double margin,
                          bool otherSide, std::string text, int16_t vertical, double* ux,
                          double* uy) override;
    void moveOrthogonal(double x, double y, double dx, double dy, double distance, double* outX,
                        double* outY) override;

    // The unit normal r of a labelled line (dx, dy), taken downwards.
    static void labelNormal(double dx, double dy, double* rx, double* ry, double* angle);

private:
    void packCode(int16_t code);
    void packTextFormat();
    void packPoint(int16_t code, double x, double y);
};
