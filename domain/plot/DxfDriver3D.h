#pragma once
#include "plot/KelCanvasDriver3D.h"

#include <cstdint>
#include <string>

// Writes world segments and solid triangles at once as 3D DXF polylines and 3DFACE
// entities (LF lines, six-decimal numbers). Pieces that meet within 0.01 on every axis
// continue one polyline. Texts are not written.
class DxfDriver3D : public KelCanvasDriver3D {
public:
    DxfDriver3D();
    DxfDriver3D(DxfDriver3D&&) noexcept = default;
    DxfDriver3D& operator=(DxfDriver3D&&) noexcept = default;
    // A file still open is finished as close does.
    ~DxfDriver3D();

    // False, with nothing written, when the file cannot be created.
    bool open(std::string name) override;
    void close() override;
    void newPage(std::string name) override;
    void reset() override;
    void setClass(std::string name) override;
    void setObject(std::string name) override;
    void setPenThickness(int16_t thickness) override;
    void setPenStyle(int16_t style) override;
    using KelCanvasDriver3D::setPenColor;
    void setPenColor(int16_t r, int16_t g, int16_t b) override;
    void drawLine(double x1, double y1, double z1, double x2, double y2, double z2) override;
    void solidTriangleTo(double x1, double y1, double z1, double x2, double y2, double z2,
                         double x3, double y3, double z3) override;

private:
    void endPolyline();
    void setLayer(const std::string& name);

    bool polylineOpen = false;
    bool penVisible = true;
    double lastEnd[3] = {-999, -999, -999};
    std::string layerName;
    std::string lineTypeName;
    double width = 0.0001;
    int32_t colourNumber = 0;
};
