#include "excel/BasicExcelWorksheet.h"

#include "excel/BasicExcel.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace YExcel {

using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;

BasicExcelWorksheet::BasicExcelWorksheet(BasicExcel* owner, int sheetIndex)
    : owner(owner), sheetIndex(sheetIndex)
{
    UpdateCells();
}

const char* BasicExcelWorksheet::GetAnsiSheetName() const
{
    return owner->GetAnsiSheetName(sheetIndex);
}

const char16_t* BasicExcelWorksheet::GetUnicodeSheetName() const
{
    return owner->GetUnicodeSheetName(sheetIndex);
}

bool BasicExcelWorksheet::GetSheetName(char* buffer, size_t size) const
{
    return owner->GetSheetName(sheetIndex, buffer, size);
}

bool BasicExcelWorksheet::GetSheetName(char16_t* buffer, size_t size) const
{
    return owner->GetSheetName(sheetIndex, buffer, size);
}

bool BasicExcelWorksheet::Rename(const char* name)
{
    return owner->RenameWorksheet(sheetIndex, name);
}

bool BasicExcelWorksheet::Rename(const char16_t* name)
{
    return owner->RenameWorksheet(sheetIndex, name);
}

void BasicExcelWorksheet::Print(std::ostream& os, char delimiter, char textQualifier) const
{
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const BasicExcelCell& cell = CellAt(r, c);
            switch (cell.Type()) {
            case BasicExcelCell::INT:
                os << cell.GetInteger();
                break;
            case BasicExcelCell::DOUBLE:
                os.precision(15);
                os << cell.GetDouble();
                break;
            case BasicExcelCell::STRING: {
                const char* text = cell.GetString();
                if (textQualifier != '\0') {
                    os << textQualifier;
                    for (const char* t = text; *t; ++t) {
                        os << *t;
                        if (*t == textQualifier)
                            os << textQualifier;
                    }
                    os << textQualifier;
                } else {
                    os << text;
                }
                break;
            }
            default:
                break;
            }
            if (c + 1 < columns)
                os << delimiter;
        }
        os << '\n';
        os.flush();
    }
}

BasicExcelCell* BasicExcelWorksheet::Cell(int row, int col)
{
    if (row < 0 || row >= kMaxRows || col < 0 || col >= kMaxCols)
        return nullptr;
    columns = std::max(columns, col + 1);
    rows = std::max(rows, row + 1);
    return &cells[row][col];
}

const BasicExcelCell* BasicExcelWorksheet::Cell(int row, int col) const
{
    if (row < 0 || row >= rows || col < 0 || col >= columns)
        return nullptr;
    return &CellAt(row, col);
}

const BasicExcelCell& BasicExcelWorksheet::CellAt(int row, int col) const
{
    static const BasicExcelCell empty;
    const auto inRow = cells.find(row);
    if (inRow == cells.end())
        return empty;
    const auto cell = inRow->second.find(col);
    return cell == inRow->second.end() ? empty : cell->second;
}

bool BasicExcelWorksheet::EraseCell(int row, int col)
{
    if (row < 0 || row >= rows || col < 0 || col >= columns)
        return false;
    const auto inRow = cells.find(row);
    if (inRow != cells.end()) {
        const auto cell = inRow->second.find(col);
        if (cell != inRow->second.end())
            cell->second.EraseContents();
    }
    return true;
}

void BasicExcelWorksheet::SetColWidth(int col, uint16_t width)
{
    Worksheet::ColInfo info;
    info.firstColumnIndex = uint16_t(col);
    info.lastColumnIndex = uint16_t(col);
    info.columnWidth = width;
    info.XFRecordIndex = 0;
    info.options = 0;
    colInfos.colinfo.push_back(info);
}

uint16_t BasicExcelWorksheet::GetColWidth(int col) const
{
    for (const Worksheet::ColInfo& info : colInfos.colinfo)
        if (info.firstColumnIndex == col)
            return info.columnWidth;
    return 0;
}

void BasicExcelWorksheet::MergeCells(int row, int col, uint16_t rowRange, uint16_t colRange)
{
    BasicExcelCell* cell = Cell(row, col);
    if (!cell)
        return;
    cell->SetMergedRows(rowRange);
    cell->SetMergedColumns(colRange);
}

void BasicExcelWorksheet::UpdateCells()
{
    Worksheet& sheet = owner->worksheets[size_t(sheetIndex)];
    auto& rowBlocks = sheet.cellTable.rowBlocks;

    // Records past the 256 columns of a sheet have no cell to go to.
    int maxRow = 0;
    int maxCol = 0;
    for (auto& block : rowBlocks) {
        for (auto& cb : block.cellBlocks) {
            int col = cb->ColIndex();
            switch (cb->Type()) {
            case CellBlock::MulRK::kId:
                if (col >= kMaxCols)
                    continue;
                col = std::min<int>(cb->GetMulRK()->lastColIndex, kMaxCols - 1);
                break;
            case CellBlock::Formula::kId:
            case CellBlock::LabelSST::kId:
            case CellBlock::Number::kId:
            case CellBlock::BoolErr::kId:
            case CellBlock::RK::kId:
                if (col >= kMaxCols)
                    continue;
                break;
            default:
                continue;
            }
            maxRow = std::max<int>(maxRow, cb->RowIndex());
            maxCol = std::max(maxCol, col);
        }
    }
    rows = maxRow + 1;
    columns = maxCol + 1;
    cells.clear();

    const auto& sst = owner->workbook.sst.strings;
    for (auto& block : rowBlocks) {
        for (auto& cb : block.cellBlocks) {
            const int row = cb->RowIndex();
            const int col = cb->ColIndex();
            if (row >= rows || col >= columns)
                continue;
            BasicExcelCell& cell = cells[row][col];
            switch (cb->Type()) {
            case CellBlock::Formula::kId: {
                const auto* f = cb->GetFormula();
                cell.SetFormula(*f);
                cell.SetXFormatIdx(f->XFRecordIndex);
                break;
            }
            case CellBlock::MulRK::kId: {
                const auto* m = cb->GetMulRK();
                for (size_t k = 0; k < m->XFRKs.size() && col + int(k) < columns; ++k) {
                    BasicExcelCell& c = cells[row][col + k];
                    c.SetRKValue(int32_t(m->XFRKs[k].RKValue));
                    c.SetXFormatIdx(m->XFRKs[k].XFRecordIndex);
                }
                break;
            }
            case CellBlock::MulBlank::kId: {
                const auto* m = cb->GetMulBlank();
                for (size_t k = 0; k < m->XFRecordIndices.size() && col + int(k) < columns; ++k)
                    cells[row][col + k].SetXFormatIdx(m->XFRecordIndices[k]);
                break;
            }
            case CellBlock::LabelSST::kId: {
                const auto* l = cb->GetLabelSST();
                // An index past the table leaves the cell empty.
                if (l->SSTRecordIndex < sst.size()) {
                    const LargeString& s = sst[l->SSTRecordIndex];
                    if (s.IsWide())
                        cell.SetWString(std::u16string(s.wideChars.begin(), s.wideChars.end()).c_str());
                    else
                        cell.SetString(std::string(s.narrowChars.begin(), s.narrowChars.end()).c_str());
                }
                cell.SetXFormatIdx(l->XFRecordIndex);
                break;
            }
            case CellBlock::Blank::kId:
                cell.SetXFormatIdx(cb->GetBlank()->XFRecordIndex);
                break;
            case CellBlock::Number::kId:
                cell.SetDouble(cb->GetNumber()->value);
                cell.SetXFormatIdx(cb->GetNumber()->XFRecordIndex);
                break;
            case CellBlock::BoolErr::kId: {
                const auto* b = cb->GetBoolErr();
                if (b->error == 0)
                    cell.SetInteger(b->value);
                cell.SetXFormatIdx(b->XFRecordIndex);
                break;
            }
            case CellBlock::RK::kId:
                cell.SetRKValue(int32_t(cb->GetRK()->value));
                cell.SetXFormatIdx(cb->GetRK()->XFRecordIndex);
                break;
            default:
                break;
            }
        }
    }

    for (const auto& range : sheet.mergedCells.mergedCellsVector) {
        if (range.firstRow < rows && range.firstColumn < columns) {
            BasicExcelCell& cell = cells[range.firstRow][range.firstColumn];
            cell.SetMergedRows(uint16_t(range.lastRow - range.firstRow + 1));
            cell.SetMergedColumns(uint16_t(range.lastColumn - range.firstColumn + 1));
        }
    }
}

} // namespace YExcel
