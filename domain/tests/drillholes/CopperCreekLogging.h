#pragma once
// The Copper Creek drill holes written into the logging tables of a project, row by row,
// one transaction per table: collar length from the deepest depth of any file, collar
// direction from the shallowest survey station.
#include "DrillHoleTestSupport.h"
#include "sql/KelSqlDriver.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kel::drillholes::test {

using Rows = std::vector<std::vector<std::string>>;
using Given = std::vector<std::pair<const char*, KelValue>>;

inline Rows readCsv(const std::string& name)
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/drillholes/copper_creek/" + name);
    Rows rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> cells;
        size_t at = 0;
        while (true) {
            const size_t next = line.find(',', at);
            cells.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
            if (next == std::string::npos)
                break;
            at = next + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

inline double number(const std::string& cell, double missing)
{
    return cell.empty() ? missing : std::stod(cell);
}

// A full row of the table: the defaults, with the named fields set.
inline std::vector<KelValue> rowOf(const KelSchema& schema, const std::vector<std::pair<const char*, KelValue>>& given)
{
    std::vector<KelValue> row;
    schema.getDefaultValues(&row);
    for (const auto& [name, value] : given)
        row[static_cast<size_t>(schema.getIndex(name, true))] = value;
    return row;
}

struct Loaded {
    int collars = 0, stations = 0, lithology = 0, assays = 0, refused = 0;
    std::vector<std::string> refusedKeys;
};

// One transaction per table; returns the rows accepted and refused.
template <typename Make>
inline void insertAll(KelGISData* table, const Rows& rows, Make make, int* accepted, int* refused,
               std::vector<std::string>* refusedKeys)
{
    const KelSchema schema = table->getSchema(false, false);
    table->getSqlDriver()->begin();
    for (const std::vector<std::string>& row : rows) {
        if (table->addLine(rowOf(schema, make(row)), schema)) {
            ++*accepted;
        } else {
            ++*refused;
            if (refusedKeys)
                refusedKeys->push_back(row[0] + " " + row[1] + "-" + row[2]);
        }
    }
    table->getSqlDriver()->commit();
}


inline Loaded loadCopperCreek(LoggingProject* p, int* otherRefusedOut)
{
    Loaded loaded;
        // The project's assay table, its variables taken from the assay file's header.
        KelSchema assay;
        assay.addField("HoleName", "", false, false, false, "", -1.0, 2, 6, 30, false);
        assay.addField("FromDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("ToDepth", 0.0, false, false, false, "", -1.0, 2, 6, false, 1.0);
        assay.addField("SampleNumber", "", false, false, false, "", -1.0, 2, 6, 30, false);
        for (const char* grade : {"Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm"})
            assay.addField(grade, 0.0, true, true, false, "", -1.0, 3, 8, false, 1.0);
        p->addGisTable(assay, "Assays", KelGISDataSet::DATA_ASSAYS, "DHD_ASSAYS");
        p->logger.createBaseTables();

        const Rows collars = readCsv("collar.csv");
        const Rows surveys = readCsv("survey.csv");
        const Rows lithology = readCsv("lithology.csv");
        const Rows assays = readCsv("assay.csv");
        std::map<std::string, double> deepest;
        std::map<std::string, std::pair<double, std::vector<std::string>>> shallowest;
        auto deeper = [&](const std::string& hole, double depth) {
            auto [it, fresh] = deepest.emplace(hole, depth);
            if (!fresh)
                it->second = std::max(it->second, depth);
        };
        for (const auto& r : surveys) {
            deeper(r[0], std::stod(r[1]));
            auto found = shallowest.find(r[0]);
            if (found == shallowest.end() || std::stod(r[1]) < found->second.first)
                shallowest[r[0]] = {std::stod(r[1]), r};
        }
        for (const auto& r : lithology)
            deeper(r[0], std::stod(r[2]));
        for (const auto& r : assays)
            deeper(r[0], std::stod(r[2]));

        int refusedOther = 0;
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_COLLARS), collars,
            [&](const std::vector<std::string>& r) {
                const auto station = shallowest.find(r[0]);
                const double azimuth = station == shallowest.end() ? 0.0 : std::stod(station->second.second[2]);
                const double dip = station == shallowest.end() ? -90.0 : std::stod(station->second.second[3]);
                return Given{{"HoleName", KelValue(r[0])},     {"X", KelValue(std::stod(r[1]))},
                             {"Y", KelValue(std::stod(r[2]))}, {"Z", KelValue(std::stod(r[3]))},
                             {"Azimuth", KelValue(azimuth)},   {"Dip", KelValue(dip)},
                             {"Length", KelValue(deepest[r[0]])}};
            },
            &loaded.collars, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_DEVIATIONS), surveys,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"Depth", KelValue(std::stod(r[1]))},
                             {"Azimuth", KelValue(std::stod(r[2]))},
                             {"Dip", KelValue(std::stod(r[3]))}};
            },
            &loaded.stations, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_LITHOLOGY), lithology,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"FromDepth", KelValue(std::stod(r[1]))},
                             {"ToDepth", KelValue(std::stod(r[2]))},
                             {"Summary", KelValue(r[4])},
                             {"Title", KelValue(r[3])}};
            },
            &loaded.lithology, &refusedOther, nullptr);
        insertAll(
            p->loggingTable(KelGISDataSet::DATA_ASSAYS), assays,
            [](const std::vector<std::string>& r) {
                return Given{{"HoleName", KelValue(r[0])},
                             {"FromDepth", KelValue(std::stod(r[1]))},
                             {"ToDepth", KelValue(std::stod(r[2]))},
                             {"Cu_pct", KelValue(number(r[3], -1.0))},
                             {"Mo_pct", KelValue(number(r[4], -1.0))},
                             {"Ag_ppm", KelValue(number(r[5], -1.0))},
                             {"Au_ppm", KelValue(number(r[6], -1.0))}};
            },
            &loaded.assays, &loaded.refused, &loaded.refusedKeys);
    *otherRefusedOut = refusedOther;
    p->loggedHoles.updateInfo();
    return loaded;
}

} // namespace kel::drillholes::test
