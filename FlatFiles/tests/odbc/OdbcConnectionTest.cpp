#include "sql/OdbcConnection.h"

#include "OdbcTestConnection.h"
#include "odbc/OdbcClient.h"
#include "sql/OdbcSqlResult.h"

#include <gtest/gtest.h>

using flatfiles::test::installOdbcDrivers;
using flatfiles::test::kSqliteOdbcDriver;
using flatfiles::test::SqliteOdbcDatabase;

namespace {

constexpr int32_t kOdbcServerDriver = 0;
constexpr int32_t kOdbcAccessDriver = 1;

struct ConnectionStringCase {
    int32_t driver;
    std::string file, server, database;
    int32_t authentication;
    std::string user, password;
    std::string expected;
};

class OdbcConnectionString : public ::testing::TestWithParam<ConnectionStringCase> {};

TEST_P(OdbcConnectionString, IsBuiltFromTheDriverAndTheSettings)
{
    installOdbcDrivers();
    const ConnectionStringCase& c = GetParam();
    OdbcConnection connection;
    connection.setProperties(c.driver, c.file, c.server, c.database, c.authentication, c.user, c.password);
    EXPECT_EQ(connection.getConnectionString(), c.expected);
    EXPECT_FALSE(connection.isConnected());  // the drivers other than SQLite are not there
}

INSTANTIATE_TEST_SUITE_P(Settings, OdbcConnectionString, ::testing::Values(
    ConnectionStringCase{kOdbcAccessDriver, "C:\\data\\holes.accdb", "ignored", "ignored", 0, "u", "p",
                         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DSN='';DBQ=C:\\data\\holes.accdb"},
    ConnectionStringCase{kOdbcServerDriver, "", "geo.example", "Holes", 0, "geologist", "secret",
                         "Driver={ODBC Driver 17 for SQL Server};Server=geo.example;Database=Holes;"
                         "Uid=geologist;Pwd=secret;"},
    ConnectionStringCase{kOdbcServerDriver, "", "geo.example", "Holes", 1, "geologist", "secret",
                         "Driver={ODBC Driver 17 for SQL Server};Server=geo.example;Database=Holes;"
                         "trusted_connection=yes"},
    // Values that would end their attribute are braced, a closing brace doubled.
    ConnectionStringCase{kOdbcServerDriver, "", "geo", "db", 0, "me", "a;Trusted_Connection=yes",
                         "Driver={ODBC Driver 17 for SQL Server};Server=geo;Database=db;"
                         "Uid=me;Pwd={a;Trusted_Connection=yes};"},
    ConnectionStringCase{kOdbcServerDriver, "", "geo", "d;b", 0, "me", "x}y{",
                         "Driver={ODBC Driver 17 for SQL Server};Server=geo;Database={d;b};"
                         "Uid=me;Pwd={x}}y{};"},
    ConnectionStringCase{kOdbcAccessDriver, "/data/a;b.accdb", "", "", 0, "", "",
                         "Driver={Microsoft Access Driver (*.mdb, *.accdb)};DSN='';DBQ={/data/a;b.accdb}"}));

TEST(OdbcConnection, StartsOnTheFirstAccessDriverAndTellsIt)
{
    installOdbcDrivers();
    OdbcConnection connection;
    EXPECT_EQ(connection.getDriverIndex(), kOdbcAccessDriver);
    EXPECT_EQ(connection.getAccessDriver(), kOdbcAccessDriver);
    EXPECT_FALSE(connection.isConnected());
    EXPECT_EQ(connection.getConnectionString(), "");
    EXPECT_EQ(connection.getType(), KelSqlDriver::TYPE_ODBC);

    connection.setFileName("C:/x.accdb");
    std::string file;
    EXPECT_TRUE(connection.isAccessDriver(&file));
    EXPECT_EQ(file, "C:/x.accdb");
    EXPECT_EQ(connection.getDbName(), "C:/x.accdb");
    connection.setProperties(kOdbcServerDriver, "C:/x.accdb", "s", "d", 0, "", "");
    EXPECT_FALSE(connection.isAccessDriver(nullptr));
}

TEST(OdbcConnection, TheFirstInstanceIsTheMasterUntilAnotherIsGiven)
{
    installOdbcDrivers();
    OdbcConnection* before = OdbcConnection::getMaster();
    {
        OdbcConnection first;
        OdbcConnection second;
        OdbcConnection* expected = before ? before : &first;
        EXPECT_EQ(OdbcConnection::getMaster(), expected);
        EXPECT_EQ(OdbcConnection::getMaster(&second), &second);
        EXPECT_EQ(OdbcConnection::getMaster(), &second);
        OdbcConnection::getMaster(before ? before : &first);
    }
    if (!before) {
        EXPECT_EQ(OdbcConnection::getMaster(), nullptr);
    }
}

TEST(OdbcConnection, TestConnectionReportsTheDriverManagersMessage)
{
    installOdbcDrivers();
    OdbcConnection connection;
    std::string message = "unchanged";
    EXPECT_FALSE(connection.testConnection(&message));
    EXPECT_EQ(message.rfind("Connection error: ", 0), 0u) << message;
    EXPECT_GT(message.size(), std::string("Connection error: ").size());

    connection.setProperties(kOdbcServerDriver, "", "geo", "db", 0, "u", "p");
    message.clear();
    EXPECT_FALSE(connection.testConnection(&message));
    EXPECT_EQ(message.rfind("Connection error: ", 0), 0u) << message;

    SqliteOdbcDatabase database;
    database.connect(connection);
    message = "unchanged";
    EXPECT_TRUE(connection.testConnection(&message));
    EXPECT_EQ(message, "unchanged");
}

TEST(OdbcConnection, EmptySettingsDisconnectAndTheSqliteChoiceKeepsTheString)
{
    SqliteOdbcDatabase database;
    OdbcConnection connection;
    database.connect(connection);
    ASSERT_TRUE(connection.isConnected()) << connection.getConnectionString();
    const std::string sqliteString = connection.getConnectionString();
    EXPECT_EQ(sqliteString, "Driver={SQLite3};Server=local;Database=" + database.path + ";Uid=;Pwd=;");
    connection.execute("CREATE TABLE t (a INTEGER)");

    // The "Sqlite (kqmd)" choice sits after the drivers: the string stays and connects again.
    const int32_t sqliteOption = static_cast<int32_t>(installOdbcDrivers().size());
    connection.setProperties(sqliteOption, "other.kqmd", "", "", 0, "", "");
    EXPECT_EQ(connection.getConnectionString(), sqliteString);
    EXPECT_TRUE(connection.isConnected());
    EXPECT_TRUE(connection.tableExist("t"));

    connection.setProperties(kSqliteOdbcDriver, "", "", "", 0, "", "");
    EXPECT_EQ(connection.getConnectionString(), "");
    EXPECT_THROW(connection.execute("SELECT 1"), std::exception);
}

TEST(OdbcConnection, SheetRoundTripKeepsTheSettingsAndReconnects)
{
    SqliteOdbcDatabase database;
    OdbcConnection connection;
    connection.setProperties(kSqliteOdbcDriver, "f.accdb", "local", database.path, 1, "me", "pw;d");
    ScriptObject sheet = connection.getProperties();
    EXPECT_EQ(sheet.getTitle(), "Database Connection Properties");
    int drivers = -1, authentication = -1;
    std::string server, db, user, password, file;
    bool remember = false;
    sheet.getProperty("Drivers", &drivers);
    sheet.getProperty("Server", &server);
    sheet.getProperty("Database", &db);
    sheet.getProperty("Authentication", &authentication);
    sheet.getProperty("Username", &user);
    sheet.getProperty("Password", &password);
    sheet.getProperty("RememberPassword", &remember);
    sheet.getProperty("File", &file);
    EXPECT_EQ(drivers, kSqliteOdbcDriver);
    EXPECT_EQ(server, "local");
    EXPECT_EQ(db, database.path);
    EXPECT_EQ(authentication, 1);
    EXPECT_EQ(user, "me");
    EXPECT_EQ(password, "pw;d");
    EXPECT_TRUE(remember);
    EXPECT_EQ(file, "f.accdb");

    OdbcConnection rebuilt(sheet);
    EXPECT_EQ(rebuilt.getConnectionString(), connection.getConnectionString());
    EXPECT_TRUE(rebuilt.isConnected());
    EXPECT_EQ(rebuilt.getFileName(), "f.accdb");

    // A changed sheet handed back reconnects with the new settings.
    sheet.setProperty("Authentication", 0);
    connection.setProperties(sheet);
    EXPECT_EQ(connection.getConnectionString(),
              "Driver={SQLite3};Server=local;Database=" + database.path + ";Uid=me;Pwd={pw;d};");
    EXPECT_TRUE(connection.isConnected());
}

KelSchema::field odbcField(const std::string& name, KelValue value, int32_t textSize = 30, bool blob = false)
{
    KelSchema::field field;
    field.name = name;
    field.defaultValue = value;
    field.textSize = textSize;
    field.isBlob = blob;
    field.missingValue = -99.0;
    return field;
}

struct DefinitionCase {
    KelSchema::field field;
    bool autoIncrement, primaryKey;
    std::string expected;
};

class OdbcColumnDefinition : public ::testing::TestWithParam<DefinitionCase> {};

TEST_P(OdbcColumnDefinition, FollowsTheDefaultsKind)
{
    installOdbcDrivers();
    OdbcConnection connection;
    const DefinitionCase& c = GetParam();
    EXPECT_EQ(connection.getSqlVariableCreate(c.field, c.autoIncrement, c.primaryKey), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OdbcColumnDefinition, ::testing::Values(
    DefinitionCase{odbcField("Name", KelValue("x"), 255), false, false, "[Name] TEXT"},
    DefinitionCase{odbcField("Name", KelValue("x"), 256), false, false, "[Name] LONGTEXT"},
    DefinitionCase{odbcField("Cu", KelValue(1.5)), false, false, "[Cu] DOUBLE"},
    DefinitionCase{odbcField("N", KelValue(int32_t(3))), false, false, "[N] INTEGER"},
    DefinitionCase{odbcField("Ok", KelValue(true)), false, false, "[Ok] INTEGER"},
    DefinitionCase{odbcField("Pic", KelValue(""), 30, true), false, false, "[Pic] LONGBINARY"},
    DefinitionCase{odbcField("Id", KelValue(5LL)), false, true, "[Id] PRIMARY KEY"},
    DefinitionCase{odbcField("Id", KelValue()), false, false, "[Id]"},
    DefinitionCase{odbcField("Id", KelValue(int32_t(1))), true, true, "[Id] AUTOINCREMENT PRIMARY KEY"},
    DefinitionCase{odbcField("a]b", KelValue(1.0)), false, false, "[a]]b] DOUBLE"}));

class SqliteOdbc : public ::testing::Test {
protected:
    void SetUp() override
    {
        database.connect(connection);
        ASSERT_TRUE(connection.isConnected()) << connection.getConnectionString();
    }

    SqliteOdbcDatabase database;
    OdbcConnection connection;
};

TEST_F(SqliteOdbc, TextColumnsBecomeLongFromSize256)
{
    KelSchema::field shortText = odbcField("Short", KelValue("a"), 255);
    KelSchema::field longText = odbcField("Long", KelValue("a"), 256);
    connection.execute("CREATE TABLE Notes (" + connection.getSqlVariableCreate(shortText, false, false) + ", "
                       + connection.getSqlVariableCreate(longText, false, false) + ")");
    EXPECT_EQ(database.rows("SELECT name, type FROM pragma_table_info('Notes')"),
              (std::vector<std::string>{"Short|TEXT", "Long|LONGTEXT"}));
    const std::string big(300, 'z');
    connection.execute("INSERT INTO Notes VALUES ('s', '" + big + "')");
    auto rows = connection.query("SELECT Short, Long FROM Notes");
    ASSERT_TRUE(rows->getNext());
    EXPECT_EQ(rows->fetchString(), "s");
    EXPECT_EQ(rows->fetchString(), big);
}

TEST_F(SqliteOdbc, CatalogQuestions)
{
    connection.execute("CREATE TABLE Collars (HoleId TEXT, East DOUBLE, Depth INTEGER, Zone TEXT DEFAULT 'N')");
    connection.execute("CREATE TABLE AxB (a)");
    EXPECT_TRUE(connection.tableExist("Collars"));
    EXPECT_FALSE(connection.tableExist("Assays"));
    EXPECT_FALSE(connection.tableExist("A_B"));  // "_" is not a wildcard here
    EXPECT_TRUE(connection.variableExist("Collars", "East"));
    EXPECT_FALSE(connection.variableExist("Collars", "North"));
    std::vector<std::string> tables = connection.getAvailableTables();
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::string>{"AxB", "Collars"}));
    std::vector<std::string> types, defaults;
    EXPECT_EQ(connection.getTableSchema("Collars", &types, &defaults),
              (std::vector<std::string>{"HoleId", "East", "Depth", "Zone"}));
    EXPECT_EQ(types, (std::vector<std::string>{"TEXT", "DOUBLE", "INTEGER", "TEXT"}));
    ASSERT_EQ(defaults.size(), 4u);
    EXPECT_NE(defaults[3].find('N'), std::string::npos);
    EXPECT_TRUE(connection.getTableSchema("Nothing", nullptr, nullptr).empty());
}

TEST_F(SqliteOdbc, AlterTableAddFillsTheMissingValueOrTheTextDefault)
{
    connection.execute("CREATE TABLE Assays (Id INTEGER)");
    connection.execute("INSERT INTO Assays VALUES (1)");
    connection.execute("INSERT INTO Assays VALUES (2)");
    connection.alterTableAdd("Assays", odbcField("Cu", KelValue(1.5)));
    connection.alterTableAdd("Assays", odbcField("Lab", KelValue("O'Brien; Sons")));
    connection.alterTableAdd("Assays", odbcField("Batch", KelValue(int32_t(7))));
    EXPECT_EQ(database.rows("SELECT Id, Cu, Lab, Batch FROM Assays ORDER BY Id"),
              (std::vector<std::string>{"1|-99|O'Brien; Sons|-99", "2|-99|O'Brien; Sons|-99"}));
    // A table name is an identifier, never a piece of SQL.
    connection.execute("CREATE TABLE [Odd Name x] (a)");
    connection.execute("INSERT INTO [Odd Name x] VALUES (0)");
    connection.alterTableAdd("Odd Name x", odbcField("b c", KelValue(2.0)));
    EXPECT_EQ(database.value("SELECT \"b c\" FROM \"Odd Name x\""), "-99");
}

TEST_F(SqliteOdbc, RecordCountOfTheLastStatement)
{
    EXPECT_EQ(connection.getRecordCount(), 0u);  // no statement yet
    connection.execute("CREATE TABLE t (a TEXT)");
    for (const char* value : {"x", "a;b", "y"})
        connection.execute(std::string("INSERT INTO t VALUES ('") + value + "')");
    connection.query("SELECT * FROM t;");
    EXPECT_EQ(connection.getRecordCount(), 3u);
    // Only the statement's end loses its semicolon: the one inside the literal stays.
    connection.query("SELECT * FROM t WHERE a <> 'a;b' ; ");
    EXPECT_EQ(connection.getRecordCount(), 2u);
    connection.query("SELECT * FROM t WHERE a = 'a;b'");
    EXPECT_EQ(connection.getRecordCount(), 1u);
    connection.query("SELECT * FROM t WHERE a = 'none'");
    EXPECT_EQ(connection.getRecordCount(), 0u);
    EXPECT_THROW(connection.query("SELECT * FROM missing"), std::exception);
    EXPECT_EQ(connection.getRecordCount(), 0u);
}

TEST_F(SqliteOdbc, TransactionsCommitOnceAndRollBackWhenDropped)
{
    connection.execute("CREATE TABLE t (a INTEGER)");
    connection.commit();  // nothing open: nothing happens
    connection.begin();
    connection.execute("INSERT INTO t VALUES (1)");
    connection.begin();  // goes on inside the open one
    connection.execute("INSERT INTO t VALUES (2)");
    connection.commit();
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM t"), "2");

    connection.begin();
    connection.execute("INSERT INTO t VALUES (3)");
    database.connect(connection);  // reconnecting drops the open transaction
    EXPECT_EQ(database.value("SELECT COUNT(*) FROM t"), "2");
}

TEST_F(SqliteOdbc, CreateIndexQuotesItsNamesAndRenameLeavesTheTableOnFailure)
{
    connection.execute("CREATE TABLE [my table] ([col a] TEXT, b TEXT)");
    EXPECT_TRUE(connection.createIndex("it's", "col a, b", "my table", true));
    EXPECT_EQ(database.value("SELECT name FROM sqlite_master WHERE type = 'index'"), "it's");
    connection.execute("INSERT INTO [my table] VALUES ('1', '2')");
    EXPECT_THROW(connection.execute("INSERT INTO [my table] VALUES ('1', '2')"), std::exception);
    EXPECT_FALSE(connection.createIndex("x", "nothing", "my table", false));
    // SQLite has no SELECT INTO: the copy fails and the old table stays.
    EXPECT_THROW(connection.renameTable("my table", "renamed"), std::exception);
    EXPECT_TRUE(connection.tableExist("my table"));
    EXPECT_EQ(connection.getBlob("b", "my table", 1, "rowid"), "");
}

TEST_F(SqliteOdbc, CursorFetchesByPositionAndByName)
{
    connection.execute("CREATE TABLE t (a DOUBLE, b DOUBLE, c TEXT, d INTEGER)");
    connection.execute("INSERT INTO t VALUES (NULL, 2.5, 'x', 4)");
    connection.execute("INSERT INTO t VALUES (1, 3, 'y', 5)");
    connection.execute("INSERT INTO t VALUES (2, 4, 'z', 12345678901)");
    auto rows = connection.query("SELECT a, b, c, d FROM t");
    // empty() consumes the first row, which is then current.
    EXPECT_FALSE(rows->empty());
    EXPECT_DOUBLE_EQ(rows->fetchDouble("a", 7.5), 7.5);
    EXPECT_EQ(rows->fetchString("nothing", "dflt"), "dflt");
    EXPECT_DOUBLE_EQ(rows->fetchDouble(), -1.0);  // the NULL in a
    EXPECT_DOUBLE_EQ(rows->fetchDouble(), 2.5);   // then b
    EXPECT_EQ(rows->fetchBlob(), "");             // c skipped
    EXPECT_EQ(rows->fetchLong(), 4);
    EXPECT_EQ(rows->fetchString(), "");           // past the last column
    EXPECT_EQ(rows->fetchLong("d", 0), 4);
    EXPECT_EQ(rows->fetchString("C", ""), "x");   // names without regard to case

    ASSERT_TRUE(rows->getNext());
    EXPECT_EQ(rows->fetchLongLong(), 1);
    EXPECT_EQ(rows->fetchLong(), 3);
    EXPECT_THROW(rows->fetchLongLong(), std::exception);  // "y" is no number
    EXPECT_EQ(rows->fetchString(), "y");  // the failed read did not move on

    ASSERT_TRUE(rows->getNext());
    EXPECT_EQ(rows->fetchLong("d", -5), -5);  // beyond 32 bits
    rows->fetchDouble();
    rows->fetchDouble();
    rows->fetchString();
    EXPECT_EQ(rows->fetchLongLong(), 12345678901LL);
    EXPECT_FALSE(rows->getNext());
    EXPECT_FALSE(rows->getNext());
    EXPECT_EQ(rows->getRecordCount(), 0);

    OdbcSqlResult none;
    EXPECT_FALSE(none.getNext());
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.fetchString(), "");
}

} // namespace
