#include "gisdata/KelGISDataTransferColumn.h"

#include "constants/TextHelpers.h"
#include "gisdata/KelGISData.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

const int32_t KelGISDataTransferColumn::TRANSFER_FIRST = 0;
const int32_t KelGISDataTransferColumn::TRANSFER_AVERAGE = 1;
const int32_t KelGISDataTransferColumn::TRANSFER_HIGHEST = 2;
const int32_t KelGISDataTransferColumn::TRANSFER_SUM = 3;
const int32_t KelGISDataTransferColumn::TRANSFER_MODE = 4;

namespace {

constexpr double kTransferTolerance = 1e-6;
const char* const kTransferNull = "<NULL>";

std::string transferColumnName(const std::string& table, const std::string& column)
{
    return table + "." + KelSqlDriver::quoteIdentifier(column);
}

// A key column matched within the tolerance (keys are full doubles), in a form an index
// on the column serves.
std::string transferKeyMatch(const std::string& column, double value)
{
    return column + " BETWEEN " + KelGISData::sqlNumber(value - kTransferTolerance) + " AND " +
           KelGISData::sqlNumber(value + kTransferTolerance);
}

bool transferAggregated(int32_t mode)
{
    return mode == KelGISDataTransferColumn::TRANSFER_AVERAGE || mode == KelGISDataTransferColumn::TRANSFER_HIGHEST ||
           mode == KelGISDataTransferColumn::TRANSFER_SUM;
}

} // namespace

bool KelGISDataTransferColumn::isTextColumn(const std::string& column) const
{
    const KelSchema schema = target->getSchema();
    const int32_t index = schema.getIndex(column, true);
    return index >= 0 && schema.getDefaultValue(index).getType() == 4;
}

std::string KelGISDataTransferColumn::getConcatTransferValue(std::string values, int32_t mode)
{
    std::vector<std::string> pieces;
    splitByDelimiter(values, &pieces, ",", true);
    if (pieces.empty())
        return std::string();
    if (mode == TRANSFER_FIRST)
        return pieces.front();
    std::sort(pieces.begin(), pieces.end());
    std::string best = pieces.front();
    size_t bestRun = 0;
    for (size_t i = 0; i < pieces.size();) {
        size_t j = i;
        while (j < pieces.size() && pieces[j] == pieces[i])
            ++j;
        if (j - i > bestRun) {
            bestRun = j - i;
            best = pieces[i];
        }
        i = j;
    }
    return best;
}

bool KelGISDataTransferColumn::transferColumn(KelGISData* newTarget, KelGISData* source,
                                              std::vector<std::string> columns, std::vector<int32_t> modes)
{
    if (columns.empty())
        return true;
    if (!newTarget || !source || modes.size() < columns.size())
        return false;
    const KelSchema schema = newTarget->getSchema();
    for (size_t i = 0; i < columns.size(); ++i) {
        const int32_t field = schema.getIndex(columns[i], true);
        if (field < 0 || schema.getIsCalculated(field) || modes[i] < TRANSFER_FIRST || modes[i] > TRANSFER_MODE)
            return false;
    }
    target = newTarget;
    target->setProgressTitle("Copying column data...");
    targetKind = target->getTableType();
    const int32_t sourceKind = source->getTableType();
    auto driver = target->getSqlDriver();
    target->begin();
    try {
        if (targetKind == KelGISData::TYPE_INTERVAL && sourceKind == KelGISData::TYPE_DEPTH)
            transferIntervalDepth(source, columns, modes);
        else if (targetKind == KelGISData::TYPE_INTERVAL && sourceKind == KelGISData::TYPE_INTERVAL)
            transferIntervalInterval(source, columns, modes);
        else if (targetKind == KelGISData::TYPE_DEPTH && sourceKind == KelGISData::TYPE_INTERVAL)
            transferDepthInterval(source, columns, modes);
        else if (targetKind == KelGISData::TYPE_DEPTH && sourceKind == KelGISData::TYPE_DEPTH)
            transferDepthDepth(source, columns, modes);
        else if (targetKind == KelGISData::TYPE_POINT && sourceKind == KelGISData::TYPE_POINT)
            transferPointPoint(source, columns);
    } catch (const std::exception&) {
        try {
            driver->execute("ROLLBACK;");
        } catch (const std::exception&) {
        }
        return false;
    }
    target->commit();
    return true;
}

std::string KelGISDataTransferColumn::transferQueryAggregate(KelGISData* source, const std::vector<std::string>& columns,
                                                             const std::vector<int32_t>& modes)
{
    const std::string S = source->getTableName();
    std::string list;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i)
            list += ",";
        const std::string column = transferColumnName(S, columns[i]);
        if (isTextColumn(columns[i]) || modes[i] == TRANSFER_FIRST || modes[i] == TRANSFER_MODE)
            list += " GROUP_CONCAT(" + column + ")";
        else if (modes[i] == TRANSFER_AVERAGE)
            list += " AVG(" + column + ")";
        else if (modes[i] == TRANSFER_HIGHEST)
            list += " MAX(" + column + ")";
        else
            list += " SUM(" + column + ")";
    }
    return list;
}

void KelGISDataTransferColumn::transferIntervalDepth(KelGISData* source, const std::vector<std::string>& columns,
                                                     const std::vector<int32_t>& modes)
{
    const std::string T = target->getTableName();
    const std::string S = source->getTableName();
    transferInsertResult("SELECT " + T + ".HoleName, " + T + ".FromDepth," + T + ".ToDepth, " +
                             transferQueryAggregate(source, columns, modes) + " FROM " + T + " INNER JOIN " + S +
                             " ON (" + T + ".HoleName =" + S + ".HoleName AND " + T + ".FromDepth <= " + S +
                             ".Depth AND " + T + ".ToDepth >= " + S + ".Depth) GROUP BY " + T + ".HoleName , " + T +
                             ".FromDepth , " + T + ".ToDepth",
                         columns, modes, 0);
}

void KelGISDataTransferColumn::transferDepthInterval(KelGISData* source, const std::vector<std::string>& columns,
                                                     const std::vector<int32_t>& modes)
{
    const std::string T = target->getTableName();
    const std::string S = source->getTableName();
    transferInsertResult("SELECT " + T + ".HoleName, " + T + ".Depth," + transferQueryAggregate(source, columns, modes) +
                             " FROM " + T + " INNER JOIN " + S + " ON (" + T + ".HoleName =" + S + ".HoleName AND " +
                             T + ".Depth >= " + S + ".FromDepth AND " + T + ".Depth <= " + S + ".ToDepth) GROUP BY " +
                             T + ".HoleName , " + T + ".Depth",
                         columns, modes, 0);
}

void KelGISDataTransferColumn::transferIntervalInterval(KelGISData* source, const std::vector<std::string>& columns,
                                                        const std::vector<int32_t>& modes)
{
    const std::string T = target->getTableName();
    const std::string S = source->getTableName();
    const std::string middle = "((" + T + ".FromDepth +" + T + ".ToDepth)/2)";
    transferInsertResult("SELECT " + T + ".HoleName, " + T + ".FromDepth," + T + ".ToDepth," +
                             transferQueryAggregate(source, columns, modes) + " FROM " + T + " INNER JOIN " + S +
                             " ON (" + T + ".HoleName =" + S + ".HoleName AND " + S + ".FromDepth <= " + middle +
                             " AND " + S + ".ToDepth >= " + middle + ") GROUP BY " + T + ".HoleName , " + T +
                             ".FromDepth," + T + ".ToDepth",
                         columns, modes, 0);
}

void KelGISDataTransferColumn::transferDepthDepth(KelGISData* source, const std::vector<std::string>& columns,
                                                  const std::vector<int32_t>& modes)
{
    const std::string T = target->getTableName();
    const std::string S = source->getTableName();
    transferInsertResult("SELECT " + T + ".HoleName, " + T + ".Depth," + transferQueryAggregate(source, columns, modes) +
                             " FROM " + T + " INNER JOIN " + S + " ON (" + T + ".HoleName =" + S + ".HoleName AND " +
                             T + ".Depth = " + S + ".Depth)  GROUP BY " + T + ".HoleName , " + T + ".Depth",
                         columns, modes, 0);
}

void KelGISDataTransferColumn::transferPointPoint(KelGISData* source, const std::vector<std::string>& columns)
{
    const std::string T = target->getTableName();
    const std::string S = source->getTableName();
    std::string select = "SELECT " + T + ".x," + T + ".y," + T + ".z ";
    for (const std::string& column : columns)
        select += "," + transferColumnName(S, column);
    const std::string from = " FROM " + T + " INNER JOIN " + S + " ON (" + T + ".x =" + S + ".x AND " + T + ".y =" + S +
                             ".y AND " + T + ".z =" + S + ".z)";
    target->setProgressTitle("Transfering Data");
    target->setProgressText("Counting Element (1/3)");
    double count = 0;
    {
        auto result = target->getSqlDriver()->query("SELECT COUNT(*) " + from);
        if (result && !result->empty())
            count = result->fetchDouble();
    }
    transferInsertResult(select + from, columns, std::vector<int32_t>(columns.size(), TRANSFER_FIRST), count);
}

void KelGISDataTransferColumn::transferInsertResult(std::string statement, const std::vector<std::string>& columns,
                                                    const std::vector<int32_t>& modes, double count)
{
    auto driver = target->getSqlDriver();
    if (count == 0) {
        auto counted = driver->query("SELECT Count(*) FROM (" + statement + ")");
        if (counted && !counted->empty())
            count = counted->fetchDouble();
    }
    target->setProgressText("Transfering");
    auto result = driver->query(statement);
    target->setProgressText("Loading (2/3)");
    const std::string T = target->getTableName();
    std::vector<std::string> updates;
    double read = 0;
    while (result && !result->empty()) {
        std::string where;
        if (targetKind == KelGISData::TYPE_INTERVAL) {
            const std::string hole = result->fetchString();
            const double from = result->fetchDouble();
            const double to = result->fetchDouble();
            where = "HoleName = " + KelGISData::sqlText(hole) + " AND " + transferKeyMatch("FromDepth", from) +
                    " AND " + transferKeyMatch("ToDepth", to);
        } else if (targetKind == KelGISData::TYPE_DEPTH) {
            const std::string hole = result->fetchString();
            const double depth = result->fetchDouble();
            where = "HoleName = " + KelGISData::sqlText(hole) + " AND " + transferKeyMatch("Depth", depth);
        } else {
            const double x = result->fetchDouble();
            const double y = result->fetchDouble();
            const double z = result->fetchDouble();
            where = transferKeyMatch("x", x) + " AND " + transferKeyMatch("y", y) + " AND " + transferKeyMatch("z", z);
        }
        std::string sets;
        for (size_t i = 0; i < columns.size(); ++i) {
            // A group whose values are all NULL leaves the target's value as it is.
            const std::string cell = result->fetchString();
            if (cell == kTransferNull)
                continue;
            std::string value;
            if (!isTextColumn(columns[i]) && transferAggregated(modes[i]))
                value = KelGISData::sqlNumber(std::strtod(cell.c_str(), nullptr));
            else
                value = KelGISData::sqlText(getConcatTransferValue(cell, modes[i]));
            sets += (sets.empty() ? "" : ",") + KelSqlDriver::quoteIdentifier(columns[i]) + " = " + value;
        }
        if (!sets.empty())
            updates.push_back("UPDATE " + T + " SET " + sets + " WHERE " + where);
        ++read;
        if (count > 0)
            target->setProgressValue(static_cast<int32_t>(read / count * 1000));
    }
    result.reset();
    target->setProgressText("Updating (3/3)");
    for (size_t i = 0; i < updates.size(); ++i) {
        driver->execute(updates[i]);
        if (count > 0)
            target->setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000));
    }
}
