#pragma once
#include <string>
#include <utility>
#include <vector>

class SqlDatabase;

// Reads what an SQLite database holds: its table names and the columns of a table.
// Never changes the database, never throws: a failure ends the reading and the
// caller gets what was read before it.
class KelSelectSchema {
public:
    KelSelectSchema() = default;
    ~KelSelectSchema() = default;
    KelSelectSchema(const KelSelectSchema&) = default;
    KelSelectSchema& operator=(const KelSelectSchema&) = default;

    // The connection stays its lender's; null is allowed.
    void setDB(SqlDatabase* db);
    // Table names in the order the catalogue lists them; with prefixes, only the
    // names that begin with one of them (LIKE matching: ASCII case ignored, "_" and
    // "%" inside a prefix are wildcards).
    std::vector<std::string> getTables(std::vector<std::string> prefixes);
    // (name, declared type in upper case) per column, in column order; defaults, when
    // given, gets each column's default text appended ("<NULL>" for none).
    std::vector<std::pair<std::string, std::string>> getTableSchema(std::string table,
                                                                    std::vector<std::string>* defaults);

private:
    SqlDatabase* db = nullptr;
};
