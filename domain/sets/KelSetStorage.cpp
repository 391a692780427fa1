// Saving, loading and updating a set.
#include "sets/KelSet.h"

#include "objects/KelDeque.h"
#include "objects/KelElement.h"
#include "sets/SetSqlText.h"
#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>
#include <set>
#include <sstream>

namespace {

// Progress values are per mille, computed in floating point and truncated.
int32_t setProgressStep(double base, double span, size_t index, size_t count)
{
    return count == 0 ? static_cast<int32_t>(base)
                      : static_cast<int32_t>(base + static_cast<double>(index) * span / static_cast<double>(count));
}

} // namespace

bool KelSet::refuseUnloadedSave()
{
    if (!m_loadFailed)
        return false;
    error = "The set " + m_tableName + " could not be read from the project; it is not saved.";
    return true;
}

bool KelSet::writeStream(KelElement* element, const std::string& key, const std::string& table)
{
    std::stringstream stream;
    element->setSerialMode(1);
    element->serialize(&stream, false, true);
    return getDb()->stdWriteBlob(stream, key, table, "Key", "Value");
}

void KelSet::saveToDB(SqlDatabase* database)
{
    setDb(database);
    reMapInfo();
    if (refuseUnloadedSave())
        return;
    if (m_elements) {
        // Every stream is read before the table is emptied.
        loadAll();
        if (!writeAll())
            return;
    }
    saveVersion();
}

bool KelSet::writeAll()
{
    const std::string& table = m_tableName;
    auto fail = [this](const std::string& reason) {
        kel::sets::runSetStatement(getDb(), "ROLLBACK;");
        error = "The set " + m_tableName + " was not written: " + reason;
        return false;
    };
    if (!begin())
        return fail(error);
    try {
        try {
            SqlQuery query(getDb());
            query("DELETE FROM " + table);
        } catch (const std::exception&) {
            // No table yet.
        }
        if (!createStorage(false))
            return fail(error);
        const int32_t count = size();
        for (int32_t i = 0; i < count; ++i) {
            if (isTempElement(i))
                continue;
            KelElement* element = getElement(i);
            if (!element)
                continue;
            KelSetInfo* row = m_infoRows[static_cast<size_t>(i)];
            std::vector<KelValue> values;
            row->getValues(&values);
            if (!insertValues(values, table))
                return fail(error);
            if (!writeStream(element, row->m_key, table))
                return fail("the stream of " + row->m_name + " could not be stored.");
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    if (!commit())
        return fail(error);
    return true;
}

void KelSet::collectStoredKeys(const std::string& table, const std::string& key, std::set<std::string>* stored,
                               std::vector<std::string>* removed)
{
    std::string sql = "SELECT Key from " + table;
    if (!key.empty())
        sql += " WHERE Key = " + kel::sets::sqlText(key);
    for (std::string& found : kel::sets::setQueryCells(getDb(), sql)) {
        if (removed && findKey(found) < 0)
            removed->push_back(found);
        stored->insert(std::move(found));
    }
}

bool KelSet::startIncrementalWrite()
{
    setProgressValue(0);
    reMapInfo();
    return getDb() && !refuseUnloadedSave();
}

bool KelSet::updateDB(std::string key)
{
    if (!startIncrementalWrite())
        return false;
    const std::string outsider = m_tableName + "_Outsider";
    bool hasOutsider = false;
    try {
        hasOutsider = tableExist(outsider);
    } catch (const std::exception&) {
    }
    if (hasOutsider)
        loadFromDBOutsider(getDb());
    const std::string written = isViewLayout() ? m_tableName + "_DATA" : m_tableName;

    if (m_elements) {
        try {
            InsertDeleteElementInDb(m_tableName, key);
        } catch (const std::exception&) {
            // The open insert pass is undone; the rows come with the next update.
            kel::sets::runSetStatement(getDb(), "ROLLBACK;");
        }
        try {
            begin();
            const size_t count = static_cast<size_t>(size());
            for (size_t i = 0; i < count && i < m_infoRows.size(); ++i) {
                if (isTempElement(static_cast<int32_t>(i)))
                    continue;
                KelSetInfo* row = m_infoRows[i];
                if (!key.empty() && key != row->m_key) {
                    setProgressValue(setProgressStep(500, 250, i, count));
                    continue;
                }
                SqlQuery query(getDb());
                query(getUpdateSql(row, written));
                setProgressValue(setProgressStep(500, 250, i, count));
            }
            commit();
            saveElement(key);
            if (key.empty())
                deleteUnusedTable();
        } catch (const std::exception&) {
            commit();
            saveToDB(getDb());
        }
    }
    saveVersion();
    try {
        if (tableExist(outsider)) {
            SqlQuery query(getDb());
            query("DROP TABLE " + outsider);
        }
    } catch (const std::exception&) {
    }
    return true;
}

void KelSet::InsertDeleteElementInDb(std::string table, std::string key)
{
    std::set<std::string> stored;
    std::vector<std::string> removed;
    if (tableExist(table)) {
        collectStoredKeys(table, key, &stored, &removed);
    } else if (!m_infoRows.empty()) {
        createStorage(false);
    }

    begin();
    const size_t count = m_infoRows.size();
    for (size_t i = 0; i < count; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        if (isTempElement(index))
            continue;
        KelSetInfo* row = m_infoRows[i];
        if (!key.empty() && key != row->m_key) {
            setProgressValue(setProgressStep(0, 500, i, count));
            continue;
        }
        if (!stored.count(row->m_key)) {
            SqlQuery query(getDb());
            query(getInsertSql(row, table));
            if (KelElement* element = getElement(index)) {
                writeStream(element, row->m_key, table);
                element->setModification(false);
            }
        }
        setProgressValue(setProgressStep(0, 500, i, count));
    }
    commit();
    removeElementFromDb(removed);
}

void KelSet::saveElement(std::string key)
{
    begin();
    const size_t count = m_elements ? static_cast<size_t>(m_elements->size()) : 0;
    for (size_t i = 0; i < count && i < m_infoRows.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        KelSetInfo* row = m_infoRows[i];
        if ((key.empty() || key == row->m_key) && !isTempElement(index)) {
            auto* element = static_cast<KelElement*>(m_elements->getElementAt(index));
            if (element && element->isModified())
                writeStream(element, row->m_key, m_tableName);
        }
        setProgressValue(setProgressStep(750, 250, i, count));
    }
    commit();
}

bool KelSet::selectCatalogue(const std::string& table, const std::vector<std::string>& names,
                             SqlResult* result, bool* present)
{
    std::string sql = "SELECT ";
    for (size_t i = 0; i < names.size(); ++i)
        sql += (i ? "," : "") + names[i];
    sql += " FROM " + table + ";";
    try {
        SqlQuery query(getDb());
        query(sql, result);
        return true;
    } catch (const std::exception&) {
        // A table that is there but cannot be read must not pass for an empty one.
        *present = true;
        try {
            *present = tableExist(table);
        } catch (const std::exception&) {
            *present = true;
        }
        return false;
    }
}

void KelSet::fetchCatalogueValues(SqlResult& result, std::vector<KelValue>& values)
{
    for (KelValue& value : values) {
        switch (value.getType()) {
        case 1: value.setValue(result.fetchLong() != 0); break;
        case 2: value.setValue(static_cast<int32_t>(result.fetchLong())); break;
        case 3: value.setValue(result.fetchDouble()); break;
        case 4: value.setValue(result.fetch()); break;
        case 5: value.setValue(result.fetchLongLong()); break;
        default: result.fetch(); break;
        }
    }
}

void KelSet::loadFromDB(SqlDatabase* database, std::string table, KelSetInfo& infoPrototype,
                        KelElement& elementPrototype)
{
    clear();
    setDb(database);
    m_loadFailed = false;
    std::vector<std::string> names;
    infoPrototype.getNames(&names, 0);
    std::vector<KelValue> defaults;
    infoPrototype.getValues(&defaults);
    verifyIntegrity(names, defaults, table);

    SqlResult result;
    bool present = false;
    if (!selectCatalogue(table, names, &result, &present)) {
        m_loadFailed = present;
        return;
    }

    try {
        while (!result.empty()) {
            auto* row = static_cast<KelSetInfo*>(infoPrototype.createInstance());
            std::vector<KelValue> values;
            row->getValues(&values);
            fetchCatalogueValues(result, values);
            row->setValues(values);
            auto* element = static_cast<KelElement*>(elementPrototype.createInstance());
            if (!m_elements)
                m_elements = new KelDeque(elementPrototype.createInstance());
            m_elements->add(element);
            addInfo(row);
        }
    } catch (const std::exception&) {
        clear();
        m_loadFailed = true;
    }
}

void KelSet::loadFromDBOutsider(SqlDatabase* database)
{
    const std::string own = m_tableName;
    bool present = false;
    try {
        SqlDatabase* previous = getDb();
        setDb(database);
        present = tableExist(own + "_Outsider");
        setDb(previous);
    } catch (const std::exception&) {
    }
    if (!present)
        return;
    m_tableName = own + "_Outsider";
    loadFromDB(database);
    m_tableName = own;
}

bool KelSet::updateDBOutsider(std::string key)
{
    if (!startIncrementalWrite())
        return false;
    if (m_elements) {
        try {
            insertDeleteElementInDBOutsider(m_tableName + "_Outsider", key);
        } catch (const std::exception&) {
            commit();
        }
    }
    saveVersion();
    return true;
}

void KelSet::insertDeleteElementInDBOutsider(std::string outsiderTable, std::string key)
{
    std::set<std::string> stored;
    std::vector<std::string> removed;
    bool outsiderExists = tableExist(outsiderTable);
    if (outsiderExists)
        collectStoredKeys(outsiderTable, key, &stored, &removed);
    if (tableExist(m_tableName))
        collectStoredKeys(m_tableName, key, &stored, nullptr);

    begin();
    const size_t count = m_infoRows.size();
    for (size_t i = 0; i < count; ++i) {
        KelSetInfo* row = m_infoRows[i];
        if ((key.empty() || key == row->m_key) && !stored.count(row->m_key)) {
            const std::string insert = getInsertSql(row, outsiderTable);
            if (!outsiderExists) {
                createTable(true);
                outsiderExists = true;
            }
            SqlQuery query(getDb());
            query(insert);
            if (KelElement* element = getElement(static_cast<int32_t>(i))) {
                writeStream(element, row->m_key, outsiderTable);
                element->setModification(false);
            }
        }
        setProgressValue(setProgressStep(0, 500, i, count));
    }
    commit();
    removeElementFromDb(removed);
}
