#pragma once
#include "gisdata/KelGISDataSet.h"
#include "gisdata/KelGISDataSetInfo.h"
#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KelGISData;
class KelLoggerDictionary;
class KelSqlDriver;

// The row of a logging table: the GIS table row and whether the logging form shows a
// tab for the table.
class KelLoggerSetInfo : public KelGISDataSetInfo {
public:
    KelLoggerSetInfo();
    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void getValues(std::vector<KelValue>* values) override;
    void setValues(std::vector<KelValue> values) override;
    void createSchema() override;

    bool isQuickAccess = false;
};

// The set of drill-hole logging tables (type 123), reached through one SQL driver built
// from the connection properties: the open project file by default, or another
// database. Holds the nineteen base tables, connected custom tables and the dictionary.
class KelLoggerTableSet : public KelGISDataSet {
public:
    KelLoggerTableSet();
    ~KelLoggerTableSet() override;

    static KelLoggerTableSet* getMaster(KelLoggerTableSet* set);

    void loadFromDB(SqlDatabase* db) override;
    using KelGISDataSet::loadFromDB;
    bool rename(std::string name, std::string* newName, std::string* message) override;
    KelSchema getSchema() override;
    KelGISDataSetInfo* createInfo() override;
    void add(KelGISData* table, std::string* tableName, std::string* name, std::string key, int32_t* kind,
             int32_t* display, int32_t dataType) override;

    // ---- Connection ------------------------------------------------------------------------
    ScriptObject getSqlDriverProperties() const { return driverProperties; }
    void setSqlDriverProperties(ScriptObject properties);
    bool isSqlDriverPropertiesChanged(ScriptObject& properties);
    void resetSqlDriver();
    std::shared_ptr<KelSqlDriver> getSqlDriver() const { return sqlDriver; }
    void setSqlDriver(KelGISData* table);
    bool isConnected(bool* isAccess, std::string* driverName);
    // The path against the project file's folder when relative; the current directory
    // of the process is left alone.
    std::string getRealPathFromRelativePath(const std::string& path) const;

    // ---- Tables ------------------------------------------------------------------------------
    void connectToTables(const std::vector<std::string>& names);
    void createBaseTables();
    bool isCollarTable(KelGISData* table);
    void setDefaultTableQuickAccess();
    void setTableQuickAccess(std::string name, bool flag);
    bool isQuickAccessTable(std::string name);
    // The dictionary on the set's current driver: a new one after the driver changed.
    std::shared_ptr<KelLoggerDictionary> getDictionary();
    KelSchema getMainSchema();
    void updateMainSchema(KelSchema schema);

    // ---- Edits of one hole across the tables -------------------------------------------------
    // Renames the hole in every table in one transaction; a failure undoes all of it.
    bool renameHole(std::string oldName, std::string newName);
    void removeCollar(std::string holeName);
    bool isHoleCompleted(std::string holeName);
    std::string findLastSampleNumber();
    bool duplicateData(std::string holeName, KelGISData* table, std::vector<KelValue>& values);
    // Replaces the row by the pieces around the sub-interval in one transaction: the row
    // goes first and comes back when any piece cannot be written.
    bool splitData(long rowKey, KelGISData* table, double from, double to, double splitFrom, double splitTo,
                   const std::vector<KelValue>& values);

protected:
    bool addInfo(KelSetInfo* row, KelElement* element) override;
    using KelSet::addInfo;

private:
    void createSqlDriver();
    void createUpdateTable(KelSchema& schema, std::string tableName, std::string setName, int kind, int dataType);
    long getTableTypeAndFolderFromName(std::string* name);
    void updateMainSchema(KelGISData* table, KelSchema& schema, bool asText);
    void updateSchema(KelGISData* table, KelSchema& schema);
    KelGISData* tableAt(int32_t index);
    KelLoggerSetInfo* loggerRow(const std::string& name);

    ScriptObject driverProperties;
    std::shared_ptr<KelSqlDriver> sqlDriver;
    std::shared_ptr<KelLoggerDictionary> dictionary;
};
