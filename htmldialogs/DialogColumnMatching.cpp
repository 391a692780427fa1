#include "DialogColumnMatching.h"

#include "SciterDialogColumnMatching.h"

#include <filesystem>

namespace {

// Only Ok accepts; Cancel (0) and closing the window (IDCANCEL) do not.
bool accepted(intptr_t result)
{
    return result == IDOK;
}

} // namespace

DialogColumnMatching::DialogColumnMatching() = default;
DialogColumnMatching::DialogColumnMatching(const DialogColumnMatching& other) = default;
DialogColumnMatching::DialogColumnMatching(DialogColumnMatching&& other) noexcept = default;
DialogColumnMatching& DialogColumnMatching::operator=(const DialogColumnMatching& other) = default;
DialogColumnMatching& DialogColumnMatching::operator=(DialogColumnMatching&& other) noexcept = default;
DialogColumnMatching::~DialogColumnMatching() = default;

void DialogColumnMatching::setSchema(KelSchema* schema)
{
    m_schema = schema;
}

void DialogColumnMatching::setSchema(std::map<std::string, KelSchema>* schemas)
{
    m_schemas = schemas;
}

std::vector<std::string> DialogColumnMatching::getApplicationSchema() const
{
    return m_applicationSchema;
}

bool DialogColumnMatching::showWindow(const std::string& title, std::vector<std::string> applicationFields,
                                      const std::string& filePath, bool* useGivenMatching,
                                      std::vector<std::string>* matching, char* delimiter, bool* firstLineIsTitle,
                                      int, int)
{
    SciterDialogColumnMatching dialog(false);
    dialog.m_currentSchema = m_schema;
    dialog.m_schemas = m_schemas;
    dialog.m_title = title;
    dialog.m_fileMode = true;
    dialog.m_applicationFields = std::move(applicationFields);
    dialog.m_filePath = filePath;
    if (useGivenMatching)
        dialog.m_useGivenMatching = *useGivenMatching;
    if (matching)
        dialog.m_givenMatching = *matching;
    if (delimiter)
        dialog.m_delimiter = *delimiter;
    if (firstLineIsTitle)
        dialog.m_firstLineIsTitle = *firstLineIsTitle;
    dialog.syncWithSchema();

    const intptr_t result = dialog.DoModal();
    m_applicationSchema = dialog.m_applicationFields;
    if (matching)
        *matching = dialog.m_resultMatching;
    if (delimiter)
        *delimiter = dialog.m_delimiter;
    if (firstLineIsTitle)
        *firstLineIsTitle = dialog.m_firstLineIsTitle;
    return accepted(result);
}

bool DialogColumnMatching::showWindow(const std::string& title, std::vector<std::string> applicationFields,
                                      std::vector<std::string> fileColumns, const std::string& sourceName,
                                      bool* useGivenMatching, std::vector<std::string>* matching, int, int)
{
    SciterDialogColumnMatching dialog(false);
    dialog.m_currentSchema = m_schema;
    dialog.m_schemas = m_schemas;
    dialog.m_title = title;
    dialog.m_fileMode = false;
    dialog.m_delimiter = '\0';
    dialog.m_firstLineIsTitle = true;
    dialog.m_applicationFields = std::move(applicationFields);
    dialog.m_fileColumns = std::move(fileColumns);
    dialog.m_filePath = sourceName;
    if (useGivenMatching)
        dialog.m_useGivenMatching = *useGivenMatching;
    if (matching)
        dialog.m_givenMatching = *matching;
    dialog.syncWithSchema();

    const intptr_t result = dialog.DoModal();
    m_applicationSchema = dialog.m_applicationFields;
    if (matching)
        *matching = dialog.m_resultMatching;
    return accepted(result);
}

bool DialogColumnMatching::showWindow(const std::string& title,
                                      std::map<std::string, ScriptObject>* tableProperties,
                                      std::map<std::string, std::vector<std::string>> tableFields,
                                      std::map<std::string, std::vector<std::string>> tableColumns, int, int)
{
    SciterDialogColumnMatching dialog(true);
    dialog.m_currentSchema = m_schema;
    dialog.m_schemas = m_schemas;
    dialog.m_tableFields = std::move(tableFields);
    dialog.m_tableColumns = std::move(tableColumns);
    if (tableProperties)
        dialog.m_tableProperties = *tableProperties;
    dialog.m_fileMode = false;
    dialog.m_useGivenMatching = false;
    dialog.m_delimiter = ',';
    dialog.m_firstLineIsTitle = true;
    dialog.m_title = title;

    const intptr_t result = dialog.DoModal();
    m_applicationSchema = dialog.m_applicationFields;
    if (!accepted(result))
        return false;
    dialog.saveMatching(dialog.m_currentTable, false);
    if (tableProperties)
        *tableProperties = dialog.m_tableProperties;
    return true;
}

bool DialogColumnMatching::showWindow(const std::string& title, std::map<std::string, std::string> tableFiles,
                                      std::map<std::string, bool>* tableUseGivenMatching,
                                      std::map<std::string, ScriptObject>* tableProperties,
                                      std::map<std::string, std::vector<std::string>> tableFields,
                                      std::map<std::string, char>* tableDelimiters,
                                      std::map<std::string, bool>* tableTitleFlags, int, int)
{
    SciterDialogColumnMatching dialog(true);
    dialog.m_currentSchema = m_schema;
    dialog.m_schemas = m_schemas;
    dialog.m_tableFields = std::move(tableFields);
    if (tableProperties)
        dialog.m_tableProperties = *tableProperties;
    dialog.m_fileMode = true;
    if (tableUseGivenMatching)
        dialog.m_tableUseGiven = *tableUseGivenMatching;
    if (tableDelimiters)
        dialog.m_tableDelimiters = *tableDelimiters;
    if (tableTitleFlags)
        dialog.m_tableTitleFlags = *tableTitleFlags;

    for (const auto& [table, path] : tableFiles) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::path(path), error)) {
            ScriptObject::msgBox(path + " could not be opened", title, ScriptObject::BU_OK, ScriptObject::IC_ERROR);
            return false;
        }
    }
    dialog.m_tableFiles = std::move(tableFiles);
    dialog.m_delimiter = ',';
    dialog.m_title = title;

    const intptr_t result = dialog.DoModal();
    m_applicationSchema = dialog.m_applicationFields;
    if (!accepted(result))
        return false;
    dialog.saveMatching(dialog.m_currentTable, false);
    if (tableProperties)
        *tableProperties = dialog.m_tableProperties;
    if (tableUseGivenMatching)
        *tableUseGivenMatching = dialog.m_tableUseGiven;
    if (tableDelimiters)
        *tableDelimiters = dialog.m_tableDelimiters;
    if (tableTitleFlags)
        *tableTitleFlags = dialog.m_tableTitleFlags;
    return true;
}
