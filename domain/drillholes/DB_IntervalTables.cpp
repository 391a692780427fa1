#include "drillholes/DB_Interval.h"

#include "drillholes/DB_DrillHole.h"
#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"

#include <string>

namespace {

// Picture intervals alternate between two colours, one answer per call.
bool pictureToggle = false;

KelGISData* projectTable(const std::string& name)
{
    KelGISDataSet* set = KelGISDataSet::getMaster(nullptr);
    return set ? dynamic_cast<KelGISData*>(set->getElementByName(name)) : nullptr;
}

} // namespace

KelValue DB_Interval::getValue(std::string table, std::string field)
{
    KelGISData* gis = projectTable(table);
    if (!gis)
        return KelValue();
    const KelSchema schema = gis->getSchema(false, false);
    const std::string dictionary = gis->getDictionaryVariable();
    size_t position = 0;
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (schema.getName(i) == field)
            return position < kelValues.size() ? kelValues[position] : KelValue();
        if (schema.getIsRemovable(i) || schema.getName(i) == dictionary)
            ++position;
    }
    return KelValue();
}

std::string DB_Interval::getGISKey()
{
    KelGISDataSet* set = KelGISDataSet::getMaster(nullptr);
    return set ? set->getKeyByName(gisTable) : std::string();
}

std::string DB_Interval::getHoleName()
{
    DB_DrillHole* master = DB_DrillHole::getMaster(nullptr);
    return master ? master->getNameByIndex(holeKey, true) : std::string();
}

long DB_Interval::getColor(long tableIndex, long colour, bool, KelGISData* gis)
{
    // The project's colour tables of values, of dictionaries and of RQD are not built
    // yet: a chosen table finds no colour and the kinds that use them give none.
    if (tableIndex < 0 && colour != -1)
        return colour;
    if (kind == TYPE_GIS) {
        KelGISData* table = gis ? gis : projectTable(gisTable);
        return table ? table->searchColor(kelValues) : 0;
    }
    if (kind == TYPE_PICTURE) {
        pictureToggle = !pictureToggle;
        return pictureToggle ? 0x75FF : 0;
    }
    return -1;
}
