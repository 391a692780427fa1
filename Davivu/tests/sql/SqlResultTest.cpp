#include "SqlTestSupport.h"

#include "sql/SqlRow.h"

namespace {

class SqlResultTest : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        exec("CREATE TABLE t(i INTEGER, a, b);"
             "INSERT INTO t VALUES(1, 'a1', 12.5);"
             "INSERT INTO t VALUES(2, 'a2', NULL);"
             "INSERT INTO t VALUES(3, 5000000000, '-7.9xyz');");
    }

    void TearDown() override
    {
        owned.reset(); // a result never outlives its connection
        TempDatabase::TearDown();
    }

    void run(const std::string& sql)
    {
        SqlQuery query(*db);
        query(sql, &result);
    }

    std::unique_ptr<SqlResult> owned = std::make_unique<SqlResult>();
    SqlResult& result = *owned;
};

TEST_F(SqlResultTest, NoRowGivesEmptyTextAndZero)
{
    run("SELECT a FROM t WHERE i > 10");
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(result.fetch(), "");
    EXPECT_EQ(result.fetchLong(), 0);
    EXPECT_EQ(result.fetchDouble(), 0.0);
}

TEST_F(SqlResultTest, FetchGoesOnWithTheNextRow)
{
    run("SELECT i, a FROM t ORDER BY i");
    EXPECT_EQ(result.fetch(), "1");
    EXPECT_EQ(result.fetch(), "a1");
    EXPECT_EQ(result.fetch(), "2");
}

TEST_F(SqlResultTest, TypedFetchesConvertText)
{
    run("SELECT i, a, b FROM t WHERE i = 3");
    EXPECT_EQ(result.fetchInteger(), 3);
    EXPECT_EQ(result.fetchLongLong(), 5000000000LL);
    EXPECT_EQ(result.fetchDouble(), -7.9);
    run("SELECT b, b, b, b FROM t WHERE i = 1");
    EXPECT_EQ(result.fetchLong(), 12); // the integer part of a real
    EXPECT_EQ(result.fetchFloat(), 12.5f);
    EXPECT_EQ(result.fetchString(), "12.5");
    EXPECT_EQ(result.fetchInteger(), 12);
}

TEST_F(SqlResultTest, NullColumnReadsAsMarkerOrZero)
{
    run("SELECT b, b, b FROM t WHERE i = 2");
    EXPECT_EQ(result.fetchString(), "<NULL>");
    EXPECT_EQ(result.fetchLong(), 0);
    EXPECT_EQ(result.fetchDouble(), 0.0);
}

TEST_F(SqlResultTest, SkipRowDropsTheCurrentOrNextRow)
{
    run("SELECT i FROM t ORDER BY i");
    result.skipRow();
    EXPECT_EQ(result.fetch(), "2");
    result.skipRow(); // the row of 2 is used up: nothing more is dropped
    EXPECT_EQ(result.fetch(), "3");
}

TEST_F(SqlResultTest, SkipCountsNegativeAsOne)
{
    run("SELECT i, a FROM t ORDER BY i");
    result.skip(-3);
    EXPECT_EQ(result.fetch(), "a1");
    result.skip(0);
    result.skip(2);
    EXPECT_EQ(result.fetch(), "3");
}

TEST_F(SqlResultTest, ColumnsCountsTheStatementUntilItEnds)
{
    run("SELECT i, a FROM t WHERE i = 1");
    EXPECT_EQ(result.columns(), 2);
    result.fetch();
    result.fetch();
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(result.columns(), 0);
    SqlResult unused;
    EXPECT_EQ(unused.columns(), 0);
    EXPECT_TRUE(unused.empty());
    EXPECT_EQ(unused.fetch(), "");
}

TEST_F(SqlResultTest, GetLineJoinsTheRestOfTheRow)
{
    run("SELECT i, a, b FROM t ORDER BY i");
    EXPECT_EQ(result.getLine(","), "1,a1,12.5");
    EXPECT_EQ(result.fetch(), "2"); // the first row is used up
    EXPECT_EQ(result.getLine(";"), "a2;<NULL>");
}

TEST_F(SqlResultTest, ReusedResultStartsTheNewQuery)
{
    run("SELECT i FROM t ORDER BY i");
    EXPECT_EQ(result.fetch(), "1");
    run("SELECT a FROM t WHERE i = 2");
    EXPECT_EQ(result.fetch(), "a2");
    EXPECT_TRUE(result.empty());
}

TEST_F(SqlResultTest, ExecutionErrorSurfacesFromFetch)
{
    EXPECT_THROW(value("SELECT i FROM t WHERE acos(i + 1) > 0"), SqlDatabaseBadStatementException);
}

TEST(SqlQuery, WithoutDatabaseThrows)
{
    SqlQuery query(static_cast<SqlDatabase*>(nullptr));
    try {
        query("SELECT 1");
        FAIL() << "nothing thrown";
    } catch (const SqlDatabaseOpenException& e) {
        EXPECT_STREQ(e.what(), "No database open.");
    }
}

TEST_F(SqlResultTest, QueryTakesAStringStream)
{
    std::ostringstream sql;
    sql << "SELECT a FROM t WHERE i = " << 2;
    SqlQuery query(*db);
    query(sql, &result);
    EXPECT_EQ(result.fetch(), "a2");
}

TEST(SqlRow, TakesValuesFrontFirstAndKeepsItsColumnCount)
{
    SqlRow row(3);
    row.add("x");
    row.add("y");
    EXPECT_EQ(row.fetch(), "x");
    EXPECT_EQ(row.columns(), 3);
    EXPECT_FALSE(row.empty());
    EXPECT_EQ(row.fetch(), "y");
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(row.fetch(), "");
    SqlRow copy = row;
    EXPECT_EQ(copy.columns(), 3);
}

TEST(SqlRow, GetLineSkipsSeparatorsOfLeadingEmptyValues)
{
    SqlRow row(4);
    for (const char* v : {"", "", "b", "c"})
        row.add(v);
    EXPECT_EQ(row.getLine(","), "b,c");
    EXPECT_TRUE(row.empty());
    SqlRow inner(3);
    for (const char* v : {"a", "", "c"})
        inner.add(v);
    EXPECT_EQ(inner.getLine(","), "a,,c");
}

} // namespace
