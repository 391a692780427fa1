#pragma once
#include <angelscript.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CThreadedProgressText;

// The one state of the script host, shared by every engine and context that passes
// through the exported functions: only one script runs at a time, on the thread that
// called. It keeps the messages of the last build, the debugger's breakpoints and
// suspended line, the run-time limit and its deadline, the script's input and output
// files, its progress reporter and the folder that names are resolved in.
//
// A run is stopped by the line callback when the user presses Ctrl+C in the console,
// and when its deadline passes: maxRunTime after the start, a resumption or the last
// wait for the user.
class ScriptHost {
public:
    using Context = AngelScript::asIScriptContext;

    static ScriptHost& instance();

    // The limit every compile and every run start gives maxRunTime, in milliseconds.
    static constexpr uint32_t DefaultRunTimeLimit = 10000;
    static void setRunTimeLimit(uint32_t milliseconds);
    static uint32_t runTimeLimit();

    // The host's clock: milliseconds of the system timer, wrapping after 2^32. A
    // program may install another; null restores the system timer.
    static void setClock(std::function<uint32_t()> clock);
    static uint32_t now();

    // ---- State -------------------------------------------------------------------------
    // Messages of the last build: text + " at line " + row + " column " + column + "\n".
    std::vector<std::string> messageTexts;
    std::vector<int> messageLines;
    std::vector<int> messageColumns;
    int messageCount() const { return static_cast<int>(messageTexts.size()); }
    void clearMessages();

    int suspendedLine = 0;
    int stepMode = 0;   // 0 run, 1 step over, 2 step into
    std::set<int> breakpoints;
    Context* currentContext = nullptr;
    uint32_t maxRunTime = DefaultRunTimeLimit;
    uint32_t deadline = 0;
    bool inInteractiveCall = false;
    bool consoleReady = false;
    std::FILE* inputFile = nullptr;
    std::FILE* outputFile = nullptr;
    char progressTitle[100] = {};
    char progressText[100] = {};
    std::unique_ptr<CThreadedProgressText> progressReporter;
    std::string scriptFolder;
    std::string resultText;
    // A suspension was asked for and the run has not returned yet.
    bool suspending = false;

    // ---- Procedures shared by the exported functions and the built-ins ------------------
    // Opens the console once: attached, without Close command, titled "Output", cleared.
    void consoleSetUp();
    // consoleSetUp, then the console window shown.
    void consoleUse();
    // Marks the wait for the user; ending it moves the deadline.
    void beginInteractive();
    void endInteractive();
    void restartDeadline();
    bool deadlinePassed() const;
    void closeInputFile();
    void closeOutputFile();
    void finishProgress();
    // A name in the script folder: relative names are taken there.
    std::filesystem::path inScriptFolder(const std::string& name) const;

    // Engine callbacks.
    static void messageCallback(const AngelScript::asSMessageInfo* message, void* unused);
    static void lineCallback(Context* context, void* unused);
    // Runs or resumes the context; its state afterwards.
    int execute(Context* context);
    // Runs the context and reports a run that does not finish or suspend in an error
    // box; true when it finished or is suspended.
    bool executeAndReport(Context* context);

private:
    ScriptHost() = default;
};
