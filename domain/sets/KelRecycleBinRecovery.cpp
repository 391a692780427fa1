#include "sets/KelRecycleBin.h"

#include "ScriptObjectAdapter.h"
#include "constants/NumericText.h"
#include "sets/RecycleBinJson.h"
#include "sets/SetSqlText.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

using kel::sets::sqlText;
using namespace kel::sets::recycle;
using Json = nlohmann::json;

namespace {

// A member's value as an SQL literal: text quoted, anything else its JSON text.
std::string recoverySqlValue(const Json& value)
{
    return value.is_string() ? sqlText(value.get<std::string>()) : jsonText(value);
}

} // namespace

ScriptObjectAdapter KelRecycleBin::getDlgForRecoverableData(std::vector<std::string> tableNames)
{
    ScriptObjectAdapter form(false, false);
    const auto rowsByTable = getRecycleDataByTable(tableNames);
    form.setTitle("Recycle Bin");
    form.setWindowSize(800, 800);
    form.addCategory("Empty");
    form.addClass("Option");
    form.addProperty("EmptyRecycleBin", "Empty Recycle Bin", false, true, -1, true);
    form.addHint("EmptyRecycleBin", "Checking this option and clicking Ok will permenantly delete all "
                                    "element in the recycle bin");
    form.addCategory("Recover Hole Data");
    std::vector<std::string> holes;
    for (const auto& [table, rows] : rowsByTable)
        for (const RecycleData& row : rows)
            if (const std::string hole = row.getHoleName(); !hole.empty())
                holes.push_back(hole);
    std::sort(holes.begin(), holes.end());
    holes.erase(std::unique(holes.begin(), holes.end()), holes.end());
    for (const std::string& hole : holes)
        form.addProperty("h_" + hole, hole, false, true, -1, true);
    for (const std::string& table : tableNames) {
        const auto found = rowsByTable.find(table);
        if (found == rowsByTable.end() || found->second.empty())
            continue;
        form.addClass(table);
        for (const RecycleData& row : found->second) {
            const std::string name = std::to_string(row.getID());
            form.addProperty(name, row.getDataPreview(), false, true, -1, true);
            form.addHint(name, "<b>Deleted on " + row.getDeletedTime() + " by " + row.getUser() +
                                   "</b><br>" + row.getDataRow());
            form.addEnableConstraint(name, "!EmptyRecycleBin");
        }
    }
    return form;
}

std::vector<long> KelRecycleBin::getIDFromHole(const std::vector<std::string>& tableNames,
                                               const std::string& holeName)
{
    std::vector<long> ids;
    for (const auto& [table, rows] : getRecycleDataByTable(tableNames))
        for (const RecycleData& row : rows)
            if (row.getHoleName() == holeName)
                ids.push_back(row.getID());
    return ids;
}

std::string KelRecycleBin::recoverData(ScriptObjectAdapter& form, std::vector<std::string> tableNames)
{
    m_log.clear();
    bool emptyBin = false;
    std::set<long> chosen;
    for (int32_t i = 0; i < form.getPropertiesCount(); ++i) {
        const std::string name = form.getPropertyName(i);
        bool ticked = false;
        form.getProperty(name, &ticked);
        if (name == "EmptyRecycleBin") {
            emptyBin = ticked;
            continue;
        }
        if (!ticked)
            continue;
        if (isNumeric(name)) {
            chosen.insert(std::strtol(name.c_str(), nullptr, 10));
        } else {
            for (long id : getIDFromHole(tableNames, name.substr(std::min<size_t>(2, name.size()))))
                chosen.insert(id);
        }
    }

    if (emptyBin) {
        if (ScriptObject::message("This will erase all recycle bin content, are you sure ?",
                                  "Empty Recycle Bin?", 100, true, false) != 1)
            return m_log;
        for (const std::string& table : tableNames) {
            try {
                m_driver->execute("DELETE FROM " + binName() + " WHERE TableName = " + sqlText(table) + ";");
            } catch (const std::exception& failure) {
                m_log += "Could not empty recycle bin for table " + table + " " + failureText(&failure) + "\n";
            } catch (...) {
                m_log += "Could not empty recycle bin for table " + table + " " + failureText(nullptr) + "\n";
            }
        }
        m_log += "Recycle Bin emptied \n";
        return m_log;
    }

    const std::vector<RecycleData> rows = getDataFromID(chosen);
    if (rows.empty())
        return m_log;
    // The put-back and the removal from the bin stand or fall together.
    try {
        m_driver->begin();
    } catch (const std::exception& failure) {
        m_log += "SQL error while recovering RecycleBin data: " + failureText(&failure) + "\n";
        return m_log;
    }
    std::vector<long> recovered;
    for (const RecycleData& row : rows)
        if (recoverData(row))
            recovered.push_back(row.getID());
    std::string stage = "SQL error while deleting recovered RecycleBin data: ";
    try {
        if (!recovered.empty()) {
            std::string list;
            for (long id : recovered)
                list += (list.empty() ? "" : ",") + std::to_string(id);
            m_driver->execute("DELETE FROM " + binName() + " WHERE id IN (" + list + ");");
        }
        stage = "SQL error while recovering RecycleBin data: ";
        m_driver->commit();
    } catch (const std::exception& failure) {
        m_log += stage + failureText(&failure) + "\n";
        try {
            m_driver->execute("ROLLBACK;");
        } catch (...) {
        }
        if (!recovered.empty())
            m_log += "Recovery undone: the rows stay in the recycle bin.\n";
    }
    return m_log;
}

bool KelRecycleBin::isDataExists(const RecycleData& row)
{
    const Json data = parseData(row.getData());
    if (!data.is_object())
        return false;
    const std::string table = row.getTableName();
    std::string where;
    if (data.contains("HoleName") && data.contains("FromDepth") && data.contains("ToDepth")) {
        where = " HoleName = " + recoverySqlValue(data["HoleName"]) + " " + " AND FromDepth = " +
                recoverySqlValue(data["FromDepth"]) + " " + " AND ToDepth = " +
                recoverySqlValue(data["ToDepth"]) + " ";
    } else if (data.contains("HoleName") && data.contains("Depth")) {
        where = " HoleName = " + recoverySqlValue(data["HoleName"]) + " " + " AND Depth = " +
                recoverySqlValue(data["Depth"]) + " ";
    } else if (data.contains("x") && data.contains("y") && data.contains("z")) {
        where = " x = " + recoverySqlValue(data["x"]) + " " + " AND y = " + recoverySqlValue(data["y"]) +
                " " + " AND z = " + recoverySqlValue(data["z"]) + " ";
    } else if (data.contains("SampleNumber")) {
        where = " SampleNumber = " + recoverySqlValue(data["SampleNumber"]) + " ";
    } else {
        return false;
    }
    try {
        auto result = m_driver->query("SELECT count(*) FROM " + m_driver->quoteName(table) + " WHERE " + where);
        if (!result->getNext())
            return false;
        return result->fetchLong() >= 1;
    } catch (...) {
        m_log += "Cannot check existing data in table '" + table + "': table does not exist.\n";
        return false;
    }
}

bool KelRecycleBin::recoverData(const RecycleData& row)
{
    const std::string table = row.getTableName();
    std::vector<std::string> columns;
    try {
        columns = m_driver->getTableSchema(table, nullptr, nullptr);
    } catch (...) {
        m_log += "Cannot recover data to table '" + table + "': table does not exist.\n";
        return false;
    }
    const Json data = parseData(row.getData());
    std::string keys;
    std::string values;
    if (data.is_object()) {
        for (auto it = data.begin(); it != data.end(); ++it) {
            if (std::find(columns.begin(), columns.end(), it.key()) == columns.end())
                continue;
            keys += (keys.empty() ? "" : ", ") + m_driver->quoteName(it.key());
            values += (values.empty() ? "" : ", ") + recoverySqlValue(it.value());
        }
    }
    if (keys.empty()) {
        m_log += "Cannot recover data to table '" + table + "': no matching columns found.\n";
        return false;
    }
    if (isDataExists(row)) {
        m_log += "Data " + row.getDataPreview() + " already exists in table '" + table +
                 "'. Skipping recovery for this row.\n";
        return false;
    }
    try {
        m_driver->execute("INSERT INTO " + m_driver->quoteName(table) + " (" + keys + ") VALUES (" +
                          values + ");");
    } catch (const std::exception& failure) {
        m_log += "SQL error while recovering data to table '" + table + "': " + failureText(&failure) + "\n";
        return false;
    } catch (...) {
        m_log += "SQL error while recovering data to table '" + table + "': " + failureText(nullptr) + "\n";
        return false;
    }
    m_log += "Recovered data " + row.getDataPreview() + " to table '" + table + "'.\n";
    return true;
}
