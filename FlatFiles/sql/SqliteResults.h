#pragma once
#include "sql/KelSqlResult.h"

#include <memory>

class SqlResult;

// The cursor of an SQLite connection over the kernel's SqlResult. Every fetch, named
// or not, takes the next unread column of the current row (a name is ignored), going
// on with the next row when the current one is exhausted; values are converted from
// their text. getNext stays on a row that still has unread columns.
class SqliteResults : public KelSqlResult {
public:
    explicit SqliteResults(std::unique_ptr<SqlResult> result);
    ~SqliteResults() override;

    // The default only when reading throws.
    double fetchDouble(std::string name, double defaultValue) override;
    double fetchDouble() override;
    int32_t fetchLong(std::string name, int32_t defaultValue) override;
    int32_t fetchLong() override;
    std::string fetchString(std::string name, std::string defaultValue) override;
    std::string fetchString() override;
    long long fetchLongLong() override;
    // The column's bytes.
    std::string fetchBlob() override;
    void skipRow() override;
    bool getNext() override;
    bool empty() override;
    int32_t getRecordCount() override;

private:
    std::unique_ptr<SqlResult> result;
};
