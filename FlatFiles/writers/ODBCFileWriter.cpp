#include "writers/ODBCFileWriter.h"

#include "objects/ScriptObject.h"

#include <filesystem>
#include <system_error>

ODBCFileWriter::ODBCFileWriter() = default;

ODBCFileWriter::~ODBCFileWriter() = default;

void ODBCFileWriter::setAppPath(std::string path)
{
    appPath = std::move(path);
}

bool ODBCFileWriter::edit()
{
    ScriptObject sheet = connection.getProperties();
    sheet.setTitle("Export to database");
    sheet.setID("ODBC_FILE_WRITER", false);
    sheet.setSerializable(true);
    if (!sheet.edit())
        return false;

    connection.setProperties(sheet);
    std::string message;
    bool working = connection.testConnection(&message);
    std::string file;
    if (!working && connection.isAccessDriver(&file)) {
        std::error_code status;
        const bool exists = std::filesystem::exists(file, status);
        if (status) {
            message = "Unable to check file: \"" + file + "\" " + status.message();
        } else if (!exists) {
            const std::string created = createAccessFile(file);
            if (created.empty()) {
                message = errorText;
            } else {
                sheet.setProperty("File", created);
                connection.setProperties(sheet);
                working = connection.testConnection(&message);
            }
        }
    }
    if (!working) {
        ScriptObject::msgBox(message, "", 15, 102);
        return false;
    }
    sheet.getProperty("File", &fileName);
    return true;
}

std::string ODBCFileWriter::createAccessFile(std::string name)
{
    const size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    if (extension != ".accdb")
        name += ".accdb";
    if (!copy(appPath + "/templates/template.accdb", name)) {
        errorFlag = true;
        errorText = "Unable to make template copy.";
        return std::string();
    }
    return name;
}

void ODBCFileWriter::openTable(std::string name, KelSchema tableSchema)
{
    tableName = std::move(name);
    schema = std::move(tableSchema);
    const std::string table = KelSqlDriver::quoteIdentifier(tableName);
    if (connection.tableExist(tableName))
        connection.execute("DROP TABLE " + table);
    std::string columns;
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (i)
            columns += ",";
        columns += connection.getSqlVariableCreate(schema.getField(i), false, false);
    }
    connection.execute("CREATE TABLE " + table + " (" + columns + ")");
}

void ODBCFileWriter::begin()
{
    connection.begin();
}

void ODBCFileWriter::commit()
{
    connection.commit();
}

void ODBCFileWriter::writeLine()
{
    std::string columns;
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (i)
            columns += ",";
        columns += KelSqlDriver::quoteIdentifier(schema.getName(i));
    }
    std::string markers;
    for (size_t i = 0; i < line.size(); ++i)
        markers += i ? ",?" : "?";
    const std::vector<KelValue> values = std::move(line);
    line.clear();
    connection.execute("INSERT INTO " + KelSqlDriver::quoteIdentifier(tableName) + " (" + columns + ") VALUES ("
                           + markers + ")",
                       values);
}
