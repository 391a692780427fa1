#pragma once
// A project database in a temporary file, removed at the end of the test.
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"

#include "FlatFileTestSupport.h"

#include <memory>
#include <string>

namespace flatfiles::test {

class ProjectDatabase {
public:
    ProjectDatabase() : path(dir / "project.kqmd"), db(std::make_unique<Sqlite3Context>(path)) {}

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

    TempDir dir;
    std::string path;
    std::unique_ptr<Sqlite3Context> db;
};

} // namespace flatfiles::test
