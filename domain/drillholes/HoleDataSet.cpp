#include "drillholes/HoleDataSet.h"

#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"
#include "objects/KelSchema.h"
#include "objects/ScriptObject.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"

#include <exception>
#include <string>
#include <vector>

namespace {

HoleDataSet* holeMaster = nullptr;

int32_t numberAt(const KelSchema& schema, const std::vector<KelValue>& values, const char* column, int32_t fallback)
{
    const int32_t i = schema.getIndex(column, true);
    if (i < 0 || static_cast<size_t>(i) >= values.size())
        return fallback;
    return static_cast<int32_t>(values[static_cast<size_t>(i)].getNumber());
}

std::string textAt(const KelSchema& schema, const std::vector<KelValue>& values, const char* column)
{
    const int32_t i = schema.getIndex(column, true);
    if (i < 0 || static_cast<size_t>(i) >= values.size())
        return std::string();
    return values[static_cast<size_t>(i)].getString();
}

} // namespace

HoleDataSet::HoleDataSet()
{
    type = 120;
    if (!holeMaster)
        holeMaster = this;
}

HoleDataSet::~HoleDataSet()
{
    if (holeMaster == this)
        holeMaster = nullptr;
}

HoleDataSet* HoleDataSet::getMaster(HoleDataSet* set)
{
    if (set)
        holeMaster = set;
    return holeMaster;
}

KelStream* HoleDataSet::createInstance() const
{
    return new HoleDataSet();
}

void HoleDataSet::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    inout(stream, learningLog, "learningLog", read);
    serializeEnd(stream, read, sized, start, blockSize);
}

KelGISData* HoleDataSet::getCollarsGIS()
{
    KelGISDataSet* set = KelGISDataSet::getMaster(nullptr);
    if (!set)
        return nullptr;
    const std::string name = set->findNameFromDataType(KelGISDataSet::DATA_COLLARS);
    return name.empty() ? nullptr : dynamic_cast<KelGISData*>(set->getElementByName(name));
}

void HoleDataSet::clear()
{
    KelSet::clear();
    holeInfos.clear();
    holeNames.clear();
}

KelSetInfo HoleDataSet::getInfo(int32_t)
{
    return KelSetInfo();
}

// ---- One hole by name --------------------------------------------------------------------

HoleDataSetInfo* HoleDataSet::infoOf(const std::string& bare)
{
    const auto found = holeInfos.find(bare);
    return found == holeInfos.end() ? nullptr : &found->second;
}

HoleDataSetInfo* HoleDataSet::infoAtIndex(int32_t index)
{
    const auto found = holeNames.find(index);
    return found == holeNames.end() ? nullptr : infoOf(found->second);
}

void HoleDataSet::flagChange()
{
    repaintNeeded = true;
    modified = true;
    if (KelGISData* collars = getCollarsGIS())
        collars->setRepaintState(true);
}

int32_t HoleDataSet::getShow(std::string name)
{
    const HoleDataSetInfo* info = infoOf(name);
    return info ? info->show : 1;
}

bool HoleDataSet::isVisible(std::string name)
{
    const HoleDataSetInfo* info = infoOf(name);
    return info ? info->show == 0 : true;
}

void HoleDataSet::setShow(std::string name, int32_t value)
{
    if (HoleDataSetInfo* info = infoOf(name)) {
        info->show = value;
        flagChange();
    }
}

void HoleDataSet::setVisible(std::string name, bool visible)
{
    setShow(std::move(name), visible ? 0 : 1);
}

int32_t HoleDataSet::getColor(std::string name, bool hole)
{
    const HoleDataSetInfo* info = infoOf(name);
    if (!info)
        return 0;
    return hole ? info->color : info->traceColor;
}

void HoleDataSet::setColor(std::string name, int32_t value, bool hole)
{
    if (HoleDataSetInfo* info = infoOf(name)) {
        (hole ? info->color : info->traceColor) = value;
        flagChange();
    }
}

std::string HoleDataSet::getHolePath(std::string name)
{
    const HoleDataSetInfo* info = infoOf(name);
    return info ? info->path : std::string();
}

void HoleDataSet::setHolePath(std::string name, std::string path)
{
    if (HoleDataSetInfo* info = infoOf(name))
        info->path = std::move(path);
}

std::string HoleDataSet::getComment(std::string name)
{
    const HoleDataSetInfo* info = infoOf(name);
    return info ? info->comment : std::string();
}

bool HoleDataSet::setComment(std::string name, std::string text)
{
    HoleDataSetInfo* info = infoOf(name);
    if (!info)
        return false;
    info->comment = std::move(text);
    return true;
}

// ---- By index ------------------------------------------------------------------------------

int32_t HoleDataSet::getShow(int32_t index)
{
    const HoleDataSetInfo* info = infoAtIndex(index);
    return info ? info->show : HoleDataSetInfo().show;
}

void HoleDataSet::setShow(int32_t index, int32_t value)
{
    const auto found = holeNames.find(index);
    if (found != holeNames.end())
        setVisible(found->second, value != 1);
}

void HoleDataSet::getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index)
{
    getColor(red, green, blue, index, true);
}

void HoleDataSet::getColor(int32_t* red, int32_t* green, int32_t* blue, int32_t index, bool hole)
{
    const HoleDataSetInfo* info = infoAtIndex(index);
    const HoleDataSetInfo fallback;
    const int32_t c = hole ? (info ? info->color : fallback.color) : (info ? info->traceColor : fallback.traceColor);
    *red = c & 0xff;
    *green = (c >> 8) & 0xff;
    *blue = (c >> 16) & 0xff;
}

void HoleDataSet::setColor(int32_t red, int32_t green, int32_t blue, int32_t index)
{
    setColor(red, green, blue, index, true);
}

void HoleDataSet::setColor(int32_t red, int32_t green, int32_t blue, int32_t index, bool hole)
{
    const auto found = holeNames.find(index);
    if (found != holeNames.end())
        setColor(found->second, (red & 0xff) | (green & 0xff) << 8 | (blue & 0xff) << 16, hole);
}

std::string HoleDataSet::getLayer(int32_t index)
{
    const HoleDataSetInfo* info = infoAtIndex(index);
    return info ? info->layers : std::string();
}

void HoleDataSet::setLayerID(int32_t index, std::string layers)
{
    if (HoleDataSetInfo* info = infoAtIndex(index))
        info->layers = std::move(layers);
}

void HoleDataSet::setNeedRepaint(bool value)
{
    repaintNeeded = value;
}

bool HoleDataSet::needRepaint()
{
    const bool value = repaintNeeded;
    repaintNeeded = false;
    return value;
}

// ---- Names -------------------------------------------------------------------------------

std::string HoleDataSet::fullName(const std::string& bare) const
{
    const auto found = holeInfos.find(bare);
    if (found == holeInfos.end() || found->second.path.empty())
        return bare;
    return found->second.path + "/" + bare;
}

int32_t HoleDataSet::findName(std::string name)
{
    const HoleDataSetInfo* info = infoOf(getRealName(std::move(name)));
    return info ? info->index : -1;
}

std::string HoleDataSet::getNameByKey(std::string key)
{
    const HoleDataSetInfo* info = infoOf(getRealName(std::move(key)));
    return info ? getNameByIndex(info->index) : std::string();
}

std::string HoleDataSet::getNameByIndex(int32_t index)
{
    const auto found = holeNames.find(index);
    return found == holeNames.end() ? std::string() : fullName(found->second);
}

std::vector<std::string> HoleDataSet::getAllNames()
{
    std::vector<std::string> names;
    for (const auto& entry : holeNames)
        names.push_back(fullName(entry.second));
    return names;
}

std::string HoleDataSet::getKeyByName(std::string name)
{
    return name;
}

int32_t HoleDataSet::size()
{
    if (!holeInfos.empty())
        return static_cast<int32_t>(holeInfos.size());
    KelGISData* collars = getCollarsGIS();
    return collars ? collars->size("") : 0;
}

bool HoleDataSet::remove(std::string)
{
    return false;
}

bool HoleDataSet::rename(std::string name, std::string* newName, std::string*)
{
    HoleDataSetInfo* info = infoOf(getRealName(std::move(name)));
    if (!info || !newName)
        return false;
    info->path = getPath(*newName);
    modified = true;
    return true;
}

// ---- Lists -------------------------------------------------------------------------------

std::vector<std::string> HoleDataSet::holesWithShow(std::vector<int32_t>* keys, int filter)
{
    std::vector<std::string> names;
    for (const auto& [name, info] : holeInfos) {
        if (filter >= 0 && info.show != filter)
            continue;
        names.push_back(name);
        if (keys)
            keys->push_back(info.index);
    }
    return names;
}

std::vector<std::string> HoleDataSet::getAllHoles(std::vector<int32_t>* keys)
{
    return holesWithShow(keys, -1);
}

std::vector<std::string> HoleDataSet::getVisibleHoles(std::vector<int32_t>* keys)
{
    return holesWithShow(keys, 0);
}

std::vector<std::string> HoleDataSet::getInvisibleHoles(std::vector<int32_t>* keys)
{
    return holesWithShow(keys, 1);
}

void HoleDataSet::applyCustomInfo(const std::map<std::string, HoleDataSetInfo>& infos)
{
    for (const auto& [name, given] : infos) {
        HoleDataSetInfo* info = infoOf(name);
        if (!info)
            continue;
        info->show = given.show;
        info->color = given.color;
        info->traceColor = given.traceColor;
        info->path = given.path;
        info->comment = given.comment;
    }
}

// ---- Collar rows one by one ----------------------------------------------------------------

void HoleDataSet::resetInfoIterator()
{
    if (KelGISData* collars = getCollarsGIS())
        collars->resetIterator("", "", true, "");
}

void HoleDataSet::nextCollarInfo(const std::string& name, HoleDataSetInfo** info)
{
    *info = &holeInfos[name];
}

bool HoleDataSet::getNextInfo(std::string* name, std::string* comment, double* length, std::string* path,
                              std::string* zone, double* x, double* y, double* z, double* azimuth, double* dip)
{
    KelGISData* collars = getCollarsGIS();
    if (!collars)
        return false;
    int32_t index = 0;
    std::vector<KelValue> values;
    if (!collars->getNext(&index, &values))
        return false;
    const KelSchema schema = collars->getSchema(false, false);
    const std::string hole = textAt(schema, values, "HoleName");
    HoleDataSetInfo* info = nullptr;
    nextCollarInfo(hole, &info);
    auto number = [&](const char* column) {
        const int32_t i = schema.getIndex(column, true);
        return i >= 0 && static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)].getNumber() : 0.0;
    };
    if (name)
        *name = hole;
    if (comment)
        *comment = info->comment;
    if (length)
        *length = number("Length");
    if (path)
        *path = info->path;
    if (zone)
        *zone = textAt(schema, values, "Zone");
    if (x)
        *x = number("X");
    if (y)
        *y = number("Y");
    if (z)
        *z = number("Z");
    if (azimuth)
        *azimuth = number("Azimuth");
    if (dip)
        *dip = number("Dip");
    return true;
}

bool HoleDataSet::getNextInfo(std::map<std::string, KelValue>* out)
{
    KelGISData* collars = getCollarsGIS();
    if (!collars)
        return false;
    int32_t index = 0;
    std::vector<KelValue> values;
    if (!collars->getNext(&index, &values))
        return false;
    const KelSchema schema = collars->getSchema(false, false);
    for (int32_t i = 0; i < schema.size() && static_cast<size_t>(i) < values.size(); ++i)
        (*out)[schema.getName(i)] = values[static_cast<size_t>(i)];
    HoleDataSetInfo* info = nullptr;
    nextCollarInfo(textAt(schema, values, "HoleName"), &info);
    (*out)["Comment"] = KelValue(info->comment);
    (*out)["Path"] = KelValue(info->path);
    return true;
}

// ---- Storage -------------------------------------------------------------------------------

void HoleDataSet::loadFromDB(SqlDatabase* database)
{
    setDb(database);
    updateInfo();
}

void HoleDataSet::saveToDB(SqlDatabase* database)
{
    setDb(database);
    updateDB("");
}

void HoleDataSet::updateInfo()
{
    KelGISData* collars = getCollarsGIS();
    if (!collars)
        return;
    collars->resetIterator("", "", true, "");
    const KelSchema schema = collars->getSchema(false, false);
    holeInfos.clear();
    holeNames.clear();
    const int32_t n = size();
    int32_t count = 0;
    int32_t index = 0;
    std::vector<KelValue> values;
    while (collars->getNext(&index, &values)) {
        updateInfoCollar(schema, index, values);
        ++count;
        if (n > 0)
            setProgressValue(static_cast<int32_t>(static_cast<double>(count) / n * 1000));
    }
}

void HoleDataSet::updateInfoCollar(const KelSchema& schema, int32_t index, std::vector<KelValue> values)
{
    HoleDataSetInfo info;
    info.color = numberAt(schema, values, "Color", info.color);
    info.traceColor = numberAt(schema, values, "TraceColor", info.traceColor);
    info.comment = textAt(schema, values, "Comment");
    info.show = numberAt(schema, values, "Show", info.show);
    info.path = textAt(schema, values, "Path");
    info.layers = textAt(schema, values, "Layers");
    const std::string name = textAt(schema, values, "HoleName");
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

bool HoleDataSet::writeBack(const std::vector<std::string>& columns, bool withLayers)
{
    setProgressValue(0);
    KelGISData* collars = getCollarsGIS();
    if (collars) {
        begin();
        const int32_t n = size();
        int32_t count = 0;
        for (const auto& [name, info] : holeInfos) {
            std::vector<KelValue> values{KelValue(info.comment), KelValue(info.path), KelValue(info.show),
                                         KelValue(info.color), KelValue(info.traceColor)};
            if (withLayers)
                values.emplace_back(info.layers);
            ++count;
            if (n > 0)
                setProgressValue(static_cast<int32_t>(static_cast<double>(count) / n * 1000));
            collars->setValues(values, columns, name, -1, -1, -1, "");
        }
        commit();
    }
    modified = false;
    return true;
}

bool HoleDataSet::updateDB(std::string)
{
    return writeBack({"Comment", "Path", "Show", "Color", "traceColor", "Layers"}, true);
}

void HoleDataSet::setInvisibleHoleFromCurrentView()
{
    KelGISData* collars = getCollarsGIS();
    std::shared_ptr<KelSqlDriver> driver = collars ? collars->getSqlDriver() : nullptr;
    if (!driver)
        return;
    try {
        auto rows = driver->query(
            "SELECT HoleName FROM DHD_COLLARS WHERE HoleName NOT IN (SELECT HoleName FROM DHD_COLLARS_VIEW)");
        while (rows && rows->getNext())
            holeInfos[rows->fetchString()].show = 1;
    } catch (const std::exception&) {
    }
}

bool HoleDataSet::applyVisibilityCondition(const std::string& condition, bool visible, std::string* error)
{
    KelGISData* collars = getCollarsGIS();
    std::shared_ptr<KelSqlDriver> driver = collars ? collars->getSqlDriver() : nullptr;
    if (!driver) {
        *error = "There is no collar table";
        return false;
    }
    if (!KelGISData::isSingleFragment(condition)) {
        *error = "The condition must be a single SQL condition";
        return false;
    }
    try {
        std::string table = collars->getTableName();
        std::string quoted = "[";
        for (char c : table)
            quoted += c == ']' ? std::string("]]") : std::string(1, c);
        quoted += "]";
        auto rows = driver->query("SELECT HoleName FROM " + quoted + " WHERE " + condition);
        std::vector<std::string> names;
        while (rows && rows->getNext())
            names.push_back(rows->fetchString());
        for (const std::string& name : names)
            if (HoleDataSetInfo* info = infoOf(name))
                info->show = visible ? 0 : 1;
    } catch (const std::exception& e) {
        *error = std::string("There was an error in the query ") + (e.what()[0] ? e.what() : "Unknown exception");
        return false;
    }
    setNeedRepaint(true);
    return true;
}

void HoleDataSet::setVisibilityFromSQL()
{
    ScriptObject sheet;
    sheet.setTitle("Hole Visibility");
    sheet.setID("Hole_Visibility_19_2_2021", false);
    sheet.setSerializable(true);
    sheet.addProperty("sql", "sql", "HoleName = ''", true, false, true);
    sheet.addHint("sql", "Input the condition to select hole to set visible or invisible (Sql Where clause)");
    sheet.addOptionProperty("Visibility", "Visibility", 0L, true, true);
    sheet.addOption("Set Visible");
    sheet.addOption("Set Invisible");
    sheet.setWindowSize(600, 350);
    if (!sheet.edit())
        return;
    std::string condition;
    std::string choice;
    sheet.getProperty("sql", &condition);
    sheet.getOptionProperty("Visibility", &choice);
    std::string error;
    if (!applyVisibilityCondition(condition, choice != "Set Invisible", &error))
        ScriptObject::messageError(error, "", false, false);
}
