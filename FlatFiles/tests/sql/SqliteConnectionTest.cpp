#include "sql/SqliteConnection.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <functional>

using flatfiles::test::ProjectDatabase;
using flatfiles::test::writeFile;

namespace {

KelSchema::field makeField(const std::string& name, KelValue defaultValue, bool blob = false)
{
    KelSchema::field field;
    field.name = name;
    field.defaultValue = defaultValue;
    field.isBlob = blob;
    return field;
}

struct DefinitionCase {
    const char* name;
    KelSchema::field field;
    bool autoIncrement;
    bool primaryKey;
    const char* definition;
};

class ColumnDefinition : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(ColumnDefinition, MatchesTheDialect)
{
    SqliteConnection connection(static_cast<SqlDatabase*>(nullptr));
    EXPECT_EQ(connection.getSqlVariableCreate(GetParam().field, GetParam().autoIncrement,
                                              GetParam().primaryKey),
              GetParam().definition);
}

INSTANTIATE_TEST_SUITE_P(Fields, ColumnDefinition, ::testing::Values(
    DefinitionCase{"Double", makeField("Au", KelValue(0.0)), false, false, "[Au] REAL DEFAULT 0.000000"},
    DefinitionCase{"PrimaryKey", makeField("Au", KelValue(0.0)), false, true,
                   "[Au] REAL DEFAULT 0.000000 PRIMARY KEY"},
    DefinitionCase{"AutoIncrement", makeField("Au", KelValue(0.0)), true, true,
                   "[Au] INTEGER PRIMARY KEY AUTOINCREMENT"},
    DefinitionCase{"AutoIncrementAlone", makeField("Au", KelValue(-1.5)), true, false,
                   "[Au] REAL DEFAULT -1.500000"},
    DefinitionCase{"Long", makeField("N", KelValue(int32_t{5})), false, false, "[N] INTEGER DEFAULT 5.000000"},
    DefinitionCase{"Bool", makeField("Ok", KelValue(true)), false, false, "[Ok] INTEGER DEFAULT 1.000000"},
    DefinitionCase{"Text", makeField("Rock", KelValue("granite")), false, false,
                   "[Rock] TEXT DEFAULT 'granite'"},
    DefinitionCase{"TextKeepsApostrophes", makeField("Note", KelValue("it's")), false, false,
                   "[Note] TEXT DEFAULT 'it''s'"},
    DefinitionCase{"Blob", makeField("Photo", KelValue(""), true), false, false, "[Photo] BLOB "},
    DefinitionCase{"None", makeField("X", KelValue()), false, false, "[X]"},
    DefinitionCase{"LongLong", makeField("X", KelValue(7LL)), false, true, "[X] PRIMARY KEY"},
    DefinitionCase{"BracketInName", makeField("a]b\"c", KelValue(0.0)), false, false,
                   "\"a]b\"\"c\" REAL DEFAULT 0.000000"}),
    [](const auto& info) { return std::string(info.param.name); });

class SqliteConnectionTest : public ::testing::Test {
protected:
    ProjectDatabase project;
    SqliteConnection connection{project.db.get()};
};

TEST_F(SqliteConnectionTest, KindAndNames)
{
    EXPECT_EQ(connection.getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_EQ(connection.getDbName(), project.path);
    std::string file = "kept";
    EXPECT_FALSE(connection.isAccessDriver(nullptr));
    EXPECT_FALSE(connection.isAccessDriver(&file));
    EXPECT_EQ(file, "kept");
}

TEST_F(SqliteConnectionTest, TextDefaultsKeepTheirApostrophes)
{
    connection.execute("CREATE TABLE Logs (id INTEGER PRIMARY KEY)");
    connection.execute("INSERT INTO Logs (id) VALUES (1)");
    connection.alterTableAdd("Logs", makeField("Note", KelValue("it's the \"best\" core")));
    EXPECT_EQ(project.value("SELECT Note FROM Logs"), "it's the \"best\" core");

    std::vector<std::string> types;
    std::vector<std::string> defaults;
    const auto names = connection.getTableSchema("Logs", &types, &defaults);
    ASSERT_EQ(names, (std::vector<std::string>{"id", "Note"}));
    EXPECT_EQ(types, (std::vector<std::string>{"INTEGER", "TEXT"}));
    EXPECT_EQ(defaults, (std::vector<std::string>{"<NULL>", "it's the \"best\" core"}));
}

TEST_F(SqliteConnectionTest, TableSchemaGivesUpperCaseTypesAndPlainDefaults)
{
    connection.execute("CREATE TABLE Codes (code varchar(20) DEFAULT 'N/A', depth real DEFAULT 1.5, x)");
    std::vector<std::string> types;
    std::vector<std::string> defaults;
    EXPECT_EQ(connection.getTableSchema("Codes", &types, &defaults),
              (std::vector<std::string>{"code", "depth", "x"}));
    EXPECT_EQ(types, (std::vector<std::string>{"VARCHAR(20)", "REAL", ""}));
    EXPECT_EQ(defaults, (std::vector<std::string>{"N/A", "1.5", "<NULL>"}));
    EXPECT_EQ(connection.getTableSchema("Codes", nullptr, nullptr).size(), 3u);
    EXPECT_TRUE(connection.getTableSchema("Nothing", &types, nullptr).empty());
}

TEST_F(SqliteConnectionTest, LoggerTablesComeFirst)
{
    for (const char* table : {"Zones", "Log_Assays", "Collars", "Log_Collars", "log_lower"})
        connection.execute("CREATE TABLE " + KelSqlDriver::quoteIdentifier(table) + " (a)");
    connection.execute("CREATE INDEX Log_Index ON Zones (a)");
    EXPECT_EQ(connection.getAvailableTables(),
              (std::vector<std::string>{"Log_Assays", "Log_Collars", "Zones", "Collars", "log_lower"}));
}

TEST_F(SqliteConnectionTest, TableExistIgnoresCaseAndTakesNamesLiterally)
{
    connection.execute("CREATE TABLE Collars (hole TEXT)");
    connection.execute("CREATE TABLE [O'Brien] (a)");
    connection.execute("CREATE INDEX CollarHoles ON Collars (hole)");
    EXPECT_TRUE(connection.tableExist("collars"));
    EXPECT_TRUE(connection.tableExist("O'Brien"));
    EXPECT_TRUE(connection.tableExist("collarholes"));  // any schema entry counts
    EXPECT_FALSE(connection.tableExist("O'Neil"));
    EXPECT_FALSE(connection.tableExist("x' OR '1'='1"));
}

TEST_F(SqliteConnectionTest, VariableExistComparesExactly)
{
    connection.execute("CREATE TABLE [Assay's] (HoleId TEXT, [Cu %] REAL)");
    EXPECT_TRUE(connection.variableExist("Assay's", "HoleId"));
    EXPECT_TRUE(connection.variableExist("Assay's", "Cu %"));
    EXPECT_FALSE(connection.variableExist("Assay's", "holeid"));
    EXPECT_FALSE(connection.variableExist("Missing", "HoleId"));
}

TEST_F(SqliteConnectionTest, NamesNeverChangeTheStatement)
{
    connection.execute("CREATE TABLE Collars (hole TEXT)");
    connection.execute("INSERT INTO Collars VALUES ('A')");
    const std::string hostile = "x]; DROP TABLE Collars; --";
    EXPECT_THROW(connection.alterTableAdd(hostile, makeField("y", KelValue(0.0))), std::exception);
    EXPECT_THROW(connection.renameTable(hostile, "z"), std::exception);
    EXPECT_FALSE(connection.createIndex("i", "hole", hostile, false));
    EXPECT_TRUE(connection.createIndex(hostile, "hole", "Collars", false));  // an odd but valid name
    EXPECT_TRUE(connection.tableExist(hostile));
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM Collars"), "1");

    // Names that need quoting work everywhere.
    connection.execute("CREATE TABLE [my table] ([from] REAL, \"a]b\" TEXT)");
    connection.alterTableAdd("my table", makeField("to", KelValue(2.0)));
    EXPECT_TRUE(connection.createIndex("my index", "from, a]b", "my table", true));
    connection.renameTable("my table", "your table");
    EXPECT_EQ(connection.getTableSchema("your table", nullptr, nullptr),
              (std::vector<std::string>{"from", "a]b", "to"}));
}

TEST_F(SqliteConnectionTest, CreateIndexLeavesAnExistingOne)
{
    connection.execute("CREATE TABLE t (a, b)");
    connection.execute("INSERT INTO t VALUES (1, 1), (1, 2)");
    EXPECT_TRUE(connection.createIndex("ia", "a", "t", false));
    EXPECT_TRUE(connection.createIndex("ia", "b", "t", true));
    EXPECT_EQ(project.value("SELECT sql FROM sqlite_master WHERE name = 'ia'"),
              "CREATE INDEX [ia] ON [t]([a])");
    EXPECT_FALSE(connection.createIndex("ua", "a", "t", true));  // duplicates refuse it
}

TEST_F(SqliteConnectionTest, RecordCountOfTheLastStatement)
{
    EXPECT_EQ(connection.getRecordCount(), 0u);
    connection.execute("CREATE TABLE t (a)");
    for (int i = 0; i < 12; ++i)
        connection.execute("INSERT INTO t VALUES (" + std::to_string(i) + ")");
    auto all = connection.query("SELECT a FROM t");
    EXPECT_EQ(connection.getRecordCount(), 12u);
    EXPECT_EQ(connection.getRecordCount(), 12u);  // counting is not a statement of its own
    auto some = connection.query("SELECT a FROM t WHERE a < 3;");
    EXPECT_EQ(connection.getRecordCount(), 3u);
    connection.execute("DELETE FROM t WHERE a = 0");
    EXPECT_EQ(connection.getRecordCount(), 0u);
    connection.begin();
    connection.commit();
    EXPECT_EQ(connection.getRecordCount(), 0u);
}

TEST_F(SqliteConnectionTest, TransactionsAndFailedStatements)
{
    connection.execute("CREATE TABLE t (a)");
    connection.begin();
    connection.execute("INSERT INTO t VALUES (1)");
    EXPECT_THROW(connection.begin(), std::exception);  // no nesting
    connection.commit();
    EXPECT_THROW(connection.execute("INSERT INTO missing VALUES (1)"), SqlDatabaseBadStatementException);
    EXPECT_THROW(connection.query("SELEKT 1"), SqlDatabaseBadStatementException);
    auto result = connection.query("SELECT a FROM t");  // still usable
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchLong(), 1);
}

TEST_F(SqliteConnectionTest, BlobsRoundTrip)
{
    connection.execute("CREATE TABLE Pictures (id INTEGER, [the image] BLOB)");
    connection.execute("INSERT INTO Pictures (id) VALUES (7)");
    const std::string bytes("\x89PNG\0\x01\xff end", 10);
    connection.updateBlob(bytes, "the image", "Pictures", 7, "id");
    EXPECT_EQ(connection.getBlob("the image", "Pictures", 7, "id"), bytes);
    EXPECT_EQ(connection.getBlob("the image", "Pictures", 8, "id"), "");
    connection.updateBlob(bytes, "the image", "Pictures", 8, "id");  // no row: nothing changes
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM Pictures"), "1");
}

TEST_F(SqliteConnectionTest, TestConnection)
{
    std::string message = "untouched";
    EXPECT_TRUE(connection.testConnection(&message));
    EXPECT_EQ(message, "untouched");

    writeFile(project.dir / "text.kqmd", std::string(4096, 'x'));
    SqliteConnection notSqlite(std::make_unique<Sqlite3Context>(project.dir / "text.kqmd"));
    EXPECT_FALSE(notSqlite.testConnection(&message));
    EXPECT_EQ(message, "Not a Sqlite database");
}

TEST(SqliteConnectionWithoutDatabase, RefusesOrAnswersEmpty)
{
    SqliteConnection connection(static_cast<SqlDatabase*>(nullptr));
    EXPECT_FALSE(connection.isConnected());
    const std::vector<std::function<void()>> refused = {
        [&] { connection.execute("SELECT 1"); },
        [&] { connection.query("SELECT 1"); },
        [&] { connection.tableExist("t"); },
        [&] { connection.begin(); },
        [&] { connection.renameTable("a", "b"); },
    };
    for (const auto& call : refused) {
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const SqlDatabaseOpenException& e) {
            EXPECT_STREQ(e.what(), "No database connection open.");
        }
    }
    EXPECT_FALSE(connection.variableExist("t", "a"));
    EXPECT_TRUE(connection.getTableSchema("t", nullptr, nullptr).empty());
    EXPECT_FALSE(connection.createIndex("i", "a", "t", false));
    EXPECT_EQ(connection.getRecordCount(), 0u);
    EXPECT_EQ(connection.getDbName(), "");
    EXPECT_EQ(connection.getBlob("b", "t", 1, "id"), "");
    std::string message;
    EXPECT_FALSE(connection.testConnection(&message));
    EXPECT_EQ(message, "Database file empty");
}

TEST(SqliteConnectionOwnership, OwnedDatabaseMovesAndInstancesBorrow)
{
    ProjectDatabase project;
    project.db.reset();
    SqliteConnection owner(std::make_unique<Sqlite3Context>(project.path));
    owner.execute("CREATE TABLE t (a)");

    SqliteConnection moved(std::move(owner));
    EXPECT_TRUE(moved.tableExist("t"));
    EXPECT_THROW(owner.execute("SELECT 1"), SqlDatabaseOpenException);

    std::unique_ptr<KelStream> instance(moved.createInstance());
    auto* borrowed = dynamic_cast<SqliteConnection*>(instance.get());
    ASSERT_NE(borrowed, nullptr);
    EXPECT_TRUE(borrowed->tableExist("t"));
    EXPECT_EQ(borrowed->getDbName(), project.path);

    SqliteConnection other(std::make_unique<Sqlite3Context>(project.dir / "other.kqmd"));
    other = std::move(moved);
    EXPECT_TRUE(other.tableExist("t"));
    instance.reset();  // the borrowing instance leaves the database open
    EXPECT_TRUE(other.tableExist("t"));
}

} // namespace

namespace {

struct QuoteCase {
    const char* name;
    const char* odbc;
    const char* sqlite;
};

class QuotedName : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedName, InEachDialect)
{
    SqliteConnection sqlite(static_cast<SqlDatabase*>(nullptr));
    EXPECT_EQ(KelSqlDriver::quoteIdentifier(GetParam().name), GetParam().odbc);
    EXPECT_EQ(sqlite.quoteName(GetParam().name), GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(Names, QuotedName, ::testing::Values(
    QuoteCase{"Collars", "[Collars]", "[Collars]"},
    QuoteCase{"rock unit", "[rock unit]", "[rock unit]"},
    QuoteCase{"a]b", "[a]]b]", "\"a]b\""},
    QuoteCase{"x]\"y", "[x]]\"y]", "\"x]\"\"y\""},
    QuoteCase{"", "[]", "[]"}));

TEST(KelSqlDriver, QuotesText)
{
    EXPECT_EQ(KelSqlDriver::quoteText("it's"), "'it''s'");
    EXPECT_EQ(KelSqlDriver::quoteText(""), "''");
}

} // namespace
