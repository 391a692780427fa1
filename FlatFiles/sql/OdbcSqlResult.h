#pragma once
#include "odbc/OdbcClient.h"
#include "sql/KelSqlResult.h"

// The cursor of an ODBC connection. Positional fetches read the column at the cursor
// and move it on, also when the read fails (-1.0, -1 or "" then); named fetches read
// the column of that name in the current row and leave the cursor alone, giving the
// default when it cannot be read. Byte columns are not carried: fetchBlob gives "".
class OdbcSqlResult : public KelSqlResult {
public:
    // An empty result: no row.
    OdbcSqlResult() = default;
    explicit OdbcSqlResult(kel::odbc::Result result);

    double fetchDouble(std::string name, double defaultValue) override;
    double fetchDouble() override;
    int32_t fetchLong(std::string name, int32_t defaultValue) override;
    int32_t fetchLong() override;
    std::string fetchString(std::string name, std::string defaultValue) override;
    std::string fetchString() override;
    // Throws for NULL, an index out of range or text that is not a number; the
    // cursor moves only on success.
    long long fetchLongLong() override;
    std::string fetchBlob() override;
    void skipRow() override;
    bool getNext() override;
    bool empty() override;
    int32_t getRecordCount() override;

private:
    kel::odbc::Result result;
    int16_t column = 0;
};
