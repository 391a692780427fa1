#pragma once
// The record sources behind the ADO stand-in: a table read whole into memory, with
// its column names and one text per field (no value for NULL), as ADO turns the
// values of a record into text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kel::ado {

using Field = std::optional<std::string>;
using Row = std::vector<Field>;

struct Records {
    std::vector<std::string> names;
    std::vector<Row> rows;
};

// A number as ADO gives it as text: the shortest decimal form that reads back as the
// same double (at most 17 significant digits).
std::string numberText(double value);

// The cells of one sheet: rows of fields, 0-based, without a value where blank.
struct Sheet {
    std::string name;
    std::vector<Row> cells;
    void set(size_t row, size_t column, std::string text);
};

// A workbook as its sheets and its workbook-wide defined names, each name with its
// reference as the workbook keeps it ("Sheet1!$A$1:$D$10", "'My sheet'!A1:B2").
struct Workbook {
    std::vector<Sheet> sheets;
    std::vector<std::pair<std::string, std::string>> definedNames;
};

// The records of an Excel record source: "Sheet$" (the sheet's used cells),
// "Sheet$A1:D10", a cell range "A1:D10" of the first sheet, or a defined name. With
// header, the first row gives the column names ("F1", "F2"... for blank cells).
bool selectRecords(const Workbook& workbook, const std::string& source, bool header, Records& records,
                   std::string& error);

// Readers of the three file kinds; false with the reason in error.
bool readXlsxWorkbook(const std::string& path, Workbook& workbook, std::string& error);
bool readXlsWorkbook(const std::string& path, Workbook& workbook, std::string& error);
bool readAccessTable(const std::string& path, const std::string& table, Records& records, std::string& error);
// Whether the file holds an Access database (Jet or ACE).
bool isAccessFile(const std::string& path);

} // namespace kel::ado
