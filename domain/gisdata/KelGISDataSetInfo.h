#pragma once
#include "sets/KelSetInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// The catalogue row of one GIS table: display name, comment, key, SQL table name, show,
// creation time, display, kind, row count, data type, tick marks, rendering and
// transparency, in the column order of the set table.
class KelGISDataSetInfo : public KelSetInfo {
public:
    KelGISDataSetInfo();
    KelGISDataSetInfo(const KelGISDataSetInfo& other) = default;
    KelGISDataSetInfo& operator=(const KelGISDataSetInfo& other) = default;
    ~KelGISDataSetInfo() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;

    // Thirteen values; the creation time as its low 32 bits.
    void getValues(std::vector<KelValue>* values) override;
    // A value of another kind than its column's leaves its field unchanged.
    void setValues(std::vector<KelValue> values) override;
    virtual void createSchema();

    std::string m_tableName;
    int32_t DataType = 50;
    bool displayThickmarks = false;
};
