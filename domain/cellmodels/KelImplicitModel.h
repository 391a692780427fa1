#pragma once
#include "cellmodels/KelImplicitCell.h"
#include "cellmodels/KelImplicitInterval.h"
#include "mesh/BMMesh.h"
#include "objects/KelElement.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

class BMTetrahedronSet;
class IntervalsIndex;
class ScriptObject;

// The implicit cell model: cells of three intervals under IDs from m_autokey, the user
// and border intervals, three interval indexes (drill-hole intervals, hole segments,
// user intervals), the map from an interval ID to the cells that hold it, the mesh of
// all cells and six parameters. Progress and the stop flag come from the element's
// KelProgress part.
class KelImplicitModel : public KelElement {
public:
    KelImplicitModel();
    KelImplicitModel(const KelImplicitModel& other);
    KelImplicitModel& operator=(const KelImplicitModel& other);
    ~KelImplicitModel() override;

    void setSerialMode(int32_t mode) override;
    KelStream* createInstance() const override;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    static void copy(const KelImplicitModel& source, KelImplicitModel* target);

    // ---- Parameters --------------------------------------------------------------------
    void getScriptObject(ScriptObject* sheet) const;
    void setScriptObject(ScriptObject& sheet);
    bool edit();
    void setIntervalSet(std::string name, std::string key);
    void getIntervalSet(std::string* name, std::string* key) const;
    void setMaxSearchRadius(double value) { m_maxSearchRadius = value; }
    void setMaxExpansion(double value) { m_maxExpansion = value; }
    void setBorderSize(double value) { m_borderSize = value; }
    double getBorderSize() const { return m_borderSize; }
    double getMaxSearchRadius() const { return m_maxSearchRadius; }
    double getMaxExpansion() const { return m_maxExpansion; }
    void limitByHoles(bool value) { m_limitByEmptyHoles = value; }
    bool isLimitedByHoles() const { return m_limitByEmptyHoles; }
    bool isForced() const { return m_forced; }
    bool isOnly3Tetrahedrons() const { return m_only3Tetrahedrons; }
    long long getAutokey() const { return m_autokey; }

    // ---- Data --------------------------------------------------------------------------
    void addInterval(const KelImplicitInterval& interval);
    void addHoleSegment(const KelImplicitInterval& interval);
    void clear();
    size_t sizeCells() const { return m_cells.size(); }
    const BMMesh& getMesh() const { return m_mesh; }
    IntervalsIndex& getIntervalsIndex() { return *m_intervalsIndex; }
    IntervalsIndex& getHoleSegmentsIndex() { return *m_holeSegmentsIndex; }
    IntervalsIndex& getUserIntervalsIndex() { return *m_userIntervalsIndex; }
    // The hole index that the cell tests use: the hole segments, or an empty index.
    IntervalsIndex& getTestHolesIndex();
    // The cells that hold the interval ID; empty when none.
    std::set<long long> getIntervalCellIds(const std::string& intervalId) const;

    // ---- Interval map, sides and queries -----------------------------------------------
    bool containInterval(const KelImplicitInterval& interval) const;
    bool getCellsWithInterval(const KelImplicitInterval& interval, std::vector<KelImplicitCell>* cells,
                              std::set<KelImplicitCell>* set) const;
    bool getCellsWithIntervals(const KelImplicitInterval& a, const KelImplicitInterval& b,
                               std::vector<KelImplicitCell>* cells,
                               std::set<KelImplicitCell>* set) const;
    bool getCellNeighbours(const KelImplicitCell& cell, std::vector<KelImplicitCell>* cells,
                           std::set<KelImplicitCell>* set) const;
    bool getCellsConnected(std::set<KelImplicitCell>* set) const;
    bool retriveInterval(KelImplicitInterval* interval) const;
    void swapIntervals(const KelImplicitInterval& interval);
    std::set<KelImplicitInterval> findConnectedTo(const KelImplicitInterval& interval) const;
    void createMesh(BMMesh* mesh, bool flag) const;
    std::vector<std::pair<long long, std::vector<BMTriangle>>> getCellTriangles() const;
    // The sum of the absolute cell volumes.
    double getVolume() const;
    bool getTetrahedrons(BMTetrahedronSet* set) const;
    bool getTetrahedrons(std::vector<BMTetrahedronSet>* sets) const;
    KelImplicitCell getCell(long long id) const;

    // ---- User intervals ----------------------------------------------------------------
    void createUserInterval(KelImplicitInterval* interval, std::string group);
    void createUserIntervals(std::vector<KelImplicitInterval>* intervals, std::string group);
    void addUserInterval(KelImplicitInterval* interval);
    bool removeUserInterval(KelImplicitInterval* interval, std::vector<KelImplicitCell>* cells);
    bool replaceUserInterval(const KelImplicitInterval& interval, std::vector<KelImplicitCell>* before,
                             std::vector<KelImplicitCell>* after);
    std::vector<KelImplicitInterval> getUserIntervals() const;
    KelImplicitInterval getUserInterval(long position) const;
    long getUserInterSize() const { return static_cast<long>(m_userIntervals.size()); }

    // ---- Cell creation and store -------------------------------------------------------
    KelImplicitCell createCell(const KelImplicitInterval& interval);
    KelImplicitCell createRandomCell();
    KelImplicitCell createCell(const KelImplicitInterval& a, const KelImplicitInterval& b,
                               const KelImplicitInterval& c);
    bool createCell(const KelImplicitCell& cell, const KelImplicitInterval& interval,
                    KelImplicitCell* out);
    bool addCell(KelImplicitCell* cell);
    bool removeCell(const KelImplicitCell& cell);
    bool removeCell(long long id);
    bool setCell(const KelImplicitCell& cell);
    void getCells(std::vector<KelImplicitCell>* out) const;
    void getCells(std::vector<BMMesh>* meshes, bool sides) const;

    // ---- Border ------------------------------------------------------------------------
    void getBorderCells(std::vector<KelImplicitCell>* out) const;
    void getBorderCells(BMMesh* mesh) const;
    void createBorderIntervals(std::vector<KelImplicitInterval>* first,
                               std::vector<KelImplicitInterval>* second,
                               std::vector<KelImplicitInterval>* third);
    void createBorderCells(std::vector<KelImplicitInterval>* intervals,
                           std::vector<KelImplicitCell>* cells);
    bool haveBorderExtend() const;
    void remapAll();

    // ---- Expansion ---------------------------------------------------------------------
    bool expand(KelImplicitCell& start, std::vector<KelImplicitCell>* newCells, std::string text);
    bool expandOneCell(KelImplicitCell& cell, std::vector<KelImplicitCell>* newCells);

    // A candidate interval with the cell it would extend, ordered by score alone.
    struct PairIntervalCell {
        double score = 0.0;
        int32_t side = -1;
        long long cellId = -1;
        KelImplicitInterval interval;
        bool operator<(const PairIntervalCell& other) const { return score < other.score; }
    };

protected:
    void mapIntCell(const KelImplicitInterval& interval, long long id);
    void mapIntCell(const KelImplicitCell& cell);
    void unmapIntCell(const KelImplicitInterval& interval, long long id);
    void unmapIntCell(const KelImplicitCell& cell);
    bool setSides(KelImplicitCell* cell, bool unset);
    std::set<long long> neighbours(const KelImplicitInterval& interval) const;
    std::set<KelImplicitCell> indicesToCells(const std::set<long long>& ids) const;
    long getBorderNeighbors(const KelImplicitCell&, KelImplicitCell*, std::set<KelImplicitCell>&,
                            KelImplicitInterval*, KelImplicitCell*, std::set<KelImplicitCell>&,
                            KelImplicitInterval*) const;

private:
    friend class KelImplicitCell;
    using Queue = std::deque<PairIntervalCell>;

    std::vector<KelImplicitInterval> findCloserIntervals(const KelImplicitInterval& interval,
                                                         long count) const;
    IntervalsIndex& indexOf(const KelImplicitInterval& interval) const;
    void setIndexFlag(const KelImplicitInterval& interval, bool used);
    // The five steps of addCell, then a copy into newCells.
    void addNewCell(KelImplicitCell* cell, std::vector<KelImplicitCell>* newCells);
    bool tryCandidate(long long cellId, const KelImplicitInterval& x, KelImplicitCell* out);
    void reportNewCells(const std::string& text, const std::vector<KelImplicitCell>* newCells) const;

    void createBorderIntervals(const KelImplicitInterval& x, const KelImplicitInterval& y,
                               std::map<std::string, KelImplicitInterval>* merge,
                               std::vector<KelImplicitInterval>* list);
    bool createBorderCells(std::map<std::string, KelImplicitInterval>* border, KelImplicitCell& cell,
                           const KelImplicitInterval& interval, KelImplicitCell* out);
    void setIntervalPlane(KelImplicitCell& cell, KelImplicitInterval* interval);

    bool expandOneCellByInterval(long long id, std::vector<KelImplicitCell>* newCells);
    bool expandByInterval(std::vector<KelImplicitCell>* newCells, long count, std::string text);
    bool searchForExpandByInterval(Queue* queue);
    bool searchForExpandByInterval(long long id, Queue* queue);
    void cleanForExpandByInterval(long long id, std::string intervalId, Queue* queue);
    bool closeByCell(std::vector<KelImplicitCell>* newCells, std::string text);
    bool searchForCloseByCell(std::vector<KelImplicitCell>* newCells);
    bool searchForCloseOfACell(KelImplicitCell& cell, std::map<double, KelImplicitInterval>* map);

    std::string m_intervalSetName;
    std::string m_intervalSetKey;
    long long m_autokey = 0;
    double m_maxSearchRadius = 100.0;
    double m_maxExpansion = 1000.0;
    double m_borderSize = 10.0;
    bool m_limitByEmptyHoles = true;
    bool m_only3Tetrahedrons = true;
    bool m_forced = false;
    std::map<long long, KelImplicitCell> m_cells;
    std::map<std::string, KelImplicitInterval> m_userIntervals;
    std::map<std::string, std::set<long long>> m_intervalCells;
    std::map<std::string, int32_t> m_intervalPositions;
    std::unique_ptr<IntervalsIndex> m_intervalsIndex;
    std::unique_ptr<IntervalsIndex> m_holeSegmentsIndex;
    std::unique_ptr<IntervalsIndex> m_userIntervalsIndex;
    // Stands in for the hole index when the cells are not limited by holes.
    std::unique_ptr<IntervalsIndex> m_noHoles;
    BMMesh m_mesh{0.1};
    KelImplicitCell m_startCell;
};
