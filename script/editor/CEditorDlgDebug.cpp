// Building, running and debugging in the script editor.
#include "editor/CEditorDlg.h"

#include "host/ScriptEngine.h"
#include "host/ScriptHost.h"
#include "objects/PromptString.h"

#include <scriptarray.h>

#include <cstring>
#include <sstream>

using namespace AngelScript;

namespace kel::script::editor {

namespace {

// The type word of a declaration: what stands before the first blank, "[" or "<",
// after a leading "const ".
std::string typeWord(const std::string& declaration)
{
    std::string d = declaration;
    if (d.rfind("const ", 0) == 0)
        d.erase(0, 6);
    const size_t end = d.find_first_of(" [<&@");
    return d.substr(0, end);
}

// Whole numbers at the width of their type; false when the type is none of them.
bool readWholeNumber(const std::string& type, const void* address, long double& value)
{
    if (type == "int8") { int8_t v; std::memcpy(&v, address, 1); value = v; return true; }
    if (type == "int16") { int16_t v; std::memcpy(&v, address, 2); value = v; return true; }
    if (type == "int" || type == "int32") { int32_t v; std::memcpy(&v, address, 4); value = v; return true; }
    if (type == "int64") { int64_t v; std::memcpy(&v, address, 8); value = static_cast<long double>(v); return true; }
    if (type == "uint8") { uint8_t v; std::memcpy(&v, address, 1); value = v; return true; }
    if (type == "uint16") { uint16_t v; std::memcpy(&v, address, 2); value = v; return true; }
    if (type == "uint" || type == "uint32") { uint32_t v; std::memcpy(&v, address, 4); value = v; return true; }
    if (type == "uint64") { uint64_t v; std::memcpy(&v, address, 8); value = static_cast<long double>(v); return true; }
    return false;
}

std::string wholeNumberText(const std::string& type, const void* address)
{
    if (type == "int64") { int64_t v; std::memcpy(&v, address, 8); return std::to_string(v); }
    if (type == "uint64") { uint64_t v; std::memcpy(&v, address, 8); return std::to_string(v); }
    long double value = 0;
    readWholeNumber(type, address, value);
    return std::to_string(static_cast<long long>(value));
}

} // namespace

bool declarationToNumber(const std::string& declaration, const void* address, double& value)
{
    if (!address)
        return false;
    const std::string type = typeWord(declaration);
    long double whole = 0;
    if (readWholeNumber(type, address, whole)) {
        value = static_cast<double>(whole);
        return true;
    }
    if (type == "float") {
        float v;
        std::memcpy(&v, address, sizeof v);
        value = v;
        return true;
    }
    if (type == "double") {
        std::memcpy(&value, address, sizeof value);
        return true;
    }
    if (type == "bool") {
        value = *static_cast<const unsigned char*>(address) != 0 ? 1.0 : 0.0;
        return true;
    }
    return false;
}

std::string formatValue(const std::string& declaration, const void* address)
{
    const std::string type = typeWord(declaration);
    if (type == "string")
        return address ? "\"" + *static_cast<const std::string*>(address) + "\"" : "Unitialized";
    if (!address)
        return "???";
    long double unused = 0;
    if (readWholeNumber(type, address, unused))
        return wholeNumberText(type, address);
    std::ostringstream out;
    if (type == "float") {
        float v;
        std::memcpy(&v, address, sizeof v);
        out << v;
        return out.str();
    }
    if (type == "double") {
        double v;
        std::memcpy(&v, address, sizeof v);
        out << v;
        return out.str();
    }
    if (type == "bool")
        return *static_cast<const unsigned char*>(address) != 0 ? "true" : "false";
    return "???";
}

std::string formatArray(const std::string& declaration, const CScriptArray* array)
{
    if (!array)
        return "Unitialized";
    std::string d = declaration;
    const size_t bracket = d.find('[');
    const bool nested = bracket != std::string::npos;
    if (nested)
        d[bracket] = ' ';
    std::string out = "{";
    for (asUINT i = 0; i < array->GetSize(); ++i) {
        if (i > 0)
            out += ", ";
        if (nested)
            out += "\n";
        out += "[" + std::to_string(i) + "] = ";
        const void* element = array->At(i);
        if (nested)
            // The array gives the inner arrays themselves.
            out += formatArray(d, static_cast<const CScriptArray*>(element));
        else
            out += formatValue(d, element);
    }
    return out + "}";
}

} // namespace kel::script::editor

namespace {

void resetHostRun()
{
    ScriptHost& host = ScriptHost::instance();
    host.clearMessages();
    host.suspendedLine = 0;
}

} // namespace

intptr_t CEditorDlg::caretLine()
{
    return editor(SCI_LINEFROMPOSITION, static_cast<WPARAM>(editor(SCI_GETCURRENTPOS)));
}

void CEditorDlg::activate()
{
    SetForegroundWindow();
    SetFocus();
}

// ---- Markers -----------------------------------------------------------------------------------

void CEditorDlg::defineCurrentLineMarker()
{
    editor(SCI_MARKERDEFINE, 0, 2);
    editor(SCI_MARKERSETFORE, 0, 0x005000);
    editor(SCI_MARKERSETBACK, 0, 0x00FF00);
}

void CEditorDlg::defineErrorMarker()
{
    editor(SCI_MARKERDEFINE, 0, 4);
    editor(SCI_MARKERSETFORE, 0, 0x000050);
    editor(SCI_MARKERSETBACK, 0, 0x0000FF);
}

std::vector<int> CEditorDlg::collectBreakpoints()
{
    std::vector<int> lines;
    for (intptr_t n = editor(SCI_MARKERNEXT, 0, 1); n >= 0; n = editor(SCI_MARKERNEXT, static_cast<WPARAM>(n + 1), 1)) {
        editor(SCI_GOTOLINE, static_cast<WPARAM>(n));
        lines.push_back(static_cast<int>(n + 1));
    }
    return lines;
}

void CEditorDlg::restoreBreakpointMarkers()
{
    editor(SCI_MARKERDEFINE, 0, 0);
    editor(SCI_MARKERSETFORE, 0, 0x005000);
    editor(SCI_MARKERSETBACK, 0, 0x00FF00);
    if (savedBreakpoints.empty() && !markersReplaced)
        return;
    editor(SCI_MARKERDELETEALL, 0);
    for (const int line : savedBreakpoints)
        editor(SCI_MARKERADD, static_cast<WPARAM>(line - 1), 0);
    savedBreakpoints.clear();
    markersReplaced = false;
}

void CEditorDlg::prepareMarkers()
{
    if (!markersReplaced)
        savedBreakpoints = collectBreakpoints();
    else
        markersReplaced = false;
    editor(SCI_MARKERDELETEALL, 0);
}

void CEditorDlg::finishRun()
{
    activate();
    editor(SCI_SETSELECTIONSTART, 0);
    editor(SCI_SETSELECTIONEND, 0);
    restoreBreakpointMarkers();
}

void CEditorDlg::showSuspendedLine(int line)
{
    activate();
    if (autoScroll)
        editor(SCI_GOTOLINE, static_cast<WPARAM>(line - 1));
    editor(SCI_MARKERADD, static_cast<WPARAM>(line - 1), 0);
}

void CEditorDlg::enableStepCommands(bool on)
{
    for (const UINT id : {ID_PROGRAM_STEP_OVER, ID_PROGRAM_STEP_INTO, ID_PROGRAM_STOP})
        m_menu.EnableMenuItem(id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

// ---- Breakpoint commands -----------------------------------------------------------------------

void CEditorDlg::onToggleBreakpoint()
{
    const intptr_t line = caretLine();
    if (editor(SCI_MARKERGET, static_cast<WPARAM>(line)) & 1) {
        onRemoveBreakpoint();
        return;
    }
    restoreBreakpointMarkers();
    editor(SCI_MARKERADD, static_cast<WPARAM>(line), 0);
    conditions[static_cast<int>(line + 1)] = "";
    markersReplaced = false;
}

void CEditorDlg::onRemoveBreakpoint()
{
    restoreBreakpointMarkers();
    const intptr_t line = caretLine();
    if (editor(SCI_MARKERGET, static_cast<WPARAM>(line)) & 1)
        editor(SCI_MARKERDELETE, static_cast<WPARAM>(line), 0);
    conditions[static_cast<int>(line + 1)] = "";
}

void CEditorDlg::onAddCondition()
{
    const intptr_t line = caretLine();
    if (!(editor(SCI_MARKERGET, static_cast<WPARAM>(line)) & 1)) {
        restoreBreakpointMarkers();
        editor(SCI_MARKERADD, static_cast<WPARAM>(line), 0);
        markersReplaced = false;
    }
    std::string& condition = conditions[static_cast<int>(line + 1)];
    PromptString prompt;
    prompt.m_label = "Condition:";
    prompt.m_value = condition;
    if (prompt.DoModal() == PromptDialog::IDOK)
        condition = prompt.m_value;
}

void CEditorDlg::onNextBreakpoint()
{
    restoreBreakpointMarkers();
    const intptr_t n = editor(SCI_MARKERNEXT, static_cast<WPARAM>(caretLine() + 1), 1);
    if (n >= 0)
        editor(SCI_GOTOLINE, static_cast<WPARAM>(n));
}

void CEditorDlg::onPreviousBreakpoint()
{
    restoreBreakpointMarkers();
    const intptr_t n = editor(SCI_MARKERPREVIOUS, static_cast<WPARAM>(caretLine() - 1), 1);
    if (n >= 0)
        editor(SCI_GOTOLINE, static_cast<WPARAM>(n));
}

void CEditorDlg::onDeleteAllBreakpoints()
{
    restoreBreakpointMarkers();
    editor(SCI_MARKERDELETEALL, 0);
    conditions.clear();
}

// ---- Build and run ---------------------------------------------------------------------------------

std::string CEditorDlg::scriptToRun()
{
    messageText.clear();
    printOutput("");
    const std::string text = getEditorText();
    if (!editorWindow || text.empty() || !engine)
        return {};
    prepareMarkers();
    return text;
}

void CEditorDlg::onBuild()
{
    const std::string text = scriptToRun();
    if (text.empty())
        return;
    const bool ok = CompileScript(engine, text);
    ScriptHost& host = ScriptHost::instance();
    if (host.messageCount() > 0) {
        for (const std::string& message : host.messageTexts)
            messageText += message;
        if (!ok) {
            markersReplaced = true;
            for (int i = 0; i < host.messageCount(); ++i)
                if (host.messageLines[static_cast<size_t>(i)] != -1) {
                    defineErrorMarker();
                    editor(SCI_MARKERADD, static_cast<WPARAM>(host.messageLines[static_cast<size_t>(i)] - 1), 0);
                }
        } else {
            restoreBreakpointMarkers();
        }
        printOutput(messageText);
    } else {
        printOutput("Builded, no error.");
        restoreBreakpointMarkers();
    }
}

void CEditorDlg::onExecute()
{
    if (debugging) {
        continueRun(0);
        return;
    }
    const std::string text = scriptToRun();
    if (text.empty())
        return;
    const bool ok = RunApplication(engine, context, text, &savedBreakpoints);
    ScriptHost& host = ScriptHost::instance();
    const int suspended = host.suspendedLine;
    if (ok && suspended != 0) {
        debugging = true;
        enableStepCommands(true);
        markersReplaced = true;
        defineCurrentLineMarker();
        if (checkBreakpoint(suspended))
            showSuspendedLine(suspended);
        else
            continueRun(0);
        return;
    }
    if (ok) {
        printOutput("Application finished normaly.\n");
        finishRun();
        return;
    }
    if (host.messageCount() == 0) {
        printOutput("Application terminated in run time error.\n");
        finishRun();
        return;
    }
    // The build failed: the message lines are marked and the first is scrolled to the top.
    activate();
    editor(SCI_SETSELECTIONSTART, 0);
    editor(SCI_SETSELECTIONEND, 0);
    markersReplaced = true;
    int first = -1;
    for (int i = 0; i < host.messageCount(); ++i) {
        messageText += host.messageTexts[static_cast<size_t>(i)];
        const int line = host.messageLines[static_cast<size_t>(i)];
        if (line != -1) {
            defineErrorMarker();
            editor(SCI_MARKERADD, static_cast<WPARAM>(line - 1), 0);
            if (first == -1)
                first = line;
        }
    }
    if (first != -1) {
        const intptr_t p = editor(SCI_POSITIONFROMLINE, static_cast<WPARAM>(first - 1));
        editor(SCI_MARKERADD, static_cast<WPARAM>(first - 1), 0);
        editor(SCI_SETSELECTIONSTART, static_cast<WPARAM>(p));
        editor(SCI_SETSELECTIONEND, static_cast<WPARAM>(p));
        editor(SCI_LINESCROLL, 0, -99999999);
        editor(SCI_LINESCROLL, 0, first - 1);
    }
    printOutput(messageText);
}

void CEditorDlg::continueRun(int mode)
{
    prepareMarkers();
    ScriptHost& host = ScriptHost::instance();
    for (;;) {
        const bool ok = ContinueApplication(engine, context, &savedBreakpoints, mode);
        const int suspended = host.suspendedLine;
        if (ok && suspended != 0) {
            if (!checkBreakpoint(suspended))
                continue;
            markersReplaced = true;
            defineCurrentLineMarker();
            showSuspendedLine(suspended);
            return;
        }
        printOutput(ok ? "Application finished normaly.\n" : "Application terminated in run time error.\n");
        break;
    }
    endDebugging();
}

void CEditorDlg::endDebugging()
{
    finishRun();
    resetHostRun();
    debugging = false;
    enableStepCommands(false);
}

void CEditorDlg::onStepOver()
{
    if (debugging)
        continueRun(1);
}

void CEditorDlg::onStepInto()
{
    if (debugging)
        continueRun(2);
}

void CEditorDlg::stopDebugging()
{
    if (debugging)
        endDebugging();
}

void CEditorDlg::onStopDebugging()
{
    stopDebugging();
}

// ---- Conditions and values ---------------------------------------------------------------------

void CEditorDlg::loadVariables()
{
    parser.clearAll();
    asIScriptContext* current = ScriptHost::instance().currentContext;
    if (!current)
        return;
    const int count = current->GetVarCount(0);
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<asUINT>(i);
        const char* name = current->GetVarName(index, 0);
        const char* declaration = current->GetVarDeclaration(index, 0, false);
        const void* address = current->GetAddressOfVar(index, 0);
        double value = 0;
        if (name && declaration && kel::script::editor::declarationToNumber(declaration, address, value))
            parser.addVariable(name, value, -1e-100, false);
    }
}

bool CEditorDlg::checkBreakpoint(int line)
{
    const auto entry = conditions.find(line);
    const bool conditional = entry != conditions.end() && !entry->second.empty();
    if (conditional) {
        loadVariables();
        std::string error;
        const double v = parser.computeEx(entry->second, &error, -1e-100);
        if (!error.empty() || v == 0)
            return false;
        printOutput("Conditional breakpoint reached at line " + std::to_string(line) + " (" + entry->second + ")" + "\n");
    } else {
        printOutput("Breakpoint reached at line " + std::to_string(line) + "\n");
    }
    return true;
}

void CEditorDlg::onDisplayVariableValue()
{
    std::string name = getSelectedText();
    const size_t first = name.find_first_not_of(" \t\r\n");
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
    asIScriptContext* current = ScriptHost::instance().currentContext;
    if (!current)
        return;
    const int count = current->GetVarCount(0);
    std::string line;
    for (int i = 0; i < count; ++i) {
        const auto index = static_cast<asUINT>(i);
        const char* varName = current->GetVarName(index, 0);
        if (!varName || name != varName)
            continue;
        const char* declaration = current->GetVarDeclaration(index, 0, false);
        const std::string d = declaration ? declaration : "";
        if (debugging) {
            const void* address = current->GetAddressOfVar(index, 0);
            std::string value;
            const size_t bracket = d.find('[');
            if (bracket != std::string::npos) {
                std::string element = d;
                element[bracket] = ' ';
                value = kel::script::editor::formatArray(element, static_cast<const CScriptArray*>(address));
            } else {
                value = kel::script::editor::formatValue(d, address);
            }
            line = d + " = " + value;
        } else {
            line = d;
        }
        break;
    }
    if (line.empty())
        return;
    editor(SCI_CALLTIPSHOW, static_cast<WPARAM>(getSelectionStart()), reinterpret_cast<LPARAM>(line.c_str()));
    printOutput(line + "\n" + getOutputText());
}
