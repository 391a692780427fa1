#include "sql/OdbcSqlResult.h"

#include <stdexcept>

namespace {

int32_t toLong(int64_t value)
{
    if (value < INT32_MIN || value > INT32_MAX)
        throw kel::odbc::Error("Value out of range");
    return static_cast<int32_t>(value);
}

} // namespace

OdbcSqlResult::OdbcSqlResult(kel::odbc::Result rows)
    : result(std::move(rows))
{
}

double OdbcSqlResult::fetchDouble(std::string name, double defaultValue)
{
    try {
        return result.number(result.find(name));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

double OdbcSqlResult::fetchDouble()
{
    const int16_t at = column++;
    try {
        return result.number(at);
    } catch (const std::exception&) {
        return -1.0;
    }
}

int32_t OdbcSqlResult::fetchLong(std::string name, int32_t defaultValue)
{
    try {
        return toLong(result.integer(result.find(name)));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

int32_t OdbcSqlResult::fetchLong()
{
    const int16_t at = column++;
    try {
        return toLong(result.integer(at));
    } catch (const std::exception&) {
        return -1;
    }
}

std::string OdbcSqlResult::fetchString(std::string name, std::string defaultValue)
{
    try {
        return result.text(result.find(name));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::string OdbcSqlResult::fetchString()
{
    const int16_t at = column++;
    try {
        return result.text(at);
    } catch (const std::exception&) {
        return std::string();
    }
}

long long OdbcSqlResult::fetchLongLong()
{
    const long long value = result.integer(column);
    ++column;
    return value;
}

std::string OdbcSqlResult::fetchBlob()
{
    ++column;
    return std::string();
}

void OdbcSqlResult::skipRow()
{
}

bool OdbcSqlResult::getNext()
{
    column = 0;
    return result.next();
}

bool OdbcSqlResult::empty()
{
    column = 0;
    return !getNext();
}

int32_t OdbcSqlResult::getRecordCount()
{
    return 0;
}
