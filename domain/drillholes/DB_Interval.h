#pragma once
#include "objects/KelValue.h"

#include <cstdint>
#include <string>
#include <vector>

class KelGISData;

// One interval or depth row of a hole: a row of a GIS table (kind TYPE_GIS) or a
// mineralized interval of the current interval set (kind TYPE_MINERALIZED).
class DB_Interval {
public:
    static const int32_t TYPE_ASSAYS;
    static const int32_t TYPE_LITHO;
    static const int32_t TYPE_RQD;
    static const int32_t TYPE_PICTURE;
    static const int32_t TYPE_MINERALIZED;
    static const int32_t TYPE_GIS;

    DB_Interval() = default;

    void getInterval(double* from, double* to) const;
    int32_t getKey() const { return key; }
    int32_t getHoleKey() const { return holeKey; }
    int32_t getLevel() const { return level; }
    std::string getString() const { return text; }
    std::vector<double>& getValues() { return values; }
    const std::vector<KelValue>& getKelValues() const { return kelValues; }
    // values[index], else the number of kelValues[index], else -1.0.
    double getValue(long index) const;
    void setValue(long index, double value);
    // The value of a named column of the interval's row in the project table of that name.
    KelValue getValue(std::string table, std::string field);
    std::string getGISKey();
    std::string getHoleName();
    // A colour 0x00BBGGRR, or a negative value when none applies.
    long getColor(long tableIndex, long colour, bool useZone, KelGISData* gis);

    int32_t key = -1;
    int32_t holeKey = -1;
    int32_t kind = 0;
    double from = 0.0;
    double to = 0.0;
    std::vector<double> values;
    std::string text;
    int32_t level = 0;
    std::string gisTable;
    std::vector<KelValue> kelValues;
};
