#pragma once
#include "controls/CPropertyGrid.h"
#include "controls/ICustomItem.h"
#include "objects/ScriptObject.h"
#include "sql/LineParser.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CWnd;
class ICustomItem;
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

    // ---- The update cycle -----------------------------------------------------------------
    // After a change in a row: the values are read back, the rules evaluated and the
    // grid refreshed.
    void onValueChanged(int row);
    // The button of a row was pressed: its listener gives the new value.
    void onButtonPressed(int row);
    void readValuesFromGrid();
    void writeValuesToGrid();
    // Every check box from the anchor row to the row takes the top row's state.
    void setCheckRange(int anchorRow, int row);
    // Stores the values shown into the element edited and shows the element.
    void selectElement(int element);
    void reselectElement();
    void freeCustomItems();
    // Gives the grid the marks, enable states and tips of the last evaluation.
    void showRowStates();

    // ---- The window side ------------------------------------------------------------------
    // Fills the grid with the range's rows, under their sections.
    void fillGrid();
    // Asks for a name and adds an element of the group; the name, or empty when refused.
    std::string addElement();
    // Asks and deletes the current element; true when it was deleted.
    bool deleteElement();
    // Not empty and not the title of an element of the group.
    bool isNewElementName(const std::string& name) const;
    std::string numberText(int value) const { return std::to_string(value); }
    // Colours of the grid: scheme 0 the system's, 1 the second scheme.
    void applyColourScheme(int scheme);
    // The dialog or page that holds the grid.
    virtual CWnd* listWindow() { return nullptr; }
    // The commands that a dialog and a page share: "+/-", "A.Z", "Col", the element
    // box, "Add", "Sub" and "Ord". True when the command was one of them.
    bool listCommand(int id, int code);
    // The element box and the group buttons, shown as the group's flags allow.
    void showGroupControls();
    // Display mode, "+/-" and colour scheme from the shared choices.
    void showDisplayState();
    // The rules evaluated over the working copy, as the window opens.
    void evaluateAll();
    // The grid and the controls placed for the window's client size.
    void layoutControls(bool withOkCancel);
    // Records the grid's margins and the controls' places of the resource.
    void recordLayout();

    std::string m_elementText;
    bool m_expanded = true;

    // Shared by every property window of the run.
    static bool s_sortedDisplay;
    static int s_colourScheme;
    static bool s_useFileInSheets;

    bool m_serializable = true;
    std::string m_caption;
    std::string m_tabTitle;
    CPropertyGrid m_grid;
    bool m_valuesShown = false;
    bool m_busy = false;
    int m_shiftAnchor = -1;
    ScriptObject m_elementTemplate;
    std::vector<ScriptObject> m_elements;
    long m_elementOffset = -1;
    int m_currentElement = -1;
    bool m_canAdd = false;
    bool m_canDelete = false;
    bool m_canRename = false;
    bool m_canReorder = false;
    std::vector<std::unique_ptr<ICustomItem>> m_customItems;
    // Per property: the text the grid takes as the format of a number ("%s " and the
    // unit), the filter of a file or the title of a folder.
    std::vector<std::string> m_formats;

private:
    void reorderElements();
    void fillElementBox();
    CRect m_gridResource;
    CRect m_loadResource;
    int m_loadGap = 0;
    int m_okCancelGap = 0;
    CSize m_okSize;

public:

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
    // The secret text properties, shown masked.
    std::set<long> m_secrets;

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
