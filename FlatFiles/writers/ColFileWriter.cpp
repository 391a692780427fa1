#include "writers/ColFileWriter.h"

#include <algorithm>

ColFileWriter::ColFileWriter(const std::string& path, const int32_t* startPositions,
                             const int32_t* widths, const int32_t* decimals, int32_t count)
    : columnCount(std::max(count, 0)), startPositionsUsed(true)
{
    this->startPositions.assign(startPositions, startPositions + columnCount);
    this->widths.assign(widths, widths + columnCount);
    columnDecimals.assign(decimals, decimals + columnCount);
    open(path);
}

ColFileWriter::ColFileWriter(const std::string& path, const int32_t* widths,
                             const int32_t* decimals, int32_t count)
    : columnCount(std::max(count, 0))
{
    this->widths.assign(widths, widths + columnCount);
    columnDecimals.assign(decimals, decimals + columnCount);
    open(path);
}

ColFileWriter::~ColFileWriter()
{
    if (output)
        std::fclose(output);
}

void ColFileWriter::open(const std::string& path)
{
    fileName = path;
    output = std::fopen(path.c_str(), "wb");
    if (!output) {
        errorFlag = true;
        errorText = "Error : unable to create this file.";
    }
}

void ColFileWriter::fill(int32_t count)
{
    if (output)
        for (int32_t i = 0; i < count; ++i)
            std::fputc(' ', output);
    currentColumnPosition += count;
}

// Values beyond the last column have no layout and are not written.
bool ColFileWriter::startColumn()
{
    if (!output || columnIndex >= columnCount)
        return false;
    if (startPositionsUsed && currentColumnPosition < startPositions[columnIndex])
        fill(startPositions[columnIndex] - currentColumnPosition);
    return true;
}

void ColFileWriter::endColumn()
{
    currentColumnPosition += widths[columnIndex];
    ++columnIndex;
}

void ColFileWriter::putDouble(double value)
{
    if (!startColumn())
        return;
    std::fprintf(output, "%*.*f", widths[columnIndex], std::max(columnDecimals[columnIndex], 0),
                 value);
    endColumn();
}

void ColFileWriter::putLong(int32_t value)
{
    if (!startColumn())
        return;
    std::fprintf(output, "%*d", widths[columnIndex], static_cast<int>(value));
    endColumn();
}

void ColFileWriter::putString(const char* value)
{
    if (!startColumn())
        return;
    const size_t width = static_cast<size_t>(std::max(widths[columnIndex], 0));
    std::string text = value && *value ? value : "-";
    if (text.size() > width) {
        // Cut at a character boundary; the blanks below make up the width.
        size_t cut = width;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        text.resize(cut);
    }
    text.resize(width, ' ');
    std::fwrite(text.data(), 1, text.size(), output);
    endColumn();
}

void ColFileWriter::writeLine()
{
    if (output) {
        std::fputs("\r\n", output);
        std::fflush(output);
    }
    columnIndex = 0;
    currentColumnPosition = 1;
}
