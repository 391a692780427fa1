#include "plot/PostScriptDriver2D.h"

#include "plot/PlotFile.h"
#include "plot/PostScriptPageWriter.h"

#include <ios>
#include <utility>

PostScriptDriver2D::~PostScriptDriver2D()
{
    if (output.is_open())
        PostScriptDriver2D::close();
}

bool PostScriptDriver2D::open(std::string name)
{
    fileName = name;
    output.setf(std::ios::fixed, std::ios::floatfield);
    if (!openPlotFile(output, name))
        return false;
    paperPosition[0] = paperPosition[1] = 0;
    originX = originY = 0;
    return true;
}

void PostScriptDriver2D::flush()
{
    processWriting();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    processClipping(&xMin, &xMax, &yMin, &yMax);
    processMoving(xMin, yMin);
    PostScriptPageWriter writer;
    writer.split = [this](const std::string& text, std::vector<std::string>* pieces,
                          std::vector<long>* colours) { return splitText(text, pieces, colours); };
    writer.write(output, operations, xMax - xMin, yMax - yMin);
    operations.clear();
}

void PostScriptDriver2D::close()
{
    if (!output.is_open()) {
        operations.clear();
        return;
    }
    flush();
    output.close();
}

void PostScriptDriver2D::newPage(std::string name)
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
