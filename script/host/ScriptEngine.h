#pragma once
#include <angelscript.h>

#include <string>
#include <vector>

// The plain functions through which the other deliverables drive the script engine.
// The caller creates the engine (asCreateScriptEngine with ANGELSCRIPT_VERSION) and
// keeps and releases it and the context; scripts are built into the module "main".
extern "C" {

// Installs the host's callbacks, registers the add-ons, the built-in functions and the
// type "Object", and returns the context that every later run uses; null on failure.
AngelScript::asIScriptContext* ConfigureScriptEngine(AngelScript::asIScriptEngine* engine);

// The folder that the file, plot, view and program functions resolve names in.
void SetPath(std::string folder);

// Builds the text as the module "main"; false when it does not build (the host's
// message list says why).
bool CompileScript(AngelScript::asIScriptEngine* engine, const std::string& script);

// Runs the function the caller prepared on the context and returns the context's
// state: 0 finished, 1 suspended, 2 aborted, 3 ended by an exception. A context still
// suspended by an earlier run is not resumed: the result is 1 again.
int RunScript(AngelScript::asIScriptContext* context);

// Builds the text and runs its "int main()" with the breakpoints; true when it
// finished or is suspended at a breakpoint.
bool RunApplication(AngelScript::asIScriptEngine* engine, AngelScript::asIScriptContext* context,
                    const std::string& script, std::vector<int>* breakpoints);

// Resumes a suspended run: mode 0 runs to the next breakpoint, 1 steps over, 2 steps
// into.
bool ContinueApplication(AngelScript::asIScriptEngine* engine, AngelScript::asIScriptContext* context,
                         std::vector<int>* breakpoints, int mode);

// Opens the script editor on the script with the engine and context; the text the
// editor holds when its window is closed comes back in the script. The extra names
// are kept by the editor and not used.
void RunScriptEditor(AngelScript::asIScriptEngine* engine, AngelScript::asIScriptContext* context,
                     std::string* script, std::string extraNames);

} // extern "C"
