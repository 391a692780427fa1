#pragma once
#include "excel/BasicExcelCell.h"
#include "excel/Worksheet.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>

namespace YExcel {

class BasicExcel;

// A sheet of a workbook as a grid of cells (at most 65536 rows and 256 columns) with
// its column widths and merged ranges. Handed out and owned by its BasicExcel.
class BasicExcelWorksheet {
public:
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxCols = 256;

    BasicExcelWorksheet(BasicExcel* owner, int sheetIndex);

    const char* GetAnsiSheetName() const;
    const char16_t* GetUnicodeSheetName() const;
    // Copies the name with its NUL; false when it is of the other kind or does not fit.
    bool GetSheetName(char* buffer, size_t size) const;
    bool GetSheetName(char16_t* buffer, size_t size) const;
    bool Rename(const char* name);
    bool Rename(const char16_t* name);

    // Rows as lines, cells between delimiters; narrow texts inside the qualifier
    // (doubled inside the text) unless it is NUL.
    void Print(std::ostream& os, char delimiter = ',', char textQualifier = '\0') const;

    int GetTotalRows() const { return rows; }
    int GetTotalCols() const { return columns; }

    // Grows the grid to reach the cell; null outside the sheet's limits.
    BasicExcelCell* Cell(int row, int col);
    const BasicExcelCell* Cell(int row, int col) const;
    bool EraseCell(int row, int col);

    void SetColWidth(int col, uint16_t width);
    uint16_t GetColWidth(int col) const;
    void MergeCells(int row, int col, uint16_t rowRange, uint16_t colRange);

    int GetSheetIndex() const { return sheetIndex; }

private:
    friend class BasicExcel;

    void UpdateCells();
    // The cell at a place inside the grid; a new, empty cell where none is held.
    const BasicExcelCell& CellAt(int row, int col) const;

    BasicExcel* owner;
    int sheetIndex;
    int rows = 0;
    int columns = 0;
    // Only the cells addressed or read are held, by row and column: a sheet's memory
    // follows its content, not its grid.
    std::map<int, std::map<int, BasicExcelCell>> cells;
    Worksheet::ColInfos colInfos;
};

} // namespace YExcel
