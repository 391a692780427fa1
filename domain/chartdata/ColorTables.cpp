#include "chartdata/ColorTables.h"

#include "sql/SqlDatabase.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

namespace {

long colorMaxOf(SqlDatabase* db, const std::string& sql)
{
    try {
        SqlQuery query(db);
        SqlResult result;
        query(sql, &result);
        return result.empty() ? 0 : result.fetchLong();
    } catch (const std::exception&) {
        return 0;
    }
}

void colorRun(SqlDatabase* db, const std::string& sql)
{
    try {
        SqlQuery query(db);
        query(sql);
    } catch (const std::exception&) {
    }
}

} // namespace

ColorTables::ColorTables()
{
    global.setIntervalTable(IntervalTable());
}

int32_t ColorTables::getCurrent() const
{
    if (tables.empty())
        return 0;
    return std::clamp<int32_t>(current, 0, size() - 1);
}

bool ColorTables::getTable(int32_t index, ColorTable* table) const
{
    if (index < 0 || index >= size())
        return false;
    if (table)
        *table = tables[static_cast<size_t>(index)];
    return true;
}

void ColorTables::setTable(int32_t index, const ColorTable& table)
{
    if (index >= 0 && index < size())
        tables[static_cast<size_t>(index)] = table;
}

void ColorTables::addTable(const ColorTable& table)
{
    tables.push_back(table);
}

ColorTable ColorTables::getCurrentTable() const
{
    if (usingGlobal)
        return global;
    if (!tables.empty())
        return tables[static_cast<size_t>(getCurrent())];
    ColorTable empty;
    empty.setIntervalTable(IntervalTable());
    empty.setSchema(schema);
    return empty;
}

bool ColorTables::setGlobalSearchTable(const IntervalTable& table)
{
    return global.setIntervalTable(table);
}

void ColorTables::setGlobalDictionary(const CadSearchDict& dictionary)
{
    global.setDictionary(dictionary);
}

void ColorTables::setSchema(const KelSchema& newSchema)
{
    schema = newSchema;
    global.setSchema(newSchema);
    for (ColorTable& table : tables)
        table.setSchema(newSchema);
}

void ColorTables::compileCurrentDictionary()
{
    if (usingGlobal)
        global.compileDictionary();
    else if (!tables.empty())
        tables[static_cast<size_t>(getCurrent())].compileDictionary();
}

void ColorTables::setDictionaryField(int32_t index, std::string field)
{
    if (index >= 0 && index < size())
        tables[static_cast<size_t>(index)].setDictionaryField(std::move(field));
}

int32_t ColorTables::findUniqueGroupID(SqlDatabase* db)
{
    const long a = colorMaxOf(db, "SELECT MAX(groupId) FROM TAB_INTERVAL_COLORS");
    const long b = colorMaxOf(db, "SELECT MAX(groupId) FROM TAB_DICTIONARY_COLORS");
    const long m = std::max(a, b);
    groupId = m == -1 ? 1 : static_cast<int32_t>(m + 1);
    return groupId;
}

bool ColorTables::load(SqlDatabase* db, bool interval)
{
    tables.clear();
    const std::string group = std::to_string(groupId);
    try {
        SqlQuery query(db);
        SqlResult result;
        std::vector<std::pair<int32_t, std::pair<std::string, std::string>>> rows;
        if (interval)
            query("SELECT idx,Name,VisibleFormula FROM TAB_INTERVAL_COLORS WHERE GroupId = " + group +
                      " ORDER BY idx",
                  &result);
        else
            query("SELECT idx,Name FROM TAB_DICTIONARY_COLORS WHERE GroupId = " + group + " ORDER BY idx", &result);
        while (!result.empty()) {
            const int32_t idx = static_cast<int32_t>(result.fetchLong());
            std::string name = result.fetch();
            std::string formula = interval ? result.fetch() : std::string();
            if (formula == "<NULL>")
                formula.clear();
            rows.push_back({idx, {name, formula}});
        }
        for (const auto& [idx, texts] : rows) {
            ColorTable table;
            if (interval) {
                IntervalTable intervals;
                intervals.setTitle(texts.first);
                intervals.setVisibleFormula(texts.second, !texts.second.empty());
                table.setIntervalTable(intervals);
            } else {
                CadSearchDict dictionary;
                dictionary.setTitle(texts.first);
                table.setDictionary(dictionary);
            }
            table.load(db, idx);
            if (interval) {
                // The loaded entries keep the title and formula of the row.
                IntervalTable loaded = table.getIntervalTable();
                loaded.setTitle(texts.first);
                loaded.setVisibleFormula(texts.second, !texts.second.empty());
                table.setIntervalTable(loaded);
            }
            tables.push_back(table);
        }
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool ColorTables::save(SqlDatabase* db)
{
    try {
        SqlQuery query(db);
        query("SAVEPOINT color_tables_save");
    } catch (const std::exception&) {
        return false;
    }
    for (const ColorTable& table : tables) {
        bool saved = false;
        try {
            saved = table.save(db, groupId);
        } catch (const std::exception&) {
            saved = false;
        }
        if (!saved) {
            colorRun(db, "ROLLBACK TO color_tables_save");
            colorRun(db, "RELEASE color_tables_save");
            return false;
        }
    }
    colorRun(db, "RELEASE color_tables_save");
    return true;
}

void ColorTables::clear(SqlDatabase* db)
{
    // The list's kind is that of its global table.
    const std::string group = std::to_string(groupId);
    const std::string kind = global.isIntervalTable() ? "interval" : "dictionary";
    colorRun(db, "DELETE FROM tab_" + kind + "_entries WHERE ptrTable IN (SELECT idx from tab_" + kind +
                     "_colors where groupId = " + group + ")");
    colorRun(db, "DELETE FROM TAB_" + std::string(global.isIntervalTable() ? "INTERVAL" : "DICTIONARY") +
                     "_COLORS WHERE GroupId = " + group);
}
