#include "plot/DxfPlotDriver.h"

#include "exchange/AutocadUtil.h"
#include "plot/DxfPageWriter.h"
#include "plot/PlotFile.h"

#include <utility>

DxfPlotDriver::~DxfPlotDriver()
{
    if (engine.stream().is_open())
        DxfPlotDriver::close();
}

bool DxfPlotDriver::open(std::string name)
{
    engine.name() = name;
    if (!openPlotFile(engine.stream(), name))
        return false;
    engine.position()[0] = engine.position()[1] = 0;
    engine.originXRef() = engine.originYRef() = 0;
    return true;
}

void DxfPlotDriver::flush()
{
    engine.processWriting();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    engine.processClipping(&xMin, &xMax, &yMin, &yMax);
    engine.processMoving(xMin, yMin);
    DxfPageWriter writer;
    writer.layersBinding = engine.layersByClass();
    writer.split = [this](const std::string& text, std::vector<std::string>* pieces,
                          std::vector<long>* colours) { return engine.split(text, pieces, colours); };
    writer.turtle = [this](double angle, double length, double* x, double* y) {
        engine.turtle(angle, length, x, y);
    };
    LineFeedStream out(engine.stream());
    AutocadUtil::createHeader(out);
    writer.write(out, engine.queue(), xMin, xMax - xMin, yMin, yMax - yMin);
    AutocadUtil::createFooter(out);
    engine.queue().clear();
}

void DxfPlotDriver::close()
{
    if (!engine.stream().is_open()) {
        engine.queue().clear();
        return;
    }
    flush();
    engine.closeStream();
}

void DxfPlotDriver::newPage(std::string name)
{
    close();
    open(std::move(name));
}
