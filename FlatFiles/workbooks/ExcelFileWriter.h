#pragma once
#include "writers/FlatFileWriter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// Writes records into the sheets of a new Office Open XML workbook (also for a path
// ending in ".xls"): a bold header row of the field names, then one row per
// writeLine, in 11-point type. Columns are as wide as their widest entry plus 5 on
// the last sheet, times 1.18 on the sheets before it. The workbook is written beside
// the target under a name of its own and renamed over the target on close, so a file
// already there is replaced only by a complete workbook.
class ExcelFileWriter : public FlatFileWriter {
public:
    // The type codes are not used.
    ExcelFileWriter(std::string path, std::string sheet, const char* const* names, const int32_t* types,
                    int32_t count);
    ExcelFileWriter(std::string path, std::string sheet, std::vector<std::string> names,
                    std::vector<int32_t> types);
    // A workbook without a sheet until openSheet.
    explicit ExcelFileWriter(std::string path);
    // Closes the workbook when close was not called.
    ~ExcelFileWriter() override;

    // Adds a sheet with the header row of the names; the types are not used.
    void openSheet(std::string name, std::vector<std::string> names, std::vector<int32_t> types);
    using FlatFileWriter::openSheet;
    // Nothing is written while no sheet exists.
    void writeLine() override;
    // Sets the widths and writes the file; a workbook without a sheet writes none.
    // A second call does nothing.
    void close();

private:
    bool open(const std::string& path, const std::string& sheet);
    void writeHeader(const std::vector<std::string>& names);
    lxw_format* getFormat(bool header);
    void addToMaxColumnWidht(int32_t column, const KelValue& value);
    void setColumnWidths(double factor, double extra);
    void fail(const std::string& text);

    int32_t fontSize = 11;
    int32_t currentRow = 0;
    std::map<int32_t, int32_t> columnWidths;
    lxw_workbook* workbook = nullptr;
    lxw_worksheet* worksheet = nullptr;
    lxw_format* headerFormat = nullptr;
    lxw_format* cellFormat = nullptr;
    std::string temporaryPath;  // where the workbook is written before the rename
};
