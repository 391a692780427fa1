#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BlockSqlText.h"
#include "sets/GuiMessage.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cmath>
#include <exception>

using kel::blockmodel::blockSqlLiteral;
using kel::blockmodel::sqlNumber15;

std::string KelBlocksModel::fieldLiteral(const KelValue& value, int32_t field) const
{
    std::string text;
    if (blockSqlLiteral(value, &text))
        return text;
    return sqlNumber15(m_schema.getMissingValue(field));
}

void KelBlocksModel::setValue(const int32_t& field, const KelValue& value)
{
    singleValues.clear();
    if (inRam) {
        const int32_t p = ramIndexOf(field);
        if (p > 0 && ramCursor != ramBlocks.end())
            ramCursor->second[static_cast<size_t>(p - 1)] = value.getNumber();
        return;
    }
    runStatement("UPDATE " + m_tableName + " SET [" + m_schema.getName(field) + "] =" +
                 fieldLiteral(value, field) + " WHERE " + columnNames[0] + "=" +
                 std::to_string(currentSuperIndex));
    keepCurrentRow(m_schema.getName(field), value);
}

void KelBlocksModel::keepCurrentRow(const std::string& name, const KelValue& value)
{
    // The current block's read values follow the write.
    for (size_t j = 1; j < columnNames.size() && j < rowValues.size(); ++j)
        if (columnNames[j] == name) {
            KelValue stored = value;
            if (value.getType() == 0)
                stored = missingValues[j];
            else if (value.isDouble() && std::isnan(value.getNumber()))
                stored = KelValue(-1.0);
            rowValues[j] = stored;
        }
}

void KelBlocksModel::setValue(long long superIndex, const std::string& name, const KelValue& value)
{
    singleValues.clear();
    runStatement("UPDATE " + m_tableName + " SET [" + name + "] =" +
                 fieldLiteral(value, m_schema.getIndex(name, true)) + " WHERE " + columnNames[0] + "=" +
                 std::to_string(superIndex));
}

void KelBlocksModel::setValues(const std::vector<std::string>& names, const std::vector<KelValue>& values)
{
    singleValues.clear();
    if (names.empty() || values.size() < names.size())
        return;
    std::string sql = "UPDATE " + m_tableName + " SET ";
    for (size_t i = 0; i < names.size(); ++i) {
        if (i)
            sql += ",";
        sql += "[" + names[i] + "] = " + fieldLiteral(values[i], m_schema.getIndex(names[i], true));
    }
    runStatement(sql + " WHERE " + columnNames[0] + "=" + std::to_string(currentSuperIndex));
    for (size_t i = 0; i < names.size(); ++i)
        keepCurrentRow(names[i], values[i]);
}

void KelBlocksModel::setValueToAll(const int32_t& field, const KelValue& value)
{
    singleValues.clear();
    runStatement("UPDATE " + m_tableName + " SET [" + m_schema.getName(field) + "]=" +
                 fieldLiteral(value, field));
}

void KelBlocksModel::clearValues()
{
    std::string sql = "UPDATE " + m_tableName + " SET ";
    for (size_t j = 1; j < columnNames.size(); ++j) {
        if (j > 1)
            sql += ",";
        std::string text;
        if (!blockSqlLiteral(defaultValues[j], &text))
            blockSqlLiteral(missingValues[j], &text);
        sql += "[" + columnNames[j] + "] =" + text;
    }
    runStatement(sql);
}

std::vector<double> KelBlocksModel::computeValueByPosition(int32_t ix, int32_t iy, int32_t iz)
{
    return computeValueByPosition(grid.getKeyIndex(ix, iy, iz));
}

std::vector<double> KelBlocksModel::computeValueByPosition(long long superIndex)
{
    const std::vector<KelSchema::field> fields = m_schema.getFields();
    std::vector<KelValue> stored;
    for (const KelSchema::field& f : fields)
        if (!f.isCalculated)
            stored.push_back(f.defaultValue);
    if (!stored.empty())
        stored[0] = KelValue(superIndex);
    std::vector<double> calculated;
    bool anyCalculated = false;
    for (const KelSchema::field& f : fields)
        anyCalculated = anyCalculated || f.isCalculated;
    if (anyCalculated)
        calculated = computeValue(stored);
    std::vector<double> out;
    size_t nextStored = 0;
    size_t nextCalculated = 0;
    for (const KelSchema::field& f : fields) {
        if (f.isCalculated) {
            out.push_back(nextCalculated < calculated.size() ? calculated[nextCalculated] : 0.0);
            ++nextCalculated;
            continue;
        }
        const KelValue& v = stored[nextStored++];
        if (v.isString())
            out.push_back(static_cast<double>(v.getStringValue().size()));
        else if (v.getType() == 0)
            out.push_back(0.0);
        else
            out.push_back(v.getNumber());
    }
    return out;
}

int32_t KelBlocksModel::ramIndexOf(int32_t field) const
{
    if (field < 0 || field >= m_schema.size())
        return -1;
    const std::string name = m_schema.getName(field);
    for (int32_t i = 0; i < ramSchema.size(); ++i)
        if (ramSchema.getName(i) == name)
            return i;
    return -1;
}

bool KelBlocksModel::loadToRam(bool forClassification)
{
    const std::vector<KelSchema::field> fields = m_schema.getFields();
    std::vector<KelSchema::field> chosen;
    for (size_t i = 1; i < fields.size(); ++i) {
        const KelSchema::field& f = fields[i];
        // Only numbers are cached: a text field would come back as a number.
        if (f.isCalculated || f.defaultValue.isString() || f.defaultValue.getType() == 0)
            continue;
        const bool classification = f.groupName.find("[Classification]") != std::string::npos;
        bool take = false;
        if (forClassification)
            take = f.isPredefined || classification || i == 2;
        else
            take = f.isPredefined || (!f.isFraction && f.isRemovable);
        if (take)
            chosen.push_back(f);
    }
    std::string sql = "SELECT " + columnNames[0];
    for (const KelSchema::field& f : chosen)
        sql += ",[" + f.name + "]";
    sql += " FROM " + m_tableName;
    std::map<long long, std::vector<double>> loaded;
    try {
        SqlQuery query(m_db);
        SqlResult result;
        query(sql, &result);
        while (!result.empty()) {
            const long long key = result.fetchLongLong();
            std::vector<double> values;
            values.reserve(chosen.size());
            for (const KelSchema::field& f : chosen)
                values.push_back(f.defaultValue.isDouble() ? result.fetchDouble()
                                                           : static_cast<double>(result.fetchLongLong()));
            loaded[key] = std::move(values);
        }
    } catch (const std::exception&) {
        return false;
    }
    for (auto& entry : loaded)
        ramBlocks[entry.first] = std::move(entry.second);
    ramSchema = KelSchema();
    ramSchema.addField(m_schema.getField(0));
    for (const KelSchema::field& f : chosen)
        ramSchema.addField(f);
    ramCursor = ramBlocks.end();
    inRam = true;
    return true;
}

void KelBlocksModel::clearRam()
{
    ramBlocks.clear();
    ramCursor = ramBlocks.end();
    inRam = false;
}

int32_t KelBlocksModel::saveToDisk()
{
    int32_t failed = 0;
    begin();
    for (const auto& entry : ramBlocks) {
        std::string sql = "UPDATE " + m_tableName + " SET ";
        for (int32_t i = 1; i < ramSchema.size(); ++i) {
            if (i > 1)
                sql += ",";
            sql += "[" + ramSchema.getName(i) + "] =" +
                   sqlNumber15(entry.second[static_cast<size_t>(i - 1)]);
        }
        sql += " WHERE SuperIndex = " + std::to_string(entry.first) + ";";
        try {
            if (ramSchema.size() > 1)
                runStatement(sql);
        } catch (const std::exception&) {
            ++failed;
        }
    }
    commit();
    clearRam();
    if (failed > 0)
        GuiMessage::error("Error", std::to_string(failed) + " Blocks has failed to save correctly");
    return failed;
}

bool KelBlocksModel::getNextBlockRam(long long* superIndex)
{
    ramCursor = ramBlocks.upper_bound(currentSuperIndex);
    if (ramCursor == ramBlocks.end())
        return false;
    currentSuperIndex = ramCursor->first;
    if (superIndex)
        *superIndex = currentSuperIndex;
    return true;
}

bool KelBlocksModel::getBlockRam(const long long& superIndex)
{
    currentSuperIndex = superIndex;
    ramCursor = ramBlocks.find(superIndex);
    return ramCursor != ramBlocks.end();
}

double KelBlocksModel::getValueRam(int32_t field)
{
    const int32_t p = ramIndexOf(field);
    if (p > 0)
        return ramCursor == ramBlocks.end() ? -1.0 : ramCursor->second[static_cast<size_t>(p - 1)];
    if (p == 0)
        return static_cast<double>(currentSuperIndex);
    // Not cached: the block's row from the table.
    const long long key = ramCursor == ramBlocks.end() ? currentSuperIndex : ramCursor->first;
    return tableValueInRam(key, field);
}

double KelBlocksModel::tableValueInRam(long long superIndex, int32_t field)
{
    const long long keep = currentSuperIndex;
    inRam = false;
    double value = -1.0;
    try {
        value = getValue(superIndex, field);
    } catch (...) {
        inRam = true;
        throw;
    }
    inRam = true;
    currentSuperIndex = keep;
    return value;
}

double KelBlocksModel::getValueRam(const long long& superIndex, const int32_t& field)
{
    const int32_t p = ramIndexOf(field);
    if (p < 0)
        return tableValueInRam(superIndex, field);
    const auto found = ramBlocks.find(superIndex);
    if (found == ramBlocks.end())
        return -1.0;
    return p == 0 ? static_cast<double>(superIndex) : found->second[static_cast<size_t>(p - 1)];
}

void KelBlocksModel::insertValue()
{
    std::string sql = sqlInsertInto(nullptr, "", true);
    for (size_t j = 0; j < columnNames.size(); ++j) {
        if (j)
            sql += ",";
        sql += columnLiteral(j < pushedValues.size() ? pushedValues[j] : defaultValues[j], j);
    }
    try {
        runStatement(sql + ");");
    } catch (const std::exception&) {
    }
    pushedValues.clear();
}
