#include "gisdata/KelGISData.h"

#include "sql/ProjectDatabase.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

std::vector<std::string> gisNames(const KelSchema& schema)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < schema.size(); ++i)
        names.push_back(schema.getName(i));
    return names;
}

class KelGISDataSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.exec("CREATE TABLE Assays (idx INTEGER PRIMARY KEY AUTOINCREMENT, HoleName TEXT DEFAULT '', "
                     "FromDepth REAL DEFAULT -1.000000, ToDepth REAL DEFAULT -1.000000, Au REAL DEFAULT -1.000000)");
        project.exec("INSERT INTO Assays(HoleName,FromDepth,ToDepth,Au) VALUES('A',0,1,2),('A',1,2,3)");
        table = std::make_unique<KelGISData>(project.db.get(), "Assays", nullptr);
    }
    std::vector<std::string> columns()
    {
        std::vector<std::string> names;
        for (int i = 0;; ++i) {
            const std::string name = project.value("SELECT name FROM pragma_table_info('Assays') LIMIT 1 OFFSET " +
                                                   std::to_string(i));
            if (name.empty())
                return names;
            names.push_back(name);
        }
    }
    ProjectDatabase project;
    std::unique_ptr<KelGISData> table;
};

TEST_F(KelGISDataSchemaTest, SchemaFromColumns)
{
    const KelSchema schema = table->getSchema();
    ASSERT_EQ(gisNames(schema), (std::vector<std::string>{"HoleName", "FromDepth", "ToDepth", "Au"}));
    EXPECT_EQ(schema.getDefaultValue(0).getType(), 4);
    EXPECT_FALSE(schema.getIsRemovable(0));
    EXPECT_FALSE(schema.getIsRemovable(1));
    EXPECT_DOUBLE_EQ(schema.getDefaultValue(2).getNumber(), -1.0);
    EXPECT_TRUE(schema.getIsRemovable(3));
    EXPECT_TRUE(schema.getIsModifiable(3));
    EXPECT_EQ(table->findType(), 0);
    EXPECT_EQ(project.value("SELECT group_concat(name) FROM (SELECT name FROM sqlite_master WHERE type = 'index' "
                            "AND name LIKE 'INDEX_Assays_%' ORDER BY rowid)"),
              "INDEX_Assays_FromDepth,INDEX_Assays_ToDepth,INDEX_Assays_HoleName");
}

TEST_F(KelGISDataSchemaTest, AddThenRemoveStoredField)
{
    KelSchema schema = table->getSchema();
    schema.addField("Cu", 0.5, true, true, false, "", -1.0, 2, 6, false, 1.0);
    table->updateSchema(schema);
    EXPECT_EQ(columns(), (std::vector<std::string>{"idx", "HoleName", "FromDepth", "ToDepth", "Au", "Cu"}));
    EXPECT_EQ(project.value("SELECT Cu FROM Assays LIMIT 1"), "0.5");
    EXPECT_TRUE(table->isModified());

    KelSchema fewer = table->getSchema(false, false);
    KelSchema rebuilt;
    for (int32_t i = 0; i < fewer.size(); ++i)
        if (fewer.getName(i) != "Au")
            rebuilt.addField(fewer.getField(i));
    table->updateSchema(rebuilt);
    EXPECT_EQ(columns(), (std::vector<std::string>{"idx", "HoleName", "FromDepth", "ToDepth", "Cu"}));
    EXPECT_EQ(project.value("SELECT group_concat(idx) FROM Assays"), "1,2");
}

TEST_F(KelGISDataSchemaTest, CalculatedFieldsSurviveWhileValid)
{
    KelSchema schema = table->getSchema();
    schema.addField("AuX2", 0.0, false, true, true, "Au*2", -1.0, 2, 6, false, 1.0);
    schema.addField("Len", 0.0, false, true, true, "length", -1.0, 2, 6, false, 1.0);
    table->setSchema(schema);
    table->updateSchema();
    EXPECT_EQ(gisNames(table->getSchema()),
              (std::vector<std::string>{"HoleName", "FromDepth", "ToDepth", "Au", "AuX2", "Len"}));
    project.exec("ALTER TABLE Assays DROP COLUMN Au");
    table->updateSchema();
    EXPECT_EQ(gisNames(table->getSchema()), (std::vector<std::string>{"HoleName", "FromDepth", "ToDepth", "Len"}));
}

TEST_F(KelGISDataSchemaTest, ColumnsOfOtherDeclaredTypesSurviveARebuild)
{
    project.exec("ALTER TABLE Assays ADD Note VARCHAR(20)");
    project.exec("ALTER TABLE Assays ADD Grade FLOAT");
    project.exec("ALTER TABLE Assays ADD Big BIGINT");
    project.exec("UPDATE Assays SET Note = 'kept', Grade = 1.5, Big = 7");
    table->updateSchema();
    KelSchema schema = table->getSchema();
    KelSchema without;
    for (int32_t i = 0; i < schema.size(); ++i)
        if (schema.getName(i) != "Au")
            without.addField(schema.getField(i));
    table->updateSchema(without);
    EXPECT_EQ(columns(), (std::vector<std::string>{"idx", "HoleName", "FromDepth", "ToDepth", "Note", "Grade", "Big"}));
    EXPECT_EQ(project.value("SELECT Note || ',' || Grade || ',' || (Big = 7) FROM Assays LIMIT 1"), "kept,1.5,1");
}

TEST_F(KelGISDataSchemaTest, FailedRebuildKeepsSchemaAndTable)
{
    // Duplicate keys cannot be copied into a table with the uniqueness constraint.
    project.exec("INSERT INTO Assays(HoleName,FromDepth,ToDepth,Au) VALUES('A',0,1,9)");
    const std::vector<std::string> before = gisNames(table->getSchema());
    KelSchema schema = table->getSchema();
    KelSchema without;
    for (int32_t i = 0; i < schema.size(); ++i)
        if (schema.getName(i) != "Au")
            without.addField(schema.getField(i));
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect(kel::ui::ScriptedBox{"", kel::ui::ReplyOk, "Error"});
    table->updateSchema(without);
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(gisNames(table->getSchema()), before);
    EXPECT_EQ(columns(), (std::vector<std::string>{"idx", "HoleName", "FromDepth", "ToDepth", "Au"}));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM Assays"), "3");
}

TEST_F(KelGISDataSchemaTest, FailedColumnReadKeepsSchema)
{
    table->setSchema(table->getSchema());
    const std::vector<std::string> before = gisNames(table->getSchema());
    table->setTableName("temp_Gone", true);
    EXPECT_EQ(gisNames(table->getSchema()).size(), 0u);
    // temp_ prefix falls back to the table without it.
    table->setTableName("temp_Assays", true);
    EXPECT_EQ(table->getTableName(), "Assays");
    EXPECT_EQ(gisNames(table->getSchema()), before);
}

TEST_F(KelGISDataSchemaTest, SizeVariableFollowsSchema)
{
    KelSchema schema;
    schema.addField("HoleName", std::string(), false, false, false, "", -1.0, 2, 6, 30, false);
    schema.addField("Au", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Cu", -1.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    schema.addField("Lith", std::string(), true, true, false, "", -1.0, 2, 6, 30, false);
    table->setSizeVarName("Zn");
    table->setSchema(schema);
    EXPECT_EQ(table->getSizeVarName(), "Cu");
    table->setSizeVarName("Lith");
    table->setSchema(schema);
    EXPECT_EQ(table->getSizeVarName(), "Lith");
}

} // namespace
