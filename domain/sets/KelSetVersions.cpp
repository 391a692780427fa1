// Set versions, the integrity pass, the envelope layout upgrade and the removal of
// element rows with their data tables.
#include "sets/KelSet.h"

#include "sets/SetSqlText.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>

namespace {

const char* const kVersionTable = "ZRM_VERSION";

} // namespace

void KelSet::createTableVersion()
{
    if (!kel::sets::runSetStatement(getDb(), std::string("CREATE table ") + kVersionTable
                                          + "(Object TEXT PRIMARY KEY, Version REAL, Value BLOB);"))
        kel::sets::runSetStatement(getDb(), std::string("ALTER TABLE ") + kVersionTable + " ADD COLUMN Value BLOB");
}

void KelSet::saveVersion()
{
    createTableVersion();
    const std::string number = kel::sets::plainNumber(version);
    if (kel::sets::runSetStatement(getDb(), std::string("INSERT INTO ") + kVersionTable + "(Object,Version) VALUES("
                                         + kel::sets::sqlText(m_tableName) + "," + number + ");"))
        return;
    SqlQuery query(getDb());
    query(std::string("UPDATE ") + kVersionTable + " SET Version = " + number
          + " WHERE Object = " + kel::sets::sqlText(m_tableName) + ";");
}

double KelSet::getVersion()
{
    try {
        SqlQuery query(getDb());
        SqlResult result;
        query(std::string("SELECT version from ") + kVersionTable + " WHERE Object =" + kel::sets::sqlText(m_tableName),
              &result);
        if (result.empty())
            return 0.0;
        return result.fetchDouble();
    } catch (const std::exception&) {
        return 0.0;
    }
}

void KelSet::verifyIntegrity(std::vector<std::string> names, std::vector<KelValue> defaults, std::string table)
{
    int32_t columns = 0;
    try {
        SqlQuery query(getDb());
        SqlResult result;
        query("select * from " + table + ";", &result);
        columns = result.columns();
    } catch (const std::exception&) {
        columns = 0;
    }
    bool dataTable = false;
    if (isViewLayout()) {
        try {
            dataTable = tableExist(m_tableName + "_DATA");
        } catch (const std::exception&) {
            dataTable = false;
        }
    }
    if (!dataTable && columns == 0)
        return;
    const size_t first = static_cast<size_t>(dataTable ? columns : columns - 1);
    bool added = false;
    for (size_t i = first; i < names.size(); ++i) {
        const KelValue value = i < defaults.size() ? defaults[i] : KelValue();
        std::string type;
        std::string fill;
        switch (value.getType()) {
        case 1:
            type = "INTEGER";
            fill = value.getBool() ? "1" : "0";
            break;
        case 2:
            type = "INTEGER";
            fill = std::to_string(value.getLong());
            break;
        case 3: {
            type = "Real";
            double number = 0.0;
            value.getValue(&number);
            fill = kel::sets::plainNumber(number);
            break;
        }
        case 4:
            type = "TEXT";
            fill = kel::sets::sqlText(value.getStringValue());
            break;
        default: fill = "0"; break;
        }
        kel::sets::runSetStatement(getDb(), "ALTER TABLE " + table + " ADD " + names[i] + " " + type + ";");
        kel::sets::runSetStatement(getDb(), "UPDATE " + table + " SET " + names[i] + " = " + fill + " WHERE " + names[i]
                                         + " is NULL;");
        added = true;
    }
    if (added && isViewLayout())
        createViewAndTrigger();
}

void KelSet::updateTableStructure()
{
    const std::string data = m_tableName + "_DATA";
    KelSchema schema = getSchema();
    if (!tableExist(data)) {
        const bool oldTable = tableExist(m_tableName);
        createStorage(false);
        if (oldTable) {
            const std::string fields = getSqlFieldName(schema, "");
            SqlQuery query(getDb());
            query("DELETE FROM " + data);
            query("INSERT INTO " + data + " (" + fields + ") SELECT " + fields + " FROM " + m_tableName);
            query("DELETE FROM Data_Blob WHERE Key IN (SELECT Key FROM " + m_tableName + ")");
            query("INSERT INTO Data_Blob (Key,Value) SELECT Key,Value FROM " + m_tableName);
            query("DROP TABLE " + m_tableName);
        }
    }
    createViewAndTrigger();
}

std::vector<std::string> KelSet::tableNamesOf(const std::string& key)
{
    return kel::sets::setQueryCells(getDb(), "SELECT TableName from " + m_tableName + " Where Key=" + kel::sets::sqlText(key) + ";");
}

void KelSet::removeElementFromDb(std::vector<std::string> keys)
{
    bool hasTableName = false;
    if (!keys.empty()) {
        try {
            SqlQuery query(getDb());
            SqlResult result;
            query("SELECT TableName from " + m_tableName + " Where Key=" + kel::sets::sqlText(keys[0]) + ";", &result);
            hasTableName = true;
        } catch (const std::exception&) {
            hasTableName = false;
        }
    }
    begin();
    if (hasTableName) {
        for (const std::string& key : keys) {
            try {
                for (const std::string& name : tableNamesOf(key))
                    if (!kel::sets::runSetStatement(getDb(), "DROP TABLE IF EXISTS " + name + ";"))
                        kel::sets::runSetStatement(getDb(), "DROP VIEW IF EXISTS " + name + ";");
            } catch (const std::exception&) {
            }
        }
    }
    if (!keys.empty()) {
        std::string list;
        for (const std::string& key : keys)
            list += (list.empty() ? "" : ",") + kel::sets::sqlText(key);
        kel::sets::runSetStatement(getDb(), "DELETE from " + m_tableName + " Where Key IN (" + list + ");");
    }
    commit();
}

void KelSet::deleteUnusedTable()
{
    try {
        std::vector<std::string> unused;
        for (std::string& key : kel::sets::setQueryCells(getDb(), "SELECT Key from " + m_tableName))
            if (findKey(key) == -1)
                unused.push_back(std::move(key));
        for (const std::string& key : unused) {
            for (const std::string& name : tableNamesOf(key)) {
                SqlQuery drop(getDb());
                drop("DROP table " + name);
            }
        }
    } catch (const std::exception&) {
    }
}
