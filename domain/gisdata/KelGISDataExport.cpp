// Export of a GIS table through its template, and its view in the flat editor.
#include "gisdata/KelGISData.h"

#include "gisdata/KelDrillHoleTrace.h"
#include "gisdata/KelGISDataSet.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "templates/KelFlatEditor.h"
#include "templates/KelUserFlatFile.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// The true dip direction and dip of a plane measured on core (beta and alpha angles,
// degrees) in a hole of the given azimuth and dip; with topLine, beta is measured from
// the top line of the core.
void structureOrientation(double beta, double alpha, double azimuth, double dip, bool topLine, double* direction,
                          double* planeDip)
{
    const double rad = 0.017453292519943;
    const double deg = 57.29577951308329;
    const double b = (topLine ? beta + 180.0 : beta) * rad;
    const double a = (90.0 - alpha) * rad;
    const double t = (90.0 + dip) * rad;
    const double zr = azimuth * rad;
    const double d = std::sin(t) * std::cos(a) + std::cos(t) * std::cos(b) * std::sin(a);
    const double f = std::cos(zr) * d - std::sin(zr) * std::sin(b) * std::sin(a);
    const double h = std::cos(zr) * std::sin(b) * std::sin(a) + std::sin(zr) * d;
    double o = std::fabs(std::atan(h / f)) * deg;
    if (f > 0 && h >= 0)
        o = o + 180.0;
    else if (f < 0 && h >= 0)
        o = 360.0 - o;
    else if (h < 0 && f >= 0)
        o = 180.0 - o;
    const double cosine = std::cos(t) * std::cos(a) - std::sin(t) * std::cos(b) * std::sin(a);
    const double l = std::acos(std::max(-1.0, std::min(1.0, cosine))) * deg;
    if (l > 90.0)
        o = o + 180.0 > 360.0 ? o - 180.0 : o + 180.0;
    *direction = o;
    *planeDip = l > 90.0 ? 180.0 - l : l;
}

} // namespace

void KelGISData::exportTable(std::string, int32_t, std::string condition)
{
    setProgressValue(0);
    if (!exportKuff)
        return;
    if (!condition.empty() && !isSingleFragment(condition))
        return;
    const int32_t total = size("");
    std::string sql = sqlSelectAll("");
    if (!condition.empty())
        sql += " WHERE " + condition;
    sql += ";";
    std::unique_ptr<KelSqlResult> result;
    try {
        result = m_sqlDriver->query(sql);
    } catch (const std::exception&) {
        return;
    }
    if (!exportKuff->openForWriting())
        return;
    const bool oriented = isOrientedStructureTable();
    KelGISDataSet* set = KelGISDataSet::getMaster(nullptr);
    int32_t j = 0;
    bool stopped = false;
    while (!stopped && result && !result->empty()) {
        if (total > 0) {
            setProgressValue(static_cast<int32_t>(static_cast<double>(j) / total * 1000));
            setProgressText(std::to_string(static_cast<int32_t>(static_cast<double>(j) / total * 100)) + "%");
        }
        stopped = getProgressStop();
        std::vector<KelValue> fetched(static_cast<size_t>(m_schema.size()));
        std::vector<double> numbers;
        double depth = -1, alpha = -1, beta = -1, from = 0, to = 0;
        std::string hole;
        for (int32_t i = 0; i < m_schema.size(); ++i) {
            if (m_schema.getIsCalculated(i))
                continue;
            const std::string name = m_schema.getName(i);
            KelValue& value = fetched[static_cast<size_t>(i)];
            switch (m_schema.getDefaultValue(i).getType()) {
            case 3: {
                const double number = result->fetchDouble();
                value = KelValue(number);
                if (name == "Depth")
                    depth = number;
                else if (name == "FromDepth")
                    from = number;
                else if (name == "ToDepth")
                    to = number;
                else if (name == "Alpha")
                    alpha = number;
                else if (name == "Beta")
                    beta = number;
                break;
            }
            case 4:
                value = KelValue(result->fetchString());
                if (name == "HoleName")
                    hole = value.getString();
                break;
            case 5:
                value = KelValue(result->fetchLongLong());
                break;
            default:
                value = KelValue(result->fetchLong());
                break;
            }
            numbers.push_back(value.getNumber());
        }
        std::vector<double> computed;
        computeValue(numbers, &computed, from, to);
        size_t next = 0;
        for (int32_t i = 0; i < m_schema.size(); ++i) {
            if (m_schema.getIsCalculated(i)) {
                exportKuff->putDouble(next < computed.size() ? computed[next] : m_schema.getMissingValue(i));
                ++next;
                continue;
            }
            const KelValue& value = fetched[static_cast<size_t>(i)];
            switch (value.getType()) {
            case 3: exportKuff->putDouble(value.getNumber()); break;
            case 4: exportKuff->putString(value.getString().c_str()); break;
            case 5: break;
            default: exportKuff->putLong(static_cast<int32_t>(value.getNumber())); break;
            }
        }
        if (oriented) {
            double direction = -1, dip = -1;
            if (alpha != -1 && beta != -1 && depth != -1 && set) {
                KelDrillHoleTrace trace;
                set->loadTrace(hole, &trace, true);
                double x = 0, y = 0, z = 0, holeAzimuth = 0, holeDip = 0;
                if (trace.findPosition(depth, &x, &y, &z, &holeAzimuth, &holeDip))
                    structureOrientation(beta, alpha, holeAzimuth, holeDip, set->isUseStructureTopLine(), &direction,
                                         &dip);
            }
            exportKuff->putDouble(direction);
            exportKuff->putDouble(dip);
        }
        exportKuff->writeLine();
        ++j;
    }
    exportKuff->close();
}

void KelGISData::view(std::map<std::string, KelDrillHoleTrace>& traces)
{
    const int32_t kind = findType();
    std::vector<std::string> names;
    std::vector<int32_t> types;
    auto typeOf = [this](int32_t i) {
        switch (m_schema.getDefaultValue(i).getType()) {
        case 3: return 3;
        case 2: return 2;
        default: return 1;
        }
    };
    for (int32_t i = 0; i < m_schema.size(); ++i)
        if (!m_schema.getIsRemovable(i)) {
            names.push_back(m_schema.getName(i));
            types.push_back(typeOf(i));
        }
    if (!traces.empty()) {
        std::vector<std::string> coordinates;
        if (kind == TYPE_INTERVAL)
            coordinates = {"Start Easting (X)", "Start Northing (Y)", "Start Elevation (Z)",
                           "End Easting (X)",   "End Northing (Y)",   "End Elevation (Z)"};
        else if (kind == TYPE_DEPTH || kind == TYPE_POINT)
            coordinates = {"Easting (X)", "Northing (Y)", "Elevation (z)"};
        for (const std::string& name : coordinates) {
            names.push_back(name);
            types.push_back(3);
        }
    } else {
        traces[std::string()] = KelDrillHoleTrace();
    }
    for (int32_t i = 0; i < m_schema.size(); ++i)
        if (m_schema.getIsRemovable(i)) {
            names.push_back(m_schema.getName(i));
            types.push_back(typeOf(i));
        }
    KelFlatEditor editor(m_tableName, names.data(), types.data(), static_cast<int32_t>(names.size()));
    writeData(&editor, kind, traces);
    editor.view();
}

void KelGISData::writeData(KelFlatEditor* editor, int32_t kind, std::map<std::string, KelDrillHoleTrace>& traces)
{
    auto put = [editor](const KelSchema& schema, int32_t i, const KelValue& value) {
        switch (schema.getDefaultValue(i).getType()) {
        case 3: editor->putDouble(value.getNumber()); break;
        case 2: editor->putLong(static_cast<int32_t>(value.getNumber())); break;
        default: editor->putString(value.getString().c_str()); break;
        }
    };
    int32_t entry = 0;
    const double entries = static_cast<double>(traces.size());
    for (auto& [hole, trace] : traces) {
        setProgressText(hole);
        setProgressValue(static_cast<int32_t>(entry / entries * 1000));
        ++entry;
        resetIterator(hole, "", true, "");
        int32_t idx = 0;
        std::vector<KelValue> row;
        while (getNext(&idx, &row)) {
            double first = 0, second = 0, px = 0, py = 0, pz = 0;
            for (int32_t i = 0; i < m_schema.size() && static_cast<size_t>(i) < row.size(); ++i) {
                if (m_schema.getIsRemovable(i))
                    continue;
                const std::string name = m_schema.getName(i);
                const KelValue& value = row[static_cast<size_t>(i)];
                if (m_schema.getDefaultValue(i).getType() == 3) {
                    if (name == "FromDepth" || name == "Depth")
                        first = value.getNumber();
                    else if (name == "ToDepth")
                        second = value.getNumber();
                    else if (name == "x")
                        px = value.getNumber();
                    else if (name == "y")
                        py = value.getNumber();
                    else if (name == "z")
                        pz = value.getNumber();
                }
                put(m_schema, i, value);
            }
            if (!hole.empty()) {
                auto position = [&](double depth) {
                    double x = 0, y = 0, z = 0, azimuth = 0, dip = 0;
                    trace.findPosition(depth, &x, &y, &z, &azimuth, &dip);
                    editor->putDouble(x);
                    editor->putDouble(y);
                    editor->putDouble(z);
                };
                if (kind == TYPE_INTERVAL || kind == TYPE_DEPTH)
                    position(first);
                if (kind == TYPE_INTERVAL)
                    position(second);
                if (kind == TYPE_POINT) {
                    editor->putDouble(px);
                    editor->putDouble(py);
                    editor->putDouble(pz);
                }
            }
            for (int32_t i = 0; i < m_schema.size() && static_cast<size_t>(i) < row.size(); ++i)
                if (m_schema.getIsRemovable(i))
                    put(m_schema, i, row[static_cast<size_t>(i)]);
            editor->writeLine();
        }
        closeIterator();
    }
}
