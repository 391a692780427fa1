#include "objects/KelSelectSchema.h"

#include "sql/SqlTestSupport.h"

#include <gtest/gtest.h>

namespace {

using FieldNames = std::vector<std::string>;
using Columns = std::vector<std::pair<std::string, std::string>>;

TEST(KelSelectSchema, WithoutDatabaseReadsNothing)
{
    KelSelectSchema reader;
    EXPECT_TRUE(reader.getTables({}).empty());
    EXPECT_TRUE(reader.getTables({"ZRM"}).empty());
    std::vector<std::string> defaults{"kept"};
    EXPECT_TRUE(reader.getTableSchema("t", &defaults).empty());
    EXPECT_EQ(defaults, FieldNames{"kept"});
}

class SelectSchema : public kel::test::TempDatabase {
protected:
    void SetUp() override
    {
        TempDatabase::SetUp();
        exec("CREATE TABLE ZRM_holes (id INTEGER PRIMARY KEY, grade real DEFAULT 1.5,"
             " name text DEFAULT 'x', raw);");
        exec("CREATE TABLE zrm_sets (a);");
        exec("CREATE TABLE TAB_PREFERENCES (Name TEXT);");
        exec("CREATE TABLE other (b);");
        exec("CREATE TABLE [it's_t] (c);");
        exec("CREATE VIEW ZRM_view AS SELECT * FROM other;");
        exec("CREATE INDEX ZRM_index ON other (b);");
        reader.setDB(db.get());
    }

    KelSelectSchema reader;
};

TEST_F(SelectSchema, ListsTablesOnly)
{
    EXPECT_EQ(reader.getTables({}), (FieldNames{"ZRM_holes", "zrm_sets", "TAB_PREFERENCES", "other", "it's_t"}));
}

TEST_F(SelectSchema, PrefixesMatchInEitherCase)
{
    EXPECT_EQ(reader.getTables({"ZRM", "tab"}), (FieldNames{"ZRM_holes", "zrm_sets", "TAB_PREFERENCES"}));
    EXPECT_EQ(reader.getTables({"nothing"}), FieldNames{});
}

TEST_F(SelectSchema, PrefixWithAQuoteMatchesLiterally)
{
    EXPECT_EQ(reader.getTables({"it's"}), FieldNames{"it's_t"});
    EXPECT_EQ(reader.getTables({"x' OR '1'='1"}), FieldNames{});
    EXPECT_EQ(reader.getTables({}).size(), 5u);
}

TEST_F(SelectSchema, ColumnsWithUpperCaseTypesAndDefaults)
{
    std::vector<std::string> defaults{"before"};
    EXPECT_EQ(reader.getTableSchema("ZRM_holes", &defaults),
              (Columns{{"id", "INTEGER"}, {"grade", "REAL"}, {"name", "TEXT"}, {"raw", ""}}));
    EXPECT_EQ(defaults, (FieldNames{"before", "<NULL>", "1.5", "'x'", "<NULL>"}));
    EXPECT_EQ(reader.getTableSchema("ZRM_holes", nullptr).size(), 4u);
}

TEST_F(SelectSchema, OddOrMissingTableNames)
{
    exec("CREATE TABLE \"we\"\"ird\" (q TEXT);");
    EXPECT_EQ(reader.getTableSchema("we\"ird", nullptr), (Columns{{"q", "TEXT"}}));
    EXPECT_TRUE(reader.getTableSchema("missing", nullptr).empty());
    EXPECT_TRUE(reader.getTableSchema("other\"); DROP TABLE other; --", nullptr).empty());
    EXPECT_EQ(reader.getTableSchema("other", nullptr).size(), 1u);
}

TEST_F(SelectSchema, CopiesReadTheSameDatabase)
{
    KelSelectSchema copy(reader);
    EXPECT_EQ(copy.getTables({"other"}), FieldNames{"other"});
    copy.setDB(nullptr);
    EXPECT_TRUE(copy.getTables({}).empty());
    EXPECT_EQ(reader.getTables({"other"}), FieldNames{"other"});
}

} // namespace
