#include "host/ScriptEngine.h"

#include "host/BuiltinFunctions.h"
#include "host/ScriptConsole.h"
#include "host/ScriptHost.h"
#include "host/ScriptObjectType.h"
#include "objects/ScriptObject.h"

#include <scriptarray.h>
#include <scriptdictionary.h>
#include <scriptstdstring.h>

using namespace AngelScript;

namespace {

void beforeUserWindow()
{
    ScriptHost::instance().beginInteractive();
}

void afterUserWindow()
{
    ScriptHost::instance().endInteractive();
}

void setBreakpoints(ScriptHost& host, const std::vector<int>* lines)
{
    host.breakpoints.clear();
    if (lines)
        host.breakpoints.insert(lines->begin(), lines->end());
}

// After a run of RunScript or RunApplication: files closed, console cleared and hidden,
// progress reporter finished.
void endOfRun(ScriptHost& host)
{
    ScriptConsole& console = ScriptConsole::instance();
    console.show(0);
    if (host.consoleReady)
        console.clear();
    host.closeInputFile();
    host.closeOutputFile();
    host.finishProgress();
}

} // namespace

extern "C" {

asIScriptContext* ConfigureScriptEngine(asIScriptEngine* engine)
{
    if (!engine)
        return nullptr;
    ScriptHost& host = ScriptHost::instance();
    host.consoleReady = false;
    engine->SetMessageCallback(asFUNCTION(ScriptHost::messageCallback), nullptr, asCALL_CDECL);
    asIScriptContext* context = engine->CreateContext();
    if (!context)
        return nullptr;
    if (context->SetLineCallback(asFUNCTION(ScriptHost::lineCallback), nullptr, asCALL_CDECL) < 0) {
        context->Release();
        return nullptr;
    }
    RegisterScriptArray(engine, true);
    RegisterStdString(engine);
    RegisterStdStringUtils(engine);
    RegisterScriptDictionary(engine);
    kel::script::registerInteractiveFunctions(engine);
    kel::script::registerObjectType(engine);
    ScriptObject::m_before = beforeUserWindow;
    ScriptObject::m_after = afterUserWindow;
    kel::script::registerRemainingFunctions(engine);
    return context;
}

void SetPath(std::string folder)
{
    ScriptHost::instance().scriptFolder = std::move(folder);
}

bool CompileScript(asIScriptEngine* engine, const std::string& script)
{
    ScriptHost& host = ScriptHost::instance();
    host.maxRunTime = ScriptHost::runTimeLimit();
    host.clearMessages();
    host.suspendedLine = 0;
    host.restartDeadline();
    ScriptConsole::clearBreak();
    asIScriptModule* module = engine->GetModule("main", asGM_ALWAYS_CREATE);
    if (!module)
        return false;
    const int added = module->AddScriptSection("script", script.c_str(), script.size(), 0);
    const int built = module->Build();
    return added >= 0 && built >= 0;
}

int RunScript(asIScriptContext* context)
{
    if (!context)
        return asCONTEXT_NOT_PREPARED;
    // A run left suspended at a breakpoint is not resumed by a later RunScript: its
    // caller could not prepare the context, and gets the suspended state again.
    if (context->GetState() == asEXECUTION_SUSPENDED)
        return asEXECUTION_SUSPENDED;

    ScriptHost& host = ScriptHost::instance();
    host.currentContext = context;
    host.maxRunTime = ScriptHost::runTimeLimit();
    host.progressTitle[0] = '\0';
    host.progressText[0] = '\0';
    host.closeInputFile();
    host.closeOutputFile();
    host.clearMessages();
    host.suspendedLine = 0;
    host.stepMode = 0;
    host.inInteractiveCall = false;
    host.restartDeadline();

    ScriptConsole& console = ScriptConsole::instance();
    host.consoleSetUp();
    console.clear();
    console.show(0);
    ScriptConsole::clearBreak();
    host.finishProgress();

    const int state = host.execute(context);

    endOfRun(host);
    return state;
}

bool RunApplication(asIScriptEngine* engine, asIScriptContext* context, const std::string& script,
                    std::vector<int>* breakpoints)
{
    ScriptHost& host = ScriptHost::instance();
    setBreakpoints(host, breakpoints);
    host.currentContext = context;
    host.progressTitle[0] = '\0';
    host.progressText[0] = '\0';
    host.closeInputFile();
    host.closeOutputFile();
    host.clearMessages();
    host.suspendedLine = 0;
    host.stepMode = 0;
    host.maxRunTime = ScriptHost::runTimeLimit();
    host.restartDeadline();
    host.inInteractiveCall = false;
    ScriptConsole& console = ScriptConsole::instance();
    if (host.consoleReady)
        console.clear();
    console.show(0);
    ScriptConsole::clearBreak();

    if (!CompileScript(engine, script))
        return false;
    asIScriptModule* module = engine->GetModule("main", asGM_ONLY_IF_EXISTS);
    host.clearMessages();
    asIScriptFunction* main = module ? module->GetFunctionByDecl("int main()") : nullptr;
    if (!main) {
        ScriptObject::messageError("The function 'int main()' was not found.", "");
        return false;
    }
    int r = context->Abort();
    if (r >= 0)
        r = context->Unprepare();
    if (r >= 0)
        r = context->Prepare(main);
    if (r < 0) {
        ScriptObject::messageError("Failed to prepare the context.", "");
        return false;
    }

    const bool result = host.executeAndReport(context);
    endOfRun(host);
    return result;
}

bool ContinueApplication(asIScriptEngine* /*engine*/, asIScriptContext* context,
                         std::vector<int>* breakpoints, int mode)
{
    ScriptHost& host = ScriptHost::instance();
    host.stepMode = mode;
    setBreakpoints(host, breakpoints);
    host.restartDeadline();
    const bool result = host.executeAndReport(context);
    if (!result)
        host.suspendedLine = 0;
    ScriptConsole::instance().show(0);
    host.finishProgress();
    return result;
}

} // extern "C"
