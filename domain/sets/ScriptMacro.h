#pragma once
#include "objects/ScriptObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The recording of a set editor's commands as script statements, and the replay side
// that hands a script's parameters back to the editor. Every text put between double
// quotes in a statement is written as a script literal, so a replay receives it exactly.
class KelStream;

class ScriptMacro {
public:
    ScriptMacro() = default;
    ScriptMacro(const ScriptMacro&) = default;
    ScriptMacro& operator=(const ScriptMacro&) = default;
    ScriptMacro(ScriptMacro&&) = default;
    ScriptMacro& operator=(ScriptMacro&&) = default;
    ~ScriptMacro() = default;

    // The names of the elements selected in the editor.
    virtual std::vector<std::string> getSelectedEx() = 0;

    std::string getMacro() const { return m_macro; }
    void setScriptCall(bool flag) { m_scriptCall = flag; }
    bool isScriptCall() const { return m_scriptCall; }
    static void setPrintMacro(bool flag) { m_printMacro = flag; }
    static bool getPrintMacro() { return m_printMacro; }
    static void swapPrintMacro() { m_printMacro = !m_printMacro; }

protected:
    void clearMacro() { m_macro.clear(); }
    void setMacro(std::string text) { m_macro = std::move(text); }
    void addMacro(std::string text) { m_macro += text; }

    // The selection statements.
    std::string generateMacro();
    // The command statements.
    std::string generateMacro(std::string command, bool objectForm, bool selection);
    // Statements that put the names (and their types) into the parameter object.
    std::string generateMacro(const std::vector<std::string>& names);
    std::string generateMacro(const std::vector<std::string>& names, const std::vector<int32_t>& types);

    // Each records when recording is on; true when the command came from the user.
    bool recordMacro(std::string command, bool selection, std::string* out);
    bool recordMacro(const ScriptObject& object, std::string command, bool selection, std::string* out);
    bool recordMacro(const ScriptObject& object, const std::vector<std::string>& names, std::string command,
                     bool selection, std::string* out);
    bool recordMacro(const ScriptObject& first, const ScriptObject& second, std::string command,
                     bool selection, std::string* out);
    bool recordMacro(const std::vector<std::string>& names, std::string command, bool selection,
                     std::string* out);
    bool recordMacro(const std::vector<std::string>& names, const std::vector<int32_t>& types,
                     std::string command, bool selection, std::string* out);
    bool recordMacro(std::string value, std::string propertyName, std::string command, bool selection,
                     std::string* out);
    bool recordMacro(double value, std::string propertyName, std::string command, bool selection,
                     std::string* out);
    // The parameter object holds the stream's fields, named after the prefix.
    bool recordMacro(KelStream& object, std::string prefix, std::string command, bool selection,
                     std::string* out);
    bool recordMacroRename(std::string oldName, std::string newName);

    // Each returns true when the caller must ask the user; on replay fills the output.
    bool retrieveMacro(std::string propertyName, std::string* value);
    bool retrieveMacro(std::string propertyName, double* value);
    bool retrieveMacro(ScriptObject* object);
    bool retrieveMacro(std::vector<std::string>* names, std::vector<int32_t>* types);
    // True when the parameters are ready; fromUser tells whether the user gave them.
    bool dialogMacro(ScriptObject* parameters, bool* fromUser);

    int32_t m_macroObjectType = 0;
    std::string m_macroObjectName;
    std::string m_macroCommand;
    bool m_scriptCall = false;
    bool m_hasScriptObject = false;
    ScriptObject m_scriptObject;
    bool m_recordMacro = false;

    static std::string m_macro;
    static bool m_printMacro;

private:
    bool recordText(const std::string& text, std::string* out);
    std::string objectCommand(const std::string& objectText, const std::string& command, bool selection);
};
