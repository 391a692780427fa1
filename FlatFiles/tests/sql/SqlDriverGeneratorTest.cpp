#include "sql/SqlDriverGenerator.h"

#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

using flatfiles::test::ProjectDatabase;

namespace {

struct ExtensionCase {
    const char* name;
    const char* extension;
};

class Extension : public ::testing::TestWithParam<ExtensionCase> {};

TEST_P(Extension, AfterTheLastPointInLowerCase)
{
    EXPECT_EQ(SqlDriverGenerator::extensionOf(GetParam().name), GetParam().extension);
}

INSTANTIATE_TEST_SUITE_P(Names, Extension, ::testing::Values(
    ExtensionCase{"a/b.c/Data.MDB", "mdb"}, ExtensionCase{"x.tar.Kqmd", "kqmd"},
    ExtensionCase{"NoExt", "noext"}, ExtensionCase{"trailing.", ""}));

void expectUnavailable(KelSqlDriver* driver, const std::string& file,
                       const std::string& says = "not available yet")
{
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->getType(), KelSqlDriver::TYPE_ODBC);
    EXPECT_FALSE(driver->isConnected());
    std::string message;
    EXPECT_FALSE(driver->testConnection(&message));
    EXPECT_NE(message.find(says), std::string::npos) << message;
    EXPECT_NE(message.find(file), std::string::npos) << message;
    EXPECT_EQ(driver->getDbName(), file);
    try {
        driver->query("SELECT 1");
        ADD_FAILURE() << "a statement ran";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), message);
    }
    EXPECT_TRUE(driver->getAvailableTables().empty());
}

TEST(SqlDriverGenerator, CreateFromAFileName)
{
    ProjectDatabase project;
    project.exec("CREATE TABLE Collars (hole TEXT)");
    SqlDriverGenerator generator;

    project.db.reset();
    std::filesystem::rename(project.path, project.dir / "project.KQMD");
    auto sqlite = generator.create(project.dir / "project.KQMD");
    ASSERT_NE(sqlite, nullptr);
    EXPECT_EQ(sqlite->getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_TRUE(sqlite->tableExist("Collars"));
    EXPECT_EQ(sqlite->getDbName(), project.dir / "project.KQMD");

    expectUnavailable(generator.create(project.dir / "old.MDB").get(), project.dir / "old.MDB");
    expectUnavailable(generator.create(project.dir / "new.accdb").get(), project.dir / "new.accdb");
    EXPECT_EQ(generator.create(project.dir / "data.csv"), nullptr);
    EXPECT_EQ(generator.create(project.dir / "noextension"), nullptr);
}

TEST(SqlDriverGenerator, CreateOnTheProjectBorrowsIt)
{
    ProjectDatabase project;
    SqlDriverGenerator generator;
    {
        auto driver = generator.create(project.db.get());
        driver->execute("CREATE TABLE t (a)");
        EXPECT_EQ(driver->getDbName(), project.path);
    }
    EXPECT_EQ(project.value("SELECT COUNT(*) FROM t"), "0");  // still open
}

TEST(SqlDriverGenerator, CreateFromSheetValues)
{
    ProjectDatabase project;
    SqlDriverGenerator generator;
    auto current = generator.create({true, "Microsoft Access Driver (*.mdb)", "x.accdb"}, project.db.get());
    EXPECT_EQ(current->getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_EQ(current->getDbName(), project.path);
    expectUnavailable(generator.create({false, "ODBC Driver 17 for SQL Server", ""}, project.db.get()).get(), "");
}

TEST(SqlDriverGenerator, CreateSharedFromSheetValues)
{
    ProjectDatabase project;
    ProjectDatabase other;
    other.exec("CREATE TABLE OtherTable (a)");
    other.db.reset();
    SqlDriverGenerator generator;

    auto current = generator.createShared({true, "whatever", other.path}, project.db.get());
    EXPECT_EQ(current->getDbName(), project.path);

    expectUnavailable(generator.createShared({false, "Sqlite (kqmd)", "C:/data/LOGS.ACCDB"}, nullptr).get(),
                      "C:/data/LOGS.ACCDB");

    auto file = generator.createShared({false, "Sqlite (kqmd)", other.path}, project.db.get());
    EXPECT_EQ(file->getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_TRUE(file->tableExist("OtherTable"));
    EXPECT_EQ(file.use_count(), 1);

    expectUnavailable(generator.createShared({false, "SQL Server", ""}, project.db.get()).get(), "");
    const std::string absent = other.dir / "absent.kqmd";
    expectUnavailable(generator.createShared({false, "Sqlite (kqmd)", absent}, nullptr).get(), absent,
                      "Project file not found");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

} // namespace
