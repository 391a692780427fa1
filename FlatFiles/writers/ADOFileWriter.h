#pragma once
#include "writers/FlatFileWriter.h"

#include <memory>
#include <string>
#include <vector>

class CADODatabase;
class CADORecordset;

// Writes records into a new table of an Access database through the ADO connection
// and recordset: open drops any table of that name, creates it with one column per
// name (TEXT, INTEGER or DOUBLE by the type codes 1, 2, 3) and opens it; each put
// sets the next field of the pending record and writeLine stores it. A record that
// cannot be stored sets the error. This platform's provider writes no Access file:
// open fails with the reason.
class ADOFileWriter : public FlatFileWriter {
public:
    ADOFileWriter();
    ~ADOFileWriter() override;

    void writeLine() override;
    void putDouble(double value) override;
    void putLong(int32_t value) override;
    // An empty text is stored as NULL.
    void putString(const char* value) override;

    // The connection string for a path: the ACE provider for ".accdb" and ".xlsx", the
    // Jet provider for ".mdb" and ".xls" (in any case), the Excel properties without
    // a header row for workbooks.
    static std::string connectionStringFor(const std::string& path);
    // The statement that creates the table with the writer's columns.
    std::string createStatement(const std::string& table) const;

protected:
    void init(std::string path, std::string table, const char* const* names, int32_t count);
    bool open(std::string path, std::string table);
    bool createSchema(std::string table);
    bool deleteTable(std::string table);

    std::unique_ptr<CADODatabase> connection;
    std::unique_ptr<CADORecordset> recordset;
    std::vector<std::string> columnNames;
    int32_t columnIndex = 0;
    std::vector<int32_t> columnTypes;  // empty: every column is TEXT
    int32_t columnCount = 0;
};
