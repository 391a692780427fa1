#include "sets/KelRecycleBin.h"

#include "ProjectDatabase.h"
#include "RecycleBinTestSupport.h"
#include "ScriptObjectAdapter.h"
#include "kelui/MessageBoxTesting.h"
#include "sql/SqliteConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using kel::sets::test::loggingSchema;
using kel::ui::Reply;
using kel::ui::test::ScriptedMessageBoxes;

namespace {

// A project with two logging tables; the forms are plain sheets so that tests tick boxes.
class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptObjectAdapter::m_legacyGlobal = true;
        project.exec("CREATE TABLE Litho (HoleName TEXT, FromDepth REAL, ToDepth REAL, Rock TEXT);"
                     "CREATE TABLE Survey (HoleName TEXT, Depth REAL, Dip REAL);");
    }
    void TearDown() override { ScriptObjectAdapter::m_legacyGlobal = false; }

    void deleteLitho(const std::string& hole, double from, double to, const std::string& rock)
    {
        KelRecycleBin bin(driver, "RecycleBin");
        ASSERT_TRUE(bin.add({KelValue(hole), KelValue(from), KelValue(to), KelValue(rock)},
                            loggingSchema({"HoleName", "FromDepth", "ToDepth", "Rock"}), "Litho", "geo"));
    }
    void deleteSurvey(const std::string& hole, double depth, double dip)
    {
        KelRecycleBin bin(driver, "RecycleBin");
        ASSERT_TRUE(bin.add({KelValue(hole), KelValue(depth), KelValue(dip)},
                            loggingSchema({"HoleName", "Depth", "Dip"}), "Survey", "geo"));
    }
    std::string recover(const std::vector<std::string>& ticked,
                        const std::vector<std::string>& tables = {"Litho", "Survey"})
    {
        KelRecycleBin bin(driver, "RecycleBin");
        ScriptObjectAdapter form = bin.getDlgForRecoverableData(tables);
        for (const std::string& name : ticked)
            EXPECT_TRUE(form.setProperty(name, true)) << name;
        return bin.recoverData(form, tables);
    }
    int count(const std::string& sql) { return std::stoi(project.value(sql)); }

    ProjectDatabase project;
    std::shared_ptr<KelSqlDriver> driver = std::make_shared<SqliteConnection>(project.db.get());
};

} // namespace

TEST_F(RecoveryTest, FormListsEmptyBoxHolesAndRowsOfListedTablesWithRows)
{
    deleteLitho("DH-02", 1.0, 2.0, "granite");
    deleteLitho("DH-01", 2.0, 3.0, "basalt");
    deleteSurvey("DH-01", 10.0, -60.0);
    KelRecycleBin bin(driver, "RecycleBin");
    ScriptObjectAdapter form = bin.getDlgForRecoverableData({"Survey", "Empty", "Litho"});
    std::vector<std::string> names;
    for (int32_t i = 0; i < form.getPropertiesCount(); ++i)
        names.push_back(form.getPropertyName(i));
    const std::vector<std::string> expected = {"EmptyRecycleBin", "h_DH-01", "h_DH-02", "3", "1", "2"};
    EXPECT_EQ(names, expected);
    bool value = true;
    for (const std::string& name : names) {
        EXPECT_TRUE(form.getProperty(name, &value));
        EXPECT_FALSE(value) << name;
    }
}

TEST_F(RecoveryTest, EmptyingAsksAndDeletesOnlyListedTables)
{
    deleteLitho("DH-01", 1.0, 2.0, "granite");
    deleteSurvey("DH-01", 10.0, -60.0);
    {
        ScriptedMessageBoxes boxes;
        boxes.expect("erase all recycle bin content", Reply::ReplyNo);
        EXPECT_EQ(recover({"EmptyRecycleBin", "1"}), "");
        EXPECT_EQ(count("SELECT count(*) FROM RecycleBin"), 2);
        EXPECT_EQ(count("SELECT count(*) FROM Litho"), 0);
    }
    ScriptedMessageBoxes boxes;
    boxes.expect("erase all recycle bin content", Reply::ReplyYes);
    const std::string log = recover({"EmptyRecycleBin"}, {"Litho"});
    EXPECT_EQ(log, "Recycle Bin emptied \n");
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Empty Recycle Bin?");
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin WHERE TableName = 'Litho'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin WHERE TableName = 'Survey'"), 1);
}

TEST_F(RecoveryTest, HoleAndRowBoxesPutARowBackOnce)
{
    deleteLitho("DH-01", 1.0, 2.0, "don't know");
    deleteLitho("dh-01", 5.0, 6.0, "granite");
    deleteSurvey("DH-01", 10.0, -60.0);
    const std::string log = recover({"h_DH-01", "1"});
    EXPECT_EQ(log, "Recovered data DH-01: 1.0 - 2.0 to table 'Litho'.\n"
                   "Recovered data DH-01 : 10.0 to table 'Survey'.\n");
    EXPECT_EQ(count("SELECT count(*) FROM Litho WHERE HoleName = 'DH-01' AND Rock = 'don''t know'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Litho"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM Survey WHERE Dip = -60"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin"), 1);
    EXPECT_EQ(recover({}), "");
}

TEST_F(RecoveryTest, LostColumnDroppedTableAndPresentRowAreLogged)
{
    deleteLitho("DH-01", 1.0, 2.0, "granite");
    deleteSurvey("DH-01", 10.0, -60.0);
    deleteLitho("DH-01", 2.0, 3.0, "basalt");
    project.exec("ALTER TABLE Litho DROP COLUMN Rock; DROP TABLE Survey;"
                 "INSERT INTO Litho VALUES ('DH-01', 2.0, 3.0);");
    const std::string log = recover({"1", "2", "3"});
    EXPECT_EQ(log, "Recovered data DH-01: 1.0 - 2.0 to table 'Litho'.\n"
                   "Cannot recover data to table 'Survey': no matching columns found.\n"
                   "Data DH-01: 2.0 - 3.0 already exists in table 'Litho'. Skipping recovery for this row.\n");
    EXPECT_EQ(count("SELECT count(*) FROM Litho"), 2);
    EXPECT_EQ(project.value("SELECT group_concat(ID) FROM (SELECT ID FROM RecycleBin ORDER BY ID)"), "2,3");
}

TEST_F(RecoveryTest, QuotedTableNamesAndTextSampleNumbersAreData)
{
    project.exec("CREATE TABLE \"Assay's [x]\" (SampleNumber TEXT, Grade REAL);"
                 "INSERT INTO \"Assay's [x]\" VALUES ('Grade', 9.0);");
    KelRecycleBin bin(driver, "RecycleBin");
    ASSERT_TRUE(bin.add({KelValue("Grade"), KelValue(0.5)}, loggingSchema({"SampleNumber", "Grade"}),
                        "Assay's [x]", "geo"));
    // A text sample number must be compared as text, never read as the column Grade.
    const std::string log = recover({"1"}, {"Assay's [x]"});
    EXPECT_EQ(log, "Data \"Grade\" already exists in table 'Assay's [x]'. Skipping recovery for this row.\n");
    project.exec("DELETE FROM \"Assay's [x]\";");
    EXPECT_EQ(recover({"1"}, {"Assay's [x]"}),
              "Recovered data \"Grade\" to table 'Assay's [x]'.\n");
    EXPECT_EQ(count("SELECT count(*) FROM \"Assay's [x]\" WHERE SampleNumber = 'Grade' AND Grade = 0.5"), 1);
}

TEST_F(RecoveryTest, AFailedBinDeleteUndoesThePutBack)
{
    deleteLitho("DH-01", 1.0, 2.0, "granite");
    project.exec("CREATE TRIGGER keep BEFORE DELETE ON RecycleBin BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    const std::string log = recover({"1"});
    EXPECT_NE(log.find("SQL error while deleting recovered RecycleBin data: "), std::string::npos) << log;
    EXPECT_EQ(count("SELECT count(*) FROM Litho"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin"), 1);
    project.exec("DROP TRIGGER keep;");
    EXPECT_EQ(recover({"1"}), "Recovered data DH-01: 1.0 - 2.0 to table 'Litho'.\n");
    EXPECT_EQ(count("SELECT count(*) FROM Litho"), 1);
}

namespace {

struct LithologyInterval {
    std::string hole;
    double from = 0.0;
    double to = 0.0;
    std::string rock;
    std::string code;
    std::string rockClass;
};

// The intervals of the first ten holes of the sample lithology file.
std::vector<LithologyInterval> readTenHoles()
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/drillholes/copper_creek/lithology.csv");
    std::string line;
    std::getline(in, line);
    std::vector<LithologyInterval> rows;
    std::vector<std::string> holes;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        std::stringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        if (cells.size() < 6)
            continue;
        if (std::find(holes.begin(), holes.end(), cells[0]) == holes.end()) {
            if (holes.size() == 10)
                break;
            holes.push_back(cells[0]);
        }
        rows.push_back({cells[0], std::stod(cells[1]), std::stod(cells[2]), cells[3], cells[4], cells[5]});
    }
    return rows;
}

} // namespace

TEST_F(RecoveryTest, RealLithologyIntervalsComeBackByTheirHoleBoxes)
{
    const std::vector<LithologyInterval> rows = readTenHoles();
    ASSERT_GT(rows.size(), 20u);
    project.exec("CREATE TABLE Lith (HoleName TEXT, FromDepth REAL, ToDepth REAL, Rock TEXT, Code TEXT,"
                 " RockClass TEXT);");
    const KelSchema schema = loggingSchema({"HoleName", "FromDepth", "ToDepth", "Rock", "Code", "RockClass"});
    std::vector<std::string> ticked;
    {
        KelRecycleBin bin(driver, "RecycleBin");
        for (auto it = rows.rbegin(); it != rows.rend(); ++it)
            ASSERT_TRUE(bin.add({KelValue(it->hole), KelValue(it->from), KelValue(it->to), KelValue(it->rock),
                                 KelValue(it->code), KelValue(it->rockClass)},
                                schema, "Lith", "geo"));
    }
    for (const LithologyInterval& row : rows)
        if (std::find(ticked.begin(), ticked.end(), "h_" + row.hole) == ticked.end())
            ticked.push_back("h_" + row.hole);
    ASSERT_EQ(ticked.size(), 10u);
    recover(ticked, {"Lith"});
    EXPECT_EQ(count("SELECT count(*) FROM RecycleBin"), 0);
    ASSERT_EQ(count("SELECT count(*) FROM Lith"), static_cast<int>(rows.size()));
    auto stored = driver->query("SELECT HoleName, FromDepth, ToDepth, Rock, Code, RockClass FROM Lith;");
    std::vector<LithologyInterval> back;
    while (stored->getNext()) {
        LithologyInterval row;
        row.hole = stored->fetchString();
        row.from = stored->fetchDouble();
        row.to = stored->fetchDouble();
        row.rock = stored->fetchString();
        row.code = stored->fetchString();
        row.rockClass = stored->fetchString();
        back.push_back(row);
    }
    ASSERT_EQ(back.size(), rows.size());
    const auto key = [](const LithologyInterval& a, const LithologyInterval& b) {
        return std::tie(a.hole, a.from, a.to) < std::tie(b.hole, b.from, b.to);
    };
    std::vector<LithologyInterval> expected = rows;
    std::sort(expected.begin(), expected.end(), key);
    std::sort(back.begin(), back.end(), key);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(back[i].hole, expected[i].hole);
        EXPECT_EQ(back[i].from, expected[i].from) << back[i].hole;
        EXPECT_EQ(back[i].to, expected[i].to) << back[i].hole;
        EXPECT_EQ(back[i].rock, expected[i].rock);
        EXPECT_EQ(back[i].code, expected[i].code);
        EXPECT_EQ(back[i].rockClass, expected[i].rockClass);
    }
}
