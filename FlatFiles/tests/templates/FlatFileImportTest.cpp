#include "templates/FlatFileImport.h"

#include "dialogs/DialogImportAccess.h"
#include "dialogs/DialogImportCol.h"
#include "dialogs/DialogImportExcel.h"
#include "templates/KelUserFlatFile.h"

#include "DialogDriving.h"
#include "FlatFileTestSupport.h"
#include "TemplateTesting.h"

#include "objects/KelSchema.h"

#include "kelui/CComboBox.h"
#include "kelui/CEdit.h"
#include "kelui/HtmlView.h"
#include "kelui/MessageBoxCodes.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::TempDir;
using flatfiles::test::writeFile;
using kel::ui::FileChoice;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedMessageBoxes;
using kel::ui::test::ScriptedWindows;
using namespace templates::test;

namespace {

using Strings = std::vector<std::string>;

// ---- The open window ------------------------------------------------------------------------

TEST(ImportFileWindow, FilterTitleFolderAndStartEntry)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "holes.txt", "a\r\n");
    KelUserFlatFile kuff;
    kuff.filepath = "/data/sub/holes.csv";
    kuff.filename = "holes.csv";
    kuff.setFileType(5);
    windows->expectFile(FileChoice{dir / "holes.txt", 2});
    ASSERT_TRUE(FlatFileImport().runImportDialog("Import block file", &kuff, "txt"));
    const auto& request = windows->fileRequests().back();
    EXPECT_TRUE(request.open);
    EXPECT_EQ(request.title, "Import block file");
    EXPECT_EQ(request.initialFolder, "/data/sub");
    EXPECT_EQ(request.filterIndex, 5);
    EXPECT_EQ(request.fileName, "holes.csv");
    EXPECT_EQ(request.flags, 6u);
    EXPECT_EQ(request.filter,
              "Fixed Length Columns (*.dat;*.txt)|*.dat;*.txt|Comma Separated Values (*.csv;*.txt)|*.csv;*.txt|"
              "Access Database (*.mdb;*.txt)|*.mdb;*.txt|Access Database (*.accdb;*.txt)|*.accdb;*.txt|"
              "Excel Spreadsheet (*.xls;*.txt)|*.xls;*.txt|Excel Spreadsheet (*.xlsx;*.txt)|*.xlsx;*.txt|");
    EXPECT_EQ(kuff.getFileType(), 2) << "the entry chosen, whatever the extension";
    EXPECT_EQ(kuff.filepath, dir / "holes.txt");
    EXPECT_EQ(kuff.getFileName(), "holes.txt");
    EXPECT_EQ(kuff.getFullPath(), dir / "holes.txt");
}

TEST(ImportFileWindow, CancelOrUnreadableFileChangesNothing)
{
    ScriptedWindows windows;
    TempDir dir;
    KelUserFlatFile kuff;
    kuff.filepath = "/data/holes.csv";
    kuff.filename = "holes.csv";
    windows->expectFile(std::nullopt);
    EXPECT_FALSE(FlatFileImport().runImportDialog("t", &kuff, {}));
    windows->expectFile(FileChoice{dir / "absent.csv", 1});
    EXPECT_FALSE(FlatFileImport().runImportDialog("t", &kuff, {}));
    EXPECT_EQ(kuff.getFullPath(), "/data/holes.csv");
    EXPECT_EQ(kuff.getFileType(), 2);
    EXPECT_EQ(windows->fileRequests().back().initialFolder, "/data");
    EXPECT_EQ(windows->fileRequests().back().filter.find(";*."), std::string::npos) << "no extra extension";
}

// ---- The save window --------------------------------------------------------------------------

struct SaveCase {
    const char* name;
    std::string chosen;
    int expectedType;
};

class ExportFileWindow : public ::testing::TestWithParam<SaveCase> {};

TEST_P(ExportFileWindow, FileTypeFollowsTheExtensionInAnyCase)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    kuff.setFileType(0);
    windows->expectFile(FileChoice{GetParam().chosen, 1});
    ASSERT_TRUE(FlatFileExport().runExportDialog("ignored", &kuff, "ignored"));
    EXPECT_FALSE(windows->fileRequests().back().open);
    EXPECT_EQ(windows->fileRequests().back().defaultExtension, "csv");
    EXPECT_EQ(kuff.getFileType(), GetParam().expectedType);
    EXPECT_EQ(kuff.filename, GetParam().chosen);
    EXPECT_EQ(kuff.filepath, GetParam().chosen);
    EXPECT_EQ(kuff.getFullPath(), GetParam().chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ExportFileWindow,
    ::testing::Values(SaveCase{"Dat", "/out/a.dat", 1}, SaveCase{"Csv", "/out/a.csv", 2},
                      SaveCase{"Mdb", "/out/a.mdb", 3}, SaveCase{"Accdb", "/out/a.accdb", 4},
                      SaveCase{"Xls", "/out/a.xls", 5}, SaveCase{"Xlsx", "/out/a.xlsx", 6},
                      SaveCase{"UpperCaseXlsx", "/out/a.XLSX", 6}, SaveCase{"MixedCaseCsv", "/out/a.Csv", 2},
                      SaveCase{"Unknown", "/out/a.txt", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExportFileWindowCancel, NewTemplateKeepsTheStarPattern)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    kuff.setFileType(6);
    windows->expectFile(std::nullopt);
    EXPECT_FALSE(FlatFileExport().runExportDialog("t", &kuff, "csv"));
    EXPECT_EQ(kuff.filepath, "*.dat");
    EXPECT_EQ(windows->fileRequests().back().defaultExtension, "xlsx");
    EXPECT_EQ(windows->fileRequests().back().filter.substr(0, 31), "Comma Separated Values (*.csv)|");
}

// ---- Export columns ---------------------------------------------------------------------------

TEST(ExportColumns, WithoutDisplayTheOrderGivesTheOutputColumns)
{
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.perm = {2, 0, -1};
    kuff.setOutputColumns({"c"}, {3}, {6}, {14}, {30});
    kuff.delimiter = ';';
    ASSERT_TRUE(FlatFileExport().runColumnsSelectorDialog("Select columns to export", &kuff, false));
    EXPECT_EQ(kuff.nbFields, 2);
    EXPECT_EQ(kuff.fieldsNames, (Strings{"c", "a"}));
    EXPECT_EQ(kuff.fieldsTypes, (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(kuff.fieldsPrecision, (std::vector<int32_t>{6, 4})) << "an output column of the name overrides";
    EXPECT_EQ(kuff.fieldsLength, (std::vector<int32_t>{14, 10}));
    EXPECT_EQ(kuff.fieldsPosition, (std::vector<int32_t>{30, 1}));
    EXPECT_EQ(kuff.delimiter, ';');
}

TEST(ExportColumns, CancelledSelectorChangesNothing)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    setThree(kuff);
    kuff.perm = {1, -1, -1};
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Pick");
        windows->clickButton(window, IDCANCEL);
    });
    EXPECT_FALSE(FlatFileExport().runColumnsSelectorDialog("Pick", &kuff, true));
    EXPECT_EQ(kuff.perm, (std::vector<int32_t>{1, -1, -1}));
    EXPECT_EQ(kuff.nbFields, 0);
}

// ---- Import column dialogs ----------------------------------------------------------------------

TEST(ImportColumns, FileTypeWithoutDialogIsRefused)
{
    KelUserFlatFile kuff;
    setThree(kuff);
    for (int32_t type : {0, 7, -1}) {
        kuff.setFileType(type);
        EXPECT_FALSE(FlatFileImport().runColumnsSelectorDialog("t", &kuff, nullptr)) << type;
    }
}

class CsvMatching : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(dir / "in.csv", "Hole,Au,Cu\r\nA,1.5,2.5\r\n");
        kuff.setMembers(std::vector<std::string>{"Hole", "Cu"}, {1, 3}, {0.0, -9.0});
        kuff.setFullPath(dir / "in.csv");
    }
    void answer(const std::string& delimiter, bool ok = true)
    {
        windows->expectModal([this, delimiter, ok](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            EXPECT_EQ(window.GetWindowText(), "Pick columns");
            if (!delimiter.empty())
                view.change(view.root().selectById("FieldDelimiter"), HtmlValue::fromString(delimiter));
            auto button = view.root().selectById(ok ? "Ok" : "Cancel");
            ASSERT_TRUE(button);
            view.click(button);
        });
    }
    ScriptedWindows windows;
    TempDir dir;
    KelUserFlatFile kuff;
};

TEST_F(CsvMatching, WithoutSchemaKeepsMembersAndSetsPeersAndFlags)
{
    answer("");
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("Pick columns", &kuff, nullptr));
    EXPECT_EQ(kuff.columnsNames, (Strings{"Hole", "Cu"}));
    EXPECT_EQ(kuff.columnsNamesPeers, (Strings{"Hole", "Cu"}));
    EXPECT_TRUE(kuff.header);
    EXPECT_EQ(kuff.loadtype, 1);
    EXPECT_EQ(kuff.delimiter, ',');
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.getStringValue(), "A");
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 2.5);
}

struct DelimiterLetterCase {
    const char* name;
    std::string typed;
    char stored;
};

class CsvMatchingDelimiters : public CsvMatching, public ::testing::WithParamInterface<DelimiterLetterCase> {};

TEST_P(CsvMatchingDelimiters, LettersStandForTabAndBlank)
{
    answer(GetParam().typed);
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("Pick columns", &kuff, nullptr));
    EXPECT_EQ(kuff.delimiter, GetParam().stored);
    EXPECT_TRUE(kuff.header);
    EXPECT_EQ(kuff.loadtype, 1);
}

INSTANTIATE_TEST_SUITE_P(Letters, CsvMatchingDelimiters,
                         ::testing::Values(DelimiterLetterCase{"UpperT", "T", '\t'},
                                           DelimiterLetterCase{"LowerT", "t", '\t'},
                                           DelimiterLetterCase{"LowerS", "s", ' '},
                                           DelimiterLetterCase{"Semicolon", ";", ';'}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CsvMatching, CancelChangesNothing)
{
    answer("", false);
    EXPECT_FALSE(FlatFileImport().runColumnsSelectorDialog("Pick columns", &kuff, nullptr));
    EXPECT_FALSE(kuff.header);
    EXPECT_EQ(kuff.loadtype, 0);
    EXPECT_EQ(kuff.columnsNamesPeers, (Strings{"", ""}));
}

TEST_F(CsvMatching, SchemaRebuildsTheMembersWithItsTypesAndDefaults)
{
    KelSchema schema;
    ASSERT_TRUE(schema.addField("Hole", std::string("none"), true, true, false, "", -1.0, 0, 10, 40, false));
    ASSERT_TRUE(schema.addField("Cu", -5.0, true, true, false, "", -5.0, 2, 8, false, 1.0));
    answer("");
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("Pick columns", &kuff, &schema));
    EXPECT_EQ(kuff.columnsNames, (Strings{"Hole", "Cu"}));
    EXPECT_EQ(kuff.columnsTypes, (std::vector<int32_t>{1, 3}));
    EXPECT_DOUBLE_EQ(kuff.defaultValues[1], -5.0);
    EXPECT_DOUBLE_EQ(kuff.defaultValues[0], 4.0) << "a text default counts its length";
    EXPECT_EQ(kuff.columnsNamesPeers, (Strings{"Hole", "Cu"}));
}

TEST(ImportColumns, FixedWidthDialogGivesPositionsAndLengths)
{
    ScriptedWindows windows;
    TempDir dir;
    writeFile(dir / "in.dat", "AB12  3.5\r\nCD7   4.5\r\nEF8   5.5\r\n");
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"Hole", "Elevation"}, {1, 3}, {0.0, -1.0});
    kuff.setFullPath(dir / "in.dat");
    kuff.setFileType(1);
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "File Format");
        auto* preview = dynamic_cast<CEdit*>(window.GetDlgItem(1008));
        ASSERT_NE(preview, nullptr);
        const std::string text = preview->GetWindowText();
        const std::string tens = std::string("         1         2         3         4         5");
        const std::string units = "12345678901234567890123456789012345678901234567890";
        EXPECT_EQ(text, tens + "\r\n" + units + "\r\nAB12  3.5\r\nCD7   4.5\r\nEF8   5.5\r\n" +
                            std::string("\r\n\r\n\r\n\r\n\r\n\r\n\r\n"));
        // Characters 5 to 9 of the first file line: 0-based 4 to 9 after the two rulers.
        const int lineStart = static_cast<int>(tens.size() + units.size() + 4);
        auto* combo = dynamic_cast<CComboBox*>(window.GetDlgItem(1010));
        ASSERT_NE(combo, nullptr);
        combo->choose(1);
        preview->SetSel(lineStart + 4, lineStart + 9);
        window.SendMessage(WM_COMMAND, MAKEWPARAM(1008, 0x0200), 0);
        press(window, 1013);
        EXPECT_EQ(window.GetDlgItemText(1011), "5");
        EXPECT_EQ(window.GetDlgItemText(1012), "5");
        combo->choose(0);
        window.SetDlgItemText(1011, "1");
        window.SetDlgItemText(1012, "4");
        window.SendMessage(WM_COMMAND, MAKEWPARAM(1012, 0x0200), 0);
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("t", &kuff, nullptr));
    EXPECT_EQ(kuff.columnsPosition, (std::vector<int32_t>{1, 5}));
    EXPECT_EQ(kuff.columnsLength, (std::vector<int32_t>{4, 5}));
    ASSERT_TRUE(kuff.openForReading());
    ASSERT_TRUE(kuff.readLine());
    EXPECT_EQ(kuff.getStringValue(), "AB12");
    EXPECT_DOUBLE_EQ(kuff.getDouble(-999), 3.5);
}

TEST(ImportColumns, RequiredFieldWithoutLengthKeepsTheDialogOpen)
{
    ScriptedWindows windows;
    ScriptedMessageBoxes boxes;
    TempDir dir;
    writeFile(dir / "in.dat", "x\r\n");
    DialogImportCol dialog;
    dialog.filePath = dir / "in.dat";
    dialog.fieldNames = {"Other", "Elevation"};
    dialog.fieldPositions = {1, 1};
    dialog.fieldLengths = {0, 0};
    boxes.expect("Elevation must have length > 0", kel::ui::ReplyOk);
    windows->expectModal([&](CWnd& window) {
        windows->clickButton(window, IDOK);
        EXPECT_FALSE(dialog.isEnded());
        dialog.fieldLengths[1] = 3;
        windows->clickButton(window, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST(ImportColumns, PreviewOfAMissingFileIsEmpty)
{
    EXPECT_EQ(DialogImportCol::buildPreview("/nonexistent/dir/x.dat"), "");
}

TEST(ImportColumns, AccessDialogProposesFieldNamesAndKeepsTypedPeers)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"Hole", "Cu"}, {1, 3}, {0.0, 0.0});
    kuff.setFileType(3);
    kuff.tableName = "assays";
    kuff.loadtype = 0;
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Import  Data from Access Database");
        EXPECT_EQ(window.GetDlgItemText(1154), "Hole") << "field names stand in for empty peers";
        EXPECT_FALSE(enabled(window, 1154));
        press(window, 1012);
        EXPECT_TRUE(enabled(window, 1154));
        typeInto(window, 1154, "HOLE_ID");
        auto* combo = dynamic_cast<CComboBox*>(window.GetDlgItem(1155));
        ASSERT_NE(combo, nullptr);
        combo->choose(1);
        EXPECT_EQ(window.GetDlgItemText(1154), "Cu");
        typeInto(window, 1154, "CU_PCT");
        combo->choose(0);
        EXPECT_EQ(window.GetDlgItemText(1154), "HOLE_ID") << "the typed name stays with its field";
        window.SetDlgItemText(1008, "");
        windows->clickButton(window, IDOK);
        window.SetDlgItemText(1008, "samples");
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("t", &kuff, nullptr));
    EXPECT_EQ(kuff.tableName, "samples");
    EXPECT_EQ(kuff.loadtype, 1);
    EXPECT_EQ(kuff.columnsNamesPeers, (Strings{"HOLE_ID", "CU_PCT"}));
}

TEST(ImportColumns, ExcelDialogLeavesEmptyPeersAndTakesTheSourceKind)
{
    ScriptedWindows windows;
    KelUserFlatFile kuff;
    kuff.setMembers(std::vector<std::string>{"Hole", "Cu"}, {1, 3}, {0.0, 0.0});
    kuff.setFileType(6);
    kuff.tableName = "Collars";
    kuff.tableType = 0;
    kuff.loadtype = 1;
    windows->expectModal([&windows](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), "Import  Data from Excel workbooks");
        EXPECT_EQ(window.GetDlgItemText(1154), "");
        EXPECT_TRUE(enabled(window, 1154));
        EXPECT_EQ(window.GetDlgItemText(1008), "Collars");
        press(window, 1159);
        window.SetDlgItemText(1008, "A1:F19");
        press(window, 1009);
        EXPECT_FALSE(enabled(window, 1154));
        windows->clickButton(window, IDOK);
    });
    ASSERT_TRUE(FlatFileImport().runColumnsSelectorDialog("t", &kuff, nullptr));
    EXPECT_EQ(kuff.tableName, "A1:F19");
    EXPECT_EQ(kuff.tableType, 2);
    EXPECT_EQ(kuff.loadtype, 0);
}

} // namespace
