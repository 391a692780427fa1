#include "writers/ADOFileWriter.h"

#include "ado/CADODatabase.h"
#include "ado/CADORecordset.h"
#include "util/StringUtil.h"

ADOFileWriter::ADOFileWriter()
    : connection(std::make_unique<CADODatabase>()), recordset(std::make_unique<CADORecordset>(connection.get()))
{
}

ADOFileWriter::~ADOFileWriter()
{
    if (connection->isOpen())
        connection->close();
}

std::string ADOFileWriter::connectionStringFor(const std::string& path)
{
    const std::string lower = toLower(path);
    const auto has = [&](const char* part) { return lower.find(part) != std::string::npos; };
    std::string text;
    if (has(".accdb") || has(".xlsx"))
        text = "Provider=Microsoft.ACE.OLEDB.12.0;";
    else if (has(".mdb") || has(".xls"))
        text = "Provider=Microsoft.Jet.OLEDB.4.0;";
    text += "Data Source=" + path + ";";
    if (has(".xlsx"))
        text += "Extended Properties=\"Excel 12.0;HDR=NO;\";";
    else if (has(".xls"))
        text += "Extended Properties=\"Excel 8.0;HDR=NO;\";";
    return text;
}

std::string ADOFileWriter::createStatement(const std::string& table) const
{
    std::string statement = "CREATE TABLE [" + table + "] ( ";
    std::string type;
    for (int32_t i = 0; i < columnCount; ++i) {
        if (columnTypes.empty()) {
            type = "TEXT";
        } else {
            // A code outside 1 to 3 keeps the type of the column before it.
            switch (columnTypes[static_cast<size_t>(i)]) {
            case 1: type = "TEXT"; break;
            case 2: type = "INTEGER"; break;
            case 3: type = "DOUBLE"; break;
            default: break;
            }
        }
        statement += "[" + columnNames[static_cast<size_t>(i)] + "]";
        if (!type.empty())
            statement += " " + type;
        statement += i + 1 < columnCount ? "," : "  );";
    }
    return statement;
}

void ADOFileWriter::init(std::string path, std::string table, const char* const* names, int32_t count)
{
    errorFlag = false;
    columnCount = count > 0 ? count : 0;
    columnNames.clear();
    columnTypes.clear();
    for (int32_t i = 0; names && i < columnCount; ++i)
        columnNames.emplace_back(names[i] ? names[i] : "");
    columnCount = static_cast<int32_t>(columnNames.size());
    open(std::move(path), std::move(table));
}

bool ADOFileWriter::open(std::string path, std::string table)
{
    connection->setConnectionMode(CADODatabase::connectModeReadWrite);
    if (!connection->open(connectionStringFor(path), "", "")) {
        errorText = "Unable to open file: \"" + path + "\": " + connection->getLastErrorString();
        errorFlag = true;
        return false;
    }
    recordset = std::make_unique<CADORecordset>(connection.get());
    if (!createSchema(table)) {
        errorText = "Unable to create table: \"" + table + "\"";
        errorFlag = true;
        return false;
    }
    if (!recordset->open(table, CADORecordset::openTable)) {
        errorText = "Unable to open table: \"" + table + "\"";
        errorFlag = true;
        return false;
    }
    return true;
}

bool ADOFileWriter::deleteTable(std::string table)
{
    return connection->execute("DROP TABLE [" + table + "];");
}

bool ADOFileWriter::createSchema(std::string table)
{
    recordset->close();
    deleteTable(table);
    connection->execute(createStatement(table));
    return recordset->open("[" + table + "]", CADORecordset::openTable);
}

void ADOFileWriter::putDouble(double value)
{
    recordset->setFieldValue(columnIndex++, value);
}

void ADOFileWriter::putLong(int32_t value)
{
    recordset->setFieldValue(columnIndex++, value);
}

void ADOFileWriter::putString(const char* value)
{
    recordset->setFieldValue(columnIndex++, std::string(value ? value : ""));
}

void ADOFileWriter::writeLine()
{
    if (!recordset->update()) {
        errorText = "Unable to write record.";
        errorFlag = true;
    }
    recordset->addNew();
    columnIndex = 0;
}
