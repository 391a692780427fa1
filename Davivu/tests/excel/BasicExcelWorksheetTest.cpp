#include "excel/BasicExcel.h"

#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace YExcel;
using namespace YExcel::byteorder;
using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;
using excel_test::TempDir;

namespace {

// A workbook stream of globals (one sheet, the given SST strings) and one worksheet
// holding the given cell blocks in one row block.
std::vector<char> workbookStream(const std::vector<std::shared_ptr<CellBlock>>& cells,
                                 const std::vector<std::string>& strings = {})
{
    Workbook globals;
    globals.fonts.resize(1);
    globals.XFs.resize(21);
    globals.boundSheets.resize(1);
    for (const std::string& s : strings)
        globals.sst.strings.emplace_back() = s.c_str();
    globals.sst.uniqueCount = globals.sst.totalCount = uint32_t(strings.size());
    Worksheet sheet;
    auto& block = sheet.cellTable.rowBlocks.emplace_back();
    block.rows.emplace_back();
    block.cellBlocks = cells;
    globals.boundSheets[0].bofPosition = globals.DataSize();
    std::vector<char> out(globals.DataSize() + sheet.DataSize());
    uint32_t n = globals.Write(out.data());
    sheet.Write(out.data() + n);
    return out;
}

template <class Fill>
std::shared_ptr<CellBlock> cellOf(int type, Fill fill)
{
    auto block = std::make_shared<CellBlock>();
    block->SetType(type);
    fill(*block);
    return block;
}

} // namespace

TEST(BasicExcelWorksheet, EmptySheetIsOneEmptyCell)
{
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 1);
    EXPECT_EQ(sheet->GetTotalCols(), 1);
    EXPECT_EQ(sheet->Cell(0, 0)->Type(), BasicExcelCell::UNDEFINED);
}

TEST(BasicExcelWorksheet, CellGrowsTheGridWithinTheSheetLimits)
{
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    ASSERT_NE(sheet->Cell(5, 3), nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 6);
    EXPECT_EQ(sheet->GetTotalCols(), 4);
    for (auto [row, col] : {std::pair{65536, 0}, std::pair{0, 256}, std::pair{-1, 0}, std::pair{0, -1}})
        EXPECT_EQ(sheet->Cell(row, col), nullptr) << row << "," << col;
    EXPECT_NE(sheet->Cell(65535, 255), nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 65536);
    EXPECT_EQ(sheet->GetTotalCols(), 256);

    const BasicExcelWorksheet& constant = *sheet;
    EXPECT_EQ(constant.Cell(65536, 0), nullptr);
    EXPECT_FALSE(sheet->EraseCell(0, 256));
}

TEST(BasicExcelWorksheet, PrintQuotesNarrowTextAndSkipsTheRest)
{
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    sheet->Cell(0, 0)->Set(12);
    sheet->Cell(0, 1)->Set(3.5);
    sheet->Cell(0, 2)->Set("a\"b");
    sheet->Cell(1, 0)->Set(u"wide");
    sheet->Cell(1, 2)->Set(1.0 / 3);
    std::ostringstream out;
    sheet->Print(out, ',', '"');
    EXPECT_EQ(out.str(), "12,3.5,\"a\"\"b\"\n,,0.333333333333333\n");

    std::ostringstream plain;
    sheet->Print(plain, ';', '\0');
    EXPECT_EQ(plain.str(), "12;3.5;a\"b\n;;0.333333333333333\n");
}

TEST(BasicExcelWorksheet, ColumnWidthIsTheFirstOneSet)
{
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    EXPECT_EQ(sheet->GetColWidth(2), 0);
    sheet->SetColWidth(2, 3000);
    sheet->SetColWidth(2, 4000);
    EXPECT_EQ(sheet->GetColWidth(2), 3000);
}

TEST(BasicExcelWorksheet, WidthsAndMergedRangesSurviveSaving)
{
    TempDir dir;
    const std::string path = dir / "merge.xls";
    {
        BasicExcel xls;
        xls.New(1);
        BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
        sheet->MergeCells(2, 1, 2, 3);
        sheet->Cell(2, 1)->Set("Drill hole log");
        sheet->MergeCells(70000, 0, 2, 2);   // outside the sheet: nothing
        sheet->SetColWidth(1, 5120);
        ASSERT_TRUE(xls.SaveAs(path.c_str()));
    }
    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    int merged = 0;
    for (const auto& r : excel_test::walkRecords(stream)) {
        if (r.id != Worksheet::MergedCells::kId)
            continue;
        ++merged;
        ASSERT_EQ(r.length, 10u);
        const char* d = stream.data() + r.offset + 4;
        EXPECT_EQ(getU16(d), 1);
        EXPECT_EQ(getU16(d + 2), 2);
        EXPECT_EQ(getU16(d + 4), 3);
        EXPECT_EQ(getU16(d + 6), 1);
        EXPECT_EQ(getU16(d + 8), 3);
    }
    EXPECT_EQ(merged, 1);

    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    BasicExcelWorksheet* sheet = back.GetWorksheet(0);
    EXPECT_EQ(sheet->Cell(2, 1)->GetMergedRows(), 2);
    EXPECT_EQ(sheet->Cell(2, 1)->GetMergedColumns(), 3);
    EXPECT_EQ(sheet->GetColWidth(1), 5120);
}

TEST(BasicExcelWorksheet, LoadedGridSpansTheValueRecords)
{
    auto mulrk = cellOf(CellBlock::MulRK::kId, [](CellBlock& b) {
        auto* m = b.GetMulRK();
        m->rowIndex = 1;
        m->firstColIndex = 2;
        m->XFRKs = {{15, 6}, {16, 10}, {17, 0x3FF00000}};
        m->lastColIndex = 4;
    });
    auto blank = cellOf(CellBlock::Blank::kId, [](CellBlock& b) {
        b.GetBlank()->rowIndex = 9;      // blanks do not size the grid
        b.GetBlank()->colIndex = 9;
    });
    auto error = cellOf(CellBlock::BoolErr::kId, [](CellBlock& b) {
        auto* e = b.GetBoolErr();
        e->rowIndex = 0;
        e->colIndex = 0;
        e->XFRecordIndex = 18;
        e->value = 0x07;                 // #DIV/0!
        e->error = 1;
    });
    auto boolean = cellOf(CellBlock::BoolErr::kId, [](CellBlock& b) {
        auto* e = b.GetBoolErr();
        e->rowIndex = 0;
        e->colIndex = 1;
        e->value = 1;
    });
    auto farLabel = cellOf(CellBlock::LabelSST::kId, [](CellBlock& b) {
        auto* l = b.GetLabelSST();
        l->rowIndex = 2;
        l->colIndex = 0;
        l->XFRecordIndex = 19;
        l->SSTRecordIndex = 5;           // past the table
    });
    auto label = cellOf(CellBlock::LabelSST::kId, [](CellBlock& b) {
        b.GetLabelSST()->rowIndex = 2;
        b.GetLabelSST()->colIndex = 1;
    });
    auto wideColumn = cellOf(CellBlock::Number::kId, [](CellBlock& b) {
        b.GetNumber()->rowIndex = 0;
        b.GetNumber()->colIndex = 300;   // past the sheet's columns
    });
    TempDir dir;
    const std::string path = dir / "cells.xls";
    ASSERT_TRUE(excel_test::writeCompoundFile(
        path, workbookStream({error, boolean, mulrk, blank, farLabel, label, wideColumn}, {"ore"})));

    BasicExcel xls;
    ASSERT_TRUE(xls.Load(path.c_str()));
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetTotalRows(), 3);
    EXPECT_EQ(sheet->GetTotalCols(), 5);
    EXPECT_EQ(sheet->Cell(0, 0)->Type(), BasicExcelCell::UNDEFINED);
    EXPECT_EQ(sheet->Cell(0, 0)->GetXFormatIdx(), 18);
    EXPECT_EQ(sheet->Cell(0, 1)->Type(), BasicExcelCell::INT);
    EXPECT_EQ(sheet->Cell(0, 1)->GetInteger(), 1);
    EXPECT_EQ(sheet->Cell(1, 2)->GetInteger(), 1);
    EXPECT_EQ(sheet->Cell(1, 3)->GetInteger(), 2);
    EXPECT_EQ(sheet->Cell(1, 4)->Type(), BasicExcelCell::DOUBLE);
    EXPECT_EQ(sheet->Cell(1, 4)->GetXFormatIdx(), 17);
    EXPECT_EQ(sheet->Cell(2, 0)->Type(), BasicExcelCell::UNDEFINED);
    EXPECT_EQ(sheet->Cell(2, 0)->GetXFormatIdx(), 19);
    EXPECT_STREQ(sheet->Cell(2, 1)->GetString(), "ore");
}
