#pragma once
#include "ado/AdoRecords.h"

#include <cstdint>
#include <string>

class CADODatabase;

// The ADO recordset of the flat-file readers and writers: the records of one table,
// sheet or range of a CADODatabase, with a current record. Field texts follow ADO:
// NULL or empty gives "", numbers their shortest exact decimal form.
class CADORecordset {
public:
    enum OpenMode { openUnknown = 0, openQuery = 1, openTable = 2, openStoredProc = 3 };
    // The ADO error numbers that this recordset records.
    static constexpr uint32_t ErrorNoTable = 0x80040E37u;      // the table does not exist
    static constexpr uint32_t ErrorInCommand = 0x80040E14u;   // a statement that cannot run
    static constexpr uint32_t ErrorNotOpen = 0x800A0E78u;     // the object is closed

    CADORecordset() = default;
    explicit CADORecordset(CADODatabase* database) : database(database) {}

    // Closes first. A table name may be bracketed; statements ("select ...") and stored
    // procedures are not run by this provider.
    bool open(const std::string& source, int mode);
    bool isOpen() const { return opened; }
    void close();
    bool isEof() const;
    bool moveFirst();
    bool moveNext();
    int32_t getFieldCount() const;
    bool getFieldText(int32_t index, std::string& text) const;
    bool getFieldText(const std::string& name, std::string& text) const;
    uint32_t getRecordCount() const;
    uint32_t getLastError() const { return lastError; }
    // Writing goes nowhere on this provider: each answers false.
    bool addNew();
    bool setFieldValue(int32_t index, int32_t value);
    bool setFieldValue(int32_t index, double value);
    bool setFieldValue(int32_t index, const std::string& value);
    bool update();

private:
    CADODatabase* database = nullptr;
    kel::ado::Records records;
    size_t current = 0;
    bool opened = false;
    uint32_t lastError = 0;
};
