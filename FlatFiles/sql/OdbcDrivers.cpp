#include "sql/OdbcDrivers.h"

#include "util/StringUtil.h"

#include <sql.h>
#include <sqlext.h>

namespace {

// One enabling rule: the indexes as "Drivers = i" joined by " || ".
std::string driversRule(const std::vector<size_t>& indexes)
{
    std::string rule;
    for (size_t index : indexes) {
        if (!rule.empty())
            rule += " || ";
        rule += "Drivers = " + std::to_string(index);
    }
    return rule;
}

} // namespace

std::vector<std::string> OdbcDrivers::installed()
{
    std::vector<std::string> drivers;
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return drivers;
    if (SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                    reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        SQLCHAR name[1024];
        SQLCHAR attributes[4096];
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT attributesLength = 0;
        SQLUSMALLINT direction = SQL_FETCH_FIRST;
        while (SQL_SUCCEEDED(SQLDrivers(environment, direction, name, sizeof name, &nameLength,
                                        attributes, sizeof attributes, &attributesLength))) {
            drivers.emplace_back(reinterpret_cast<const char*>(name));
            direction = SQL_FETCH_NEXT;
        }
    }
    SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return drivers;
}

int32_t OdbcDrivers::accessDriver(const std::vector<std::string>& drivers)
{
    for (size_t i = 0; i < drivers.size(); ++i)
        if (toLower(drivers[i]).find("microsoft access driver") != std::string::npos)
            return static_cast<int32_t>(i);
    return -1;
}

ScriptObject OdbcDrivers::connectionSheet(const std::vector<std::string>& drivers)
{
    ScriptObject sheet;
    sheet.setTitle("Database Connection Properties");
    // The window size is kept under the identifier, so the identifier comes first.
    sheet.setID("ODBC_Connection_20_2_2021", false);
    sheet.setWindowSize(500, 900);

    sheet.addCategory("ODBC Drivers");
    for (const std::string& driver : drivers)
        sheet.addOption(driver);
    sheet.addOption(SqliteOption);
    const int32_t access = accessDriver(drivers);
    sheet.addOptionProperty("Drivers", "Drivers", access < 0 ? 0 : access, true, true);
    sheet.addHint("Drivers",
                  "A list of available drivers on your computer. If the driver you need is not "
                  "available you should download and install it.\n"
                  "For SQL Server you should use ODBC Driver 17. It is available for download on "
                  "microsoft website.\n"
                  "For Microsoft Access driver make sure you have the latest Microsoft access "
                  "runtime installed.");

    sheet.addCategory("Server");
    sheet.addProperty("Server", "Server", "", true, false, true);
    sheet.addProperty("Database", "Database", "", true, false, true);
    sheet.addOption("SQL Server Authentication");
    sheet.addOption("Windows Authentication");
    sheet.addOptionProperty("Authentication", "Authentication", 0, true, true);
    sheet.addProperty("Username", "Username", "", true, false, true);
    sheet.addProperty("Password", "Password", "", true, false, true);
    // Stored protected for the user and shown masked.
    sheet.setSecret("Password", true);
    sheet.addProperty("RememberPassword", "Remember Password", true, true, -1, true);

    sheet.addCategory("Access or Sqlite");
    sheet.addProperty("File", "File", "", "(*.mdb, *.accdb, *kqmd) |*.mdb;*.accdb;*.kqmd|", false,
                      true, true);

    std::vector<size_t> fileDrivers;
    std::vector<size_t> serverDrivers;
    for (size_t i = 0; i < drivers.size(); ++i)
        (toLower(drivers[i]).find("access") != std::string::npos ? fileDrivers : serverDrivers)
            .push_back(i);
    fileDrivers.push_back(drivers.size());
    sheet.addEnableConstraint("File", driversRule(fileDrivers));
    const std::string serverRule = driversRule(serverDrivers);
    for (const char* name : {"Username", "Password", "RememberPassword", "Authentication", "Database",
                             "Server"})
        sheet.addEnableConstraint(name, serverRule);
    return sheet;
}
