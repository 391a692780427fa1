#include "host/ScriptHost.h"

#include "host/CThreadedProgressText.h"
#include "host/ScriptConsole.h"
#include "objects/ScriptObject.h"

#include <chrono>
#include <mutex>

using namespace AngelScript;

namespace {

struct Settings {
    std::mutex mutex;
    uint32_t runTimeLimit = ScriptHost::DefaultRunTimeLimit;
    std::function<uint32_t()> clock;
};

Settings& settings()
{
    static Settings s;
    return s;
}

uint32_t systemTimer()
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

} // namespace

ScriptHost& ScriptHost::instance()
{
    static ScriptHost host;
    return host;
}

void ScriptHost::setRunTimeLimit(uint32_t milliseconds)
{
    std::lock_guard lock(settings().mutex);
    settings().runTimeLimit = milliseconds;
}

uint32_t ScriptHost::runTimeLimit()
{
    std::lock_guard lock(settings().mutex);
    return settings().runTimeLimit;
}

void ScriptHost::setClock(std::function<uint32_t()> clock)
{
    std::lock_guard lock(settings().mutex);
    settings().clock = std::move(clock);
}

uint32_t ScriptHost::now()
{
    std::function<uint32_t()> clock;
    {
        std::lock_guard lock(settings().mutex);
        clock = settings().clock;
    }
    return clock ? clock() : systemTimer();
}

void ScriptHost::clearMessages()
{
    messageTexts.clear();
    messageLines.clear();
    messageColumns.clear();
}

void ScriptHost::consoleSetUp()
{
    if (consoleReady)
        return;
    ScriptConsole& console = ScriptConsole::instance();
    console.attach();
    console.removeCloseCommand();
    console.setTitle("Output");
    console.clear();
    consoleReady = true;
}

void ScriptHost::consoleUse()
{
    consoleSetUp();
    ScriptConsole::instance().show(1);
}

void ScriptHost::beginInteractive()
{
    inInteractiveCall = true;
}

void ScriptHost::endInteractive()
{
    restartDeadline();
    inInteractiveCall = false;
}

void ScriptHost::restartDeadline()
{
    deadline = now() + maxRunTime;
}

bool ScriptHost::deadlinePassed() const
{
    // The difference is taken modulo 2^32, so the timer may wrap during a run.
    return static_cast<int32_t>(now() - deadline) > 0;
}

void ScriptHost::closeInputFile()
{
    if (inputFile) {
        std::fclose(inputFile);
        inputFile = nullptr;
    }
}

void ScriptHost::closeOutputFile()
{
    if (outputFile) {
        std::fclose(outputFile);
        outputFile = nullptr;
    }
}

void ScriptHost::finishProgress()
{
    if (progressReporter) {
        progressReporter->finish();
        progressReporter.reset();
    }
}

std::filesystem::path ScriptHost::inScriptFolder(const std::string& name) const
{
    const std::filesystem::path path(name);
    if (path.is_absolute() || scriptFolder.empty())
        return path;
    return std::filesystem::path(scriptFolder) / path;
}

void ScriptHost::messageCallback(const asSMessageInfo* message, void* /*unused*/)
{
    ScriptHost& host = instance();
    host.messageTexts.push_back(std::string(message->message ? message->message : "") + " at line "
                                + std::to_string(message->row) + " column " + std::to_string(message->col)
                                + "\n");
    host.messageLines.push_back(message->row);
    host.messageColumns.push_back(message->col);
}

void ScriptHost::lineCallback(Context* context, void* /*unused*/)
{
    ScriptHost& host = instance();
    // The engine calls again for the same statement before a suspension takes effect.
    if (host.suspending)
        return;
    Context* current = host.currentContext ? host.currentContext : context;
    int column = 0;
    const int line = current->GetLineNumber(0, &column);

    bool suspend = false;
    if (line <= 0) {
        // No script line: the engine is inside a registered function's work (an
        // initialisation list, for one); a step stops at the next line of the script.
    } else if (host.breakpoints.count(line) != 0) {
        suspend = line != host.suspendedLine;
    } else {
        switch (host.stepMode) {
        case 1:
            suspend = host.suspendedLine < line;
            break;
        case 2:
            if (line != host.suspendedLine)
                suspend = true;
            else
                host.suspendedLine = 0;
            break;
        default:
            host.suspendedLine = 0;
            break;
        }
    }
    if (suspend) {
        host.suspendedLine = line;
        host.suspending = true;
        current->Suspend();
    }

    if (ScriptConsole::isBreakRequested()) {
        ScriptConsole::instance().show(0);
        ScriptConsole::clearBreak();
        ScriptObject::messageWarning("The Script is stopped.", "");
        context->Abort();
        return;
    }
    // A run that is suspended waits for the user; its deadline starts again when it goes on.
    if (!suspend && !host.inInteractiveCall && host.deadlinePassed())
        context->Abort();
}

int ScriptHost::execute(Context* context)
{
    suspending = false;
    const int state = context->Execute();
    suspending = false;
    return state;
}

bool ScriptHost::executeAndReport(Context* context)
{
    const int state = execute(context);
    std::string text;
    switch (state) {
    case asEXECUTION_FINISHED:
        suspendedLine = 0;
        return true;
    case asEXECUTION_SUSPENDED:
        return true;
    case asEXECUTION_ABORTED:
        text = "The script was aborted before it could finish. Probably it timed out.\n";
        break;
    case asEXECUTION_EXCEPTION: {
        const char* description = context->GetExceptionString();
        text = "The script ended with an exception.\n";
        text += "\nline: " + std::to_string(context->GetExceptionLineNumber());
        text += "\ndesc: " + std::string(description ? description : "");
        break;
    }
    default:
        text = "The script ended for some unforeseen reason.\n";
        break;
    }
    ScriptObject::messageError(text, "");
    return false;
}
