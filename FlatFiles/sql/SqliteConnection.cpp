#include "sql/SqliteConnection.h"

#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"
#include "sql/Sqlite3Context.h"
#include "sql/SqliteResults.h"

#include <sqlite3.h>

#include <cstdio>
#include <exception>
#include <sstream>

namespace {

// Prepares the statement into the result and binds the texts to its parameters;
// the rows are stepped when the result is read.
void prepare(SqlDatabase* database, const std::string& sql, SqlResult& result,
             std::initializer_list<std::string> values)
{
    SqlQuery query(database);
    query(sql, &result);
    auto* statement = static_cast<sqlite3_stmt*>(result.getInfo());
    int index = 1;
    for (const std::string& value : values)
        sqlite3_bind_text(statement, index++, value.c_str(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT);
}

std::string formatNumber(double value)
{
    char text[512];
    std::snprintf(text, sizeof text, "%f", value);
    return text;
}

// The text of a default value as SQLite keeps it: a quoted literal loses its quotes
// and the doubling of the quotes inside it.
std::string unquoteDefault(const std::string& text)
{
    if (text.size() >= 2 && (text.front() == '\'' || text.front() == '"')
        && text.back() == text.front()) {
        const char quote = text.front();
        std::string plain;
        for (size_t i = 1; i + 1 < text.size(); ++i) {
            plain += text[i];
            if (text[i] == quote && text[i + 1] == quote)
                ++i;
        }
        return plain;
    }
    return text;
}

} // namespace

SqliteConnection::SqliteConnection(SqlDatabase* database)
    : database(database)
{
    type = TYPE_SQLITE;
    connected = database != nullptr;
}

SqliteConnection::SqliteConnection(std::unique_ptr<SqlDatabase> owned)
    : database(owned.get()), ownedDatabase(std::move(owned))
{
    type = TYPE_SQLITE;
    connected = database != nullptr;
}

SqliteConnection::SqliteConnection(SqliteConnection&& other)
    : KelSqlDriver(std::move(other)), database(other.database),
      ownedDatabase(std::move(other.ownedDatabase))
{
    other.database = nullptr;
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other)
{
    if (this != &other) {
        KelSqlDriver::operator=(std::move(other));
        ownedDatabase = std::move(other.ownedDatabase);  // deletes the one owned before
        database = other.database;
        other.database = nullptr;
    }
    return *this;
}

SqliteConnection::~SqliteConnection() = default;

KelStream* SqliteConnection::createInstance() const
{
    return new SqliteConnection(database);
}

void SqliteConnection::serialize(std::iostream*, bool, bool)
{
}

void SqliteConnection::requireDatabase() const
{
    if (!database)
        throw SqlDatabaseOpenException("No database connection open.");
}

void SqliteConnection::execute(std::string statement)
{
    requireDatabase();
    lastStatement = statement;
    SqlQuery query(database);
    query(statement);
}

void SqliteConnection::begin()
{
    execute("BEGIN;");
}

void SqliteConnection::commit()
{
    execute("COMMIT;");
}

std::unique_ptr<KelSqlResult> SqliteConnection::query(std::string statement)
{
    requireDatabase();
    lastStatement = statement;
    auto result = std::make_unique<SqlResult>();
    SqlQuery query(database);
    query(statement, result.get());
    return std::make_unique<SqliteResults>(std::move(result));
}

bool SqliteConnection::tableExist(std::string table)
{
    requireDatabase();
    SqlResult result;
    prepare(database, "SELECT name FROM sqlite_master WHERE name = ? COLLATE NOCASE;", result,
            {table});
    return !result.empty();
}

bool SqliteConnection::variableExist(std::string table, std::string column)
{
    try {
        requireDatabase();
        SqlResult result;
        prepare(database, "SELECT name FROM pragma_table_info(?);", result, {table});
        while (!result.empty())
            if (result.fetchString() == column)
                return true;
    } catch (const std::exception&) {
    }
    return false;
}

std::string SqliteConnection::getSqlVariableCreate(KelSchema::field field, bool autoIncrement,
                                                   bool primaryKey)
{
    std::string definition = quoteName(field.name);
    if (autoIncrement && primaryKey)
        return definition + " INTEGER PRIMARY KEY AUTOINCREMENT";
    const KelValue& value = field.defaultValue;
    if (value.isDouble())
        definition += " REAL DEFAULT " + formatNumber(value.getNumber());
    else if (value.isBool() || value.isLong())
        definition += " INTEGER DEFAULT " + formatNumber(value.getNumber());
    else if (field.isBlob)
        definition += " BLOB ";
    else if (value.isString())
        definition += " TEXT DEFAULT " + quoteText(value.getStringValue());
    if (primaryKey)
        definition += " PRIMARY KEY";
    return definition;
}

std::vector<std::string> SqliteConnection::getAvailableTables()
{
    std::vector<std::string> logTables;
    std::vector<std::string> others;
    // A catalog question: a failure ends the list with the names gathered so far.
    try {
        auto result = query("SELECT name FROM sqlite_master WHERE type='table'");
        while (result->getNext()) {
            std::string name = result->fetchString();
            (name.compare(0, 4, "Log_") == 0 ? logTables : others).push_back(std::move(name));
        }
    } catch (const std::exception&) {
    }
    logTables.insert(logTables.end(), others.begin(), others.end());
    return logTables;
}

std::vector<std::string> SqliteConnection::getTableSchema(std::string table,
                                                          std::vector<std::string>* types,
                                                          std::vector<std::string>* defaults)
{
    std::vector<std::string> names;
    if (!database)
        return names;
    try {
        SqlResult result;
        prepare(database, "SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?);",
                result, {table});
        while (!result.empty()) {
            result.skip(1);
            std::string name = result.fetchString();
            std::string declared = result.fetchString();
            for (char& c : declared)
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 'a' + 'A');
            result.skip(1);
            std::string value = result.fetchString();
            result.skip(1);
            if (defaults)
                defaults->push_back(unquoteDefault(value));
            names.push_back(std::move(name));
            if (types)
                types->push_back(std::move(declared));
        }
    } catch (const std::exception&) {
    }
    return names;
}

bool SqliteConnection::createIndex(std::string indexName, std::string columns, std::string table,
                                   bool unique)
{
    // Every name of the list is bracketed on its own.
    std::string list;
    std::stringstream names(columns);
    for (std::string name; std::getline(names, name, ',');) {
        const size_t first = name.find_first_not_of(" \t");
        const size_t last = name.find_last_not_of(" \t");
        name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
        list += (list.empty() ? "" : ",") + quoteName(name);
    }
    try {
        execute(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS "
                + quoteName(indexName) + " ON " + quoteName(table) + "(" + list + ");");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void SqliteConnection::alterTableAdd(std::string table, KelSchema::field field)
{
    execute("ALTER TABLE " + quoteName(table) + " ADD "
            + getSqlVariableCreate(std::move(field), false, false));
}

void SqliteConnection::renameTable(std::string oldName, std::string newName)
{
    execute("ALTER TABLE " + quoteName(oldName) + "  RENAME TO " + quoteName(newName));
}

void SqliteConnection::updateBlob(const std::string& data, std::string column, std::string table,
                                  int32_t id, std::string idColumn)
{
    if (!database)
        return;
    std::istringstream in(data);
    database->stdWriteBlob(in, static_cast<long>(id), table, idColumn, column);
}

std::string SqliteConnection::getBlob(std::string column, std::string table, int32_t id,
                                      std::string idColumn)
{
    if (!database)
        return std::string();
    std::ostringstream out;
    database->stdReadBlob(&out, static_cast<long>(id), table, idColumn, column);
    return out.str();
}

bool SqliteConnection::testConnection(std::string* message)
{
    if (!database) {
        if (message)
            *message = "Database file empty";
        return false;
    }
    try {
        SqlResult result;
        SqlQuery query(database);
        query("SELECT COUNT(*) FROM sqlite_master", &result);
        result.fetch();
        return true;
    } catch (const std::exception&) {
        if (message)
            *message = "Not a Sqlite database";
        return false;
    }
}

uint32_t SqliteConnection::getRecordCount()
{
    const std::string statement = recordCountStatement();
    if (statement.empty() || !database)
        return 0;
    try {
        SqlResult result;
        SqlQuery query(database);
        query(statement, &result);
        if (result.empty())
            return 0;
        const long long count = result.fetchLongLong();
        return count > 0 ? static_cast<uint32_t>(count) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string SqliteConnection::getDbName()
{
    if (auto* context = dynamic_cast<Sqlite3Context*>(database))
        return context->getdbName();
    return std::string();
}
