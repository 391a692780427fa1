#include "drillholes/LabAssayImport.h"

#include "DrillHoleTestSupport.h"
#include "kelui/CWnd.h"
#include "kelui/HtmlView.h"
#include "kelui/WindowTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using kel::drillholes::test::LoggingProject;
using kel::ui::HtmlView;
using kel::ui::test::ScriptedWindows;

// The import with its settings given directly instead of through the settings sheet.
class ScriptedLabImport : public LabAssayImport {
public:
    explicit ScriptedLabImport(KelGISDataSet* set, std::vector<std::string> files) : LabAssayImport(set)
    {
        fileNames = std::move(files);
        fieldsToUpdate = {"Cu_pct", "Au_ppm"};
        dateRow = 2;
        dateColumn = 1;
    }
};

// Drops file columns on template members (pairs of column and member positions), then
// confirms or cancels.
void answerColumns(ScriptedWindows& windows, const std::string& caption,
                   std::vector<std::pair<int, int>> drops, bool confirm)
{
    windows->expectModal([caption, drops, confirm](CWnd& window) {
        EXPECT_EQ(window.GetWindowText(), caption);
        HtmlView& view = HtmlView::of(window);
        for (const auto& [column, member] : drops)
            EXPECT_TRUE(view.callNative("OnDropDrag",
                                        {kel::ui::HtmlValue::fromString("Application_0_" + std::to_string(column)),
                                         kel::ui::HtmlValue::fromString("Matching_0_" + std::to_string(member))}));
        view.click(view.root().selectById(confirm ? "Ok" : "Cancel"));
    });
}

class LabImport : public ::testing::Test {
protected:
    void SetUp() override
    {
        KelSchema assay;
        assay.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
        assay.addField("FromDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("ToDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
        for (const char* grade : {"Cu_pct", "Au_ppm"})
            assay.addField(grade, 0.0, true, true, false, "", -1.0, 3, 8, false, 1.0);
        p.addGisTable(assay, "Assays", KelGISDataSet::DATA_ASSAYS, "DHD_ASSAYS");
        p.logger.createBaseTables();
        p.project.run("INSERT INTO Log_Assays (HoleName, FromDepth, ToDepth, SampleNumber) VALUES "
                      "('H', 0, 1, 'S1'), ('H', 1, 2, 'S2')");
        p.project.run("INSERT INTO Log_Duplicates (SampleNumber) VALUES ('S3')");
        std::filesystem::create_directories(folder);
        file = (std::filesystem::path(folder) / "AB1.csv").string();
        std::ofstream(file, std::ios::binary) << "Lab report\r\nDate,2024-05-01\r\nSampleNumber,Cu,Au\r\n"
                                                 ",%,ppm\r\nS1,0.5,<0.01\r\nS3,1.5,0.2\r\nS4,2,0.3\r\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Merged columns: Certificate, DateReported, SampleNumber, Cu_pct, Au_ppm.
    void answerAssays(ScriptedWindows& windows, bool confirm)
    {
        answerColumns(windows, "Assays And QAQC Data", {{2, 0}, {3, 1}, {4, 2}}, confirm);
    }
    // Certificate members: Name, Laboratory, DateReported, Cu_pct, Au_ppm, Description.
    void answerCertificates(ScriptedWindows& windows, bool confirm)
    {
        answerColumns(windows, "Certificate Data", {{0, 0}, {1, 2}, {3, 3}, {4, 4}}, confirm);
    }

    LoggingProject p;
    std::string folder = kel::sets::test::uniqueTestPath("kel_i34_lab", "");
    std::string file;
};

TEST_F(LabImport, SamplesGoToTheirTablesAndTheLogCountsThem)
{
    ScriptedWindows windows;
    answerAssays(windows, true);
    answerCertificates(windows, true);
    ScriptedLabImport import(&p.logger, {file});
    import.processLabAssayData();
    EXPECT_EQ(import.getLog(), "1 Assays Updated\n1 Duplicate Updated\n0 Standard Updated\n0 Blank Updated\n"
                               "1 Unmatched SampleNumber\n1 Certificate added or replaced");
    EXPECT_EQ(p.project.cells("SELECT Cu_pct, Au_ppm FROM Log_Assays WHERE SampleNumber = 'S1'"),
              (std::vector<std::string>{"0.5", "0.005"}));
    EXPECT_EQ(p.project.cells("SELECT Cu_pct FROM Log_Duplicates WHERE SampleNumber = 'S3'"),
              (std::vector<std::string>{"1.5"}));
    EXPECT_EQ(p.project.cells("SELECT Name, DateReported, Cu_pct, Au_ppm FROM Log_Certificate"),
              (std::vector<std::string>{"AB1", "2024-05-01", "pct", "ppm"}));
    // The intermediate files lived in a folder of the run's own.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::temp_directory_path() / "LabAssaysMerge.csv"));
}

TEST_F(LabImport, CancelledAssayColumnsImportNoSample)
{
    ScriptedWindows windows;
    answerAssays(windows, false);
    answerCertificates(windows, false);
    ScriptedLabImport import(&p.logger, {file});
    import.processLabAssayData();
    EXPECT_EQ(import.getLog(), "0 Assays Updated\n0 Duplicate Updated\n0 Standard Updated\n0 Blank Updated\n"
                               "0 Unmatched SampleNumber\n0 Certificate added or replaced");
    EXPECT_EQ(p.project.cell("SELECT Cu_pct FROM Log_Assays WHERE SampleNumber = 'S1'"), "0.0");
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Certificate"), 0);
}

TEST_F(LabImport, RefusedUpdatesAreNotCountedAndCertificatesAreReplaced)
{
    p.project.run("CREATE TRIGGER locked BEFORE UPDATE ON Log_Assays BEGIN SELECT RAISE(ABORT, 'locked'); END");
    for (int run = 0; run < 2; ++run) {
        ScriptedWindows windows;
        answerAssays(windows, true);
        answerCertificates(windows, true);
        ScriptedLabImport import(&p.logger, {file});
        import.processLabAssayData();
        EXPECT_EQ(import.getLog(), "0 Assays Updated\n1 Duplicate Updated\n0 Standard Updated\n0 Blank Updated\n"
                                   "1 Unmatched SampleNumber\n1 Certificate added or replaced");
    }
    EXPECT_EQ(p.count("SELECT COUNT(*) FROM Log_Certificate WHERE Name = 'AB1'"), 1);
}

} // namespace
