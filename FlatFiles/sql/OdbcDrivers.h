#pragma once
#include "objects/ScriptObject.h"

#include <cstdint>
#include <string>
#include <vector>

// The ODBC drivers of the computer and the property sheet of a connection over them.
class OdbcDrivers {
public:
    // The option that follows the drivers in the "Drivers" list of the sheet.
    static constexpr const char* SqliteOption = "Sqlite (kqmd)";

    // The names of the installed drivers, in the order the driver manager lists them;
    // empty when it cannot be asked.
    static std::vector<std::string> installed();
    // The index of the first driver whose lower-case name contains
    // "microsoft access driver"; -1 when there is none.
    static int32_t accessDriver(const std::vector<std::string>& drivers);
    // The "Database Connection Properties" sheet of a connection with its default
    // settings (the first Access driver, else the first option; SQL Server
    // authentication; the password remembered; everything else empty). "File" is
    // enabled for the drivers with "access" in their name and for the SQLite option,
    // the server settings for the other drivers. "Password" is a secret of the sheet:
    // stored protected for the user and shown masked.
    static ScriptObject connectionSheet(const std::vector<std::string>& drivers);
};
