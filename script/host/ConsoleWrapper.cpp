#include "host/ConsoleWrapper.h"

#include "kelplat/ChildProcess.h"

#include <filesystem>

ConsoleWrapper::ConsoleWrapper() = default;

ConsoleWrapper::~ConsoleWrapper()
{
    finish();
}

ConsoleWrapper::ConsoleWrapper(ConsoleWrapper&& other) noexcept
{
    *this = std::move(other);
}

ConsoleWrapper& ConsoleWrapper::operator=(ConsoleWrapper&& other) noexcept
{
    if (this != &other) {
        finish();
        m_process = std::move(other.m_process);
        m_pending = std::move(other.m_pending);
        m_workingDirectory = std::move(other.m_workingDirectory);
        m_idleTimeout = other.m_idleTimeout;
        other.m_pending.clear();
    }
    return *this;
}

std::vector<std::string> ConsoleWrapper::splitArguments(const std::string& arguments)
{
    std::vector<std::string> result;
    std::string current;
    bool inWord = false;
    bool quoted = false;
    for (char c : arguments) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord)
                result.push_back(std::move(current));
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord)
        result.push_back(std::move(current));
    return result;
}

bool ConsoleWrapper::start(std::string program, std::string arguments)
{
    finish();
    auto child = std::make_unique<kel::ChildProcess>();
    kel::ChildProcess::Options options;
    options.mergeStderr = true;
    if (!m_workingDirectory.empty())
        options.workingDirectory = std::filesystem::path(m_workingDirectory);
    if (!child->start(std::filesystem::path(program), splitArguments(arguments), options))
        return false;
    child->closeInput();
    m_process = std::move(child);
    return true;
}

void ConsoleWrapper::finish()
{
    if (m_process) {
        // Ends a child that still runs and reaps it; its pipe ends close with it.
        m_process.reset();
    }
    m_pending.clear();
}

std::string ConsoleWrapper::getNextOutput()
{
    if (!m_process)
        return {};
    std::string line;
    size_t used = 0;
    bool ended = false;
    while (!ended) {
        if (used == m_pending.size()) {
            m_pending.clear();
            used = 0;
            const auto r = m_process->readOutput(m_pending, m_idleTimeout);
            if (r != kel::ChildProcess::Read::Data) {
                // Closed or failed: the child has ended or is about to; silent for too
                // long: it is ended now. Either way its output has ended.
                if (r == kel::ChildProcess::Read::Closed)
                    m_process->wait(ExitGrace);
                finish();
                break;
            }
            continue;
        }
        const char c = m_pending[used++];
        if (c == '\n')
            ended = true;
        else if (static_cast<unsigned char>(c) >= 32) {
            line += c;
            if (c == '%')
                ended = true;
        }
    }
    if (m_process)
        m_pending.erase(0, used);
    line += "\r\n";
    line.erase(0, line.find_first_not_of(' '));
    return line;
}
