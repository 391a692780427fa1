#include "editor/CEditorDlg.h"
#include "host/ScriptEngine.h"
#include "host/ScriptHost.h"

extern "C" void RunScriptEditor(AngelScript::asIScriptEngine* engine, AngelScript::asIScriptContext* context,
                                std::string* script, std::string extraNames)
{
    ScriptHost::instance().currentContext = context;
    CEditorDlg dialog(nullptr);
    dialog.engine = engine;
    dialog.context = context;
    dialog.scriptText = script ? *script : std::string();
    dialog.extraNames = std::move(extraNames);
    dialog.DoModal();
    if (script)
        *script = dialog.scriptText;
}
