#pragma once
#include "intervals/Interval.h"
#include "mesh/BMIndexed.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class BMMesh;
class TruncatedPrism;

// Drill-hole intervals kept in insertion order with a three-dimensional R*-tree over
// their bounding boxes (tree id = position). Removal flags an interval and takes it
// out of the tree; positions never shift. Every search skips flagged intervals and
// hands out copies.
//
// A copy gets a tree of its own holding the same entries as the source's, so either
// can be changed or destroyed without the other.
class IntervalsIndex {
public:
    IntervalsIndex();
    IntervalsIndex(const IntervalsIndex& other);
    IntervalsIndex& operator=(const IntervalsIndex& other);

    int32_t size() const { return static_cast<int32_t>(intervals.size()); }
    // The empty interval when i is out of range.
    Interval getInterval(int32_t i) const;
    // Replaces the stored interval that carries the given one's number; the tree is
    // not touched.
    void setInterval(const Interval& interval);
    // The box of every interval added, 10 wider on each side.
    void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                double* zmax) const;
    void clear();
    // Returns the interval's own number, which need not be its position.
    int32_t addInterval(const Interval& interval);
    // Adds an interval numbered with its position.
    int32_t addInterval(double fromDepth, const double fromPos[3], double toDepth,
                        const double toPos[3], const std::string& holeName, bool swap);
    // Rebuilds target from this index: a new tree, every interval (flagged ones
    // included) added in order.
    void copyTo(IntervalsIndex* target) const;
    // Flags the interval at position i and deletes its tree entry; the tree's answer.
    bool removeInterval(int32_t i);
    // Removes the stored interval that carries the given one's number.
    bool removeInterval(Interval& interval);
    static void clearBox(double min[3], double max[3]);

    // Searches; d is a non-negative distance. A search "hits" when the tree reports
    // an entry, even when every entry reported is flagged.
    bool findByPoint(const double p[3], double d, std::vector<Interval>* out) const;
    bool findByInterval(const Interval& interval, double d, std::vector<Interval>* out,
                        std::set<Interval>* found) const;
    bool findCloserToPoint(const double p[3], double d, Interval* out) const;
    // Two intervals of two other holes near the given one (no ranking by distance).
    bool findCloserToInterval(const Interval& interval, double d, Interval* first,
                              Interval* second) const;
    // The interval of a third hole nearest to the quadrilateral spanned by a and b;
    // previous receives what best held before the last improvement.
    bool findCloserToSegment(const Interval& a, const Interval& b, double d, Interval* best,
                             Interval* previous) const;

    // Growth of a body of prisms from the intervals of this index (the pool). `index`
    // holds the drill holes no prism may cross; `mesh` receives the caps of every new
    // prism; a prism's number is its position in `prisms`.
    bool createFirstPrism(double x, IntervalsIndex& index, std::vector<TruncatedPrism>* prisms,
                          BMMesh* mesh);
    // Grows every prism that is not full towards its nearest candidate within x, in passes
    // until one grows nothing; `failures` counts the failed candidates of that last pass.
    bool createExpandPrisms(double x, IntervalsIndex& index, std::vector<TruncatedPrism>* prisms,
                            BMMesh* mesh, std::map<Interval, int>* failures);
    // Fills the gaps between pairs of prisms that share an interval of the pool.
    bool createClosePrisms(IntervalsIndex& index, std::vector<TruncatedPrism>* prisms, BMMesh* mesh);

protected:
    bool close(Interval& shared, int p, int q, IntervalsIndex& index,
               std::vector<TruncatedPrism>* prisms, BMMesh* mesh);
    double getBoxVolume() const;
    int32_t addInterval(int32_t index, double fromDepth, const double fromPos[3], double toDepth,
                        const double toPos[3], const std::string& holeName, bool swap);
    static void makeBox(const double p[3], double min[3], double max[3], double d);
    static void makeBox(const double p[3], const double q[3], double min[3], double max[3],
                        double d);
    static std::string createName(const Interval& a, const Interval& b, const Interval& c);
    static bool lineSegInt(const double p1[3], const double p2[3], const double q1[3],
                           const double q2[3]);

private:
    friend class TruncatedPrism;

    // The R*-tree holder, with deletion of single entries.
    class Tree : public BMIndexed {
    public:
        bool removeBox(int32_t id, const double low[3], const double high[3]);
    };

    // Positions reported by the tree for the query box, in the tree's order.
    bool query(const double low[3], const double high[3], std::vector<int32_t>* out) const;
    // Position of the stored interval that carries this interval's number; -1 when none.
    int32_t positionOf(const Interval& interval) const;
    // Appends prism n to the interval and to its stored original.
    void recordPrism(Interval& interval, int32_t n);
    void refillTree(const IntervalsIndex& source);

    Tree tree;
    double boxMin[3];
    double boxMax[3];
    std::vector<Interval> intervals;
    // Positions of intervals whose number differs from their position, by number.
    std::unordered_map<int32_t, std::vector<int32_t>> renumbered;
};
