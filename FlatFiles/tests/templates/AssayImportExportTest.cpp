// The Copper Creek assays through a template: imported with the column matching played
// headless, exported to delimited and fixed-width files and read back.
#include "templates/KelUserFlatFile.h"
#include "templates/UserFlatFileFunctions.h"

#include "FlatFileTestSupport.h"

#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using flatfiles::test::projectData;
using flatfiles::test::TempDir;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;

namespace {

constexpr double kNoAssay = -99.0;

// The value as the writers print it: four decimals.
std::string fourDecimals(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

struct AssayRow {
    std::string hole;
    double from = 0.0;
    double to = 0.0;
    double cu = 0.0;
};

// The members, in the order of the application's fields.
KelUserFlatFile* assayTemplate()
{
    const std::string names[] = {"HoleName", "FromDepth", "ToDepth", "Cu"};
    const int32_t types[] = {1, 3, 3, 3};
    const double defaults[] = {0.0, kNoAssay, kNoAssay, kNoAssay};
    return UserFlatFileFactory(names, types, defaults, 4);
}

std::vector<AssayRow> readAllAssays(KelUserFlatFile& kuff)
{
    std::vector<AssayRow> rows;
    EXPECT_TRUE(kuff.openForReading());
    while (kuff.readLine()) {
        AssayRow row;
        row.hole = kuff.getStringValue();
        row.from = kuff.getDouble(-999);
        row.to = kuff.getDouble(-999);
        row.cu = kuff.getDouble(-999);
        rows.push_back(row);
    }
    kuff.close();
    return rows;
}

class CopperCreekAssays : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ScriptedWindows windows;
        std::unique_ptr<KelUserFlatFile> kuff(assayTemplate());
        KelUserFlatFile* pointer = kuff.get();
        // The user matches the file's columns to the fields by dropping them on the rows.
        windows->expectModal([](CWnd& window) {
            HtmlView& view = HtmlView::of(window);
            EXPECT_EQ(window.GetWindowText(), "Assays And QAQC Data");
            // File columns hole_ID, depth_from, depth_to and Cu_pct onto the four fields.
            for (int i = 0; i < 4; ++i) {
                const std::string column = "Application_0_" + std::to_string(i);
                const std::string field = "Matching_0_" + std::to_string(i);
                EXPECT_TRUE(view.callNative("OnDropDrag", {kel::ui::HtmlValue::fromString(column),
                                                           kel::ui::HtmlValue::fromString(field)}));
            }
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(view.root().selectById("Matching_0_" + std::to_string(i)).text(),
                          view.root().selectById("Application_0_" + std::to_string(i)).text());
            view.click(view.root().selectById("Ok"));
        });
        ASSERT_TRUE(UserFlatFileImportSelect(&pointer, projectData("drillholes/copper_creek/assay.csv"),
                                             KelUserFlatFile::FILE_CSV, "Assays And QAQC Data", nullptr));
        imported = new KelUserFlatFile(*kuff);
        rows = new std::vector<AssayRow>(readAllAssays(*kuff));
    }
    static void TearDownTestSuite()
    {
        delete imported;
        delete rows;
        imported = nullptr;
        rows = nullptr;
    }

    // Exports every row through a copy of the imported template and reads the file back.
    std::vector<AssayRow> roundTrip(const std::string& path, int32_t fileType)
    {
        KelUserFlatFile out(*imported);
        // Hole names reach twelve characters: a wider first column.
        out.setFieldFormat(0, 14, 0);
        KelUserFlatFile* pointer = &out;
        EXPECT_TRUE(UserFlatFileExportSelect(&pointer, path, fileType, false));
        EXPECT_TRUE(out.openForWriting());
        for (const AssayRow& row : *rows) {
            out.putString(row.hole.c_str());
            out.putDouble(row.from);
            out.putDouble(row.to);
            out.putDouble(row.cu);
            out.writeLine();
        }
        out.close();
        KelUserFlatFile back(*imported);
        back.setFieldFormat(0, 14, 0);
        back.setFullPath(path);
        back.setFileType(fileType);
        back.loadtype = 0;
        back.header = fileType == KelUserFlatFile::FILE_CSV;
        return readAllAssays(back);
    }

    static void expectSameToTheirDecimals(const std::vector<AssayRow>& got)
    {
        ASSERT_EQ(got.size(), rows->size());
        for (size_t i = 0; i < got.size(); ++i) {
            const AssayRow& want = (*rows)[i];
            ASSERT_EQ(got[i].hole, want.hole) << i;
            ASSERT_EQ(fourDecimals(got[i].from), fourDecimals(want.from)) << i;
            ASSERT_EQ(fourDecimals(got[i].to), fourDecimals(want.to)) << i;
            ASSERT_EQ(fourDecimals(got[i].cu), fourDecimals(want.cu)) << i;
        }
    }

    static KelUserFlatFile* imported;
    static std::vector<AssayRow>* rows;
    TempDir dir;
};

KelUserFlatFile* CopperCreekAssays::imported = nullptr;
std::vector<AssayRow>* CopperCreekAssays::rows = nullptr;

TEST_F(CopperCreekAssays, ImportGivesEveryRecordAndTheCopperTotal)
{
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->size(), 67321u);
    size_t values = 0;
    double sum = 0.0;
    for (const AssayRow& row : *rows)
        if (row.cu != kNoAssay) {
            ++values;
            sum += row.cu;
        }
    EXPECT_EQ(values, 67072u);
    EXPECT_NEAR(sum, 17586.505, 0.0005) << "the total to its three decimals";
    EXPECT_EQ(rows->front().hole, "A-11");
    EXPECT_DOUBLE_EQ(rows->front().from, 6.1);
    EXPECT_EQ(imported->getRecordCount(), 67322u) << "the header line counts";
    EXPECT_EQ(imported->columnsNamesPeers, (std::vector<std::string>{"hole_ID", "depth_from", "depth_to", "Cu_pct"}));
}

TEST_F(CopperCreekAssays, DelimitedExportReadsBackEqual)
{
    expectSameToTheirDecimals(roundTrip(dir / "assay_out.csv", KelUserFlatFile::FILE_CSV));
}

TEST_F(CopperCreekAssays, WorkbookExportReadsBackEqual)
{
    expectSameToTheirDecimals(roundTrip(dir / "assay_out.xlsx", 6));
}

TEST_F(CopperCreekAssays, FixedWidthExportReadsBackEqual)
{
    expectSameToTheirDecimals(roundTrip(dir / "assay_out.dat", 1));
}

} // namespace
