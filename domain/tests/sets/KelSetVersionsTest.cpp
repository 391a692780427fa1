#include "sets/KelSet.h"

#include "SetTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kel::sets::test::StatementRecorder;
using kel::sets::test::TempProject;
using kel::sets::test::TestSet;

TEST(KelSetVersions, VersionRowInsertedThenUpdated)
{
    TempProject project;
    TestSet set;
    set.setDb(project.db());
    EXPECT_DOUBLE_EQ(set.getVersion(), 0.0);
    set.setVersion(2);
    set.saveVersion();
    EXPECT_EQ(project.schemaText("ZRM_VERSION"), "CREATE TABLE ZRM_VERSION(Object TEXT PRIMARY KEY, Version REAL, Value BLOB)");
    EXPECT_DOUBLE_EQ(set.getVersion(), 2.0);
    set.setVersion(3.5);
    set.saveVersion();
    EXPECT_DOUBLE_EQ(set.getVersion(), 3.5);
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_VERSION"), "1");
    TestSet other("Other's");
    other.setDb(project.db());
    EXPECT_DOUBLE_EQ(other.getVersion(), 0.0);
    other.saveVersion();
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_VERSION WHERE Object = 'Other''s'"), "1");
}

TEST(KelSetVersions, OldVersionTableGainsItsValueColumn)
{
    TempProject project;
    project.run("CREATE TABLE ZRM_VERSION(Object TEXT PRIMARY KEY, Version REAL)");
    project.run("INSERT INTO ZRM_VERSION VALUES('ZRM_SET_GIS', 1)");
    TestSet set;
    set.setDb(project.db());
    set.saveVersion();
    EXPECT_EQ(project.cells("SELECT name FROM pragma_table_info('ZRM_VERSION')"),
              (std::vector<std::string>{"Object", "Version", "Value"}));
    EXPECT_EQ(project.cell("SELECT Version FROM ZRM_VERSION WHERE Object = 'ZRM_SET_GIS'"), "1.0");
}

TEST(KelSetVersions, LoadAddsTheMissingLastColumnsWithDefaults)
{
    TempProject project;
    {
        TestSet old;
        old.add("A", "k1", "first");
        old.add("B", "k2", "second");
        old.saveToDB(project.db());
    }
    using WideSet = kel::sets::test::BasicTestSet<kel::sets::test::WiderTestRow>;
    WideSet set;
    StatementRecorder recorder(project.handle());
    set.loadFromDB(project.db());
    EXPECT_EQ(project.cells("SELECT name FROM pragma_table_info('T')"),
              (std::vector<std::string>{"Name", "Key", "Show", "Density", "Value", "Grade", "Owner"}));
    EXPECT_EQ(recorder.count("ALTER TABLE T ADD Grade Real;"), 1);
    EXPECT_EQ(recorder.count("UPDATE T SET Grade = 0.5 WHERE Grade is NULL;"), 1);
    EXPECT_EQ(recorder.count("UPDATE T SET Owner = 'nobody''s' WHERE Owner is NULL;"), 1);
    ASSERT_EQ(set.size(), 2);
    EXPECT_DOUBLE_EQ(set.row(1)->grade, 0.5);
    EXPECT_EQ(set.row(1)->owner, "nobody's");
    EXPECT_EQ(set.element(1)->payload, "second");

    // A table with every column is only counted.
    recorder.reset();
    WideSet again;
    again.loadFromDB(project.db());
    EXPECT_EQ(recorder.count("ALTER"), 0);
    EXPECT_EQ(recorder.count("UPDATE"), 0);
}

// The envelope data table has no Value column: its first missing column is at the
// column count, and the view is re-created to show the new columns.
TEST(KelSetVersions, EnvelopeDataTableGainsColumnsAndTheViewFollows)
{
    TempProject project;
    {
        TestSet old("ZRM_SET_ENVELOPE");
        old.add("E1", "k1", "one");
        old.saveToDB(project.db());
    }
    using WideSet = kel::sets::test::BasicTestSet<kel::sets::test::WiderTestRow>;
    WideSet set("ZRM_SET_ENVELOPE");
    set.setDb(project.db());
    kel::sets::test::WiderTestRow row;
    std::vector<std::string> names;
    row.getNames(&names, 0);
    std::vector<KelValue> defaults;
    row.getValues(&defaults);
    set.verifyIntegrity(names, defaults, "ZRM_SET_ENVELOPE_DATA");
    EXPECT_EQ(project.cells("SELECT name FROM pragma_table_info('ZRM_SET_ENVELOPE_DATA')"),
              (std::vector<std::string>{"Name", "Key", "Show", "Density", "Grade", "Owner"}));
    EXPECT_EQ(project.cell("SELECT Owner || '/' || Grade || '/' || length(Value) FROM ZRM_SET_ENVELOPE"),
              "nobody's/0.5/" + project.cell("SELECT length(Value) FROM Data_Blob"));
}

TEST(KelSetVersions, OldEnvelopeTableMovesBehindTheView)
{
    TempProject project;
    {
        TestSet old("ZRM_SET_ENVELOPE_OLD");
        old.add("E1", "k1", "one");
        old.add("E2", "k2", "two");
        old.saveToDB(project.db());
        project.run("ALTER TABLE ZRM_SET_ENVELOPE_OLD RENAME TO ZRM_SET_ENVELOPE");
    }
    TestSet set("ZRM_SET_ENVELOPE");
    set.setDb(project.db());
    set.updateTableStructure();
    EXPECT_EQ(project.cell("SELECT type FROM sqlite_master WHERE name = 'ZRM_SET_ENVELOPE'"), "view");
    EXPECT_EQ(project.cells("SELECT Key FROM ZRM_SET_ENVELOPE_DATA ORDER BY Key"), (std::vector<std::string>{"k1", "k2"}));
    EXPECT_EQ(project.cell("SELECT count(*) FROM Data_Blob"), "2");
    set.loadFromDB(project.db());
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set.element(1)->payload, "two");

    // A second pass finds the data table and only re-creates the view.
    StatementRecorder recorder(project.handle());
    set.updateTableStructure();
    EXPECT_EQ(recorder.count("INSERT"), 0);
    EXPECT_EQ(recorder.count("CREATE view"), 1);
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_SET_ENVELOPE"), "2");
}

TEST(KelSetVersions, RemovalWithoutTableNameColumnOnlyDeletesRows)
{
    TempProject project;
    TestSet set;
    set.add("A", "k1");
    set.add("B", "k'2");
    set.add("C", "k3");
    set.saveToDB(project.db());
    StatementRecorder recorder(project.handle());
    set.removeElementFromDb({});
    EXPECT_EQ(project.cell("SELECT count(*) FROM T"), "3");
    set.removeElementFromDb({"k1", "k'2"});
    EXPECT_EQ(project.cells("SELECT Key FROM T"), (std::vector<std::string>{"k3"}));
    EXPECT_EQ(recorder.count("BEGIN"), 2);
}

TEST(KelSetVersions, UnusedDataTablesAreDropped)
{
    TempProject project;
    kel::sets::test::TableNameTestSet set("ZRM_SET_BLOCKSMODEL");
    kel::sets::test::saveTwoBlockModels(set, project);
    set.remove(std::string("M2"));
    set.deleteUnusedTable();
    EXPECT_TRUE(set.tableExist("Blocks_1"));
    EXPECT_FALSE(set.tableExist("Blocks_2"));
    EXPECT_EQ(project.cell("SELECT count(*) FROM ZRM_SET_BLOCKSMODEL"), "2");
}

} // namespace
