#include "exchange/GeometryConnector.h"

#include "exchange/ConnectorSupport.h"
#include "kelplat/ChildProcess.h"
#include "util/StringUtil.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using kel::exchange::contains;
using kel::exchange::setProgressText;
using kel::exchange::stopRaised;

const char* const kNotInstalled = "Could not connect to Geometry, make sure external package is installed.";
const char* const kNoPipes = "Communication problem with Geometry.";
const char* const kUnknownFunction = "Unknown Geometry Function.";
const char* const kStopped = "Geometry was stopped.";
const char* const kTimedOut = "Geometry did not answer in time.";

// Coordinates and values: 10 significant digits; parameters: 6.
std::string number(double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

void setProgress(int32_t* value, int32_t v)
{
    if (value)
        std::atomic_ref<int32_t>(*value).store(v);
}

void setError(std::string* errorText, const std::string& text)
{
    if (errorText)
        *errorText = text;
}

} // namespace

GeometryConnector::GeometryConnector()
    : processHolder(new ProcessHolder)
{
}

GeometryConnector::~GeometryConnector()
{
    // The program was told to exit; give it a moment before it is ended.
    if (processHolder->process) {
        processHolder->process->closeInput();
        processHolder->process->wait(kExitGrace);
    }
    delete processHolder;
}

std::string GeometryConnector::getProgramPath()
{
    return externalProgramPath("Geometry/Geometry");
}

GeometryConnector::Wait GeometryConnector::burst(ProcessHolder* holder, bool* stop, std::string& out)
{
    out = readProcessOutput(holder, stop, pollsForTimeout(m_timeout));
    if (stopRaised(stop))
        return Wait::Stopped;
    if (!out.empty())
        return Wait::Data;
    return isProcessOutputOpen(holder) ? Wait::TimedOut : Wait::Closed;
}

bool GeometryConnector::fail(ProcessHolder* holder, Wait why, std::string* errorText)
{
    setError(errorText, why == Wait::Stopped ? kStopped : why == Wait::TimedOut ? kTimedOut : kNoPipes);
    endProcess(holder);
    return false;
}

bool GeometryConnector::sendAfterBurst(ProcessHolder* holder, const std::string& item, bool* stop,
                                       std::string* errorText)
{
    std::string ignored;
    const Wait w = burst(holder, stop, ignored);
    if (w != Wait::Data)
        return fail(holder, w, errorText);
    writeProcessInput(holder, item + "\n");
    return true;
}

bool GeometryConnector::connect(ProcessHolder* holder, const std::string& request,
                                const std::string& connectionLine, bool* stop, std::string* errorText)
{
    if (process)
        return true;
    process = startRedirectedProcess(holder, getProgramPath());
    if (errorText)
        errorText->clear();
    if (!process) {
        setError(errorText, kNotInstalled);
        return false;
    }

    std::string greeting;
    for (;;) {
        const Wait w = burst(holder, stop, greeting);
        if (w == Wait::Data)
            break;
        return fail(holder, w, errorText);
    }
    writeProcessInput(holder, request + "\n");

    std::string reply;
    const Wait w = burst(holder, stop, reply);
    if (w != Wait::Data)
        return fail(holder, w, errorText);
    if (reply.size() >= 14 && contains(reply, "not recognized")) {
        writeProcessInput(holder, "exit\n");
        setError(errorText, kUnknownFunction);
        return false;
    }
    writeProcessInput(holder, connectionLine + "\n");
    return true;
}

bool GeometryConnector::isReady(ProcessHolder* holder, bool* stop, std::string* errorText)
{
    std::string text;
    const Wait w = burst(holder, stop, text);
    if (w != Wait::Data)
        return fail(holder, w, errorText);
    return contains(text, "Ready");
}

bool GeometryConnector::disconnect(ProcessHolder* holder, std::string* log, int32_t* progressValue,
                                   char* progressText, bool* stop, std::string* errorText)
{
    std::string buffer;
    while (!contains(buffer, "Done") && !contains(buffer, "Failed")) {
        const Wait w = burst(holder, stop, buffer);
        if (w != Wait::Data || stopRaised(stop))
            return fail(holder, stopRaised(stop) ? Wait::Stopped : w, errorText);

        if (progressValue && progressText) {
            static const std::string open = "[QuarvexProgress]";
            static const std::string close = "[/QuarvexProgress]";
            while (buffer.size() >= open.size()) {
                const auto begin = buffer.find(open);
                if (begin == std::string::npos)
                    break;
                const auto end = buffer.find(close, begin);
                if (end == std::string::npos)
                    break;  // the rest of the block is in a later burst: kept as text
                const std::string block = buffer.substr(begin, end + close.size() - begin);
                buffer.erase(begin, block.size());
                std::vector<std::string> fields;
                split(block, fields, ";", SplitPieces::Untrimmed);
                if (fields.size() > 1) {
                    char* parsedEnd = nullptr;
                    const double value = std::strtod(fields[1].c_str(), &parsedEnd);
                    if (parsedEnd != fields[1].c_str())
                        setProgress(progressValue, static_cast<int32_t>(std::trunc(value)));
                }
                if (fields.size() > 2 && !fields[2].empty())
                    setProgressText(progressText, fields[2]);
            }
        }
        if (log)
            *log += buffer;
    }
    bool failed = contains(buffer, "Failed");

    writeProcessInput(holder, "error\n");
    std::string reply;
    const Wait w = burst(holder, nullptr, reply);
    if (w == Wait::TimedOut)
        return fail(holder, w, errorText);
    if (errorText && !reply.empty() && !contains(reply, "No Error")) {
        *errorText = reply;
        failed = true;
    }
    writeProcessInput(holder, "exit \n");
    return !failed;
}

bool GeometryConnector::pointsRequest(const char* request, const std::vector<double>* parameters,
                                      const std::vector<double>& points, const std::string& resultFile,
                                      int32_t* progressValue, bool* stop, std::string* errorText)
{
    ProcessHolder fresh;
    const auto finish = [&](bool result) {
        closeProcessInput(&fresh);
        if (fresh.process)
            fresh.process->wait(kExitGrace);
        return result;
    };
    if (!connect(&fresh, request, resultFile, stop, errorText))
        return finish(false);
    if (parameters)
        for (double p : *parameters)
            if (!sendAfterBurst(&fresh, number(p, 6), stop, errorText))
                return finish(false);
    if (!isReady(&fresh, stop, errorText))
        return finish(false);
    std::string rows;
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        rows += number(points[i], 10) + " " + number(points[i + 1], 10) + " " + number(points[i + 2], 10) + "\n";
    rows += "-999 -999 -999\n";
    writeProcessInput(&fresh, rows);
    setProgress(progressValue, 800);
    return finish(disconnect(&fresh, nullptr, nullptr, nullptr, stop, errorText));
}

bool GeometryConnector::convexHull3D(const std::vector<double>& points, const std::string& resultFile,
                                     int32_t* progressValue, bool* stop, std::string* errorText)
{
    return pointsRequest("ConvexHull3D", nullptr, points, resultFile, progressValue, stop, errorText);
}

bool GeometryConnector::concaveHull3D(const std::vector<double>& points, const std::string& resultFile,
                                      int32_t* progressValue, bool* stop, std::string* errorText)
{
    return pointsRequest("ConcaveHull3D", nullptr, points, resultFile, progressValue, stop, errorText);
}

bool GeometryConnector::alphaWrapPoints(double alpha, double offset, const std::vector<double>& points,
                                        const std::string& resultFile, int32_t* progressValue,
                                        bool* stop, std::string* errorText)
{
    const std::vector<double> parameters{alpha, offset};
    return pointsRequest("AlphaWrapPoints", &parameters, points, resultFile, progressValue, stop,
                         errorText);
}

bool GeometryConnector::skinSurfaceMeshingInit(const std::string& resultFile, std::string* errorText)
{
    initStop = false;
    std::string error;
    const bool connected = connect(processHolder, "SkinSurfaceMeshing", resultFile, &initStop, &error);
    if (errorText)
        *errorText = error;
    return connected;
}

bool GeometryConnector::skinSurfaceMeshingRows(const std::vector<std::array<double, 3>>& points,
                                               const std::vector<double>& values, double level,
                                               const std::string& resultFile, int32_t* progressValue,
                                               bool* stop, std::string* errorText)
{
    if (!connect(processHolder, "SkinSurfaceMeshing", resultFile, stop, errorText))
        return false;
    if (!sendAfterBurst(processHolder, number(level / 10.0, 6), stop, errorText))
        return false;
    if (!isReady(processHolder, stop, errorText))
        return false;
    std::string rows;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double v = i < values.size() ? values[i] : 0.0;
        rows += number(points[i][0], 10) + " " + number(points[i][1], 10) + " " +
                number(points[i][2], 10) + " " + number(v, 10) + "\n";
    }
    rows += "-999 -999 -999 -999\n";
    writeProcessInput(processHolder, rows);
    setProgress(progressValue, 800);
    return disconnect(processHolder, nullptr, nullptr, nullptr, stop, errorText);
}

bool GeometryConnector::implicitFunction(const std::string& resultFile, const std::vector<double>& values,
                                         int32_t* /*progressValue*/, bool* stop, std::string* errorText)
{
    if (!connect(processHolder, "ImplicitFunction", resultFile, stop, errorText))
        return false;
    if (!isReady(processHolder, stop, errorText))
        return false;
    std::string rows;
    for (double v : values)
        rows += number(v, 10) + "\n";
    rows += "-999 -999 -999 -999 -999 -999\n";
    writeProcessInput(processHolder, rows);
    return disconnect(processHolder, nullptr, nullptr, nullptr, stop, errorText);
}

bool GeometryConnector::alphaWrapMesh(double alpha, double offset, const std::string& meshFile,
                                      const std::string& resultFile, int32_t* progressValue, bool* stop,
                                      std::string* errorText)
{
    ProcessHolder fresh;
    const auto finish = [&](bool result) {
        closeProcessInput(&fresh);
        if (fresh.process)
            fresh.process->wait(kExitGrace);
        return result;
    };
    if (!connect(&fresh, "AlphaWrapMesh", resultFile, stop, errorText) ||
        !sendAfterBurst(&fresh, meshFile, stop, errorText) ||
        !sendAfterBurst(&fresh, number(alpha, 6), stop, errorText) ||
        !sendAfterBurst(&fresh, number(offset, 6), stop, errorText))
        return finish(false);
    setProgress(progressValue, 800);
    return finish(disconnect(&fresh, nullptr, nullptr, nullptr, stop, errorText));
}

bool GeometryConnector::simplifyMesh(const std::string& meshFile, const std::string& resultFile,
                                     double factor, int32_t* progressValue, bool* stop,
                                     std::string* errorText)
{
    if (!connect(processHolder, "Simplify", resultFile, stop, errorText) ||
        !sendAfterBurst(processHolder, number(factor, 6), stop, errorText) ||
        !sendAfterBurst(processHolder, meshFile, stop, errorText))
        return false;
    setProgress(progressValue, 800);
    return disconnect(processHolder, nullptr, nullptr, nullptr, stop, errorText);
}

bool GeometryConnector::meshSubdivision(const std::string& meshFile, const std::string& resultFile,
                                        int level, int32_t secondValue, int32_t* progressValue,
                                        bool* stop, std::string* errorText)
{
    if (!connect(processHolder, "Subdivision", resultFile, stop, errorText) ||
        !sendAfterBurst(processHolder, std::to_string(level), stop, errorText) ||
        !sendAfterBurst(processHolder, std::to_string(secondValue), stop, errorText) ||
        !sendAfterBurst(processHolder, meshFile, stop, errorText))
        return false;
    setProgress(progressValue, 800);
    return disconnect(processHolder, nullptr, nullptr, nullptr, stop, errorText);
}

std::string GeometryConnector::validate(const std::string& meshFile, const std::string& resultFile,
                                        int32_t* /*progressValue*/, char* /*progressText*/, bool* stop,
                                        std::string* errorText)
{
    if (!connect(processHolder, "RepairMesh-Validate", resultFile, stop, errorText) ||
        !sendAfterBurst(processHolder, meshFile, stop, errorText))
        return "Could not validate";
    std::string log;
    disconnect(processHolder, &log, nullptr, nullptr, stop, errorText);
    return log;
}

std::string GeometryConnector::repair(const std::string& kind, const std::string& meshFile,
                                      const std::string& resultFile, int32_t* progressValue,
                                      char* progressText, bool* stop, std::string* errorText)
{
    if (!connect(processHolder, "RepairMesh-" + kind, resultFile, stop, errorText) ||
        !sendAfterBurst(processHolder, meshFile, stop, errorText))
        return "Could not repair";
    std::string log;
    disconnect(processHolder, &log, progressValue, progressText, stop, errorText);
    return log;
}

bool GeometryConnector::operation(const std::string& request, const std::string& firstMesh,
                                  const std::string& secondMesh, const std::string& resultFile,
                                  int32_t* progressValue, bool* stop, std::string* errorText)
{
    ProcessHolder fresh;
    const auto finish = [&](bool result) {
        closeProcessInput(&fresh);
        if (fresh.process)
            fresh.process->wait(kExitGrace);
        return result;
    };
    if (!connect(&fresh, request, resultFile, stop, errorText) ||
        !sendAfterBurst(&fresh, firstMesh, stop, errorText) ||
        !sendAfterBurst(&fresh, secondMesh, stop, errorText))
        return finish(false);
    setProgress(progressValue, 800);
    return finish(disconnect(&fresh, nullptr, nullptr, nullptr, stop, errorText));
}

bool GeometryConnector::boolUnion(const std::string& first, const std::string& second,
                                  const std::string& resultFile, int32_t* progressValue, bool* stop,
                                  std::string* errorText)
{
    return operation("BooleanUnion", first, second, resultFile, progressValue, stop, errorText);
}

bool GeometryConnector::boolIntersection(const std::string& first, const std::string& second,
                                         const std::string& resultFile, int32_t* progressValue,
                                         bool* stop, std::string* errorText)
{
    return operation("BooleanIntersection", first, second, resultFile, progressValue, stop, errorText);
}

bool GeometryConnector::boolSubstraction(const std::string& first, const std::string& second,
                                         const std::string& resultFile, int32_t* progressValue,
                                         bool* stop, std::string* errorText)
{
    return operation("BooleanSubstraction", first, second, resultFile, progressValue, stop, errorText);
}
