#pragma once
#include "intervals/Interval.h"
#include "mesh/BMTriangle.h"

#include <set>
#include <string>
#include <vector>

class BMMesh;
class BMTetrahedronSet;
class IntervalsIndex;

// The solid spanned by three intervals I0, I1, I2 of three drill holes. The top cap
// runs through their from positions, the bottom cap through their to positions, and
// side k (0: I0-I1, 1: I0-I2, 2: I1-I2, first-named interval A, other B) is the
// quadrilateral A from, B from, B to, A to cut along one diagonal: A from-B to, or
// B from-A to when the side is swapped. An open side lies inside a body of prisms:
// it is left out of the faces, tests and searches unless all sides are asked for.
//
// Vertex numbers: V0 = I0 from, V1 = I0 to, V2 = I1 from, V3 = I1 to, V4 = I2 from,
// V5 = I2 to.
class TruncatedPrism {
public:
    TruncatedPrism();

    void setFromIntervals(const Interval& a, const Interval& b, const Interval& c);
    std::vector<Interval> getIntervals() const;
    void setSideOpen(bool open0, bool open1, bool open2);
    void getSideOpen(bool* open0, bool* open1, bool* open2) const;
    void setSideSwap(bool swap0, bool swap1, bool swap2);
    void getSideSwap(bool* swap0, bool* swap1, bool* swap2) const;
    // Opens or closes every side joining the intervals numbered like a and b.
    void setSide(const Interval& a, const Interval& b, bool open);
    bool isFull() const;
    std::string getCrossedHole() const { return crossedHole; }
    // Replaces the caps and closes every side; the intervals are kept.
    void setTriangles(const BMTriangle& top, const BMTriangle& bottom);
    void getTriangles(BMTriangle* top, BMTriangle* bottom) const;
    // At least two intervals of this prism are numbered like intervals of the other.
    bool adjacentTo(const TruncatedPrism& other) const;
    // The neighbours of `given` across the closed sides, oriented like `given`.
    std::vector<Interval> findOtherIntervals(const Interval& given, std::vector<int>* sides) const;
    void getSideTriangles(std::vector<BMTriangle>* out, bool all) const;
    void getSideTriangles(BMMesh* mesh, bool all) const;
    void getSideTriangles(std::vector<BMTriangle>* onTop, std::vector<BMTriangle>* others,
                          bool all) const;
    // Outward unit directions of the caps at their border edges (three doubles each)
    // and those edges (six doubles each).
    void getSideVector(std::vector<std::vector<double>>* topNormals,
                       std::vector<std::vector<double>>* topEdges,
                       std::vector<std::vector<double>>* bottomNormals,
                       std::vector<std::vector<double>>* bottomEdges, bool all) const;
    // Appends three tetrahedra and answers true when the cut prism splits into three;
    // otherwise appends six around the middle of side 0's diagonal and answers false.
    bool getTetrahedrons(BMTetrahedronSet* set);
    double getRadius() const;
    void getCenter(double out[3]) const;
    // Negative between the cap planes over a cap (x widens the caps by x radii),
    // positive elsewhere, 1e60 on a cap's plane.
    double getDistance(const double p[3], double x) const;

    // Validity tests and candidate search.
    bool autoIntersect() const;
    bool intersect(BMMesh& mesh, bool planToo) const;
    bool test(double* quality) const;
    bool test(BMMesh& mesh, IntervalsIndex& index, double* quality, bool checkHoles);
    bool setFromIntervals(const Interval& a, const Interval& b, const Interval& c, BMMesh& mesh,
                          IntervalsIndex& index, bool open0, bool open1, bool open2);
    bool setFromIntervals(Interval a, Interval b, Interval c, BMMesh& mesh, IntervalsIndex& index,
                          bool flag);
    // Distance to the best closed side (-1 in side when none); 0 for a candidate of
    // one of the prism's holes. quality: how far side and candidate are from an
    // equilateral triangle.
    double allSidesdistance(const Interval& candidate, int* side, double* quality) const;
    std::vector<Interval> findCloser(double x, IntervalsIndex& index, std::set<Interval>* found) const;
    double findCloser(double x, IntervalsIndex& index, int* side, Interval* best) const;
    // Adds to `prisms` the prism across this prism's closed side (0: I0-I1, 1: I0-I2,
    // 2: I1-I2) that reaches the candidate, when it passes its tests; that side opens.
    bool expand(Interval& candidate, int side, IntervalsIndex& pool, IntervalsIndex& index,
                BMMesh* mesh, std::vector<TruncatedPrism>* prisms);

protected:
    virtual void getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                        double* zmax) const;
    double triangleDistance(const double p[3], double x) const;
    double frustomDistance(const double p[3]) const;
    static double intersectDistance(double a, double b);
    static bool capOverlapsMesh(const BMMesh& mesh, const BMTriangle& cap);
    static bool holeInFace(const BMTriangle& face, const Interval& hole, double middle[3]);
    // Rebuilds the neighbour lists of the cut prism; true when some vertex has five.
    bool createOctahedron();
    bool get3Tetrahedrons(BMTetrahedronSet* set);
    bool get6Tetrahedrons(BMTetrahedronSet* set);
    static void createTriangle(std::vector<BMTriangle>* out, const double a[3], const double b[3],
                               const double c[3]);
    static void createTriangles(std::vector<BMTriangle>* out, const double a[3], const double b[3],
                                const double c[3], const double d[3]);

    bool defineVolume(double* quality, double tolerance) const;
    bool testHoleIntersection(IntervalsIndex& index);
    bool testFromIntervals(const Interval& a, const Interval& b, const Interval& c, BMMesh& mesh,
                           IntervalsIndex& index);
    bool testFromIntervals(const Interval& a, const Interval& b, const Interval& c, BMMesh& mesh,
                           IntervalsIndex& index, double* quality, bool flag);
    static double sideDistance(const Interval& a, const Interval& b, const Interval& candidate);
    static double maxLength(const Interval& a, const Interval& b, const Interval& c);
    static double minLength(const Interval& a, const Interval& b, const Interval& c);
    static double intervalsAngle(const Interval& a, const Interval& b, const Interval& c);

private:
    friend class IntervalsIndex;
    static bool isAdjacent(const double tri[9], const double cap[9], std::vector<double>* out);
    static void borderNormal(const std::vector<double>& edge, std::vector<double>* out);
    // The intervals A and B of side k.
    const Interval& sideA(int k) const;
    const Interval& sideB(int k) const;

    std::string crossedHole;
    BMTriangle top;
    BMTriangle bottom;
    Interval interval0;
    Interval interval1;
    Interval interval2;
    bool sideOpen[3] = {false, false, false};
    bool sideSwap[3] = {false, false, false};
    std::vector<std::vector<int>> adjacency;
    double vertices[6][3] = {};
};
