// Error, warning and enable conditions of the parameter dialog, evaluated by the
// formula parser over the current values of all properties.
#include "SciterScriptDialog.h"

#include "SciterUtil.h"

namespace {

// The missing-value marker of every variable, and what a condition that uses a missing
// variable yields (it then holds).
constexpr double Missing = -1e-100;

} // namespace

void SciterScriptDialog::addErrorConstraint(const std::string& name, const std::string& condition,
                                            const std::string& message)
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return;
    entry->second.errorConstraint = condition;
    m_constrainedNames.push_back(name);
    createTooltip(name, "Error", message, "");
}

void SciterScriptDialog::addWarningConstraint(const std::string& name, const std::string& condition,
                                              const std::string& message)
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return;
    entry->second.warningConstraint = condition;
    m_constrainedNames.push_back(name);
    createTooltip(name, "Warning", message, "");
}

void SciterScriptDialog::addEnableConstraint(const std::string& name, const std::string& condition)
{
    const auto entry = m_properties.find(name);
    if (entry == m_properties.end())
        return;
    entry->second.enableConstraint = condition;
    m_constrainedNames.push_back(name);
}

void SciterScriptDialog::setParserVariables()
{
    collectValues();
    m_parser.clearAll();
    for (const auto& [name, entry] : m_properties) {
        if (entry.value.isString())
            m_parser.addVariable(name, entry.value.getStringValue(), Missing, false);
        else
            m_parser.addVariable(name, entry.value.getType() == 0 ? 0.0 : entry.value.getNumber(), Missing,
                                 false);
    }
}

bool SciterScriptDialog::evaluateConstraint(const std::string& name, const std::string& condition, bool warning)
{
    std::string error;
    const double x = m_parser.computeEx(condition, &error, Missing);
    const bool path = m_properties[name].kind == FormPropertyKind::PathButton;
    if (x != 0.0) {
        if (m_rootUtil) {
            m_rootUtil->removeTooltip(name);
            if (path)
                m_rootUtil->setElementClass(name, "singlePath", false);
            else
                m_rootUtil->removeClass(name);
        }
        return false;
    }
    std::string cls = warning ? "warning" : "error";
    if (path)
        cls = "singlePath " + cls;
    if (m_rootUtil) {
        m_rootUtil->setElementClass(name, cls, false);
        m_rootUtil->setElementTooltip(name, "info_" + name);
    }
    return true;
}

void SciterScriptDialog::evaluateEnableConstraint(const std::string& name, const std::string& condition)
{
    std::string error;
    const double x = m_parser.computeEx(condition, &error, Missing);
    if (m_rootUtil)
        m_rootUtil->setElementEnabled(name, x != 0.0);
}

void SciterScriptDialog::checkConstraints()
{
    setParserVariables();
    bool failed = false;
    for (const std::string& name : m_constrainedNames) {
        const auto entry = m_properties.find(name);
        if (entry == m_properties.end())
            continue;
        const std::string error = entry->second.errorConstraint;
        const std::string enable = entry->second.enableConstraint;
        const std::string warning = entry->second.warningConstraint;
        if (!error.empty() && evaluateConstraint(name, error, false))
            failed = true;
        if (!enable.empty())
            evaluateEnableConstraint(name, enable);
        if (!warning.empty())
            evaluateConstraint(name, warning, true);
    }
    if (m_rootUtil)
        m_rootUtil->setElementEnabled("btnOk", !failed);
}

bool SciterScriptDialog::hasErrors()
{
    setParserVariables();
    for (const std::string& name : m_constrainedNames) {
        const auto entry = m_properties.find(name);
        if (entry == m_properties.end() || entry->second.errorConstraint.empty())
            continue;
        const std::string error = entry->second.errorConstraint;
        if (evaluateConstraint(name, error, false))
            return true;
    }
    return false;
}
