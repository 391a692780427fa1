// Checks of the drill-hole tables, reported as HTML lines.
#include "gisdata/KelGISDataSet.h"

#include "gisdata/KelDrillHoleTrace.h"
#include "gisdata/KelGISData.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <map>

namespace {

const char* const kSeparator = "<br><br>___________________________________________________________<br>";

std::string vNumber(double value)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}


// Data texts (hole names, column names, database messages) as HTML text.
std::string vHtml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

// Runs the query and hands each row to the reader; a failure becomes an error line.
std::string vEachRow(KelGISData* table, const std::string& sql, const std::function<void(KelSqlResult&)>& read)
{
    try {
        auto result = table->getSqlDriver()->query(sql);
        while (result && !result->empty())
            read(*result);
        return std::string();
    } catch (const std::exception& failure) {
        return "Error: the check of table " + vHtml(table->getTableName()) + " failed: " + vHtml(failure.what()) +
               "<br>";
    }
}

} // namespace

std::string KelGISDataSet::validateFixedTables()
{
    setProgressTitle("Validating Data...");
    setProgressText("Duplicate Holes");
    setProgressValue(0);
    std::string body;
    const std::string duplicates = validateDuplicateHoles();
    if (!duplicates.empty())
        body += std::string(kSeparator) + "<H2>Validation report for holes duplication </H2><br>" + duplicates + "<br>";
    const int32_t count = size();
    for (int32_t i = 0; i < count && i < size(); ++i) {
        const std::string name = getNameByIndex(i);
        setProgressText(name);
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000));
        const int32_t type = getDataType(name);
        if (type < DATA_FIXED_MIN || type > DATA_FIXED_MAX)
            continue;
        const std::string report = validateTable(name, type, false);
        if (!report.empty())
            body += std::string(kSeparator) + "<H2> Validation report for table " + vHtml(name) + "</H2><br>" + report;
    }
    setProgressText("Deviations");
    setProgressValue(0);
    const std::string deviation = validateDeviation();
    if (!deviation.empty())
        body += std::string(kSeparator) + "<H2>Validation report for table Deviation </H2><br>" + deviation + "<br>";
    if (body.empty())
        body = "No Error Found";
    return "<H1> Report Validation </H1> <br>" + body;
}

std::string KelGISDataSet::validateTable(std::string name, int32_t dataType, bool checkGaps)
{
    KelGISData* table = getTable(name);
    if (!table)
        return "Error: the table " + vHtml(name) + " cannot be read<br>";
    std::string report;
    auto section = [&report](const std::string& heading, const std::string& text, const std::string& tail) {
        if (!text.empty())
            report += heading + text + tail;
    };
    const int32_t kind = table->findType();
    if (kind == KelGISData::TYPE_INTERVAL) {
        section("<H3> Overlaps Validation: </H3><br>", validateOverlaps(table, dataType), "");
        section("<H3> From-To Validation: </H3><br>", validateFromTo(table), "");
        if (checkGaps)
            section("<H3> Gaps Validation: </H3><br>", validateGaps(table, dataType), "");
    } else if (kind == KelGISData::TYPE_DEPTH) {
        section("<H3>Duplicate Values</H3> <br>", validateDuplicateDepths(table), "");
    }
    section("<H3> Negative values Validation: </H3><br>", validateValues(table, dataType), "<br>");
    if (kind != KelGISData::TYPE_POINT)
        section("<br> <H3> Matching Hole Validation: </H3><br>", validateHoleOrphans(table, dataType), "");
    return report;
}

std::string KelGISDataSet::validateOverlaps(KelGISData* table, int32_t dataType)
{
    const std::string T = table->getTableName();
    std::string sql = "SELECT t1.HoleName, t1.FromDepth, t1.ToDepth FROM " + T + " t1 INNER JOIN " + T +
                      " t2  ON ((t2.FromDepth > t1.FromDepth AND t2.FromDepth < t1.ToDepth) OR (t2.ToDepth < "
                      "t1.ToDepth AND t2.ToDepth > t1.FromDepth)) AND t1.HoleName = t2.HoleName";
    if (dataType == DATA_LITHOLOGY)
        sql += " AND t1.Level = t2.Level";
    std::string lines;
    const std::string error = vEachRow(table, sql, [&](KelSqlResult& row) {
        const std::string hole = row.fetchString();
        const double from = row.fetchDouble();
        const double to = row.fetchDouble();
        lines += "Overlaps Found at Hole " + vHtml(hole) + " From " + vNumber(from) + " To " + vNumber(to) + "<br>";
    });
    return lines + error;
}

std::string KelGISDataSet::validateGaps(KelGISData* table, int32_t dataType)
{
    const bool levels = dataType == DATA_LITHOLOGY;
    const std::string sql = "SELECT HoleName, FromDepth, ToDepth" + std::string(levels ? ", Level" : "") + " FROM " +
                            table->getTableName() + " ORDER BY HoleName, " + (levels ? "Level, " : "") + "FromDepth";
    struct Record {
        std::string hole;
        double from, to;
        int32_t level;
    };
    std::vector<Record> records;
    const std::string error = vEachRow(table, sql, [&](KelSqlResult& row) {
        Record record;
        record.hole = row.fetchString();
        record.from = row.fetchDouble();
        record.to = row.fetchDouble();
        record.level = levels ? row.fetchLong() : 0;
        records.push_back(record);
    });
    std::string lines;
    for (size_t i = 1; i < records.size(); ++i) {
        const Record& before = records[i - 1];
        const Record& now = records[i];
        if (now.hole == before.hole && now.level == before.level && now.from > before.to)
            lines += "Gap Found at Hole " + vHtml(now.hole) + " between depths " + vNumber(before.to) + " and " +
                     vNumber(now.from) + "<br>";
    }
    return lines + error;
}

std::string KelGISDataSet::validateFromTo(KelGISData* table)
{
    std::string lines;
    const std::string error =
        vEachRow(table, "SELECT HoleName, FromDepth, ToDepth FROM " + table->getTableName() + " WHERE FromDepth >= ToDepth",
                 [&](KelSqlResult& row) {
                     const std::string hole = row.fetchString();
                     const double from = row.fetchDouble();
                     const double to = row.fetchDouble();
                     lines += "From >= to Found at Hole " + vHtml(hole) + " From " + vNumber(from) + " To " +
                              vNumber(to) + "<br>";
                 });
    return lines + error;
}

std::string KelGISDataSet::validateHoleOrphans(KelGISData* table, int32_t)
{
    if (table->getSchema().getIndex("HoleName", true) < 0)
        return std::string();
    KelGISData* collars = getTable(findNameFromDataType(DATA_COLLARS));
    if (!collars)
        return "Error: no collar table to match the holes of " + vHtml(table->getTableName()) + " against<br>";
    std::string lines;
    const std::string error = vEachRow(collars,
                                       "SELECT HoleName FROM " + table->getTableName() +
                                           " WHERE HoleName NOT IN  (SELECT HoleName FROM " + collars->getTableName() +
                                           ");",
                                       [&](KelSqlResult& row) { lines += "No Matching Hole: " + vHtml(row.fetchString()) + "<br>"; });
    return lines + error;
}

std::string KelGISDataSet::validateDuplicateDepths(KelGISData* table)
{
    std::string lines;
    const std::string error = vEachRow(
        table, "SELECT HoleName, Depth, COUNT(*) FROM " + table->getTableName() + " GROUP BY HoleName,Depth HAVING COUNT(*) > 1",
        [&](KelSqlResult& row) {
            const std::string hole = row.fetchString();
            const double depth = row.fetchDouble();
            const long long count = row.fetchLongLong();
            lines += "Duplicate value found for Hole " + vHtml(hole) + " At " + vNumber(depth) + " " +
                     std::to_string(count) + " Duplicates Found <br>";
        });
    return lines + error;
}

std::string KelGISDataSet::validateValues(KelGISData* table, int32_t dataType)
{
    const KelSchema schema = table->getSchema();
    if (schema.getIndex("HoleName", true) < 0)
        return std::string();
    const int32_t kind = table->findType();
    const std::string T = table->getTableName();
    std::string head;
    if (kind == KelGISData::TYPE_DEPTH)
        head = "SELECT HoleName, Depth FROM " + T;
    else if (kind == KelGISData::TYPE_INTERVAL)
        head = "SELECT HoleName, FromDepth, ToDepth FROM " + T;
    else if (kind == KelGISData::TYPE_POINT)
        head = "SELECT HoleName, x,y,z FROM " + T;
    else
        return std::string();
    std::string lines;
    for (int32_t i = 0; i < schema.size(); ++i) {
        const std::string field = schema.getName(i);
        if (field == "Dip")
            continue;
        if (!schema.getIsRemovable(i) || !schema.getDefaultValue(i).isNumber() || schema.getIsCalculated(i))
            continue;
        const std::string column = KelSqlDriver::quoteIdentifier(field);
        std::string sql = head + " WHERE " + column + " <0 AND " + column + " <> " +
                          KelGISData::sqlNumber(schema.getMissingValue(i));
        if (dataType == DATA_DEVIATIONS && field == "Azimuth")
            sql += " AND Azimuth <> -999";
        lines += vEachRow(table, sql, [&](KelSqlResult& row) {
            std::string line = "Warning : Negative Values found for variable " + vHtml(field) + ": " +
                               vHtml(row.fetchString());
            if (kind == KelGISData::TYPE_DEPTH) {
                line += " At " + vNumber(row.fetchDouble());
            } else if (kind == KelGISData::TYPE_INTERVAL) {
                const double from = row.fetchDouble();
                const double to = row.fetchDouble();
                line += " From " + vNumber(from) + " To " + vNumber(to);
            } else {
                const double x = row.fetchDouble();
                const double y = row.fetchDouble();
                const double z = row.fetchDouble();
                line += " At " + vNumber(x) + "," + vNumber(y) + "," + vNumber(z);
            }
            lines += line + "<br>";
        });
    }
    return lines;
}

std::string KelGISDataSet::validateDeviation()
{
    KelGISData* table = getTable(findNameFromDataType(DATA_DEVIATIONS));
    if (!table)
        return std::string();
    std::string lines;
    std::string hole;
    double depth = 0.0, azimuth = 0.0, dip = 0.0;
    const std::string error = vEachRow(
        table, "SELECT HoleName,Depth,Azimuth,Dip FROM " + table->getTableName() + " ORDER BY HoleName, Depth",
        [&](KelSqlResult& row) {
            const std::string nowHole = row.fetchString();
            const double nowDepth = row.fetchDouble();
            const double nowAzimuth = row.fetchDouble();
            const double nowDip = row.fetchDouble();
            if (nowHole == hole) {
                double dAz = std::abs(nowAzimuth - azimuth);
                if (dAz > 180)
                    dAz = 360 - dAz;
                double dDip = std::abs(nowDip - dip);
                const double dDepth = nowDepth - depth;
                if (dDepth > 0) {
                    dAz /= dDepth;
                    dDip /= dDepth;
                }
                if (dAz > 1 || dDip > 1)
                    lines += "The deviation at hole " + vHtml(nowHole) + " between " + vNumber(depth) + " And " +
                             vNumber(nowDepth) + " is suspect <br>";
            }
            hole = nowHole;
            depth = nowDepth;
            azimuth = nowAzimuth;
            dip = nowDip;
        });
    return lines + error + validateDuplicateDepths(table);
}

std::string KelGISDataSet::validateDuplicateHoles()
{
    if (findIndexFromDataType(DATA_COLLARS) < 0)
        return std::string();
    const std::vector<std::string> holes = loadHoleNames();
    std::map<std::array<double, 6>, std::string> seen;
    KelDrillHoleTrace trace;
    std::string lines;
    for (size_t i = 0; i < holes.size(); ++i) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / holes.size() * 1000));
        setProgressText("Duplicate Holes... Press escape to cancel");
        loadTrace(holes[i], &trace, false);
        std::array<double, 6> key{};
        double azimuth = 0.0, dip = 0.0;
        const bool top = trace.findPosition(0.0, &key[0], &key[1], &key[2], &azimuth, &dip);
        const bool bottom = trace.findPosition(trace.getLength(), &key[3], &key[4], &key[5], &azimuth, &dip);
        if (top && bottom) {
            auto found = seen.find(key);
            if (found != seen.end())
                lines += "The hole \"" + vHtml(found->second) + "\" and \"" + vHtml(holes[i]) + "\" are the same.<br>";
            else
                seen.emplace(key, holes[i]);
        }
        if (getProgressStop())
            break;
    }
    setProgressStop(false);
    return lines;
}
