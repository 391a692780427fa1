#pragma once
#include "sql/LineParser.h"

#include <map>
#include <string>
#include <vector>

class KelStampListener;

// The list behind every property dialog and page: it shows a range of a sheet's
// properties as rows, edits them in the working copy shared by all lists, and
// evaluates the sheet's rules over it: computations, error and warning rules with
// their report, enable rules and the tip of each row.
//
// Row r is the r-th property of the range whose visible flag is set. The per-row
// marks, enable states and tips below are what the grid shows once it holds the rows
// (m_ready).
class CListCtrlEx {
public:
    // The values being edited, indexed by property index: one record for the whole
    // library, so that the pages of one sheet work on the same values.
    struct WorkingCopy {
        std::vector<std::string> m_strValues;
        std::vector<int> m_longValues;   // long, colour and option properties
        std::vector<double> m_dblValues;
        std::vector<bool> m_boolValues;
        long m_reportLocale = 0;         // the locale of the problem report

        size_t size() const { return m_strValues.size(); }
        // Grows every column to hold at least count positions.
        void reserve(size_t count);
    };
    static WorkingCopy& workingCopy();

    // The marker of a missing value in formulas.
    static constexpr double Missing = -1e-100;

    CListCtrlEx();
    virtual ~CListCtrlEx();
    CListCtrlEx(const CListCtrlEx&) = delete;
    CListCtrlEx& operator=(const CListCtrlEx&) = delete;

    // Every property becomes a formula variable of its own name.
    void defineVariables();
    // Recomputes the computed properties in the working copy, except the one shown in
    // the edited row; only when the list is ready.
    void applyComputations(int row);
    // True when no property of the range has an error (a warning) rule that fails.
    // A rule whose formula cannot be evaluated fails, its message followed by why.
    bool checkErrors();
    bool checkWarnings();
    void applyEnableConstraints();
    void updateRowTips();
    std::string errorHeader(bool plural) const;

    // The property index shown in a row; -1 for a row outside the range.
    long rowProperty(int row) const;
    int rowCount() const;

    long m_firstIndex = 0;
    long m_lastIndex = -1;
    bool m_ready = false;
    bool m_evaluate = false;

    // Copied from the sheet by makePage (captions, messages, hints, category names and
    // option texts translated; names and formulas as they are).
    std::vector<std::string> m_names;
    std::map<std::string, int> m_nameIndex;
    std::vector<char> m_kinds;
    std::vector<bool> m_enabled;
    std::vector<bool> m_visible;
    std::vector<std::string> m_labels;
    std::vector<KelStampListener*> m_listeners;
    std::map<int, int> m_boolStyles;
    std::map<int, int> m_boolStyleFlags;
    std::vector<std::string> m_categories;
    std::vector<int> m_categoryFirst;
    std::map<long, std::vector<std::string>> m_optionLists;
    std::map<long, std::vector<std::string>> m_enableConstraints;
    std::map<long, std::vector<std::string>> m_errorConstraints;
    std::map<long, std::vector<std::string>> m_errorMessages;
    std::map<long, std::vector<std::string>> m_warningConstraints;
    std::map<long, std::vector<std::string>> m_warningMessages;
    std::map<long, std::string> m_computations;
    std::map<long, std::string> m_hints;

    // Results of the last evaluation.
    std::map<long, std::string> m_errorTexts;
    std::map<long, std::string> m_warningTexts;
    std::map<long, bool> m_enableStates;

    // Per row: error mark, warning mark, enabled state and tip.
    std::vector<bool> m_rowErrors;
    std::vector<bool> m_rowWarnings;
    std::vector<bool> m_rowEnabled;
    std::vector<std::string> m_rowTips;

    LineParser m_parser;

private:
    // The value of a formula; holds is false when it is exactly 0. A formula that
    // cannot be evaluated does not hold and gives the parser's reason.
    bool ruleHolds(const std::string& formula, std::string* reason);
    bool checkRules(const std::map<long, std::vector<std::string>>& formulas,
                    const std::map<long, std::vector<std::string>>& messages,
                    std::map<long, std::string>& texts, std::vector<bool>& marks, bool errors);
    std::string warningHeader(bool plural) const;
    void sizeRows();
};
