#include "sql/SqliteResults.h"

#include "sql/SqlResult.h"

#include <climits>
#include <exception>

SqliteResults::SqliteResults(std::unique_ptr<SqlResult> result)
    : result(std::move(result))
{
}

SqliteResults::~SqliteResults() = default;

double SqliteResults::fetchDouble(std::string, double defaultValue)
{
    try {
        return fetchDouble();
    } catch (const std::exception&) {
        return defaultValue;
    }
}

double SqliteResults::fetchDouble()
{
    return result->fetchDouble();
}

int32_t SqliteResults::fetchLong(std::string, int32_t defaultValue)
{
    try {
        return fetchLong();
    } catch (const std::exception&) {
        return defaultValue;
    }
}

int32_t SqliteResults::fetchLong()
{
    // The kernel reads a 64-bit long; a 32-bit column value saturates like strtol.
    const long value = result->fetchLong();
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

std::string SqliteResults::fetchString(std::string, std::string defaultValue)
{
    try {
        return fetchString();
    } catch (const std::exception&) {
        return defaultValue;
    }
}

std::string SqliteResults::fetchString()
{
    return result->fetchString();
}

long long SqliteResults::fetchLongLong()
{
    return result->fetchLongLong();
}

std::string SqliteResults::fetchBlob()
{
    return fetchString();
}

void SqliteResults::skipRow()
{
    result->skipRow();
}

bool SqliteResults::getNext()
{
    return !result->empty();
}

bool SqliteResults::empty()
{
    return result->empty();
}

int32_t SqliteResults::getRecordCount()
{
    return 0;
}
