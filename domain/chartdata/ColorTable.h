#pragma once
#include "cad/CadSearchDict.h"
#include "intervalsets/IntervalTable.h"
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <cstdint>
#include <string>
#include <vector>

class SqlDatabase;

// A colour table of one of two kinds: by value intervals (an IntervalTable) or by
// dictionary (a CadSearchDict looking up the text of its dictionary field).
class ColorTable {
public:
    ColorTable();
    // With the flag, a default table: a dictionary table without entries.
    explicit ColorTable(bool defaultTable);

    bool isIntervalTable() const { return interval; }
    // Makes it an interval table with that table; true when the table changed.
    bool setIntervalTable(const IntervalTable& table);
    IntervalTable getIntervalTable() const { return intervalTable; }
    void setDictionary(const CadSearchDict& dictionary);
    CadSearchDict getDictionary() const { return dictionary; }
    void setDictionaryField(std::string field) { dictionaryField = std::move(field); }
    std::string getDictionaryField() const { return dictionaryField; }
    void setSchema(const KelSchema& newSchema);
    KelSchema getSchema() const { return schema; }
    void compileDictionary() { dictionary.compile(); }

    // Values in the order of the schema: -1 hidden, 0 nothing found, else the colour.
    int32_t searchColour(const std::vector<KelValue>& values);

    bool save(SqlDatabase* db, int32_t groupId) const;
    bool load(SqlDatabase* db, int32_t idx);

private:
    bool interval = false;
    IntervalTable intervalTable;
    CadSearchDict dictionary;
    std::string dictionaryField;
    KelSchema schema;
};
