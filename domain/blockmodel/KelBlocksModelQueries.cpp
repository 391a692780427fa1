#include "blockmodel/KelBlocksModel.h"

#include "blockmodel/BlockSqlText.h"
#include "blockmodel/BmEstimation.h"
#include "blockmodel/KelExternalEstimation.h"
#include "blockmodel/KelSimulation.h"

#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>

using kel::blockmodel::sqlNumber15;

namespace {

struct BlockQueryNumbers {
    std::string sx, sxy, ix0, iy0, iz0;
};

BlockQueryNumbers blockQueryNumbers(const KelBlocksGrid& grid)
{
    const int32_t sx = grid.getXNumberOfBlocks() + 1;
    const int32_t sxy = sx * (grid.getYNumberOfBlocks() + 1);
    return {std::to_string(sx), std::to_string(sxy), std::to_string(grid.getXMinGridIndex() - 1),
            std::to_string(grid.getYMinGridIndex() - 1), std::to_string(grid.getZMinGridIndex() - 1)};
}

bool blockQueryTokenAt(const std::string& text, size_t pos, const std::string& token)
{
    if (pos + token.size() > text.size())
        return false;
    for (size_t i = 0; i < token.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[pos + i])) != token[i])
            return false;
    return true;
}

// Replaces every token outside quoted text, letter case ignored, continuing behind
// each inserted text.
std::string blockQueryReplace(const std::string& text, const std::string& token,
                              const std::string& replacement)
{
    std::string out;
    char quote = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            out += c;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            ++i;
            continue;
        }
        if (blockQueryTokenAt(text, i, token)) {
            out += replacement;
            i += token.size();
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// A real in the default six significant digits.
std::string simulationNumber(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

std::string KelBlocksModel::getQueryIx() const
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    const std::string& k = columnNames[0];
    return "(" + k + "- (" + k + "/" + n.sxy + ")*" + n.sxy + ") - (((" + k + "-((" + k + "/" +
           n.sxy + ")*" + n.sxy + "))/" + n.sx + " )*" + n.sx + ")  + " + n.ix0;
}

std::string KelBlocksModel::getQueryIy() const
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    const std::string& k = columnNames[0];
    return "(" + k + "- (" + k + "/" + n.sxy + ") * " + n.sxy + ") /" + n.sx + " + " + n.iy0;
}

std::string KelBlocksModel::getQueryIz() const
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    return "(" + columnNames[0] + " / " + n.sxy + ") + " + n.iz0;
}

std::string KelBlocksModel::getQueryX() const
{
    return "((" + getQueryIx() + ")-1) * " + sqlNumber15(grid.getXBlockSize()) + " + " +
           sqlNumber15(grid.getXGridOrigin());
}

std::string KelBlocksModel::getQueryY() const
{
    return "((" + getQueryIy() + ")-1) * " + sqlNumber15(grid.getYBlockSize()) + " + " +
           sqlNumber15(grid.getYGridOrigin());
}

std::string KelBlocksModel::getQueryZ() const
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    return "(((" + columnNames[0] + "/" + n.sxy + ") + " + n.iz0 + ")-1) * " +
           sqlNumber15(grid.getZBlockSize()) + " + " + sqlNumber15(grid.getZGridOrigin());
}

std::string KelBlocksModel::getSqlField(int32_t field)
{
    const KelSchema::field f = m_schema.getField(field);
    if (f.isCalculated)
        return "";
    if (!f.isSimulated || !isFieldEstimable(field) || !isSimulated())
        return "[" + f.name + "]";
    const KelSimulation simulation(this);
    int mode = 1;
    double threshold = 0.0;
    {
        std::unique_ptr<KelExternalEstimation> external(
            getEstimations()->getSimulation(getIndexEstimation(f.name)));
        external->getSimulationFetchingType(&mode, &threshold);
    }
    const std::string missing = simulationNumber(f.missingValue);
    const std::string statistic =
        mode != 0 ? "SUM(Value)/count(Value)"
                  : "SUM(case when Value >" + simulationNumber(threshold) + " THEN 1.0 ELSE 0.0 END)/count(value)";
    return "(SELECT ifnull(" + statistic + "," + missing + ") FROM " + simulation.getTableName() +
           " WHERE ID = [" + f.name + "]) AS " + "sim_" + f.name;
}

bool KelBlocksModel::isSimulated()
{
    bool any = false;
    for (int32_t i = 0; i < m_schema.size(); ++i)
        any = any || m_schema.isSimulated(i);
    if (!any)
        return false;
    KelSimulation simulation(this);
    if (simulation.tableExist())
        return true;
    for (int32_t i = 0; i < m_schema.size(); ++i)
        m_schema.setSimulated(i, false);
    return false;
}

std::string KelBlocksModel::getQueryConvertSuperIndex(bool fields, bool coordinates,
                                                      std::string prefix)
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    std::string sql = "SELECT ";
    if (!prefix.empty())
        sql += prefix + ",";
    sql += " (" + columnNames[0] + "/" + n.sxy + ") + " + n.iz0 + " as iz,";
    sql += getQueryIy() + " as iy,";
    sql += getQueryIx() + " as ix";
    if (coordinates)
        sql += "," + getQueryZ() + " as z," + getQueryY() + " as y," + getQueryX() + " as x";
    if (fields) {
        sql += ",Classification ";
        for (int32_t i = 0; i < m_schema.size(); ++i) {
            const std::string text = getSqlField(i);
            if (!text.empty())
                sql += "," + text;
        }
    }
    return sql + " FROM " + m_tableName;
}

namespace {

std::string blockIndexRangeQuery(const KelBlocksGrid& grid, const std::string& k, const std::string& table,
                                 const std::string& fn, const std::string& label)
{
    const BlockQueryNumbers n = blockQueryNumbers(grid);
    return "SELECT " + fn + "((" + k + "/" + n.sxy + ") + " + n.iz0 + ") as " + label + "IZ," + fn + "((" + k +
           "- (" + k + "/" + n.sxy + ") * " + n.sxy + ") /" + n.sx + " + " + n.iy0 + ") as " + label + "IY," +
           fn + "((" + k + "- (" + k + "/" + n.sxy + ")*" + n.sxy + ") - (((" + k + "-((" + k + "/" + n.sxy +
           ")*" + n.sxy + "))/" + n.sx + " )*" + n.sx + ")  + " + n.ix0 + ") as " + label + "IX FROM " + table;
}

} // namespace

std::string KelBlocksModel::getQueryMinConvertSuperIndex() const
{
    return blockIndexRangeQuery(grid, columnNames[0], m_tableName, "min", "min");
}

std::string KelBlocksModel::getQueryMaxConvertSuperIndex() const
{
    return blockIndexRangeQuery(grid, columnNames[0], m_tableName, "max", "max");
}

std::string KelBlocksModel::replaceQueryIndexCoord(std::string text) const
{
    if (text.empty())
        return text;
    std::string out = " " + text;
    const std::string names[6] = {"ix", "iy", "iz", "x", "y", "z"};
    const std::string expressions[6] = {getQueryIx(), getQueryIy(), getQueryIz(),
                                        getQueryX(),  getQueryY(),  getQueryZ()};
    for (int i = 0; i < 6; ++i)
        out = blockQueryReplace(out, " " + names[i] + " ", " " + expressions[i] + " ");
    const char ops[3] = {'=', '<', '>'};
    for (char op : ops)
        for (int i = 0; i < 6; ++i)
            out = blockQueryReplace(out, " " + names[i] + op,
                                    expressions[i] + " " + std::string(1, op) + " ");
    return out;
}

int32_t KelBlocksModel::getIndexEstimation(const std::string& name) const
{
    int32_t count = 0;
    for (const KelSchema::field& f : m_schema.getFields()) {
        if (f.name == name)
            break;
        if (f.isRemovable && !f.isCalculated && !f.isPredefined && !f.isFraction)
            ++count;
    }
    return count;
}
