#include "plot/DxfDriver2D.h"

#include "exchange/AutocadUtil.h"
#include "plot/DxfPageWriter.h"
#include "plot/PlotFile.h"

#include <ios>
#include <utility>

DxfDriver2D::~DxfDriver2D()
{
    if (output.is_open())
        DxfDriver2D::close();
}

bool DxfDriver2D::open(std::string name)
{
    fileName = name;
    output.setf(std::ios::fixed, std::ios::floatfield);
    if (!openPlotFile(output, name))
        return false;
    paperPosition[0] = paperPosition[1] = 0;
    originX = originY = 0;
    LineFeedStream out(output);
    AutocadUtil::createHeader(out);
    return true;
}

void DxfDriver2D::flush()
{
    processWriting();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    processClipping(&xMin, &xMax, &yMin, &yMax);
    double bx0 = xMin, bx1 = xMax, by0 = yMin, by1 = yMax;
    if (!plotInWorldCoordinateFlag) {
        processMoving(xMin, yMin);
        bx1 = xMax - xMin;
        by1 = yMax - yMin;
    }
    DxfPageWriter writer;
    writer.layersBinding = layersBinding;
    writer.world = plotInWorldCoordinateFlag;
    writer.toWorld = [this](double px, double py, double* x, double* y, double* z) {
        paperToWorld(px, py, centreDepth, x, y, z);
    };
    writer.split = [this](const std::string& text, std::vector<std::string>* pieces,
                          std::vector<long>* colours) { return splitText(text, pieces, colours); };
    writer.turtle = [this](double angle, double length, double* x, double* y) {
        computeTurtle(angle, length, x, y);
    };
    LineFeedStream out(output);
    out.setf(std::ios::fixed, std::ios::floatfield);
    writer.write(out, operations, bx0, bx1, by0, by1);
    operations.clear();
}

void DxfDriver2D::close()
{
    if (!output.is_open()) {
        operations.clear();
        return;
    }
    flush();
    {
        LineFeedStream out(output);
        AutocadUtil::createFooter(out);
    }
    output.close();
}

void DxfDriver2D::newPage(std::string name)
{
    if (plotPagesInOneFileFlag) {
        if (output.is_open())
            flush();
        operations.clear();
        return;
    }
    close();
    open(std::move(name));
}
