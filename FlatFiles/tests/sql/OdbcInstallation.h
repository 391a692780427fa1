#pragma once
// The ODBC drivers that the tests see: from the first call on, ODBCSYSINI names a
// folder of this process whose odbcinst.ini lists these drivers. The driver manager
// keeps what it read, so the list stays the same for the whole run. The last one is
// the SQLite ODBC driver, which the connection tests really connect through.
#include "FlatFileTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace flatfiles::test {

// The shared object of the SQLite 3 ODBC driver (Debian's libsqliteodbc).
inline std::string sqliteOdbcDriver()
{
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/odbc/libsqlite3odbc.so"})
        if (std::filesystem::exists(path))
            return path;
    return "libsqlite3odbc.so";
}

// The index of the SQLite driver in the list.
inline constexpr int32_t kSqliteOdbcDriver = 3;

inline const std::vector<std::string>& installOdbcDrivers()
{
    static const std::vector<std::string> drivers = {"ODBC Driver 17 for SQL Server",
                                                     "Microsoft Access Driver (*.mdb, *.accdb)",
                                                     "PostgreSQL Unicode", "SQLite3"};
    static TempDir dir;
    static const bool installed = [] {
        std::string ini;
        for (const std::string& driver : drivers)
            ini += "[" + driver + "]\nDescription=" + driver + "\nDriver="
                   + (driver == "SQLite3" ? sqliteOdbcDriver() : std::string("/nonexistent/driver.so")) + "\n\n";
        writeFile(dir / "odbcinst.ini", ini);
        return setenv("ODBCSYSINI", dir.path().c_str(), 1) == 0;
    }();
    (void)installed;
    return drivers;
}

} // namespace flatfiles::test
