#pragma once
#include <sstream>
#include <string>

class SqlDatabase;
class SqlResult;

// Runs SQL on a connection: with a result, the statement is compiled into it and its
// rows are read later; without one, every statement of the text runs at once.
class SqlQuery {
public:
    explicit SqlQuery(SqlDatabase& db) : m_db(&db) {}
    // A null connection is accepted; running a statement then throws.
    explicit SqlQuery(SqlDatabase* db) : m_db(db) {}

    // Throws SqlDatabaseOpenException "No database open." without a connection, and
    // passes on the connection's SqlDatabaseBadStatementException.
    bool operator()(const std::string& sql, SqlResult* result = nullptr);
    bool operator()(std::ostringstream& sql, SqlResult* result = nullptr);

private:
    const std::string& statement() const { return m_statement; }
    void statement(const std::string& sql) { m_statement = sql; }

    SqlDatabase* m_db = nullptr;
    std::string m_statement;
};
