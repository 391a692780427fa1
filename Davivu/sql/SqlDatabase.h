#pragma once
#include <iosfwd>
#include <stdexcept>
#include <string>

class SqlResult;
class SqlRow;

// Failures of the SQL layer. Each keeps only its message.
class SqlDatabaseOpenException : public std::runtime_error {
public:
    explicit SqlDatabaseOpenException(const std::string& message = "Failed to open database")
        : std::runtime_error(message) {}
};

class SqlDatabaseBadStatementException : public std::runtime_error {
public:
    explicit SqlDatabaseBadStatementException(const std::string& message = "Bad SQL statement")
        : std::runtime_error(message) {}
};

class SqlDatabaseIncompleteSqlException : public std::runtime_error {
public:
    explicit SqlDatabaseIncompleteSqlException(const std::string& message = "Incomplete SQL statement")
        : std::runtime_error(message) {}
};

class SqlDatabaseUnknownException : public std::runtime_error {
public:
    explicit SqlDatabaseUnknownException(const std::string& message = "Unknown error")
        : std::runtime_error(message) {}
};

// The abstract connection to a database. Lent by pointer, never copied.
// Statements go through SqlQuery and rows are read through SqlResult; blobs are
// stored in and loaded from a column addressed by a key column and a key.
class SqlDatabase {
public:
    // The connection parameters are not kept; the only back end passes the defaults.
    SqlDatabase(const std::string& database = "", const std::string& user = "",
                const std::string& password = "", const std::string& host = "localhost",
                int port = 0, const std::string& socket = "", unsigned long flags = 0);
    virtual ~SqlDatabase();

    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    virtual bool close() = 0;
    // The text with every apostrophe doubled, for use inside single quotes.
    virtual std::string escapeString(std::string text) = 0;
    virtual std::string version() = 0;

    // Blob operations: true when the engine reported success. A key without a row
    // writes nothing and reads nothing, and still succeeds. Never throw.
    bool stdWriteBlob(std::istream& in, std::string key, std::string table,
                      std::string keyColumn, std::string blobColumn);
    bool stdWriteBlob(std::istream& in, long rowKey, std::string table,
                      std::string keyColumn, std::string blobColumn);
    bool stdReadBlob(std::ostream* out, std::string key, std::string table,
                     std::string keyColumn, std::string blobColumn);
    bool stdReadBlob(std::ostream* out, long rowKey, std::string table,
                     std::string keyColumn, std::string blobColumn);
    bool writeBlob(const void* data, long size, std::string key, std::string table,
                   std::string keyColumn, std::string blobColumn);
    bool writeBlob(const void* data, long size, long rowKey, std::string table,
                   std::string keyColumn, std::string blobColumn);
    // Copies at most capacity bytes of the blob; no terminator is added.
    bool readBlob(void* buffer, long capacity, std::string key, std::string table,
                  std::string keyColumn, std::string blobColumn);
    bool readBlob(void* buffer, long capacity, long rowKey, std::string table,
                  std::string keyColumn, std::string blobColumn);

protected:
    // Both return an engine result code; a null key addresses the row key.
    virtual int stdWriteBlob(std::istream& in, const char* key, long rowKey, std::string table,
                             std::string keyColumn, std::string blobColumn) = 0;
    virtual int stdReadBlob(std::ostream* out, const char* key, long rowKey, std::string table,
                            std::string keyColumn, std::string blobColumn) = 0;

private:
    friend class SqlQuery;
    friend class SqlResult;

    virtual void open() = 0;
    virtual bool query(const std::string& sql, SqlResult* result) = 0;
    virtual bool query(const std::string& sql) = 0;
    virtual SqlRow* getNextRow(SqlResult* result) = 0;
    virtual int getColumnsCount(SqlResult* result) = 0;
    virtual void finalize(SqlResult* result) = 0;
};
