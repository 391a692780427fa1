#include "exchange/EstimationConnector.h"

#include "exchange/ConnectorSupport.h"
#include "kelplat/ChildProcess.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {

using kel::exchange::contains;
using kel::exchange::setProgressText;
using kel::exchange::stopRaised;

// The number at the start of the buffer's tail that begins at the last character that
// is one of the phrase's characters; 0 when the tail does not begin with a number.
double tailNumber(const std::string& buffer, const char* phrase)
{
    const auto at = buffer.find_last_of(phrase);
    if (at == std::string::npos)
        return 0.0;
    return std::strtod(buffer.c_str() + at, nullptr);
}

} // namespace

EstimationConnector::EstimationConnector() = default;

EstimationConnector::~EstimationConnector()
{
    if (processHolder) {
        if (processHolder->process) {
            processHolder->process->closeInput();
            processHolder->process->wait(kExitGrace);
        }
        delete processHolder;  // ends a child still running
    }
}

bool EstimationConnector::createProcess(const std::string& programName)
{
    delete processHolder;
    processHolder = new ProcessHolder;
    process = startRedirectedProcess(processHolder, externalProgramPath(programName));
    return process != nullptr;
}

bool EstimationConnector::start(const std::string& programName, const std::string& answer)
{
    if (!processHolder)
        processHolder = new ProcessHolder;
    if (!process) {
        process = startRedirectedProcess(processHolder, externalProgramPath(programName));
        if (!process)
            return false;
    }
    const std::string first = readProcessOutput(processHolder, nullptr, pollsForTimeout(m_timeout));
    if (first.empty())
        return endRun();
    writeProcessInput(processHolder, answer);
    return true;
}

bool EstimationConnector::endRun()
{
    endProcess(processHolder);
    return false;
}

bool EstimationConnector::exitedCleanly()
{
    closeProcessInput(processHolder);
    if (!processHolder->process->wait(m_timeout))
        return endRun();
    return processHolder->process->exitCode() == 0;
}

bool EstimationConnector::startGSLib(const std::string& programName, const std::string& answer,
                                     int32_t* progressValue, bool* stop, char* progressText,
                                     int valuesPerRealization, int totalRealizations, int parallelRuns,
                                     int runIndex)
{
    if (!start(programName, answer))
        return false;

    std::string buffer;
    if (progressValue)
        std::atomic_ref<int32_t>(*progressValue).store(0);
    int lastCount = -1;
    int realization = 1;
    for (;;) {
        if (contains(buffer, "Stop") && contains(buffer, "Finished"))
            return true;
        if (stopRaised(stop))
            return endRun();
        if (contains(buffer, "Program Exception"))
            return endRun();
        if (runIndex == 0) {
            double count = 1.0;
            if (contains(buffer, "currently on estimate"))
                count = tailNumber(buffer, "currently on estimate");
            else if (contains(buffer, "currently on node"))
                count = tailNumber(buffer, "currently on node");
            if (count < lastCount) {
                ++realization;
                const int shown = std::min(realization * parallelRuns, totalRealizations);
                setProgressText(progressText, "Simulating " + std::to_string(shown) + "/" +
                                                  std::to_string(totalRealizations));
            }
            if (progressValue && valuesPerRealization != 0)
                std::atomic_ref<int32_t>(*progressValue)
                    .store(static_cast<int32_t>(count / valuesPerRealization * 1000));
            lastCount = static_cast<int>(count);
        }
        if (!isProcessOutputOpen(processHolder))
            return exitedCleanly();
        buffer = readProcessOutput(processHolder, stop, pollsForTimeout(m_timeout));
        if (buffer.empty() && isProcessOutputOpen(processHolder) && !stopRaised(stop))
            return endRun();  // silent for the whole time-out
    }
}

bool EstimationConnector::startSGems(const std::string& programName, const std::string& answer,
                                     int32_t* progressValue, bool* stop, char* progressText,
                                     int /*realizations*/, std::string* log)
{
    if (!start(programName, answer))
        return false;

    std::string buffer;
    std::string text;
    bool ended = true;
    for (;;) {
        if (contains(buffer, "Stop") && contains(buffer, "Finished"))
            break;
        if (stopRaised(stop)) {
            if (log)
                *log = text;
            return endRun();
        }
        const auto working = buffer.rfind("working on realization");
        if (buffer.size() > 21 && working != std::string::npos) {
            std::string shown = buffer.substr(working, 30);
            const auto lineEnd = shown.rfind('\n');
            if (lineEnd != std::string::npos)
                shown.erase(lineEnd);
            setProgressText(progressText, shown);
        }
        const auto percent = buffer.rfind('%');
        if (percent != std::string::npos) {
            const auto bar = buffer.rfind('|');
            const std::size_t begin = bar == std::string::npos ? 0 : bar + 1;
            const std::string part = percent + 1 > begin ? buffer.substr(begin, percent + 1 - begin)
                                                         : buffer.substr(begin);
            const double number = std::strtod(part.c_str(), nullptr);
            if (progressValue) {
                std::atomic_ref<int32_t> value(*progressValue);
                value.store(std::max(value.load(), static_cast<int32_t>(number * 10)));
            }
        }
        // The stop flag ends the wait too, so that a silent program can be stopped.
        buffer = readProcessOutput(processHolder, stop, pollsForTimeout(m_timeout));
        if (buffer.size() > 12 && contains(buffer, "failed to run"))
            text += buffer;
        if (!isProcessOutputOpen(processHolder)) {
            text += "Error : STREAM_EOF\n";
            ended = exitedCleanly();
            break;
        }
        if (buffer.empty() && !stopRaised(stop)) {
            if (log)
                *log = text;
            return endRun();  // silent for the whole time-out
        }
    }
    if (log)
        *log = text;
    return ended;
}
