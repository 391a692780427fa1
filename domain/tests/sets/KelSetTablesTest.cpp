#include "sets/KelSet.h"

#include "SetTestSupport.h"
#include "sql/SqlDatabase.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using kel::sets::test::TempProject;
using kel::sets::test::TestSet;

TEST(KelSetTables, SingleTableTextAndInsertText)
{
    TempProject project;
    TestSet set("T");
    set.setDb(project.db());
    kel::sets::test::TestRow* row = set.add("North's", "k12", "x", 3, 2.5);
    set.createTable(false);
    EXPECT_EQ(project.schemaText("T"),
              "CREATE TABLE T (Name TEXT , Key TEXT PRIMARY KEY , Show INTEGER , Density Real , Value BLOB)");
    EXPECT_EQ(set.getInsertSql(row, "T"),
              "INSERT into T(Name,Key,Show,Density) VALUES ('North''s','k12',3,2.500000);");
    set.createTable(true);
    EXPECT_EQ(project.schemaText("T_Outsider"),
              "CREATE TABLE T_Outsider (Name TEXT , Key TEXT PRIMARY KEY , Show INTEGER , Density Real , Value BLOB)");
}

TEST(KelSetTables, EmptySetDropsItsTable)
{
    TempProject project;
    project.run("CREATE TABLE T (Name TEXT, Key TEXT, Value BLOB)");
    TestSet set("T");
    set.setDb(project.db());
    set.createTable(false);
    EXPECT_FALSE(set.tableExist("T"));
}

TEST(KelSetTables, FieldListsWithPrefixes)
{
    kel::sets::test::TestRow row;
    EXPECT_EQ(TestSet::getSqlFieldName(row, "NEW."), "NEW.Name,NEW.Key,NEW.Show,NEW.Density");
    EXPECT_EQ(TestSet::getSqlFieldName(row, ""), "Name,Key,Show,Density");
    KelSchema empty;
    EXPECT_EQ(TestSet::getSqlFieldName(empty, "x."), "");
}

TEST(KelSetTables, PositionalInsertFormatsNumbers)
{
    TempProject project;
    TestSet set("T");
    set.setDb(project.db());
    set.add("A", "k1", "x", 1, 1234.5678);
    set.createTable(false);
    set.saveValuesToDb({KelValue(std::string("B'x")), KelValue(std::string("k2")), KelValue(int32_t{7}),
                        KelValue(1234.5678)},
                       "T");
    EXPECT_EQ(project.cell("SELECT Name FROM T WHERE Key = 'k2'"), "B'x");
    EXPECT_EQ(project.cell("SELECT Density FROM T WHERE Key = 'k2'"), "1234.5678");
    EXPECT_EQ(project.cell("SELECT Value IS NULL FROM T WHERE Key = 'k2'"), "1");
    // The same key again: the insert fails and says so in the error text.
    set.saveValuesToDb({KelValue(std::string("C")), KelValue(std::string("k2")), KelValue(int32_t{7}), KelValue(1.0)},
                       "T");
    EXPECT_NE(set.getError().find("UNIQUE"), std::string::npos) << set.getError();
}

// The envelope layout: a data table, the blob table and a view with three triggers.
TEST(KelSetTables, EnvelopeViewLayoutTextsAndTriggers)
{
    TempProject project;
    TestSet set("ZRM_SET_ENVELOPE");
    set.setDb(project.db());
    set.createTable(false);
    EXPECT_EQ(project.schemaText("ZRM_SET_ENVELOPE_DATA"),
              "CREATE TABLE ZRM_SET_ENVELOPE_DATA(Name TEXT,Key TEXT PRIMARY KEY ,Show INTEGER,Density Real)");
    EXPECT_EQ(project.schemaText("Data_Blob"),
              "CREATE TABLE Data_Blob (ID  integer primary key autoincrement, Key TEXT not null unique, Value BLOB)");
    // SQLite shows the leading keywords of a stored statement in capitals.
    EXPECT_EQ(project.schemaText("ZRM_SET_ENVELOPE"),
              "CREATE VIEW ZRM_SET_ENVELOPE as SELECT ZRM_SET_ENVELOPE_DATA.Name,ZRM_SET_ENVELOPE_DATA.Key,"
              "ZRM_SET_ENVELOPE_DATA.Show,ZRM_SET_ENVELOPE_DATA.Density,Value FROM ZRM_SET_ENVELOPE_DATA "
              "INNER JOIN data_blob ON ZRM_SET_ENVELOPE_DATA.key = data_blob.key");
    EXPECT_EQ(project.schemaText("insert_ZRM_SET_ENVELOPE"),
              "CREATE TRIGGER insert_ZRM_SET_ENVELOPE INSTEAD OF INSERT ON ZRM_SET_ENVELOPE FOR EACH ROW BEGIN "
              "INSERT INTO ZRM_SET_ENVELOPE_DATA(Name,Key,Show,Density) VALUES (NEW.Name,NEW.Key,NEW.Show,NEW.Density);"
              "INSERT INTO data_blob (key,value) VALUES (NEW.key,New.Value); END");
    EXPECT_EQ(project.schemaText("update_ZRM_SET_ENVELOPE"),
              "CREATE TRIGGER update_ZRM_SET_ENVELOPE INSTEAD OF UPDATE ON ZRM_SET_ENVELOPE FOR EACH ROW BEGIN "
              "UPDATE ZRM_SET_ENVELOPE_DATA SET Name = new.Name,Key = new.Key,Show = new.Show,Density = new.Density "
              "WHERE key = old.key;UPDATE data_blob SET key = new.key, value = new.value WHERE key = old.key; END");
    EXPECT_EQ(project.schemaText("delete_ZRM_SET_ENVELOPE"),
              "CREATE TRIGGER delete_ZRM_SET_ENVELOPE INSTEAD OF DELETE ON ZRM_SET_ENVELOPE FOR EACH ROW BEGIN "
              "DELETE FROM ZRM_SET_ENVELOPE_DATA WHERE key = old.key;DELETE FROM data_blob WHERE key = old.key; END");

    // Writes through the view land in the tables behind it.
    project.run("INSERT INTO ZRM_SET_ENVELOPE (Name,Key,Show,Density) VALUES ('E','k1',1,2.0)");
    EXPECT_EQ(project.cell("SELECT Name FROM ZRM_SET_ENVELOPE_DATA WHERE Key = 'k1'"), "E");
    EXPECT_EQ(project.cell("SELECT count(*) FROM Data_Blob WHERE Key = 'k1'"), "1");
    std::istringstream blob(std::string("stream\0bytes", 12));
    EXPECT_TRUE(project.db()->stdWriteBlob(blob, "k1", "ZRM_SET_ENVELOPE", "Key", "Value"));
    std::ostringstream back;
    project.db()->stdReadBlob(&back, "k1", "ZRM_SET_ENVELOPE", "Key", "Value");
    EXPECT_EQ(back.str(), std::string("stream\0bytes", 12));
    project.run("DELETE FROM ZRM_SET_ENVELOPE WHERE Key = 'k1'");
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_SET_ENVELOPE_DATA"), "0");
    EXPECT_EQ(project.cell("SELECT count(*) FROM Data_Blob"), "0");

    // A second creation keeps the rows.
    project.run("INSERT INTO ZRM_SET_ENVELOPE (Name,Key,Show,Density) VALUES ('F','k2',1,2.0)");
    set.createTable(false);
    EXPECT_EQ(project.cell("SELECT Name FROM ZRM_SET_ENVELOPE WHERE Key = 'k2'"), "F");
}

} // namespace
