#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kel {

// A program started with arguments (no shell), its standard streams on pipes.
// Each object is used by one thread at a time; different objects may live on
// different threads. Writing to a child that has gone never raises SIGPIPE.
class ChildProcess {
public:
    enum class Read { Data, Timeout, Closed, Error };

    ChildProcess();
    ~ChildProcess();                      // ends a child still running (terminate, then wait)
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    struct Options {
        std::filesystem::path workingDirectory;   // empty: the caller's
        bool mergeStderr = false;                 // stderr onto the stdout pipe
    };

    // argv[0] is the program path. False with lastError() when it cannot start
    // (no such file, not executable).
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args,
               const Options& options);
    bool start(const std::filesystem::path& program, const std::vector<std::string>& args);

    bool running();
    int pid() const;

    // Appends what is available on stdout (or stderr) to out, waiting at most timeout.
    Read readOutput(std::string& out, std::chrono::milliseconds timeout);
    Read readError(std::string& out, std::chrono::milliseconds timeout);
    // Reads one line of stdout (the line end dropped), buffering the rest.
    Read readLine(std::string& line, std::chrono::milliseconds timeout);

    bool write(const std::string& text);  // false when the child's input is closed
    void closeInput();

    // Waits for the end; false on time-out. exitCode(): the status, or 128 + signal.
    bool wait(std::chrono::milliseconds timeout);
    int exitCode() const;
    void terminate();                      // SIGTERM, then SIGKILL after a grace period

    const std::string& lastError() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace kel
