#pragma once
#include "ado/AdoRecords.h"

#include <cstdint>
#include <memory>
#include <string>

// The ADO connection of the flat-file readers and writers. This platform's provider
// reads Access databases (Jet and ACE) and Excel workbooks (.xls and .xlsx, told
// apart by their content) named by "Data Source" of the connection string; a
// workbook needs the "Extended Properties" of Excel, whose HDR says whether a sheet's
// first row holds the column names. It writes neither: a connection asked to write
// does not open, and no statement runs.
class CADODatabase {
public:
    enum ConnectMode { connectModeRead = 1, connectModeReadWrite = 3 };

    CADODatabase() = default;
    ~CADODatabase() = default;
    CADODatabase(const CADODatabase&) = delete;
    CADODatabase& operator=(const CADODatabase&) = delete;

    void setConnectionMode(ConnectMode mode) { connectMode = mode; }
    // Closes an open connection first; false with the reason in getLastErrorString.
    bool open(const std::string& connectionString, const std::string& user, const std::string& password);
    bool isOpen() const { return opened; }
    void close();
    // False: this provider runs no statement.
    bool execute(const std::string& sql);
    const std::string& getLastErrorString() const { return lastError; }
    const std::string& getConnectionString() const { return connectionString; }

    // The records of a table, sheet or range of the open source.
    bool readTable(const std::string& name, kel::ado::Records& records, std::string& error) const;

private:
    enum class Kind { Access, Excel };

    std::string connectionString;
    std::string lastError;
    ConnectMode connectMode = connectModeRead;
    bool opened = false;
    Kind kind = Kind::Access;
    bool header = true;
    std::string dataSource;
    std::shared_ptr<kel::ado::Workbook> workbook;
};
