#include "objects/ScriptObject.h"

// The members that the script type "Object" reaches: each takes the engine's
// references and does what the member of the same name without underscore does.

ScriptObject& ScriptObject::_assign(const ScriptObject& other)
{
    const int count = m_refCount;
    *this = other;
    m_refCount = count;
    return *this;
}

void ScriptObject::_setLocale(const int& locale)
{
    setLocale(locale);
}

void ScriptObject::_addTranslation(const int& locale, const std::string& text,
                                   const std::string& translation)
{
    addTranslation(locale, text, translation);
}

void ScriptObject::_addErrorConstraint(const std::string& name, const std::string& formula,
                                       const std::string& message)
{
    addErrorConstraint(name, formula, message);
}

void ScriptObject::_addEnableConstraint(const std::string& name, const std::string& formula)
{
    addEnableConstraint(name, formula);
}

void ScriptObject::_addWarningConstraint(const std::string& name, const std::string& formula,
                                         const std::string& message)
{
    addWarningConstraint(name, formula, message);
}

void ScriptObject::_addHint(const std::string& name, const std::string& text)
{
    addHint(name, text);
}

void ScriptObject::_addComputation(const std::string& name, const std::string& formula)
{
    addComputation(name, formula);
}

int ScriptObject::_messageBoxStr(const std::string& title, const std::string& text,
                                 const std::string& buttons, const std::string& icon)
{
    return messageBox(title, text, VAL(buttons), VAL(icon), "");
}

int ScriptObject::_messageBoxStrEx(const std::string& title, const std::string& text,
                                   const std::string& buttons, const std::string& icon,
                                   const std::string& details)
{
    return messageBox(title, text, VAL(buttons), VAL(icon), details);
}

void ScriptObject::_progressText(const std::string& title, const std::string& text)
{
    progressText(title, text);
}

void ScriptObject::_setWindowSize(const int& width, const int& height)
{
    setWindowSize(width, height);
}

void ScriptObject::_setTitle(const std::string& title)
{
    setTitle(title);
}

std::string ScriptObject::_getTitle() const
{
    return m_title;
}

void ScriptObject::_setID(const std::string& id)
{
    setID(id, m_noStore);
}

std::string ScriptObject::_getID() const
{
    return m_id;
}

void ScriptObject::_addClassA(const std::string& name, const bool& evaluate)
{
    addClass(name, evaluate);
}

void ScriptObject::_addClassB(const std::string& name)
{
    addClass(name, true);
}

void ScriptObject::_addGroup(const std::string& name, const ScriptObject& element, const bool& canAdd,
                             const bool& canDelete, const bool& canReorder, const bool& canRename)
{
    ScriptObject copy = element;
    addGroup(name, copy, canAdd, canDelete, canReorder, canRename);
}

void ScriptObject::_addCategory(const std::string& name)
{
    addCategory(name);
}

bool ScriptObject::_append(const ScriptObject& other)
{
    if (&other == this) {
        ScriptObject copy = other;
        return append(copy);
    }
    return append(const_cast<ScriptObject&>(other));
}

bool ScriptObject::_addGroupElement(const ScriptObject& element, const std::string& key)
{
    ScriptObject copy = element;
    addGroupElement(copy, key);
    return true;
}

int ScriptObject::_getGroupElement(const std::string& group) const
{
    return static_cast<int>(getGroupElement(group));
}

void ScriptObject::_setGroupElement(const std::string& group, const int& index)
{
    setGroupElement(group, static_cast<long>(index));
}

void ScriptObject::_addOption(const std::string& text)
{
    addOption(text);
}

bool ScriptObject::_addLongOptionProperty(const std::string& name, const std::string& label,
                                          const int& value, const bool& enabled, const bool& visible)
{
    return addOptionProperty(name, label, static_cast<long>(value), enabled, visible);
}

bool ScriptObject::_addStringProperty(const std::string& name, const std::string& label,
                                      const std::string& value, const bool& enabled,
                                      const bool& visible)
{
    return addProperty(name, label, value.c_str(), enabled, false, visible);
}

bool ScriptObject::_addStringFileProperty(const std::string& name, const std::string& label,
                                          const std::string& value, const std::string& extra,
                                          const bool& folder, const bool& enabled,
                                          const bool& visible)
{
    return addProperty(name, label, value.c_str(), extra.c_str(), folder, enabled, visible);
}

bool ScriptObject::_addLongProperty(const std::string& name, const std::string& label, const int& value,
                                    const std::string& extra, const bool& enabled, const bool& visible)
{
    return addProperty(name, label, static_cast<long>(value), extra, enabled, visible);
}

bool ScriptObject::_addDoubleProperty(const std::string& name, const std::string& label,
                                      const double& value, const std::string& extra,
                                      const bool& enabled, const bool& visible)
{
    return addProperty(name, label, value, extra, enabled, visible);
}

bool ScriptObject::_addFloatProperty(const std::string& name, const std::string& label,
                                     const float& value, const std::string& extra, const bool& enabled,
                                     const bool& visible)
{
    return addProperty(name, label, value, extra, enabled, visible);
}

bool ScriptObject::_addBoolProperty(const std::string& name, const std::string& label,
                                    const bool& value, const bool& enabled, const bool& visible)
{
    return addProperty(name, label, value, enabled, -1, visible);
}

bool ScriptObject::_addBoolRadioProperty(const std::string& name, const std::string& label,
                                         const bool& value, const bool& enabled, const int& style,
                                         const bool& visible)
{
    return addProperty(name, label, value, enabled, style, visible);
}

void ScriptObject::_getPropertyName(const int& index, std::string& name) const
{
    name = getPropertyName(index);
}

int ScriptObject::_getPropertyType(const int& index) const
{
    return getPropertyType(index);
}

int ScriptObject::_getPropertyTypeByName(const std::string& name) const
{
    return getPropertyTypeByName(name);
}

bool ScriptObject::_getNextClass(std::string& name, bool& evaluate)
{
    return getNextClass(&name, &evaluate);
}

bool ScriptObject::_getNextCategory(std::string& name)
{
    return getNextCategory(&name);
}

bool ScriptObject::_getNextProperty(std::string& name, int& index)
{
    int32_t position = index;
    const bool found = getNextProperty(&name, &position);
    if (found)
        index = position;
    return found;
}

bool ScriptObject::_getStringProperty(const std::string& name, std::string& out)
{
    return getProperty(name, &out);
}

bool ScriptObject::_getLongProperty(const std::string& name, int& out)
{
    long value = out;
    const bool known = getProperty(name, &value);
    out = static_cast<int>(value);
    return known;
}

bool ScriptObject::_getDoubleProperty(const std::string& name, double& out)
{
    return getProperty(name, &out);
}

bool ScriptObject::_getFloatProperty(const std::string& name, float& out)
{
    return getProperty(name, &out);
}

bool ScriptObject::_getBoolProperty(const std::string& name, bool& out)
{
    return getProperty(name, &out);
}

bool ScriptObject::_setStringProperty(const std::string& name, const std::string& value)
{
    return setProperty(name, value);
}

bool ScriptObject::_setLongProperty(const std::string& name, const int& value)
{
    return setProperty(name, static_cast<long>(value));
}

bool ScriptObject::_setDoubleProperty(const std::string& name, const double& value)
{
    return setProperty(name, value);
}

bool ScriptObject::_setFloatProperty(const std::string& name, const float& value)
{
    return setProperty(name, value);
}

bool ScriptObject::_setBoolProperty(const std::string& name, const bool& value)
{
    return setProperty(name, value);
}
