#include "sets/ScriptMacro.h"

#include "objects/KelStream.h"
#include "objects/MacroText.h"

using kel::script::scriptLiteral;

std::string ScriptMacro::m_macro;
bool ScriptMacro::m_printMacro = true;

namespace {

// The statements by which a parameter object repeats the addition (or the read) of one
// text property; the value is written as a literal so that it replays unchanged.
std::string macroTextProperty(const std::string& name, const std::string& value, const char* flags)
{
    std::string text;
    if (ScriptObject::getPrintMacro())
        text += "Print(" + scriptLiteral("Property '" + name + "' = '" + value + "'\n") + ");\n";
    return text + "object.addProperty(" + scriptLiteral(name) + "," + scriptLiteral(name) + "," +
           scriptLiteral(value) + "," + flags + ");\n";
}

// The statements by which a parameter object repeats the addition of one number property.
std::string macroNumberProperty(const std::string& name, long value)
{
    ScriptObject object;
    object.addProperty(name, name, value, "", true, true);
    return object.getMacro();
}

} // namespace

std::string ScriptMacro::generateMacro()
{
    if (m_scriptCall)
        return {};
    const std::vector<std::string> names = getSelectedEx();
    std::string text = "ClearSelection();\n";
    if (m_printMacro) {
        std::string list;
        for (const std::string& name : names)
            list += (list.empty() ? "" : ", ") + name;
        text += "Print(" + scriptLiteral("Select " + m_macroObjectName + " { " + list + " }\n") + ");\n";
    }
    for (const std::string& name : names)
        text += "AddToSelection(" + scriptLiteral(name) + ");\n";
    return text;
}

std::string ScriptMacro::generateMacro(std::string command, bool objectForm, bool selection)
{
    if (m_scriptCall)
        return {};
    std::string text = selection ? generateMacro() : std::string();
    if (m_printMacro)
        text += "Print(" + scriptLiteral("Command '" + command + "'\n") + ");\n";
    const std::string type = m_macroObjectType != 0 ? std::to_string(m_macroObjectType) : std::string();
    if (!objectForm)
        text += m_macroCommand + "(" + scriptLiteral(command) + (type.empty() ? "" : "," + type) + ");\n";
    else
        text += m_macroCommand + "Ex(" + scriptLiteral(command) + (type.empty() ? "" : ", " + type) +
                ", object);\n";
    return text;
}

std::string ScriptMacro::generateMacro(const std::vector<std::string>& names)
{
    if (m_scriptCall)
        return {};
    std::string text = macroNumberProperty("sizeMacroSelection", static_cast<long>(names.size()));
    for (size_t i = 0; i < names.size(); ++i)
        text += macroTextProperty("macroSelection_" + std::to_string(i), names[i], "true,true");
    return text;
}

std::string ScriptMacro::generateMacro(const std::vector<std::string>& names, const std::vector<int32_t>& types)
{
    if (m_scriptCall)
        return {};
    std::string text = macroNumberProperty("sizeMacroSelection", static_cast<long>(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        text += macroTextProperty("macroSelection_" + std::to_string(i), names[i], "true,true");
        const long type = i < types.size() ? types[i] : 0;
        text += macroNumberProperty("macroType_" + std::to_string(i), type);
    }
    return text;
}

bool ScriptMacro::recordText(const std::string& text, std::string* out)
{
    if (m_recordMacro) {
        if (out)
            *out = text;
        else
            m_macro += text;
    }
    return !m_scriptCall;
}

std::string ScriptMacro::objectCommand(const std::string& objectText, const std::string& command, bool selection)
{
    return "object.clear();\n" + objectText + generateMacro(command, true, selection);
}

bool ScriptMacro::recordMacro(std::string command, bool selection, std::string* out)
{
    return recordText(generateMacro(command, false, selection), out);
}

bool ScriptMacro::recordMacro(const ScriptObject& object, std::string command, bool selection, std::string* out)
{
    return recordText(objectCommand(object.getMacro(), command, selection), out);
}

bool ScriptMacro::recordMacro(const ScriptObject& object, const std::vector<std::string>& names,
                              std::string command, bool selection, std::string* out)
{
    return recordText(objectCommand(object.getMacro() + generateMacro(names), command, selection), out);
}

bool ScriptMacro::recordMacro(const ScriptObject& first, const ScriptObject& second, std::string command,
                              bool selection, std::string* out)
{
    return recordText(objectCommand(first.getMacro() + second.getMacro(), command, selection), out);
}

bool ScriptMacro::recordMacro(const std::vector<std::string>& names, std::string command, bool selection,
                              std::string* out)
{
    return recordText(objectCommand(generateMacro(names), command, selection), out);
}

bool ScriptMacro::recordMacro(const std::vector<std::string>& names, const std::vector<int32_t>& types,
                              std::string command, bool selection, std::string* out)
{
    return recordText(objectCommand(generateMacro(names, types), command, selection), out);
}

bool ScriptMacro::recordMacro(std::string value, std::string propertyName, std::string command, bool selection,
                              std::string* out)
{
    return recordText(objectCommand(macroTextProperty(propertyName, value, "true,true"), command, selection), out);
}

bool ScriptMacro::recordMacro(double value, std::string propertyName, std::string command, bool selection,
                              std::string* out)
{
    ScriptObject object;
    object.addProperty(propertyName, propertyName, value, "", true, true);
    return recordText(objectCommand(object.getMacro(), command, selection), out);
}

bool ScriptMacro::recordMacro(KelStream& object, std::string prefix, std::string command, bool selection,
                              std::string* out)
{
    ScriptObject stamp;
    object.getStamp(&stamp, prefix);
    return recordText(objectCommand(stamp.getMacro(), command, selection), out);
}

bool ScriptMacro::recordMacroRename(std::string oldName, std::string newName)
{
    if (m_recordMacro) {
        std::string text = "Print(" + scriptLiteral("Rename " + m_macroObjectName + " '" + oldName + "' to '" +
                                                    newName + "'\n") +
                           ");\n";
        text += macroTextProperty("before", oldName, "false,false");
        text += macroTextProperty("after", newName, "false,false");
        text += m_macroCommand + "Ex(" + scriptLiteral("rename") +
                (m_macroObjectType != 0 ? ", " + std::to_string(m_macroObjectType) : std::string()) +
                ", object);\n";
        m_macro += text;
    }
    return !m_scriptCall;
}

bool ScriptMacro::retrieveMacro(std::string propertyName, std::string* value)
{
    if (!m_scriptCall)
        return true;
    m_scriptObject.getProperty(propertyName, value);
    return false;
}

bool ScriptMacro::retrieveMacro(std::string propertyName, double* value)
{
    if (!m_scriptCall)
        return true;
    m_scriptObject.getProperty(propertyName, value);
    return false;
}

bool ScriptMacro::retrieveMacro(ScriptObject* object)
{
    if (!m_scriptCall)
        return true;
    *object = m_scriptObject;
    return false;
}

bool ScriptMacro::retrieveMacro(std::vector<std::string>* names, std::vector<int32_t>* types)
{
    if (!m_scriptCall)
        return true;
    names->clear();
    long count = 0;
    m_scriptObject.getProperty("sizeMacroSelection", &count);
    for (long i = 0; i < count; ++i) {
        std::string name;
        m_scriptObject.getProperty("macroSelection_" + std::to_string(i), &name);
        names->push_back(name);
        if (types) {
            long type = 0;
            m_scriptObject.getProperty("macroType_" + std::to_string(i), &type);
            types->push_back(static_cast<int32_t>(type));
        }
    }
    return false;
}

bool ScriptMacro::dialogMacro(ScriptObject* parameters, bool* fromUser)
{
    bool ready = true;
    if (m_scriptCall)
        *parameters = m_scriptObject;
    else
        ready = parameters->edit();
    if (fromUser)
        *fromUser = !m_scriptCall;
    return ready;
}
