#pragma once
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KelSqlDriver;
class ScriptObjectAdapter;

// One row of the recycle bin as read back. The row's values are kept as their compact
// JSON text (an object whose members stand in ascending key order, or null).
class RecycleData {
public:
    RecycleData(long id, std::string tableName, std::string deletedTime, std::string user,
                std::string data);

    long getID() const { return m_id; }
    std::string getTableName() const { return m_tableName; }
    std::string getDeletedTime() const { return m_deletedTime; }
    std::string getUser() const { return m_user; }
    // The compact JSON text of the row's values.
    std::string getData() const { return m_data; }

    // The text of the member HoleName; empty when there is none.
    std::string getHoleName() const;
    // One line naming the row: interval, depth, coordinates, sample or first members.
    std::string getDataPreview() const;
    // Every member as "<b>key</b>=value", separated by "<br> ".
    std::string getDataRow() const;

private:
    long m_id = 0;
    std::string m_tableName;
    std::string m_deletedTime;
    std::string m_user;
    std::string m_data;
};

// The rows deleted from the logging tables of one database, kept in a table of that
// database so that they can be put back. Works on any KelSqlDriver; table and column
// names are quoted as identifiers and values are written as literals.
class KelRecycleBin {
public:
    // Creates the bin table when it is missing; a failure of the driver reaches the caller.
    KelRecycleBin(std::shared_ptr<KelSqlDriver> driver, std::string binTableName);
    ~KelRecycleBin();
    KelRecycleBin(const KelRecycleBin&) = default;
    KelRecycleBin& operator=(const KelRecycleBin&) = default;

    // Stores one deleted row; false when the schema and the values differ in count or
    // the INSERT fails.
    bool add(std::vector<KelValue> values, KelSchema schema, std::string tableName,
             std::string user);

    // The form listing the bin rows of the tables, with hole boxes and an emptying box.
    ScriptObjectAdapter getDlgForRecoverableData(std::vector<std::string> tableNames);
    // Puts the ticked rows back (or empties the bin for the tables); returns the log.
    std::string recoverData(ScriptObjectAdapter& form, std::vector<std::string> tableNames);

    // The compact JSON text that add stores for these values.
    static std::string rowToJson(const std::vector<KelValue>& values, const KelSchema& schema);

private:
    void createRecycleTable();
    std::string getFormattedCurrentTime() const;
    std::vector<RecycleData> getDataFromTable(const std::string& tableName);
    std::vector<RecycleData> getDataFromID(const std::set<long>& ids);
    std::map<std::string, std::vector<RecycleData>>
    getRecycleDataByTable(const std::vector<std::string>& tableNames);

    bool recoverData(const RecycleData& row);
    bool isDataExists(const RecycleData& row);
    std::vector<long> getIDFromHole(const std::vector<std::string>& tableNames,
                                    const std::string& holeName);
    // The bin table's name as written in statements.
    std::string binName() const;

    std::shared_ptr<KelSqlDriver> m_driver;
    std::string m_binTableName;
    std::string m_log;
    std::map<std::string, std::vector<RecycleData>> m_cache;
};
