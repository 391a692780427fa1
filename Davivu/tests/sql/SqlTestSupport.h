#pragma once
// A project database in a temporary file, removed when the test ends, with helpers
// that read single values back through the SQL layer.
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace kel::test {

inline std::filesystem::path uniqueTempPath(const std::string& suffix)
{
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path()
        / ("kel-sql-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + suffix);
}

class TempDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = uniqueTempPath(".kqmd");
        db = std::make_unique<Sqlite3Context>(path.string());
    }

    void TearDown() override
    {
        db.reset();
        std::filesystem::remove(path);
    }

    void exec(const std::string& sql)
    {
        SqlQuery query(*db);
        query(sql);
    }

    // The first column of the first row, as text.
    std::string value(const std::string& sql)
    {
        SqlQuery query(*db);
        SqlResult result;
        query(sql, &result);
        return result.fetch();
    }

    // The SQL error of a statement that is to fail while rows are read.
    std::string failure(const std::string& sql)
    {
        try {
            value(sql);
        } catch (const SqlDatabaseBadStatementException& e) {
            const std::string prefix = "Execution error: \nSqlite3 message: ";
            const std::string what = e.what();
            return what.rfind(prefix, 0) == 0 ? what.substr(prefix.size()) : what;
        }
        return "(no error)";
    }

    std::filesystem::path path;
    std::unique_ptr<Sqlite3Context> db;
};

} // namespace kel::test
