#include "templates/FlatFileImport.h"

#include "dialogs/DialogColumnsSelector.h"
#include "dialogs/DialogImportAccess.h"
#include "dialogs/DialogImportCol.h"
#include "dialogs/DialogImportExcel.h"
#include "templates/KelUserFlatFile.h"

#include "DialogColumnMatching.h"
#include "objects/KelSchema.h"

#include "kelui/CFileDialog.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

// The save dialog's extensions by file type code, 1 to 6.
const char* const kTemplateExtensions[] = {"dat", "csv", "mdb", "accdb", "xls", "xlsx"};

std::string fillImportFilter(const std::string& extra)
{
    std::string filter;
    const char* const kinds[] = {"Fixed Length Columns", "Comma Separated Values", "Access Database",
                                 "Access Database",      "Excel Spreadsheet",      "Excel Spreadsheet"};
    for (int i = 0; i < 6; ++i) {
        const std::string pattern = std::string("*.") + kTemplateExtensions[i] + extra;
        filter += std::string(kinds[i]) + " (" + pattern + ")|" + pattern + "|";
    }
    return filter;
}

bool importFileCanBeRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

} // namespace

// ---- Import --------------------------------------------------------------------------------------

bool FlatFileImport::runImportDialog(const std::string& title, KelUserFlatFile* kuff, std::string extension)
{
    const std::string extra = extension.empty() ? std::string() : ";*." + extension;
    const std::string& folder = kuff->filepath;
    const size_t separator = folder.find_last_of("\\/");
    CFileDialog dialog(true, {}, kuff->filename, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, fillImportFilter(extra));
    dialog.m_ofn.lpstrInitialDir = separator == std::string::npos ? folder : folder.substr(0, separator);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.nFilterIndex = kuff->filetype;
    if (dialog.DoModal() != IDOK)
        return false;
    const std::string path = dialog.GetPathName();
    if (!importFileCanBeRead(path))
        return false;
    kuff->filetype = dialog.m_ofn.nFilterIndex;
    kuff->filepath = path;
    const size_t last = path.find_last_of("\\/");
    kuff->filename = last == std::string::npos ? path : path.substr(last + 1);
    return true;
}

bool FlatFileImport::runColumnsSelectorDialog(const std::string& title, KelUserFlatFile* kuff, KelSchema* schema)
{
    const std::string path = kuff->getFullPath();
    switch (kuff->filetype) {
    case 1: {
        DialogImportCol dialog;
        dialog.filePath = path;
        dialog.fieldNames = kuff->columnsNames;
        dialog.fieldPositions = kuff->columnsPosition;
        dialog.fieldLengths = kuff->columnsLength;
        if (dialog.DoModal() != IDOK)
            return false;
        for (size_t i = 0; i < dialog.fieldNames.size() && i < kuff->columnsPosition.size(); ++i) {
            kuff->columnsPosition[i] = dialog.fieldPositions[i];
            kuff->columnsLength[i] = dialog.fieldLengths[i];
        }
        return true;
    }
    case 2:
        return runCSVColumnSelectorDialog(title, path, kuff, schema);
    case 3:
    case 4: {
        DialogImportAccess dialog;
        dialog.fieldNames = kuff->columnsNames;
        dialog.peerNames = kuff->columnsNamesPeers;
        dialog.tableText = kuff->tableName;
        dialog.readMethod = kuff->loadtype;
        if (dialog.DoModal() != IDOK)
            return false;
        kuff->tableName = dialog.tableText;
        kuff->loadtype = dialog.readMethod;
        for (int32_t i = 0; i < kuff->size && i < static_cast<int32_t>(dialog.peerNames.size()); ++i)
            kuff->columnsNamesPeers[i] = dialog.peerNames[i];
        return true;
    }
    case 5:
    case 6: {
        DialogImportExcel dialog;
        dialog.fieldNames = kuff->columnsNames;
        dialog.peerNames = kuff->columnsNamesPeers;
        dialog.sourceKind = kuff->tableType;
        dialog.sourceText = kuff->tableName;
        dialog.readMethod = kuff->loadtype;
        if (dialog.DoModal() != IDOK)
            return false;
        kuff->tableName = dialog.sourceText;
        kuff->loadtype = dialog.readMethod;
        kuff->tableType = dialog.sourceKind;
        for (int32_t i = 0; i < kuff->size && i < static_cast<int32_t>(dialog.peerNames.size()); ++i)
            kuff->columnsNamesPeers[i] = dialog.peerNames[i];
        return true;
    }
    default:
        return false;
    }
}

bool FlatFileImport::runCSVColumnSelectorDialog(const std::string& title, const std::string& path,
                                                KelUserFlatFile* kuff, KelSchema* schema)
{
    return runCSVColumnSelectorDialogNEW(title, path, kuff, schema);
}

bool FlatFileImport::runCSVColumnSelectorDialogNEW(const std::string& title, const std::string& path,
                                                   KelUserFlatFile* kuff, KelSchema* schema)
{
    char delimiter = kuff->delimiter;
    bool header = kuff->header;
    bool firstLineHeader = kuff->firstLineContainsHeader;
    std::vector<std::string> peers;
    std::vector<std::string> names;
    kuff->getColumns(&peers, &names);
    DialogColumnMatching dialog;
    dialog.setSchema(schema);
    if (!dialog.showWindow(title, names, path, &header, &peers, &delimiter, &firstLineHeader, 900, 850))
        return false;
    if (schema) {
        std::vector<std::string> kept = dialog.getApplicationSchema();
        std::vector<int32_t> types;
        std::vector<double> defaults;
        for (const std::string& name : kept) {
            int32_t type = 1;
            double value = 0.0;
            const int32_t index = schema->getIndex(name, true);
            if (index >= 0) {
                const KelValue field = schema->getDefaultValue(index);
                type = field.isLong() ? 2 : field.isDouble() ? 3 : 1;
                value = field.getNumber();
            } else {
                kuff->getMemberInfo(name, &type, &value);
            }
            types.push_back(type);
            defaults.push_back(value);
        }
        kuff->setMembers(kept, types, defaults);
    }
    kuff->delimiter = delimiter == 'S' || delimiter == 's' ? ' ' : delimiter == 'T' || delimiter == 't' ? '\t' : delimiter;
    kuff->header = true;
    kuff->loadtype = 1;
    kuff->firstLineContainsHeader = firstLineHeader;
    for (int32_t i = 0; i < kuff->size && i < static_cast<int32_t>(peers.size()); ++i)
        kuff->columnsNamesPeers[i] = peers[i];
    return true;
}

bool FlatFileImport::runCSVColumnSelectorDialogMultiple(std::map<std::string, KelSchema>* schemas,
                                                        const std::string& title,
                                                        std::map<std::string, ScriptObject>* tableProperties,
                                                        std::map<std::string, std::vector<std::string>> tableFields,
                                                        std::map<std::string, std::vector<std::string>> tableColumns)
{
    DialogColumnMatching dialog;
    dialog.setSchema(schemas);
    return dialog.showWindow(title, tableProperties, std::move(tableFields), std::move(tableColumns), 1200, 800);
}

bool FlatFileImport::runCSVColumnSelectorDialogMultiple(std::map<std::string, KelSchema>* schemas,
                                                        const std::string& title,
                                                        std::map<std::string, std::string> tableFiles,
                                                        std::map<std::string, bool>* tableUseGivenMatching,
                                                        std::map<std::string, ScriptObject>* tableProperties,
                                                        std::map<std::string, std::vector<std::string>> tableFields,
                                                        std::map<std::string, char>* tableDelimiters,
                                                        std::map<std::string, bool>* tableTitleFlags)
{
    DialogColumnMatching dialog;
    dialog.setSchema(schemas);
    return dialog.showWindow(title, std::move(tableFiles), tableUseGivenMatching, tableProperties,
                             std::move(tableFields), tableDelimiters, tableTitleFlags, 1200, 800);
}

// ---- Export ------------------------------------------------------------------------------------

int FlatFileExport::fileTypeOfExtension(const std::string& extension)
{
    std::string lower = extension;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int i = 0; i < 6; ++i)
        if (lower == kTemplateExtensions[i])
            return i + 1;
    return 0;
}

std::string FlatFileExport::extensionOfFileType(int fileType)
{
    return fileType >= 1 && fileType <= 6 ? kTemplateExtensions[fileType - 1] : std::string();
}

bool FlatFileExport::runExportDialog(const std::string&, KelUserFlatFile* kuff, const std::string&)
{
    if (kuff->filepath.empty())
        kuff->filepath = "*.dat";
    const std::string defaultExtension = kuff->filetype < 1 ? std::string("csv") : extensionOfFileType(kuff->filetype);
    CFileDialog dialog(false, defaultExtension, kuff->filename, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       "Comma Separated Values (*.csv)|*.csv|Access Database (*.mdb)|*.mdb|Access Database "
                       "(*.accdb)|*.accdb|Excel Spreadsheet (*.xls)|*.xls|Excel Spreadsheet (*.xlsx)|*.xlsx|Fixed "
                       "Length Columns (*.dat)|*.dat|");
    if (dialog.DoModal() != IDOK)
        return false;
    const std::string path = dialog.GetPathName();
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    const std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? std::string() : path.substr(dot + 1);
    kuff->filename = path;
    kuff->filetype = fileTypeOfExtension(extension);
    kuff->filepath = path;
    return true;
}

bool FlatFileExport::runColumnsSelectorDialog(const std::string& title, KelUserFlatFile* kuff, bool showDialog)
{
    DialogColumnsSelector dialog;
    dialog.title = title;
    dialog.memberCount = kuff->size;
    for (int32_t i = 0; i < kuff->size; ++i) {
        dialog.names.push_back(kuff->columnsNames[i]);
        dialog.order.push_back(kuff->perm[i]);
        dialog.types.push_back(kuff->columnsTypes[i]);
        int32_t precision = kuff->columnsPrecision[i];
        int32_t length = kuff->columnsLength[i];
        int32_t position = kuff->columnsPosition[i];
        for (int32_t j = 0; j < kuff->nbFields; ++j)
            if (kuff->fieldsNames[j] == kuff->columnsNames[i]) {
                precision = kuff->fieldsPrecision[j];
                length = kuff->fieldsLength[j];
                position = kuff->fieldsPosition[j];
            }
        dialog.decimals.push_back(precision);
        dialog.lengths.push_back(length);
        dialog.positions.push_back(position);
    }
    dialog.fileType = kuff->filetype;
    dialog.delimiter = kuff->delimiter;
    dialog.tableName = kuff->tableName;
    dialog.separatorCount = kuff->numberOfSeparator;
    dialog.kuff = kuff;
    if (showDialog && dialog.DoModal() != IDOK)
        return false;
    kuff->delimiter = dialog.delimiter;
    kuff->tableName = dialog.tableName;
    for (int32_t i = 0; i < kuff->size; ++i)
        kuff->perm[i] = dialog.order[i];
    std::vector<std::string> names;
    std::vector<int32_t> types;
    std::vector<int32_t> precisions;
    std::vector<int32_t> lengths;
    std::vector<int32_t> positions;
    for (int32_t k = 0; k < kuff->size; ++k) {
        const int32_t member = kuff->perm[k];
        if (member < 0 || member >= kuff->size)
            continue;
        names.push_back(kuff->columnsNames[member]);
        types.push_back(kuff->columnsTypes[member]);
        precisions.push_back(dialog.decimals[member]);
        lengths.push_back(dialog.lengths[member]);
        positions.push_back(dialog.positions[member]);
    }
    kuff->setOutputColumns(names, types, precisions, lengths, positions);
    return true;
}
