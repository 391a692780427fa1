#pragma once
#include "writers/FlatFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes delimited text, every line ended by CR LF. Numbers are written in fixed
// notation with a number of decimals per column (4 without a table); a text is
// enclosed in double quotes, its own quotes doubled, only when it holds a double
// quote or the delimiter.
class CsvFileWriter : public FlatFileWriter {
public:
    CsvFileWriter(const std::string& path, char delimiter);
    // decimals: count entries, one per column, copied.
    CsvFileWriter(const std::string& path, const int32_t* decimals, char delimiter, int32_t count);
    ~CsvFileWriter() override;

    void writeLine() override;
    void putDouble(double value) override;
    void putLong(int32_t value) override;
    void putString(const char* value) override;

private:
    void open(const std::string& path);
    void startValue();

    std::FILE* output = nullptr;
    char delimiter = ',';
    std::vector<int32_t> columnDecimals;
    int32_t columnCount = 999;
    int32_t columnIndex = 0;
    bool atLineStart = true;
};
