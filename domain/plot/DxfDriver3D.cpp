#include "plot/DxfDriver3D.h"

#include "exchange/AutocadUtil.h"
#include "plot/DxfPageWriter.h"
#include "plot/PlotFile.h"

#include <cmath>
#include <ios>
#include <utility>

DxfDriver3D::DxfDriver3D()
{
    DxfDriver3D::reset();
}

DxfDriver3D::~DxfDriver3D()
{
    if (output.is_open())
        DxfDriver3D::close();
}

void DxfDriver3D::reset()
{
    polylineOpen = false;
    lastEnd[0] = lastEnd[1] = lastEnd[2] = -999;
    layerName = "LAYER0";
    lineTypeName = "LINE_SOLID";
    penVisible = true;
    width = 0.0001;
    colourNumber = 0;
}

bool DxfDriver3D::open(std::string name)
{
    fileName = name;
    output.setf(std::ios::fixed, std::ios::floatfield);
    if (!openPlotFile(output, name))
        return false;
    reset();
    LineFeedStream out(output);
    AutocadUtil::createHeader(out);
    return true;
}

void DxfDriver3D::endPolyline()
{
    if (polylineOpen && output.is_open()) {
        LineFeedStream out(output);
        AutocadUtil::endPolyline(out);
    }
    polylineOpen = false;
    lastEnd[0] = lastEnd[1] = lastEnd[2] = -999;
}

void DxfDriver3D::close()
{
    if (!output.is_open())
        return;
    endPolyline();
    {
        LineFeedStream out(output);
        AutocadUtil::createFooter(out);
    }
    output.close();
}

void DxfDriver3D::newPage(std::string name)
{
    if (plotPagesInOneFileFlag) {
        endPolyline();
        return;
    }
    close();
    open(std::move(name));
}

void DxfDriver3D::setLayer(const std::string& name)
{
    // Vertices take the layer of their polyline: a new layer starts a new one.
    if (name != layerName)
        endPolyline();
    layerName = name;
}

void DxfDriver3D::setClass(std::string name)
{
    className = name;
    if (layersBinding)
        setLayer(name);
}

void DxfDriver3D::setObject(std::string name)
{
    objectName = name;
    if (!layersBinding)
        setLayer(name);
}

void DxfDriver3D::setPenThickness(int16_t thickness)
{
    penThickness = thickness;
    endPolyline();
    width = thickness / 72.0;
    if (width == 0)
        width = 0.0001;
}

void DxfDriver3D::setPenStyle(int16_t style)
{
    penStyle = style;
    endPolyline();
    DxfPageWriter::lineTypeOfStyle(style, &lineTypeName, &penVisible);
}

void DxfDriver3D::setPenColor(int16_t r, int16_t g, int16_t b)
{
    penColor[0] = r;
    penColor[1] = g;
    penColor[2] = b;
    endPolyline();
    colourNumber = int32_t(AutocadUtil::rgbToAutocad(uint16_t(r), uint16_t(g), uint16_t(b)));
}

void DxfDriver3D::drawLine(double x1, double y1, double z1, double x2, double y2, double z2)
{
    if (!penVisible || !output.is_open())
        return;
    LineFeedStream out(output);
    out.setf(std::ios::fixed, std::ios::floatfield);
    const bool gap = std::fabs(x1 - lastEnd[0]) > 0.01 || std::fabs(y1 - lastEnd[1]) > 0.01 ||
                     std::fabs(z1 - lastEnd[2]) > 0.01;
    if (polylineOpen && gap) {
        AutocadUtil::endPolyline(out);
        polylineOpen = false;
    }
    if (!polylineOpen) {
        AutocadUtil::startPolyline(out, layerName, lineTypeName, width, colourNumber, true);
        polylineOpen = true;
        AutocadUtil::addVertex(out, layerName, x1, y1, z1, true);
    }
    AutocadUtil::addVertex(out, layerName, x2, y2, z2, true);
    lastEnd[0] = x2;
    lastEnd[1] = y2;
    lastEnd[2] = z2;
}

void DxfDriver3D::solidTriangleTo(double x1, double y1, double z1, double x2, double y2,
                                  double z2, double x3, double y3, double z3)
{
    endPolyline();
    if (!penVisible || !output.is_open())
        return;
    LineFeedStream out(output);
    out.setf(std::ios::fixed, std::ios::floatfield);
    AutocadUtil::header3DFace(out, layerName, colourNumber);
    AutocadUtil::addTriangle(out, x1, y1, z1, x2, y2, z2, x3, y3, z3);
}
