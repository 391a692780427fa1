#pragma once
#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"

#include <map>
#include <string>
#include <vector>

// What imports call to let the user match source columns to the fields the
// application expects. A matching is one entry per application field, in field
// order: the name of the source column that feeds it, or the empty text. Every
// showWindow runs the column-matching window modally and answers true only when the
// user accepted it with Ok; Cancel and closing the window answer false, and what the
// overload wrote back is then not to be used.
class DialogColumnMatching {
public:
    DialogColumnMatching();
    DialogColumnMatching(const DialogColumnMatching& other);
    DialogColumnMatching(DialogColumnMatching&& other) noexcept;
    DialogColumnMatching& operator=(const DialogColumnMatching& other);
    DialogColumnMatching& operator=(DialogColumnMatching&& other) noexcept;
    ~DialogColumnMatching();

    // Not owned; "Add Variable..." adds fields to it. Must outlive showWindow.
    void setSchema(KelSchema* schema);
    // Per-table schemas of the multi-table calls; not owned.
    void setSchema(std::map<std::string, KelSchema>* schemas);
    // The application fields as the last window left them.
    std::vector<std::string> getApplicationSchema() const;

    // A delimited text file. The matching, the delimiter and the title flag are
    // written back whatever the outcome.
    bool showWindow(const std::string& title, std::vector<std::string> applicationFields,
                    const std::string& filePath, bool* useGivenMatching, std::vector<std::string>* matching,
                    char* delimiter, bool* firstLineIsTitle, int, int);
    // A list of column names; sourceName is kept but not shown. The matching is
    // written back whatever the outcome.
    bool showWindow(const std::string& title, std::vector<std::string> applicationFields,
                    std::vector<std::string> fileColumns, const std::string& sourceName,
                    bool* useGivenMatching, std::vector<std::string>* matching, int, int);
    // Several tables with column lists; each table's matching is held in its property
    // set (one text property per application field), written back on Ok.
    bool showWindow(const std::string& title, std::map<std::string, ScriptObject>* tableProperties,
                    std::map<std::string, std::vector<std::string>> tableFields,
                    std::map<std::string, std::vector<std::string>> tableColumns, int, int);
    // Several tables with files. A missing file is reported and answers false without
    // a window; on Ok the property sets, flags, delimiters and title flags are written
    // back, otherwise nothing.
    bool showWindow(const std::string& title, std::map<std::string, std::string> tableFiles,
                    std::map<std::string, bool>* tableUseGivenMatching,
                    std::map<std::string, ScriptObject>* tableProperties,
                    std::map<std::string, std::vector<std::string>> tableFields,
                    std::map<std::string, char>* tableDelimiters, std::map<std::string, bool>* tableTitleFlags,
                    int, int);

private:
    KelSchema* m_schema = nullptr;
    std::vector<std::string> m_applicationSchema;
    std::map<std::string, KelSchema>* m_schemas = nullptr;
};
