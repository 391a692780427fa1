#pragma once
#include "objects/ScriptObject.h"
#include "sql/KelSqlDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace kel::odbc {
class Connection;
class Transaction;
}

// The connection to an ODBC data source: an Access file or a server database, from
// a driver of the driver manager and a few settings. Statements that fail throw
// kel::odbc::Error. Names handed to the operations are written as bracketed
// identifiers; the values of the connection string are braced when they hold a
// character that would end them.
class OdbcConnection : public KelSqlDriver {
public:
    OdbcConnection();
    // Applies the sheet, which connects.
    explicit OdbcConnection(ScriptObject sheet);
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // Nothing of a connection is streamed.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    void execute(std::string statement) override;
    // Runs the statement with the values bound to its "?" markers in order: numbers
    // (long, double, 64-bit) as doubles, any other kind as its text.
    void execute(std::string statement, const std::vector<KelValue>& values);
    // Opens a transaction; one that is already open goes on inside the new one.
    void begin() override;
    // Commits the open transaction; nothing without one.
    void commit() override;
    std::unique_ptr<KelSqlResult> query(std::string statement) override;
    // False on any failure.
    bool tableExist(std::string table) override;
    bool variableExist(std::string table, std::string column) override;
    std::string getSqlVariableCreate(KelSchema::field field, bool autoIncrement,
                                     bool primaryKey) override;
    // What was gathered before a failure.
    std::vector<std::string> getAvailableTables() override;
    // Types "DOUBLE", "INTEGER" or "TEXT" by the ODBC data type; defaults as the
    // driver reports them ("" for none).
    std::vector<std::string> getTableSchema(std::string table, std::vector<std::string>* types,
                                            std::vector<std::string>* defaults) override;
    // columns: names separated by commas, each written as an identifier.
    bool createIndex(std::string indexName, std::string columns, std::string table,
                     bool unique) override;
    // Adds the column and fills the existing rows: a text default as the text, a
    // numeric field with its missing value.
    void alterTableAdd(std::string table, KelSchema::field field) override;
    void renameTable(std::string oldName, std::string newName) override;
    // Bytes are not carried over ODBC: nothing is written, "" is read.
    void updateBlob(const std::string& data, std::string column, std::string table, int32_t id,
                    std::string idColumn) override;
    std::string getBlob(std::string column, std::string table, int32_t id,
                        std::string idColumn) override;
    // False with "Connection error: " and the driver's text.
    bool testConnection(std::string* message) override;
    bool isAccessDriver(std::string* file) override;
    // Rows of the last statement; 0 on any failure.
    uint32_t getRecordCount() override;
    std::string getDbName() override;

    // The first instance made; with a connection, makes that one the master.
    static OdbcConnection* getMaster(OdbcConnection* instance = nullptr);

    // The index of the first Microsoft Access driver; -1 without one.
    int32_t getAccessDriver();
    // The "Database Connection Properties" sheet holding the current settings.
    ScriptObject getProperties();
    void setProperties(ScriptObject sheet);
    // Stores the settings and reconnects (see the source for the connection string).
    void setProperties(int32_t driverIndex, std::string file, std::string server, std::string database,
                       int32_t authentication, std::string user, std::string password);
    std::string getFileName();
    // Connects to the file with the other settings unchanged.
    void setFileName(std::string file);

    const std::string& getConnectionString() const { return connectionString; }
    int32_t getDriverIndex() const { return driverIndex; }

protected:
    std::vector<std::string> getAvailableDrivers();

private:
    void init();

    int32_t driverIndex = 0;
    std::string connectionString;
    std::string user;
    std::string password;
    std::string database;
    std::string server;
    int32_t authentication = 0;
    bool rememberPassword = true;
    std::string fileName;
    std::unique_ptr<kel::odbc::Transaction> transaction;
    std::unique_ptr<kel::odbc::Connection> connection;

    static OdbcConnection* master;
};
