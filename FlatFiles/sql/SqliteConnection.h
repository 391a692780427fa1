#pragma once
#include "sql/KelSqlDriver.h"

#include <memory>

class SqlDatabase;

// The connection to an SQLite project database, borrowed (the open project) or
// owned (another project file opened for the connection). Names are written as
// quoted identifiers (quoteName) and values compared by the database are bound, so
// that no name or value changes a statement; text defaults are quoted with their
// apostrophes doubled.
class SqliteConnection : public KelSqlDriver {
public:
    // Borrows the database, which must outlive the connection; null gives a
    // connection that is not connected.
    explicit SqliteConnection(SqlDatabase* database);
    explicit SqliteConnection(std::unique_ptr<SqlDatabase> database);
    SqliteConnection(SqliteConnection&& other);
    SqliteConnection& operator=(SqliteConnection&& other);
    ~SqliteConnection() override;

    // A new connection borrowing the same database.
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    // A connection is never streamed.
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // Throw SqlDatabaseOpenException "No database connection open." without a
    // database, and the kernel's exceptions for a failing statement.
    void execute(std::string statement) override;
    void begin() override;
    void commit() override;
    std::unique_ptr<KelSqlResult> query(std::string statement) override;
    // Any schema object of that name, compared without regard to case.
    bool tableExist(std::string table) override;
    // Column names compared exactly; false on any failure.
    bool variableExist(std::string table, std::string column) override;
    std::string getSqlVariableCreate(KelSchema::field field, bool autoIncrement,
                                     bool primaryKey) override;
    // Tables whose names begin with "Log_" first, then the others.
    std::vector<std::string> getAvailableTables() override;
    // Types in upper case; defaults unquoted ("<NULL>" for a column without one).
    std::vector<std::string> getTableSchema(std::string table, std::vector<std::string>* types,
                                            std::vector<std::string>* defaults) override;
    // An existing index of that name is left as it is.
    bool createIndex(std::string indexName, std::string columns, std::string table,
                     bool unique) override;
    void alterTableAdd(std::string table, KelSchema::field field) override;
    void renameTable(std::string oldName, std::string newName) override;
    void updateBlob(const std::string& data, std::string column, std::string table, int32_t id,
                    std::string idColumn) override;
    std::string getBlob(std::string column, std::string table, int32_t id,
                        std::string idColumn) override;
    // False with "Database file empty" or "Not a Sqlite database".
    bool testConnection(std::string* message) override;
    uint32_t getRecordCount() override;
    std::string getDbName() override;

private:
    void requireDatabase() const;

    SqlDatabase* database = nullptr;
    std::unique_ptr<SqlDatabase> ownedDatabase;
};
