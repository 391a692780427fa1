#pragma once
#include "chartdata/ColorTable.h"

#include <cstdint>
#include <vector>

class SqlDatabase;

// An ordered list of colour tables with a current index, a global table that can stand
// in for the current one, the schema of the coloured records and the group id under
// which the list is stored in the project database (-1 when none).
class ColorTables {
public:
    ColorTables();

    int32_t size() const { return static_cast<int32_t>(tables.size()); }
    int32_t getCurrent() const;
    void setCurrent(int32_t index) { current = index; }
    bool getTable(int32_t index, ColorTable* table) const;
    void setTable(int32_t index, const ColorTable& table);
    void addTable(const ColorTable& table);
    int32_t getGroupID() const { return groupId; }
    void setGroupID(int32_t id) { groupId = id; }
    void useGlobal(bool use) { usingGlobal = use; }
    bool isUsingGlobal() const { return usingGlobal; }
    // The global table when it stands in, else the current table, else an empty
    // interval table.
    ColorTable getCurrentTable() const;
    bool setGlobalSearchTable(const IntervalTable& table);
    void setGlobalDictionary(const CadSearchDict& dictionary);
    ColorTable getGlobalTable() const { return global; }
    void setSchema(const KelSchema& schema);
    KelSchema getSchema() const { return schema; }
    void compileCurrentDictionary();
    void setDictionaryField(int32_t index, std::string field);

    // One above the greatest group id stored (1 when none); becomes the list's own.
    int32_t findUniqueGroupID(SqlDatabase* db);
    bool load(SqlDatabase* db, bool interval);
    // Every table under the group id; false (nothing stored) when one fails.
    bool save(SqlDatabase* db);
    // Deletes the stored tables of the group, of the kind of the global table.
    void clear(SqlDatabase* db);

private:
    std::vector<ColorTable> tables;
    int32_t current = 0;
    ColorTable global;
    bool usingGlobal = false;
    KelSchema schema;
    int32_t groupId = -1;
};
