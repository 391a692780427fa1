#include "templates/UserFlatFileFunctions.h"

#include "templates/FlatFileImport.h"
#include "templates/KelUserFlatFile.h"

#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxService.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace {

constexpr int16_t kAutomationTrue = -1;
constexpr int16_t kAutomationFalse = 0;

// The template of the record-by-record functions, one for the process.
KelUserFlatFile& recordTemplate()
{
    static KelUserFlatFile kuff;
    return kuff;
}

void showInternalError()
{
    kel::ui::MessageBoxRequest box;
    box.text = "Internal error. If the problem persist, call TKW - Natural Resources.";
    box.style = kel::ui::messageStyle(kel::ui::BU_OK, kel::ui::IC_WARNING, false);
    kel::ui::MessageBoxService::show(box);
}

bool lockPieces(KelTextArray** pieces)
{
    if (!pieces || !*pieces || (*pieces)->lockCount > 0 || ((*pieces)->count > 0 && !(*pieces)->elements))
        return false;
    ++(*pieces)->lockCount;
    return true;
}

void unlockPieces(KelTextArray* pieces)
{
    --pieces->lockCount;
}

// Sets the record template from the pieces; false when they cannot be locked.
bool setRecordTemplate(KelTextArray** pieces)
{
    if (!lockPieces(pieces))
        return false;
    std::string joined;
    for (int32_t i = 0; i < (*pieces)->count; ++i)
        if (const char* element = (*pieces)->elements[i])
            joined += element;
    unlockPieces(*pieces);
    KelUserFlatFile& kuff = recordTemplate();
    kuff.setSerialMode(2);
    // The pieces are the body of the template's element.
    kuff.setStream("<KelUserFlatFile>\n" + joined + "</KelUserFlatFile>\n");
    return true;
}

// The pieces of a template's stream text: the settings, one per member, one per
// output column. Empty when the text has no body or no member.
std::vector<std::string> cutPieces(const std::string& text)
{
    const size_t begin = text.find("<filename>");
    if (begin == std::string::npos)
        return {};
    size_t end = text.find("</KelUserFlatFile>", begin);
    if (end == std::string::npos)
        end = text.size();
    const std::string body = text.substr(begin, end - begin);
    const std::string input = "<ColumnInputFormat>";
    const std::string output = "<ColumnOutputFormat>";
    size_t at = body.find(input);
    if (at == std::string::npos)
        return {};
    std::vector<std::string> pieces{body.substr(0, at)};
    bool inputs = true;
    while (at != std::string::npos) {
        size_t next = inputs ? body.find(input, at + 5) : body.find(output, at + 5);
        if (inputs && next == std::string::npos) {
            inputs = false;
            next = body.find(output, at + 5);
        }
        pieces.push_back(body.substr(at, next == std::string::npos ? std::string::npos : next - at));
        at = next;
    }
    return pieces;
}

} // namespace

extern "C" {

KelTextArray* KelTextArrayCreate(int32_t count)
{
    auto* array = new KelTextArray{count < 0 ? 0 : count, nullptr, 0};
    if (array->count > 0)
        array->elements = static_cast<char**>(std::calloc(static_cast<size_t>(array->count), sizeof(char*)));
    return array;
}

void KelTextArrayDestroy(KelTextArray* array)
{
    if (!array)
        return;
    for (int32_t i = 0; i < array->count && array->elements; ++i)
        std::free(array->elements[i]);
    std::free(array->elements);
    delete array;
}

bool KelTextArraySet(KelTextArray* array, int32_t index, const char* bytes, int32_t length)
{
    if (!array || !array->elements || index < 0 || index >= array->count || length < 0)
        return false;
    char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!copy)
        return false;
    if (length > 0)
        std::memcpy(copy, bytes, static_cast<size_t>(length));
    copy[length] = '\0';
    std::free(array->elements[index]);
    array->elements[index] = copy;
    return true;
}

// ---- Templates ---------------------------------------------------------------------------------

KelUserFlatFile* UserFlatFileFactory(const std::string* names, const int32_t* types, const double* defaults,
                                     int32_t count)
{
    auto* kuff = new KelUserFlatFile();
    kuff->setMembers(names, types, defaults, count);
    return kuff;
}

KelUserFlatFile* UserFlatFileFactoryEx(KelUserFlatFile* kuff, const std::string* names, const int32_t* types,
                                       const double* defaults, int32_t count)
{
    if (!kuff)
        return UserFlatFileFactory(names, types, defaults, count);
    kuff->setMembers(names, types, defaults, count);
    return kuff;
}

bool UserFlatFileImport(KelUserFlatFile** kuff, std::string extension, std::string what)
{
    FlatFileImport import;
    if (!import.runImportDialog("Import " + what, *kuff, std::move(extension)))
        return false;
    return import.runColumnsSelectorDialog("Select columns to import", *kuff, nullptr);
}

bool UserFlatFileImportSelect(KelUserFlatFile** kuff, std::string path, int32_t fileType, std::string title,
                              KelSchema* schema)
{
    (*kuff)->setFullPath(std::move(path));
    (*kuff)->setFileType(fileType);
    return FlatFileImport().runColumnsSelectorDialog(title, *kuff, schema);
}

bool UserFlatFileExport(KelUserFlatFile** kuff, std::string extension, std::string what)
{
    FlatFileExport exporter;
    if (!exporter.runExportDialog("Export " + what, *kuff, extension))
        return false;
    return exporter.runColumnsSelectorDialog("Select columns to export", *kuff, true);
}

bool UserFlatFileExportSelect(KelUserFlatFile** kuff, std::string path, int32_t fileType, bool showDialog)
{
    (*kuff)->setFullPath(std::move(path));
    (*kuff)->setFileType(fileType);
    return FlatFileExport().runColumnsSelectorDialog("Select columns to export", *kuff, showDialog);
}

bool UserFlatFileExportSimple(KelUserFlatFile** kuff, std::string title)
{
    return FlatFileExport().runExportDialog(title, *kuff, {});
}

// ---- Record by record ------------------------------------------------------------------------------

int16_t OpenToImport(KelTextArray** pieces)
{
    try {
        if (!setRecordTemplate(pieces)) {
            showInternalError();
            return kAutomationFalse;
        }
        KelUserFlatFile* kuff = &recordTemplate();
        if (!UserFlatFileImport(&kuff, {}, {}))
            return kAutomationFalse;
        kuff->close();
        return kuff->openForReading() ? kAutomationTrue : kAutomationFalse;
    } catch (const std::exception&) {
        showInternalError();
        return kAutomationFalse;
    }
}

int16_t OpenToExport(KelTextArray** pieces)
{
    try {
        if (!setRecordTemplate(pieces)) {
            showInternalError();
            return kAutomationFalse;
        }
        KelUserFlatFile* kuff = &recordTemplate();
        if (!UserFlatFileExport(&kuff, {}, {}))
            return kAutomationFalse;
        kuff->close();
        return kuff->openForWriting() ? kAutomationTrue : kAutomationFalse;
    } catch (const std::exception&) {
        showInternalError();
        return kAutomationFalse;
    }
}

int16_t ReadLine()
{
    try {
        return recordTemplate().readLine() ? kAutomationTrue : kAutomationFalse;
    } catch (const std::exception&) {
        return kAutomationFalse;
    }
}

void GetString(char** buffer, int32_t size, unsigned char* error)
{
    try {
        const std::string text = recordTemplate().getStringValue();
        unsigned char failed = recordTemplate().inError() ? 1 : 0;
        if (buffer && *buffer && size > 0) {
            const size_t room = static_cast<size_t>(size) - 1;
            const size_t copied = text.size() < room ? text.size() : room;
            std::memcpy(*buffer, text.data(), copied);
            (*buffer)[copied] = '\0';
            if (copied < text.size())
                failed = 1;
        } else {
            failed = 1;
        }
        if (error)
            *error = failed;
    } catch (const std::exception&) {
        if (error)
            *error = 1;
    }
}

int32_t GetLong(unsigned char* error)
{
    try {
        if (error)
            *error = 0;
        const int32_t value = recordTemplate().getLong(-999);
        if (error)
            *error = recordTemplate().inError() ? 1 : 0;
        return value;
    } catch (const std::exception&) {
        if (error)
            *error = 1;
        return 0;
    }
}

double GetDouble(unsigned char* error)
{
    try {
        if (error)
            *error = 0;
        const double value = recordTemplate().getDouble(-999.0);
        if (error)
            *error = recordTemplate().inError() ? 1 : 0;
        return value;
    } catch (const std::exception&) {
        if (error)
            *error = 1;
        return 0.0;
    }
}

void PutString(const char* text)
{
    try {
        recordTemplate().putString(text);
    } catch (const std::exception&) {
    }
}

void PutLong(int32_t value)
{
    try {
        recordTemplate().putLong(value);
    } catch (const std::exception&) {
    }
}

void PutDouble(double value)
{
    try {
        recordTemplate().putDouble(value);
    } catch (const std::exception&) {
    }
}

void WriteLine()
{
    try {
        recordTemplate().writeLine();
    } catch (const std::exception&) {
    }
}

void CloseFile()
{
    try {
        recordTemplate().close();
    } catch (const std::exception&) {
    }
}

int16_t GetXmlStream(KelTextArray** pieces)
{
    if (!lockPieces(pieces))
        return kAutomationFalse;
    const std::vector<std::string> cut = cutPieces(recordTemplate().getStream());
    KelTextArray* array = *pieces;
    if (cut.empty() || static_cast<size_t>(array->count) < cut.size()) {
        unlockPieces(array);
        return kAutomationFalse;
    }
    for (size_t i = 0; i < cut.size(); ++i)
        KelTextArraySet(array, static_cast<int32_t>(i), cut[i].data(), static_cast<int32_t>(cut[i].size()));
    unlockPieces(array);
    return kAutomationTrue;
}

} // extern "C"
