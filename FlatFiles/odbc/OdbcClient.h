#pragma once
// A thin owner of the handles of the ODBC driver manager: connections, statements
// with their rows, catalog searches and transactions. Failures throw kel::odbc::Error
// with the diagnostic records of the handle that failed.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kel::odbc {

class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement;

// A value bound to a parameter marker: NULL, a number or a text.
struct Parameter {
    enum Kind { Null, Number, Text };
    Kind kind = Null;
    double number = 0.0;
    std::string text;
};

// The rows of one statement. It stands before the first row; next fetches the row
// and keeps its values, so columns can be read in any order and more than once.
class Result {
public:
    Result() = default;

    // True when a row was reached; false once the rows are exhausted.
    bool next();
    int16_t columns() const;
    const std::string& columnName(int16_t column) const;
    // The index of the column of that name (exactly, then without regard to case); -1.
    int16_t find(const std::string& name) const;
    // The value of the current row's column; no value for NULL. Throws for a column
    // out of range or without a current row.
    const std::optional<std::string>& value(int16_t column) const;
    // The text of the column; throws for NULL.
    const std::string& text(int16_t column) const;
    double number(int16_t column) const;
    int64_t integer(int16_t column) const;

private:
    friend class Connection;
    explicit Result(std::shared_ptr<Statement> statement);

    std::shared_ptr<Statement> statement;
    std::vector<std::string> names;
    std::vector<std::optional<std::string>> row;
    bool onRow = false;
};

class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Closes an open connection first.
    void connect(const std::string& connectionString);
    void disconnect();
    bool connected() const;

    void execute(const std::string& sql);
    // Runs the statement with the values bound to its "?" markers in order. The
    // statement stays prepared while the next call brings the same text.
    void execute(const std::string& sql, const std::vector<Parameter>& parameters);
    Result query(const std::string& sql);
    // Catalog searches; an empty text places no restriction.
    Result tables(const std::string& table, const std::string& tableType);
    Result columns(const std::string& table, const std::string& column);

    // Manual commit while a transaction is open.
    void beginTransaction();
    void endTransaction(bool commit);

    void* handle() const { return dbc; }

private:
    std::shared_ptr<Statement> newStatement();

    std::shared_ptr<void> environment;
    void* dbc = nullptr;
    std::shared_ptr<Statement> prepared;
    std::string preparedSql;
    bool open = false;
};

// A transaction of a connection: rolled back when destroyed without commit.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& connection;
    bool done = false;
};

// "{value}" with every "}" doubled when the value holds ";", "{", "}" or begins or
// ends with a blank; the value as it is otherwise.
std::string attributeValue(const std::string& value);

} // namespace kel::odbc
