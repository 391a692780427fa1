#include "plot/PostScriptPlotDriver.h"

#include "plot/PlotFile.h"
#include "plot/PostScriptPageWriter.h"

#include <ios>

PostScriptPlotDriver::~PostScriptPlotDriver()
{
    if (engine.stream().is_open())
        PostScriptPlotDriver::close();
}

bool PostScriptPlotDriver::open(std::string name)
{
    engine.name() = name;
    engine.stream().setf(std::ios::fixed, std::ios::floatfield);
    if (!openPlotFile(engine.stream(), name))
        return false;
    engine.position()[0] = engine.position()[1] = 0;
    engine.originXRef() = engine.originYRef() = 0;
    return true;
}

void PostScriptPlotDriver::flush()
{
    engine.processWriting();
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    engine.processClipping(&xMin, &xMax, &yMin, &yMax);
    engine.processMoving(xMin, yMin);
    PostScriptPageWriter writer;
    writer.split = [this](const std::string& text, std::vector<std::string>* pieces,
                          std::vector<long>* colours) { return engine.split(text, pieces, colours); };
    writer.write(engine.stream(), engine.queue(), xMax - xMin, yMax - yMin);
    engine.queue().clear();
}

void PostScriptPlotDriver::close()
{
    if (!engine.stream().is_open()) {
        engine.queue().clear();
        return;
    }
    flush();
    engine.closeStream();
}

void PostScriptPlotDriver::newPage(std::string)
{
    if (engine.stream().is_open())
        flush();
    engine.queue().clear();
}
