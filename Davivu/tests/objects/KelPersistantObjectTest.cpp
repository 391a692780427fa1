#include "objects/KelPersistantObject.h"

#include "sql/SqlRow.h"
#include "sql/SqlTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using ::testing::EndsWith;
using ::testing::StartsWith;

namespace {

// A sample row kept in the table "samples": it saves, updates and reloads itself.
class Sample : public KelPersistantObject {
public:
    KelStream* createInstance() const override { return new Sample(); }
    using KelStream::createInstance;

    void saveToDB(SqlDatabase* database) override
    {
        setDb(database);
        ok = begin() && clearTable("samples")
             && addRecord("samples", std::to_string(key) + ", '" + db->escapeString(label) + "', 0.5")
             && commit();
    }
    void loadFromDB(SqlDatabase* database) override
    {
        setDb(database);
        loadAll();
    }
    void loadAll() override
    {
        SqlQuery query(db);
        SqlResult result;
        query("SELECT id, name, grade FROM samples;", &result);
        key = result.fetchInteger();
        label = result.fetch();
        grade = result.fetchDouble();
    }
    bool updateDB(std::string newGrade) override
    {
        return updateRecord("samples", "grade = " + newGrade, "id = " + std::to_string(key));
    }

    // The protected helpers, for the tests of their statements.
    using KelPersistantObject::addRecord;
    using KelPersistantObject::clearTable;
    using KelPersistantObject::updateRecord;

    int key = 0;
    std::string label;
    double grade = 0.0;
    bool ok = false;
};

// A connection that records the statements it is given and runs none.
class RecordingDatabase : public SqlDatabase {
public:
    bool close() override { return true; }
    std::string escapeString(std::string text) override { return text; }
    std::string version() override { return "recording"; }

    std::vector<std::string> statements;

protected:
    int stdWriteBlob(std::istream&, const char*, long, std::string, std::string, std::string) override { return 0; }
    int stdReadBlob(std::ostream*, const char*, long, std::string, std::string, std::string) override { return 0; }

private:
    void open() override {}
    bool query(const std::string& sql, SqlResult*) override
    {
        statements.push_back(sql);
        return true;
    }
    bool query(const std::string& sql) override
    {
        statements.push_back(sql);
        return true;
    }
    SqlRow* getNextRow(SqlResult*) override { return nullptr; }
    int getColumnsCount(SqlResult*) override { return 0; }
    void finalize(SqlResult*) override {}
};

TEST(KelPersistantObject, StatementsAreBuiltAroundTheCallersText)
{
    RecordingDatabase recorder;
    Sample sample;
    sample.setDb(&recorder);
    EXPECT_TRUE(sample.begin());
    EXPECT_TRUE(sample.addRecord("T", "1, 'a'"));
    EXPECT_TRUE(sample.updateRecord("T", "a=1", "id=2"));
    EXPECT_TRUE(sample.clearTable("my \"T\""));
    EXPECT_TRUE(sample.commit());
    EXPECT_EQ(recorder.statements,
              (std::vector<std::string>{"BEGIN;", "INSERT INTO \"T\" VALUES( 1, 'a' );",
                                        "UPDATE \"T\" SET a=1 WHERE id=2;", "DELETE FROM \"my \"\"T\"\"\";",
                                        "COMMIT;"}));
    sample.releaseDB();
}

TEST(KelPersistantObject, WithoutConnectionEveryOperationFails)
{
    Sample sample;
    EXPECT_EQ(sample.getDb(), nullptr);
    EXPECT_EQ(sample.getError(), "");
    EXPECT_FALSE(sample.begin());
    EXPECT_EQ(sample.getError(), "Database not open.");
    EXPECT_FALSE(sample.commit());
    EXPECT_FALSE(sample.clearTable("T"));
    EXPECT_FALSE(sample.addRecord("T", "1"));
    EXPECT_FALSE(sample.updateRecord("T", "a=1", "1"));
    EXPECT_EQ(sample.getError(), "Database not open.");
    sample.closeDB();  // nothing to close
}

class PersistantObjectFile : public ::testing::Test {
protected:
    void SetUp() override { path = kel::test::uniqueTempPath(".kqmd"); }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(PersistantObjectFile, InsertsUpdatesAndReloadsItself)
{
    Sample writer;
    ASSERT_TRUE(writer.openDB(path.string()));
    ASSERT_NE(writer.getDb(), nullptr);
    {
        SqlQuery create(writer.getDb());
        create("CREATE TABLE samples (id INTEGER, name TEXT, grade REAL);");
    }
    writer.key = 7;
    writer.label = "DH'07";
    writer.saveToDB(writer.getDb());
    ASSERT_TRUE(writer.ok) << writer.getError();
    writer.saveToDB(writer.getDb());  // the table is emptied first: still one row
    ASSERT_TRUE(writer.updateDB("2.25")) << writer.getError();
    writer.closeDB();
    EXPECT_EQ(writer.getDb(), nullptr);

    Sample reader;
    ASSERT_TRUE(reader.openDB(path.string()));
    reader.loadFromDB(reader.getDb());
    EXPECT_EQ(reader.key, 7);
    EXPECT_EQ(reader.label, "DH'07");
    EXPECT_EQ(reader.grade, 2.25);
    {
        SqlQuery count(reader.getDb());
        SqlResult rows;
        count("SELECT COUNT(*) FROM samples;", &rows);
        EXPECT_EQ(rows.fetch(), "1");
    }
    reader.closeDB();
}

TEST_F(PersistantObjectFile, FailuresKeepTheirReason)
{
    Sample sample;
    const std::string missingFolder = (path.parent_path() / "no-such-folder" / "x.kqmd").string();
    EXPECT_FALSE(sample.openDB(missingFolder));
    EXPECT_EQ(sample.getDb(), nullptr);
    EXPECT_THAT(sample.getError(), StartsWith("Failed to open database: "));
    EXPECT_THAT(sample.getError(), EndsWith("\n"));

    const std::string reason = sample.getError();
    ASSERT_TRUE(sample.openDB(path.string()));
    EXPECT_EQ(sample.getError(), reason);  // success does not clear it
    ASSERT_TRUE(sample.openDB(path.string()));  // reopening closes the first connection

    EXPECT_FALSE(sample.addRecord("missing", "1"));
    EXPECT_THAT(sample.getError(), EndsWith("\n"));
    EXPECT_NE(sample.getError(), "\n");
    EXPECT_TRUE(sample.begin());
    EXPECT_EQ(sample.getError(), "");
    EXPECT_TRUE(sample.commit());
    sample.closeDB();
}

TEST_F(PersistantObjectFile, LentConnectionStaysItsLenders)
{
    Sqlite3Context lender(path.string());
    SqlQuery create(lender);
    create("CREATE TABLE samples (id INTEGER, name TEXT, grade REAL);");
    {
        Sample borrower;
        borrower.setDb(&lender);
        borrower.key = 3;
        borrower.saveToDB(&lender);
        EXPECT_TRUE(borrower.ok);
        Sample copy(borrower);
        EXPECT_EQ(copy.getDb(), &lender);
        copy.releaseDB();
        borrower.releaseDB();
        EXPECT_EQ(borrower.getDb(), nullptr);
    }
    SqlQuery query(lender);
    SqlResult result;
    query("SELECT id FROM samples;", &result);
    EXPECT_EQ(result.fetch(), "3");
}

} // namespace
