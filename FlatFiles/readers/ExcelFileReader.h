#pragma once
#include "readers/ADOFileReader.h"

// Reads a worksheet ("Sheet$"), a named range or a cell range ("A1:F19") of an Excel
// workbook (.xls or .xlsx); the first row of the source gives the column names.
class ExcelFileReader : public ADOFileReader {
public:
    ExcelFileReader(std::string path, std::string sheet);
    // Reads the named columns, in this order.
    ExcelFileReader(std::string path, std::string sheet, const char* const* names, int32_t count);
    ~ExcelFileReader() override;
};
