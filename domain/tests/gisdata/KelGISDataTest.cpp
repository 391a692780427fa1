#include "gisdata/KelGISData.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

KelSchema gisSchema(const std::vector<std::string>& fixedText, const std::vector<std::string>& fixedReal,
                    const std::vector<std::string>& userReal)
{
    KelSchema schema;
    for (const auto& name : fixedText)
        schema.addField(name, std::string(), false, false, false, "", -1.0, 2, 6, 30, false);
    for (const auto& name : fixedReal)
        schema.addField(name, -1.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
    for (const auto& name : userReal)
        schema.addField(name, -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    return schema;
}

KelSchema assaySchema()
{
    KelSchema schema = gisSchema({"HoleName"}, {"FromDepth", "ToDepth"}, {"Au"});
    schema.addField("AuX2", 0.0, false, true, true, "Au*2", -1.0, 2, 6, false, 1.0);
    return schema;
}

TEST(KelGISDataKind, SchemaDecidesTheKind)
{
    struct Case {
        std::vector<std::string> text, real;
        int32_t kind;
    };
    const std::vector<Case> cases = {
        {{"HoleName"}, {"FromDepth", "ToDepth", "Depth"}, 0},
        {{"HoleName"}, {"FromDepth", "Depth"}, 1},
        {{}, {"x", "y", "z"}, 2},
        {{"HoleName"}, {"FromDepth"}, -1},
        {{}, {"X", "Y", "Z"}, -1},
        {{}, {}, -1},
    };
    ProjectDatabase project;
    for (const auto& c : cases) {
        KelGISData table(project.db.get(), gisSchema(c.text, c.real, {}), nullptr, false);
        EXPECT_EQ(table.findType(), c.kind) << c.real.size();
    }
}

TEST(KelGISDataKind, DatabaseColumnsIgnoreCase)
{
    ProjectDatabase project;
    project.exec("CREATE TABLE pts (idx INTEGER PRIMARY KEY, X REAL, Y REAL, Z REAL)");
    project.exec("CREATE TABLE other (idx INTEGER PRIMARY KEY, Foo REAL)");
    KelGISData table(project.db.get());
    EXPECT_EQ(table.getTableType("pts", nullptr), 2);
    EXPECT_EQ(table.getTableType("other", nullptr), -1);
    EXPECT_EQ(table.getTableType("missing", nullptr), -1);
}

TEST(KelGISDataCreate, NormalisedUniqueNames)
{
    ProjectDatabase project;
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) {
        std::string name = "1 assays";
        KelGISData table(project.db.get(), assaySchema(), &name, true);
        EXPECT_EQ(table.getTableName(), name);
        made.push_back(name);
    }
    EXPECT_EQ(made, (std::vector<std::string>{"__assays", "__assays_1", "__assays_2"}));
}

TEST(KelGISDataCreate, FixedSizeDefaultsByKind)
{
    ProjectDatabase project;
    KelGISData points(project.db.get(), gisSchema({}, {"x", "y", "z"}, {}), nullptr, false);
    KelGISData assays(project.db.get(), assaySchema(), nullptr, false);
    EXPECT_EQ(points.getFixedSize(), 2);
    EXPECT_EQ(assays.getFixedSize(), 6);
    assays.setFixedSize(9);
    EXPECT_EQ(assays.getFixedSize(), 9);
}

TEST(KelGISDataCreate, ModifiedAndRepaintFlags)
{
    ProjectDatabase project;
    KelGISData table(project.db.get());
    table.setAutomaticIntervalLength(5.0);
    EXPECT_TRUE(table.isModified());
    EXPECT_FALSE(table.needRepaint());
    KelGISData other(project.db.get());
    other.setSizeVarName("Au");
    EXPECT_FALSE(other.isModified());
    EXPECT_TRUE(other.needRepaint());
}

class KelGISDataReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string name = "Assays";
        table = std::make_unique<KelGISData>(project.db.get(), assaySchema(), &name, true);
        ASSERT_EQ(name, "Assays");
        project.exec("INSERT INTO Assays(HoleName,FromDepth,ToDepth,Au) VALUES"
                     "('A',0,2,1.5),('A',2,4,2.5),('B',1,3,7),('O''Neil',0,1,9),('A',4,1234.56789,3)");
    }
    ProjectDatabase project;
    std::unique_ptr<KelGISData> table;
};

TEST_F(KelGISDataReadTest, IterationByHolesAndQuotes)
{
    table->resetIterator("A,O'Neil", "", true, "");
    std::vector<std::string> holes;
    std::vector<double> froms;
    int32_t idx = 0, level = -5;
    std::string hole, sample;
    double from = 0, to = 0;
    std::vector<KelValue> values;
    while (table->getNext(&idx, &hole, &from, &to, &level, &sample, &values)) {
        holes.push_back(hole);
        froms.push_back(from);
        EXPECT_EQ(level, 0);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_DOUBLE_EQ(values[1].getNumber(), 2 * values[0].getNumber());
    }
    ASSERT_EQ(holes.size(), 4u);
    for (size_t i = 1; i < froms.size(); ++i)
        EXPECT_LE(froms[i - 1], froms[i]);
}

TEST_F(KelGISDataReadTest, FullRowAlignedWithSchema)
{
    const int32_t idx = table->findIdx("B");
    ASSERT_GT(idx, 0);
    std::vector<KelValue> values;
    ASSERT_TRUE(table->getData(idx, &values));
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].getString(), "B");
    EXPECT_DOUBLE_EQ(values[3].getNumber(), 7.0);
    EXPECT_EQ(values[4].getType(), 3);
    EXPECT_DOUBLE_EQ(values[4].getNumber(), 14.0);
    EXPECT_FALSE(table->getData(9999, &values));
}

TEST_F(KelGISDataReadTest, FindDataByMiddleDepth)
{
    struct Case {
        double from, to, expectFrom;
        bool found;
    };
    const std::vector<Case> cases = {{2, 2, 2, true}, {1, 3, 2, true}, {0, 2, 0, true}, {1234.56789, 1234.56789, 4, false}};
    for (const auto& c : cases) {
        int32_t idx = -1;
        const bool found = table->findData(c.from, c.to, "A", &idx, nullptr, nullptr, 0);
        EXPECT_EQ(found, c.found) << c.from << " " << c.to;
        if (found) {
            EXPECT_DOUBLE_EQ(table->getValue(idx, "FromDepth").getNumber(), c.expectFrom);
        }
    }
}

TEST_F(KelGISDataReadTest, FindDataByKeysUsesFullPrecision)
{
    EXPECT_TRUE(table->findData("A", 4.0, 1234.56789, 0));
    EXPECT_FALSE(table->findData("A", 4.0, 1234.57, 0));
    EXPECT_TRUE(table->findData("O'Neil", 0.0, 1.0, 0));
    EXPECT_FALSE(table->findData("B", 0.0, 1.0, 0));
}

TEST_F(KelGISDataReadTest, Aggregates)
{
    EXPECT_EQ(table->size(""), 5);
    EXPECT_EQ(table->size("HoleName = 'A'"), 3);
    EXPECT_EQ(table->size("no such column = 1"), 0);
    EXPECT_DOUBLE_EQ(table->getMaxDepth("A"), 1234.56789);
    EXPECT_DOUBLE_EQ(table->getMaxDepth("none"), 0.0);
    double lo = 0, hi = 0;
    table->getLimit("Au", &lo, &hi, "HoleName = 'A'");
    EXPECT_DOUBLE_EQ(lo, 1.5);
    EXPECT_DOUBLE_EQ(hi, 3.0);
    auto holes = table->getHoleNames();
    EXPECT_EQ(holes.size(), 3u);
    EXPECT_EQ(table->getValue(1, "Nope").getType(), 0);
    EXPECT_DOUBLE_EQ(table->computeValue(table->findIdx("B"), "AuX2"), 14.0);
}

TEST_F(KelGISDataReadTest, SchemaReadBackKeepsUnusualTypes)
{
    project.exec("CREATE TABLE Wide (idx INTEGER PRIMARY KEY, HoleName TEXT DEFAULT '', Depth REAL, "
                 "Note VARCHAR(20), Grade FLOAT, Count BIGINT)");
    KelGISData wide(project.db.get(), "Wide", nullptr);
    const KelSchema schema = wide.getSchema();
    std::vector<std::string> names;
    for (int32_t i = 0; i < schema.size(); ++i)
        names.push_back(schema.getName(i));
    EXPECT_EQ(names, (std::vector<std::string>{"HoleName", "Depth", "Note", "Grade", "Count"}));
    EXPECT_FALSE(schema.getIsRemovable(0));
    EXPECT_FALSE(schema.getIsRemovable(1));
    EXPECT_TRUE(schema.getIsRemovable(3));
    EXPECT_EQ(wide.findType(), 1);
}

TEST_F(KelGISDataReadTest, CopyTableKeepsRowsInSameDatabase)
{
    table->setSizeVarName("Au");
    std::unique_ptr<KelGISData> copy(table->copyTable());
    EXPECT_EQ(copy->getTableName(), "Assays_1");
    EXPECT_EQ(copy->size(""), 5);
    EXPECT_EQ(copy->getSizeVarName(), "Au");
}

} // namespace
