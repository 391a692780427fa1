#include "excel/BasicExcel.h"

#include "ExcelTestSupport.h"

#include "kelplat/Utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace YExcel;
using namespace YExcel::byteorder;
using excel_test::RawRecord;
using excel_test::TempDir;

namespace {

std::vector<RawRecord> recordsOf(const std::vector<char>& stream, uint16_t id)
{
    std::vector<RawRecord> out;
    for (const RawRecord& r : excel_test::walkRecords(stream))
        if (r.id == id)
            out.push_back(r);
    return out;
}

const char* dataAt(const std::vector<char>& stream, const RawRecord& r)
{
    return stream.data() + r.offset + 4;
}

// Ids of the cell records of the first row block of the sheet whose BOF is at `bof`.
std::vector<uint16_t> cellRecordIds(const std::vector<char>& stream, uint32_t bof)
{
    std::vector<uint16_t> ids;
    bool inBlock = false;
    for (const RawRecord& r : excel_test::walkRecords(stream)) {
        if (r.offset <= bof)
            continue;
        if (r.id == Worksheet::CellTable::RowBlock::DBCell::kId)
            break;
        if (r.id == Worksheet::CellTable::RowBlock::Row::kId)
            inBlock = true;
        else if (inBlock)
            ids.push_back(r.id);
    }
    return ids;
}

// A workbook worth loading: three sheets with numbers and texts, one text long enough
// to be continued.
void fill(BasicExcel& xls)
{
    xls.New(3);
    xls.GetWorksheet(0)->Rename("Collars");
    xls.GetWorksheet(1)->Rename("Assays");
    for (int r = 0; r < 70; ++r) {
        BasicExcelWorksheet* sheet = xls.GetWorksheet(r % 2);
        sheet->Cell(r, 0)->Set(("DDH-" + std::to_string(r)).c_str());
        sheet->Cell(r, 1)->Set(r * 0.25);
        sheet->Cell(r, 2)->Set(r * 1000003);
        sheet->Cell(r, 3)->Set(r / 7.0);
    }
    xls.GetWorksheet(2)->Cell(0, 0)->Set(std::string(9000, 'n').c_str());
}

} // namespace

TEST(BasicExcel, NewWorkbookOfThreeSheets)
{
    TempDir dir;
    const std::string path = dir / "new.xls";
    BasicExcel xls;
    xls.New(3);
    ASSERT_EQ(xls.GetTotalWorkSheets(), 3);
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    auto sheets = recordsOf(stream, Workbook::BoundSheet::kId);
    ASSERT_EQ(sheets.size(), 3u);
    auto windows = recordsOf(stream, Worksheet::Window2::kId);
    ASSERT_EQ(windows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const char* d = dataAt(stream, sheets[i]);
        EXPECT_EQ(std::string(d + 8, sheets[i].length - 8), "Sheet" + std::to_string(i + 1));
        const uint32_t bof = getU32(d);
        EXPECT_EQ(getU16(stream.data() + bof), BOF::kId);
        EXPECT_EQ(getU16(stream.data() + bof + 6), BOF::kWorksheet);
        EXPECT_EQ(cellRecordIds(stream, bof), (std::vector<uint16_t>{Worksheet::CellTable::RowBlock::CellBlock::Blank::kId}));
        EXPECT_EQ(getU16(dataAt(stream, windows[i])), i == 0 ? 0x06B6 : 0x04B6);
    }
    EXPECT_EQ(recordsOf(stream, Workbook::XF::kId).size(), 21u);
    EXPECT_EQ(recordsOf(stream, Workbook::Style::kId).size(), 6u);
    EXPECT_EQ(recordsOf(stream, Workbook::Format::kId).size(), 0u);
}

TEST(BasicExcel, AddedSheetsTakeTheFirstFreeName)
{
    BasicExcel xls;
    xls.New(2);
    ASSERT_TRUE(xls.RenameWorksheet(1, "Sheet3"));
    ASSERT_NE(xls.AddWorksheet("Sheet4"), nullptr);
    BasicExcelWorksheet* added = xls.AddWorksheet();
    ASSERT_NE(added, nullptr);
    EXPECT_STREQ(added->GetAnsiSheetName(), "Sheet5");
    EXPECT_EQ(added->GetSheetIndex(), 3);

    BasicExcelWorksheet* front = xls.AddWorksheet("Front", 0);
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->GetSheetIndex(), 0);
    EXPECT_EQ(xls.GetWorksheet(4), added);
    EXPECT_EQ(added->GetSheetIndex(), 4);
    EXPECT_EQ(xls.AddWorksheet("Front"), nullptr);
    EXPECT_EQ(xls.AddWorksheet(std::string(256, 'n').c_str()), nullptr);
    EXPECT_EQ(xls.GetTotalWorkSheets(), 5);
}

TEST(BasicExcel, NamesOfEachKindAreComparedOnlyWithTheirKind)
{
    BasicExcel xls;
    xls.New(1);
    EXPECT_FALSE(xls.RenameWorksheet(0, "Sheet1"));     // its own name
    EXPECT_FALSE(xls.GetWorksheet(0)->Rename("Sheet1"));
    BasicExcelWorksheet* wide = xls.AddWorksheet(u"Sheet1");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(xls.GetWorksheet("Sheet1"), xls.GetWorksheet(0));
    EXPECT_EQ(xls.GetWorksheet(u"Sheet1"), wide);
    EXPECT_EQ(xls.GetAnsiSheetName(1), nullptr);
    EXPECT_EQ(std::u16string(xls.GetUnicodeSheetName(1)), u"Sheet1");

    char narrow[8];
    char16_t buffer[8];
    EXPECT_FALSE(xls.GetSheetName(1, narrow, sizeof narrow));
    EXPECT_TRUE(xls.GetSheetName(1, buffer, 8));
    EXPECT_EQ(std::u16string(buffer), u"Sheet1");
    EXPECT_FALSE(xls.GetSheetName(1, buffer, 6));        // no room for the NUL

    EXPECT_TRUE(xls.RenameWorksheet(u"Sheet1", u"Données"));
    EXPECT_FALSE(xls.RenameWorksheet(u"Missing", u"Other"));
    EXPECT_EQ(xls.GetWorksheet(u"Données"), wide);
    EXPECT_EQ(xls.GetWorksheet("Missing"), nullptr);
}

TEST(BasicExcel, DeletingASheetRenumbersTheRest)
{
    BasicExcel xls;
    xls.New(3);
    EXPECT_FALSE(xls.DeleteWorksheet(3));
    EXPECT_FALSE(xls.DeleteWorksheet("Sheet9"));
    ASSERT_TRUE(xls.DeleteWorksheet(0));
    ASSERT_EQ(xls.GetTotalWorkSheets(), 2);
    EXPECT_EQ(xls.GetWorksheet(0)->GetSheetIndex(), 0);
    EXPECT_EQ(xls.GetWorksheet(1)->GetSheetIndex(), 1);
    EXPECT_STREQ(xls.GetWorksheet(0)->GetAnsiSheetName(), "Sheet2");
    EXPECT_STREQ(xls.GetWorksheet(1)->GetAnsiSheetName(), "Sheet3");
    ASSERT_TRUE(xls.DeleteWorksheet("Sheet3"));
    EXPECT_EQ(xls.GetTotalWorkSheets(), 1);
}

TEST(BasicExcel, NumbersBecomeRkRunsOrNumbers)
{
    TempDir dir;
    const std::string path = dir / "numbers.xls";
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    sheet->Cell(0, 0)->Set(1);
    sheet->Cell(0, 1)->Set(2);
    sheet->Cell(0, 2)->Set(3);
    sheet->Cell(0, 3)->Set(0.5);          // a double run does not join an integer run
    sheet->Cell(0, 4)->Set(1.25);
    sheet->Cell(0, 5)->Set(536870912);    // out of RK range
    sheet->Cell(0, 6)->Set(3.14159);      // not RK-eligible
    sheet->Cell(0, 7)->Set(2.71828);
    sheet->Cell(0, 8)->Set(7);            // a run of one
    sheet->Cell(0, 2)->SetXFormatIdx(15);
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    const uint32_t bof = getU32(dataAt(stream, recordsOf(stream, Workbook::BoundSheet::kId)[0]));
    using CB = Worksheet::CellTable::RowBlock::CellBlock;
    EXPECT_EQ(cellRecordIds(stream, bof),
              (std::vector<uint16_t>{CB::MulRK::kId, CB::MulRK::kId, CB::Number::kId, CB::Number::kId,
                                     CB::Number::kId, CB::RK::kId}));
    auto mulrk = recordsOf(stream, CB::MulRK::kId)[0];
    const char* d = dataAt(stream, mulrk);
    EXPECT_EQ(getU32(d + 6), 6u);
    EXPECT_EQ(getU32(d + 12), 10u);
    EXPECT_EQ(getU16(d + 16), 15);
    EXPECT_EQ(getU32(d + 18), 14u);
    EXPECT_EQ(getU16(d + 22), 2);

    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    BasicExcelWorksheet* s = back.GetWorksheet(0);
    const double expected[] = {1, 2, 3, 0.5, 1.25, 536870912, 3.14159, 2.71828, 7};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(s->Cell(0, c)->GetDouble(), expected[c]) << c;
    EXPECT_EQ(s->Cell(0, 2)->GetXFormatIdx(), 15);
}

TEST(BasicExcel, EqualTextsShareOneStringAcrossSheets)
{
    TempDir dir;
    const std::string path = dir / "sst.xls";
    BasicExcel xls;
    xls.New(2);
    xls.GetWorksheet(0)->Cell(0, 0)->Set("gold");
    xls.GetWorksheet(1)->Cell(3, 1)->Set("gold");
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    EXPECT_EQ(xls.workbook.sst.totalCount, 2u);
    EXPECT_EQ(xls.workbook.sst.uniqueCount, 1u);

    xls.GetWorksheet(1)->Cell(3, 2)->Set(u"gold");       // wide copies are their own entry
    ASSERT_TRUE(xls.Save());
    EXPECT_EQ(xls.workbook.sst.totalCount, 3u);
    EXPECT_EQ(xls.workbook.sst.uniqueCount, 2u);
}

TEST(BasicExcel, StreamPositionsPointAtTheirRecords)
{
    TempDir dir;
    const std::string path = dir / "positions.xls";
    BasicExcel xls;
    fill(xls);
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    for (const RawRecord& b : recordsOf(stream, Workbook::BoundSheet::kId)) {
        const uint32_t at = getU32(dataAt(stream, b));
        ASSERT_LT(at + 8u, stream.size());
        EXPECT_EQ(getU16(stream.data() + at), BOF::kId);
    }
    int positions = 0;
    for (const RawRecord& index : recordsOf(stream, Worksheet::Index::kId)) {
        const char* d = dataAt(stream, index);
        for (uint32_t k = 0; 16 + 4 * k < index.length; ++k) {
            const uint32_t at = getU32(d + 16 + 4 * k);
            ASSERT_LT(at + 8u, stream.size());
            EXPECT_EQ(getU16(stream.data() + at), Worksheet::CellTable::RowBlock::DBCell::kId);
            // The DBCELL's first offset leads back to the block's first ROW.
            const uint32_t back = getU32(stream.data() + at + 4);
            EXPECT_EQ(getU16(stream.data() + at - back), Worksheet::CellTable::RowBlock::Row::kId);
            ++positions;
        }
    }
    EXPECT_EQ(positions, 3 + 3 + 1);    // 69 and 70 rows, and 1 in the third sheet
}

TEST(BasicExcel, RowBlockOffsetsFollowTheCells)
{
    TempDir dir;
    const std::string path = dir / "dbcell.xls";
    BasicExcel xls;
    xls.New(1);
    ASSERT_NE(xls.GetWorksheet(0)->Cell(31, 2), nullptr);   // 32 rows of three blanks
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    auto cells = recordsOf(stream, Worksheet::CellTable::RowBlock::DBCell::kId);
    ASSERT_EQ(cells.size(), 1u);
    ASSERT_EQ(cells[0].length, 4u + 2 * 32);
    const char* d = dataAt(stream, cells[0]);
    EXPECT_EQ(getU32(d), 1600u);
    EXPECT_EQ(getU16(d + 4), 620);
    for (int i = 1; i < 32; ++i)
        EXPECT_EQ(getU16(d + 4 + 2 * i), 30) << i;
}

TEST(BasicExcel, SavingOverALoadedFileLeavesExactlyWhatWasSaved)
{
    TempDir dir;
    const std::string path = dir / "over.xls";
    {
        BasicExcel xls;
        fill(xls);
        ASSERT_TRUE(xls.SaveAs(path.c_str()));
    }
    const size_t before = excel_test::readWorkbookStream(path).size();

    BasicExcel xls;
    ASSERT_TRUE(xls.Load(path.c_str()));
    ASSERT_EQ(xls.GetTotalWorkSheets(), 3);
    ASSERT_TRUE(xls.DeleteWorksheet(2));
    ASSERT_TRUE(xls.DeleteWorksheet(1));
    ASSERT_TRUE(xls.Save());
    xls.Close();
    ASSERT_TRUE(xls.SaveAs((dir / "fresh.xls").c_str()));
    xls.Close();

    const std::vector<char> saved = excel_test::readWorkbookStream(path);
    ASSERT_LT(saved.size(), before);
    EXPECT_EQ(saved, excel_test::readWorkbookStream(dir / "fresh.xls"));
    auto records = excel_test::walkRecords(saved);
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().id, YEOF::kId);
    EXPECT_EQ(records.back().offset + 4u, saved.size());
    EXPECT_EQ(recordsOf(saved, BOF::kId).size(), 2u);

    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    EXPECT_EQ(back.GetTotalWorkSheets(), 1);
    EXPECT_STREQ(back.GetAnsiSheetName(0), "Collars");
}

TEST(BasicExcel, ChartSubstreamEndsTheReading)
{
    // Globals with two sheet entries, a worksheet, then a chart substream.
    Workbook globals;
    globals.fonts.resize(1);
    globals.boundSheets.resize(2);
    globals.boundSheets[1].name = "Chart1";
    globals.boundSheets[1].type = 2;
    Worksheet sheet;
    auto& block = sheet.cellTable.rowBlocks.emplace_back();
    block.rows.emplace_back();
    auto cell = std::make_shared<Worksheet::CellTable::RowBlock::CellBlock>();
    cell->SetType(Worksheet::CellTable::RowBlock::CellBlock::RK::kId);
    cell->GetRK()->value = 42 * 4 + 2;
    block.cellBlocks.push_back(cell);
    BOF chart;
    chart.version = 0x0600;
    chart.type = 0x0020;
    const uint32_t globalsSize = globals.DataSize();
    globals.boundSheets[0].bofPosition = globalsSize;
    globals.boundSheets[1].bofPosition = globalsSize + sheet.DataSize();
    std::vector<char> stream(globalsSize + sheet.DataSize() + chart.RecordSize());
    uint32_t n = globals.Write(stream.data());
    n += sheet.Write(stream.data() + n);
    chart.Write(stream.data() + n);
    excel_test::append(stream, excel_test::rawRecord(0x1001, {0, 0}));
    excel_test::append(stream, excel_test::rawRecord(YEOF::kId, {}));

    TempDir dir;
    const std::string path = dir / "chart.xls";
    ASSERT_TRUE(excel_test::writeCompoundFile(path, stream));
    BasicExcel xls;
    ASSERT_TRUE(xls.Load(path.c_str()));
    ASSERT_EQ(xls.GetTotalWorkSheets(), 1);
    ASSERT_EQ(xls.workbook.boundSheets.size(), 1u);
    EXPECT_STREQ(xls.GetAnsiSheetName(0), "Sheet1");
    EXPECT_EQ(xls.GetWorksheet(0)->Cell(0, 0)->GetInteger(), 42);
}

namespace {

// A workbook whose one sheet holds a ROW record for `rowRecord` and one NUMBER at
// (`row`, `col`): a few hundred bytes however far out the cell stands.
std::vector<char> oneNumberStream(uint16_t rowRecord, uint16_t row, uint16_t col, double value)
{
    using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;
    Workbook globals;
    globals.fonts.resize(1);
    globals.XFs.resize(16);
    globals.boundSheets.resize(1);
    Worksheet sheet;
    auto& block = sheet.cellTable.rowBlocks.emplace_back();
    block.rows.emplace_back().rowIndex = rowRecord;
    auto cell = std::make_shared<CellBlock>();
    cell->SetType(CellBlock::Number::kId);
    cell->GetNumber()->rowIndex = row;
    cell->GetNumber()->colIndex = col;
    cell->GetNumber()->value = value;
    block.cellBlocks.push_back(cell);
    globals.boundSheets[0].bofPosition = globals.DataSize();
    std::vector<char> stream(globals.DataSize() + sheet.DataSize());
    const uint32_t n = globals.Write(stream.data());
    sheet.Write(stream.data() + n);
    return stream;
}

// How far the peak resident memory of a child process rises while it runs `work`, in
// kB; -1 when the child cannot tell.
long long peakGrowthKilobytes(const std::function<void()>& work)
{
    auto statusValue = [](const char* key) {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::atoll(line.c_str() + std::string(key).size());
        return -1LL;
    };
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        long long growth = -1;
        // Writing 5 resets the peak to the present resident size.
        if (std::ofstream("/proc/self/clear_refs") << "5" << std::flush) {
            const long long before = statusValue("VmHWM:");
            work();
            growth = statusValue("VmHWM:") - before;
        }
        const ssize_t written = write(channel[1], &growth, sizeof growth);
        _exit(written == sizeof growth ? 0 : 1);
    }
    close(channel[1]);
    long long growth = -1;
    if (child < 0 || read(channel[0], &growth, sizeof growth) != sizeof growth)
        growth = -1;
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return growth;
}

struct FarCell {
    const char* name;
    uint16_t rowRecord;
    uint16_t row;
    uint16_t col;
};

void PrintTo(const FarCell& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class BasicExcelFarCell : public ::testing::TestWithParam<FarCell> {};

TEST_P(BasicExcelFarCell, LoadTakesMemoryOfTheCellsNotOfTheGrid)
{
    const FarCell& c = GetParam();
    TempDir dir;
    const std::string path = dir / "far.xls";
    const std::vector<char> stream = oneNumberStream(c.rowRecord, c.row, c.col, 12.75);
    ASSERT_LT(stream.size(), 5000u);
    ASSERT_TRUE(excel_test::writeCompoundFile(path, stream));

    const long long growth = peakGrowthKilobytes([&] {
        BasicExcel xls;
        xls.Load(path.c_str());
    });
    ASSERT_GE(growth, 0) << "no peak resident size from /proc/self/status";
    EXPECT_LT(growth, 50 * 1024) << "kB";

    BasicExcel xls;
    ASSERT_TRUE(xls.Load(path.c_str()));
    const BasicExcelWorksheet& sheet = *xls.GetWorksheet(0);
    EXPECT_EQ(sheet.GetTotalRows(), c.row + 1);
    EXPECT_EQ(sheet.GetTotalCols(), c.col + 1);
    const BasicExcelCell* far = sheet.Cell(c.row, c.col);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->Type(), BasicExcelCell::DOUBLE);
    EXPECT_EQ(far->GetDouble(), 12.75);
    // Every other place of the grid is an empty cell; past the grid there is none.
    const std::vector<std::pair<int, int>> others{{0, 0}, {c.row, 0}, {0, c.col}, {c.row / 2, c.col / 2}, {c.row - 1, c.col}};
    for (const auto& [r, col] : others) {
        const BasicExcelCell* empty = sheet.Cell(r, col);
        ASSERT_NE(empty, nullptr) << r << "," << col;
        EXPECT_EQ(empty->Type(), BasicExcelCell::UNDEFINED) << r << "," << col;
        EXPECT_EQ(empty->GetXFormatIdx(), 0);
    }
    EXPECT_EQ(sheet.Cell(c.row + 1, 0), nullptr);
    EXPECT_EQ(sheet.Cell(0, c.col + 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cells, BasicExcelFarCell,
                         ::testing::Values(FarCell{"LastCellOfTheSheet", 65535, 65535, 255},
                                           FarCell{"DamagedRowNumber", 3, 65534, 40}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BasicExcel, SavingNeedsAStorage)
{
    TempDir dir;
    BasicExcel xls;
    xls.New(1);
    EXPECT_FALSE(xls.Save());
    EXPECT_FALSE(xls.SaveAs((dir / "no/such/folder/x.xls").c_str()));
    EXPECT_FALSE(xls.file.IsOpen());

    const std::u16string wide = kel::utf8ToUtf16(dir / "Données.xls");
    xls.GetWorksheet(0)->Cell(0, 0)->Set(5);
    ASSERT_TRUE(xls.SaveAs(wide.c_str()));
    xls.Close();
    BasicExcel back;
    ASSERT_TRUE(back.Load(wide.c_str()));
    EXPECT_EQ(back.GetWorksheet(0)->Cell(0, 0)->GetInteger(), 5);
}

TEST(BasicExcel, CompoundFileWithoutWorkbookHoldsNoSheets)
{
    TempDir dir;
    struct Case { const char* name; const char* stream; std::vector<char> bytes; };
    const std::vector<Case> cases = {
        {"other stream", "Book", {9, 8, 0, 0}},
        {"empty stream", "Workbook", {}},
        {"no BOF first", "Workbook", excel_test::rawRecord(0x0031, std::vector<char>(10, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "nobook.xls";
        ASSERT_TRUE(excel_test::writeCompoundFile(path, c.bytes, c.stream));
        BasicExcel xls;
        xls.New(2);
        EXPECT_TRUE(xls.Load(path.c_str()));
        EXPECT_EQ(xls.GetTotalWorkSheets(), 0);
    }
}

TEST(BasicExcel, RefusesDamagedFilesAndKeepsItsWorkbook)
{
    TempDir dir;
    const std::string good = dir / "good.xls";
    {
        BasicExcel xls;
        fill(xls);
        ASSERT_TRUE(xls.SaveAs(good.c_str()));
    }
    const std::vector<char> file = excel_test::readBytes(good);
    const std::vector<char> stream = excel_test::readWorkbookStream(good);
    auto records = excel_test::walkRecords(stream);
    ASSERT_GT(records.size(), 10u);

    auto withStream = [&](const std::vector<char>& bytes) {
        const std::string path = dir / "damaged.xls";
        EXPECT_TRUE(excel_test::writeCompoundFile(path, bytes));
        return excel_test::readBytes(path);
    };
    std::vector<char> longRecord = stream;
    putU16(longRecord.data() + records[5].offset + 2, 0xFFF0);     // length past the end
    std::vector<char> noSheetEnd(stream.begin(), stream.end() - 4);
    std::vector<char> sstCount = stream;
    const RawRecord sst = recordsOf(stream, Workbook::SharedStringTable::kId)[0];
    putU32(sstCount.data() + sst.offset + 8, 1000000);

    struct Case { const char* name; std::vector<char> bytes; };
    const std::vector<Case> cases = {
        {"text file", {'B', 'O', 'F', '\n'}},
        {"empty file", {}},
        {"file cut after its header", std::vector<char>(file.begin(), file.begin() + 512)},
        {"file cut in half", std::vector<char>(file.begin(), file.begin() + file.size() / 2)},
        {"file one byte short", std::vector<char>(file.begin(), file.end() - 1)},
        {"stream cut inside a record", withStream(std::vector<char>(stream.begin(), stream.begin() + records[7].offset + 3))},
        {"stream cut before the last EOF", withStream(noSheetEnd)},
        {"record longer than the stream", withStream(longRecord)},
        {"string count beyond the strings", withStream(sstCount)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / "bad.xls";
        excel_test::writeBytes(path, c.bytes);
        BasicExcel xls;
        xls.New(2);
        xls.GetWorksheet(1)->Cell(4, 4)->Set("kept");
        EXPECT_FALSE(xls.Load(path.c_str()));
        EXPECT_FALSE(xls.file.IsOpen());
        ASSERT_EQ(xls.GetTotalWorkSheets(), 2);
        EXPECT_STREQ(xls.GetWorksheet(1)->Cell(4, 4)->GetString(), "kept");
    }
    BasicExcel missing;
    EXPECT_FALSE(missing.Load((dir / "missing.xls").c_str()));
}

TEST(BasicExcel, DamagedStreamsNeverBreakTheReader)
{
    // Bytes changed at random, mostly in record headers and fixed fields: every stream
    // is either refused, leaving the workbook as it was, or read into a workbook that
    // saves and loads again.
    TempDir dir;
    const std::string good = dir / "good.xls";
    {
        BasicExcel xls;
        fill(xls);
        ASSERT_TRUE(xls.SaveAs(good.c_str()));
    }
    const std::vector<char> stream = excel_test::readWorkbookStream(good);
    const auto records = excel_test::walkRecords(stream);
    std::mt19937 random(20240611);
    int refused = 0;
    int accepted = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<char> bytes = stream;
        if (round % 10 == 9) {
            bytes.resize(random() % bytes.size());
        } else {
            const RawRecord& r = records[random() % records.size()];
            const uint32_t span = round % 2 ? std::min<uint32_t>(r.length + 4, 16) : r.length + 4;
            bytes[r.offset + random() % span] = char(random());
        }
        const std::string path = dir / "fuzz.xls";
        ASSERT_TRUE(excel_test::writeCompoundFile(path, bytes));

        BasicExcel xls;
        xls.New(1);
        xls.GetWorksheet(0)->Rename("Before");
        if (!xls.Load(path.c_str())) {
            ++refused;
            ASSERT_EQ(xls.GetTotalWorkSheets(), 1) << round;
            ASSERT_STREQ(xls.GetAnsiSheetName(0), "Before") << round;
            continue;
        }
        ++accepted;
        const int sheets = xls.GetTotalWorkSheets();
        ASSERT_TRUE(xls.Save()) << round;
        xls.Close();
        BasicExcel again;
        ASSERT_TRUE(again.Load(path.c_str())) << round;
        ASSERT_EQ(again.GetTotalWorkSheets(), sheets) << round;
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(accepted, 0);
}
