#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelGISData.h"

#include "GisTestSupport.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;
using namespace kel::gisdata::test;

namespace {

KelSchema collarSchema()
{
    KelSchema schema;
    addText(schema, "HoleName", false);
    for (const char* name : {"x", "y", "z", "Azimuth", "Dip", "Length"})
        addReal(schema, name, true);
    return schema;
}

KelSchema surveySchema()
{
    KelSchema schema = depthSchema({"Azimuth", "Dip", "X", "Y", "Z"});
    addLong(schema, "Computed", true);
    return schema;
}

class Deviation : public ::testing::Test {
protected:
    void SetUp() override
    {
        set.setDb(project.db.get());
        add(collarSchema(), "Fixed/Collars", KelGISDataSet::DATA_COLLARS, "collars");
        add(surveySchema(), "Fixed/Deviations", KelGISDataSet::DATA_DEVIATIONS, "surveys");
        collars = set.getTable("Fixed/Collars");
        surveys = set.getTable("Fixed/Deviations");
    }
    void add(const KelSchema& schema, std::string name, int32_t type, std::string tableName)
    {
        auto* table = new KelGISData(project.db.get(), schema, &tableName, true);
        set.add(table, &tableName, &name, "", nullptr, nullptr, type);
    }
    void collar(const std::string& hole, double x, double y, double z, double azimuth, double dip, double length)
    {
        ASSERT_TRUE(collars->addLine({KelValue(hole), KelValue(x), KelValue(y), KelValue(z), KelValue(azimuth),
                                      KelValue(dip), KelValue(length)},
                                     collars->getSchema()));
    }
    void survey(const std::string& hole, double depth, double azimuth, double dip)
    {
        ASSERT_TRUE(surveys->addLine({KelValue(hole), KelValue(depth), KelValue(azimuth), KelValue(dip), KelValue(-1.0),
                                      KelValue(-1.0), KelValue(-1.0), KelValue(int32_t{0})},
                                     surveys->getSchema()));
    }
    std::string cell(const std::string& sql) { return project.value(sql); }

    ProjectDatabase project;
    KelGISDataSet set;
    KelGISData* collars = nullptr;
    KelGISData* surveys = nullptr;
};

TEST_F(Deviation, CollarWithoutSurveysGetsItsEndRow)
{
    collar("O'Neil", 100, 200, 50, 90, -90, 30);
    survey("O'Neil", 0, 90, -90);
    ASSERT_TRUE(set.regenerateComputedDeviation());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM surveys WHERE Computed = 1"), "1");
    EXPECT_EQ(cell("SELECT Depth FROM surveys WHERE Computed = 1"), "30.0");
    EXPECT_EQ(cell("SELECT HoleName FROM surveys WHERE Computed = 1"), "O'Neil");
    EXPECT_EQ(cell("SELECT ROUND(Z, 6) FROM surveys WHERE Computed = 1"), "20.0");
    EXPECT_EQ(cell("SELECT X || ',' || Y || ',' || Z FROM surveys WHERE Computed = 0"), "100.0,200.0,50.0");
}

TEST_F(Deviation, StationsEveryStepBetweenDifferentReadingsAndSameResultTwice)
{
    collar("DH1", 0, 0, 0, 0, -90, 15);
    survey("DH1", 6.1, 0, -80);
    survey("DH1", 12.3456789, 0, -70);
    ASSERT_TRUE(set.regenerateComputedDeviation());
    const std::string first = cell("SELECT GROUP_CONCAT(Depth || ':' || ROUND(Z, 6)) FROM (SELECT * FROM surveys ORDER BY "
                                   "Computed, Depth)");
    const std::string count = cell("SELECT COUNT(*) FROM surveys WHERE Computed = 1");
    EXPECT_GT(std::stoi(count), 0);
    ASSERT_TRUE(set.regenerateComputedDeviation());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM surveys WHERE Computed = 1"), count);
    EXPECT_EQ(cell("SELECT GROUP_CONCAT(Depth || ':' || ROUND(Z, 6)) FROM (SELECT * FROM surveys ORDER BY Computed, "
                   "Depth)"),
              first);
    EXPECT_NE(cell("SELECT Z FROM surveys WHERE Computed = 0 AND Depth > 12"), "-1.0")
        << "a depth with more than six decimals is still updated";
}

TEST_F(Deviation, MissingColumnsOrTablesChangeNothing)
{
    KelGISDataSet empty;
    EXPECT_FALSE(empty.regenerateComputedDeviation());
    std::string name = "bare";
    auto* bare = new KelGISData(project.db.get(), depthSchema({"Azimuth", "Dip"}), &name, true);
    std::string display = "Bare";
    set.add(bare, &name, &display, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    set.setDataType("Bare", KelGISDataSet::DATA_DEVIATIONS);
    collar("DH1", 0, 0, 0, 0, -90, 10);
    EXPECT_FALSE(set.regenerateComputedDeviation()) << "no X, Y, Z, Computed";
}

TEST_F(Deviation, FailingStatementRollsBack)
{
    collar("DH1", 0, 0, 0, 0, -90, 30);
    survey("DH1", 0, 0, -90);
    ASSERT_TRUE(set.regenerateComputedDeviation());
    const std::string before = cell("SELECT COUNT(*) FROM surveys");
    project.exec("CREATE TRIGGER refuse BEFORE INSERT ON surveys BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    collar("DH2", 5, 5, 5, 0, -90, 20);
    EXPECT_FALSE(set.regenerateComputedDeviation());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM surveys"), before) << "the deleted computed rows are back";
    EXPECT_NO_THROW(project.exec("BEGIN; COMMIT;"));
}

TEST_F(Deviation, StagingTablesTakeTheirFinalNames)
{
    std::string staged = "temp_dhd_assays";
    std::string main = "dhd_assays";
    std::string upper = "Temp_x";
    for (std::string* name : {&staged, &main, &upper}) {
        std::string tableName = *name;
        auto* table = new KelGISData(project.db.get(), intervalSchema({"Au"}), &tableName, true);
        std::string display = *name;
        set.add(table, &tableName, &display, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    }
    set.getTable("temp_dhd_assays")->addLine({KelValue(std::string("DH1")), KelValue(0.0), KelValue(1.0), KelValue(5.0)},
                                            set.getTable("temp_dhd_assays")->getSchema());
    set.transferTempToMain();
    EXPECT_EQ(set.getTable("temp_dhd_assays")->getTableName(), "dhd_assays");
    EXPECT_EQ(set.getTable("Temp_x")->getTableName(), "Temp_x");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM dhd_assays"), "1");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM sqlite_master WHERE name = 'temp_dhd_assays'"), "0");
}

TEST_F(Deviation, ColumnTransferFindsTablesByName)
{
    collar("DH1", 0, 0, 0, 0, -90, 30);
    survey("DH1", 0, 12, -90);
    EXPECT_FALSE(set.transferColumn("Fixed/Collars", "Nothing", {"Azimuth"}, {0}));
    std::string name = "copy";
    auto* copy = new KelGISData(project.db.get(), surveySchema(), &name, true);
    std::string display = "Copy";
    set.add(copy, &name, &display, "", nullptr, nullptr, KelGISDataSet::DATA_CUSTOM);
    ASSERT_TRUE(copy->addLine({KelValue(std::string("DH1")), KelValue(0.0), KelValue(-1.0), KelValue(-90.0),
                               KelValue(-1.0), KelValue(-1.0), KelValue(-1.0), KelValue(int32_t{0})},
                              copy->getSchema()));
    ASSERT_TRUE(set.transferColumn("copy", "Fixed/Deviations", {"Azimuth"}, {0}));
    EXPECT_EQ(cell("SELECT Azimuth FROM copy"), "12.0");
}

} // namespace
