#pragma once
#include "drillholes/DB_Interval.h"
#include "drillholes/DB_Structure.h"
#include "gisdata/KelDrillHoleSource.h"
#include "gisdata/KelDrillHoleTrace.h"
#include "objects/KelSection.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class HoleDataSet;
class IntervalGuiPeer;
class KelDeque;
class KelGISData;
class KelGISDataSet;
class KelPolyLine;
class KelPolygon;
class MineralizedInterval;

// The in-memory drill-hole record: one loaded hole (collar, wedge link, survey trace and
// its interval caches) read on demand from the project tables or the logging tables,
// and a directory of the visible holes by name and key. The loaded hole is cached under
// its name and source: asking for it again reads nothing. The master is the drill-hole
// source of the GIS tables.
class DB_DrillHole : public KelDrillHoleSource {
public:
    DB_DrillHole();
    DB_DrillHole(const DB_DrillHole&) = default;
    DB_DrillHole& operator=(const DB_DrillHole&) = default;
    ~DB_DrillHole() override;

    static DB_DrillHole* getMaster(DB_DrillHole* p);

    // ---- Binding and loading ---------------------------------------------------------
    void load(bool useLogger);
    bool load(std::string name, bool visibleOnly, bool useLogger, KelDrillHoleTrace* trace) override;
    void clear();
    void resetDatabase();

    // ---- Directory ---------------------------------------------------------------------
    void loadAllHoles(bool useLogger);
    std::vector<std::string> getViewHoleNames(bool useLogger);
    std::vector<std::string> getAllHoleNames(bool useLogger);
    long getNbHoles();
    std::map<int32_t, std::string> getIndexHoleNameMap();
    std::map<std::string, int32_t> getNameHoleIndexMap();
    long getIndexByName(std::string name, bool reload);
    std::string getNameByIndex(long key, bool reload);
    long getColor(std::string name);
    long getTraceColor(std::string name);

    // ---- The loaded hole -------------------------------------------------------------
    int32_t getKey() const { return key; }
    std::string getName() const { return name; }
    double getLength() const { return length; }
    double getDip() const { return dip; }
    double getAzimuth() const { return azimuth; }
    void getCollar(double* x, double* y, double* z);
    void getEnd(double* x, double* y, double* z);
    bool isWedged(std::string* parent, double* depth) const;
    KelDrillHoleTrace getTrace() override { return trace; }

    // ---- Counts ------------------------------------------------------------------------
    long getNbSurveys();
    long getNbAssays();
    long getNbLitho();
    long getNbStructs();
    long getNbPictures();
    long getNbAlters();
    long getNbMinerals();
    long getNbRQDS();
    long getNbIntervals();
    void setUseTempTable(bool use) { useTempTable = use; }
    bool isUsingTempTable() const { return useTempTable; }

    // ---- Intervals and structures of the loaded hole -------------------------------------
    std::vector<DB_Interval>& getIntervals(std::string table);
    std::vector<DB_Interval>& getAssays();
    std::vector<DB_Interval>& getGeologies();
    std::vector<DB_Interval>& getRqds();
    std::vector<DB_Interval>& getAlterations();
    std::vector<DB_Interval>& getPictures();
    std::vector<DB_Interval>& getMineralizations();
    bool loadGIS(long rowKey, std::string table, DB_Interval* out);
    bool getInterval(long rowKey, std::string table, DB_Interval* out);
    bool getAssay(int32_t rowKey, DB_Interval* out);
    bool getGeology(int32_t rowKey, DB_Interval* out);
    bool getRqd(int32_t rowKey, DB_Interval* out);
    bool getAlteration(int32_t rowKey, DB_Interval* out);
    bool getPicture(int32_t rowKey, DB_Interval* out);
    bool getMineralization(int32_t rowKey, DB_Interval* out);
    std::vector<DB_Interval>& getMineralizedIntervals();
    std::vector<DB_Structure>& getStructures();
    bool getStructure(long rowKey, DB_Structure* out);
    // Positions of the removable columns "Alpha", "Beta", "Angle" and "Flipped" among a
    // structure row's values; -1 for a column the table lacks.
    void getStructureVarIndex(long* alpha, long* beta, long* angle, long* flipped);
    bool setStructureFlip(long rowKey, bool flipped);

    // ---- Geometry of the loaded hole -----------------------------------------------------
    bool findPosition(double depth, double* x, double* y, double* z);
    bool findDeviation(double depth, double* azimuth, double* dip);
    bool findPositionByBench(double elevation, double* depth);
    bool findCurve(double from, double to, KelPolyLine* line, long tag);
    static bool findCurve(KelDrillHoleTrace trace, double from, double to, KelPolyLine* line, long tag);
    static void simplifyCurve(const KelPolyLine& line, KelPolyLine* out, double tolerance);
    void addToPolyline(DB_Interval interval, KelPolyLine* line, long tableIndex, long colour, bool useZone);
    KelDeque* addToPolylines(std::vector<DB_Interval>& intervals, long tableIndex, long colour, bool useZone);
    KelDeque* addIntervalToPolylines(const std::vector<DB_Interval>& intervals);
    KelDeque* getIntervalsLines(std::vector<DB_Interval>& intervals, std::string holeName, long tableIndex,
                                long colour);
    KelDeque* getAssaysLines(long tableIndex, long colour);
    KelDeque* getGeologiesLines(long tableIndex, long colour);
    KelDeque* getRqdsLines(long tableIndex, long colour);
    KelDeque* getAlterationsLines(long tableIndex, long colour);
    KelDeque* getPicturesLines(long tableIndex, long colour);
    KelDeque* getMineralizationsLines(long tableIndex, long colour, bool useZone);
    void getTrace(KelPolyLine* line);
    double getTraceDistance(double x, double y, double z);
    double getTraceDistance(const double point[3]);
    double getTraceDistance(const double point[3], double nearest[3]);
    double getTraceDistance(const KelPolygon& polygon);
    bool getTraceIntersection(const KelSection& section, double* x, double* y, double* z);
    std::vector<double> getHolePoints();
    bool getAllHolesExtend(double* xMin, double* xMax, double* yMin, double* yMax, double* zMin, double* zMax,
                           bool useLogger);
    KelSection createBestFitSection(bool threePoint);
    static KelSection createBestFitSection(const std::vector<double>& points, bool threePoint);

protected:
    std::string load(long rowKey, std::string holeName);
    bool loadTrace(std::string holeName, KelDrillHoleTrace* target, bool useLogger);
    long count(std::string table, std::string where);
    long count(int dataType);
    bool loadGIS(std::string table);
    bool loadStructures();
    bool loadMineralizedIntervals();
    KelGISData* tableOfType(int32_t dataType) const;
    bool isLoggerBound() const;
    std::vector<DB_Interval>& intervalsOfType(int32_t dataType);
    bool rowOfType(int32_t dataType, int32_t rowKey, DB_Interval* out);
    // A core angle of a structure row: by its position among the row's values, or read
    // by name when the table keeps it as a fixed column. False when the table has none.
    static bool structureValue(KelGISData* table, const DB_Interval& row, long position, const char* column,
                               double* value);
    static std::vector<double> insert(const KelDrillHoleTrace& trace, const std::vector<double>& depths, double from,
                                      double to, double step);
    static void simplifyCurve(const KelPolyLine& line, KelPolyLine* out, long first, long last, double tolerance);
    static double maxDistanceToCurve(const KelPolyLine& line, long first, long last, const double* a,
                                     const double* b);
    double getTraceDistanceX(double x, double y, double z, const KelPolygon* polygon, double* nearest);
    // The start of the walk: the first station, or the position at the wedge depth.
    bool walkStart(double point[3], double* startDepth);
    // Calls step(previous, station) for every segment of the walk; stops when it returns true.
    template <typename Step>
    bool walk(Step step);

    int32_t key = -1;
    std::string benchHoleName;
    std::string name;
    double length = 0.0;
    double dip = 0.0;
    double azimuth = 0.0;
    double collarX = 0.0;
    double collarY = 0.0;
    double collarZ = 0.0;
    std::string wedgeParent;
    double wedgeDepth = 0.0;
    std::string loadedName;
    // The source the loaded hole was read from: part of the cache key with its name.
    bool loadedFromLogger = false;
    int32_t loadedKey = -1;
    KelDrillHoleTrace trace;
    std::vector<DB_Interval> currentIntervals;
    std::string currentTable;
    bool gisLoaded = false;
    std::vector<DB_Interval> mineralizedIntervals;
    bool mineralizedLoaded = false;
    std::vector<DB_Structure> structures;
    bool structuresLoaded = false;
    std::vector<std::string> visibleNames;
    std::map<int32_t, std::string> namesByKey;
    std::map<std::string, int32_t> keysByName;
    KelGISDataSet* boundGIS = nullptr;
    HoleDataSet* boundHoles = nullptr;
    bool useTempTable = false;
};
