#pragma once
#include <string>

class SqlDatabase;
class SqlRow;

// The cursor of one query: values are taken one at a time across rows, as texts or
// converted to numbers. A NULL column reads as "<NULL>" (0 as a number); past the end
// every fetch gives "" or 0.
class SqlResult {
public:
    SqlResult() = default;
    ~SqlResult();

    SqlResult(const SqlResult&) = delete;
    SqlResult& operator=(const SqlResult&) = delete;

    std::string fetch();
    std::string fetchString();
    int fetchInteger();
    long fetchLong();
    long long fetchLongLong();
    float fetchFloat();
    double fetchDouble();
    // The values not yet taken of the current (or next) row, joined by the separator.
    std::string getLine(const std::string& separator);
    // Takes and drops count values (a negative count drops one).
    void skip(int count);
    // Drops the rest of the current row (reading one first when none is current).
    void skipRow();
    int columns();
    // True when no value is left; reads the next row ahead.
    bool empty();

    void setDB(SqlDatabase* db) { m_db = db; }
    void setInfo(void* statement) { m_statement = statement; }
    void* getInfo() const { return m_statement; }

private:
    // Makes a row with values current; false when the data is exhausted.
    bool advance();

    SqlDatabase* m_db = nullptr;
    SqlRow* m_row = nullptr;
    void* m_statement = nullptr;
};
