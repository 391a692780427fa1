#include "sql/SqlDriverGenerator.h"

#include "FlatFileTestSupport.h"
#include "SheetDriving.h"
#include "sql/OdbcInstallation.h"
#include "sql/ProjectDatabase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

using flatfiles::test::forgetSheets;
using flatfiles::test::ProjectDatabase;
using flatfiles::test::SheetDriver;
using kel::ui::test::ScriptedWindows;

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

// A connection sheet as a caller keeps it; without kqmd when it is not given.
ScriptObject connectionSheet(std::optional<bool> kqmd, const std::string& driver, const std::string& file)
{
    ScriptObject sheet;
    sheet.addOption(driver);
    sheet.addOptionProperty("Drivers", "Drivers", 0, true, true);
    sheet.addProperty("File", "File", file.c_str(), "", false, true, true);
    if (kqmd)
        sheet.addProperty("kqmd", "Use current kqmd", *kqmd, true, -1, true);
    return sheet;
}

TEST(SqlDriverGenerator, CreateFromASheet)
{
    ProjectDatabase project;
    SqlDriverGenerator generator;
    ScriptObject current = connectionSheet(true, "Microsoft Access Driver (*.mdb)", "x.accdb");
    auto driver = generator.create(current, project.db.get());
    EXPECT_EQ(driver->getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_EQ(driver->getDbName(), project.path);
    for (const std::optional<bool> off : {std::optional<bool>(false), std::optional<bool>()}) {
        ScriptObject odbc = connectionSheet(off, "ODBC Driver 17 for SQL Server", "");
        expectUnavailable(generator.create(odbc, project.db.get()).get(), "");
    }
}

TEST(SqlDriverGenerator, CreateSharedFromASheet)
{
    ProjectDatabase project;
    ProjectDatabase other;
    other.exec("CREATE TABLE OtherTable (a)");
    other.db.reset();
    SqlDriverGenerator generator;

    ScriptObject current = connectionSheet(true, "whatever", other.path);
    EXPECT_EQ(generator.createShared(current, project.db.get())->getDbName(), project.path);

    ScriptObject access = connectionSheet(false, "Sqlite (kqmd)", "C:/data/LOGS.ACCDB");
    expectUnavailable(generator.createShared(access, nullptr).get(), "C:/data/LOGS.ACCDB");

    ScriptObject projectFile = connectionSheet(std::nullopt, "Sqlite (kqmd)", other.path);
    auto file = generator.createShared(projectFile, project.db.get());
    EXPECT_EQ(file->getType(), KelSqlDriver::TYPE_SQLITE);
    EXPECT_TRUE(file->tableExist("OtherTable"));
    EXPECT_EQ(file.use_count(), 1);

    ScriptObject server = connectionSheet(false, "SQL Server", "");
    expectUnavailable(generator.createShared(server, project.db.get()).get(), "");
    const std::string absent = other.dir / "absent.kqmd";
    ScriptObject missing = connectionSheet(false, "Sqlite (kqmd)", absent);
    expectUnavailable(generator.createShared(missing, nullptr).get(), absent, "Project file not found");
    EXPECT_FALSE(std::filesystem::exists(absent));
}

// SQL Server (0), the Access driver (1), PostgreSQL (2), SQLite (3) and the SQLite option (4).
const std::vector<std::string>& kDrivers = flatfiles::test::installOdbcDrivers();
const std::vector<std::string> kOdbcRows = {"Drivers", "Server", "Database", "Authentication",
                                            "Username", "Password", "RememberPassword", "File"};

std::vector<std::string> namesOf(const ScriptObject& sheet)
{
    std::vector<std::string> names;
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i)
        names.push_back(sheet.getPropertyName(i));
    return names;
}

class SqlDriverGeneratorSheet : public ::testing::Test {
protected:
    void SetUp() override { forgetSheets(); }
    void TearDown() override { forgetSheets(); }

    ScriptedWindows windows;
};

TEST_F(SqlDriverGeneratorSheet, DefaultsWithoutTheProjectSwitchAreTheConnectionSheet)
{
    SqlDriverGenerator generator;
    ScriptObject sheet = generator.getDefaultProperties(false, true);
    EXPECT_EQ(namesOf(sheet), kOdbcRows);
    EXPECT_EQ(sheet.getID(), "ODBC_Connection_20_2_2021");
    std::string driver;
    sheet.getOptionProperty("Drivers", &driver);
    EXPECT_EQ(driver, kDrivers[1]);
    // Choosing SQL Server enables the server settings: no "!kqmd" holds them back.
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        EXPECT_EQ(user.sections(), (std::vector<std::string>{"ODBC Drivers", "Server", "Access or Sqlite"}));
        EXPECT_EQ(user.enabledRows(), (std::vector<std::string>{"Drivers", "File"}));
        user.choose("Drivers", 0);
        EXPECT_EQ(user.enabledRows(), (std::vector<std::string>(kOdbcRows.begin(), kOdbcRows.end() - 1)));
        user.cancel();
    });
    sheet.edit();
}

class ProjectSwitch : public SqlDriverGeneratorSheet, public ::testing::WithParamInterface<bool> {};

TEST_P(ProjectSwitch, DisablesTheConnectionSettingsWhileOn)
{
    const bool useCurrent = GetParam();
    SqlDriverGenerator generator;
    ScriptObject sheet = generator.getDefaultProperties(true, useCurrent);
    std::vector<std::string> names = kOdbcRows;
    names.push_back("kqmd");
    EXPECT_EQ(namesOf(sheet), names);
    EXPECT_EQ(sheet.getLabel("kqmd"), "Use current kqmd");
    bool kqmd = !useCurrent;
    EXPECT_TRUE(sheet.getProperty("kqmd", &kqmd));
    EXPECT_EQ(kqmd, useCurrent);

    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        EXPECT_EQ(user.sections(),
                  (std::vector<std::string>{"ODBC Drivers", "Server", "Access or Sqlite", "Sqlite"}));
        EXPECT_EQ(user.rows("Sqlite"), (std::vector<std::string>{"kqmd"}));
        EXPECT_NE(user.item("kqmd")->toolTipText.find("Connect to the current kqmd file"), std::string::npos);
        const std::vector<std::string> whileOn = {"kqmd"};
        const std::vector<std::string> whileOff = {"Drivers", "File", "kqmd"};
        EXPECT_EQ(user.enabledRows(), useCurrent ? whileOn : whileOff);
        user.tick("kqmd");
        EXPECT_EQ(user.enabledRows(), useCurrent ? whileOff : whileOn);
        if (useCurrent) {
            user.choose("Drivers", 0);
            std::vector<std::string> server(kOdbcRows.begin(), kOdbcRows.end() - 1);
            server.push_back("kqmd");
            EXPECT_EQ(user.enabledRows(), server);
            user.tick("kqmd");
            EXPECT_EQ(user.enabledRows(), whileOn);
        }
        user.ok();
    });
    ASSERT_TRUE(sheet.edit());
    sheet.getProperty("kqmd", &kqmd);
    EXPECT_TRUE(kqmd);  // ticked once from off, or twice from on
}

INSTANTIATE_TEST_SUITE_P(Default, ProjectSwitch, ::testing::Bool());

TEST_F(SqlDriverGeneratorSheet, GetPropertiesFillsAnEmptySheetOnceAndKeepsAGivenOne)
{
    SqlDriverGenerator generator;
    ScriptObject first = generator.getProperties(true, false);
    EXPECT_EQ(namesOf(first).back(), "kqmd");
    bool kqmd = true;
    first.getProperty("kqmd", &kqmd);
    EXPECT_FALSE(kqmd);
    // A copy: changing it leaves the held sheet alone.
    first.setProperty("kqmd", true);
    EXPECT_EQ(namesOf(generator.getProperties(false, true)).size(), kOdbcRows.size() + 1);
    generator.getProperties(false, true).getProperty("kqmd", &kqmd);
    EXPECT_FALSE(kqmd);

    ScriptObject mine = connectionSheet(true, "Sqlite (kqmd)", "a.kqmd");
    generator.setProperties(mine);
    for (const bool withProject : {false, true}) {
        ScriptObject held = generator.getProperties(withProject, !withProject);
        EXPECT_EQ(namesOf(held), namesOf(mine));
        std::string file;
        held.getProperty("File", &file);
        EXPECT_EQ(file, "a.kqmd");
    }
    generator.setProperties(ScriptObject());
    EXPECT_EQ(namesOf(generator.getProperties(false, false)), kOdbcRows);
}

TEST_F(SqlDriverGeneratorSheet, EditShowsTheHeldSheetAndKeepsWhatTheUserConfirms)
{
    ProjectDatabase project;
    SqlDriverGenerator generator;
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        EXPECT_EQ(window.GetWindowText(), "Database Connection Properties");
        EXPECT_EQ(user.enabledRows(), (std::vector<std::string>{"kqmd"}));  // the defaults: use current
        user.tick("kqmd");
        user.choose("Drivers", 0);
        user.type("Server", "db.example");
        user.cancel();
    });
    EXPECT_FALSE(generator.edit(true));
    ScriptObject held = generator.getProperties(false, false);
    EXPECT_EQ(generator.create(held, project.db.get())->getType(), KelSqlDriver::TYPE_SQLITE);

    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.tick("kqmd");
        user.choose("Drivers", 0);
        user.type("Server", "db.example");
        user.ok();
    });
    EXPECT_TRUE(generator.edit(true));
    held = generator.getProperties(false, false);
    std::string server;
    held.getProperty("Server", &server);
    EXPECT_EQ(server, "db.example");
    expectUnavailable(generator.create(held, project.db.get()).get(), "");
}

TEST_F(SqlDriverGeneratorSheet, CopiesCarryTheHeldSheet)
{
    SqlDriverGenerator generator;
    generator.setProperties(connectionSheet(false, "Sqlite (kqmd)", "first.kqmd"));
    SqlDriverGenerator copy(generator);
    SqlDriverGenerator assigned;
    assigned = generator;
    generator.setProperties(connectionSheet(false, "Sqlite (kqmd)", "second.kqmd"));
    for (SqlDriverGenerator* each : {&copy, &assigned}) {
        std::string file;
        each->getProperties(false, false).getProperty("File", &file);
        EXPECT_EQ(file, "first.kqmd");
    }
}

// The user's configuration folder (where the protection key lives) in a temporary
// folder for the test.
class ConfigHome {
public:
    ConfigHome()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            m_old = old;
        setenv("XDG_CONFIG_HOME", (m_dir / "config").c_str(), 1);
    }
    ~ConfigHome()
    {
        if (m_old)
            setenv("XDG_CONFIG_HOME", m_old->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    flatfiles::test::TempDir m_dir;
    std::optional<std::string> m_old;
};

std::string storedConnectionSheet()
{
    std::string name;
    return ScriptParameters("ODBC_Connection_20_2_2021", "").getLast(&name).str();
}

std::string textOf(ScriptObject& sheet, const std::string& name)
{
    std::string value;
    sheet.getProperty(name, &value);
    return value;
}

TEST_F(SqlDriverGeneratorSheet, PasswordIsStoredProtectedAndReadBack)
{
    ConfigHome config;
    const std::string password = "Tr0ub4dor&3 \xC3\xA9";
    SqlDriverGenerator generator;
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        user.tick("kqmd");
        user.choose("Drivers", 0);
        user.type("Username", "geologist");
        user.type("Password", password);
        // The password is shown masked; the other texts as they are.
        ASSERT_NE(user.item("Password"), nullptr);
        EXPECT_TRUE(user.item("Password")->masked);
        EXPECT_FALSE(user.item("Username")->masked);
        EXPECT_EQ(user.grid->valueText(*user.item("Password"), nullptr, 200).find("Tr0ub"), std::string::npos);
        EXPECT_EQ(user.grid->valueText(*user.item("Username"), nullptr, 200), "geologist");
        user.ok();
    });
    ASSERT_TRUE(generator.edit(true));
    // The held sheet keeps the password as typed: connections are made from it.
    ScriptObject held = generator.getProperties(false, false);
    EXPECT_EQ(textOf(held, "Password"), password);

    const std::string stored = storedConnectionSheet();
    ASSERT_NE(stored.find("geologist"), std::string::npos);
    EXPECT_EQ(stored.find("Tr0ub4dor"), std::string::npos) << stored;

    // A sheet made serialisable later, as the export does, restores it.
    ScriptObject restored = generator.getDefaultProperties(true, true);
    restored.setSerializable(true);
    EXPECT_EQ(textOf(restored, "Username"), "geologist");
    EXPECT_EQ(textOf(restored, "Password"), password);
}

TEST_F(SqlDriverGeneratorSheet, PlainPasswordOfAnOlderStoreIsStillRead)
{
    ConfigHome config;
    SqlDriverGenerator generator;
    ScriptObject older = generator.getDefaultProperties(false, false);
    older.setSecret("Password", false);
    older.setProperty("Password", std::string("plain old"));
    older.saveToDb(true);
    ASSERT_NE(storedConnectionSheet().find("plain old"), std::string::npos);

    ScriptObject sheet = generator.getDefaultProperties(false, false);
    sheet.setSerializable(true);
    EXPECT_EQ(textOf(sheet, "Password"), "plain old");
    // Stored again, it is protected.
    sheet.saveToDb(true);
    EXPECT_EQ(storedConnectionSheet().find("plain old"), std::string::npos);
}

} // namespace
