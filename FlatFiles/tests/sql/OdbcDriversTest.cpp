#include "sql/OdbcDrivers.h"

#include "SheetDriving.h"
#include "sql/OdbcInstallation.h"

#include <gtest/gtest.h>

using flatfiles::test::SheetDriver;
using kel::ui::test::ScriptedWindows;

namespace {

const std::vector<std::string> kServerRows = {"Server", "Database", "Authentication", "Username",
                                              "Password", "RememberPassword"};

TEST(OdbcDrivers, InstalledListsTheDriverManagersDriversInItsOrder)
{
    const std::vector<std::string>& drivers = flatfiles::test::installOdbcDrivers();
    EXPECT_EQ(OdbcDrivers::installed(), drivers);
}

struct AccessCase {
    std::vector<std::string> drivers;
    int32_t index;
};

class AccessDriver : public ::testing::TestWithParam<AccessCase> {};

TEST_P(AccessDriver, IsTheFirstMicrosoftAccessDriverInAnyCase)
{
    EXPECT_EQ(OdbcDrivers::accessDriver(GetParam().drivers), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Lists, AccessDriver, ::testing::Values(
    AccessCase{{}, -1},
    AccessCase{{"SQL Server", "MS Access Database"}, -1},
    AccessCase{{"SQL Server", "MICROSOFT ACCESS DRIVER (*.mdb)", "Microsoft Access Driver (*.accdb)"}, 1}));

TEST(OdbcDrivers, ConnectionSheetHoldsTheDefaultSettings)
{
    ScriptObject sheet = OdbcDrivers::connectionSheet({"SQL Server", "Microsoft Access Driver (*.mdb, *.accdb)"});
    EXPECT_EQ(sheet.getTitle(), "Database Connection Properties");
    EXPECT_EQ(sheet.getID(), "ODBC_Connection_20_2_2021");
    EXPECT_FALSE(sheet.getNoStore());
    const std::vector<std::string> names = {"Drivers", "Server", "Database", "Authentication",
                                            "Username", "Password", "RememberPassword", "File"};
    const std::vector<int32_t> types = {0, 3, 3, 0, 3, 3, 2, 3};
    ASSERT_EQ(sheet.getPropertiesCount(), static_cast<int32_t>(names.size()));
    for (int32_t i = 0; i < sheet.getPropertiesCount(); ++i) {
        EXPECT_EQ(sheet.getPropertyName(i), names[i]);
        EXPECT_EQ(sheet.getPropertyType(i), types[i]) << names[i];
        EXPECT_EQ(sheet.isSecret(names[i]), names[i] == "Password") << names[i];
    }
    std::string text;
    EXPECT_TRUE(sheet.getOptionProperty("Drivers", &text));
    EXPECT_EQ(text, "Microsoft Access Driver (*.mdb, *.accdb)");
    EXPECT_TRUE(sheet.getOptionProperty("Authentication", &text));
    EXPECT_EQ(text, "SQL Server Authentication");
    bool remember = false;
    EXPECT_TRUE(sheet.getProperty("RememberPassword", &remember));
    EXPECT_TRUE(remember);
    EXPECT_EQ(sheet.getLabel("RememberPassword"), "Remember Password");
    for (const char* empty : {"Server", "Database", "Username", "Password", "File"}) {
        std::string value = "x";
        EXPECT_TRUE(sheet.getProperty(empty, &value));
        EXPECT_EQ(value, "") << empty;
    }
}

TEST(OdbcDrivers, ConnectionSheetShowsCategoriesOptionsAndHint)
{
    ScriptedWindows windows;
    flatfiles::test::forgetSheets();
    ScriptObject sheet = OdbcDrivers::connectionSheet({"SQL Server"});
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        EXPECT_EQ(window.GetWindowText(), "Database Connection Properties");
        CRect rect;
        window.GetWindowRect(&rect);
        EXPECT_EQ(rect.Width(), 500);
        EXPECT_EQ(rect.Height(), 900);
        EXPECT_EQ(user.sections(), (std::vector<std::string>{"ODBC Drivers", "Server", "Access or Sqlite"}));
        EXPECT_EQ(user.rows("Server"), kServerRows);
        EXPECT_EQ(user.rows("Access or Sqlite"), (std::vector<std::string>{"File"}));
        EXPECT_EQ(user.item("Drivers")->options, (std::vector<std::string>{"SQL Server", "Sqlite (kqmd)"}));
        EXPECT_EQ(user.item("Authentication")->options,
                  (std::vector<std::string>{"SQL Server Authentication", "Windows Authentication"}));
        EXPECT_EQ(user.item("File")->kind, CPropertyGrid::File);
        const std::string tip = user.item("Drivers")->toolTipText;
        EXPECT_NE(tip.find("A list of available drivers on your computer. If the driver you need is not "
                           "available you should download and install it.\nFor SQL Server you should use "
                           "ODBC Driver 17. It is available for download on microsoft website.\nFor "
                           "Microsoft Access driver make sure you have the latest Microsoft access "
                           "runtime installed."),
                  std::string::npos)
            << tip;
        user.cancel();
    });
    EXPECT_FALSE(sheet.edit());
    flatfiles::test::forgetSheets();
}

// For each option of "Drivers", whether choosing it enables the file (else the
// server settings).
struct RuleCase {
    std::vector<std::string> drivers;
    std::vector<bool> fileOption;
};

class ConnectionRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ConnectionRules, EnableTheFileOrTheServerSettingsByDriver)
{
    ScriptedWindows windows;
    flatfiles::test::forgetSheets();
    ScriptObject sheet = OdbcDrivers::connectionSheet(GetParam().drivers);
    const std::vector<bool>& fileOption = GetParam().fileOption;
    ASSERT_EQ(fileOption.size(), GetParam().drivers.size() + 1);
    windows->expectModal([&](CWnd& window) {
        SheetDriver user(*windows, window);
        ASSERT_NE(user.grid, nullptr);
        for (size_t option = 0; option < fileOption.size(); ++option) {
            user.choose("Drivers", static_cast<int>(option));
            std::vector<std::string> expected = {"Drivers"};
            if (fileOption[option])
                expected.push_back("File");
            else
                expected.insert(expected.end(), kServerRows.begin(), kServerRows.end());
            EXPECT_EQ(user.enabledRows(), expected) << "option " << option;
        }
        user.choose("Drivers", 0);
        user.ok();
    });
    ASSERT_TRUE(sheet.edit());
    int32_t chosen = -1;
    sheet.getProperty("Drivers", &chosen);
    EXPECT_EQ(chosen, 0);
    flatfiles::test::forgetSheets();
}

INSTANTIATE_TEST_SUITE_P(Drivers, ConnectionRules, ::testing::Values(
    RuleCase{{}, {true}},
    RuleCase{{"ODBC Driver 17 for SQL Server", "Microsoft Access Driver (*.mdb, *.accdb)"}, {false, true, true}},
    RuleCase{{"Microsoft Access Driver (*.mdb)", "PostgreSQL Unicode", "MS ACCESS (*.accdb)"},
             {true, false, true, true}}));

} // namespace
