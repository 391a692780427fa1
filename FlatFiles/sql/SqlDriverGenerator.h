#pragma once
#include "sql/KelSqlDriver.h"

#include <memory>
#include <string>

class SqlDatabase;

// Makes KelSqlDriver connections: on the open project database, on a file named
// alone, or from the values of a connection property sheet. A project database given
// to it stays the caller's; a connection opened on a file owns that file's database.
//
// Access and ODBC sources are not available yet: their connections come back
// unconnected, and their testConnection message (also the message of the exception
// that their statements throw) says so.
class SqlDriverGenerator {
public:
    // What a connection property sheet says: use the current project ("kqmd"), the
    // selected driver ("Drivers") and the file ("File").
    struct SheetValues {
        bool kqmd = false;
        std::string drivers;
        std::string file;
    };

    // The project database when kqmd is set, otherwise the ODBC source of the sheet.
    std::unique_ptr<KelSqlDriver> create(const SheetValues& sheet, SqlDatabase* project);
    std::unique_ptr<KelSqlDriver> create(SqlDatabase* project);
    // By the text after the last point, in any case: "kqmd" opens the project file,
    // "mdb" and "accdb" the Access file; any other gives an empty pointer.
    std::unique_ptr<KelSqlDriver> create(std::string fileName);
    // The project database when kqmd is set; an Access file by the extension of
    // file; otherwise the project file that file names.
    std::shared_ptr<KelSqlDriver> createShared(const SheetValues& sheet, SqlDatabase* project);

    // The lower-case text after the last point of the name; the whole name without one.
    static std::string extensionOf(const std::string& name);
};
