#include "gisdata/KelGISData.h"

#include "objects/ScriptObject.h"
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "GisTestSupport.h"
#include "SheetDriving.h"
#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/MessageBoxTesting.h"
#include "kelui/WindowTesting.h"
#include "sql/ProjectDatabase.h"
#include "sql/SqliteConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using flatfiles::test::SheetDriver;
using flatfiles::test::TempDir;
using kel::ui::HtmlValue;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;
using namespace kel::gisdata::test;

namespace {

// The protected parts of the import, opened for the tests.
class ImportingTable : public KelGISData {
public:
    using KelGISData::KelGISData;
    using KelGISData::dataExist;
    using KelGISData::getFileType;
    using KelGISData::initKuff;
};

void dropColumnsInOrder(ScriptedWindows& windows, int count)
{
    windows->expectModal([count](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(view.callNative("OnDropDrag", {HtmlValue::fromString("Application_0_" + std::to_string(i)),
                                                       HtmlValue::fromString("Matching_0_" + std::to_string(i))}));
        view.click(view.root().selectById("Ok"));
    });
}

struct TypeCase {
    const char* path;
    int32_t type;
};

class FileTypes : public ::testing::TestWithParam<TypeCase> {};

TEST_P(FileTypes, ByTheLastExtension)
{
    EXPECT_EQ(ImportingTable::getFileType(GetParam().path), GetParam().type);
}

INSTANTIATE_TEST_SUITE_P(Paths, FileTypes,
                         ::testing::Values(TypeCase{"a/ASSAYS.CSV", 2}, TypeCase{"x.tar.dat", 1}, TypeCase{"a.col", 1},
                                           TypeCase{"a.prn", 1}, TypeCase{"b.mdb", 3}, TypeCase{"b.accdb", 4},
                                           TypeCase{"c.xls", 5}, TypeCase{"c.xlsx", 6}, TypeCase{"noext", -1},
                                           TypeCase{"d.txt", -1}));

class GisImport : public ::testing::Test {
protected:
    std::unique_ptr<ImportingTable> make(const KelSchema& schema, std::string name)
    {
        return std::make_unique<ImportingTable>(project.db.get(), schema, &name, true);
    }
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = dir / name;
        std::ofstream(path) << text;
        return path;
    }
    void TearDown() override { flatfiles::test::forgetSheets(); }

    ProjectDatabase project;
    TempDir dir;
    ScriptedWindows windows;
};

TEST_F(GisImport, OrientedStructureTemplateEndsWithAzimuthAndDip)
{
    auto structures = make(depthSchema({"Alpha", "Beta"}), "structures");
    KelUserFlatFile kuff;
    structures->initKuff(&kuff, "");
    ASSERT_EQ(kuff.columnsNames, (std::vector<std::string>{"HoleName", "Depth", "Alpha", "Beta", "Azimuth", "Dip"}));
    EXPECT_EQ(kuff.columnsTypes, (std::vector<int32_t>{1, 3, 3, 3, 3, 3}));
    EXPECT_EQ(kuff.defaultValues.back(), -1.0);
}

TEST_F(GisImport, MatchingUsesFullDepthsAndQuotedNames)
{
    auto depths = make(depthSchema({"Au"}), "depths");
    ASSERT_TRUE(depths->addLine({KelValue(std::string("O'Hara")), KelValue(12.5), KelValue(1.0)}, depths->getSchema()));
    ASSERT_TRUE(depths->addLine({KelValue(std::string("B")), KelValue(12.3456789), KelValue(1.0)}, depths->getSchema()));
    EXPECT_EQ(depths->dataExist("O'Hara", -1, -1, 12.5000001, -1, -1, -1, ""), 1);
    EXPECT_EQ(depths->dataExist("B", -1, -1, 12.3456789, -1, -1, -1, ""), 2);
    EXPECT_EQ(depths->dataExist("B", -1, -1, 12.345679, -1, -1, -1, ""), 2) << "within the tolerance";
    EXPECT_EQ(depths->dataExist("B", -1, -1, 12.3457, -1, -1, -1, ""), -1);
    auto points = make(pointSchema({}), "points");
    ASSERT_TRUE(points->addLine({KelValue(1.0), KelValue(2.0), KelValue(3.0)}, points->getSchema()));
    EXPECT_EQ(points->dataExist("", -1, -1, -1, 1, 2, 3, ""), 1);
    EXPECT_EQ(points->dataExist("", -1, -1, -1, 1, 2, 4, ""), -1);
    KelSchema other;
    addText(other, "Code", true);
    auto plain = make(other, "plain");
    EXPECT_EQ(plain->dataExist("A", 0, 1, -1, -1, -1, -1, "S1"), -1) << "no kind and no sample number";
}

TEST_F(GisImport, OverwriteReplacesMatchesOnlyAndAppendSkipsThem)
{
    auto depths = make(depthSchema({"Au"}), "depths");
    ASSERT_TRUE(depths->addLine({KelValue(std::string("A")), KelValue(1.0), KelValue(9.0)}, depths->getSchema()));
    const std::string path = write("depths.csv", "hole,depth,au\nA,1,2.5\nA,2,3.5\n");
    dropColumnsInOrder(windows, 3);
    ASSERT_TRUE(depths->importTablePrepare(path));
    const std::string overwrite = depths->importData(path, true, false);
    EXPECT_EQ(overwrite, "Imported from: " + path + "\nData Appended: 0\nData Replaced:1\n");
    EXPECT_EQ(project.value("SELECT GROUP_CONCAT(Au) FROM depths"), "2.5");
    const std::string append = depths->importData(path, false, true);
    EXPECT_EQ(append, "Imported from: " + path + "\nData Appended: 1\nData Replaced:0\n");
    EXPECT_EQ(project.value("SELECT GROUP_CONCAT(Au) FROM (SELECT Au FROM depths ORDER BY Depth)"), "2.5,3.5");
}

TEST_F(GisImport, RefusedRecordsAreListedNotCounted)
{
    auto intervals = make(intervalSchema({"Au"}), "intervals");
    const std::string path = write("intervals.csv", "hole,from,to,au\nA,0,1,1\nA,0,1,2\nB,1,2,3\n");
    dropColumnsInOrder(windows, 4);
    ASSERT_TRUE(intervals->importTablePrepare(path));
    const std::string report = intervals->importData(path, false, false);
    EXPECT_NE(report.find("Data Appended: 2\n"), std::string::npos) << report;
    EXPECT_NE(report.find("Data Rejected: 1\nRecord rejected at line 3 (hole A, from 0, to 1): "), std::string::npos)
        << report;
    EXPECT_EQ(intervals->size(""), 2);
}

TEST_F(GisImport, CancelledMatchingChangesNothing)
{
    auto intervals = make(intervalSchema({"Au"}), "intervals");
    const std::string path = write("intervals.csv", "hole,from,to,au\nA,0,1,1\n");
    windows->expectModal([](CWnd& window) { HtmlView::of(window).click(HtmlView::of(window).root().selectById("Cancel")); });
    EXPECT_FALSE(intervals->importTablePrepare(path));
    EXPECT_EQ(intervals->importData(path, false, false), "Nothing to import: no source was prepared\n");
    EXPECT_FALSE(intervals->importTablePrepare(dir / "other.txt"));
}

TEST_F(GisImport, SourceThatDoesNotOpenKeepsTheRows)
{
    auto intervals = make(intervalSchema({"Au"}), "intervals");
    const std::string path = write("intervals.csv", "hole,from,to,au\nA,0,1,1\nB,1,2,3\n");
    dropColumnsInOrder(windows, 4);
    ASSERT_TRUE(intervals->importTablePrepare(path));
    intervals->importData(path, false, false);
    ASSERT_EQ(intervals->size(""), 2);
    std::filesystem::remove(path);
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect("unable to open this file", kel::ui::ReplyOk);
    const std::string report = intervals->importData(path, false, false);
    EXPECT_EQ(report.find("Table Cleared"), std::string::npos) << report;
    EXPECT_EQ(report.rfind("Could not open the source ", 0), 0u) << report;
    EXPECT_EQ(intervals->size(""), 2);
}

TEST_F(GisImport, TableOfAnotherProjectFile)
{
    ProjectDatabase source;
    source.exec("CREATE TABLE Collars (hole_ID TEXT, depth REAL, au REAL)");
    source.exec("INSERT INTO Collars VALUES ('A', 1.5, 7), ('B', 2.5, 8)");
    source.exec("CREATE TABLE Other (a)");
    auto depths = make(depthSchema({"Au"}), "depths");
    depths->setKey("depths-key");
    windows->expectModal([this](CWnd& window) {
        SheetDriver user(*windows, window);
        EXPECT_EQ(window.GetWindowText(), "Select Table");
        const auto* row = user.item("SelectedTable");
        ASSERT_NE(row, nullptr);
        const auto found = std::find(row->options.begin(), row->options.end(), "Collars");
        ASSERT_NE(found, row->options.end());
        user.choose("SelectedTable", static_cast<int>(found - row->options.begin()));
        user.ok();
    });
    windows->expectModal([](CWnd& window) {
        HtmlView& view = HtmlView::of(window);
        EXPECT_EQ(window.GetWindowText(), "Import");
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(view.callNative("OnDropDrag", {HtmlValue::fromString("Application_0_" + std::to_string(i)),
                                                       HtmlValue::fromString("Matching_0_" + std::to_string(i))}));
        view.click(view.root().selectById("Ok"));
    });
    ASSERT_TRUE(depths->importTablePrepare(source.path));
    const std::string report = depths->importData(source.path, false, false);
    EXPECT_NE(report.find("Data Appended: 2\n"), std::string::npos) << report;
    EXPECT_EQ(project.value("SELECT GROUP_CONCAT(HoleName || ':' || Depth || ':' || Au) FROM depths"),
              "A:1.5:7.0,B:2.5:8.0");
    EXPECT_EQ(depths->reimportTable(dir / "gone.kqmd", false, false), "File \"" + (dir / "gone.kqmd") + "\" does not exist");
    EXPECT_EQ(depths->size(""), 2);

    // Again without dialogs, with the table and matching of the last import.
    source.exec("INSERT INTO Collars VALUES ('C', 3.5, 9)");
    EXPECT_EQ(depths->reimportTable(source.path, false, false), "");
    EXPECT_EQ(depths->size(""), 3);
    source.exec("DROP TABLE Collars");
    EXPECT_EQ(depths->reimportTable(source.path, false, false), "Could not read table 'Collars'");
    EXPECT_EQ(depths->importData(source.path, false, false), "Nothing to import: no source was prepared\n")
        << "the reader of the failed reimport is not used";
    EXPECT_EQ(depths->size(""), 3);
}

} // namespace
