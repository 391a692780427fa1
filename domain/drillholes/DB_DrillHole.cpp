#include "drillholes/DB_DrillHole.h"

#include "drillholes/HoleCadObjects.h"
#include "drillholes/HoleDataSet.h"
#include "drillholes/HoleLoggerSet.h"
#include "drillholes/KelLoggerTableSet.h"
#include "gisdata/KelGISData.h"
#include "gisdata/KelGISDataSet.h"
#include "objects/KelDeque.h"
#include "polygons/KelPolyLine.h"
#include "sql/KelSqlDriver.h"
#include "sql/KelSqlResult.h"
#include "sql/SqlQuery.h"
#include "sql/SqlResult.h"

#include <exception>
#include <string>
#include <vector>

namespace {

DB_DrillHole* drillHoleMaster = nullptr;

std::string quotedName(const std::string& name)
{
    std::string out;
    for (char c : name) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

KelGISDataSet* gisSource(bool useLogger)
{
    if (useLogger)
        return KelLoggerTableSet::getMaster(nullptr);
    return KelGISDataSet::getMaster(nullptr);
}

HoleDataSet* holeSource(bool useLogger)
{
    if (useLogger)
        return HoleLoggerSet::getMaster(nullptr);
    return HoleDataSet::getMaster(nullptr);
}

KelGISData* tableOf(KelGISDataSet* set, int32_t dataType)
{
    if (!set)
        return nullptr;
    const std::string name = set->findNameFromDataType(dataType);
    return name.empty() ? nullptr : dynamic_cast<KelGISData*>(set->getElementByName(name));
}

} // namespace

DB_DrillHole::DB_DrillHole()
{
    resetDatabase();
    if (!drillHoleMaster) {
        drillHoleMaster = this;
        KelDrillHoleSource::setCurrent(this);
    }
    load(false);
}

DB_DrillHole::~DB_DrillHole()
{
    if (drillHoleMaster == this)
        drillHoleMaster = nullptr;
    if (KelDrillHoleSource::getCurrent() == this)
        KelDrillHoleSource::setCurrent(nullptr);
}

DB_DrillHole* DB_DrillHole::getMaster(DB_DrillHole* p)
{
    if (p) {
        drillHoleMaster = p;
        KelDrillHoleSource::setCurrent(p);
    }
    return drillHoleMaster;
}

void DB_DrillHole::load(bool useLogger)
{
    boundGIS = gisSource(useLogger);
    boundHoles = holeSource(useLogger);
}

KelGISData* DB_DrillHole::tableOfType(int32_t dataType) const
{
    return tableOf(boundGIS, dataType);
}

bool DB_DrillHole::isLoggerBound() const
{
    return boundGIS && boundGIS == KelLoggerTableSet::getMaster(nullptr);
}

bool DB_DrillHole::load(std::string holeName, bool visibleOnly, bool useLogger, KelDrillHoleTrace* out)
{
    if (holeName.empty())
        return false;
    load(useLogger);
    if (visibleOnly && boundHoles && !boundHoles->isVisible(holeName))
        return false;
    if (holeName != loadedName || useLogger != loadedFromLogger) {
        if (load(-1, holeName) != holeName)
            return false;
    }
    if (out)
        *out = trace;
    return true;
}

std::string DB_DrillHole::load(long rowKey, std::string holeName)
{
    clear();
    if (!boundGIS || !boundGIS->getDb())
        return std::string();
    KelGISData* collars = tableOfType(KelGISDataSet::DATA_COLLARS);
    if (!collars || !collars->getSqlDriver())
        return std::string();
    std::shared_ptr<KelSqlDriver> driver = collars->getSqlDriver();
    const std::string table = collars->getTableName();
    wedgeDepth = 0.0;
    wedgeParent.clear();
    const std::string condition = rowKey < 0 ? " WHERE HoleName = '" + quotedName(holeName) + "';"
                                             : " WHERE idx = " + std::to_string(rowKey) + "; ";
    const bool fromLogger = isLoggerBound();
    try {
        auto rows = driver->query("SELECT Idx, X, Y, Z, HoleName, Azimuth, Dip, Length FROM " + table + condition);
        if (!rows || !rows->getNext())
            return std::string();
        const int32_t readKey = rows->fetchLong();
        const double x = rows->fetchDouble();
        const double y = rows->fetchDouble();
        const double z = rows->fetchDouble();
        const std::string stored = rows->fetchString();
        const double readAzimuth = rows->fetchDouble();
        const double readDip = rows->fetchDouble();
        const double readLength = rows->fetchDouble();
        rows.reset();

        const std::string wedgeQuery = fromLogger ? "SELECT Depth,WedgedFrom FROM Log_Wedge " + condition
                                                  : "SELECT WedgeStart,WedgedFrom FROM " + table + condition;
        auto wedge = driver->query(wedgeQuery);
        double readWedgeDepth = 0.0;
        std::string readWedgeParent;
        if (wedge && wedge->getNext()) {
            readWedgeDepth = wedge->fetchDouble();
            readWedgeParent = wedge->fetchString();
        }
        wedge.reset();

        key = readKey;
        collarX = x;
        collarY = y;
        collarZ = z;
        name = stored;
        azimuth = readAzimuth;
        dip = readDip;
        length = readLength;
        wedgeDepth = readWedgeDepth;
        wedgeParent = readWedgeParent;
        loadTrace(stored, &trace, fromLogger);
        // Only a hole read whole is cached: a failed wedge or survey read leaves nothing.
        loadedKey = readKey;
        loadedName = stored;
        loadedFromLogger = fromLogger;
        return stored;
    } catch (const std::exception&) {
        trace.clear();
        loadedName.clear();
        return std::string();
    }
}

bool DB_DrillHole::loadTrace(std::string holeName, KelDrillHoleTrace* target, bool useLogger)
{
    if (target->getName() == holeName)
        return true;
    KelGISDataSet* set = gisSource(useLogger);
    target->clear();
    KelGISData* deviations = tableOf(set, KelGISDataSet::DATA_DEVIATIONS);
    std::shared_ptr<KelSqlDriver> driver = deviations ? deviations->getSqlDriver() : nullptr;
    const std::string table = deviations ? deviations->getTableName() : std::string();
    // Without a survey table the hole runs straight from its collar.
    const bool computed = driver && driver->variableExist(table, "Computed");
    if (!computed) {
        KelDrillHoleSurvey collar;
        collar.setSurvey(0.0, azimuth, dip);
        collar.setCoordinates(collarX, collarY, collarZ);
        target->add(collar);
    }
    if (!wedgeParent.empty())
        target->setWedge(wedgeParent, wedgeDepth);
    target->setDrillHole(holeName, length);
    if (driver) {
        const std::string condition = " WHERE HoleName = '" + quotedName(holeName) + "' AND Active<>0 ORDER BY Depth;";
        const std::string query = computed ? "SELECT Idx, X, Y, Z, Azimuth, Dip, Depth FROM " + table + condition
                                           : "SELECT Idx, Azimuth, Dip, Depth FROM " + table + condition;
        auto rows = driver->query(query);
        while (rows && rows->getNext()) {
            rows->fetchLong();
            double x = -1, y = -1, z = -1;
            if (computed) {
                x = rows->fetchDouble();
                y = rows->fetchDouble();
                z = rows->fetchDouble();
            }
            const double stationAzimuth = rows->fetchDouble();
            const double stationDip = rows->fetchDouble();
            const double depth = rows->fetchDouble();
            KelDrillHoleSurvey station;
            station.setSurvey(depth, stationAzimuth, stationDip);
            station.setCoordinates(x, y, z);
            target->add(station);
        }
    }
    if (computed)
        target->setToInterpolated();
    else
        target->interpolate(3.048, false);
    return true;
}

void DB_DrillHole::clear()
{
    loadedName.clear();
    trace.clear();
    currentIntervals.clear();
    currentTable.clear();
    gisLoaded = false;
    mineralizedIntervals.clear();
    mineralizedLoaded = false;
    structures.clear();
    structuresLoaded = false;
}

void DB_DrillHole::resetDatabase()
{
    loadedName.clear();
    loadedKey = -1;
    visibleNames.clear();
    namesByKey.clear();
    keysByName.clear();
}

// ---- Directory ---------------------------------------------------------------------------------

void DB_DrillHole::loadAllHoles(bool useLogger)
{
    visibleNames.clear();
    namesByKey.clear();
    keysByName.clear();
    boundHoles = holeSource(useLogger);
    if (!boundHoles)
        return;
    std::vector<int32_t> keys;
    visibleNames = boundHoles->getVisibleHoles(&keys);
    for (size_t i = 0; i < visibleNames.size() && i < keys.size(); ++i) {
        namesByKey[keys[i]] = visibleNames[i];
        keysByName[visibleNames[i]] = keys[i];
    }
}

std::vector<std::string> DB_DrillHole::getViewHoleNames(bool useLogger)
{
    loadAllHoles(useLogger);
    return visibleNames;
}

std::vector<std::string> DB_DrillHole::getAllHoleNames(bool useLogger)
{
    HoleDataSet* holes = holeSource(useLogger);
    return holes ? holes->getAllHoles(nullptr) : std::vector<std::string>();
}

long DB_DrillHole::getNbHoles()
{
    HoleDataSet* holes = HoleDataSet::getMaster(nullptr);
    return holes ? static_cast<long>(holes->getVisibleHoles(nullptr).size()) : 0;
}

std::map<int32_t, std::string> DB_DrillHole::getIndexHoleNameMap()
{
    loadAllHoles(false);
    return namesByKey;
}

std::map<std::string, int32_t> DB_DrillHole::getNameHoleIndexMap()
{
    loadAllHoles(false);
    return keysByName;
}

long DB_DrillHole::getIndexByName(std::string holeName, bool reload)
{
    if (reload)
        loadAllHoles(false);
    const auto found = keysByName.find(holeName);
    return found == keysByName.end() ? -1 : found->second;
}

std::string DB_DrillHole::getNameByIndex(long rowKey, bool reload)
{
    if (reload)
        loadAllHoles(false);
    const auto found = namesByKey.find(static_cast<int32_t>(rowKey));
    return found == namesByKey.end() ? std::string() : found->second;
}

long DB_DrillHole::getColor(std::string holeName)
{
    return boundHoles ? boundHoles->getColor(holeName, true) : 0;
}

long DB_DrillHole::getTraceColor(std::string holeName)
{
    return boundHoles ? boundHoles->getColor(holeName, false) : 0;
}

// ---- Counts ------------------------------------------------------------------------------------

long DB_DrillHole::count(std::string table, std::string where)
{
    if (!boundGIS || !boundGIS->getDb())
        return 0;
    if (useTempTable)
        table = "temp_" + table;
    std::string sql = "SELECT COUNT(*) FROM " + table;
    if (!where.empty())
        sql += " WHERE " + where;
    sql += ";";
    try {
        SqlResult result;
        SqlQuery query(boundGIS->getDb());
        query(sql, &result);
        return result.empty() ? 0 : result.fetchLong();
    } catch (const std::exception&) {
        return 0;
    }
}

long DB_DrillHole::count(int dataType)
{
    KelGISData* table = tableOfType(dataType);
    return table ? table->size("") : 0;
}

long DB_DrillHole::getNbSurveys() { return count("DHD_DEVIATIONS", ""); }
long DB_DrillHole::getNbAssays() { return count(KelGISDataSet::DATA_ASSAYS); }
long DB_DrillHole::getNbLitho() { return count(KelGISDataSet::DATA_LITHOLOGY); }
long DB_DrillHole::getNbStructs() { return count(KelGISDataSet::DATA_STRUCTURE); }
long DB_DrillHole::getNbPictures() { return count(KelGISDataSet::DATA_PICTURE); }
long DB_DrillHole::getNbAlters() { return count(KelGISDataSet::DATA_ALTERATIONS); }
long DB_DrillHole::getNbMinerals() { return count(KelGISDataSet::DATA_MINERALIZATIONS); }
long DB_DrillHole::getNbRQDS() { return count(KelGISDataSet::DATA_RQDS); }

long DB_DrillHole::getNbIntervals()
{
    return HoleCadObjects::currentIntervalCount();
}

// ---- Intervals and structures --------------------------------------------------------------------

bool DB_DrillHole::loadGIS(std::string table)
{
    if (gisLoaded && table == currentTable)
        return false;
    currentIntervals.clear();
    bool appended = false;
    KelGISData* gis = boundGIS ? dynamic_cast<KelGISData*>(boundGIS->getElementByName(table)) : nullptr;
    if (gis && !name.empty() && !loadedName.empty()) {
        gis->resetIterator(name, "", true, "");
        DB_Interval row;
        row.kind = DB_Interval::TYPE_GIS;
        row.gisTable = table;
        row.holeKey = key;
        while (gis->getNext(&row.key, &row.from, &row.to, &row.level, &row.text, &row.kelValues)) {
            currentIntervals.push_back(row);
            appended = true;
            row.kelValues.clear();
        }
        gis->closeIterator();
    }
    gisLoaded = true;
    currentTable = table;
    return appended;
}

std::vector<DB_Interval>& DB_DrillHole::getIntervals(std::string table)
{
    loadGIS(std::move(table));
    return currentIntervals;
}

std::vector<DB_Interval>& DB_DrillHole::intervalsOfType(int32_t dataType)
{
    loadGIS(boundGIS ? boundGIS->findNameFromDataType(dataType) : std::string());
    return currentIntervals;
}

std::vector<DB_Interval>& DB_DrillHole::getAssays() { return intervalsOfType(KelGISDataSet::DATA_ASSAYS); }
std::vector<DB_Interval>& DB_DrillHole::getGeologies() { return intervalsOfType(KelGISDataSet::DATA_LITHOLOGY); }
std::vector<DB_Interval>& DB_DrillHole::getRqds() { return intervalsOfType(KelGISDataSet::DATA_RQDS); }
std::vector<DB_Interval>& DB_DrillHole::getAlterations() { return intervalsOfType(KelGISDataSet::DATA_ALTERATIONS); }
std::vector<DB_Interval>& DB_DrillHole::getPictures() { return intervalsOfType(KelGISDataSet::DATA_PICTURE); }
std::vector<DB_Interval>& DB_DrillHole::getMineralizations()
{
    return intervalsOfType(KelGISDataSet::DATA_MINERALIZATIONS);
}

bool DB_DrillHole::loadGIS(long rowKey, std::string table, DB_Interval* out)
{
    KelGISData* gis = boundGIS ? dynamic_cast<KelGISData*>(boundGIS->getElementByName(table)) : nullptr;
    if (!gis)
        return false;
    DB_Interval row;
    std::string holeName;
    gis->getData(static_cast<int32_t>(rowKey), &holeName, &row.from, &row.to, &row.level, &row.text,
                 &row.kelValues);
    row.key = static_cast<int32_t>(rowKey);
    row.kind = DB_Interval::TYPE_GIS;
    row.gisTable = table;
    row.holeKey = static_cast<int32_t>(getIndexByName(holeName, true));
    *out = row;
    return true;
}

bool DB_DrillHole::getInterval(long rowKey, std::string table, DB_Interval* out)
{
    return loadGIS(rowKey, std::move(table), out);
}

bool DB_DrillHole::rowOfType(int32_t dataType, int32_t rowKey, DB_Interval* out)
{
    return loadGIS(rowKey, boundGIS ? boundGIS->findNameFromDataType(dataType) : std::string(), out);
}

bool DB_DrillHole::getAssay(int32_t k, DB_Interval* out) { return rowOfType(KelGISDataSet::DATA_ASSAYS, k, out); }
bool DB_DrillHole::getGeology(int32_t k, DB_Interval* out) { return rowOfType(KelGISDataSet::DATA_LITHOLOGY, k, out); }
bool DB_DrillHole::getRqd(int32_t k, DB_Interval* out) { return rowOfType(KelGISDataSet::DATA_RQDS, k, out); }
bool DB_DrillHole::getAlteration(int32_t k, DB_Interval* out)
{
    return rowOfType(KelGISDataSet::DATA_ALTERATIONS, k, out);
}
bool DB_DrillHole::getPicture(int32_t k, DB_Interval* out) { return rowOfType(KelGISDataSet::DATA_PICTURE, k, out); }
bool DB_DrillHole::getMineralization(int32_t k, DB_Interval* out)
{
    return rowOfType(KelGISDataSet::DATA_MINERALIZATIONS, k, out);
}

bool DB_DrillHole::loadMineralizedIntervals()
{
    // No interval set exists yet: the list stays empty.
    if (!mineralizedLoaded)
        mineralizedIntervals.clear();
    mineralizedLoaded = true;
    return true;
}

std::vector<DB_Interval>& DB_DrillHole::getMineralizedIntervals()
{
    loadMineralizedIntervals();
    return mineralizedIntervals;
}

void DB_DrillHole::getStructureVarIndex(long* alpha, long* beta, long* angle, long* flipped)
{
    *alpha = *beta = *angle = *flipped = -1;
    KelGISData* table = tableOfType(KelGISDataSet::DATA_STRUCTURE);
    if (!table)
        return;
    const KelSchema schema = table->getSchema(false, false);
    long n = 0;
    for (int32_t i = 0; i < schema.size(); ++i) {
        if (!schema.getIsRemovable(i))
            continue;
        const std::string column = schema.getName(i);
        if (column == "Alpha")
            *alpha = n;
        else if (column == "Beta")
            *beta = n;
        else if (column == "Angle")
            *angle = n;
        else if (column == "Flipped")
            *flipped = n;
        ++n;
    }
}

bool DB_DrillHole::structureValue(KelGISData* table, const DB_Interval& row, long position, const char* column,
                                  double* value)
{
    if (position >= 0) {
        if (static_cast<size_t>(position) >= row.kelValues.size())
            return false;
        *value = row.kelValues[static_cast<size_t>(position)].getNumber();
        return true;
    }
    // A fixed column (the logging tables keep the core angles so) is not among the row's
    // values: read it by name.
    if (!table || table->getSchema(false, false).getIndex(column, true) < 0)
        return false;
    *value = table->getValue(row.key, column).getNumber();
    return true;
}

bool DB_DrillHole::loadStructures()
{
    if (structuresLoaded)
        return true;
    long alpha = -1, beta = -1, angle = -1, flipped = -1;
    getStructureVarIndex(&alpha, &beta, &angle, &flipped);
    KelGISData* table = tableOfType(KelGISDataSet::DATA_STRUCTURE);
    intervalsOfType(KelGISDataSet::DATA_STRUCTURE);
    for (const DB_Interval& row : currentIntervals) {
        DB_Structure s;
        s.key = row.key;
        s.text = row.text;
        s.depth = row.from;
        s.holeName = name;
        double v = 0.0;
        if (structureValue(table, row, angle, "Angle", &v))
            s.angle = v;
        if (structureValue(table, row, flipped, "Flipped", &v))
            s.flipped = v > 0;
        if (structureValue(table, row, alpha, "Alpha", &v))
            s.alpha = v;
        if (structureValue(table, row, beta, "Beta", &v))
            s.beta = v;
        structures.push_back(s);
    }
    structuresLoaded = true;
    return true;
}

std::vector<DB_Structure>& DB_DrillHole::getStructures()
{
    loadStructures();
    return structures;
}

bool DB_DrillHole::getStructure(long rowKey, DB_Structure* out)
{
    DB_Interval row;
    rowOfType(KelGISDataSet::DATA_STRUCTURE, static_cast<int32_t>(rowKey), &row);
    long alpha = -1, beta = -1, angle = -1, flipped = -1;
    getStructureVarIndex(&alpha, &beta, &angle, &flipped);
    KelGISData* table = tableOfType(KelGISDataSet::DATA_STRUCTURE);
    out->key = row.key;
    out->text = row.text;
    out->depth = row.from;
    double v = 0.0;
    if (structureValue(table, row, angle, "Angle", &v))
        out->angle = v;
    if (structureValue(table, row, flipped, "Flipped", &v))
        out->flipped = v > 0;
    if (structureValue(table, row, alpha, "Alpha", &v))
        out->alpha = v;
    if (structureValue(table, row, beta, "Beta", &v))
        out->beta = v;
    DB_DrillHole* master = getMaster(nullptr);
    out->holeName = master ? master->getNameByIndex(row.holeKey, true) : std::string();
    return true;
}

bool DB_DrillHole::setStructureFlip(long rowKey, bool flipped)
{
    if (KelGISData* table = tableOfType(KelGISDataSet::DATA_STRUCTURE))
        table->setValue(static_cast<int32_t>(rowKey), "Flipped", KelValue(flipped));
    return true;
}

// ---- Curves of intervals and extents ----------------------------------------------------------------

void DB_DrillHole::addToPolyline(DB_Interval interval, KelPolyLine* line, long tableIndex, long colour, bool useZone)
{
    findCurve(interval.from, interval.to, line, interval.getColor(tableIndex, colour, useZone, nullptr));
}

KelDeque* DB_DrillHole::addToPolylines(std::vector<DB_Interval>& intervals, long tableIndex, long colour,
                                       bool useZone)
{
    auto* deque = new KelDeque(static_cast<KelObject*>(new KelPolyLine()));
    for (DB_Interval& interval : intervals) {
        auto* line = new KelPolyLine();
        findCurve(trace, interval.from, interval.to, line, interval.getColor(tableIndex, colour, useZone, nullptr));
        deque->add(line);
    }
    return deque;
}

KelDeque* DB_DrillHole::addIntervalToPolylines(const std::vector<DB_Interval>& intervals)
{
    auto* deque = new KelDeque(static_cast<KelObject*>(new KelPolyLine()));
    for (const DB_Interval& interval : intervals) {
        auto* line = new KelPolyLine();
        findCurve(trace, interval.from, interval.to, line, 0);
        deque->add(line);
    }
    return deque;
}

KelDeque* DB_DrillHole::getIntervalsLines(std::vector<DB_Interval>& intervals, std::string, long tableIndex,
                                          long colour)
{
    return addToPolylines(intervals, tableIndex, colour, false);
}

KelDeque* DB_DrillHole::getAssaysLines(long t, long c) { return addToPolylines(getAssays(), t, c, false); }
KelDeque* DB_DrillHole::getGeologiesLines(long t, long c) { return addToPolylines(getGeologies(), t, c, false); }
KelDeque* DB_DrillHole::getRqdsLines(long t, long c) { return addToPolylines(getRqds(), t, c, false); }
KelDeque* DB_DrillHole::getAlterationsLines(long t, long c) { return addToPolylines(getAlterations(), t, c, false); }
KelDeque* DB_DrillHole::getPicturesLines(long t, long c) { return addToPolylines(getPictures(), t, c, false); }
KelDeque* DB_DrillHole::getMineralizationsLines(long t, long c, bool useZone)
{
    return addToPolylines(getMineralizations(), t, c, useZone);
}

bool DB_DrillHole::getAllHolesExtend(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin,
                                     double* zMax, bool useLogger)
{
    const std::vector<std::string> names = getAllHoleNames(useLogger);
    if (names.empty())
        return false;
    *xMin = *yMin = *zMin = 1e60;
    *xMax = *yMax = *zMax = -1e60;
    KelDrillHoleTrace held;
    for (const std::string& holeName : names) {
        if (load(holeName, true, useLogger, &held))
            held.addExtend(xMin, xMax, yMin, yMax, zMin, zMax);
    }
    return true;
}
