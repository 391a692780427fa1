#include "ado/AdoRecords.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <strings.h>

namespace kel::ado {

namespace {

// A cell reference such as "$B$12"; false when the text is not one.
bool parseCell(const std::string& text, size_t& row, size_t& column)
{
    size_t i = 0;
    if (i < text.size() && text[i] == '$')
        ++i;
    size_t letters = 0;
    size_t col = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        col = col * 26 + static_cast<size_t>(std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0 || letters > 3)
        return false;
    if (i < text.size() && text[i] == '$')
        ++i;
    size_t digits = 0;
    size_t r = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        r = r * 10 + static_cast<size_t>(text[i] - '0');
        ++i;
        ++digits;
    }
    if (digits == 0 || r == 0 || i != text.size())
        return false;
    row = r - 1;
    column = col - 1;
    return true;
}

struct Range {
    size_t firstRow = 0, firstColumn = 0, lastRow = 0, lastColumn = 0;
};

bool parseRange(const std::string& text, Range& range)
{
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        if (!parseCell(text, range.firstRow, range.firstColumn))
            return false;
        range.lastRow = range.firstRow;
        range.lastColumn = range.firstColumn;
        return true;
    }
    if (!parseCell(text.substr(0, colon), range.firstRow, range.firstColumn)
        || !parseCell(text.substr(colon + 1), range.lastRow, range.lastColumn))
        return false;
    if (range.lastRow < range.firstRow)
        std::swap(range.lastRow, range.firstRow);
    if (range.lastColumn < range.firstColumn)
        std::swap(range.lastColumn, range.firstColumn);
    return true;
}

const Sheet* findSheet(const Workbook& workbook, const std::string& name)
{
    for (const Sheet& sheet : workbook.sheets)
        if (strcasecmp(sheet.name.c_str(), name.c_str()) == 0)
            return &sheet;
    return nullptr;
}

// The used cells of a sheet; false for a sheet without any.
bool usedRange(const Sheet& sheet, Range& range)
{
    bool any = false;
    for (size_t r = 0; r < sheet.cells.size(); ++r)
        for (size_t c = 0; c < sheet.cells[r].size(); ++c) {
            if (!sheet.cells[r][c])
                continue;
            if (!any) {
                range = {r, c, r, c};
                any = true;
            }
            range.firstRow = std::min(range.firstRow, r);
            range.lastRow = std::max(range.lastRow, r);
            range.firstColumn = std::min(range.firstColumn, c);
            range.lastColumn = std::max(range.lastColumn, c);
        }
    return any;
}

// "Sheet!Ref" or "'Sheet name'!Ref" split in two; an unqualified reference gives an
// empty sheet name.
void splitReference(const std::string& reference, std::string& sheet, std::string& cells)
{
    const size_t bang = reference.rfind('!');
    if (bang == std::string::npos) {
        sheet.clear();
        cells = reference;
        return;
    }
    std::string name = reference.substr(0, bang);
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
        std::string plain;
        for (size_t i = 1; i + 1 < name.size(); ++i) {
            plain += name[i];
            if (name[i] == '\'' && name[i + 1] == '\'')
                ++i;
        }
        name = plain;
    }
    sheet = name;
    cells = reference.substr(bang + 1);
}

void fill(const Sheet& sheet, const Range& range, bool header, Records& records)
{
    records = Records();
    const size_t width = range.lastColumn - range.firstColumn + 1;
    for (size_t r = range.firstRow; r <= range.lastRow; ++r) {
        Row row(width);
        if (r < sheet.cells.size())
            for (size_t c = 0; c < width; ++c)
                if (range.firstColumn + c < sheet.cells[r].size())
                    row[c] = sheet.cells[r][range.firstColumn + c];
        if (header && r == range.firstRow) {
            for (size_t c = 0; c < width; ++c)
                records.names.push_back(row[c] && !row[c]->empty() ? *row[c] : "F" + std::to_string(c + 1));
            continue;
        }
        records.rows.push_back(std::move(row));
    }
    if (!header)
        for (size_t c = 0; c < width; ++c)
            records.names.push_back("F" + std::to_string(c + 1));
}

} // namespace

std::string numberText(double value)
{
    char text[64];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value)
            break;
    }
    return text;
}

void Sheet::set(size_t row, size_t column, std::string text)
{
    if (cells.size() <= row)
        cells.resize(row + 1);
    if (cells[row].size() <= column)
        cells[row].resize(column + 1);
    cells[row][column] = std::move(text);
}

bool selectRecords(const Workbook& workbook, const std::string& source, bool header, Records& records,
                   std::string& error)
{
    const size_t dollar = source.find('$');
    Range range;
    if (dollar != std::string::npos) {
        const Sheet* sheet = findSheet(workbook, source.substr(0, dollar));
        const std::string cells = source.substr(dollar + 1);
        if (sheet && cells.empty()) {
            if (usedRange(*sheet, range))
                fill(*sheet, range, header, records);
            else
                records = Records();
            return true;
        }
        if (sheet && parseRange(cells, range)) {
            fill(*sheet, range, header, records);
            return true;
        }
        error = "The table '" + source + "' does not exist.";
        return false;
    }
    for (const auto& [name, reference] : workbook.definedNames) {
        if (strcasecmp(name.c_str(), source.c_str()) != 0)
            continue;
        std::string sheetName, cells;
        splitReference(reference, sheetName, cells);
        const Sheet* sheet = findSheet(workbook, sheetName);
        if (sheet && parseRange(cells, range)) {
            fill(*sheet, range, header, records);
            return true;
        }
    }
    if (!workbook.sheets.empty() && parseRange(source, range)) {
        fill(workbook.sheets.front(), range, header, records);
        return true;
    }
    error = "The table '" + source + "' does not exist.";
    return false;
}

bool isAccessFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[19] = {};
    in.read(head, sizeof head);
    const std::string signature(head + 4, 15);
    return in.gcount() == sizeof head && (signature == "Standard Jet DB" || signature == "Standard ACE DB");
}

} // namespace kel::ado
