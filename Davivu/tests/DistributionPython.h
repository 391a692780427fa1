#pragma once
// Runs a Python script of the tests with the distribution's interpreter, where the readers
// nobody here wrote (xlrd, numpy) are installed.
#include "kelplat/ChildProcess.h"

#include <chrono>
#include <string>
#include <vector>

namespace kel::test {

inline constexpr const char* kDistributionPython = "/usr/bin/python3";

// The script's standard output; false with the reason in errors when it cannot start or
// exits with an error.
inline bool runPythonScript(const std::string& script, const std::vector<std::string>& args,
                            std::string& output, std::string& errors)
{
    using namespace std::chrono_literals;
    std::vector<std::string> all{script};
    all.insert(all.end(), args.begin(), args.end());
    kel::ChildProcess python;
    if (!python.start(kDistributionPython, all)) {
        errors = python.lastError();
        return false;
    }
    python.closeInput();
    while (python.readOutput(output, 120s) == kel::ChildProcess::Read::Data) {
    }
    python.readError(errors, 1s);
    python.wait(120s);
    return python.exitCode() == 0;
}

} // namespace kel::test
