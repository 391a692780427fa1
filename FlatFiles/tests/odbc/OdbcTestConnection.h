#pragma once
// A connection through the SQLite ODBC driver to a database file of a temporary
// folder, and a direct SQLite look at the same file.
#include "FlatFileTestSupport.h"
#include "sql/OdbcConnection.h"
#include "sql/OdbcInstallation.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace flatfiles::test {

class SqliteOdbcDatabase {
public:
    SqliteOdbcDatabase() { installOdbcDrivers(); }

    // A connection to the file through the SQLite ODBC driver.
    void connect(OdbcConnection& connection) const
    {
        connection.setProperties(kSqliteOdbcDriver, "", "local", path, 0, "", "");
    }

    // The rows of a statement run by SQLite itself, each row's columns joined by "|"
    // (NULL as "<null>", real numbers with "%.17g").
    std::vector<std::string> rows(const std::string& sql) const
    {
        std::vector<std::string> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            ADD_FAILURE() << "cannot open " << path;
            return out;
        }
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db) << " in " << sql;
        } else {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    if (i)
                        row += "|";
                    if (sqlite3_column_type(statement, i) == SQLITE_FLOAT) {
                        char number[64];
                        std::snprintf(number, sizeof number, "%.17g", sqlite3_column_double(statement, i));
                        row += number;
                        continue;
                    }
                    const unsigned char* text = sqlite3_column_text(statement, i);
                    row += text ? reinterpret_cast<const char*>(text) : "<null>";
                }
                out.push_back(row);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }

    std::string value(const std::string& sql) const
    {
        std::vector<std::string> all = rows(sql);
        return all.empty() ? std::string("<no row>") : all.front();
    }

    TempDir dir;
    std::string path = dir / "odbc.db";
};

} // namespace flatfiles::test
