#pragma once
#include "writers/FlatFileWriter.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// Writes fixed-width text, every line ended by CR LF. Each column has a width and,
// for numbers, a number of decimals; with start positions the values are placed at
// their 1-based positions, otherwise they follow one another.
class ColFileWriter : public FlatFileWriter {
public:
    // Every table has count entries; all are copied.
    ColFileWriter(const std::string& path, const int32_t* startPositions, const int32_t* widths,
                  const int32_t* decimals, int32_t count);
    ColFileWriter(const std::string& path, const int32_t* widths, const int32_t* decimals,
                  int32_t count);
    ~ColFileWriter() override;

    void writeLine() override;
    // Right-aligned in the column's width, with the column's decimals.
    void putDouble(double value) override;
    // Right-aligned in the column's width.
    void putLong(int32_t value) override;
    // Left-aligned, cut to the width; an empty text is written "-".
    void putString(const char* value) override;
    // Writes count blanks.
    virtual void fill(int32_t count);

private:
    void open(const std::string& path);
    // Blanks up to the column's start; false when the line has no column left.
    bool startColumn();
    void endColumn();

    std::FILE* output = nullptr;
    std::vector<int32_t> widths;
    std::vector<int32_t> startPositions;
    std::vector<int32_t> columnDecimals;
    int32_t columnCount = 0;
    int32_t columnIndex = 0;
    int32_t currentColumnPosition = 1;
    bool startPositionsUsed = false;
};
