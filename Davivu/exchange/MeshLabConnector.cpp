#include "exchange/MeshLabConnector.h"

#include "exchange/ConnectorSupport.h"
#include "exchange/ExternalProgram.h"
#include "kelplat/ChildProcess.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const char* const kMeshLabPython = "Python/python";

// A Python string literal that reads back as exactly text.
std::string meshLabPythonLiteral(const std::string& text)
{
    std::string out = "'";
    for (unsigned char c : text) {
        if (c == '\\' || c == '\'') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "'";
}

} // namespace

bool MeshLabConnector::isStopped() const
{
    return kel::exchange::stopRaised(stopFlag);
}

void MeshLabConnector::setProgressValue(int32_t value)
{
    if (progressValue)
        *progressValue = value;
}

void MeshLabConnector::setProgressText(const std::string& text)
{
    kel::exchange::setProgressText(progressText, text);
}

std::string MeshLabConnector::getProgramPath(const std::string& name) const
{
    return externalProgramPath(name);
}

std::string MeshLabConnector::getWorkingFolderPath() const
{
    const std::string server = externalProgramPath("MeshLab/MeshLabServer");
    if (server.empty())
        return {};
    return std::filesystem::path(server).parent_path().string();
}

bool MeshLabConnector::getSelfIntersect(const std::string& input, const std::string& output,
                                        std::string* error)
{
    return executeScript(input, output, error, "selfIntersect");
}

bool MeshLabConnector::getNotManifold(const std::string& input, const std::string& output,
                                      std::string* error)
{
    return executeScript(input, output, error, "nonManifold");
}

bool MeshLabConnector::findHole(const std::string& input, const std::string& output, std::string* error)
{
    return executeScript(input, output, error, "FindHole");
}

bool MeshLabConnector::closeHole(const std::string& input, const std::string& output, std::string* error)
{
    return executeScript(input, output, error, "CloseHole");
}

bool MeshLabConnector::executeScript(const std::string& input, const std::string& output,
                                     std::string* error, const std::string& scriptName)
{
    std::string ignoredError;
    if (!error)
        error = &ignoredError;
    error->clear();
    const std::string python = externalProgramPath(kMeshLabPython);
    std::error_code ignored;
    std::filesystem::remove(output, ignored);

    ProcessHolder holder;
    kel::ChildProcess* process = python.empty() ? nullptr : startRedirectedProcess(&holder, python);
    if (!process) {
        *error = "Could not connect to MeshLab, make sure external package is installed.";
        return false;
    }
    const std::string folder = python.substr(0, python.size() - std::string(kMeshLabPython).size());
    const std::string script = folder + "MeshLab/Script/" + scriptName + ".mlx";
    const std::string program = "import pymeshlab as ml\n"
                                "ms = ml.MeshSet()\n"
                                "ms.load_new_mesh(" + meshLabPythonLiteral(input) + ")\n"
                                "ms.load_filter_script(" + meshLabPythonLiteral(script) + ")\n"
                                "ms.apply_filter_script()\n"
                                "ms.save_current_mesh(" + meshLabPythonLiteral(output) + ")\n";
    if (!process->write(program)) {
        *error = "Communication problem with MeshLab.";
        endProcess(&holder);
        return false;
    }
    process->closeInput();

    // Everything the interpreter prints, until it ends, the user stops or time runs out.
    std::string printed;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    while (!(ended = process->wait(std::chrono::milliseconds(100)))) {
        process->readOutput(printed, std::chrono::milliseconds(0));
        process->readError(printed, std::chrono::milliseconds(0));
        if (isStopped() || std::chrono::steady_clock::now() >= deadline)
            break;
    }
    if (!ended) {
        endProcess(&holder);
        std::filesystem::remove(output, ignored); // possibly half written
        *error = "Failed to apply script";
        return false;
    }
    while (process->readOutput(printed, std::chrono::milliseconds(0)) == kel::ChildProcess::Read::Data) {
    }
    while (process->readError(printed, std::chrono::milliseconds(0)) == kel::ChildProcess::Read::Data) {
    }
    if (kel::exchange::contains(printed, "Failed") || !std::filesystem::exists(output, ignored)) {
        *error = "Failed to apply script";
        return false;
    }
    return true;
}

bool MeshLabConnector::repair(const std::string& first, const std::string& second, std::string* error,
                              const std::string& kind)
{
    if (!kind.empty()) {
        setProgressText(kind);
        if (!isStopped())
            executeScript(first, second, error, kind);
        return !isStopped();
    }
    struct Step {
        int32_t progress;
        const char* text; // null: unchanged
        const char* script;
        bool fromFirst;
    };
    const Step steps[] = {
        {0, "Removing Duplicate", "RemoveDuplicate", true},
        {200, "Removing non manifold edges", "RemoveNonManifoldEdges", false},
        {400, "Repairing Self intersect", "Repair", true},
        {600, "Closing Hole", "CloseHole", false},
        {800, nullptr, "CloseHole", true},
    };
    for (const Step& step : steps) {
        if (isStopped())
            break;
        setProgressValue(step.progress);
        if (step.text)
            setProgressText(step.text);
        executeScript(step.fromFirst ? first : second, step.fromFirst ? second : first, error,
                      step.script);
    }
    setProgressValue(1000);
    setProgressText("Finished");
    return !isStopped();
}
