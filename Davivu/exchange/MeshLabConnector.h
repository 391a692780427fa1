#pragma once
#include <chrono>
#include <cstdint>
#include <string>

// Checks and repairs triangle meshes with MeshLab filter scripts: each step is a short
// Python program, sent on the standard input of the external folder's "Python/python",
// that loads the input mesh with pymeshlab, applies one filter script
// ("MeshLab/Script/<name>.mlx") and saves the output mesh. The caller's holders
// (progress value in thousandths, progress text of 100 bytes, stop flag) may be null.
class MeshLabConnector {
public:
    MeshLabConnector() = default;
    MeshLabConnector(int32_t* progressValue, char* progressText, bool* stopFlag)
        : progressValue(progressValue), progressText(progressText), stopFlag(stopFlag)
    {
    }

    bool getSelfIntersect(const std::string& input, const std::string& output, std::string* error);
    bool getNotManifold(const std::string& input, const std::string& output, std::string* error);
    bool findHole(const std::string& input, const std::string& output, std::string* error);
    bool closeHole(const std::string& input, const std::string& output, std::string* error);
    // One repair script (kind), or with an empty kind the whole chain, the final mesh
    // in second. False when the user stopped.
    bool repair(const std::string& first, const std::string& second, std::string* error,
                const std::string& kind);

    std::string getProgramPath(const std::string& name) const;
    // The folder of "MeshLab/MeshLabServer"; empty when it is not installed.
    std::string getWorkingFolderPath() const;

    // Longest run of one step before the interpreter is ended and the step fails.
    void setTimeout(std::chrono::milliseconds t) { timeout = t; }

private:
    // True when the interpreter ended on its own, wrote the output file and printed no
    // "Failed".
    bool executeScript(const std::string& input, const std::string& output, std::string* error,
                       const std::string& scriptName);
    bool isStopped() const;
    void setProgressValue(int32_t value);
    void setProgressText(const std::string& text);

    int32_t* progressValue = nullptr;
    char* progressText = nullptr;
    bool* stopFlag = nullptr;
    std::chrono::milliseconds timeout = std::chrono::minutes(30);
};
