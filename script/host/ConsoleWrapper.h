#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace kel {
class ChildProcess;
}

// Runs an outside console program with its standard output and error output on one
// pipe and hands that output back line by line. The child's input is closed at once.
// The wrapper owns the child: a second start, an assignment or the destructor ends a
// child still running and releases its pipe.
class ConsoleWrapper {
public:
    // Longest wait for the child's next output byte; when it passes, the child is ended
    // and its output counts as finished.
    static constexpr std::chrono::milliseconds DefaultIdleTimeout = std::chrono::minutes(10);
    // How long a child that closed its output may take to exit before it is ended.
    static constexpr std::chrono::milliseconds ExitGrace = std::chrono::seconds(2);

    ConsoleWrapper();
    ~ConsoleWrapper();
    ConsoleWrapper(ConsoleWrapper&& other) noexcept;
    ConsoleWrapper& operator=(ConsoleWrapper&& other) noexcept;

    // Starts the program with the arguments, split at blanks outside double quotes
    // (the quotes are removed). False when it cannot be started.
    bool start(std::string program, std::string arguments);
    // Runs the child in that folder; empty: the current directory of the process.
    void setWorkingDirectory(std::string folder) { m_workingDirectory = std::move(folder); }
    void setIdleTimeout(std::chrono::milliseconds timeout) { m_idleTimeout = timeout; }

    // The next line of the child's output, with the spaces at its start removed and
    // "\r\n" appended; a line also ends after "%". The read that finds the output ended
    // returns the partial last line (possibly only "\r\n"), every later one "".
    std::string getNextOutput();

    bool running() const { return m_process != nullptr; }

    // Arguments of a command line as start() splits them.
    static std::vector<std::string> splitArguments(const std::string& arguments);

private:
    void finish();

    std::unique_ptr<kel::ChildProcess> m_process;
    std::string m_pending;   // bytes read from the pipe and not yet handed out
    std::string m_workingDirectory;
    std::chrono::milliseconds m_idleTimeout = DefaultIdleTimeout;
};
