#pragma once
#include "cellmodels/KelImplicitInterval.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class BMMesh;
class BMTetrahedronSet;
class BMTriangle;
class KelImplicitModel;
class TruncatedPrism;

// The volume element of an implicit model: a truncated triangular prism spanned by three
// intervals (start points on the top face, end points on the bottom face). Side 0 joins
// intervals 0 and 1, side 1 joins 0 and 2, side 2 joins 1 and 2; each side keeps the ID
// of the cell across it (-1 none, 999999 joined to a cell still without ID) and the flag
// of the diagonal that splits its face. A value type; the model pointer is not owned.
class KelImplicitCell : public KelStream {
public:
    static constexpr long long kPendingNeighbor = 999999;

    KelImplicitCell();
    explicit KelImplicitCell(KelImplicitModel* model);
    KelImplicitCell(const KelImplicitCell&) = default;
    KelImplicitCell(KelImplicitCell&&) = default;
    KelImplicitCell& operator=(const KelImplicitCell&) = default;
    KelImplicitCell& operator=(KelImplicitCell&&) = default;

    ~KelImplicitCell() override;
    void setSerialMode(int32_t mode) override;
    // A cleared cell bound to the same model.
    KelStream* createInstance() const override;
    void serialize(std::iostream* stream, bool read, bool sized) override;

    // ---- Structure ---------------------------------------------------------------------
    void clear();
    void setModel(KelImplicitModel* newModel) { model = newModel; }
    KelImplicitModel* getModel() const { return model; }
    long long getID() const { return ID; }
    void setID(long long id) { ID = id; }
    bool haveID() const { return ID >= 0; }
    bool isBorderExtend() const;
    bool isUserExtend() const;
    bool empty() const;
    std::string getCrossedHole() const { return crossedHole; }
    // By ID alone.
    bool operator<(const KelImplicitCell& other) const { return ID < other.ID; }

    void setIntervals(const KelImplicitInterval& a, const KelImplicitInterval& b,
                      const KelImplicitInterval& c);
    void getIntervals(KelImplicitInterval* a, KelImplicitInterval* b, KelImplicitInterval* c) const;
    std::set<KelImplicitInterval> getIntervals() const;
    void setInterval(long k, const KelImplicitInterval& interval);
    KelImplicitInterval getInterval(long k) const { return intervals[k]; }
    long getIntervalIndex(const KelImplicitInterval& interval) const;
    bool containInterval(const KelImplicitInterval& interval) const;
    bool replaceInterval(const KelImplicitInterval& interval);
    void sortIntervals();
    KelImplicitCell createSwappedCell() const;
    KelImplicitInterval getCloserInterval(const double* point) const;
    void getCentroid(double* x, double* y, double* z) const;
    void getNormal(double* x, double* y, double* z) const;
    double cornerAngle(const KelImplicitInterval& interval) const;

    // ---- Sides -------------------------------------------------------------------------
    long getSide(const KelImplicitInterval& a, const KelImplicitInterval& b) const;
    void getSide(long k, KelImplicitInterval* a, KelImplicitInterval* b) const;
    bool getNotInSide(const KelImplicitInterval& a, const KelImplicitInterval& b,
                      KelImplicitInterval* c) const;
    bool getSideNormals(const KelImplicitInterval& a, const KelImplicitInterval& b, double* top,
                        double* bottom) const;
    bool getSideSwap(long k) const;
    void setSideSwap(long k, bool swap);
    // (true, false, true) or (false, true, false).
    bool getSwapIsRegular() const;
    std::vector<KelImplicitInterval> getIntervalNeighbor(const KelImplicitInterval& interval) const;
    std::vector<KelImplicitInterval> getBorderNeighbor(const KelImplicitInterval& interval) const;
    std::set<KelImplicitInterval> getBorderIntervals(bool border) const;

    // ---- Neighbours --------------------------------------------------------------------
    long long getNeighbor(long k) const { return neighbor[k]; }
    void setNeighbor(long k, long long id);
    bool setNeighbor(const KelImplicitCell& other, bool remove);
    bool unsetNeighbor(const KelImplicitCell& other);
    long nbNeighbors() const;
    bool isOnTheBorder() const { return nbNeighbors() < 3; }
    std::vector<KelImplicitInterval> getCommonIntervals(const KelImplicitCell& other) const;
    KelImplicitInterval getCommonBorderIntervals(const KelImplicitCell& other) const;
    // Through the model.
    std::vector<KelImplicitCell> getNeighbors() const;
    bool getSideNeighbor(const KelImplicitInterval& a, const KelImplicitInterval& b,
                         KelImplicitCell* cell) const;
    std::vector<KelImplicitCell> getFalseNeighbors() const;

    // ---- Creation and growth -----------------------------------------------------------
    static KelImplicitCell createCell(KelImplicitModel* model, KelImplicitInterval a,
                                      KelImplicitInterval b, KelImplicitInterval c);
    bool createCell(KelImplicitInterval x, KelImplicitCell* out) const;
    bool findCloser(double maxDistance, KelImplicitInterval* out, double* distance, long* side) const;
    bool findCloser(double maxDistance, std::vector<KelImplicitInterval>* out,
                    std::vector<double>* values, std::vector<long>* sides) const;

    // ---- Geometry ----------------------------------------------------------------------
    bool isValid(bool holes, std::string* message);
    void getMasterTriangles(BMMesh* mesh) const;
    void getMasterTriangles(std::vector<BMTriangle>* out) const;
    void getSideTriangles(BMMesh* mesh, bool all) const;
    void getSideTriangles(std::vector<BMTriangle>* out, bool all) const;
    void getExtendTriangles(double distance, std::vector<BMTriangle>* top,
                            std::vector<BMTriangle>* bottom, bool all) const;
    void getExtendIntervals(double distance, std::vector<KelImplicitInterval>* out, bool all) const;
    bool getTetrahedrons(BMTetrahedronSet* set) const;
    // Negative when the prism needs six tetrahedra.
    double getVolume() const;
    double distance(const KelImplicitInterval& interval) const;

protected:
    bool toPrism(TruncatedPrism* prism, bool test) const;
    void fromPrism(const TruncatedPrism& prism);

private:
    bool createCellByJoin(KelImplicitInterval x, KelImplicitCell* p) const;
    bool createCellBySide(KelImplicitInterval x, KelImplicitCell* p) const;
    bool createCellBySwapAll(std::vector<long> sides, const std::vector<long>& slots,
                             KelImplicitCell* p) const;
    bool createCellBySwapIntervals(const std::vector<long>& slots, KelImplicitCell* p) const;
    static bool createCellSwapAll(TruncatedPrism& prism, KelImplicitModel* model,
                                  const KelImplicitInterval& a, const KelImplicitInterval& b,
                                  const KelImplicitInterval& c, KelImplicitCell* cell);
    static bool createCellSwapIntervals(TruncatedPrism& prism, KelImplicitModel* model,
                                        KelImplicitInterval a, KelImplicitInterval b,
                                        KelImplicitInterval c, KelImplicitCell* cell);
    // The slot of the interval equal to x, or -1.
    long slotOf(const KelImplicitInterval& x) const { return getIntervalIndex(x); }
    // Side index of the pair of slots (i, j), i < j; -1 otherwise.
    static long sideOfSlots(long i, long j);
    bool only3Tetrahedrons() const;

    KelImplicitModel* model = nullptr;
    std::string crossedHole;
    long long ID = -1;
    KelImplicitInterval intervals[3];
    long long neighbor[3] = {-1, -1, -1};
    bool sideSwap[3] = {false, false, false};
};
