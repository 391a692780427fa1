#pragma once
#include "readers/FlatFileReader.h"

#include <memory>
#include <string>
#include <vector>

class CADODatabase;
class CADORecordset;

// Reads a table or query of an Access database, or a sheet, named range or cell
// range of an Excel workbook, through the ADO connection and recordset. Reading by
// name delivers the listed columns in list order; otherwise every column in table
// order. A field that cannot be read sets the error, which sticks: later fields read
// as "" or 0 until the reader is opened again.
class ADOFileReader : public FlatFileReader {
public:
    ADOFileReader();
    ~ADOFileReader() override;

    // Opens the file and runs the query as the record source; true when no error.
    bool openQuery(std::string path, std::string query);

    // The first call after an open stays on the first record.
    bool readLine() override;
    bool isDouble() override;
    // 0 in error; missing for an empty field.
    double getDouble(double missing) override;
    bool isLong() override;
    int32_t getLong(int32_t missing) override;
    // Trimmed of white space at both ends.
    const char* getString() override;
    std::string getStringValue() override;
    int32_t countColumns() override;
    uint32_t getRecordCount() override;

    // The connection string for a path: the Access provider, plus the Excel
    // properties for a path containing ".xlsx" or ".xls" in any case.
    static std::string connectionStringFor(const std::string& path);

protected:
    void open(std::string path, std::string table);
    void openEx(std::string path, std::string table, const char* const* names, int32_t count);
    // The current field's text, unchanged; false when it cannot be read.
    bool fetch(std::string& text);
    void failField();

    std::unique_ptr<CADODatabase> connection;
    std::unique_ptr<CADORecordset> recordset;
    std::vector<std::string> columnNames;
    bool readByName = false;
    int32_t columnIndex = 0;
    int32_t columnCount = -1;
    bool firstRecordPending = false;
    std::string currentValue;
};
