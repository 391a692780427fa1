#pragma once
#include "objects/ScriptObject.h"
#include "sql/KelSqlDriver.h"

#include <memory>
#include <string>

class SqlDatabase;

// Makes KelSqlDriver connections: on the open project database, on a file named
// alone, or from the values of a connection property sheet. A project database given
// to it stays the caller's; a connection opened on a file owns that file's database.
//
// ODBC sources are OdbcConnections made from the sheet. Access files are not
// available yet: their connections come back unconnected, and their testConnection
// message (also the message of the exception that their statements throw) says so.
//
// The generator also holds a connection property sheet, the settings from which its
// owner makes its connections.
class SqlDriverGenerator {
public:
    // The project database when the sheet's "kqmd" is on, otherwise the ODBC source
    // of the sheet. A sheet without "kqmd" counts as off.
    std::unique_ptr<KelSqlDriver> create(ScriptObject& sheet, SqlDatabase* project);
    std::unique_ptr<KelSqlDriver> create(SqlDatabase* project);
    // By the text after the last point, in any case: "kqmd" opens the project file,
    // "mdb" and "accdb" the Access file; any other gives an empty pointer.
    std::unique_ptr<KelSqlDriver> create(std::string fileName);
    // The project database when "kqmd" is on; an Access file by the extension of
    // "File"; otherwise the project file that "File" names.
    std::shared_ptr<KelSqlDriver> createShared(ScriptObject& sheet, SqlDatabase* project);

    // Shows the held sheet (the defaults, with the project switch on, when it is
    // empty); true when the user confirmed it.
    bool edit(bool withProject);
    // The connection sheet of a default ODBC connection; with withProject, a last
    // category "Sqlite" with the switch "kqmd" (set to useCurrent) that disables every
    // other property while it is on.
    ScriptObject getDefaultProperties(bool withProject, bool useCurrent);
    // A copy of the held sheet, which takes the defaults first when it is empty.
    ScriptObject getProperties(bool withProject, bool useCurrent);
    void setProperties(ScriptObject sheet);

    // The lower-case text after the last point of the name; the whole name without one.
    static std::string extensionOf(const std::string& name);

private:
    // What a connection sheet says for the choice of a connection.
    struct SheetValues {
        bool kqmd = false;
        std::string drivers;
        std::string file;
    };
    static SheetValues readSheet(ScriptObject& sheet);

    ScriptObject properties;
};
