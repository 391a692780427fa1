// The tables of a set in the project database and the statements written into them.
#include "sets/KelSet.h"

#include "objects/KelDeque.h"
#include "sets/SetSqlText.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"

#include <exception>

namespace {

const char* const kEnvelopeSetTable = "ZRM_SET_ENVELOPE";

// A value for an INSERT: the set-table form, NULL for no value, a 64-bit integer in decimal.
std::string setInsertValue(const KelValue& value)
{
    std::string text;
    if (kel::sets::sqlValue(value, &text))
        return text;
    if (value.isLongLong()) {
        long long number = 0;
        value.getValue(&number);
        return std::to_string(number);
    }
    return "NULL";
}

// Declared type of a single-table column, from the value of the first row.
std::string setRowColumnType(const KelValue& value)
{
    switch (value.getType()) {
    case 1:
    case 2: return "INTEGER";
    case 3: return "Real";
    case 4: return "TEXT";
    default: return "";
    }
}

// Declared type of a data-table column of the view layout, from the field's default.
std::string setDataColumnType(const KelValue& value)
{
    if (value.isDouble())
        return "Real";
    if (value.isLong())
        return "INTEGER";
    return "TEXT";
}
} // namespace

bool KelSet::isViewLayout() const
{
    return m_tableName == kEnvelopeSetTable;
}

std::string KelSet::getSqlFieldName(KelSchema& schema, std::string prefix)
{
    std::string text;
    const int32_t count = schema.size();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            text += ",";
        text += prefix + schema.getName(i);
    }
    return text;
}

void KelSet::createTable(bool outsider)
{
    createStorage(outsider);
}

bool KelSet::createStorage(bool outsider)
{
    if (isViewLayout()) {
        KelSchema schema = getSchema();
        const std::string data = m_tableName + "_DATA";
        if (!tableExist(data)) {
            std::string sql = "CREATE TABLE " + data + "(";
            const int32_t count = schema.size();
            for (int32_t i = 0; i < count; ++i) {
                if (i > 0)
                    sql += ",";
                const std::string name = schema.getName(i);
                sql += name + " " + setDataColumnType(schema.getDefaultValue(i));
                if (name == "Key")
                    sql += " PRIMARY KEY ";
            }
            sql += ")";
            SqlQuery query(getDb());
            query(sql);
        }
        if (!tableExist("Data_Blob")) {
            SqlQuery query(getDb());
            query("CREATE TABLE Data_Blob (ID  integer primary key autoincrement, Key TEXT not null unique, Value BLOB)");
        }
        createViewAndTrigger();
        return true;
    }

    const std::string table = outsider ? m_tableName + "_Outsider" : m_tableName;
    kel::sets::runSetStatement(getDb(), "DROP table " + table + ";");
    if (size() == 0 || m_infoRows.empty())
        return true;

    KelSetInfo* first = m_infoRows.front();
    std::vector<KelValue> values;
    first->getValues(&values);
    std::vector<std::string> names;
    first->getNames(&names, 0);
    std::string sql = "CREATE TABLE " + table + " (";
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string type = i < values.size() ? setRowColumnType(values[i]) : std::string();
        sql += names[i] + " " + type + (names[i] == "Key" ? " PRIMARY KEY , " : " , ");
    }
    sql += "Value BLOB);";
    try {
        SqlQuery query(getDb());
        query(sql);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

void KelSet::createViewAndTrigger()
{
    KelSchema schema = getSchema();
    const std::string& t = m_tableName;
    const std::string data = t + "_DATA";
    const std::string qualified = getSqlFieldName(schema, data + ".");
    const std::string plain = getSqlFieldName(schema, "");
    const std::string fresh = getSqlFieldName(schema, "NEW.");
    std::string assignments;
    const int32_t count = schema.size();
    for (int32_t i = 0; i < count; ++i) {
        if (i > 0)
            assignments += ",";
        assignments += schema.getName(i) + " = new." + schema.getName(i);
    }
    SqlDatabase* db = getDb();
    kel::sets::runSetStatement(db, "DROP VIEW " + t);
    kel::sets::runSetStatement(db, "CREATE view " + t + " as SELECT " + qualified + ",Value" + " FROM " + data
                               + " INNER JOIN data_blob ON " + data + ".key = data_blob.key");
    kel::sets::runSetStatement(db, "DROP TRIGGER insert_" + t);
    kel::sets::runSetStatement(db, "CREATE trigger insert_" + t + " INSTEAD OF INSERT ON " + t + " FOR EACH ROW BEGIN "
                               + "INSERT INTO " + data + "(" + plain + ") VALUES (" + fresh + ");"
                               + "INSERT INTO data_blob (key,value) VALUES (NEW.key,New.Value); END;");
    kel::sets::runSetStatement(db, "DROP TRIGGER update_" + t);
    kel::sets::runSetStatement(db, "CREATE trigger update_" + t + " INSTEAD OF UPDATE ON " + t + " FOR EACH ROW BEGIN"
                               + " UPDATE " + data + " SET " + assignments + " WHERE key = old.key;"
                               + "UPDATE data_blob SET key = new.key, value = new.value WHERE key = old.key; END;");
    kel::sets::runSetStatement(db, "DROP TRIGGER delete_" + t);
    kel::sets::runSetStatement(db, "CREATE trigger delete_" + t + " INSTEAD OF DELETE ON " + t + " FOR EACH ROW BEGIN "
                               + "DELETE FROM " + data + " WHERE key = old.key;"
                               + "DELETE FROM data_blob WHERE key = old.key; END;");
}

std::string KelSet::getInsertSql(KelSetInfo* info, std::string table)
{
    std::vector<KelValue> values;
    info->getValues(&values);
    std::vector<std::string> names;
    info->getNames(&names, 0);
    std::string columns;
    for (size_t i = 0; i < names.size(); ++i)
        columns += (i > 0 ? "," : "") + names[i];
    std::string texts;
    for (size_t i = 0; i < values.size(); ++i)
        texts += (i > 0 ? "," : "") + setInsertValue(values[i]);
    return "INSERT into " + table + "(" + columns + ") VALUES (" + texts + ");";
}

void KelSet::saveValuesToDb(std::vector<KelValue> values, std::string table)
{
    insertValues(values, table);
}

bool KelSet::insertValues(const std::vector<KelValue>& values, const std::string& table)
{
    std::string text;
    for (const KelValue& value : values)
        text += setInsertValue(value) + ",";
    text += "NULL";
    return addRecord(table, text);
}

std::string KelSet::getUpdateSql(KelSetInfo* info, const std::string& table)
{
    std::vector<KelValue> values;
    info->getValues(&values);
    std::vector<std::string> names;
    info->getNames(&names, 0);
    std::string assignments;
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) {
        std::string text;
        if (!kel::sets::sqlValue(values[i], &text))
            continue;
        if (!assignments.empty())
            assignments += ",";
        assignments += names[i] + "=" + text;
    }
    return "UPDATE " + table + " SET " + assignments + " WHERE Key = " + kel::sets::sqlText(info->m_key);
}
