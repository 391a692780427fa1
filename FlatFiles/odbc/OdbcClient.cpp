#include "odbc/OdbcClient.h"

#include <sql.h>
#include <sqlext.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace kel::odbc {

namespace {

// The diagnostic records of a handle, one per line, after the operation's name.
std::string diagnostics(SQLSMALLINT type, SQLHANDLE handle, const char* operation)
{
    std::string text;
    SQLCHAR state[6];
    SQLCHAR message[1024];
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    for (SQLSMALLINT record = 1;
         SQL_SUCCEEDED(SQLGetDiagRec(type, handle, record, state, &native, message, sizeof message, &length));
         ++record) {
        if (!text.empty())
            text += "\n";
        text += reinterpret_cast<const char*>(state);
        text += ": ";
        text += reinterpret_cast<const char*>(message);
    }
    if (text.empty())
        text = std::string(operation) + " failed";
    return text;
}

void check(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE handle, const char* operation)
{
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw Error(diagnostics(type, handle, operation));
}

std::shared_ptr<void> newEnvironment()
{
    SQLHENV env = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        throw Error("Unable to allocate an ODBC environment");
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    return std::shared_ptr<void>(env, [](void* h) { SQLFreeHandle(SQL_HANDLE_ENV, h); });
}

SQLCHAR* sqlText(const std::string& text)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

} // namespace

// A statement handle, shared by the results read from it.
class Statement {
public:
    explicit Statement(SQLHDBC dbc)
    {
        check(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle), SQL_HANDLE_DBC, dbc, "SQLAllocHandle");
    }
    ~Statement() { SQLFreeHandle(SQL_HANDLE_STMT, handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void fail(SQLRETURN rc, const char* operation) const { check(rc, SQL_HANDLE_STMT, handle, operation); }

    SQLHSTMT handle = SQL_NULL_HSTMT;
};

Result::Result(std::shared_ptr<Statement> owner)
    : statement(std::move(owner))
{
    SQLSMALLINT count = 0;
    statement->fail(SQLNumResultCols(statement->handle, &count), "SQLNumResultCols");
    for (SQLSMALLINT i = 1; i <= count; ++i) {
        SQLCHAR name[512];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT dataType = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        statement->fail(SQLDescribeCol(statement->handle, i, name, sizeof name, &nameLength, &dataType,
                                       &size, &digits, &nullable),
                        "SQLDescribeCol");
        names.emplace_back(reinterpret_cast<const char*>(name));
    }
}

bool Result::next()
{
    onRow = false;
    row.clear();
    if (!statement || names.empty())
        return false;
    const SQLRETURN rc = SQLFetch(statement->handle);
    if (rc == SQL_NO_DATA)
        return false;
    statement->fail(rc, "SQLFetch");
    for (SQLUSMALLINT column = 1; column <= names.size(); ++column) {
        // Every value comes as the driver's text, in pieces when it is long.
        std::string value;
        char buffer[4096];
        SQLLEN indicator = 0;
        bool isNull = false;
        for (;;) {
            const SQLRETURN part =
                SQLGetData(statement->handle, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            if (part == SQL_NO_DATA)
                break;
            statement->fail(part, "SQLGetData");
            if (indicator == SQL_NULL_DATA) {
                isNull = true;
                break;
            }
            if (part == SQL_SUCCESS_WITH_INFO
                && (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))) {
                value.append(buffer, sizeof buffer - 1);
                continue;
            }
            value.append(buffer, static_cast<size_t>(indicator));
            break;
        }
        row.push_back(isNull ? std::nullopt : std::optional<std::string>(std::move(value)));
    }
    onRow = true;
    return true;
}

int16_t Result::columns() const
{
    return static_cast<int16_t>(names.size());
}

const std::string& Result::columnName(int16_t column) const
{
    if (column < 0 || column >= columns())
        throw Error("Column index out of range");
    return names[static_cast<size_t>(column)];
}

int16_t Result::find(const std::string& name) const
{
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int16_t>(i);
    for (size_t i = 0; i < names.size(); ++i)
        if (strcasecmp(names[i].c_str(), name.c_str()) == 0)
            return static_cast<int16_t>(i);
    return -1;
}

const std::optional<std::string>& Result::value(int16_t column) const
{
    if (!onRow)
        throw Error("No current row");
    if (column < 0 || column >= columns())
        throw Error("Column index out of range");
    return row[static_cast<size_t>(column)];
}

const std::string& Result::text(int16_t column) const
{
    const std::optional<std::string>& cell = value(column);
    if (!cell)
        throw Error("Null value in column " + names[static_cast<size_t>(column)]);
    return *cell;
}

double Result::number(int16_t column) const
{
    const std::string& cell = text(column);
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(cell.c_str(), &end);
    while (end && (*end == ' ' || *end == '\t'))
        ++end;
    if (cell.empty() || end == cell.c_str() || *end != '\0')
        throw Error("Value is not a number: " + cell);
    return number;
}

int64_t Result::integer(int16_t column) const
{
    const double whole = std::trunc(number(column));
    if (whole < -9.2233720368547758e18 || whole >= 9.2233720368547758e18)
        throw Error("Value out of range: " + text(column));
    // Digits beyond a double's precision are read exactly.
    const std::string& cell = text(column);
    char* end = nullptr;
    const long long exact = std::strtoll(cell.c_str(), &end, 10);
    if (end && *end == '\0')
        return exact;
    return static_cast<int64_t>(whole);
}

Connection::Connection()
    : environment(newEnvironment())
{
    check(SQLAllocHandle(SQL_HANDLE_DBC, environment.get(), &dbc), SQL_HANDLE_ENV, environment.get(),
          "SQLAllocHandle");
}

Connection::~Connection()
{
    disconnect();
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

void Connection::connect(const std::string& connectionString)
{
    disconnect();
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, sqlText(connectionString), SQL_NTS, out, sizeof out,
                                          &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc))
        throw Error(diagnostics(SQL_HANDLE_DBC, dbc, "SQLDriverConnect"));
    open = true;
}

void Connection::disconnect()
{
    prepared.reset();
    preparedSql.clear();
    if (!open)
        return;
    SQLEndTran(SQL_HANDLE_DBC, dbc, SQL_ROLLBACK);
    SQLDisconnect(dbc);
    open = false;
}

bool Connection::connected() const
{
    return open;
}

std::shared_ptr<Statement> Connection::newStatement()
{
    if (!open)
        throw Error("Connection not open");
    return std::make_shared<Statement>(dbc);
}

void Connection::execute(const std::string& sql)
{
    std::shared_ptr<Statement> statement = newStatement();
    statement->fail(SQLExecDirect(statement->handle, sqlText(sql), SQL_NTS), "SQLExecDirect");
}

void Connection::execute(const std::string& sql, const std::vector<Parameter>& parameters)
{
    if (!prepared || preparedSql != sql) {
        prepared.reset();
        preparedSql.clear();
        std::shared_ptr<Statement> statement = newStatement();
        statement->fail(SQLPrepare(statement->handle, sqlText(sql), SQL_NTS), "SQLPrepare");
        prepared = std::move(statement);
        preparedSql = sql;
    }
    SQLHSTMT handle = prepared->handle;
    SQLFreeStmt(handle, SQL_CLOSE);
    SQLFreeStmt(handle, SQL_RESET_PARAMS);
    std::vector<SQLLEN> lengths(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& p = parameters[i];
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        SQLRETURN rc;
        if (p.kind == Parameter::Number) {
            rc = SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                                  const_cast<double*>(&p.number), 0, nullptr);
        } else {
            const bool null = p.kind == Parameter::Null;
            lengths[i] = null ? SQL_NULL_DATA : static_cast<SQLLEN>(p.text.size());
            const SQLULEN size = p.text.empty() ? 1 : p.text.size();
            rc = SQLBindParameter(handle, number, SQL_PARAM_INPUT, SQL_C_CHAR,
                                  size > 255 ? SQL_LONGVARCHAR : SQL_VARCHAR, size, 0,
                                  const_cast<char*>(p.text.c_str()), static_cast<SQLLEN>(p.text.size()),
                                  &lengths[i]);
        }
        prepared->fail(rc, "SQLBindParameter");
    }
    const SQLRETURN rc = SQLExecute(handle);
    SQLFreeStmt(handle, SQL_CLOSE);
    prepared->fail(rc, "SQLExecute");
}

Result Connection::query(const std::string& sql)
{
    std::shared_ptr<Statement> statement = newStatement();
    statement->fail(SQLExecDirect(statement->handle, sqlText(sql), SQL_NTS), "SQLExecDirect");
    return Result(statement);
}

Result Connection::tables(const std::string& table, const std::string& tableType)
{
    std::shared_ptr<Statement> statement = newStatement();
    statement->fail(SQLTables(statement->handle, nullptr, 0, nullptr, 0,
                              table.empty() ? nullptr : sqlText(table), table.empty() ? 0 : SQL_NTS,
                              tableType.empty() ? nullptr : sqlText(tableType),
                              tableType.empty() ? 0 : SQL_NTS),
                    "SQLTables");
    return Result(statement);
}

Result Connection::columns(const std::string& table, const std::string& column)
{
    std::shared_ptr<Statement> statement = newStatement();
    statement->fail(SQLColumns(statement->handle, nullptr, 0, nullptr, 0, sqlText(table), SQL_NTS,
                               column.empty() ? nullptr : sqlText(column), column.empty() ? 0 : SQL_NTS),
                    "SQLColumns");
    return Result(statement);
}

void Connection::beginTransaction()
{
    if (!open)
        throw Error("Connection not open");
    check(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF),
                            SQL_IS_UINTEGER),
          SQL_HANDLE_DBC, dbc, "SQLSetConnectAttr");
}

void Connection::endTransaction(bool commit)
{
    if (!open)
        throw Error("Connection not open");
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc, commit ? SQL_COMMIT : SQL_ROLLBACK);
    SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    check(rc, SQL_HANDLE_DBC, dbc, "SQLEndTran");
}

Transaction::Transaction(Connection& owner)
    : connection(owner)
{
    connection.beginTransaction();
}

Transaction::~Transaction()
{
    if (done || !connection.connected())
        return;
    try {
        connection.endTransaction(false);
    } catch (const Error&) {
        // Nothing left to undo on a connection that failed.
    }
}

void Transaction::commit()
{
    if (done)
        return;
    done = true;
    connection.endTransaction(true);
}

std::string attributeValue(const std::string& value)
{
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos
                             || (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsBraces)
        return value;
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return braced + "}";
}

} // namespace kel::odbc
