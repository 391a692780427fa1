#include "objects/ScriptObject.h"

#include "objects/CListCtrlEx.h"

#include <algorithm>
#include <sstream>

void ScriptObject::addEnableConstraint(const std::string& name, const std::string& formula)
{
    const long i = indexOf(name);
    if (i < 0)
        return;
    auto& formulas = m_enableConstraints[i];
    if (std::find(formulas.begin(), formulas.end(), formula) == formulas.end())
        formulas.push_back(formula);
}

void ScriptObject::setEnableConstraint(const std::string& name, const std::string& formula)
{
    const long i = indexOf(name);
    if (i < 0)
        return;
    const auto formulas = m_enableConstraints.find(i);
    if (formulas != m_enableConstraints.end() && !formulas->second.empty())
        formulas->second.front() = formula;
}

void ScriptObject::addErrorConstraint(const std::string& name, const std::string& formula,
                                      const std::string& message)
{
    const long i = indexOf(name);
    if (i < 0)
        return;
    auto& formulas = m_errorConstraints[i];
    if (std::find(formulas.begin(), formulas.end(), formula) != formulas.end())
        return;
    formulas.push_back(formula);
    m_errorMessages[i].push_back(message);
}

void ScriptObject::addWarningConstraint(const std::string& name, const std::string& formula,
                                        const std::string& message)
{
    const long i = indexOf(name);
    if (i < 0)
        return;
    auto& formulas = m_warningConstraints[i];
    if (std::find(formulas.begin(), formulas.end(), formula) != formulas.end())
        return;
    formulas.push_back(formula);
    m_warningMessages[i].push_back(message);
}

void ScriptObject::addComputation(const std::string& name, const std::string& formula)
{
    const long i = indexOf(name);
    if (i >= 0)
        m_computations[i] = formula;
}

void ScriptObject::addHint(const std::string& name, const std::string& text)
{
    const long i = indexOf(name);
    if (i >= 0)
        m_hints[i] = text;
}

void ScriptObject::addTranslation(int32_t locale, const std::string& text, const std::string& translation)
{
    if (locale <= 0)
        return;
    while (static_cast<int32_t>(m_translations.size()) < locale)
        m_translations.emplace_back();
    // The first translation of a text stays.
    m_translations[locale - 1].emplace(text, translation);
}

std::string ScriptObject::translate(const std::string& text) const
{
    if (m_locale < 1 || m_locale > static_cast<long>(m_translations.size()))
        return text;
    const auto& table = m_translations[m_locale - 1];
    const auto found = table.find(text);
    return found == table.end() ? text : found->second;
}

std::map<long, std::string> ScriptObject::translate(const std::map<long, std::string>& texts) const
{
    std::map<long, std::string> out;
    for (const auto& [key, text] : texts)
        out.emplace(key, translate(text));
    return out;
}

std::map<long, std::vector<std::string>> ScriptObject::translate(
    const std::map<long, std::vector<std::string>>& texts) const
{
    std::map<long, std::vector<std::string>> out;
    for (const auto& [key, list] : texts)
        out.emplace(key, translate(list));
    return out;
}

std::vector<std::string> ScriptObject::translate(const std::vector<std::string>& texts) const
{
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& text : texts)
        out.push_back(translate(text));
    return out;
}

std::string ScriptObject::getLog() const
{
    std::ostringstream log;
    for (size_t i = 0; i < m_names.size(); ++i) {
        log << m_labels[i] << ":";
        switch (getPropertyType(static_cast<int32_t>(i))) {
        case kInteger: log << m_longs[i]; break;
        case kReal: log << m_doubles[i]; break;
        case kBoolean: log << (m_bools[i] ? "1" : "0"); break;
        case kText: log << (m_secrets.count(static_cast<long>(i)) != 0 ? std::string(m_texts[i].size(), '*') : m_texts[i]); break;
        default: break;
        }
        log << "\n";
    }
    return log.str();
}

void ScriptObject::makePage(CListCtrlEx* list, long first, long last)
{
    list->m_firstIndex = first;
    list->m_lastIndex = last;
    list->m_names = m_names;
    list->m_nameIndex = m_nameIndex;
    list->m_kinds = m_kinds;
    list->m_enabled = m_enabled;
    list->m_visible = m_visible;
    list->m_labels = translate(m_labels);
    list->m_listeners = m_listeners;
    list->m_boolStyles = m_boolStyles;
    list->m_boolStyleFlags = m_boolStyleFlags;
    list->m_categories = translate(m_categories);
    list->m_categoryFirst = m_categoryFirst;
    list->m_optionLists = translate(m_optionLists);
    list->m_enableConstraints = m_enableConstraints;
    list->m_errorConstraints = m_errorConstraints;
    list->m_errorMessages = translate(m_errorMessages);
    list->m_warningConstraints = m_warningConstraints;
    list->m_warningMessages = translate(m_warningMessages);
    list->m_computations = m_computations;
    list->m_hints = translate(m_hints);
    list->m_secrets = m_secrets;
    list->m_formats.assign(m_names.size(), std::string());
    for (size_t i = 0; i < m_names.size(); ++i) {
        const std::string extra = i < m_extras.size() ? translate(m_extras[i]) : std::string();
        if (m_kinds[i] == 'd' || m_kinds[i] == 'l')
            list->m_formats[i] = extra.empty() ? std::string() : "%s " + extra;
        else
            list->m_formats[i] = extra;
    }

    CListCtrlEx::WorkingCopy& copy = CListCtrlEx::workingCopy();
    copy.reserve(m_names.size());
    for (size_t i = 0; i < m_names.size(); ++i) {
        copy.m_strValues[i] = m_texts[i];
        copy.m_longValues[i] = m_longs[i];
        copy.m_dblValues[i] = m_doubles[i];
        copy.m_boolValues[i] = m_bools[i];
    }
    copy.m_reportLocale = m_locale;
}
