#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace kel {
class ChildProcess;
}

// The cell through which a connector reaches the outside program it started.
struct ProcessHolder {
    std::unique_ptr<kel::ChildProcess> process;
    bool outputOpen = false;  // false once the child closed its standard output
};

// Finding, starting and talking to the outside programs that live in "Moravel_External"
// beside the program. Names are relative paths such as "Geometry/Geometry".

// True when the file opens for reading.
bool isReadableFile(const std::string& path);

// The full path of the named program, or empty when it is in none of the program's own
// folders: base/name, base/graphic/name, base/Moravel_External/name,
// parent/Moravel_External/name, grandparent/TKW/Moravel_External/name.
std::string externalProgramPath(const std::string& name);

// The folder the lookup starts from: the running program's folder, unless
// setExternalProgramBase chose another (an empty path restores the default).
std::filesystem::path externalProgramBase();
void setExternalProgramBase(const std::filesystem::path& base);

// Starts the program, its standard streams on pipes, and keeps it in the holder.
// Null (and an empty holder) when the file is not readable or cannot be started.
kel::ChildProcess* startRedirectedProcess(ProcessHolder* holder, const std::string& path);

// One burst of the child's output: everything available when output is first seen.
// Waits in polls of 100 ms while nothing arrives, at most maxPolls + 1 of them
// (-1: no limit); returns early, possibly empty, when the stop flag is raised or the
// child closed its output. A zero byte ends the text of its read.
std::string readProcessOutput(ProcessHolder* holder, bool* stop, double maxPolls);

// Whether the child's standard output is still open.
bool isProcessOutputOpen(ProcessHolder* holder);

// Writes the text, exactly, to the child's standard input.
void writeProcessInput(ProcessHolder* holder, const std::string& text);

// Closes the child's standard input, so that it reads end of input.
void closeProcessInput(ProcessHolder* holder);

// Ends a child that is still running (terminate, then kill) and waits for it.
void endProcess(ProcessHolder* holder);

// Polls of readProcessOutput that make up a time-out (at least one).
double pollsForTimeout(std::chrono::milliseconds timeout);

// How long a connector waits for a program that was told to finish before ending it.
constexpr std::chrono::milliseconds kExitGrace = std::chrono::seconds(10);

// How long a connector waits for a silent program before it gives up.
constexpr std::chrono::milliseconds kDefaultExternalTimeout = std::chrono::minutes(30);
