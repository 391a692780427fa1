#pragma once
#include "sql/SqlDatabase.h"

#include <string>

struct sqlite3;

// The SQLite back end of SqlDatabase: one connection handle, opened by the
// constructor and given the system's SQL functions.
class Sqlite3Context : public SqlDatabase {
public:
    // Opens the file when the name is not empty; throws SqlDatabaseOpenException.
    explicit Sqlite3Context(const std::string& fileName);
    explicit Sqlite3Context(const std::u16string& fileName);
    ~Sqlite3Context() override;

    using SqlDatabase::stdReadBlob;
    using SqlDatabase::stdWriteBlob;

    bool close() override;
    std::string escapeString(std::string text) override;
    std::string version() override;

    // The UTF-8 file name; empty for a connection made from a UTF-16 name.
    std::string getdbName() const { return m_name; }

    // Statement text as shown in messages: pieces of 40 characters, each ended by "\n".
    static std::string shownStatement(const std::string& sql);

private:
    int stdWriteBlob(std::istream& in, const char* key, long rowKey, std::string table,
                     std::string keyColumn, std::string blobColumn) override;
    int stdReadBlob(std::ostream* out, const char* key, long rowKey, std::string table,
                    std::string keyColumn, std::string blobColumn) override;
    void open() override;
    bool query(const std::string& sql, SqlResult* result) override;
    bool query(const std::string& sql) override;
    SqlRow* getNextRow(SqlResult* result) override;
    int getColumnsCount(SqlResult* result) override;
    void finalize(SqlResult* result) override;

    void openWide();
    void afterOpen(int rc);

    sqlite3* m_db = nullptr;
    std::string m_name;
    std::u16string m_wideName;
};
