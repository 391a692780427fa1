#pragma once
#include "exchange/ExternalProgram.h"

#include <chrono>
#include <cstdint>
#include <string>

namespace kel {
class ChildProcess;
}

// Runs a GSLIB program ("GsLib/sgsim", "GsLib/kt3d", "GsLib/ik3d") or the SGeMS console
// ("SGemsConsole/console"): answers its first output with one line (a parameter file or
// a script) and follows its console output to the end of the run, turning it into the
// caller's progress value (thousandths) and progress text (100 bytes). A run succeeds
// only when the program reports its end or exits with status 0; a stop, a silent
// program (see setTimeout) or a failure ends the program.
class EstimationConnector {
public:
    EstimationConnector();
    ~EstimationConnector();
    EstimationConnector(const EstimationConnector&) = delete;
    EstimationConnector& operator=(const EstimationConnector&) = delete;

    // Starts the program now, so that the conversation may run later on another thread.
    bool createProcess(const std::string& programName);

    // runIndex 0 reports progress; other runs are silent.
    bool startGSLib(const std::string& programName, const std::string& answer, int32_t* progressValue,
                    bool* stop, char* progressText, int valuesPerRealization, int totalRealizations,
                    int parallelRuns, int runIndex);
    bool startSGems(const std::string& programName, const std::string& answer, int32_t* progressValue,
                    bool* stop, char* progressText, int realizations, std::string* log);

    // Longest silence of the program before a run gives up.
    void setTimeout(std::chrono::milliseconds timeout) { m_timeout = timeout; }

private:
    bool start(const std::string& programName, const std::string& answer);
    // After the program closed its output: true when it exited with status 0.
    bool exitedCleanly();
    bool endRun();

    kel::ChildProcess* process = nullptr;
    ProcessHolder* processHolder = nullptr;
    std::chrono::milliseconds m_timeout = kDefaultExternalTimeout;
};
