#pragma once
#include <map>
#include <string>
#include <vector>

class KelSchema;
class KelUserFlatFile;
class ScriptObject;

// Runs the dialogs in which the user chooses the file and the columns of an import
// template and writes the choices into the template.
class FlatFileImport {
public:
    FlatFileImport() = default;
    FlatFileImport(const FlatFileImport&) = default;
    FlatFileImport& operator=(const FlatFileImport&) = default;
    virtual ~FlatFileImport() = default;

    // The file-open window: the six file types, each also accepting the extension
    // (without dot) when one is given. True when a readable file was chosen: the
    // template's file type is the chosen filter's, its folder the whole path.
    bool runImportDialog(const std::string& title, KelUserFlatFile* kuff, std::string extension);
    // The column dialog of the template's file type; false without one or on cancel.
    bool runColumnsSelectorDialog(const std::string& title, KelUserFlatFile* kuff, KelSchema* schema);
    bool runCSVColumnSelectorDialog(const std::string& title, const std::string& path, KelUserFlatFile* kuff,
                                    KelSchema* schema);
    // The column matching of a delimited text file; with a schema the members are
    // rebuilt from the fields the user kept.
    bool runCSVColumnSelectorDialogNEW(const std::string& title, const std::string& path, KelUserFlatFile* kuff,
                                       KelSchema* schema);
    // The column matching of several tables, forwarded to the column-matching dialog.
    bool runCSVColumnSelectorDialogMultiple(std::map<std::string, KelSchema>* schemas, const std::string& title,
                                            std::map<std::string, ScriptObject>* tableProperties,
                                            std::map<std::string, std::vector<std::string>> tableFields,
                                            std::map<std::string, std::vector<std::string>> tableColumns);
    bool runCSVColumnSelectorDialogMultiple(std::map<std::string, KelSchema>* schemas, const std::string& title,
                                            std::map<std::string, std::string> tableFiles,
                                            std::map<std::string, bool>* tableUseGivenMatching,
                                            std::map<std::string, ScriptObject>* tableProperties,
                                            std::map<std::string, std::vector<std::string>> tableFields,
                                            std::map<std::string, char>* tableDelimiters,
                                            std::map<std::string, bool>* tableTitleFlags);
};

// Runs the file-save window and the column selector of an export template.
class FlatFileExport {
public:
    FlatFileExport() = default;
    virtual ~FlatFileExport() = default;

    // The file-save window; title and extension are not shown. True when a file was
    // chosen: the template's folder and name both hold the whole path and its file
    // type is that of the extension (any case), 0 for an unknown one.
    bool runExportDialog(const std::string& title, KelUserFlatFile* kuff, const std::string& extension);
    // The column selector (or, without display, its filled values as confirmed), then
    // the output columns rebuilt from the order.
    bool runColumnsSelectorDialog(const std::string& title, KelUserFlatFile* kuff, bool showDialog);

    // The file type of an extension without dot, any case; 0 when unknown.
    static int fileTypeOfExtension(const std::string& extension);
    // The extension of a file type; empty for a code without one.
    static std::string extensionOfFileType(int fileType);
};
