#include "excel/BasicExcel.h"
#include "excel/XLSFormatManager.h"

#include "DistributionPython.h"
#include "ExcelTestSupport.h"

#include "kelplat/Utf.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace YExcel;
using namespace ExcelFormat;
using excel_test::TempDir;

namespace {

// How a formatted cell should look to any reader.
struct Look {
    std::string format;
    int weight;
    bool italic;
    int height;
    int horizontal;
    int pattern;
    int patternColour;
};

struct Expected {
    std::vector<std::string> sheetNames;       // UTF-8
    std::map<std::tuple<int, int, int>, Look> looks;
};

std::u16string wideText(size_t n)
{
    const std::u16string pieces[] = {u"Ω", u"é", u"x", u"– ", u"γ", u"✓", u"7"};
    std::u16string out;
    for (size_t i = 0; out.size() < n; ++i)
        out += pieces[i % 7];
    out.resize(n);
    return out;
}

std::string narrowText(size_t n)
{
    std::string out;
    for (size_t i = 0; out.size() < n; ++i)
        out += "Sample " + std::to_string(i) + " assayed by fire, ";
    out.resize(n);
    return out;
}

// Three sheets of numbers, texts and formats, as a report would write them.
Expected buildWorkbook(BasicExcel& xls)
{
    Expected expected;
    xls.New(3);
    XLSFormatManager manager(xls);

    CellFormat header(manager, ExcelFont().set_weight(700).set_height(240));
    header.set_alignment(2)
        .set_background(5 | (64 << 7), COLOR1_PAT_SOLID)
        .set_borderlines(EXCEL_LS_NO_LINE, EXCEL_LS_NO_LINE, EXCEL_LS_NO_LINE, EXCEL_LS_MEDIUM, 0, 0);
    CellFormat grade(manager, ExcelFont().set_italic(true));
    grade.set_format_string("0.000").set_alignment(3);
    CellFormat percent(manager);
    percent.set_format_string(u"0.00%");

    BasicExcelWorksheet* collars = xls.GetWorksheet(0);
    collars->Rename("Collars");
    const char* titles[] = {"HoleID", "East", "North", "Elevation", "Depth", "Azimuth"};
    for (int c = 0; c < 6; ++c) {
        collars->Cell(0, c)->Set(titles[c]);
        collars->Cell(0, c)->SetFormat(header);
        expected.looks[{0, 0, c}] = {"General", 700, false, 240, 2, 1, 5};
    }
    for (int r = 1; r <= 40; ++r) {
        collars->Cell(r, 0)->Set(("DDH-" + std::to_string(100 + r)).c_str());
        collars->Cell(r, 1)->Set(456100.125 + r * 12.345678);
        collars->Cell(r, 2)->Set(7012345.5 + r);
        collars->Cell(r, 3)->Set(1234.5 - r * 0.25);
        collars->Cell(r, 4)->Set(100 + 5 * r);
        collars->Cell(r, 5)->Set((r * 37) % 360);
    }
    collars->Cell(41, 4)->Set(2000000000);
    collars->Cell(41, 5)->Set(-536870913);
    collars->Cell(42, 4)->Set(-7);
    collars->Cell(42, 3)->Set(-0.01);
    collars->SetColWidth(0, 12 * 256);

    BasicExcelWorksheet* assays = xls.GetWorksheet(1);
    assays->Rename("Assays");
    for (int r = 0; r < 120; ++r) {
        assays->Cell(r, 0)->Set(("S" + std::to_string(50000 + r)).c_str());
        assays->Cell(r, 1)->Set(r * 1.5);
        assays->Cell(r, 2)->Set(r * 1.5 + 1.5);
        assays->Cell(r, 3)->Set(0.013 * r + 1.0 / (r + 3));
        assays->Cell(r, 3)->SetFormat(grade);
        assays->Cell(r, 4)->Set(0.0005 * r);
        assays->Cell(r, 4)->SetFormat(percent);
        if (r % 10 == 0) {
            expected.looks[{1, r, 3}] = {"0.000", 400, true, 200, 3, 0, 64};
            expected.looks[{1, r, 4}] = {"0.00%", 400, false, 200, 0, 0, 64};
        }
    }

    BasicExcelWorksheet* notes = xls.GetWorksheet(2);
    notes->Rename(u"Notes – Ω");
    notes->Cell(0, 0)->Set(narrowText(9000).c_str());      // longer than a record
    notes->Cell(1, 0)->Set(wideText(5000).c_str());        // 10000 bytes of 16-bit text
    notes->Cell(2, 0)->Set("DDH-101");                     // shared with the first sheet
    notes->Cell(3, 2)->Set(u"Überprüfung – Ωμέγα ✓");
    notes->Cell(4, 1)->Set(3);
    notes->Cell(4, 3)->Set(4.75);
    notes->Cell(5, 0)->Set("Merged note");
    notes->MergeCells(5, 0, 1, 3);

    expected.sheetNames = {"Collars", "Assays", "Notes – Ω"};
    return expected;
}

std::string utf8Hex(const std::string& utf8)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : utf8) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

struct XlrdCell {
    int type;
    std::string value;
    std::string format;
    int weight;
    int italic;
    int height;
    int horizontal;
    int pattern;
    int patternColour;
};

struct XlrdSheet {
    std::string name;
    int rows;
    int cols;
    std::map<std::pair<int, int>, XlrdCell> cells;
};

const char* kPython = kel::test::kDistributionPython;

std::vector<XlrdSheet> readWithXlrd(const std::string& path, std::string& errors)
{
    std::vector<XlrdSheet> sheets;
    std::string out;
    if (!kel::test::runPythonScript(std::string(KEL_TEST_DATA_DIR) + "/excel/dump_xls.py", {path}, out, errors))
        return sheets;

    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "SHEET") {
            XlrdSheet& s = sheets.emplace_back();
            int index;
            in >> index >> s.name >> s.rows >> s.cols;
        } else if (kind == "CELL" && !sheets.empty()) {
            int sheet, row, col;
            XlrdCell c;
            in >> sheet >> row >> col >> c.type >> c.value >> c.format >> c.weight >> c.italic >> c.height
                >> c.horizontal >> c.pattern >> c.patternColour;
            sheets[size_t(sheet)].cells[{row, col}] = c;
        }
    }
    return sheets;
}

} // namespace

TEST(BasicExcelInterop, WorkbookReadsBackEqual)
{
    TempDir dir;
    const std::string path = dir / "report.xls";
    BasicExcel original;
    buildWorkbook(original);
    ASSERT_TRUE(original.SaveAs(path.c_str()));
    original.Close();

    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    ASSERT_EQ(back.GetTotalWorkSheets(), original.GetTotalWorkSheets());
    for (int s = 0; s < original.GetTotalWorkSheets(); ++s) {
        SCOPED_TRACE(s);
        if (original.GetAnsiSheetName(s)) {
            ASSERT_NE(back.GetAnsiSheetName(s), nullptr);
            EXPECT_STREQ(back.GetAnsiSheetName(s), original.GetAnsiSheetName(s));
        } else {
            ASSERT_NE(back.GetUnicodeSheetName(s), nullptr);
            EXPECT_EQ(std::u16string(back.GetUnicodeSheetName(s)), std::u16string(original.GetUnicodeSheetName(s)));
        }
        const BasicExcelWorksheet& want = *original.GetWorksheet(s);
        const BasicExcelWorksheet& got = *back.GetWorksheet(s);
        EXPECT_EQ(got.GetColWidth(0), want.GetColWidth(0));
        for (int r = 0; r < want.GetTotalRows(); ++r) {
            for (int c = 0; c < want.GetTotalCols(); ++c) {
                SCOPED_TRACE(::testing::Message() << r << "," << c);
                const BasicExcelCell* w = want.Cell(r, c);
                const BasicExcelCell* g = got.Cell(r, c);
                if (!g) {
                    EXPECT_EQ(w->Type(), BasicExcelCell::UNDEFINED);
                    continue;
                }
                EXPECT_EQ(g->GetXFormatIdx(), w->GetXFormatIdx());
                EXPECT_EQ(g->GetMergedColumns(), w->GetMergedColumns());
                switch (w->Type()) {
                case BasicExcelCell::INT:
                    // Integers beyond the RK range come back as doubles of the same value.
                    EXPECT_EQ(g->Type(), BasicExcelCell::IsRKInteger(w->GetInteger()) ? BasicExcelCell::INT
                                                                                         : BasicExcelCell::DOUBLE);
                    EXPECT_EQ(g->GetDouble(), w->GetDouble());
                    break;
                case BasicExcelCell::DOUBLE:
                    EXPECT_EQ(g->Type(), BasicExcelCell::DOUBLE);
                    EXPECT_EQ(g->GetDouble(), w->GetDouble());
                    break;
                case BasicExcelCell::STRING:
                    ASSERT_EQ(g->Type(), BasicExcelCell::STRING);
                    EXPECT_STREQ(g->GetString(), w->GetString());
                    break;
                case BasicExcelCell::WSTRING:
                    ASSERT_EQ(g->Type(), BasicExcelCell::WSTRING);
                    EXPECT_EQ(std::u16string(g->GetWString()), std::u16string(w->GetWString()));
                    break;
                default:
                    EXPECT_EQ(g->Type(), BasicExcelCell::UNDEFINED);
                }
            }
        }
    }
}

TEST(BasicExcelInterop, XlrdReadsTheSameNamesValuesAndFormats)
{
    ASSERT_TRUE(std::filesystem::exists(kPython)) << "python3-xlrd is in scripts/install-deps.sh";
    TempDir dir;
    const std::string path = dir / "report.xls";
    BasicExcel xls;
    const Expected expected = buildWorkbook(xls);
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    // Cells went out as the record types of their values, and the text longer than a
    // record split with CONTINUE.
    using CellBlock = Worksheet::CellTable::RowBlock::CellBlock;
    const auto stream = excel_test::readWorkbookStream(path);
    const auto records = excel_test::walkRecords(stream);
    std::set<uint16_t> ids;
    bool continued = false;
    for (size_t i = 0; i < records.size(); ++i) {
        ids.insert(records[i].id);
        continued |= i + 1 < records.size() && records[i].id == Workbook::SharedStringTable::kId
            && records[i + 1].id == 0x003C;
    }
    for (uint16_t id : {CellBlock::MulRK::kId, CellBlock::RK::kId, CellBlock::Number::kId, CellBlock::LabelSST::kId,
                        Workbook::SharedStringTable::kId, Worksheet::CellTable::RowBlock::DBCell::kId,
                        Worksheet::Index::kId})
        EXPECT_TRUE(ids.count(id)) << std::hex << id;
    EXPECT_TRUE(continued);

    std::string errors;
    const std::vector<XlrdSheet> sheets = readWithXlrd(path, errors);
    ASSERT_EQ(sheets.size(), 3u) << errors;
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        const XlrdSheet& sheet = sheets[size_t(s)];
        EXPECT_EQ(sheet.name, utf8Hex(expected.sheetNames[size_t(s)]));
        const BasicExcelWorksheet& ours = *xls.GetWorksheet(s);
        ASSERT_EQ(sheet.rows, ours.GetTotalRows());
        ASSERT_EQ(sheet.cols, ours.GetTotalCols());
        for (int r = 0; r < sheet.rows; ++r) {
            for (int c = 0; c < sheet.cols; ++c) {
                SCOPED_TRACE(::testing::Message() << r << "," << c);
                const BasicExcelCell& cell = *ours.Cell(r, c);
                auto found = sheet.cells.find({r, c});
                ASSERT_NE(found, sheet.cells.end());
                const XlrdCell& x = found->second;
                switch (cell.Type()) {
                case BasicExcelCell::INT:
                case BasicExcelCell::DOUBLE:
                    ASSERT_EQ(x.type, 2);
                    EXPECT_EQ(std::strtod(x.value.c_str(), nullptr), cell.GetDouble());
                    break;
                case BasicExcelCell::STRING:
                    ASSERT_EQ(x.type, 1);
                    EXPECT_EQ(x.value, utf8Hex(cell.GetString()));
                    break;
                case BasicExcelCell::WSTRING:
                    ASSERT_EQ(x.type, 1);
                    EXPECT_EQ(x.value, utf8Hex(kel::utf16ToUtf8(cell.GetWString())));
                    break;
                default:
                    EXPECT_EQ(x.type, 6);    // blank
                }
                auto look = expected.looks.find({s, r, c});
                if (look != expected.looks.end()) {
                    EXPECT_EQ(x.format, utf8Hex(look->second.format));
                    EXPECT_EQ(x.weight, look->second.weight);
                    EXPECT_EQ(x.italic, look->second.italic ? 1 : 0);
                    EXPECT_EQ(x.height, look->second.height);
                    EXPECT_EQ(x.horizontal, look->second.horizontal);
                    EXPECT_EQ(x.pattern, look->second.pattern);
                    EXPECT_EQ(x.patternColour, look->second.patternColour);
                }
            }
        }
    }
}

TEST(BasicExcelInterop, NarrowTextBeyondAsciiKeepsItsCharacters)
{
    ASSERT_TRUE(std::filesystem::exists(kPython)) << "python3-xlrd is in scripts/install-deps.sh";
    TempDir dir;
    const std::string path = dir / "accents.xls";
    BasicExcel xls;
    xls.New(1);
    BasicExcelWorksheet* sheet = xls.GetWorksheet(0);
    ASSERT_TRUE(sheet->Rename("Résumé"));
    sheet->Cell(0, 0)->Set("Teneur moyenne é");
    sheet->Cell(1, 0)->Set("Teneur");
    sheet->Cell(2, 0)->Set("Fe\xe9");    // not UTF-8: the bytes go out as they are
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();
    // The workbook keeps the names and texts it was given.
    ASSERT_NE(xls.GetAnsiSheetName(0), nullptr);
    EXPECT_STREQ(xls.GetAnsiSheetName(0), "Résumé");
    EXPECT_STREQ(sheet->Cell(0, 0)->GetString(), "Teneur moyenne é");

    std::string errors;
    const std::vector<XlrdSheet> sheets = readWithXlrd(path, errors);
    ASSERT_EQ(sheets.size(), 1u) << errors;
    EXPECT_EQ(sheets[0].name, utf8Hex("Résumé"));
    const auto value = [&](int row) { return sheets[0].cells.at({row, 0}).value; };
    EXPECT_EQ(value(0), utf8Hex("Teneur moyenne é"));
    EXPECT_EQ(value(1), utf8Hex("Teneur"));
    EXPECT_EQ(value(2), utf8Hex("Feé"));

    // ASCII text stays 8-bit in the shared strings: option bytes 1, 0, 0 in order.
    const std::vector<char> stream = excel_test::readWorkbookStream(path);
    std::vector<int> options;
    for (const auto& record : excel_test::walkRecords(stream)) {
        if (record.id != Workbook::SharedStringTable::kId)
            continue;
        const char* data = stream.data() + record.offset + 4;
        size_t at = 8;
        while (at + 3 <= record.length) {
            const size_t count = uint8_t(data[at]) | (uint8_t(data[at + 1]) << 8);
            const int option = uint8_t(data[at + 2]);
            options.push_back(option);
            at += 3 + count * ((option & 1) ? 2 : 1);
        }
    }
    EXPECT_EQ(options, (std::vector<int>{1, 0, 0}));

    // Our reader gets the same characters back, as 16-bit text.
    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    ASSERT_NE(back.GetUnicodeSheetName(0), nullptr);
    EXPECT_EQ(std::u16string(back.GetUnicodeSheetName(0)), u"Résumé");
    const BasicExcelCell* cell = back.GetWorksheet(0)->Cell(0, 0);
    ASSERT_EQ(cell->Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(std::u16string(cell->GetWString()), u"Teneur moyenne é");
    EXPECT_STREQ(back.GetWorksheet(0)->Cell(1, 0)->GetString(), "Teneur");
}

// A text of characters beyond U+FFFF, long enough for the shared strings to go on in
// CONTINUE records: "a😀b" repeated behind `prefix` letters x, cut to 8300 + prefix
// UTF-16 units. The prefixes move the record boundaries over every position of the
// pattern, between the two halves of a surrogate pair included.
class SurrogatePairText : public ::testing::TestWithParam<int> {};

TEST_P(SurrogatePairText, XlrdReadsItAcrossContinueRecords)
{
    ASSERT_TRUE(std::filesystem::exists(kPython)) << "python3-xlrd is in scripts/install-deps.sh";
    const int prefix = GetParam();
    std::u16string text(size_t(prefix), u'x');
    for (int i = 0; i < 3000; ++i)
        text += u"a\U0001F600b";
    text.resize(size_t(8300 + prefix));

    TempDir dir;
    const std::string path = dir / "emoji.xls";
    BasicExcel xls;
    xls.New(1);
    xls.GetWorksheet(0)->Cell(0, 0)->Set(text.c_str());
    ASSERT_TRUE(xls.SaveAs(path.c_str()));
    xls.Close();

    std::string errors;
    const std::vector<XlrdSheet> sheets = readWithXlrd(path, errors);
    ASSERT_EQ(sheets.size(), 1u) << errors;
    ASSERT_EQ(sheets[0].cells.count({0, 0}), 1u);
    EXPECT_EQ(sheets[0].cells.at({0, 0}).value, utf8Hex(kel::utf16ToUtf8(text)));

    BasicExcel back;
    ASSERT_TRUE(back.Load(path.c_str()));
    const BasicExcelCell* cell = back.GetWorksheet(0)->Cell(0, 0);
    ASSERT_EQ(cell->Type(), BasicExcelCell::WSTRING);
    EXPECT_EQ(std::u16string(cell->GetWString()), text);
}

INSTANTIATE_TEST_SUITE_P(Prefixes, SurrogatePairText, ::testing::Values(0, 1, 2, 3));
