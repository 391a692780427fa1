#include "readers/ColFileReader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace {

// Numeric columns are scanned on their first 31 characters; texts keep 4999 at most.
constexpr size_t kNumberLength = 31;
constexpr size_t kTextLength = 4999;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

// A scan of text as "%lf" (decimal only) or "%ld": 1 with the value, 0 when the
// first character after the blanks starts no number, -1 when only blanks are left.
int scanNumber(const std::string& text, bool whole, double* value)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isSpace(*p))
        ++p;
    if (p == end)
        return -1;
    const char* digits = p;
    bool negative = false;
    if (*digits == '+' || *digits == '-') {
        negative = *digits == '-';
        ++digits;
    }
    if (whole) {
        if (digits == end || !isDecimalDigit(*digits))
            return 0;
        long long v = 0;
        for (; digits < end && isDecimalDigit(*digits); ++digits)
            v = std::min(v * 10 + (*digits - '0'), 2147483648LL);
        v = negative ? -v : std::min(v, 2147483647LL);
        *value = static_cast<double>(v);
        return 1;
    }
    if (digits == end || !(isDecimalDigit(*digits) || (*digits == '.' && digits + 1 < end && isDecimalDigit(digits[1]))))
        return 0;
    double v = 0.0;
    auto [stop, ec] = std::from_chars(digits, end, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        v = std::strtod(std::string(digits, stop).c_str(), nullptr);
    else if (ec != std::errc())
        return 0;
    *value = negative ? -v : v;
    return 1;
}

} // namespace

ColFileReader::ColFileReader(const std::string& path, const int32_t* startPositions,
                             const int32_t* widths, int32_t count)
    : columnCount(std::max(count, 0))
{
    this->startPositions.assign(startPositions, startPositions + columnCount);
    this->widths.assign(widths, widths + columnCount);
    lineBuffer.assign(kRecordLength, ' ');
    if (!input.open(path)) {
        errorFlag = true;
        errorText = "Error : unable to open this file.";
    }
}

ColFileReader::~ColFileReader() = default;

bool ColFileReader::readLine()
{
    columnIndex = 0;
    if (!input.isOpen() || !input.readLine(lineBuffer)) {
        lineBuffer.assign(kRecordLength, ' ');
        return false;
    }
    // Every byte is data, 255 included; an empty line is a record of blanks.
    lineBuffer.resize(kRecordLength, ' ');
    return !input.readError();
}

std::string ColFileReader::slice(int32_t column) const
{
    if (column < 0 || column >= columnCount)
        return std::string();
    const long long start = static_cast<long long>(startPositions[column]) - 1;
    const long long width = widths[column];
    if (width <= 0 || start < 0 || start >= static_cast<long long>(kRecordLength))
        return std::string();
    const size_t length = static_cast<size_t>(std::min<long long>(width, kRecordLength - start));
    return lineBuffer.substr(static_cast<size_t>(start), length);
}

const char* ColFileReader::getString()
{
    std::string text = slice(columnIndex);
    if (text.size() > kTextLength)
        text.resize(kTextLength);
    const size_t last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    currentText = std::move(text);
    ++columnIndex;
    return currentText.c_str();
}

std::string ColFileReader::getStringValue()
{
    return getString();
}

double ColFileReader::getDouble(double missing)
{
    std::string text = slice(columnIndex++);
    if (text.size() > kNumberLength)
        text.resize(kNumberLength);
    double value = 0.0;
    return scanNumber(text, false, &value) == 1 ? value : missing;
}

int32_t ColFileReader::getLong(int32_t missing)
{
    std::string text = slice(columnIndex++);
    if (text.size() > kNumberLength)
        text.resize(kNumberLength);
    double value = 0.0;
    return scanNumber(text, true, &value) == 1 ? static_cast<int32_t>(value) : missing;
}

int ColFileReader::scanStatus(bool whole) const
{
    std::string text = slice(columnIndex);
    if (text.size() > kNumberLength)
        text.resize(kNumberLength);
    double value = 0.0;
    return scanNumber(text, whole, &value);
}

bool ColFileReader::isDouble()
{
    if (columnIndex < columnCount && widths[columnIndex] == 0)
        return true;
    int status = scanStatus(false);
    if (status == -1) {
        // A blank column counts, unless it holds a character above '!'.
        const std::string text = slice(columnIndex);
        const bool printable = std::any_of(text.begin(), text.end(), [](char c) {
            const unsigned char u = static_cast<unsigned char>(c);
            return u > 33 && u < 128;
        });
        if (!printable)
            status = 0;
    }
    return status != -1;
}

bool ColFileReader::isLong()
{
    if (columnIndex < columnCount && widths[columnIndex] == 0)
        return true;
    return scanStatus(true) != -1;
}

int32_t ColFileReader::countColumns()
{
    return columnCount - columnIndex;
}
