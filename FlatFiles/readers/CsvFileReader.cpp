#include "readers/CsvFileReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Parses a decimal number (no hexadecimal, infinity or NaN) at p, after an optional
// sign. Returns the end of the number, or null when none starts there.
const char* parseDecimal(const char* p, const char* end, double* value)
{
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    if (p >= end || !(isDigit(*p) || (*p == '.' && p + 1 < end && isDigit(p[1]))))
        return nullptr;
    double v = 0.0;
    auto [stop, ec] = std::from_chars(p, end, v, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: what strtod makes of it.
        const std::string digits(p, stop);
        v = std::strtod(digits.c_str(), nullptr);
    } else if (ec != std::errc()) {
        return nullptr;
    }
    *value = negative ? -v : v;
    return stop;
}

// The leading decimal number of the text after blanks; 0 when there is none.
double leadingDouble(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    double value = 0.0;
    return parseDecimal(p, end, &value) ? value : 0.0;
}

// The leading decimal whole number after blanks, saturated to 32 bits; 0 when none.
int32_t leadingLong(const std::string& text)
{
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    long long value = 0;
    for (; p < end && isDigit(*p); ++p) {
        value = value * 10 + (*p - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// True when the whole text, after leading blanks, is one number that is not 0 or
// that is written from a leading digit 0.
bool isNumeric(const std::string& text, double* value)
{
    if (text.empty())
        return false;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end && isBlank(*p))
        ++p;
    const char* stop = parseDecimal(p, end, value);
    if (!stop || stop != end)
        return false;
    return *value != 0.0 || text[0] == '0';
}

} // namespace

CsvFileReader::CsvFileReader(const std::string& path, char delimiter)
    : delimiter(delimiter)
{
    if (!input.open(path)) {
        errorFlag = true;
        errorText = "Error : unable to open this file.";
        return;
    }
    input.skipByteOrderMark();
}

CsvFileReader::CsvFileReader(const std::string& path, char delimiter, const std::string* names,
                             int32_t count, bool hasHeader)
    : CsvFileReader(path, delimiter)
{
    if (!errorFlag)
        selectColumns(names, count, hasHeader);
}

CsvFileReader::~CsvFileReader() = default;

bool CsvFileReader::lineIsFinished(const std::string& text) const
{
    size_t quotes = 0;
    for (char c : text)
        quotes += c == '"';
    return quotes % 2 == 0;
}

bool CsvFileReader::readPhysicalLine(std::string& line)
{
    return input.readLine(line);
}

bool CsvFileReader::readLine()
{
    if (errorFlag)
        return false;
    // Empty lines are skipped, not taken for the end of the data.
    do {
        if (!readPhysicalLine(currentLine))
            return false;
    } while (currentLine.empty());

    size_t quotes = 0;
    for (char c : currentLine)
        quotes += c == '"';
    // A quoted field goes on over the next line and keeps the line end it spans; the
    // end of the file ends it.
    while (quotes % 2 != 0) {
        const char* lineEnd = input.lineEnd();
        if (!readPhysicalLine(physicalLine))
            break;
        for (char c : physicalLine)
            quotes += c == '"';
        currentLine += lineEnd;
        currentLine += physicalLine;
    }
    lineLength = static_cast<int32_t>(currentLine.size());
    linePosition = 0;
    if (columnsSelected)
        splitRecord();
    return true;
}

bool CsvFileReader::next(bool advance)
{
    currentField.clear();
    if (lineLength == 0 || linePosition >= lineLength)
        return false;
    const char* line = currentLine.data();
    int32_t i = linePosition;
    bool inQuotes = false;
    for (; i < lineLength; ++i) {
        const char c = line[i];
        if (!inQuotes) {
            if (c == '"')
                inQuotes = true;
            else if (c == delimiter)
                break;
        } else if (c == '"') {
            if (i + 1 < lineLength && line[i + 1] == '"')
                ++i;
            else
                inQuotes = false;
        }
    }
    currentField.assign(line + linePosition, static_cast<size_t>(i - linePosition));
    trim(currentField);
    if (advance)
        linePosition = i < lineLength ? i + 1 : lineLength;
    return true;
}

void CsvFileReader::trim(std::string& text)
{
    auto strip = [](char c) { return c == ' ' || c == '\t' || c == '\''; };
    size_t first = 0;
    while (first < text.size() && strip(text[first]))
        ++first;
    if (first == text.size())
        return;  // only such characters: left as it is
    size_t last = text.size();
    while (last > first && strip(text[last - 1]))
        --last;
    if (first > 0 || last < text.size())
        text = text.substr(first, last - first);
}

void CsvFileReader::unQuote(std::string& text)
{
    // Quotes open and close quoted parts and are dropped; inside a quoted part two
    // quotes in a row stand for one.
    size_t out = 0;
    bool inQuotes = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '"') {
            text[out++] = c;
        } else if (!inQuotes) {
            inQuotes = true;
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
            text[out++] = '"';
            ++i;
        } else {
            inQuotes = false;
        }
    }
    text.resize(out);
}

int32_t CsvFileReader::countColumns()
{
    if (columnsSelected)
        return columnCount;
    int32_t count = 1;
    bool inQuotes = false;
    for (char c : currentLine) {
        if (c == '"')
            inQuotes = !inQuotes;
        else if (c == delimiter && !inQuotes)
            ++count;
    }
    return count;
}

void CsvFileReader::selectColumns(const std::string* names, int32_t count, bool hasHeader)
{
    columnsSelected = false;
    readLine();
    columnCount = countColumns();

    const size_t columns = static_cast<size_t>(columnCount);
    columnMap.assign(columns, -1);
    fieldTexts.assign(columns, std::string());
    fieldValues.assign(columns, kEmptyField);
    fieldIsNumber.assign(columns, 1);

    std::vector<std::string> headers(columns);
    for (auto& header : headers)
        header = getString();
    std::vector<std::string> wanted(columns);
    for (int32_t i = 0; i < columnCount && i < count; ++i) {
        wanted[i] = names[i];
        trim(wanted[i]);
    }

    auto lower = [](std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        return text;
    };
    for (int32_t j = 0; j < columnCount && j < count; ++j) {
        columnMap[j] = -1;
        const std::string name = lower(wanted[j]);
        if (hasHeader) {
            for (int32_t l = 0; l < columnCount; ++l)
                if (name == lower(headers[l]))
                    columnMap[j] = l;
        } else if (name.size() > 6) {
            // "Column" and a number: the number counts the file's columns from 1.
            const std::string rest = name.substr(6);
            if (!rest.empty() && isDigit(rest[0])) {
                const int32_t number = leadingLong(rest);
                if (number >= 1 && number <= columnCount)
                    columnMap[j] = number - 1;
            }
            for (int32_t l = 0; l < columnCount; ++l)
                if (rest == lower(headers[l]))
                    columnMap[j] = l;
        }
        if (columnMap[j] == -1) {
            errorFlag = true;
            errorText = "Error : field name \"" + wanted[j] + "\" not found.";
            return;
        }
    }
    if (count < columnCount)
        columnCount = count;
    columnsSelected = true;
}

void CsvFileReader::splitRecord()
{
    columnsSelected = false;
    const int32_t fields = countColumns();
    columnIndex = 0;
    // Every column of the first line gets this record's field, or an empty field when
    // the record is short; fields beyond those columns are ignored.
    const int32_t known = static_cast<int32_t>(fieldTexts.size());
    for (int32_t i = 0; i < known; ++i) {
        std::string& text = fieldTexts[i];
        if (i < fields) {
            text = getString();
        } else {
            text.clear();
        }
        if (text.empty()) {
            fieldValues[i] = kEmptyField;
            fieldIsNumber[i] = 1;
        } else {
            const double value = leadingDouble(text);
            fieldValues[i] = value;
            fieldIsNumber[i] = value != 0.0 || strIsDouble(text) ? 1 : 0;
        }
    }
    columnsSelected = true;
}

// The file column of the next wanted column, moving on; false past the last one.
bool CsvFileReader::selectedField(int32_t* column)
{
    if (columnIndex >= columnCount)
        return false;
    *column = columnMap[columnIndex++];
    return true;
}

const char* CsvFileReader::getString()
{
    if (errorFlag)
        return errorString.c_str();
    if (columnsSelected) {
        int32_t column = 0;
        if (!selectedField(&column))
            return emptyString.c_str();
        // Stored unquoted by splitRecord.
        return fieldTexts[column].c_str();
    }
    next(true);
    unQuote(currentField);
    return currentField.c_str();
}

std::string CsvFileReader::getStringValue()
{
    return getString();
}

double CsvFileReader::getDouble(double missing)
{
    if (errorFlag)
        return kNoValue;
    if (columnsSelected) {
        int32_t column = 0;
        if (!selectedField(&column))
            return kNoValue;
        return fieldTexts[column].empty() ? missing : fieldValues[column];
    }
    if (!next(true) || currentField.empty())
        return missing;
    return leadingDouble(currentField);
}

int32_t CsvFileReader::getLong(int32_t missing)
{
    if (errorFlag)
        return static_cast<int32_t>(kNoValue);
    if (columnsSelected) {
        int32_t column = 0;
        if (!selectedField(&column))
            return static_cast<int32_t>(kNoValue);
        if (fieldTexts[column].empty())
            return missing;
        const double value = std::trunc(fieldValues[column]);
        if (!(value > INT32_MIN - 1.0 && value < INT32_MAX + 1.0))
            return value < 0 ? INT32_MIN : INT32_MAX;
        return static_cast<int32_t>(value);
    }
    if (!next(true) || currentField.empty())
        return missing;
    return leadingLong(currentField);
}

bool CsvFileReader::isDouble()
{
    if (errorFlag)
        return false;
    if (columnsSelected) {
        if (columnIndex >= columnCount)
            return false;
        const int32_t column = columnMap[columnIndex];
        const double value = fieldValues[column];
        return fieldIsNumber[column] == 1 && value > -1e51 && value < 1e51;
    }
    const std::string kept = currentField;
    next(false);
    const bool result = strIsDouble(currentField);
    currentField = kept;
    return result;
}

bool CsvFileReader::isLong()
{
    if (errorFlag)
        return false;
    if (columnsSelected) {
        if (columnIndex >= columnCount)
            return false;
        const int32_t column = columnMap[columnIndex];
        const double value = std::trunc(fieldValues[column]);
        return fieldIsNumber[column] == 1 && value > -1e51 && value < 1e51;
    }
    const std::string kept = currentField;
    next(false);
    const bool result = strIsLong(currentField);
    currentField = kept;
    return result;
}

KelValue CsvFileReader::getKelValue(double missing)
{
    const std::string text = getString();
    KelValue value(text);
    double number = 0.0;
    if (isNumeric(text, &number)) {
        value.setValue(number);
    } else {
        // The missing value as it reads back from six decimals.
        char written[400];
        std::snprintf(written, sizeof written, "%f", missing);
        value.setValue(std::strtod(written, nullptr));
    }
    return value;
}

char CsvFileReader::getFileDelimiter(const std::string& path)
{
    TextLineInput in;
    if (!in.open(path))
        return '?';
    static constexpr char kDelimiters[4] = {',', ';', '\t', ' '};
    int64_t reference[4] = {0, 0, 0, 0};
    bool consistent[4] = {true, true, true, true};
    bool first = true;
    std::string line;
    while (in.readLine(line)) {
        // A last line without a line end is never compared.
        if (!in.lineEnded())
            break;
        int64_t counts[4] = {0, 0, 0, 0};
        int64_t printable = 0;
        for (char c : line) {
            for (int d = 0; d < 4; ++d)
                counts[d] += c == kDelimiters[d];
            const unsigned char u = static_cast<unsigned char>(c);
            printable += u >= 33 && u <= 126;
        }
        if (first) {
            for (int d = 0; d < 4; ++d)
                reference[d] = counts[d];
            first = false;
        } else if (printable > 0) {
            for (int d = 0; d < 4; ++d)
                if (counts[d] != reference[d])
                    consistent[d] = false;
        }
    }
    for (int d = 0; d < 4; ++d)
        if (reference[d] != 0 && consistent[d])
            return kDelimiters[d];
    return '?';
}

int32_t CsvFileReader::getLineCount(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return 0;
    char buffer[65536];
    int64_t lines = 0;
    char last = '\n';
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < read; ++i)
            lines += buffer[i] == '\n';
        last = buffer[read - 1];
    }
    std::fclose(file);
    if (last != '\n')
        ++lines;
    return static_cast<int32_t>(lines > INT32_MAX ? INT32_MAX : lines);
}

std::string CsvFileReader::normalizeFieldName(std::string caption, bool drop)
{
    for (char& c : caption)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    auto replaceAll = [&caption](const std::string& from, const std::string& to) {
        for (size_t at = caption.find(from); at != std::string::npos;
             at = caption.find(from, at + to.size()))
            caption.replace(at, from.size(), to);
    };
    replaceAll(" %", "_pct");
    replaceAll("_%", "_pct");
    replaceAll("%", "_pct");
    replaceAll("g/t", "gt");

    std::string name;
    name.reserve(caption.size());
    for (char c : caption) {
        if ((c >= 'a' && c <= 'z') || isDigit(c)) {
            name += c;
        } else if (!drop) {
            name += '_';
        } else if (!name.empty() && name.back() != '_') {
            // Dropping: a run of other characters leaves one separator between words.
            name += '_';
        }
    }
    if (drop && !name.empty() && name.back() == '_')
        name.pop_back();
    return name;
}
