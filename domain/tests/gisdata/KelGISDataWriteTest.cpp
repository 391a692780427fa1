#include "gisdata/KelGISData.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

class KelGISDataWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KelSchema schema;
        schema.addField("HoleName", std::string(), false, false, false, "", -1.0, 2, 6, 30, false);
        schema.addField("FromDepth", -1.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        schema.addField("ToDepth", -1.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        schema.addField("Au", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
        schema.addField("Lith", std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
        schema.addField("AuX2", 0.0, false, true, true, "Au*2", -1.0, 2, 6, false, 1.0);
        std::string name = "Assays";
        table = std::make_unique<KelGISData>(project.db.get(), schema, &name, true);
        project.exec("INSERT INTO Assays(HoleName,FromDepth,ToDepth,Au,Lith) VALUES"
                     "('A',0,2,1,'gr'),('A',12.5,13.5,2,'sc'),('A',4,1234.567,3,'gr'),('B',0,1,4,'gr')");
    }
    std::string cell(const std::string& sql) { return project.value(sql); }
    ProjectDatabase project;
    std::unique_ptr<KelGISData> table;
};

TEST_F(KelGISDataWriteTest, AddLineFillsMissingValues)
{
    ASSERT_TRUE(table->addLine("O'Brien"));
    EXPECT_EQ(cell("SELECT Lith FROM Assays WHERE HoleName = 'O''Brien'"), "-1");
    EXPECT_EQ(cell("SELECT Au FROM Assays WHERE HoleName = 'O''Brien'"), "-1.0");
    KelSchema given;
    given.addField("Au", std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
    given.addField("HoleName", std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
    ASSERT_TRUE(table->addLine({KelValue("abcd"), KelValue("C")}, given));
    EXPECT_EQ(cell("SELECT Au FROM Assays WHERE HoleName = 'C'"), "4.0");
}

TEST_F(KelGISDataWriteTest, SetValuesByHoleComparesFullDepths)
{
    struct Case {
        double from, to, depth;
        std::string hole;
        int changed;
    };
    const std::vector<Case> cases = {
        {12.5, 13.5, -1, "A", 1}, {4, 1234.567, -1, "A", 1}, {4, 1234.57, -1, "A", 0}, {-1, -1, -1, "A", 3},
        {-1, -1, -1, "", 4},
    };
    int round = 0;
    for (const auto& c : cases) {
        const std::string mark = "m" + std::to_string(++round);
        ASSERT_TRUE(table->setValues({KelValue(mark)}, {"Lith"}, c.hole, c.from, c.to, c.depth, ""));
        EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays WHERE Lith = '" + mark + "'"), std::to_string(c.changed)) << round;
    }
}

TEST_F(KelGISDataWriteTest, SetVariableValueBindsTheValue)
{
    std::string error;
    EXPECT_EQ(table->setVariableValue("Lith", "x'); DROP TABLE Assays; --", &error, "HoleName = 'A'"), 3);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays WHERE Lith = 'x''); DROP TABLE Assays; --'"), "3");
    EXPECT_EQ(table->setVariableValue("Au", "1; DELETE FROM Assays", &error, ""), 4);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays"), "4");
    EXPECT_EQ(table->setVariableValue("Au", "0.123456789", &error, "HoleName = 'B'"), 1);
    EXPECT_EQ(cell("SELECT Au FROM Assays WHERE HoleName = 'B'"), "0.123456789");
}

TEST_F(KelGISDataWriteTest, ConditionsStaySingleStatements)
{
    std::string error;
    EXPECT_EQ(table->setVariableValue("Au", "5", &error, "1=1; DELETE FROM Assays"), 0);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays"), "4");
    EXPECT_EQ(table->size("1=1; DELETE FROM Assays"), 0);
    EXPECT_EQ(table->size("Lith = 'a;b'"), 0);
    EXPECT_EQ(table->size("HoleName = 'A' -- rest"), 0);
    EXPECT_EQ(table->size("HoleName = 'A'"), 3);
}

TEST_F(KelGISDataWriteTest, SetValueRemoveAndClear)
{
    const int32_t idx = table->findIdx("B");
    table->setValue(idx, "au", KelValue(9.0));
    EXPECT_EQ(cell("SELECT Au FROM Assays WHERE HoleName = 'B'"), "4.0");
    table->setValue(idx, "Au", KelValue(9.0));
    EXPECT_EQ(cell("SELECT Au FROM Assays WHERE HoleName = 'B'"), "9.0");
    std::vector<KelValue> full = {KelValue("B"), KelValue(0.0), KelValue(1.0), KelValue(8.0), KelValue("o'k"), KelValue(99.0)};
    ASSERT_TRUE(table->setValues(idx, full));
    EXPECT_EQ(cell("SELECT Lith FROM Assays WHERE HoleName = 'B'"), "o'k");
    table->removeElement("Lith", KelValue("gr"));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays"), "2");
    table->clearColumn("Au");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays WHERE Au = -1"), "2");
    table->removeElement(idx);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM Assays"), "1");
}

TEST_F(KelGISDataWriteTest, ComputedValuesMergeIntoRow)
{
    std::vector<double> computed;
    table->computeValue(std::vector<double>{0.5, 3}, &computed, 10, 12.5);
    ASSERT_EQ(computed.size(), 1u);
    EXPECT_DOUBLE_EQ(computed[0], 1.0);
    std::vector<double> row{0.5, 3};
    std::vector<double> seven{7};
    table->getSchema().dataToComputed(seven, &row);
    EXPECT_EQ(row, (std::vector<double>{0.5, 3, 7}));
}

TEST(KelGISDataLength, LengthAndDepthsReachFormulas)
{
    ProjectDatabase project;
    KelSchema schema;
    schema.addField("HoleName", std::string(), false, false, false, "", -1.0, 2, 6, 30, false);
    schema.addField("FromDepth", -1.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("ToDepth", -1.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Au", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("L", 0.0, false, true, true, "length", -1.0, 2, 6, false, 1.0);
    schema.addField("F", 0.0, false, true, true, "FromDepth", -1.0, 2, 6, false, 1.0);
    KelGISData table(project.db.get(), schema, nullptr, false);
    std::vector<double> computed;
    table.computeValue(std::vector<double>{0.5}, &computed, 10, 12.5);
    EXPECT_EQ(computed, (std::vector<double>{2.5, 10}));
}

} // namespace
