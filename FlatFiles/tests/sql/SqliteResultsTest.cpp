#include "sql/SqliteConnection.h"
#include "sql/SqliteResults.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

using flatfiles::test::ProjectDatabase;

namespace {

class SqliteResultsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.exec("CREATE TABLE t (a, b, c);"
                     "INSERT INTO t VALUES (1, 'two', 3.5);"
                     "INSERT INTO t VALUES ('12abc', NULL, 'x');"
                     "INSERT INTO t VALUES (9007199254740993, -4, 0.25);");
    }

    ProjectDatabase project;
    SqliteConnection connection{project.db.get()};
};

TEST_F(SqliteResultsTest, NamedFetchesReadTheNextColumnWhateverTheName)
{
    auto result = connection.query("SELECT a, b FROM t WHERE rowid = 1");
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchLong("b", 9), 1);
    EXPECT_EQ(result->fetchString("a", "none"), "two");
}

TEST_F(SqliteResultsTest, RowWithUnreadColumnsStaysCurrent)
{
    auto result = connection.query("SELECT a, b FROM t WHERE rowid = 1");
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchLong(), 1);
    ASSERT_TRUE(result->getNext());  // stays on the row
    EXPECT_EQ(result->fetchString(), "two");
    EXPECT_FALSE(result->getNext());
    EXPECT_FALSE(result->getNext());
}

TEST_F(SqliteResultsTest, ConversionsAreTextual)
{
    auto result = connection.query("SELECT a, b, c FROM t WHERE rowid = 2");
    ASSERT_FALSE(result->empty());  // makes the first row current
    EXPECT_EQ(result->fetchLong(), 12);
    EXPECT_DOUBLE_EQ(result->fetchDouble("b", 9.0), 0.0);  // NULL: not the default
    EXPECT_DOUBLE_EQ(result->fetchDouble(), 0.0);
    EXPECT_FALSE(result->getNext());

    auto nulls = connection.query("SELECT b FROM t WHERE rowid = 2");
    ASSERT_TRUE(nulls->getNext());
    EXPECT_EQ(nulls->fetchString("b", "default"), "<NULL>");
}

TEST_F(SqliteResultsTest, WideNumbers)
{
    auto result = connection.query("SELECT a, a, b, c FROM t WHERE rowid = 3");
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchLongLong(), 9007199254740993LL);
    EXPECT_EQ(result->fetchLong(), INT32_MAX);  // a 32-bit read saturates
    EXPECT_EQ(result->fetchLong(), -4);
    EXPECT_DOUBLE_EQ(result->fetchDouble(), 0.25);
}

TEST_F(SqliteResultsTest, FetchesGoOnAcrossRowsAndStopAtTheEnd)
{
    auto result = connection.query("SELECT a FROM t ORDER BY rowid");
    EXPECT_EQ(result->fetchString(), "1");
    EXPECT_EQ(result->fetchString(), "12abc");
    EXPECT_EQ(result->fetchBlob(), "9007199254740993");
    EXPECT_EQ(result->fetchString(), "");
    EXPECT_DOUBLE_EQ(result->fetchDouble(), 0.0);
    EXPECT_FALSE(result->getNext());
}

TEST_F(SqliteResultsTest, BlobsKeepTheirNulBytes)
{
    auto result = connection.query("SELECT x'00410042ff'");
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchBlob(), std::string("\0A\0B\xff", 5));
}

TEST_F(SqliteResultsTest, SkipRowDropsTheCurrentRow)
{
    auto result = connection.query("SELECT a, b FROM t ORDER BY rowid");
    result->skipRow();  // no row current: the first one is read and dropped
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchString(), "12abc");
    result->skipRow();
    ASSERT_TRUE(result->getNext());
    EXPECT_EQ(result->fetchLongLong(), 9007199254740993LL);
    EXPECT_EQ(result->getRecordCount(), 0);
}

} // namespace
