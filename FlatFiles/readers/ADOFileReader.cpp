#include "readers/ADOFileReader.h"

#include "ado/CADODatabase.h"
#include "ado/CADORecordset.h"
#include "util/StringUtil.h"

#include <sstream>

ADOFileReader::ADOFileReader()
    : connection(std::make_unique<CADODatabase>()), recordset(std::make_unique<CADORecordset>(connection.get()))
{
}

ADOFileReader::~ADOFileReader() = default;

std::string ADOFileReader::connectionStringFor(const std::string& path)
{
    std::string text = "Provider=Microsoft.ACE.OLEDB.12.0;Data Source=" + path + ";";
    const std::string lower = toLower(path);
    if (lower.find(".xlsx") != std::string::npos)
        text += "Extended Properties=\"Excel 12.0;HDR=YES;\";";
    else if (lower.find(".xls") != std::string::npos)
        text += "Extended Properties=\"Excel 8.0;HDR=YES;\";";
    return text;
}

void ADOFileReader::open(std::string path, std::string table)
{
    if (!connection->open(connectionStringFor(path), "", "")) {
        errorText = "Unable to open file: \"" + path + "\"";
        errorFlag = true;
        return;
    }
    recordset = std::make_unique<CADORecordset>(connection.get());
    if (!recordset->open("[" + table + "]", CADORecordset::openTable)) {
        errorText = "Unable to open table: \"" + table + "\" Error code: " + std::to_string(recordset->getLastError());
        errorFlag = true;
    }
    firstRecordPending = true;
    readByName = false;
    recordset->moveFirst();
}

void ADOFileReader::openEx(std::string path, std::string table, const char* const* names, int32_t count)
{
    errorFlag = false;
    columnCount = count;
    columnNames.clear();
    for (int32_t i = 0; names && i < count; ++i)
        columnNames.emplace_back(names[i] ? names[i] : "");
    open(std::move(path), std::move(table));
    readByName = true;
}

bool ADOFileReader::openQuery(std::string path, std::string query)
{
    errorFlag = false;
    if (!connection->open(connectionStringFor(path), "", "")) {
        errorText = "Unable to open file: \"" + path + "\"";
        errorFlag = true;
        return false;
    }
    recordset = std::make_unique<CADORecordset>(connection.get());
    if (!recordset->open(query, CADORecordset::openQuery)) {
        errorText = "Unable to open query: \"" + query + "\"";
        errorFlag = true;
    }
    firstRecordPending = true;
    readByName = false;
    recordset->moveFirst();
    return !errorFlag;
}

bool ADOFileReader::readLine()
{
    columnIndex = 0;
    if (!recordset->isOpen()) {
        errorText = "Unable to read line.";
        errorFlag = true;
        ++columnIndex;
        return false;
    }
    if (firstRecordPending) {
        firstRecordPending = false;
        return !recordset->isEof();
    }
    if (recordset->isEof())
        return false;
    recordset->moveNext();
    return !recordset->isEof();
}

bool ADOFileReader::fetch(std::string& text)
{
    if (readByName) {
        // A by-name reader reads no field beyond its names.
        if (columnIndex < 0 || static_cast<size_t>(columnIndex) >= columnNames.size())
            return false;
        return recordset->getFieldText(columnNames[static_cast<size_t>(columnIndex)], text);
    }
    return recordset->getFieldText(columnIndex, text);
}

void ADOFileReader::failField()
{
    if (readByName) {
        const std::string name = columnIndex >= 0 && static_cast<size_t>(columnIndex) < columnNames.size()
                                     ? columnNames[static_cast<size_t>(columnIndex)]
                                     : std::string();
        errorText = "Unable to read field: \"" + name + "\".";
    } else {
        errorText = "Unable to read field.";
    }
    errorFlag = true;
    ++columnIndex;
}

const char* ADOFileReader::getString()
{
    if (errorFlag) {
        currentValue.clear();
        return currentValue.c_str();
    }
    std::string text;
    if (!fetch(text)) {
        failField();
        currentValue.clear();
        return currentValue.c_str();
    }
    ++columnIndex;
    currentValue = trim(text, " \t\r\n\v\f");
    return currentValue.c_str();
}

std::string ADOFileReader::getStringValue()
{
    return getString();
}

bool ADOFileReader::isDouble()
{
    if (errorFlag)
        return false;
    std::string text;
    if (!fetch(text)) {
        failField();
        return false;
    }
    return strIsDouble(text);
}

bool ADOFileReader::isLong()
{
    if (errorFlag)
        return false;
    std::string text;
    if (!fetch(text)) {
        failField();
        return false;
    }
    return strIsLong(text);
}

double ADOFileReader::getDouble(double missing)
{
    if (errorFlag)
        return 0.0;
    const std::string text = getString();
    if (text.empty())
        return missing;
    std::istringstream in(text);
    double value = 0.0;
    if (!(in >> value))
        return 0.0;
    return value;
}

int32_t ADOFileReader::getLong(int32_t missing)
{
    if (errorFlag)
        return 0;
    const std::string text = getString();
    if (text.empty())
        return missing;
    std::istringstream in(text);
    long value = 0;
    if (!(in >> value))
        return 0;
    return static_cast<int32_t>(value);
}

int32_t ADOFileReader::countColumns()
{
    if (columnCount != -1)
        return columnCount - columnIndex;
    return recordset->getFieldCount();
}

uint32_t ADOFileReader::getRecordCount()
{
    return recordset->getRecordCount();
}
