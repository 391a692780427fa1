#pragma once
#include "objects/KelSchema.h"
#include "sql/OdbcConnection.h"
#include "writers/FlatFileWriter.h"

#include <string>

// Writes tables of the project into an ODBC database, one row per writeLine: edit
// sets up the connection (an Access file missing yet is made from the template),
// openTable replaces a table by one with the schema's columns, and the values put
// since the last writeLine are bound to the insert statement as they are. Callers put
// begin and commit around the rows of each table. openTable and writeLine let the
// connection's exceptions through.
class ODBCFileWriter : public FlatFileWriter {
public:
    ODBCFileWriter();
    ~ODBCFileWriter() override;

    void writeLine() override;

    // The program folder, below which "templates/template.accdb" lies.
    void setAppPath(std::string path);
    // Shows the "Export to database" connection sheet and connects; false when the
    // user cancels or the connection does not work (after saying why).
    bool edit();
    // Copies the Access template to the name, ".accdb" appended unless it ends so; ""
    // with the error set when the template cannot be copied (no file is left then).
    std::string createAccessFile(std::string name);
    void openTable(std::string name, KelSchema tableSchema);
    void begin();
    void commit();

    OdbcConnection& getConnection() { return connection; }
    const std::string& getFileName() const { return fileName; }

private:
    OdbcConnection connection;
    std::string appPath;
    KelSchema schema;
    std::string tableName;
};
