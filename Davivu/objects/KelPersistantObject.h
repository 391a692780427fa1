#pragma once
#include "objects/KelObject.h"

#include <string>

class SqlDatabase;

// An object that keeps its contents in tables of an SQLite database. It holds a
// connection that it either opened itself (openDB, closed by closeDB) or was lent
// (setDb, given back by releaseDB); the destructor never touches it.
//
// The statement helpers report failure by their result and keep the reason, which
// getError gives; no exception leaves them. Table names are quoted as identifiers;
// values, assignments and conditions are SQL text whose literals the caller has
// quoted and escaped (SqlDatabase::escapeString).
class KelPersistantObject : public KelObject {
public:
    KelPersistantObject() = default;
    KelPersistantObject(const KelPersistantObject& other) = default;
    KelPersistantObject& operator=(const KelPersistantObject& other) = default;
    ~KelPersistantObject() override;

    // Virtual operations after those of KelObject, in slot order.
    virtual void saveToDB(SqlDatabase* db) = 0;
    virtual void loadFromDB(SqlDatabase* db) = 0;
    virtual void loadAll() = 0;
    virtual bool updateDB(std::string text) = 0;

    // Closes a held connection, then opens the file. On failure the reason and a line
    // feed go to the error and no connection is held; success leaves the error as it is.
    bool openDB(std::string path);
    void closeDB();
    void releaseDB();
    void setDb(SqlDatabase* database) { db = database; }
    SqlDatabase* getDb() const { return db; }
    bool begin();
    bool commit();
    std::string getError() const { return error; }

protected:
    bool clearTable(std::string table);
    // INSERT INTO table VALUES( values );
    bool addRecord(std::string table, std::string values);
    // UPDATE table SET assignments WHERE condition;
    bool updateRecord(std::string table, std::string assignments, std::string condition);

    SqlDatabase* db = nullptr;
    std::string error;

private:
    // Runs a statement without result rows; empties the error first.
    bool run(const std::string& sql);
};
