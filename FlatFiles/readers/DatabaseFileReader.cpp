#include "readers/DatabaseFileReader.h"

#include "DialogColumnMatching.h"

#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <cmath>
#include <cstdlib>
#include <exception>

DatabaseFileReader::DatabaseFileReader(std::shared_ptr<KelSqlDriver> driver)
    : driver(std::move(driver))
{
}

DatabaseFileReader::~DatabaseFileReader()
{
    result.reset();
    driver.reset();
}

std::string DatabaseFileReader::askTable(std::string table)
{
    const std::vector<std::string> tables = driver->getAvailableTables();
    ScriptObject sheet;
    sheet.setTitle("Select Table");
    int32_t selected = 0;
    for (size_t i = 0; i < tables.size(); ++i) {
        sheet.addOption(tables[i]);
        if (tables[i] == table)
            selected = static_cast<int32_t>(i);
    }
    sheet.addOptionProperty("SelectedTable", "Table", selected, true, true);
    if (!sheet.edit())
        return table;
    std::string chosen;
    sheet.getOptionProperty("SelectedTable", &chosen);
    return chosen;
}

void DatabaseFileReader::getImportSelectParam(const std::string& table, const KelSchema& schema,
                                              std::vector<std::string>* applicationNames,
                                              std::vector<std::string>* tableColumns,
                                              bool* hasMatching, std::vector<std::string>* matching)
{
    *tableColumns = driver->getTableSchema(table, nullptr, nullptr);
    *hasMatching = false;
    appSchema = schema;
    applicationNames->clear();
    for (int32_t i = 0; i < schema.size(); ++i)
        if (!schema.getIsCalculated(i))
            applicationNames->push_back(schema.getName(i));
    matching->clear();
    for (const std::string& name : *applicationNames) {
        const auto entry = columnMap.find(name);
        matching->push_back(entry == columnMap.end() ? std::string() : entry->second);
        if (!matching->back().empty())
            *hasMatching = true;
    }
}

bool DatabaseFileReader::importSelect(const std::string& title, const std::string& table,
                                      const KelSchema& schema, KelSchema* dialogSchema)
{
    std::vector<std::string> applicationNames;
    std::vector<std::string> tableColumns;
    bool hasMatching = false;
    std::vector<std::string> matching;
    getImportSelectParam(table, schema, &applicationNames, &tableColumns, &hasMatching, &matching);
    DialogColumnMatching dialog;
    if (dialogSchema)
        dialog.setSchema(dialogSchema);
    if (!dialog.showWindow(title, applicationNames, tableColumns, table, &hasMatching, &matching, 900, 600))
        return false;
    if (dialogSchema) {
        appSchema = *dialogSchema;
        applicationNames = dialog.getApplicationSchema();
    }
    columnMap.clear();
    for (size_t i = 0; i < matching.size() && i < applicationNames.size(); ++i)
        columnMap[applicationNames[i]] = matching[i];
    // The matching is kept even when the table cannot be selected with it.
    return selectTable(table);
}

bool DatabaseFileReader::importSelect(std::string title, std::string table, KelSchema* schema)
{
    return importSelect(title, table, *schema, schema);
}

bool DatabaseFileReader::importSelect(std::string title, std::string table, KelSchema schema)
{
    return importSelect(title, table, schema, nullptr);
}

ScriptObject DatabaseFileReader::getProperties() const
{
    ScriptObject sheet;
    sheet.setTitle("Column Matching");
    sheet.setID("ODBC_Column_Matching_20_2_2021", false);
    for (const auto& [field, column] : columnMap)
        sheet.addProperty(field, field, column.c_str(), true, false, true);
    return sheet;
}

void DatabaseFileReader::setProperties(ScriptObject sheet)
{
    columnMap.clear();
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i) {
        const std::string name = sheet.getPropertyName(i);
        std::string column;
        sheet.getProperty(name, &column);
        columnMap[name] = column;
    }
}

void DatabaseFileReader::setAppSchema(KelSchema schema)
{
    appSchema = std::move(schema);
}

std::string DatabaseFileReader::selectStatement(const std::string& table) const
{
    std::string list;
    for (int32_t i = 0; i < appSchema.size(); ++i) {
        const auto entry = columnMap.find(appSchema.getName(i));
        if (entry == columnMap.end() || entry->second.empty())
            continue;
        if (!list.empty())
            list += ",";
        list += driver->quoteName(entry->second);
    }
    return "SELECT " + list + " FROM " + driver->quoteName(table);
}

bool DatabaseFileReader::selectTable(std::string table)
{
    try {
        std::unique_ptr<KelSqlResult> selected = driver->query(selectStatement(table));
        result = std::move(selected);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void DatabaseFileReader::selectNode(std::string table, std::vector<std::string> columns)
{
    appSchema.clear();
    for (const std::string& column : columns) {
        KelSchema::field field;
        field.name = column;
        appSchema.forceAddField(field);
        columnMap[column] = column;
    }
    // The statement lists the fields of the schema, so that a repeated column is
    // selected once and every row reads in step with the getters.
    std::unique_ptr<KelSqlResult> selected = driver->query(selectStatement(table));
    result = std::move(selected);
}

int32_t DatabaseFileReader::size(std::string table)
{
    std::unique_ptr<KelSqlResult> count =
        driver->query("SELECT Count(*) as sizeTable FROM " + driver->quoteName(table));
    return count->getNext() ? count->fetchLong("sizeTable", -1) : 0;
}

bool DatabaseFileReader::openForReading()
{
    std::string message;
    return driver->testConnection(&message);
}

uint32_t DatabaseFileReader::getRecordCount()
{
    return driver->getRecordCount();
}

bool DatabaseFileReader::readLine()
{
    fieldIndex = 0;
    return result ? result->getNext() : false;
}

bool DatabaseFileReader::isDouble()
{
    return false;
}

bool DatabaseFileReader::isLong()
{
    return false;
}

int32_t DatabaseFileReader::countColumns()
{
    return static_cast<int32_t>(columnMap.size());
}

bool DatabaseFileReader::nextField(KelSchema::field* field, std::string* source)
{
    if (fieldIndex >= appSchema.size())
        return false;
    *field = appSchema.getField(fieldIndex++);
    *source = columnMap[field->name];
    return true;
}

double DatabaseFileReader::getDouble(double missing)
{
    KelSchema::field field;
    std::string source;
    if (!nextField(&field, &source) || source.empty() || !result)
        return missing;
    return result->fetchDouble(source, missing);
}

int32_t DatabaseFileReader::getLong(int32_t missing)
{
    KelSchema::field field;
    std::string source;
    if (!nextField(&field, &source) || source.empty() || !result)
        return missing;
    return result->fetchLong(source, missing);
}

std::string DatabaseFileReader::getStringValue()
{
    KelSchema::field field;
    std::string source;
    if (!nextField(&field, &source) || source.empty() || !result)
        return std::string();
    const KelValue& fallback = field.defaultValue;
    return result->fetchString(source, fallback.isString() ? fallback.getStringValue() : std::string());
}

const char* DatabaseFileReader::getString()
{
    stringBuffer = getStringValue();
    return stringBuffer.c_str();
}

KelValue DatabaseFileReader::getKelValue(KelValue missing)
{
    KelSchema::field field;
    std::string source;
    if (!nextField(&field, &source))
        return missing;
    const bool mapped = !source.empty() && result;
    const KelValue& kind = field.defaultValue;
    const double number = missing.getNumber();
    const double whole = std::trunc(number);
    const int32_t wholeLong = whole >= INT32_MIN && whole <= INT32_MAX ? static_cast<int32_t>(whole)
                                                                       : (whole < 0 ? INT32_MIN : INT32_MAX);
    if (kind.isString())
        return KelValue(mapped ? result->fetchString(source, missing.getString()) : missing.getString());
    if (kind.isLong())
        return KelValue(mapped ? result->fetchLong(source, wholeLong) : wholeLong);
    if (kind.isDouble())
        return KelValue(mapped ? result->fetchDouble(source, number) : number);
    // Booleans and 64-bit integers read their column too, so that the next field
    // reads its own.
    if (kind.isBool())
        return KelValue((mapped ? result->fetchLong(source, wholeLong) : wholeLong) != 0);
    if (kind.isLongLong()) {
        const long long fallback = static_cast<long long>(whole);
        if (!mapped)
            return KelValue(fallback);
        const std::string text = result->fetchString(source, std::to_string(fallback));
        return KelValue(std::strtoll(text.c_str(), nullptr, 10));
    }
    if (mapped)
        result->fetchString(source, std::string());
    return KelValue();
}
