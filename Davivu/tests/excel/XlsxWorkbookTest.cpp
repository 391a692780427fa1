#include "excel/XlsxWorkbook.h"
#include "DistributionPython.h"
#include "ExcelTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>

using namespace SimpleXlsx;
using excel_test::TempDir;

namespace {

// Lists the archive's entries (one line each) after checking every entry's CRC and that
// each part is well formed by xmllint; then runs the given checks on the openpyxl workbook.
const char* kXlsxCheckScript = R"PY(
import sys, zipfile, subprocess, tempfile, os
path = sys.argv[1]
with zipfile.ZipFile(path) as z:
    bad = z.testzip()
    if bad is not None:
        print("BAD", bad); sys.exit(1)
    with tempfile.TemporaryDirectory() as d:
        for name in z.namelist():
            print("ENTRY", name)
            z.extract(name, d)
            if subprocess.run(["xmllint", "--noout", os.path.join(d, name)]).returncode != 0:
                print("MALFORMED", name)
import openpyxl
wb = openpyxl.load_workbook(path)
print("TITLES", "|".join(wb.sheetnames))
exec(sys.argv[2])
)PY";

struct XlsxCheck {
    bool ran = false;
    std::vector<std::string> entries;
    std::vector<std::string> lines;  // everything else printed
    std::string errors;
};

XlsxCheck checkXlsx(const TempDir& dir, const std::string& xlsx, const std::string& checks)
{
    const std::string script = dir / "check.py";
    std::ofstream(script) << kXlsxCheckScript;
    XlsxCheck result;
    std::string output;
    result.ran = kel::test::runPythonScript(script, {xlsx, checks}, output, result.errors);
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("ENTRY ", 0) == 0)
            result.entries.push_back(line.substr(6));
        else
            result.lines.push_back(line);
    }
    return result;
}

bool hasLine(const XlsxCheck& check, const std::string& line)
{
    return std::find(check.lines.begin(), check.lines.end(), line) != check.lines.end();
}

} // namespace

TEST(XlsxWorkbook, TwoSheetsReadBackByOpenpyxl)
{
    TempDir dir;
    const std::string xlsx = dir / "report.xlsx";
    std::string staging;
    {
        CWorkbook book;
        staging = book.GetTempPath();
        ASSERT_FALSE(staging.empty());
        ASSERT_TRUE(std::filesystem::is_directory(staging));
        Style numeric;
        numeric.numFormat.numberStyle = NUMSTYLE_NUMERIC;
        numeric.numFormat.showThousandsSeparator = true;
        numeric.numFormat.positiveColor = NUMSTYLE_COLOR_BLACK;
        numeric.numFormat.negativeColor = NUMSTYLE_COLOR_RED;
        numeric.numFormat.zeroColor = NUMSTYLE_COLOR_GREEN;
        numeric.horizAlign = ALIGN_H_RIGHT;
        const auto numericIndex = static_cast<uint32_t>(book.GetStyleList().Add(numeric));

        CWorksheet& data = book.AddSheet("Data", 2, 3, {{0, 2, 12.5f}});
        data.BeginRow();
        data.AddCell(CellDataStr{"x", 0});
        data.AddCell(CellDataStr{"name", 0});
        data.EndRow();
        const double xs[] = {550082.15, 549033.67, -0.1, 1e-300};
        for (double x : xs) {
            data.BeginRow();
            data.AddCell(CellDataDbl{x, numericIndex});
            data.AddCell(CellDataStr{"A & B <c> café \"q\"", 0});
            data.EndRow();
        }
        data.BeginRow();
        data.AddCell(CellDataStr{"=SUM(A2:A5)", 0});
        data.AddCell(CellDataTime{4102444800LL, 0});
        data.MergeCells({7, 0}, {7, 2});
        Comment note;
        Font bold;
        bold.attributes = FONT_BOLD;
        note.contents = {{bold, "Checked"}, {Font(), " by <geo>\nline two"}};
        note.cellRef = {2, 1};
        note.fillColor = "#ffffe1";
        data.AddComment(note);
        CWorksheet& texts = book.AddSheet("It's texts");
        texts.AddRow(std::vector<CellDataStr>{{"café", 0}, {"A & B <c> café \"q\"", 0}, {"ß€", 0}});
        CChartsheet& chart = book.AddChart("Collar x", LineChart);
        ChartSeries series;
        series.categorySheet = &texts;
        series.categoryFirst = {0, 0};
        series.categoryLast = {0, 2};
        series.valueSheet = &data;
        series.valueFirst = {1, 0};
        series.valueLast = {4, 0};
        series.name = "x";
        chart.m_mainSeries.push_back(series);
        EXPECT_TRUE(book.Save(xlsx));  // the last row of "Data" is still open
    }
    EXPECT_FALSE(std::filesystem::exists(staging));

    const std::string checks = R"PY(
d = wb["Data"]
print("A2", repr(d["A2"].value))
print("A3", repr(d["A3"].value))
print("A5", repr(d["A5"].value))
print("B2", d["B2"].value)
print("A6", d["A6"].value)
print("MERGED", " ".join(str(r) for r in d.merged_cells.ranges))
print("PANE", d.freeze_panes)
print("WIDTH", d.column_dimensions["A"].width, d.column_dimensions["A"].min, d.column_dimensions["A"].max)
print("COMMENT", repr(d["B2"].comment.text))
print("FORMAT", d["A2"].number_format)
print("ALIGN", d["A2"].alignment.horizontal)
t = wb["It's texts"]
print("ROW", "|".join(c.value for c in t[1]))
import zipfile, re
chart = zipfile.ZipFile(path).read("xl/charts/chart1.xml").decode()
print("REFS", " ".join(re.findall(r"<c:f>([^<]*)</c:f>", chart)))
)PY";
    const XlsxCheck check = checkXlsx(dir, xlsx, checks);
    ASSERT_TRUE(check.ran) << check.errors;
    const std::vector<std::string> order = {
        "[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "docProps/app.xml", "xl/workbook.xml",
        "xl/styles.xml", "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml", "xl/calcChain.xml",
        "xl/comments1.xml", "xl/drawings/vmlDrawing1.vml", "xl/sharedStrings.xml", "xl/worksheets/sheet1.xml",
        "xl/worksheets/_rels/sheet1.xml.rels", "xl/worksheets/sheet2.xml", "xl/charts/chart1.xml",
        "xl/chartsheets/sheet1.xml", "xl/chartsheets/_rels/sheet1.xml.rels", "xl/drawings/drawing1.xml",
        "xl/drawings/_rels/drawing1.xml.rels"};
    EXPECT_EQ(check.entries, order);
    const char* expected[] = {
        "TITLES Data|It's texts|Collar x",
        "REFS 'It''s texts'!$A$1:$C$1 'Data'!$A$2:$A$5",
        "A2 550082.15",
        "A3 549033.67",
        "A5 1e-300",
        "B2 A & B <c> café \"q\"",
        "A6 =SUM(A2:A5)",
        "MERGED A7:C7",
        "PANE C4",
        "WIDTH 12.5 1 3",
        "COMMENT 'Checked by <geo>\\nline two'",
        "FORMAT [BLACK]#,##0.00;[Red]\\-#,##0.00;[Green]0",
        "ALIGN right",
        "ROW café|A & B <c> café \"q\"|ß€",
    };
    for (const char* line : expected)
        EXPECT_TRUE(hasLine(check, line)) << line;
    for (const std::string& line : check.lines)
        EXPECT_EQ(line.rfind("MALFORMED", 0), std::string::npos) << line;
}

TEST(XlsxWorkbook, CollarTableReadsBackRowForRow)
{
    const std::string csv =
        (std::filesystem::path(KEL_PROJECT_TESTDATA_DIR) / "drillholes" / "copper_creek" / "collar.csv").string();
    std::ifstream in(csv);
    ASSERT_TRUE(in);
    TempDir dir;
    const std::string xlsx = dir / "collar.xlsx";
    {
        CWorkbook book;
        CWorksheet& sheet = book.AddSheet("collar");
        size_t lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            if (lines == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            sheet.BeginRow();
            std::istringstream fields(line);
            size_t column = 0;
            for (std::string field; std::getline(fields, field, ','); ++column) {
                if (lines > 0 && column > 0)
                    sheet.AddCell(CellDataDbl{std::stod(field), 0});
                else
                    sheet.AddCell(CellDataStr{field, 0});
            }
            sheet.EndRow();
        }
        ASSERT_TRUE(book.Save(xlsx));
    }
    const std::string checks = "import csv\n"
                               "rows = list(csv.reader(open(sys.argv[3], encoding='utf-8-sig')))\n"
                               "got = [[c.value for c in r] for r in wb['collar'].iter_rows()]\n"
                               "want = [r[:1] + ([float(v) for v in r[1:]] if i else r[1:]) for i, r in enumerate(rows)]\n"
                               "print('ROWS', len(got) - 1, len(want) - 1, sum(1 for a, b in zip(got[1:], want[1:]) if a == b))\n"
                               "print('HEADER', got[0] == want[0])\n";
    const std::string script = dir / "check.py";
    std::ofstream(script) << kXlsxCheckScript;
    std::string output, errors;
    ASSERT_TRUE(kel::test::runPythonScript(script, {xlsx, checks, csv}, output, errors)) << errors;
    // A header line and 545 collars.
    EXPECT_NE(output.find("ROWS 545 545 545\n"), std::string::npos) << output;
    EXPECT_NE(output.find("HEADER True\n"), std::string::npos) << output;
}

TEST(XlsxWorkbook, EmptyWorkbookHoldsTheEightFixedParts)
{
    TempDir dir;
    const std::string xlsx = dir / "empty.xlsx";
    excel_test::writeBytes(xlsx, std::vector<char>(5000, 'z'));  // replaced
    {
        CWorkbook book;
        ASSERT_TRUE(book.Save(xlsx));
    }
    const XlsxCheck check = checkXlsx(
        dir, xlsx,
        "import re, zipfile\n"
        "z = zipfile.ZipFile(path)\n"
        "print('SHEETS', len(wb.sheetnames))\n"
        "for xf in re.findall(r'<cellXfs>(.*)</cellXfs>', z.read('xl/styles.xml').decode())[0].split('/>')[:-1]:\n"
        "    print('XF', xf + '/>')\n"
        "app = z.read('docProps/app.xml').decode()\n"
        "print('VECTORS', ' '.join(re.findall(r'<vt:vector size=\"(\\d+)\"', app)))\n"
        "print('COUNT', re.findall(r'<vt:i4>(\\d+)</vt:i4>', app))\n");
    ASSERT_TRUE(check.ran) << check.errors;
    const std::vector<std::string> fixed = {"[Content_Types].xml", "_rels/.rels", "docProps/core.xml",
                                            "docProps/app.xml", "xl/workbook.xml", "xl/styles.xml",
                                            "xl/_rels/workbook.xml.rels", "xl/theme/theme1.xml"};
    EXPECT_EQ(check.entries, fixed);
    for (const char* line : {"SHEETS 0", "XF <xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>",
                             "XF <xf numFmtId=\"1\" fontId=\"0\" fillId=\"1\" borderId=\"0\" applyFill=\"1\" "
                             "applyNumberFormat=\"1\"/>",
                             "VECTORS 2 0", "COUNT ['0']"})
        EXPECT_TRUE(hasLine(check, line)) << line;
    for (const std::string& line : check.lines)
        EXPECT_EQ(line.rfind("MALFORMED", 0), std::string::npos) << line;
}

TEST(XlsxWorkbook, MissingTargetFolderLeavesNothing)
{
    TempDir dir;
    const std::string target = dir / "missing/report.xlsx";
    std::string staging;
    {
        CWorkbook book;
        staging = book.GetTempPath();
        CWorksheet& sheet = book.AddSheet("s");
        sheet.AddRow(std::vector<CellDataDbl>{{1.0, 0}, {2.0, 0}});
        EXPECT_FALSE(book.Save(target));
        EXPECT_FALSE(std::filesystem::exists(staging));
    }
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(XlsxWorkbook, StagingFoldersNeverRepeat)
{
    std::vector<std::unique_ptr<CWorkbook>> books;
    std::set<std::string> paths;
    for (int i = 0; i < 20; ++i) {
        books.push_back(std::make_unique<CWorkbook>());
        paths.insert(books.back()->GetTempPath());
    }
    EXPECT_EQ(paths.size(), 20u);
    EXPECT_EQ(paths.count(""), 0u);
    const std::string first = *paths.begin();
    books.clear();  // a workbook never saved still removes its folder
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(XlsxWorkbook, CorePropertiesStampIsUtc)
{
    TempDir dir;
    const std::string xlsx = dir / "stamp.xlsx";
    const std::time_t before = std::time(nullptr);
    bool saved_ok = false;
    {
        // UTC+14: the local date differs from UTC's most of the day.
        excel_test::ScopedTimeZone kiritimati("Pacific/Kiritimati");
        CWorkbook book;
        saved_ok = book.Save(xlsx);
    }
    const std::time_t after = std::time(nullptr);
    ASSERT_TRUE(saved_ok);
    const XlsxCheck check = checkXlsx(
        dir, xlsx,
        "import calendar\n"
        "print('STAMP', int(calendar.timegm(wb.properties.created.timetuple())))\n");
    ASSERT_TRUE(check.ran) << check.errors;
    long long stamp = -1;
    for (const std::string& line : check.lines)
        if (line.rfind("STAMP ", 0) == 0)
            stamp = std::stoll(line.substr(6));
    EXPECT_GE(stamp, static_cast<long long>(before) - 1);
    EXPECT_LE(stamp, static_cast<long long>(after) + 1);
}

TEST(XlsxWorkbook, FailingPartWritesFailTheSave)
{
    TempDir dir;
    const std::string xlsx = dir / "big.xlsx";
    std::string staging;
    bool saved = true;
    {
        CWorkbook book;
        staging = book.GetTempPath();
        CWorksheet& sheet = book.AddSheet("numbers");
        for (uint32_t r = 0; r < 4000; ++r)
            sheet.AddRow(std::vector<CellDataDbl>{{r * 0.25, 0}, {550082.15 + r, 0}, {-r / 3.0, 0}});
        // The worksheet part outgrows the limit; the fixed parts stay below it.
        excel_test::withFileSizeLimit(60000, [&] { saved = book.Save(xlsx); });
    }
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(staging));
}
