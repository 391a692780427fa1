// Work of the GIS data set on several of its tables: computed survey rows, staging tables
// and column transfer.
#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelDrillHoleTrace.h"
#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataTransferColumn.h"
#include "sql/KelSqlDriver.h"

#include <exception>
#include <map>

namespace {

constexpr double kComputedDepthTolerance = 1e-6;

struct CollarColumns {
    int32_t hole, x, y, z, azimuth, dip, length;
};

struct SurveyColumns {
    int32_t hole, azimuth, dip, depth;
};

double numberAt(const std::vector<KelValue>& values, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)].getNumber()
                                                                      : 0.0;
}

std::string textAt(const std::vector<KelValue>& values, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)].getString()
                                                                      : std::string();
}

} // namespace

bool KelGISDataSet::regenerateComputedDeviation()
{
    KelGISData* collars = getTable(findNameFromDataType(DATA_COLLARS));
    KelGISData* surveys = getTable(findNameFromDataType(DATA_DEVIATIONS));
    if (!collars || !surveys)
        return false;
    const KelSchema cs = collars->getSchema();
    const KelSchema ss = surveys->getSchema();
    const CollarColumns c{cs.getIndex("HoleName", false), cs.getIndex("x", false),       cs.getIndex("y", false),
                          cs.getIndex("z", false),        cs.getIndex("Azimuth", false), cs.getIndex("Dip", false),
                          cs.getIndex("Length", false)};
    const SurveyColumns s{ss.getIndex("HoleName", false), ss.getIndex("Azimuth", false), ss.getIndex("Dip", false),
                          ss.getIndex("Depth", false)};
    if (c.hole < 0 || c.x < 0 || c.y < 0 || c.z < 0 || c.azimuth < 0 || c.dip < 0 || c.length < 0 || s.hole < 0 ||
        s.azimuth < 0 || s.dip < 0 || s.depth < 0)
        return false;
    for (const char* column : {"X", "Y", "Z", "Computed"})
        if (ss.getIndex(column, false) < 0)
            return false;

    auto driver = surveys->getSqlDriver();
    const std::string table = surveys->getTableName();
    surveys->begin();
    try {
        driver->execute("DELETE FROM " + table + " WHERE Computed = 1;");

        std::map<std::string, KelDrillHoleTrace> traces;
        KelDrillHoleSurvey station;
        std::vector<KelValue> row;
        int32_t idx = 0;
        collars->resetIterator("", "", true, "");
        while (collars->getNext(&idx, &row)) {
            station.setCoordinates(numberAt(row, c.x), numberAt(row, c.y), numberAt(row, c.z));
            station.setSurvey(0.0, numberAt(row, c.azimuth), numberAt(row, c.dip));
            KelDrillHoleTrace trace;
            const std::string hole = textAt(row, c.hole);
            trace.setDrillHole(hole, numberAt(row, c.length));
            trace.add(station);
            traces[hole] = trace;
        }
        surveys->resetIterator("", "", true, "");
        while (surveys->getNext(&idx, &row)) {
            station.setSurvey(numberAt(row, s.depth), numberAt(row, s.azimuth), numberAt(row, s.dip));
            traces[textAt(row, s.hole)].add(station);
        }

        for (const auto& [hole, measured] : traces) {
            KelDrillHoleTrace trace = measured;
            trace.interpolate(3.048, false);
            trace.reset();
            KelDrillHoleSurvey point;
            bool created = false;
            const std::string name = KelGISData::sqlText(hole);
            while (trace.getNext(&point, &created)) {
                const std::string x = KelGISData::sqlNumber(point.getX());
                const std::string y = KelGISData::sqlNumber(point.getY());
                const std::string z = KelGISData::sqlNumber(point.getZ());
                if (created) {
                    driver->execute("INSERT INTO " + table + " (X,Y,Z,Azimuth,Dip,Depth,Computed,HoleName) VALUES (" +
                                    x + "," + y + "," + z + "," + KelGISData::sqlNumber(point.getAzimuth()) + "," +
                                    KelGISData::sqlNumber(point.getDip()) + "," +
                                    KelGISData::sqlNumber(point.getDepth()) + ",1," + name + ");");
                } else {
                    const double depth = point.getDepth();
                    driver->execute("UPDATE " + table + " SET X = " + x + ", Y = " + y + ", Z = " + z +
                                    " WHERE HoleName = " + name + " AND Depth BETWEEN " +
                                    KelGISData::sqlNumber(depth - kComputedDepthTolerance) + " AND " +
                                    KelGISData::sqlNumber(depth + kComputedDepthTolerance));
                }
            }
        }
    } catch (const std::exception&) {
        surveys->closeIterator();
        collars->closeIterator();
        try {
            driver->execute("ROLLBACK;");
        } catch (const std::exception&) {
        }
        return false;
    }
    surveys->commit();
    return true;
}

void KelGISDataSet::transferTempToMain()
{
    for (int32_t i = 0; i < size(); ++i) {
        KelGISData* table = getTable(i);
        if (!table)
            continue;
        const std::string name = table->getTableName();
        if (name.compare(0, 5, "temp_") != 0)
            continue;
        const std::string finalName = name.substr(5);
        if (table->renameTable(finalName))
            table->setTableName(finalName, true);
    }
}

bool KelGISDataSet::transferColumn(std::string targetName, std::string sourceName, std::vector<std::string> columns,
                                   std::vector<int32_t> modes)
{
    KelGISData* target = getTable(std::move(targetName));
    KelGISData* source = getTable(std::move(sourceName));
    if (!target || !source)
        return false;
    KelGISDataTransferColumn transfer;
    return transfer.transferColumn(target, source, std::move(columns), std::move(modes));
}
