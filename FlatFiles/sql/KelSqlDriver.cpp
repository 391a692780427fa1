#include "sql/KelSqlDriver.h"

KelSqlDriver::KelSqlDriver(const KelSqlDriver& other)
    : KelObject(other), connected(other.connected), type(other.type),
      lastStatement(other.lastStatement)
{
}

KelSqlDriver& KelSqlDriver::operator=(const KelSqlDriver& other)
{
    if (this != &other) {
        KelObject::operator=(other);
        connected = other.connected;
        type = other.type;
        lastStatement = other.lastStatement;
    }
    return *this;
}

KelSqlDriver::KelSqlDriver(KelSqlDriver&& other)
    : KelObject(other), connected(other.connected), type(other.type),
      lastStatement(std::move(other.lastStatement))
{
    other.lastStatement.clear();
}

KelSqlDriver& KelSqlDriver::operator=(KelSqlDriver&& other)
{
    if (this != &other) {
        KelObject::operator=(other);
        connected = other.connected;
        type = other.type;
        lastStatement = std::move(other.lastStatement);
        other.lastStatement.clear();
    }
    return *this;
}

KelSqlDriver::~KelSqlDriver() = default;

bool KelSqlDriver::isAccessDriver(std::string*)
{
    return false;
}

std::string KelSqlDriver::quoteIdentifier(const std::string& name)
{
    std::string quoted = "[";
    for (char c : name) {
        quoted += c;
        if (c == ']')
            quoted += ']';
    }
    return quoted + "]";
}

std::string KelSqlDriver::quoteName(const std::string& name) const
{
    if (type != TYPE_SQLITE || name.find(']') == std::string::npos)
        return quoteIdentifier(name);
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

std::string KelSqlDriver::quoteText(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

std::string KelSqlDriver::recordCountStatement() const
{
    if (lastStatement.empty())
        return std::string();
    // Only the statement's own end goes: a ";" inside a literal or a name stays.
    std::string statement = lastStatement;
    while (!statement.empty() && (statement.back() == ';' || statement.back() == ' '
                                  || statement.back() == '\t' || statement.back() == '\n'
                                  || statement.back() == '\r'))
        statement.pop_back();
    return "SELECT COUNT(*) as countResult FROM (" + statement + ");";
}
