#pragma once
// The ODBC drivers that the tests see: from the first call on, ODBCSYSINI names a
// folder of this process whose odbcinst.ini lists these drivers. The driver manager
// keeps what it read, so the list stays the same for the whole run.
#include "FlatFileTestSupport.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace flatfiles::test {

inline const std::vector<std::string>& installOdbcDrivers()
{
    static const std::vector<std::string> drivers = {"ODBC Driver 17 for SQL Server",
                                                     "Microsoft Access Driver (*.mdb, *.accdb)",
                                                     "PostgreSQL Unicode"};
    static TempDir dir;
    static const bool installed = [] {
        std::string ini;
        for (const std::string& driver : drivers)
            ini += "[" + driver + "]\nDescription=" + driver + "\nDriver=/nonexistent/driver.so\n\n";
        writeFile(dir / "odbcinst.ini", ini);
        return setenv("ODBCSYSINI", dir.path().c_str(), 1) == 0;
    }();
    (void)installed;
    return drivers;
}

} // namespace flatfiles::test
