#pragma once
#include "SciterDialog.h"
#include "SciterHtmlGenerator.h"

#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// The column-matching window: which column of a source (a delimited text file or a
// list of column names) feeds which application field. It previews the file, lets
// the user set the delimiter and whether the first line holds the titles, proposes a
// matching or shows the one handed in, lets the user change it by dragging cells, and
// can add a field to the application schema. With table fields given it matches
// several tables, one shown at a time, each keeping its matching in a property set.
class SciterDialogColumnMatching : public SciterDialog {
public:
    // The text a field that no column feeds shows in the Matching table.
    static constexpr const char* NotUsedHtml = "<b>Not Used</b>";
    // Attributes of the cells the page lets the user drag.
    static constexpr const char* DragCellAttributes = ".drop-target class=\"draggable\" onMouseDragRequest=\"test\"";
    static constexpr const char* DropCellAttributes = ".drop-target";

    explicit SciterDialogColumnMatching(bool multiTable = false);
    ~SciterDialogColumnMatching() override;

    void initialize() override;
    bool on_script_call(kel::ui::HtmlElement element, const std::string& name,
                        const std::vector<kel::ui::HtmlValue>& args, kel::ui::HtmlValue& result) override;

    // The fields of one line: trimmed of blanks, tabs, CR and LF, cut at each separator
    // with each piece and the rest trimmed again; a final empty field is kept, a blank
    // line gives none.
    static std::vector<std::string> splitFields(const std::string& line, const std::string& separator);

private:
    friend class DialogColumnMatching;

    void registerActions();
    void syncWithSchema();
    void applySchemaFields();
    std::string buildFilePreview() const;
    void readFileColumns();
    bool isFirstLineTitleChecked() const;
    void rebuildMatching();
    // entries: one per application field, the column feeding it or empty.
    void showMatchingTables(const std::vector<std::string>& availableColumns,
                            const std::vector<std::string>& entries);
    void onDropDrag(const std::string& sourceId, const std::string& targetId);
    void onAddVariable();
    void onDelimiterChanged();
    void showTableList();
    std::vector<std::string> orderedTableNames() const;
    void showTables();
    void switchToTable(const std::string& name);
    // Writes the result matching into the property set of a table; a field without
    // its property gets one with addMissing.
    void saveMatching(const std::string& table, bool addMissing);
    void setPreview(const std::string& html);
    kel::ui::HtmlElement element(const std::string& id) const;
    void setCellHtml(const std::string& id, const std::string& html);

    std::vector<std::string> m_applicationFields;
    std::vector<std::string> m_fileColumns;
    std::string m_title;
    char m_delimiter = ',';
    bool m_firstLineIsTitle = true;
    std::string m_filePath;
    bool m_useGivenMatching = true;
    std::vector<std::string> m_givenMatching;
    kel::ui::HtmlElement m_rootElement;
    bool m_fileMode = true;
    std::vector<std::string> m_resultMatching;
    std::string m_currentTable;
    std::map<std::string, ScriptObject> m_tableProperties;
    std::map<std::string, std::vector<std::string>> m_tableFields;
    std::map<std::string, std::vector<std::string>> m_tableColumns;
    std::map<std::string, bool> m_tableUseGiven;
    std::map<std::string, char> m_tableDelimiters;
    std::map<std::string, bool> m_tableTitleFlags;
    std::map<std::string, std::string> m_tableFiles;
    KelSchema* m_currentSchema = nullptr;
    std::map<std::string, KelSchema>* m_schemas = nullptr;
    std::vector<std::string> m_foreignFields;
    std::set<std::string> m_excludedSchemaFields;
    std::map<std::string, std::function<void()>> m_actions;

    SciterHtmlGenerator m_generator;
    // The columns of the Application table, by row.
    std::vector<std::string> m_availableColumns;
};
