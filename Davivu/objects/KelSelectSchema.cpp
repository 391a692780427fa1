#include "objects/KelSelectSchema.h"

#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "util/SqlIdentifier.h"

#include <exception>

void KelSelectSchema::setDB(SqlDatabase* database)
{
    db = database;
}

std::vector<std::string> KelSelectSchema::getTables(std::vector<std::string> prefixes)
{
    std::vector<std::string> tables;
    try {
        if (!db)
            throw SqlDatabaseOpenException("No database open.");
        std::string sql = "SELECT name FROM sqlite_master WHERE type = 'table'";
        if (!prefixes.empty()) {
            sql += " AND (";
            for (size_t i = 0; i < prefixes.size(); ++i) {
                if (i)
                    sql += " OR ";
                sql += "name LIKE '" + db->escapeString(prefixes[i]) + "%'";
            }
            sql += ")";
        }
        sql += ";";
        SqlQuery query(db);
        SqlResult result;
        query(sql, &result);
        while (!result.empty())
            tables.push_back(result.fetch());
    } catch (const std::exception&) {
    }
    return tables;
}

namespace {

std::string upperCase(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

} // namespace

std::vector<std::pair<std::string, std::string>> KelSelectSchema::getTableSchema(std::string table,
                                                                                std::vector<std::string>* defaults)
{
    std::vector<std::pair<std::string, std::string>> columns;
    try {
        if (!db)
            throw SqlDatabaseOpenException("No database open.");
        SqlQuery query(db);
        SqlResult result;
        query("PRAGMA table_info(" + kel::sqlIdentifier(table) + ");", &result);
        while (!result.empty()) {
            result.fetch();  // column number
            std::string name = result.fetch();
            std::string type = upperCase(result.fetch());
            result.fetch();  // not-null flag
            std::string defaultValue = result.fetch();
            result.fetch();  // primary-key position
            if (defaults)
                defaults->push_back(std::move(defaultValue));
            columns.emplace_back(std::move(name), std::move(type));
        }
    } catch (const std::exception&) {
    }
    return columns;
}
