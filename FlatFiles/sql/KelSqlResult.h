#pragma once
#include <cstdint>
#include <string>

// The cursor over the rows of one query of a KelSqlDriver. It stands before the
// first row until getNext; fetches read the columns of the current row in order.
// How the implementations address columns differs: see each one.
class KelSqlResult {
public:
    // Virtual operations, in slot order.
    virtual ~KelSqlResult() = default;
    virtual double fetchDouble(std::string name, double defaultValue) = 0;
    virtual double fetchDouble() = 0;
    virtual int32_t fetchLong(std::string name, int32_t defaultValue) = 0;
    virtual int32_t fetchLong() = 0;
    virtual std::string fetchString(std::string name, std::string defaultValue) = 0;
    virtual std::string fetchString() = 0;
    virtual long long fetchLongLong() = 0;
    virtual std::string fetchBlob() = 0;
    virtual void skipRow() = 0;
    // True when a row is there to read.
    virtual bool getNext() = 0;
    // True when no row is left; moves as getNext does.
    virtual bool empty() = 0;
    // Always 0: the driver counts the rows of its last statement.
    virtual int32_t getRecordCount() = 0;
};
