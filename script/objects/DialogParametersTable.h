#pragma once

struct sqlite3;

// The parameter store in a project file: table "DIALOG_PARAMETERS" (dialogName,
// setName, parameters), one row per identifier and set with the set's text, and one
// row per identifier with the set name "LAST" holding the name of the set used last.
// Texts and names travel as bound parameters, byte for byte.
class DialogParametersTable {
public:
    static constexpr const char* TableName = "DIALOG_PARAMETERS";

    // Replaces the table's rows with the whole store (the table is created when
    // missing). False, leaving the table as it was, when the database fails.
    static bool save(sqlite3* db);
    // Empties the store and fills it from the table; a project without the table
    // gives an empty store. False when the database fails.
    static bool load(sqlite3* db);
};
