#include "gisdata/KelGISData.h"

#include "gisdata/KelGISDataSet.h"
#include "templates/KelFlatEditor.h"
#include "templates/KelUserFlatFile.h"

#include "FlatFileTestSupport.h"
#include "GisTestSupport.h"
#include "kelui/CWnd.h"
#include "kelui/WindowTesting.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using flatfiles::test::TempDir;
using kel::ui::test::ScriptedWindows;
using namespace kel::gisdata::test;

namespace {

// The protected writer of the view, opened for the tests.
class ViewedTable : public KelGISData {
public:
    using KelGISData::KelGISData;
    using KelGISData::writeData;
};

std::vector<std::vector<std::string>> csvRows(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

class GisExport : public ::testing::Test {
protected:
    void prepare(KelGISData& table, const std::string& path)
    {
        ScriptedWindows windows;
        windows->expectModal([&windows](CWnd& window) { windows->clickButton(window, IDOK); });
        ASSERT_TRUE(table.prepareKuff(path, 2, ""));
    }
    // Data rows of an exported file (a heading line, when there is one, left out).
    static std::vector<std::vector<std::string>> dataRows(const std::string& path)
    {
        auto rows = csvRows(path);
        if (!rows.empty() && !rows.front().empty() && rows.front().front() == "HoleName")
            rows.erase(rows.begin());
        return rows;
    }

    ProjectDatabase project;
    TempDir dir;
};

TEST_F(GisExport, ConditionChoosesTheRowsAndCalculatedFieldsAreWritten)
{
    KelSchema schema = intervalSchema({"Au"});
    schema.addField("AuX2", std::string(), false, true, true, "Au*2", -1.0, 2, 6, 30, false);
    std::string name = "assays";
    ViewedTable table(project.db.get(), schema, &name, true);
    for (auto [hole, from, au] : std::vector<std::tuple<const char*, double, double>>{
             {"A", 0, 1.5}, {"B", 0, 2.0}, {"C", 0, 3.0}})
        ASSERT_TRUE(table.addLine({KelValue(std::string(hole)), KelValue(from), KelValue(from + 1), KelValue(au)},
                                  table.getSchema()));
    const std::string path = dir / "out.csv";
    prepare(table, path);
    table.exportTable(path, 2, "HoleName IN ('A','C')");
    const auto rows = dataRows(path);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows.at(0).size(), 5u);
    EXPECT_EQ(rows.at(0).at(0), "A");
    EXPECT_DOUBLE_EQ(std::stod(rows.at(0).at(3)), 1.5);
    EXPECT_DOUBLE_EQ(std::stod(rows.at(0).at(4)), 3.0) << "the calculated field, as a real";
    EXPECT_EQ(rows.at(1).at(0), "C");

    const std::string refused = dir / "refused.csv";
    prepare(table, refused);
    table.exportTable(refused, 2, "1=1; DROP TABLE assays");
    EXPECT_EQ(table.size(""), 3) << "a condition holding a second statement is refused";
}

TEST_F(GisExport, OrientedStructuresGetTheirTrueDip)
{
    KelGISDataSet set;
    set.setDb(project.db.get());
    std::string name = "structures";
    auto* table = new KelGISData(project.db.get(), depthSchema({"Alpha", "Beta"}), &name, true);
    std::string display = "Fixed/Structures";
    set.add(table, &name, &display, "", nullptr, nullptr, KelGISDataSet::DATA_STRUCTURE);
    FakeDrillHoleSource source;
    source.traces["V"] = straightTrace("V", 0, 0, 100, 0, -90, 50);
    ASSERT_TRUE(table->addLine({KelValue(std::string("V")), KelValue(10.0), KelValue(30.0), KelValue(0.0)},
                               table->getSchema()));
    ASSERT_TRUE(table->addLine({KelValue(std::string("V")), KelValue(20.0), KelValue(-1.0), KelValue(15.0)},
                               table->getSchema()));
    const std::string path = dir / "structures.csv";
    prepare(*table, path);
    table->exportTable(path, 2, "");
    const auto rows = dataRows(path);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_EQ(rows[0].size(), 6u);
    // In a vertical hole a plane at 30 degrees to the core axis dips 60 degrees.
    EXPECT_NEAR(std::stod(rows.at(0).at(5)), 60.0, 1e-3);
    const double direction = std::stod(rows.at(0).at(4));
    EXPECT_GE(direction, 0.0);
    EXPECT_LT(direction, 360.0);
    EXPECT_EQ(std::stod(rows.at(1).at(4)), -1.0);
    EXPECT_EQ(std::stod(rows.at(1).at(5)), -1.0);
}

TEST_F(GisExport, ViewRowsCarryTheTracePositions)
{
    std::string name = "assays";
    ViewedTable table(project.db.get(), intervalSchema({"Au"}), &name, true);
    ASSERT_TRUE(table.addLine({KelValue(std::string("A")), KelValue(0.0), KelValue(10.0), KelValue(1.5)},
                              table.getSchema()));
    ASSERT_TRUE(table.addLine({KelValue(std::string("B")), KelValue(0.0), KelValue(5.0), KelValue(2.5)},
                              table.getSchema()));
    std::map<std::string, KelDrillHoleTrace> traces;
    traces["A"] = straightTrace("A", 10, 20, 100, 0, -90, 50);
    const std::vector<std::string> names = {"HoleName", "FromDepth", "ToDepth", "Start Easting (X)",
                                            "Start Northing (Y)", "Start Elevation (Z)", "End Easting (X)",
                                            "End Northing (Y)", "End Elevation (Z)", "Au"};
    const std::vector<int32_t> types = {1, 3, 3, 3, 3, 3, 3, 3, 3, 3};
    std::string path;
    {
        KelFlatEditor editor("assays", names.data(), types.data(), static_cast<int32_t>(names.size()));
        table.writeData(&editor, table.findType(), traces);
        path = editor.filePath();
    }
    auto rows = csvRows(path);
    std::filesystem::remove(path);
    ASSERT_EQ(rows.size(), 2u) << "the heading and the one row of hole A";
    ASSERT_EQ(rows[1].size(), names.size());
    const std::vector<double> want = {0, 10, 10, 20, 100, 10, 20, 90, 1.5};
    EXPECT_EQ(rows.at(1).at(0), "A");
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_NEAR(std::stod(rows[1][i + 1]), want[i], 1e-3) << names[i + 1];
}

} // namespace
