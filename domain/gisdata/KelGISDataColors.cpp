// Colour tables and dictionaries of a GIS table.
#include "gisdata/KelGISData.h"

#include "constants/TextHelpers.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <cctype>
#include <exception>

int32_t KelGISData::searchColor(const std::vector<KelValue>& values)
{
    if (usingIntervalColor)
        return intervalTables.getCurrentTable().searchColour(values);
    ColorTable table = dictionaryTables.getCurrentTable();
    table.setDictionaryField(getDictionaryVariable());
    return table.searchColour(values);
}

KelSchema KelGISData::getSchemaForSearchColor() const
{
    KelSchema own;
    for (int32_t i = 0; i < m_schema.size(); ++i)
        if (m_schema.getIsRemovable(i))
            own.addField(m_schema.getField(i));
    return own;
}

void KelGISData::setIntervalTables(const ColorTables& tables)
{
    const int32_t group = intervalTables.getGroupID();
    intervalTables = tables;
    intervalTables.setGroupID(group);
}

void KelGISData::setDictionaryTables(const ColorTables& tables)
{
    dictionaryTables = tables;
    dictionaryTables.compileCurrentDictionary();
}

CadSearchDict KelGISData::getDictionary() const
{
    return dictionaryTables.getCurrentTable().getDictionary();
}

void KelGISData::setDictionaryVariable(std::string name)
{
    for (int32_t i = 0; i < dictionaryTables.size(); ++i)
        dictionaryTables.setDictionaryField(i, name);
}

std::string KelGISData::getDictionaryVariable() const
{
    ColorTable first;
    return dictionaryTables.getTable(0, &first) ? first.getDictionaryField() : std::string();
}

std::set<std::string> KelGISData::getAllDictionaryValues()
{
    std::set<std::string> values;
    const std::string field = getDictionaryVariable();
    if (field.empty() || !m_sqlDriver)
        return values;
    try {
        auto result = m_sqlDriver->query("SELECT DISTINCT " + KelSqlDriver::quoteIdentifier(field) + " FROM " +
                                         m_tableName);
        while (result && !result->empty()) {
            const std::string value = result->fetchString();
            std::vector<std::string> pieces;
            splitByDelimiter(value, &pieces, ";", true);
            if (pieces.size() == 1)
                splitByDelimiter(value, &pieces, ",", true);
            for (std::string piece : pieces) {
                for (char& c : piece)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                values.insert(piece);
            }
        }
    } catch (const std::exception&) {
    }
    return values;
}

bool KelGISData::setGlobalSearchTable(IntervalTable table, const KelSchema& schema)
{
    table.setSchema(schema);
    return intervalTables.setGlobalSearchTable(table);
}

void KelGISData::setGlobalDictionary(const CadSearchDict& dictionary)
{
    dictionaryTables.setGlobalDictionary(dictionary);
    dictionaryTables.setSchema(getSchemaForSearchColor());
}

void KelGISData::useGlobalColor(bool use)
{
    intervalTables.useGlobal(use);
    dictionaryTables.useGlobal(use);
}

void KelGISData::copyDisplay(const KelGISData& other)
{
    if (&other == this)
        return;
    // Two tables under one group would overwrite each other's stored colour tables.
    const int32_t ownGroup = intervalTables.getGroupID();
    const int32_t group = ownGroup != other.intervalTables.getGroupID() ? ownGroup : -1;
    intervalTables = other.intervalTables;
    dictionaryTables = other.dictionaryTables;
    intervalTables.setGroupID(group);
    dictionaryTables.setGroupID(group);
    usingIntervalColor = other.usingIntervalColor;
    sizeVarName = other.sizeVarName;
    variableSize = other.variableSize;
    fixedSize = other.fixedSize;
}
