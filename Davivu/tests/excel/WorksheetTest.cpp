#include "excel/Worksheet.h"

#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using YExcel::Worksheet;
using namespace YExcel::byteorder;
using RowBlock = Worksheet::CellTable::RowBlock;
using CellBlock = RowBlock::CellBlock;
using Formula = CellBlock::Formula;

namespace {

template <class R>
std::vector<char> sheetRecordBytes(R& record)
{
    std::vector<char> out(record.RecordSize());
    EXPECT_EQ(record.Write(out.data()), out.size());
    return out;
}

std::vector<char> blankRecord(uint16_t row, uint16_t col)
{
    std::vector<char> data(6, 0);
    putU16(data.data(), row);
    putU16(data.data() + 2, col);
    return excel_test::rawRecord(CellBlock::Blank::kId, data);
}

} // namespace

TEST(MergedCells, WritesRecordsOfAtMost1027Ranges)
{
    struct Case { size_t ranges; std::vector<uint32_t> lengths; };
    for (const Case& c : {Case{0, {}}, Case{1027, {8218}}, Case{1028, {8218, 10}}}) {
        SCOPED_TRACE(c.ranges);
        Worksheet::MergedCells merged;
        for (size_t i = 0; i < c.ranges; ++i) {
            auto& m = merged.mergedCellsVector.emplace_back();
            m.firstRow = uint16_t(i);
            m.lastRow = uint16_t(i + 1);
        }
        std::vector<char> out = sheetRecordBytes(merged);
        auto records = excel_test::walkRecords(out);
        ASSERT_EQ(records.size(), c.lengths.size());
        for (size_t i = 0; i < records.size(); ++i)
            EXPECT_EQ(records[i].length, c.lengths[i]);
        if (c.ranges == 1028) {
            EXPECT_EQ(getU16(out.data() + records[1].offset + 6), 1027);   // the 1028th range
        }

        Worksheet::MergedCells back;
        EXPECT_EQ(back.Read(out.data(), uint32_t(out.size())), out.size());
        EXPECT_EQ(back.mergedCellsVector.size(), c.ranges);
    }
}

TEST(CellBlock, FormulaWithSharedFormulaAndStringIsOneCell)
{
    Formula f;
    f.rowIndex = 3;
    f.colIndex = 1;
    f.RPNtoken = {0x1E, 0x05, 0x00};
    f.result = {0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    f.nextRecordId = Formula::ShrFmla1::kId;
    f.shrfmla1.firstRowIndex = 3;
    f.shrfmla1.lastRowIndex = 9;
    f.shrfmla1.formula = {0x44, 0x00, 0x00, 0x00, char(0xC0)};
    f.string.text = u"grade";
    std::vector<char> out = sheetRecordBytes(f);
    ASSERT_EQ(excel_test::walkRecords(out).size(), 3u);
    EXPECT_EQ(out.size(), (4 + 23) + (4 + 13) + (4 + 8u));
    excel_test::append(out, blankRecord(4, 0));

    CellBlock block;
    ASSERT_EQ(block.Read(out.data(), uint32_t(out.size())), out.size() - 10);
    ASSERT_NE(block.GetFormula(), nullptr);
    EXPECT_EQ(block.RecordSize(), out.size() - 10);
    const Formula& back = *block.GetFormula();
    EXPECT_EQ(back.nextRecordId, Formula::ShrFmla1::kId);
    EXPECT_EQ(back.shrfmla1.lastRowIndex, 9);
    EXPECT_EQ(back.shrfmla1.formula.size(), 5u);
    ASSERT_TRUE(back.string.text);
    EXPECT_EQ(*back.string.text, u"grade");
    EXPECT_EQ(block.RowIndex(), 3);
    EXPECT_EQ(block.ColIndex(), 1);
}

TEST(CellBlock, MulRkKeepsItsLastColumnInTheLastBytes)
{
    CellBlock block;
    block.SetType(CellBlock::MulRK::kId);
    auto* m = block.GetMulRK();
    m->rowIndex = 7;
    m->firstColIndex = 2;
    for (uint32_t v = 1; v <= 4; ++v)
        m->XFRKs.push_back({uint16_t(15), v * 4 + 2});
    m->lastColIndex = 5;
    EXPECT_EQ(m->DataSize(), 30u);
    std::vector<char> out(block.RecordSize());
    ASSERT_EQ(block.Write(out.data()), 34u);
    EXPECT_EQ(getU16(out.data() + 32), 5);

    CellBlock back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), 34u);
    ASSERT_EQ(back.GetMulRK()->XFRKs.size(), 4u);
    EXPECT_EQ(back.GetMulRK()->XFRKs[3].RKValue, 18u);
    EXPECT_EQ(back.ColIndex(), 2);

    // A last column before the first, or entries past the data, is damage.
    putU16(out.data() + 32, 1);
    EXPECT_EQ(CellBlock().Read(out.data(), uint32_t(out.size())), 0u);
    putU16(out.data() + 32, 9);
    EXPECT_EQ(CellBlock().Read(out.data(), uint32_t(out.size())), 0u);
}

TEST(CellBlock, SetTypeWithTheCurrentTypeKeepsTheRecord)
{
    CellBlock block;
    EXPECT_EQ(block.Type(), -1);
    block.SetType(CellBlock::Number::kId);
    block.GetNumber()->value = 2.5;
    block.SetType(CellBlock::Number::kId);
    EXPECT_EQ(block.GetNumber()->value, 2.5);
    block.SetType(CellBlock::RK::kId);
    EXPECT_EQ(block.GetNumber(), nullptr);
    EXPECT_EQ(block.GetRK()->value, 0u);
    block.SetType(0x1234);
    EXPECT_EQ(block.RecordSize(), 0u);
    EXPECT_EQ(block.Write(nullptr), 0u);
}

TEST(Worksheet, RowBlockEndingAtEofKeepsItsRowsAndCells)
{
    Worksheet sheet;
    std::vector<char> stream(sheet.bof.RecordSize());
    sheet.bof.Write(stream.data());
    RowBlock::Row row;
    excel_test::append(stream, sheetRecordBytes(row));
    excel_test::append(stream, blankRecord(0, 0));
    excel_test::append(stream, blankRecord(0, 1));
    excel_test::append(stream, excel_test::rawRecord(0x000A, {}));
    excel_test::append(stream, std::vector<char>(12, 'z'));    // what follows the substream

    Worksheet back;
    ASSERT_EQ(back.Read(stream.data(), uint32_t(stream.size())), stream.size() - 12);
    ASSERT_EQ(back.cellTable.rowBlocks.size(), 1u);
    EXPECT_EQ(back.cellTable.rowBlocks[0].rows.size(), 1u);
    EXPECT_EQ(back.cellTable.rowBlocks[0].cellBlocks.size(), 2u);
}

TEST(Worksheet, IndexWithoutPositionsSizesItsListFromTheRows)
{
    std::vector<char> data(16, 0);
    putU32(data.data() + 8, 40);
    std::vector<char> bytes = excel_test::rawRecord(Worksheet::Index::kId, data);
    Worksheet::Index index;
    ASSERT_EQ(index.Read(bytes.data(), uint32_t(bytes.size())), 20u);
    EXPECT_EQ(index.DBCellPos, (std::vector<uint32_t>{0, 0}));

    // A row count from damaged data stays within a sheet's 2048 blocks.
    putU32(data.data() + 8, 0xFFFFFFFF);
    bytes = excel_test::rawRecord(Worksheet::Index::kId, data);
    ASSERT_EQ(index.Read(bytes.data(), uint32_t(bytes.size())), 20u);
    EXPECT_EQ(index.DBCellPos.size(), 2048u);
}

TEST(Worksheet, StringResultKeepsItsWidth)
{
    std::vector<char> data = {3, 0, 0, 'a', char(0xE9), 'z'};
    std::vector<char> bytes = excel_test::rawRecord(Formula::String::kId, data);
    Formula::String s;
    ASSERT_EQ(s.Read(bytes.data(), uint32_t(bytes.size())), bytes.size());
    ASSERT_TRUE(s.text);
    EXPECT_EQ(*s.text, u"aéz");
    EXPECT_EQ(sheetRecordBytes(s), bytes);

    s.flag = 1;
    std::vector<char> wide = sheetRecordBytes(s);
    EXPECT_EQ(wide.size(), 4u + 3 + 6);
}

TEST(Worksheet, SubstreamRoundTrips)
{
    Worksheet sheet;
    sheet.index.firstUnusedRowIndex = 40;
    sheet.index.DBCellPos = {111, 222};
    sheet.colinfos.colinfo.resize(2);
    sheet.colinfos.colinfo[1].firstColumnIndex = 3;
    sheet.colinfos.colinfo[1].columnWidth = 5000;
    sheet.dimensions.lastUsedRowIndexPlusOne = 40;
    sheet.dimensions.lastUsedColIndexPlusOne = 2;
    sheet.cellTable.rowBlocks.resize(2);
    for (int r = 0; r < 40; ++r) {
        RowBlock& block = sheet.cellTable.rowBlocks[r / 32];
        block.rows.emplace_back().rowIndex = uint16_t(r);
        block.dbcell.offsets.push_back(0);
        auto cell = std::make_shared<CellBlock>();
        cell->SetType(CellBlock::Number::kId);
        cell->GetNumber()->rowIndex = uint16_t(r);
        cell->GetNumber()->value = r * 0.1;
        block.cellBlocks.push_back(cell);
        auto label = std::make_shared<CellBlock>();
        label->SetType(CellBlock::LabelSST::kId);
        label->GetLabelSST()->rowIndex = uint16_t(r);
        label->GetLabelSST()->colIndex = 1;
        label->GetLabelSST()->SSTRecordIndex = uint32_t(r);
        block.cellBlocks.push_back(label);
    }
    sheet.mergedCells.mergedCellsVector.resize(1);
    sheet.window2.options = 0x04B6;

    std::vector<char> out(sheet.DataSize());
    ASSERT_EQ(sheet.Write(out.data()), out.size());
    Worksheet back;
    ASSERT_EQ(back.Read(out.data(), uint32_t(out.size())), out.size());
    EXPECT_EQ(back.index.DBCellPos, (std::vector<uint32_t>{111, 222}));
    ASSERT_EQ(back.colinfos.colinfo.size(), 2u);
    EXPECT_EQ(back.colinfos.colinfo[1].columnWidth, 5000);
    EXPECT_EQ(back.dimensions.lastUsedRowIndexPlusOne, 40u);
    ASSERT_EQ(back.cellTable.rowBlocks.size(), 2u);
    EXPECT_EQ(back.cellTable.rowBlocks[1].rows.size(), 8u);
    EXPECT_EQ(back.cellTable.rowBlocks[1].cellBlocks.size(), 16u);
    EXPECT_EQ(back.cellTable.rowBlocks[1].cellBlocks[2]->GetNumber()->value, 33 * 0.1);
    EXPECT_EQ(back.window2.options, 0x04B6);
    EXPECT_EQ(back.mergedCells.mergedCellsVector.size(), 1u);
    EXPECT_EQ(back.DataSize(), out.size());

    for (size_t cut : {size_t(4), size_t(60), out.size() / 2, out.size() - 1})
        EXPECT_EQ(Worksheet().Read(out.data(), uint32_t(cut)), 0u) << cut;
}
