#pragma once
#include "readers/FlatFileReader.h"
#include "readers/TextLineInput.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads fixed-width text: every record is one line, padded with blanks to 9999
// characters (a longer line is cut there), and every column is the width characters
// from its 1-based start position. Columns are read in the order of the layout.
class ColFileReader : public FlatFileReader {
public:
    // Both tables have count entries; they are copied.
    ColFileReader(const std::string& path, const int32_t* startPositions, const int32_t* widths,
                  int32_t count);
    ~ColFileReader() override;

    bool readLine() override;
    // isDouble is true for a blank, numeric or other column alike; isLong is false
    // for a blank column only. Both are true for a column of width 0.
    bool isDouble() override;
    // The column's leading number; missing for a blank or non-numeric column.
    double getDouble(double missing) override;
    bool isLong() override;
    int32_t getLong(int32_t missing) override;
    // The column without its trailing blanks.
    const char* getString() override;
    std::string getStringValue() override;
    // Columns of the current record not read yet.
    int32_t countColumns() override;

private:
    static constexpr size_t kRecordLength = 9999;

    // The column's characters (clipped to the record).
    std::string slice(int32_t column) const;
    // What a scan of the column finds: 1 a number, 0 none, -1 a blank column.
    int scanStatus(bool whole) const;

    TextLineInput input;
    std::string lineBuffer;
    std::vector<int32_t> startPositions;
    std::vector<int32_t> widths;
    int32_t columnCount = 0;
    int32_t columnIndex = 0;
    std::string currentText;
};
