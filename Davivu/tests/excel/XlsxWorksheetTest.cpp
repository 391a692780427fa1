#include "excel/XlsxWorkbook.h"
#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using SimpleXlsx::CellCoord;
using SimpleXlsx::CWorksheet;
using excel_test::TempDir;

namespace {

// True when xmllint finds the file well formed.
bool xmllintAccepts(const std::string& path)
{
    const std::string command = "xmllint --noout '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

} // namespace

TEST(XlsxWorksheet, ColumnLettersAndAbsoluteMarkers)
{
    const struct {
        CellCoord coord;
        bool rowAbs, colAbs;
        const char* expected;
    } cases[] = {
        {{1, 0}, false, false, "A1"},       {{1, 25}, false, false, "Z1"},
        {{1, 26}, false, false, "AA1"},     {{1, 27}, false, false, "AB1"},
        {{1, 51}, false, false, "AZ1"},     {{1, 52}, false, false, "BA1"},
        {{1, 701}, false, false, "ZZ1"},    {{1, 702}, false, false, "AAA1"},
        {{1, 16383}, false, false, "XFD1"}, {{7, 2}, true, true, "$C$7"},
        {{7, 2}, true, false, "C$7"},       {{7, 2}, false, true, "$C7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWorksheet::GetCellCoord(c.coord, c.rowAbs, c.colAbs), c.expected);
}

TEST(XlsxWorksheet, CellsRowsPaneAndTail)
{
    TempDir dir;
    const std::string folder = dir / "stage";
    SimpleXlsx::SharedStringTable strings;
    {
        CWorksheet sheet(3, 2, 3, {{0, 2, 12.5f}}, folder);
        ASSERT_TRUE(sheet.IsOk());
        sheet.SetSharedStr(&strings);
        sheet.BeginRow(20);
        sheet.AddCell(SimpleXlsx::CellDataDbl{550082.15, 0});
        sheet.AddCell(SimpleXlsx::CellDataDbl{3.14159265, 0});
        sheet.AddCell(SimpleXlsx::CellDataStr{"", 0});
        sheet.AddCell(SimpleXlsx::CellDataStr{"=IF(A1<2,1,0)", 5});
        sheet.AddCell(SimpleXlsx::CellDataStr{"copper", 0});
        sheet.BeginRow();  // closes the first row
        sheet.AddCell(SimpleXlsx::CellDataStr{"gold", 0});
        sheet.AddCell(SimpleXlsx::CellDataStr{"copper", 0});
        sheet.EndRow();
        sheet.AddRow(std::vector<SimpleXlsx::CellDataInt>{{1, 0}, {-2, 0}, {3, 0}}, 2);
        CellCoord at;
        sheet.GetCurrentCellCoord(at);
        EXPECT_EQ(at.row, 3u);
        EXPECT_EQ(at.col, 3u);
        sheet.BeginRow();
        sheet.AddCell(SimpleXlsx::CellDataUInt{4000000000u, 0});
        sheet.MergeCells({1, 0}, {1, 2});
        sheet.MergeCells({0, 0}, {1, 2});
        std::vector<std::string> chain;
        sheet.GetCalcChain(chain);
        EXPECT_EQ(chain, std::vector<std::string>{"D1"});
        EXPECT_TRUE(sheet.IsThereFormula());
        // The last row is still open: Save closes it before sheetData.
        EXPECT_TRUE(sheet.Save());
        EXPECT_FALSE(sheet.IsOk());
        EXPECT_FALSE(sheet.Save());
    }
    const std::string path = folder + "/xl/worksheets/sheet3.xml";
    ASSERT_TRUE(xmllintAccepts(path));
    const std::string xml = excel_test::readText(path);
    const char* expected[] = {
        "<pane xSplit=\"2\" ySplit=\"3\" topLeftCell=\"C4\" activePane=\"bottomRight\" state=\"frozen\"/>",
        "<selection pane=\"topRight\" activeCell=\"C3\" sqref=\"C3\"/>",
        "<selection pane=\"bottomLeft\" activeCell=\"B4\" sqref=\"B4\"/>",
        "<selection pane=\"bottomRight\" activeCell=\"C4\" sqref=\"C4\"/>",
        "<col min=\"1\" max=\"3\" width=\"12.5\"/>",
        "<row r=\"1\" x14ac:dyDescent=\"0.25\" ht=\"20\" customHeight=\"1\">",
        "<c r=\"A1\"><v>550082.15</v></c>",
        "<c r=\"B1\"><v>3.14159265</v></c>",
        "<c r=\"D1\" s=\"5\"><f>IF(A1&lt;2,1,0)</f></c>",
        "<c r=\"E1\" t=\"s\"><v>0</v></c></row>",
        "<c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
        "<row r=\"3\" spans=\"3:5\" x14ac:dyDescent=\"0.25\"><c r=\"C3\"><v>1</v></c><c r=\"D3\"><v>-2</v></c>",
        "<c r=\"A4\"><v>4000000000</v></c></row></sheetData>",
        "<mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells>",
        "<pageSetup paperSize=\"9\" orientation=\"portrait\"/>",
    };
    for (const char* piece : expected)
        EXPECT_NE(xml.find(piece), std::string::npos) << piece;
    EXPECT_EQ(xml.find("<c r=\"C1\""), std::string::npos);  // the empty text wrote no cell
    EXPECT_LT(xml.find("</sheetData>"), xml.find("<pageMargins"));
    EXPECT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings["copper"], 0u);
    EXPECT_EQ(strings["gold"], 1u);
}

TEST(XlsxWorksheet, PaneOfRowsOnlyAndTitleCut)
{
    TempDir dir;
    CWorksheet sheet(1, 0, 1, dir / "stage");
    sheet.SetTitle(std::string(40, 'x'));
    EXPECT_EQ(sheet.GetTitle(), std::string(31, 'x'));
    sheet.SetTitle("Tenor é" + std::string(30, 'y'));  // 31 characters end inside the y's
    EXPECT_EQ(sheet.GetTitle(), "Tenor é" + std::string(24, 'y'));
    ASSERT_TRUE(sheet.Save());
    const std::string xml = excel_test::readText(dir / "stage/xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
                       "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"),
              std::string::npos);
    EXPECT_NE(xml.find("<sheetData/>"), std::string::npos);
    EXPECT_EQ(xml.find("mergeCells"), std::string::npos);
}

TEST(XlsxWorksheet, PartThatCannotOpenIsNeverWritten)
{
    TempDir dir;
    // A file where the staging folder should be: no part can be created below it.
    excel_test::writeBytes(dir / "blocked", {'x'});
    CWorksheet sheet(1, dir / "blocked");
    EXPECT_FALSE(sheet.IsOk());
    sheet.BeginRow();
    sheet.AddCell(SimpleXlsx::CellDataDbl{1.5, 0});
    sheet.AddRow(std::vector<SimpleXlsx::CellDataStr>{{"a", 0}});
    sheet.EndRow();
    EXPECT_FALSE(sheet.Save());
}

TEST(XlsxWorksheet, TimeCellsBeyond2038)
{
    TempDir dir;
    {
        excel_test::ScopedTimeZone utc("UTC");
        CWorksheet sheet(1, dir / "stage");
        sheet.BeginRow();
        sheet.AddCell(SimpleXlsx::CellDataTime{4102444800LL, 0});  // 2100-01-01 00:00:00
        sheet.AddCell(SimpleXlsx::CellDataTime{0, 0});             // 1970-01-01
        sheet.EndRow();
        ASSERT_TRUE(sheet.Save());
    }
    const std::string xml = excel_test::readText(dir / "stage/xl/worksheets/sheet1.xml");
    auto valueOf = [&xml](const std::string& ref) {
        const size_t at = xml.find("<c r=\"" + ref + "\"><v>");
        EXPECT_NE(at, std::string::npos) << ref;
        return at == std::string::npos ? 0.0 : std::stod(xml.substr(xml.find("<v>", at) + 3));
    };
    // Day serials of the 1900 system: 2100-01-01 is 73051, 1970-01-01 is 25569.
    EXPECT_NEAR(valueOf("A1"), 73051.0, 1e-4);
    EXPECT_NEAR(valueOf("B1"), 25569.0, 1e-4);
}

TEST(XlsxFormatCodes, CodesFromNumberStyles)
{
    using namespace SimpleXlsx;
    auto format = [](int32_t style, uint64_t digits, bool thousands, int32_t pos, int32_t neg, int32_t zero) {
        NumFormat f;
        f.numberStyle = style;
        f.numberOfDigitsAfterPoint = digits;
        f.showThousandsSeparator = thousands;
        f.positiveColor = pos;
        f.negativeColor = neg;
        f.zeroColor = zero;
        return f;
    };
    const struct {
        NumFormat f;
        const char* expected;
    } cases[] = {
        {format(NUMSTYLE_NUMERIC, 2, true, NUMSTYLE_COLOR_BLACK, NUMSTYLE_COLOR_RED, NUMSTYLE_COLOR_GREEN),
         "[BLACK]#,##0.00;[Red]\\-#,##0.00;[Green]0"},
        {format(NUMSTYLE_NUMERIC, 0, false, 0, 0, 0), "0"},
        {format(NUMSTYLE_NUMERIC, 0, false, 0, 0, NUMSTYLE_COLOR_GREEN), "0;;[Green]0"},
        {format(NUMSTYLE_PERCENTAGE, 1, false, 0, NUMSTYLE_COLOR_RED, 0), "0.0%;[Red]\\-0.0%"},
        {format(NUMSTYLE_EXPONENTIAL, 2, false, 0, 0, 0), "0.00E+00"},
        {format(NUMSTYLE_DATETIME, 2, true, NUMSTYLE_COLOR_RED, 0, 0), "yyyy.mm.dd hh:mm:ss"},
        {format(42, 2, false, 0, 0, 0), ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CWorkbook::GetFormatCodeString(c.f), c.expected);
    NumFormat verbatim = format(NUMSTYLE_PERCENTAGE, 3, true, 1, 2, 3);
    verbatim.formatString = "0.0&quot;t&quot;";
    EXPECT_EQ(CWorkbook::GetFormatCodeString(verbatim), "0.0&quot;t&quot;");
}
