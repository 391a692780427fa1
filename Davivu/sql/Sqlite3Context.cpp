#include "sql/Sqlite3Context.h"

#include "sql/FunctionDavivu.h"
#include "sql/SqlFunctions.h"
#include "sql/SqlResult.h"
#include "sql/SqlRow.h"

#include <sqlite3.h>

#include <istream>
#include <iterator>
#include <ostream>

namespace {

// Identifiers built into statement text are bracket-quoted.
std::string bracketQuoted(const std::string& name)
{
    std::string out = "[";
    for (char c : name) {
        out += c;
        if (c == ']')
            out += ']';
    }
    out += ']';
    return out;
}

sqlite3_stmt* statementOf(SqlResult* result)
{
    return result ? static_cast<sqlite3_stmt*>(result->getInfo()) : nullptr;
}

std::string readAll(std::istream& in)
{
    in.clear();
    in.seekg(0, std::ios::beg);
    in.clear();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A schema change seen at finalize asks for the statement to be compiled again.
constexpr int kSchemaRetries = 3;

} // namespace

Sqlite3Context::Sqlite3Context(const std::string& fileName)
    : m_name(fileName)
{
    if (!m_name.empty())
        open();
}

Sqlite3Context::Sqlite3Context(const std::u16string& fileName)
    : m_wideName(fileName)
{
    if (!m_wideName.empty())
        openWide();
}

Sqlite3Context::~Sqlite3Context()
{
    close();
}

void Sqlite3Context::open()
{
    if (m_db)
        return;
    afterOpen(sqlite3_open(m_name.c_str(), &m_db));
}

void Sqlite3Context::openWide()
{
    if (m_db)
        return;
    afterOpen(sqlite3_open16(m_wideName.c_str(), &m_db));
}

void Sqlite3Context::afterOpen(int rc)
{
    if (rc != SQLITE_OK) {
        const std::string message = std::string("Failed to open database: ")
            + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        close();
        throw SqlDatabaseOpenException(message);
    }
    registerSqlFunctions(m_db);
}

bool Sqlite3Context::close()
{
    if (!m_db)
        return true;
    // Statements still held by results keep the handle alive until they are finalized.
    const int rc = sqlite3_close_v2(m_db);
    m_db = nullptr;
    return rc == SQLITE_OK;
}

std::string Sqlite3Context::escapeString(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

std::string Sqlite3Context::version()
{
    return std::string("SQLite ") + sqlite3_libversion();
}

std::string Sqlite3Context::shownStatement(const std::string& sql)
{
    // Counted in UTF-8 characters so that no character is cut in two.
    std::string out;
    size_t count = 0;
    size_t total = 0;
    for (unsigned char c : sql)
        if ((c & 0xC0) != 0x80)
            ++total;
    if (total <= 40)
        return sql;
    for (size_t i = 0; i < sql.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if ((c & 0xC0) != 0x80) {
            if (count == 40) {
                out += '\n';
                count = 0;
            }
            ++count;
        }
        out += sql[i];
    }
    out += '\n';
    return out;
}

bool Sqlite3Context::query(const std::string& sql, SqlResult* result)
{
    FunctionDavivu::setCurrentStatement(sql);
    if (sqlite3_stmt* held = statementOf(result)) {
        sqlite3_finalize(held);
        result->setInfo(nullptr);
    }
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = "Bad SQL statement: " + shownStatement(sql)
            + "\nSqlite3 message: " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
        sqlite3_finalize(statement);
        throw SqlDatabaseBadStatementException(message);
    }
    if (result) {
        result->setInfo(statement);
        result->setDB(this);
    } else {
        sqlite3_finalize(statement);
    }
    return true;
}

bool Sqlite3Context::query(const std::string& sql)
{
    FunctionDavivu::setCurrentStatement(sql);
    const char* rest = sql.c_str();
    while (*rest) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(m_db, rest, -1, &statement, &tail);
        if (rc != SQLITE_OK) {
            const std::string message = "Bad SQL statement: " + shownStatement(rest)
                + "\nSqlite3 message: " + (m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc));
            sqlite3_finalize(statement);
            throw SqlDatabaseBadStatementException(message);
        }
        if (statement == nullptr)
            break; // only blanks or comments are left
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            const std::string message = "A record set is returned by: " + shownStatement(rest)
                + "\nCall query( sql, result )." + sqlite3_errmsg(m_db);
            sqlite3_finalize(statement);
            throw SqlDatabaseBadStatementException(message);
        }
        if (rc != SQLITE_DONE && rc != SQLITE_OK) {
            const std::string message = "An error has occured when processing: "
                + shownStatement(rest) + "\nSqlite3 message: " + sqlite3_errmsg(m_db);
            sqlite3_finalize(statement);
            statement = nullptr;
            sqlite3_prepare_v2(m_db, rest, -1, &statement, &tail);
            rc = statement ? sqlite3_step(statement) : SQLITE_MISUSE;
            if (rc != SQLITE_DONE && rc != SQLITE_OK) {
                sqlite3_finalize(statement);
                throw SqlDatabaseBadStatementException(message);
            }
        }
        sqlite3_finalize(statement);
        rest = tail;
    }
    return true;
}

SqlRow* Sqlite3Context::getNextRow(SqlResult* result)
{
    sqlite3_stmt* statement = statementOf(result);
    if (!statement)
        return nullptr;
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_ROW) {
        // Anything but the end of the data (busy, misuse, I/O, ...) is an error.
        const std::string message = rc == SQLITE_DONE ? std::string()
            : std::string(sqlite3_errmsg(sqlite3_db_handle(statement)));
        sqlite3_finalize(statement);
        result->setInfo(nullptr);
        if (rc != SQLITE_DONE)
            throw SqlDatabaseBadStatementException("Execution error: \nSqlite3 message: " + message);
        return nullptr;
    }
    const int count = sqlite3_column_count(statement);
    auto* row = new SqlRow(count);
    for (int i = 0; i < count; ++i) {
        if (sqlite3_column_type(statement, i) == SQLITE_NULL) {
            row->add("<NULL>");
        } else {
            // Sized by the column's byte count: blobs may hold NUL bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            const int bytes = sqlite3_column_bytes(statement, i);
            row->add(text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
        }
    }
    return row;
}

int Sqlite3Context::getColumnsCount(SqlResult* result)
{
    sqlite3_stmt* statement = statementOf(result);
    return statement ? sqlite3_column_count(statement) : 0;
}

void Sqlite3Context::finalize(SqlResult* result)
{
    if (sqlite3_stmt* statement = statementOf(result)) {
        sqlite3_finalize(statement);
        result->setInfo(nullptr);
    }
}

int Sqlite3Context::stdWriteBlob(std::istream& in, const char* key, long rowKey,
                                 std::string table, std::string keyColumn, std::string blobColumn)
{
    if (!m_db)
        return SQLITE_MISUSE;
    const std::string sql = "UPDATE " + bracketQuoted(table) + " SET " + bracketQuoted(blobColumn)
        + "=? WHERE " + bracketQuoted(keyColumn) + "=?";
    const std::string data = readAll(in);
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < kSchemaRetries; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        // A value the connection refuses (longer than its length limit) is a failure,
        // not a NULL written in its place.
        rc = sqlite3_bind_blob64(statement, 1, data.data(), data.size(), SQLITE_STATIC);
        if (rc == SQLITE_OK)
            rc = key ? sqlite3_bind_text(statement, 2, key, -1, SQLITE_TRANSIENT)
                     : sqlite3_bind_int64(statement, 2, rowKey);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(statement);
            return rc;
        }
        sqlite3_step(statement);
        rc = sqlite3_finalize(statement);
        if (rc != SQLITE_SCHEMA)
            break;
    }
    return rc;
}

int Sqlite3Context::stdReadBlob(std::ostream* out, const char* key, long rowKey,
                                std::string table, std::string keyColumn, std::string blobColumn)
{
    if (!m_db)
        return SQLITE_MISUSE;
    const std::string sql = "SELECT " + bracketQuoted(blobColumn) + " FROM " + bracketQuoted(table)
        + " WHERE " + bracketQuoted(keyColumn) + " = ?";
    int rc = SQLITE_OK;
    std::string blob;
    for (int attempt = 0; attempt < kSchemaRetries; ++attempt) {
        sqlite3_stmt* statement = nullptr;
        rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &statement, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        if (key)
            sqlite3_bind_text(statement, 1, key, -1, SQLITE_TRANSIENT);
        else
            sqlite3_bind_int64(statement, 1, rowKey);
        blob.clear();
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const void* bytes = sqlite3_column_blob(statement, 0);
            const int size = sqlite3_column_bytes(statement, 0);
            if (bytes && size > 0)
                blob.assign(static_cast<const char*>(bytes), static_cast<size_t>(size));
        }
        rc = sqlite3_finalize(statement);
        if (rc != SQLITE_SCHEMA)
            break;
    }
    if (rc == SQLITE_OK && out && !blob.empty())
        out->write(blob.data(), static_cast<std::streamsize>(blob.size()));
    return rc;
}
