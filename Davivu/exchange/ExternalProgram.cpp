#include "exchange/ExternalProgram.h"

#include "exchange/ConnectorSupport.h"
#include "kelplat/ChildProcess.h"
#include "kelplat/Paths.h"

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>

namespace {

using kel::exchange::stopRaised;

std::mutex g_baseMutex;
std::filesystem::path g_base;

// Appends a read, cut at its first zero byte.
void appendText(std::string& result, const std::string& chunk)
{
    const auto zero = chunk.find('\0');
    result.append(chunk, 0, zero == std::string::npos ? chunk.size() : zero);
}

} // namespace

bool isReadableFile(const std::string& path)
{
    if (path.empty())
        return false;
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    std::ifstream in(path, std::ios::binary);
    return in.is_open();
}

std::filesystem::path externalProgramBase()
{
    std::lock_guard lock(g_baseMutex);
    return g_base.empty() ? kel::programFolder() : g_base;
}

void setExternalProgramBase(const std::filesystem::path& base)
{
    std::lock_guard lock(g_baseMutex);
    g_base = base;
}

std::string externalProgramPath(const std::string& name)
{
    // Only the program's own folders: a relative candidate would depend on the current
    // working directory and could run a program planted there.
    const std::filesystem::path base = externalProgramBase();
    const std::filesystem::path parent = base.has_parent_path() ? base.parent_path() : base;
    const std::filesystem::path grandparent = parent.has_parent_path() ? parent.parent_path() : parent;
    const std::filesystem::path candidates[] = {
        base / name,
        base / "graphic" / name,
        base / "Moravel_External" / name,
        parent / "Moravel_External" / name,
        grandparent / "TKW" / "Moravel_External" / name,
    };
    for (const auto& candidate : candidates)
        if (isReadableFile(candidate.string()))
            return candidate.string();
    return std::string();
}

kel::ChildProcess* startRedirectedProcess(ProcessHolder* holder, const std::string& path)
{
    holder->process.reset();
    holder->outputOpen = false;
    if (!isReadableFile(path))
        return nullptr;
    auto process = std::make_unique<kel::ChildProcess>();
    if (!process->start(path, {}))
        return nullptr;
    holder->process = std::move(process);
    holder->outputOpen = true;
    return holder->process.get();
}

std::string readProcessOutput(ProcessHolder* holder, bool* stop, double maxPolls)
{
    std::string result;
    if (!holder || !holder->process)
        return result;
    kel::ChildProcess& process = *holder->process;
    double polls = 0;
    for (;;) {
        if (!holder->outputOpen)
            return result;
        // Drain what is there now.
        std::string chunk;
        const kel::ChildProcess::Read r = process.readOutput(chunk, std::chrono::milliseconds(0));
        if (r == kel::ChildProcess::Read::Data)
            appendText(result, chunk);
        else if (r == kel::ChildProcess::Read::Closed || r == kel::ChildProcess::Read::Error)
            holder->outputOpen = false;
        if (stopRaised(stop))
            return result;
        if (result.empty() && holder->outputOpen) {
            // Wait up to 100 ms; output that arrives meanwhile ends the wait at once.
            chunk.clear();
            const auto w = process.readOutput(chunk, std::chrono::milliseconds(100));
            if (w == kel::ChildProcess::Read::Data)
                appendText(result, chunk);
            else if (w == kel::ChildProcess::Read::Closed || w == kel::ChildProcess::Read::Error)
                holder->outputOpen = false;
        }
        polls += 1;
        if (!result.empty() || (maxPolls != -1 && polls > maxPolls))
            return result;
    }
}

bool isProcessOutputOpen(ProcessHolder* holder)
{
    return holder && holder->process && holder->outputOpen;
}

void writeProcessInput(ProcessHolder* holder, const std::string& text)
{
    if (holder && holder->process)
        holder->process->write(text);
}

void closeProcessInput(ProcessHolder* holder)
{
    if (holder && holder->process)
        holder->process->closeInput();
}

void endProcess(ProcessHolder* holder)
{
    if (holder && holder->process) {
        holder->process->closeInput();
        holder->process->terminate();
    }
}

double pollsForTimeout(std::chrono::milliseconds timeout)
{
    const double polls = static_cast<double>(timeout.count()) / 100.0;
    return polls < 1.0 ? 1.0 : polls;
}
