#include "SqlTestSupport.h"

#include "sql/SqlRow.h"

#include <sqlite3.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <vector>

namespace {

using kel::test::TempDatabase;

class Sqlite3ContextTest : public TempDatabase {};

std::vector<std::string> readAll(SqlDatabase& db, const std::string& sql)
{
    SqlQuery query(db);
    SqlResult result;
    query(sql, &result);
    std::vector<std::string> values;
    while (!result.empty())
        values.push_back(result.fetch());
    return values;
}

template <typename Exception>
std::string messageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST_F(Sqlite3ContextTest, OpensFileNamesItAndReportsVersion)
{
    EXPECT_EQ(db->getdbName(), path.string());
    EXPECT_EQ(db->version(), std::string("SQLite ") + sqlite3_libversion());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(Sqlite3Context, RefusesFileThatCannotBeOpened)
{
    const std::string message = messageOf<SqlDatabaseOpenException>(
        [] { Sqlite3Context db("/nonexistent-folder/sub/project.kqmd"); });
    EXPECT_EQ(message, "Failed to open database: unable to open database file");
}

TEST(Sqlite3Context, OpensUtf16NameAndKeepsNoNarrowName)
{
    const auto path = kel::test::uniqueTempPath("-\xC3\xA9t\xC3\xA9.kqmd");
    {
        Sqlite3Context db(path.u16string());
        EXPECT_EQ(db.getdbName(), "");
        SqlQuery{db}("CREATE TABLE t(a)");
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

TEST(Sqlite3Context, EmptyNameHoldsNoConnectionAndClosesTwice)
{
    Sqlite3Context db(std::string{});
    EXPECT_TRUE(db.close());
    EXPECT_TRUE(db.close());
}

TEST_F(Sqlite3ContextTest, CloseTwiceSucceeds)
{
    EXPECT_TRUE(db->close());
    EXPECT_TRUE(db->close());
}

TEST_F(Sqlite3ContextTest, ClosedConnectionRefusesStatements)
{
    ASSERT_TRUE(db->close());
    EXPECT_THROW(exec("CREATE TABLE t(a)"), SqlDatabaseBadStatementException);
    SqlResult result;
    EXPECT_THROW(SqlQuery{*db}("SELECT 1", &result), SqlDatabaseBadStatementException);
    EXPECT_TRUE(result.empty());
}

TEST_F(Sqlite3ContextTest, ClosingWithAResultStillReadingReleasesEverything)
{
    exec("CREATE TABLE t(a); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2)");
    SqlResult result;
    SqlQuery{*db}("SELECT a FROM t", &result);
    EXPECT_EQ(result.fetch(), "1");
    EXPECT_TRUE(db->close()); // the result's statement keeps the handle until it ends
    EXPECT_EQ(result.fetch(), "2");
}

TEST_F(Sqlite3ContextTest, EscapeStringDoublesApostrophes)
{
    EXPECT_EQ(db->escapeString("l'or d'Au"), "l''or d''Au");
    EXPECT_EQ(db->escapeString("plain"), "plain");
}

TEST(Sqlite3Context, ShownStatementCutsPiecesOfFortyCharacters)
{
    const std::string forty(40, 'x');
    EXPECT_EQ(Sqlite3Context::shownStatement(forty), forty);
    EXPECT_EQ(Sqlite3Context::shownStatement(forty + "y"), forty + "\ny\n");
    EXPECT_EQ(Sqlite3Context::shownStatement(forty + forty), forty + "\n" + forty + "\n");
    // Characters, not bytes: a two-byte character is never cut in two.
    const std::string accented = std::string(39, 'x') + "\xC3\xA9" + "z";
    EXPECT_EQ(Sqlite3Context::shownStatement(accented), std::string(39, 'x') + "\xC3\xA9\nz\n");
}

TEST_F(Sqlite3ContextTest, RunsEveryStatementOfTheText)
{
    // A blank, a line end or a comment after the last semicolon is no statement.
    const char* tails[] = {"", " ", "\n", " -- done\n", ";"};
    int n = 0;
    for (const char* tail : tails) {
        const std::string table = "t" + std::to_string(n++);
        EXPECT_NO_THROW(exec("CREATE TABLE " + table + "(a); INSERT INTO " + table
                             + " VALUES(1);INSERT INTO " + table + " VALUES(2);" + tail))
            << "tail: '" << tail << "'";
        EXPECT_EQ(readAll(*db, "SELECT a FROM " + table), (std::vector<std::string>{"1", "2"}));
    }
}

TEST_F(Sqlite3ContextTest, StatementReturningRowsWithoutResultThrows)
{
    exec("CREATE TABLE t(a); INSERT INTO t VALUES(1)");
    const std::string message
        = messageOf<SqlDatabaseBadStatementException>([&] { exec("SELECT a FROM t"); });
    EXPECT_EQ(message.rfind("A record set is returned by: SELECT a FROM t\nCall query( sql, result ).", 0), 0u)
        << message;
}

TEST_F(Sqlite3ContextTest, BadStatementThrowsAndEarlierStatementsKeepTheirEffect)
{
    exec("CREATE TABLE t(a)");
    const std::string message = messageOf<SqlDatabaseBadStatementException>(
        [&] { exec("INSERT INTO t VALUES(7); INSERT INTO missing VALUES(1)"); });
    EXPECT_EQ(message, "Bad SQL statement:  INSERT INTO missing VALUES(1)\nSqlite3 message: no such table: missing");
    EXPECT_EQ(value("SELECT count(*) FROM t"), "1");
}

TEST_F(Sqlite3ContextTest, FailingStepThrowsProcessingError)
{
    exec("CREATE TABLE t(a UNIQUE); INSERT INTO t VALUES(1)");
    const std::string message
        = messageOf<SqlDatabaseBadStatementException>([&] { exec("INSERT INTO t VALUES(1)"); });
    EXPECT_EQ(message, "An error has occured when processing: INSERT INTO t VALUES(1)\n"
                       "Sqlite3 message: UNIQUE constraint failed: t.a");
}

TEST_F(Sqlite3ContextTest, QueryWithResultCompilesOnlyTheFirstStatement)
{
    exec("CREATE TABLE t(a)");
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT 1; INSERT INTO t VALUES(5)", &result);
    EXPECT_EQ(result.fetch(), "1");
    EXPECT_EQ(value("SELECT count(*) FROM t"), "0");
    const std::string message = messageOf<SqlDatabaseBadStatementException>(
        [&] { query("SELECT x FROM nowhere", &result); });
    EXPECT_EQ(message, "Bad SQL statement: SELECT x FROM nowhere\nSqlite3 message: no such table: nowhere");
}

TEST_F(Sqlite3ContextTest, RowWithOnlyNullsIsARow)
{
    exec("CREATE TABLE t(i INTEGER, a, b);"
         "INSERT INTO t VALUES(1, 'x', NULL);"
         "INSERT INTO t VALUES(2, NULL, NULL);"
         "INSERT INTO t VALUES(3, NULL, 'y');");
    EXPECT_EQ(readAll(*db, "SELECT a, b FROM t ORDER BY i"),
              (std::vector<std::string>{"x", "<NULL>", "<NULL>", "<NULL>", "<NULL>", "y"}));
    EXPECT_EQ(readAll(*db, "SELECT NULL"), (std::vector<std::string>{"<NULL>"}));
}

TEST_F(Sqlite3ContextTest, BusyDatabaseIsAnErrorNotTheEndOfTheData)
{
    exec("CREATE TABLE t(a); INSERT INTO t VALUES(1); INSERT INTO t VALUES(2)");
    Sqlite3Context other(path.string());
    SqlQuery{other}("BEGIN EXCLUSIVE; INSERT INTO t VALUES(3)");
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT a FROM t", &result);
    const std::string message
        = messageOf<SqlDatabaseBadStatementException>([&] { result.fetch(); });
    EXPECT_EQ(message, "Execution error: \nSqlite3 message: database is locked");
    EXPECT_TRUE(result.empty());
    SqlQuery{other}("ROLLBACK");
    EXPECT_EQ(readAll(*db, "SELECT a FROM t"), (std::vector<std::string>{"1", "2"}));
}

class BlobTest : public TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        exec("CREATE TABLE elements(name TEXT, id INTEGER, data BLOB);"
             "INSERT INTO elements VALUES('l''or', 1, NULL);"
             "INSERT INTO elements VALUES('plain', 2, NULL);");
    }
    const std::string bytes = std::string("\x00\x01zero\x00inside\xFF", 14);
};

TEST_F(BlobTest, WritesAndReadsByTextKeyWithApostrophe)
{
    std::istringstream in(bytes);
    EXPECT_TRUE(db->stdWriteBlob(in, std::string("l'or"), "elements", "name", "data"));
    std::ostringstream out;
    EXPECT_TRUE(db->stdReadBlob(&out, std::string("l'or"), "elements", "name", "data"));
    EXPECT_EQ(out.str(), bytes);
    EXPECT_EQ(value("SELECT length(data) FROM elements WHERE id = 1"), "14");
    EXPECT_EQ(value("SELECT data IS NULL FROM elements WHERE id = 2"), "1");
}

TEST_F(BlobTest, WritesAndReadsByRowKey)
{
    EXPECT_TRUE(db->writeBlob(bytes.data(), static_cast<long>(bytes.size()), 2L, "elements", "id", "data"));
    std::vector<char> buffer(32, '#');
    EXPECT_TRUE(db->readBlob(buffer.data(), static_cast<long>(buffer.size()), 2L, "elements", "id", "data"));
    EXPECT_EQ(std::string(buffer.data(), bytes.size()), bytes);
    EXPECT_EQ(buffer[bytes.size()], '#'); // no terminator added
}

TEST_F(BlobTest, ReadCopiesNoMoreThanTheCapacity)
{
    ASSERT_TRUE(db->writeBlob(bytes.data(), static_cast<long>(bytes.size()), std::string("plain"),
                              "elements", "name", "data"));
    char buffer[5] = {'#', '#', '#', '#', '#'};
    EXPECT_TRUE(db->readBlob(buffer, 4, std::string("plain"), "elements", "name", "data"));
    EXPECT_EQ(std::string(buffer, 4), bytes.substr(0, 4));
    EXPECT_EQ(buffer[4], '#');
}

TEST_F(BlobTest, MissingKeyReadsNothingAndWritesNothingButSucceeds)
{
    std::ostringstream out;
    EXPECT_TRUE(db->stdReadBlob(&out, std::string("none"), "elements", "name", "data"));
    EXPECT_EQ(out.str(), "");
    std::istringstream in(bytes);
    EXPECT_TRUE(db->stdWriteBlob(in, 99L, "elements", "id", "data"));
    EXPECT_EQ(value("SELECT count(*) FROM elements WHERE data IS NOT NULL"), "0");
}

TEST_F(BlobTest, BadTableOrColumnFailsWithoutThrowing)
{
    std::istringstream in(bytes);
    EXPECT_FALSE(db->stdWriteBlob(in, 1L, "nowhere", "id", "data"));
    std::ostringstream out;
    EXPECT_FALSE(db->stdReadBlob(&out, 1L, "elements", "id", "nothing"));
}

// A blob longer than the connection allows is a failed write; the stored value stays.
TEST_F(BlobTest, BlobBeyondTheLengthLimitFailsAndKeepsTheOldValue)
{
    std::istringstream first(bytes);
    ASSERT_TRUE(db->stdWriteBlob(first, 1L, "elements", "id", "data"));
    SqlQuery query(*db);
    SqlResult result;
    query("SELECT 1", &result);
    sqlite3* handle = sqlite3_db_handle(static_cast<sqlite3_stmt*>(result.getInfo()));
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 100);
    std::istringstream big(std::string(500, 'x'));
    EXPECT_FALSE(db->stdWriteBlob(big, 1L, "elements", "id", "data"));
    std::istringstream bigByName(std::string(500, 'x'));
    EXPECT_FALSE(db->stdWriteBlob(bigByName, std::string("l'or"), "elements", "name", "data"));
    sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, 1000000);
    EXPECT_EQ(value("SELECT length(data) FROM elements WHERE id = 1"), "14");
}

TEST_F(BlobTest, NamesAreQuotedNotPasted)
{
    exec("CREATE TABLE [odd table](\"key col\" TEXT, [blob col] BLOB);"
         "INSERT INTO [odd table] VALUES('k', NULL)");
    std::istringstream in(bytes);
    EXPECT_TRUE(db->stdWriteBlob(in, std::string("k"), "odd table", "key col", "blob col"));
    std::ostringstream out;
    EXPECT_TRUE(db->stdReadBlob(&out, std::string("k"), "odd table", "key col", "blob col"));
    EXPECT_EQ(out.str(), bytes);
    // A name that tries to close the quoting is refused, and nothing else runs.
    std::istringstream again(bytes);
    EXPECT_FALSE(db->stdWriteBlob(again, 1L, "elements] SET data = NULL; --", "id", "data"));
    EXPECT_EQ(value("SELECT count(*) FROM [odd table] WHERE [blob col] IS NOT NULL"), "1");
}

} // namespace
