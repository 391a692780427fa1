#include "drillholes/LabAssayImport.h"

#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"
#include "objects/ScriptObject.h"
#include "readers/CsvFileReader.h"
#include "sql/KelSqlDriver.h"
#include "templates/KelUserFlatFile.h"
#include "templates/UserFlatFileFunctions.h"

#include <atomic>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

KelGISData* tableOf(KelGISDataSet* set, int32_t dataType)
{
    if (!set)
        return nullptr;
    const std::string name = set->findNameFromDataType(dataType);
    return name.empty() ? nullptr : dynamic_cast<KelGISData*>(set->getElementByName(name));
}

std::vector<std::string> splitTrimmed(const std::string& text, char delimiter)
{
    std::vector<std::string> pieces;
    auto trim = [](std::string s) {
        const size_t a = s.find_first_not_of(" \t\r\n");
        const size_t b = s.find_last_not_of(" \t\r\n");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    const std::string whole = trim(text);
    if (whole.empty())
        return pieces;
    size_t at = 0;
    while (true) {
        const size_t next = whole.find(delimiter, at);
        pieces.push_back(trim(whole.substr(at, next == std::string::npos ? std::string::npos : next - at)));
        if (next == std::string::npos)
            return pieces;
        at = next + 1;
    }
}

// A default value of a text kind (none, bool or text) keeps the cell as text.
bool isTextKind(const KelValue& value)
{
    const int type = value.getType();
    return type == 0 || value.isBool() || value.isString();
}

std::string sqlText(const std::string& text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// A folder of the temporary directory that this run alone uses.
std::filesystem::path privateFolder()
{
    static std::atomic<int> counter{0};
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("moravel_lab_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace

bool LabAssayImport::editProperty()
{
    KelGISData* assays = tableOf(dataSet, KelGISDataSet::DATA_ASSAYS);
    const KelSchema schema = assays ? assays->getSchema(false, false) : KelSchema();
    ScriptObject sheet;
    sheet.setTitle("Lab Assay Import");
    sheet.setID("LabAssayImport", false);
    sheet.setSerializable(true);
    sheet.addCategory("Properties");
    sheet.addProperty("filenames", "File(s)", "", true, true, true);
    sheet.addListener("filenames", this);
    sheet.addProperty("fieldNameType", "Type Row", -1, "", true, true);
    sheet.addHint("fieldNameType", "Optional field. If used, it can take the name of the field from this line if "
                                   "field name is empty in the row name line. Also can be used to generate field "
                                   "name to avoid duplicate name");
    sheet.addProperty("fieldNameLine", "Field Name Row", 3, "", true, true);
    sheet.addHint("fieldNameLine", "The line number containing the name of the assays");
    sheet.addProperty("unitLine", "Unit Row", 4, "", true, true);
    sheet.addHint("unitLine", "The line number containing the Analysis Method");
    sheet.addProperty("dataLineStart", "Data Row Start", 5, "", true, true);
    sheet.addHint("dataLineStart", "The line number where the actual assays data start");
    sheet.addProperty("DateRow", "Date Row", static_cast<int>(dateRow), "", true, true);
    sheet.addHint("DateRow", "Optional: Define the line number where the certificate date is located.");
    sheet.addProperty("DateCol", "Date Column", static_cast<int>(dateColumn), "", true, true);
    sheet.addHint("DateCol", "Optional: Define the column number where the certificate date is located.");
    sheet.addProperty("ImportNewTable", "Import New Table", "", true, false, true);
    sheet.addHint("ImportNewTable", "If you enter a table name, a new table with the specified name will be created "
                                    "and all data will be imported there.<br>Otherwise data will be imported in "
                                    "assays and qaqc table matching the sample number in these tables.");
    sheet.addCategory("Fields To Update");
    std::vector<std::string> candidates;
    for (int32_t i = 0; i < schema.size(); ++i) {
        const std::string field = schema.getName(i);
        if (field == "HoleName" || field == "FromDepth" || field == "ToDepth" || field == "SampleNumber")
            continue;
        sheet.addProperty("var_" + field, field, true, true, 0, true);
        candidates.push_back(field);
    }
    sheet.retrieve();
    if (!sheet.edit())
        return false;
    std::string files;
    sheet.getProperty("filenames", &files);
    fileNames = splitTrimmed(files, ';');
    int value = 0;
    sheet.getProperty("fieldNameType", &value);
    fieldNameType = value;
    sheet.getProperty("fieldNameLine", &value);
    fieldNameLine = value;
    sheet.getProperty("unitLine", &value);
    unitLine = value;
    sheet.getProperty("dataLineStart", &value);
    dataLineStart = value;
    sheet.getProperty("ImportNewTable", &newTableName);
    sheet.getProperty("DateRow", &value);
    dateRow = value;
    sheet.getProperty("DateCol", &value);
    dateColumn = value > 0 ? value - 1 : value;
    fieldsToUpdate.clear();
    for (const std::string& field : candidates) {
        bool ticked = false;
        sheet.getProperty("var_" + field, &ticked);
        if (ticked)
            fieldsToUpdate.push_back(field);
    }
    return true;
}

void LabAssayImport::processLabAssayData()
{
    const std::filesystem::path folder = privateFolder();
    const std::string mergePath = (folder / "LabAssaysMerge.csv").string();
    const std::string certificatePath = (folder / "certificate.csv").string();
    headerFromSchemas = true;
    std::vector<KelSchema> schemas;
    std::vector<Rows> rows;
    for (size_t i = 0; i < fileNames.size();) {
        if (dataSet)
            dataSet->setProgressText("Loading " + std::to_string(i) + "/" + std::to_string(fileNames.size()));
        const size_t schemasBefore = schemas.size();
        if (!getLabAssayData(fileNames[i], &schemas, &rows, fieldNameLine, unitLine, dataLineStart, fieldNameType)) {
            ++i;
            continue;
        }
        if (schemas.size() == schemasBefore) {
            rows.pop_back();
            certificateRows.pop_back();
            errors.insert("schema problem at file: " + fileNames[i] + " This file was discarded");
            fileNames.erase(fileNames.begin() + static_cast<long>(i));
            continue;
        }
        manageDuplicateField(schemas.back(), &rows.back());
        ++i;
    }
    writeDataToFile(mergePath, schemas, rows);
    for (KelSchema& schema : schemas) {
        schema.setName(0, "Name");
        schema.setCaption(0, "Name");
    }
    writeDataToFile(certificatePath, schemas, certificateRows);
    if (!errors.empty()) {
        // The platform's text viewer shows HTML: line breaks become <br>.
        std::string text = "Error found while processing data:\n" + getErrorReport() +
                           "Are you sure you wish to continue?";
        std::string html;
        for (char c : text)
            html += c == '\n' ? std::string("<br>")
                    : c == '<'  ? std::string("&lt;")
                    : c == '>'  ? std::string("&gt;")
                    : c == '&'  ? std::string("&amp;")
                                : std::string(1, c);
        ScriptObject viewer;
        viewer.showHtmlDialog("ErrorLog", html);
    }
    if (!newTableName.empty()) {
        importLabAssayToNewTable(mergePath);
    } else {
        importLabAssay(mergePath);
        importCertificate(certificatePath);
        log = std::to_string(assaysUpdated) + " Assays Updated\n" + std::to_string(duplicatesUpdated) +
              " Duplicate Updated\n" + std::to_string(standardsUpdated) + " Standard Updated\n" +
              std::to_string(blanksUpdated) + " Blank Updated\n" + std::to_string(unmatchedSamples) +
              " Unmatched SampleNumber\n" + std::to_string(certificatesImported) + " Certificate added or replaced";
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

KelUserFlatFile* LabAssayImport::createKuff(const std::string& path)
{
    KelGISData* assays = tableOf(dataSet, KelGISDataSet::DATA_ASSAYS);
    const KelSchema schema = assays ? assays->getSchema(false, false) : KelSchema();
    std::vector<std::string> names{"SampleNumber"};
    std::vector<int32_t> types{KelUserFlatFile::FIELD_STRING};
    std::vector<double> defaults{-1.0};
    for (const std::string& field : fieldsToUpdate) {
        const int32_t i = schema.getIndex(field, true);
        const KelValue value = i >= 0 ? schema.getDefaultValue(i) : KelValue();
        names.push_back(field);
        types.push_back(isTextKind(value) ? KelUserFlatFile::FIELD_STRING : KelUserFlatFile::FIELD_DOUBLE);
        defaults.push_back(value.getNumber());
    }
    KelUserFlatFile* kuff =
        UserFlatFileFactory(names.data(), types.data(), defaults.data(), static_cast<int32_t>(names.size()));
    if (!UserFlatFileImportSelect(&kuff, path, KelUserFlatFile::FILE_CSV, "Assays And QAQC Data", nullptr)) {
        delete kuff;
        return nullptr;
    }
    return kuff;
}

void LabAssayImport::importLabAssay(const std::string& path)
{
    std::unique_ptr<KelUserFlatFile> kuff(createKuff(path));
    if (!kuff)
        return;
    KelGISData* assays = tableOf(dataSet, KelGISDataSet::DATA_ASSAYS);
    const KelSchema schema = assays ? assays->getSchema(false, false) : KelSchema();
    if (kuff->openForReading()) {
        while (kuff->readLine()) {
            const std::string sample = kuff->getStringValue();
            std::vector<KelValue> values;
            for (const std::string& field : fieldsToUpdate) {
                const std::string cell = kuff->getStringValue();
                const int32_t i = schema.getIndex(field, true);
                if (i >= 0 && !isTextKind(schema.getDefaultValue(i)))
                    values.emplace_back(convertValue(cell, schema.getMissingValue(i)));
                else
                    values.emplace_back(cell);
            }
            setValues(values, sample);
        }
    }
    kuff->close();
}

void LabAssayImport::setValues(const std::vector<KelValue>& values, const std::string& sample)
{
    const std::string filter = "SampleNumber = " + sqlText(sample);
    std::vector<std::vector<KelValue>> found;
    if (KelGISData* assays = tableOf(dataSet, KelGISDataSet::DATA_ASSAYS)) {
        if (assays->getValues({"HoleName", "FromDepth", "ToDepth"}, &found, filter, "") && !found.empty() &&
            found[0].size() == 3) {
            if (assays->setValues(values, fieldsToUpdate, found[0][0].getString(), found[0][1].getNumber(),
                                  found[0][2].getNumber(), -1, ""))
                ++assaysUpdated;
            return;
        }
    }
    struct Qaqc {
        int32_t dataType;
        int32_t* counter;
    };
    const Qaqc tables[] = {{KelGISDataSet::DATA_QAQC_DUPLICATE, &duplicatesUpdated},
                           {KelGISDataSet::DATA_QAQC_BLANK, &blanksUpdated},
                           {KelGISDataSet::DATA_QAQC_STANDARD, &standardsUpdated}};
    for (const Qaqc& qaqc : tables) {
        KelGISData* table = tableOf(dataSet, qaqc.dataType);
        found.clear();
        if (table && table->getValues({"SampleNumber"}, &found, filter, "") && !found.empty()) {
            if (table->setValues(values, fieldsToUpdate, "", -1, -1, -1, sample))
                ++*qaqc.counter;
            return;
        }
    }
    ++unmatchedSamples;
}

void LabAssayImport::importCertificate(const std::string& path)
{
    KelGISData* certificates = tableOf(dataSet, KelGISDataSet::DATA_CERTIFICATE);
    if (!certificates)
        return;
    const KelSchema schema = certificates->getSchema(false, false);
    std::vector<std::string> names;
    std::vector<int32_t> types;
    std::vector<double> defaults;
    for (int32_t i = 0; i < schema.size(); ++i) {
        names.push_back(schema.getName(i));
        types.push_back(isTextKind(schema.getDefaultValue(i)) ? KelUserFlatFile::FIELD_STRING
                                                              : KelUserFlatFile::FIELD_DOUBLE);
        defaults.push_back(schema.getDefaultValue(i).getNumber());
    }
    KelUserFlatFile* raw =
        UserFlatFileFactory(names.data(), types.data(), defaults.data(), static_cast<int32_t>(names.size()));
    if (!UserFlatFileImportSelect(&raw, path, KelUserFlatFile::FILE_CSV, "Certificate Data", nullptr)) {
        delete raw;
        return;
    }
    std::unique_ptr<KelUserFlatFile> kuff(raw);
    std::shared_ptr<KelSqlDriver> driver = certificates->getSqlDriver();
    if (kuff->openForReading() && driver) {
        while (kuff->readLine()) {
            std::string certificate;
            std::vector<KelValue> values;
            for (int32_t i = 0; i < schema.size(); ++i) {
                const std::string cell = kuff->getStringValue();
                if (schema.getName(i) == "Name")
                    certificate = cell;
                if (isTextKind(schema.getDefaultValue(i)))
                    values.emplace_back(cell);
                else
                    values.emplace_back(convertValue(cell, schema.getMissingValue(i)));
            }
            // The replacement is one step: the old row goes only when the new one is in.
            try {
                driver->begin();
                certificates->removeElement("Name", KelValue(certificate));
                if (certificates->addLine(values, schema)) {
                    driver->commit();
                    ++certificatesImported;
                } else {
                    driver->execute("ROLLBACK;");
                }
            } catch (const std::exception&) {
                try {
                    driver->execute("ROLLBACK;");
                } catch (const std::exception&) {
                }
            }
        }
    }
    kuff->close();
}

void LabAssayImport::importLabAssayToNewTable(const std::string& path)
{
    if (!dataSet)
        return;
    KelSchema schema;
    CsvFileReader::updateSchemaFromFlatFile(path, &schema, ",", true);
    for (int32_t i = 0; i < schema.size(); ++i)
        schema.setDefaultValue(i, KelValue(std::string()));
    std::string tableName = "Log_" + newTableName;
    auto* table = new KelGISData(dataSet->getDb(), schema, &tableName, true);
    if (tableName.empty()) {
        delete table;
        return;
    }
    table->importTablePrepare(path);
    table->importData(path, false, false);
    std::string element = newTableName;
    const int32_t before = dataSet->sizeInfo();
    dataSet->add(table, &tableName, &element, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    if (dataSet->sizeInfo() == before)
        delete table;
    dataSet->updateDB("");
}
