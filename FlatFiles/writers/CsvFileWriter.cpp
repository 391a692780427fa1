#include "writers/CsvFileWriter.h"

CsvFileWriter::CsvFileWriter(const std::string& path, char delimiter)
    : delimiter(delimiter)
{
    open(path);
}

CsvFileWriter::CsvFileWriter(const std::string& path, const int32_t* decimals, char delimiter,
                             int32_t count)
    : delimiter(delimiter)
{
    if (decimals && count > 0) {
        columnDecimals.assign(decimals, decimals + count);
        columnCount = count;
    }
    open(path);
}

CsvFileWriter::~CsvFileWriter()
{
    if (output)
        std::fclose(output);
}

void CsvFileWriter::open(const std::string& path)
{
    fileName = path;
    output = std::fopen(path.c_str(), "wb");
    if (!output) {
        errorFlag = true;
        errorText = "Error : unable to create this file.";
    }
}

void CsvFileWriter::startValue()
{
    if (!atLineStart)
        std::fputc(delimiter, output);
    atLineStart = false;
    ++columnIndex;
}

void CsvFileWriter::putDouble(double value)
{
    if (!output)
        return;
    // A column without an entry in the table gets 4 decimals.
    const size_t column = static_cast<size_t>(columnIndex);
    const int decimals = column < columnDecimals.size() ? columnDecimals[column] : 4;
    startValue();
    std::fprintf(output, "%.*f", decimals < 0 ? 0 : decimals, value);
}

void CsvFileWriter::putLong(int32_t value)
{
    if (!output)
        return;
    startValue();
    std::fprintf(output, "%d", static_cast<int>(value));
}

void CsvFileWriter::putString(const char* value)
{
    if (!output)
        return;
    const std::string text = value ? value : "";
    std::string written;
    written.reserve(text.size() + 2);
    bool quote = false;
    for (char c : text) {
        if (c == '"') {
            written += '"';
            quote = true;
        } else if (c == delimiter) {
            quote = true;
        }
        written += c;
    }
    if (quote)
        written = '"' + written + '"';
    startValue();
    std::fwrite(written.data(), 1, written.size(), output);
}

void CsvFileWriter::writeLine()
{
    if (!output)
        return;
    std::fputs("\r\n", output);
    std::fflush(output);
    atLineStart = true;
    columnIndex = 0;
}
