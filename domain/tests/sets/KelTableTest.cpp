#include "sets/KelTable.h"

#include "sql/ProjectDatabase.h"
#include "templates/KelUserFlatFile.h"

#include "kelui/MessageBoxTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using flatfiles::test::ProjectDatabase;

namespace {

// A stored real field, removable or not.
void addReal(KelSchema& schema, const std::string& name, double value = 0.0, bool removable = true)
{
    ASSERT_TRUE(schema.addField(name, value, true, removable, false, "", -99.0, 2, 6, false, 1.0));
}

void addText(KelSchema& schema, const std::string& name, const std::string& value = "")
{
    ASSERT_TRUE(schema.addField(name, value, true, true, false, "", -99.0, 2, 6, 30, false));
}

void addCalculated(KelSchema& schema, const std::string& name, const std::string& formula)
{
    ASSERT_TRUE(schema.addField(name, 0.0, false, true, true, formula, -99.0, 2, 6, false, 1.0));
}

std::vector<std::string> namesOf(const KelSchema& schema)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < schema.size(); ++i)
        names.push_back(schema.getName(i));
    return names;
}

class KelTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.setDb(project.db.get()); }

    std::string sqlOf(const std::string& name)
    {
        return project.value("SELECT sql FROM sqlite_master WHERE name = '" + name + "'");
    }
    bool exists(const std::string& name)
    {
        return project.value("SELECT COUNT(*) FROM sqlite_master WHERE name = '" + name + "'") == "1";
    }
    std::string counterOf(const std::string& prefix)
    {
        return project.value("SELECT Counter FROM CounterTable WHERE Prefix = '" + prefix + "'");
    }
    std::vector<std::string> columnsOf(const std::string& name)
    {
        std::vector<std::string> columns;
        SqlQuery query(*project.db);
        SqlResult result;
        query("SELECT name FROM pragma_table_info('" + name + "')", &result);
        while (!result.empty())
            columns.push_back(result.fetchString());
        return columns;
    }

    ProjectDatabase project;
    KelTable table;
};


TEST(KelTableSchema, FlagsFilterCalculatedAndRemovableFields)
{
    KelSchema schema;
    addReal(schema, "Au", 0.0, true);
    addCalculated(schema, "AuEq", "Au*2");
    addReal(schema, "Cu", 0.0, false);
    addText(schema, "Rock");
    KelTable table;
    table.setSchema(schema);
    EXPECT_EQ(namesOf(table.getSchema(false, false)), (std::vector<std::string>{"Au", "AuEq", "Cu", "Rock"}));
    EXPECT_EQ(namesOf(table.getSchema(true, false)), (std::vector<std::string>{"Au", "Cu", "Rock"}));
    EXPECT_EQ(namesOf(table.getSchema(true, true)), (std::vector<std::string>{"Au", "Rock"}));
    EXPECT_EQ(namesOf(table.getSchema(false, true)), (std::vector<std::string>{"Au", "AuEq", "Rock"}));
    EXPECT_EQ(namesOf(table.getSchema()), namesOf(schema));
}

TEST(KelTableStatements, SelectAndInsertLeaveCalculatedFieldsOut)
{
    KelSchema schema;
    addCalculated(schema, "First", "a+1");   // a calculated first field gives no leading comma
    addReal(schema, "a");
    addReal(schema, "b");
    KelTable table;
    table.setSchema(schema);
    table.setTableName("t");
    EXPECT_EQ(table.sqlSelectAll("idx"), "SELECT idx,[a],[b] FROM t");
    EXPECT_EQ(table.sqlSelectAll(""), "SELECT [a],[b] FROM t");
    EXPECT_EQ(table.sqlInsertInto(nullptr, "", false), "INSERT INTO t([a],[b])");
    std::string other = "u";
    EXPECT_EQ(table.sqlInsertInto(&other, "idx", true), "INSERT INTO u(idx,[a],[b]) VALUES(");
}

TEST(KelTableCopy, SharesTheDriverAndCopiesNameAndSchema)
{
    ProjectDatabase project;
    KelSchema schema;
    addReal(schema, "Au");
    KelTable table;
    table.setDb(project.db.get());
    table.setTableName("Assays");
    table.setSchema(schema);
    KelTable copy(table);
    EXPECT_EQ(copy.getSqlDriver(), table.getSqlDriver());
    EXPECT_EQ(copy.getDB(), project.db.get());
    EXPECT_EQ(copy.getTableName(), "Assays");
    EXPECT_EQ(namesOf(copy.getSchema()), (std::vector<std::string>{"Au"}));
    KelTable assigned;
    assigned = table;
    EXPECT_EQ(assigned.getSqlDriver(), table.getSqlDriver());
    table.createSqlDriver();
    EXPECT_NE(copy.getSqlDriver(), table.getSqlDriver());
}

TEST_F(KelTableTest, ExactNameIsNormalisedAndColumnsFollowTheSchema)
{
    KelSchema schema;
    addReal(schema, "Au", 0.5);
    addCalculated(schema, "AuEq", "Au*2");
    addText(schema, "Rock", "granite");
    table.setSchema(schema);
    EXPECT_EQ(table.createTable("1 data", true), "__data");
    EXPECT_EQ(sqlOf("__data"), "CREATE TABLE __data ([idx] INTEGER PRIMARY KEY AUTOINCREMENT,"
                               "[Au] REAL DEFAULT 0.500000,[Rock] TEXT DEFAULT 'granite')");
    EXPECT_EQ(columnsOf("__data"), (std::vector<std::string>{"idx", "Au", "Rock"}));
    // The same exact name again creates nothing.
    EXPECT_EQ(table.createTable("1 data", true), "");
    EXPECT_EQ(table.createTable("1_DATA", true), "");   // any letter case counts
    EXPECT_FALSE(exists("CounterTable"));
}

TEST_F(KelTableTest, CreateWithoutExactNameCountsInCounterTable)
{
    project.exec("CREATE TABLE Assays (x)");
    KelSchema schema;
    addReal(schema, "Au");
    table.setSchema(schema);
    EXPECT_EQ(table.createTable("Assays", false), "Assays_1");
    EXPECT_TRUE(exists("Assays_1"));
    EXPECT_EQ(sqlOf("CounterTable"), "CREATE TABLE CounterTable (Prefix TEXT PRIMARY KEY, [Counter] INTEGER)");
    EXPECT_EQ(counterOf("Assays"), "1");
    EXPECT_EQ(table.createTable("Assays", false), "Assays_2");
    EXPECT_TRUE(exists("Assays_2"));
    EXPECT_EQ(counterOf("Assays"), "2");
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM CounterTable"), "1");
}

TEST_F(KelTableTest, TakenCandidateRaisesTheCounterAgain)
{
    project.exec("CREATE TABLE Assays (x)");
    project.exec("CREATE TABLE Assays_1 (x)");
    EXPECT_EQ(table.getUniqueName("Assays"), "Assays_2");
    EXPECT_EQ(counterOf("Assays"), "2");
    EXPECT_FALSE(exists("Assays_2"));   // a name only: nothing is created
}

TEST_F(KelTableTest, UnusedPrefixIsItsOwnNameAndWritesNothing)
{
    EXPECT_EQ(table.getUniqueName("Lithology"), "Lithology");
    EXPECT_EQ(KelTable::getUniqueName("Lithology", project.db.get()), "Lithology");
    EXPECT_FALSE(exists("CounterTable"));
}

TEST_F(KelTableTest, PrefixWithQuoteIsWrittenAsTextLiteral)
{
    project.exec("CREATE TABLE [O'Brien] (x)");
    EXPECT_EQ(KelTable::getUniqueName("O'Brien", project.db.get()), "O'Brien_1");
    EXPECT_EQ(KelTable::getUniqueName("O'Brien", project.db.get()), "O'Brien_2");
    EXPECT_EQ(counterOf("O''Brien"), "2");
}

TEST(KelTableUnique, WithoutDriverThrowsNoKqmdOpened)
{
    KelTable table;
    try {
        table.getUniqueName("Assays");
        FAIL() << "no exception";
    } catch (const SqlDatabaseOpenException& e) {
        EXPECT_STREQ(e.what(), "No KQMD opened.");
    }
    EXPECT_EQ(table.createTable("Assays", true), "");
    EXPECT_FALSE(table.createTableIfNotExist("Assays"));
    // A driver without a database: the failure is swallowed and no name comes back.
    EXPECT_EQ(KelTable::getUniqueName("Assays", nullptr), "");
    table.setDb(nullptr);
    EXPECT_EQ(table.getUniqueName("Assays"), "");
    EXPECT_EQ(table.countElement(""), 0);
    EXPECT_THROW(table.tableExist("Assays"), SqlDatabaseOpenException);
}

struct ConstraintCase {
    const char* name;
    std::vector<std::string> fields;
    std::string constraint;
    // Two rows that differ only outside the constraint's columns (duplicate) or not.
    bool secondRowRefused;
};

class KelTableConstraint : public KelTableTest, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(KelTableConstraint, DuplicateRowsOfAHoleAreRefused)
{
    KelSchema schema;
    for (const std::string& name : GetParam().fields)
        name == "HoleName" ? addText(schema, name) : addReal(schema, name);
    addReal(schema, "Au");
    table.setSchema(schema);
    ASSERT_EQ(table.createTable("Samples", true), "Samples");
    std::string columns = "[idx] INTEGER PRIMARY KEY AUTOINCREMENT";
    for (const std::string& name : GetParam().fields)
        columns += name == "HoleName" ? ",[HoleName] TEXT DEFAULT ''" : ",[" + name + "] REAL DEFAULT 0.000000";
    columns += ",[Au] REAL DEFAULT 0.000000";
    EXPECT_EQ(sqlOf("Samples"), "CREATE TABLE Samples (" + columns + GetParam().constraint + ")");

    table.setTableName("Samples");
    const std::string head = table.sqlInsertInto(nullptr, "", true);
    std::string first;
    std::string second;
    for (const std::string& name : GetParam().fields) {
        first += name == "HoleName" ? "'DH1'," : "1,";
        second += name == "HoleName" ? "'DH1'," : "1,";
    }
    project.exec(head + first + "1.5)");
    bool refused = false;
    try {
        project.exec(head + second + "2.5)");
    } catch (const std::exception&) {
        refused = true;
    }
    EXPECT_EQ(refused, GetParam().secondRowRefused);
}

INSTANTIATE_TEST_SUITE_P(Schemas, KelTableConstraint, ::testing::Values(
    ConstraintCase{"HoleOnly", {"HoleName"}, ", CONSTRAINT constraint_duplicate UNIQUE([HoleName])", true},
    ConstraintCase{"HoleAndFromOnly", {"HoleName", "FromDepth"},
                   ", CONSTRAINT constraint_duplicate UNIQUE([HoleName])", true},
    ConstraintCase{"Depth", {"HoleName", "Depth"},
                   ", CONSTRAINT constraint_duplicate UNIQUE([HoleName],[Depth])", true},
    ConstraintCase{"Interval", {"HoleName", "FromDepth", "ToDepth"},
                   ", CONSTRAINT constraint_duplicate UNIQUE([HoleName],[FromDepth],[ToDepth])", true},
    ConstraintCase{"IntervalWithDepth", {"HoleName", "FromDepth", "ToDepth", "Depth"},
                   ", CONSTRAINT constraint_duplicate UNIQUE([HoleName],[FromDepth],[ToDepth])", true},
    ConstraintCase{"IntervalAndLevel", {"HoleName", "FromDepth", "ToDepth", "Level"},
                   ", CONSTRAINT constraint_duplicate UNIQUE([HoleName],[FromDepth],[ToDepth],[Level])", true},
    ConstraintCase{"NoHole", {"FromDepth", "ToDepth"}, "", false},
    ConstraintCase{"CaseMatters", {"holename", "Depth"}, "", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A table t(idx, HoleName, Au, Cu) with three rows.
class KelTableRebuild : public KelTableTest {
protected:
    void SetUp() override
    {
        KelTableTest::SetUp();
        KelSchema schema;
        addText(schema, "HoleName");
        addReal(schema, "Au");
        addCalculated(schema, "AuEq", "Au+Cu");
        addReal(schema, "Cu");
        table.setSchema(schema);
        ASSERT_EQ(table.createTable("t", true), "t");
        table.setTableName("t");
        project.exec("INSERT INTO t(idx,HoleName,Au,Cu) VALUES (3,'DH1',1.25,0.5),(7,'DH2',2.5,0.25),"
                     "(9,'DH3',0,1)");
    }

    std::string rows(const std::string& columns)
    {
        SqlQuery query(*project.db);
        SqlResult result;
        query("SELECT " + columns + " FROM t ORDER BY idx", &result);
        std::string text;
        while (!result.empty())
            text += result.getLine(",") + ";";
        return text;
    }
};

TEST_F(KelTableRebuild, RenameColumnKeepsEveryRow)
{
    const std::string before = rows("idx,HoleName,Au,Cu");
    EXPECT_TRUE(table.renameColumn("Au", "Au_ppm", true));
    EXPECT_EQ(table.getTableName(), "t");
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au_ppm", "Cu"}));
    EXPECT_EQ(rows("idx,HoleName,Au_ppm,Cu"), before);
    EXPECT_EQ(namesOf(table.getSchema()), (std::vector<std::string>{"HoleName", "Au_ppm", "AuEq", "Cu"}));
    EXPECT_FALSE(exists("t_New"));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM sqlite_master WHERE name LIKE 't_New%'"), "0");
}

TEST_F(KelTableRebuild, WithoutIdxNewKeysAreNumberedAfresh)
{
    EXPECT_TRUE(table.renameColumn("Cu", "Cu_pct", false));
    EXPECT_EQ(rows("idx,HoleName,Au,Cu_pct"), "1,DH1,1.25,0.5;2,DH2,2.5,0.25;3,DH3,0.0,1.0;");
}

TEST_F(KelTableRebuild, TakenNewNameUsesTheNextUniqueOne)
{
    project.exec("CREATE TABLE t_New (x)");
    EXPECT_TRUE(table.renameColumn("Au", "Au_ppm", true));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au_ppm", "Cu"}));
    EXPECT_EQ(columnsOf("t_New"), (std::vector<std::string>{"x"}));
    EXPECT_FALSE(exists("t_New_1"));
}

TEST_F(KelTableRebuild, RemoveColumnDropsFieldsTakenFromTheSchema)
{
    KelSchema schema = table.getSchema();
    schema.deleteElement(schema.getIndex("Au", true));
    table.setSchema(schema);
    EXPECT_TRUE(table.removeColumn(true));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Cu"}));
    EXPECT_EQ(rows("idx,HoleName,Cu"), "3,DH1,0.5;7,DH2,0.25;9,DH3,1.0;");
}

TEST_F(KelTableRebuild, FailedCopyShowsTheErrorAndChangesNothing)
{
    // The schema names a field that the table lacks: the copy cannot read it.
    KelSchema schema = table.getSchema();
    addReal(schema, "Ag");
    table.setSchema(schema);
    const std::string before = rows("idx,HoleName,Au,Cu");
    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect(kel::ui::ScriptedBox{"Ag", kel::ui::ReplyOk, "Error"});
    EXPECT_FALSE(table.renameColumn("Au", "Au_ppm", true));
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].iconBits(), 0x10u);
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
    EXPECT_EQ(rows("idx,HoleName,Au,Cu"), before);
    EXPECT_EQ(namesOf(table.getSchema()), (std::vector<std::string>{"HoleName", "Au", "AuEq", "Cu", "Ag"}));
    EXPECT_FALSE(exists("t_New"));
}

TEST_F(KelTableRebuild, FailedDropKeepsOldTableAndSchema)
{
    // A referencing row forbids dropping t while foreign keys are enforced.
    project.exec("PRAGMA foreign_keys = ON");
    project.exec("CREATE TABLE child (ref INTEGER REFERENCES t(idx))");
    project.exec("INSERT INTO child VALUES (3)");
    const std::string before = rows("idx,HoleName,Au,Cu");
    EXPECT_FALSE(table.renameColumn("Au", "Au_ppm", true));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
    EXPECT_EQ(rows("idx,HoleName,Au,Cu"), before);
    EXPECT_EQ(namesOf(table.getSchema()), (std::vector<std::string>{"HoleName", "Au", "AuEq", "Cu"}));
    EXPECT_FALSE(exists("t_New"));
    // A removal that fails the same way reports it too.
    KelSchema schema = table.getSchema();
    schema.deleteElement(schema.getIndex("Cu", true));
    table.setSchema(schema);
    EXPECT_FALSE(table.removeColumn(true));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
}

TEST_F(KelTableRebuild, RebuildInsideCallersTransaction)
{
    table.begin();
    EXPECT_TRUE(table.renameColumn("Au", "Au_ppm", true));
    table.commit();
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au_ppm", "Cu"}));
}

TEST_F(KelTableRebuild, DropColumnByName)
{
    EXPECT_TRUE(table.removeColumn("Cu"));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au"}));
    EXPECT_FALSE(table.removeColumn("Missing"));
    EXPECT_FALSE(table.removeColumn(std::string("Cu")));
}

TEST_F(KelTableRebuild, RenameTableReplacesAnExistingOne)
{
    project.exec("CREATE TABLE u (x)");
    EXPECT_TRUE(table.renameTable("u"));
    EXPECT_FALSE(exists("t"));
    EXPECT_EQ(columnsOf("u"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
    EXPECT_EQ(table.getTableName(), "t");   // the member name stays
}

TEST_F(KelTableRebuild, FailedRenameKeepsBothTables)
{
    project.exec("CREATE TABLE u (x)");
    project.exec("INSERT INTO u VALUES (42)");
    // A broken view makes every rename of the schema fail.
    project.exec("CREATE VIEW broken AS SELECT * FROM missing");
    EXPECT_FALSE(table.renameTable("u"));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
    EXPECT_EQ(project.value("SELECT x FROM u"), "42");
}

TEST_F(KelTableRebuild, RenameToItsOwnNameInOtherCaseLosesNothing)
{
    // The name finds the table itself, which is dropped before the rename fails:
    // the whole step is undone.
    EXPECT_FALSE(table.renameTable("T"));
    EXPECT_EQ(columnsOf("t"), (std::vector<std::string>{"idx", "HoleName", "Au", "Cu"}));
    EXPECT_EQ(table.countElement(""), 3);
}

TEST_F(KelTableRebuild, CountsRowsWithAndWithoutWhere)
{
    EXPECT_EQ(table.countElement(""), 3);
    EXPECT_EQ(table.countElement("Au > 1"), 2);
    EXPECT_EQ(table.countElement("Nope >"), 0);
    table.setTableName("missing");
    EXPECT_EQ(table.countElement(""), 0);
}

TEST_F(KelTableRebuild, ExistenceQuestions)
{
    EXPECT_TRUE(table.tableExist("T"));
    EXPECT_FALSE(table.tableExist("t_New"));
    EXPECT_TRUE(table.isVariableExist("Au"));
    EXPECT_FALSE(table.isVariableExist("au"));   // exact column name
    EXPECT_FALSE(table.isVariableExist("AuEq"));
    EXPECT_TRUE(table.createTableIfNotExist("t"));
    EXPECT_FALSE(table.createTableIfNotExist("fresh"));
    EXPECT_TRUE(exists("fresh"));
    EXPECT_TRUE(table.createTableIfNotExist("fresh"));
}

TEST(KelTableCalculated, ComputesCalculatedFieldsOfARow)
{
    KelSchema schema;
    addReal(schema, "Au");
    addCalculated(schema, "AuEq", "Au + 2*Cu");
    addReal(schema, "Cu");
    addText(schema, "Rock");
    addCalculated(schema, "Len", "Rock * 10");
    KelTable table;
    table.setSchema(schema);
    const std::vector<double> values = table.computeValue(
        {KelValue(1.5), KelValue(int32_t{2}), KelValue("basalt")});
    ASSERT_EQ(values.size(), 2u);
    EXPECT_DOUBLE_EQ(values[0], 5.5);
    EXPECT_DOUBLE_EQ(values[1], 60.0);   // a text counts as its length
    EXPECT_DOUBLE_EQ(table.getCalculatedVarValue(1, {1.5, 0.0, 2.0, 6.0, 0.0}), 5.5);
}

TEST(KelTableCalculated, FormulaErrorGivesMinusOne)
{
    KelSchema schema;
    addReal(schema, "Au");
    addCalculated(schema, "Bad", "Au + nothing_here");
    KelTable table;
    table.setSchema(schema);
    EXPECT_DOUBLE_EQ(table.getCalculatedVarValue(1, {3.0, 0.0}), -1.0);
    KelSchema plain;
    addReal(plain, "Au");
    table.setSchema(plain);
    EXPECT_TRUE(table.computeValue({KelValue(1.0)}).empty());
}

struct IntervalCase {
    const char* name;
    std::vector<std::string> fields;
    std::vector<double> values;
    double from;
    double to;
    std::string hole;
};

class KelTableInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(KelTableInterval, ReadsDepthsAndHoleName)
{
    KelSchema schema;
    std::vector<KelValue> row;
    for (size_t i = 0; i < GetParam().fields.size(); ++i) {
        const std::string& name = GetParam().fields[i];
        if (name == "HoleName") {
            addText(schema, name);
            row.emplace_back("DH-07");
        } else {
            addReal(schema, name);
            row.emplace_back(GetParam().values[i]);
        }
    }
    KelTable table;
    table.setSchema(schema);
    double from = -5.0;
    double to = -5.0;
    std::string hole = "untouched";
    table.getInterval(row, &from, &to, &hole);
    EXPECT_DOUBLE_EQ(from, GetParam().from);
    EXPECT_DOUBLE_EQ(to, GetParam().to);
    EXPECT_EQ(hole, GetParam().hole);
    table.getInterval(row, &from, &to, nullptr);   // no hole name wanted
}

INSTANTIATE_TEST_SUITE_P(Schemas, KelTableInterval, ::testing::Values(
    IntervalCase{"FromTo", {"HoleName", "FromDepth", "ToDepth", "Depth"}, {0, 1.5, 3.0, 9.0}, 1.5, 3.0, "DH-07"},
    IntervalCase{"Depth", {"Depth", "HoleName", "FromDepth"}, {12.5, 0, 1.0}, 12.5, 12.5, "DH-07"},
    IntervalCase{"Neither", {"Au", "ToDepth"}, {1.0, 2.0}, -5.0, -5.0, "untouched"}),
    [](const auto& info) { return std::string(info.param.name); });

struct LineCountCase {
    const char* name;
    std::string bytes;
    int32_t lines;
};

class KelTableLineCount : public ::testing::TestWithParam<LineCountCase> {};

TEST_P(KelTableLineCount, CountsTextLines)
{
    flatfiles::test::TempDir dir;
    const std::string path = dir / "holes.csv";
    flatfiles::test::writeFile(path, GetParam().bytes);
    EXPECT_EQ(KelTable::getLineCount(path, 1, nullptr), GetParam().lines);
    EXPECT_EQ(KelTable::getLineCount(path, 2, nullptr), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Files, KelTableLineCount, ::testing::Values(
    LineCountCase{"Empty", "", 0},
    LineCountCase{"ThreeWithoutFinalNewline", "a,1\nb,2\nc,3", 3},
    LineCountCase{"ThreeWithFinalNewline", "a,1\nb,2\nc,3\n", 3},
    LineCountCase{"CarriageReturns", "a\r\nb\r\n", 2},
    LineCountCase{"OneEmptyLine", "\n", 1},
    LineCountCase{"BlankLinesCount", "a\n\n\nb", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KelTableLineCountFile, MissingFileGivesZero)
{
    flatfiles::test::TempDir dir;
    EXPECT_EQ(KelTable::getLineCount(dir / "absent.csv", 2, nullptr), 0);
    EXPECT_EQ(KelTable::getLineCount(dir / "absent.csv", 3, nullptr), 0);
}

TEST(KelTableLineCountFile, OtherTypesCountTheRecordsOfTheFlatFile)
{
    flatfiles::test::TempDir dir;
    const std::string path = dir / "assays.csv";
    flatfiles::test::writeFile(path, "DH1,1.5\nDH2,2.5\nDH3,0.5\nDH4,4\n");
    KelUserFlatFile flat;
    flat.setFileType(2);
    flat.firstLineContainsHeader = false;
    flat.setFullPath(path);
    EXPECT_EQ(KelTable::getLineCount(path, 5, &flat), 4);
    // It can be read again: the count closed it.
    EXPECT_EQ(KelTable::getLineCount(path, 6, &flat), 4);

    kel::ui::test::ScriptedMessageBoxes boxes;
    boxes.expect(kel::ui::ScriptedBox{"", kel::ui::ReplyOk, "Error"});
    flat.setFullPath(dir / "absent.csv");
    EXPECT_EQ(KelTable::getLineCount(dir / "absent.csv", 5, &flat), 0);
}

} // namespace
