#include "objects/CListCtrlEx.h"

void CListCtrlEx::WorkingCopy::reserve(size_t count)
{
    if (m_strValues.size() < count)
        m_strValues.resize(count);
    if (m_longValues.size() < count)
        m_longValues.resize(count, 0);
    if (m_dblValues.size() < count)
        m_dblValues.resize(count, 0.0);
    if (m_boolValues.size() < count)
        m_boolValues.resize(count, false);
}

CListCtrlEx::WorkingCopy& CListCtrlEx::workingCopy()
{
    static WorkingCopy copy;
    return copy;
}

CListCtrlEx::CListCtrlEx()
    : m_parser(10000)
{
}

CListCtrlEx::~CListCtrlEx() = default;

long CListCtrlEx::rowProperty(int row) const
{
    if (row < 0)
        return -1;
    int r = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        if (r == row)
            return i;
        ++r;
    }
    return -1;
}

int CListCtrlEx::rowCount() const
{
    int rows = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i)
        if (m_visible[i])
            ++rows;
    return rows;
}

void CListCtrlEx::sizeRows()
{
    const size_t rows = static_cast<size_t>(rowCount());
    m_rowErrors.resize(rows, false);
    m_rowWarnings.resize(rows, false);
    m_rowEnabled.resize(rows, true);
    m_rowTips.resize(rows);
}

void CListCtrlEx::defineVariables()
{
    m_parser.clearAll();
    const WorkingCopy& copy = workingCopy();
    for (size_t i = 0; i < m_names.size() && i < copy.size(); ++i) {
        const std::string& name = m_names[i];
        switch (m_kinds[i]) {
        case 's': case 'f': case 'F': case 'e':
            m_parser.addVariable(name, copy.m_strValues[i], Missing, false);
            break;
        case 'b':
            m_parser.addVariable(name, copy.m_boolValues[i] ? 1.0 : 0.0, Missing, false);
            break;
        case 'l': case 'c':
            m_parser.addVariable(name, static_cast<double>(copy.m_longValues[i]), Missing, false);
            break;
        case 'd':
            m_parser.addVariable(name, copy.m_dblValues[i], Missing, false);
            break;
        case 'o': {
            const auto options = m_optionLists.find(static_cast<long>(i));
            const bool empty = options == m_optionLists.end() || options->second.empty();
            m_parser.addVariable(name, empty ? -1.0 : static_cast<double>(copy.m_longValues[i]), Missing,
                                 false);
            break;
        }
        default:
            break;
        }
    }
}

void CListCtrlEx::applyComputations(int row)
{
    if (!m_ready)
        return;
    const long edited = rowProperty(row);
    WorkingCopy& copy = workingCopy();
    for (const auto& [i, formula] : m_computations) {
        if (i == edited || i < 0 || static_cast<size_t>(i) >= copy.size())
            continue;
        // Each computation sees the values computed before it.
        defineVariables();
        std::string error;
        const double result = m_parser.computeEx(formula, &error, Missing);
        switch (m_kinds[i]) {
        case 'b': copy.m_boolValues[i] = result != 0.0; break;
        case 'l': case 'c': case 'o': copy.m_longValues[i] = static_cast<int>(result); break;
        case 'd': copy.m_dblValues[i] = result; break;
        default: break;
        }
    }
}

bool CListCtrlEx::ruleHolds(const std::string& formula, std::string* reason)
{
    std::string error;
    const double value = m_parser.computeEx(formula, &error, Missing);
    if (!formula.empty() && !error.empty()) {
        *reason = error;
        return false;
    }
    reason->clear();
    return value != 0.0;
}

std::string CListCtrlEx::errorHeader(bool plural) const
{
    switch (workingCopy().m_reportLocale) {
    case 1: return plural ? "Il y a des erreurs" : "Il y a une erreur";
    case 2: return plural ? "Hay errores" : "Hay un error";
    default: return plural ? "There are errors" : "There is an error";
    }
}

std::string CListCtrlEx::warningHeader(bool plural) const
{
    switch (workingCopy().m_reportLocale) {
    case 1: return plural ? "Il y a des avertissements" : "Il y a un avertissement";
    case 2: return plural ? "Hay advertencias" : "Hay una advertencia";
    default: return plural ? "There are warnings" : "There is a warning";
    }
}

bool CListCtrlEx::checkRules(const std::map<long, std::vector<std::string>>& formulas,
                             const std::map<long, std::vector<std::string>>& messages,
                             std::map<long, std::string>& texts, std::vector<bool>& marks, bool errors)
{
    sizeRows();
    texts.clear();
    bool passed = true;
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        if (m_ready)
            marks[row] = false;
        std::string text;
        int failed = 0;
        const auto rules = formulas.find(i);
        if (rules != formulas.end()) {
            const auto ruleMessages = messages.find(i);
            for (size_t j = 0; j < rules->second.size(); ++j) {
                std::string reason;
                if (ruleHolds(rules->second[j], &reason))
                    continue;
                std::string message;
                if (ruleMessages != messages.end() && j < ruleMessages->second.size())
                    message = ruleMessages->second[j];
                if (!reason.empty())
                    message += " (" + reason + ")";
                ++failed;
                if (failed == 1)
                    text = message;
                else if (failed == 2)
                    text = "1) " + text + "<br>2) " + message + "<br>";
                else
                    text += std::to_string(failed) + ") " + message + "<br>";
            }
        }
        if (failed > 0) {
            const bool plural = failed > 1;
            text = "<b>" + (errors ? errorHeader(plural) : warningHeader(plural)) + "</b><br>" + text;
            passed = false;
        }
        texts[i] = text;
        if (m_ready)
            marks[row] = failed > 0;
        ++row;
    }
    return passed;
}

bool CListCtrlEx::checkErrors()
{
    return checkRules(m_errorConstraints, m_errorMessages, m_errorTexts, m_rowErrors, true);
}

bool CListCtrlEx::checkWarnings()
{
    return checkRules(m_warningConstraints, m_warningMessages, m_warningTexts, m_rowWarnings, false);
}

void CListCtrlEx::applyEnableConstraints()
{
    sizeRows();
    m_enableStates.clear();
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        const auto rules = m_enableConstraints.find(i);
        if (rules != m_enableConstraints.end() && !rules->second.empty()) {
            bool state = true;
            for (const auto& formula : rules->second) {
                std::string error;
                if (m_parser.computeEx(formula, &error, Missing) == 0.0)
                    state = false;
            }
            m_enableStates[i] = state;
            if (m_ready)
                m_rowEnabled[row] = state && m_enabled[i];
        }
        ++row;
    }
}

void CListCtrlEx::updateRowTips()
{
    sizeRows();
    int row = 0;
    for (long i = m_firstIndex; i <= m_lastIndex && i < static_cast<long>(m_visible.size()); ++i) {
        if (!m_visible[i])
            continue;
        const auto hintEntry = m_hints.find(i);
        const std::string hint = hintEntry == m_hints.end() ? std::string() : hintEntry->second;
        const auto errorEntry = m_errorTexts.find(i);
        const std::string error = errorEntry == m_errorTexts.end() ? std::string() : errorEntry->second;
        const auto warningEntry = m_warningTexts.find(i);
        const std::string warning =
            warningEntry == m_warningTexts.end() ? std::string() : warningEntry->second;
        std::string tip;
        if (!hint.empty() || !error.empty() || !warning.empty()) {
            tip = "<center><h2>" + m_labels[i] + "</h2></center><br>" + "<hr color=blue><br>";
            if (!hint.empty()) {
                tip += hint + "<br>";
                if (!error.empty() || !warning.empty())
                    tip += "<hr color=blue><br>";
            }
            if (!error.empty())
                tip += error + "<br>";
            else if (!warning.empty())
                tip += warning + "<br>";
        }
        m_rowTips[row] = tip;
        ++row;
    }
}
