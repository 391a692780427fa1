#include "drillholes/HoleLoggerSet.h"

#include "drillholes/KelLoggerTableSet.h"
#include "gisdata/KelGISData.h"
#include "objects/KelSchema.h"

namespace {

HoleLoggerSet* holeLoggerMaster = nullptr;

} // namespace

HoleLoggerSet::HoleLoggerSet()
{
    type = 124;
    for (int32_t& colour : customColors)
        colour = 0;
    repaintNeeded = false;
    if (!holeLoggerMaster)
        holeLoggerMaster = this;
}

HoleLoggerSet::~HoleLoggerSet()
{
    if (holeLoggerMaster == this)
        holeLoggerMaster = nullptr;
}

HoleLoggerSet* HoleLoggerSet::getMaster(HoleLoggerSet* set)
{
    if (set)
        holeLoggerMaster = set;
    return holeLoggerMaster;
}

KelStream* HoleLoggerSet::createInstance() const
{
    return new HoleLoggerSet();
}

KelGISData* HoleLoggerSet::getCollarsGIS()
{
    KelLoggerTableSet* set = KelLoggerTableSet::getMaster(nullptr);
    if (!set)
        return nullptr;
    const std::string name = set->findNameFromDataType(KelGISDataSet::DATA_COLLARS);
    return name.empty() ? nullptr : dynamic_cast<KelGISData*>(set->getElementByName(name));
}

void HoleLoggerSet::updateInfoCollar(const KelSchema& schema, int32_t index, std::vector<KelValue> values)
{
    auto at = [&](const char* column) -> const KelValue* {
        const int32_t i = schema.getIndex(column, true);
        return i >= 0 && static_cast<size_t>(i) < values.size() ? &values[static_cast<size_t>(i)] : nullptr;
    };
    HoleDataSetInfo info;
    if (const KelValue* v = at("Color"))
        info.color = static_cast<int32_t>(v->getNumber());
    if (const KelValue* v = at("TraceColor"))
        info.traceColor = static_cast<int32_t>(v->getNumber());
    if (const KelValue* v = at("Comment"))
        info.comment = v->getString();
    if (const KelValue* v = at("Show"))
        info.show = static_cast<int32_t>(v->getNumber());
    if (const KelValue* v = at("Folder"))
        info.path = v->getString();
    const KelValue* hole = at("HoleName");
    const std::string name = hole ? hole->getString() : std::string();
    if (info.color == -1)
        info.color = 0xff0000;
    if (info.traceColor == -1)
        info.traceColor = 0;
    if (info.show == -1)
        info.show = 0;
    info.index = index;
    holeInfos[name] = info;
    holeNames[index] = name;
}

bool HoleLoggerSet::updateDB(std::string)
{
    return writeBack({"Comment", "Folder", "Show", "Color", "TraceColor"}, false);
}
