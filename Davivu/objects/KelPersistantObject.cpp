#include "objects/KelPersistantObject.h"

#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/Sqlite3Context.h"
#include "util/SqlIdentifier.h"

#include <exception>

KelPersistantObject::~KelPersistantObject() = default;

bool KelPersistantObject::openDB(std::string path)
{
    closeDB();
    try {
        db = new Sqlite3Context(path);
    } catch (const SqlDatabaseOpenException& e) {
        const std::string message = e.what();
        error = (message.empty() ? "Unknown exception" : message) + "\n";
        db = nullptr;
        return false;
    }
    return true;
}

void KelPersistantObject::closeDB()
{
    if (!db)
        return;
    db->close();
    delete db;
    db = nullptr;
}

void KelPersistantObject::releaseDB()
{
    db = nullptr;
}

bool KelPersistantObject::run(const std::string& sql)
{
    error.clear();
    if (!db) {
        error = "Database not open.";
        return false;
    }
    try {
        SqlQuery query(db);
        query(sql);
    } catch (const std::exception& e) {
        error = std::string(e.what()) + "\n";
        return false;
    }
    return true;
}

bool KelPersistantObject::begin()
{
    return run("BEGIN;");
}

bool KelPersistantObject::commit()
{
    return run("COMMIT;");
}

bool KelPersistantObject::clearTable(std::string table)
{
    return run("DELETE FROM " + kel::sqlIdentifier(table) + ";");
}

bool KelPersistantObject::addRecord(std::string table, std::string values)
{
    return run("INSERT INTO " + kel::sqlIdentifier(table) + " VALUES( " + values + " );");
}

bool KelPersistantObject::updateRecord(std::string table, std::string assignments, std::string condition)
{
    return run("UPDATE " + kel::sqlIdentifier(table) + " SET " + assignments + " WHERE " + condition + ";");
}
