#pragma once
#include "mesh/BMIndexed.h"
#include "mesh/BMTriangle.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <vector>

// A triangle soup held by value (a triangle's index is its identifier) with its box
// and an R*-tree of triangle boxes, both widened by 1.0 on every axis. Epsilon sizes
// the boxes around query lines; epsilon / 100 merges crossings and vertices. Crossing
// lists are read in (entry, exit) pairs by the even-odd rule.
class BMMesh : public BMIndexed {
public:
    explicit BMMesh(double epsilon = 0.1);
    // A copy owns a tree of its own, built from the copied triangles.
    BMMesh(const BMMesh& other);
    BMMesh& operator=(const BMMesh& other);
    ~BMMesh() override;

    // Fills target with the source's triangles, flags, epsilon and box.
    void copy(const BMMesh& source, BMMesh& target) const;
    // Fills target with the triangles; the target keeps its epsilon and flags.
    void copyTo(BMMesh& target) const;
    void clear();
    void setUltraRobust(bool robust) { ultraRobust = robust; }
    bool isUltraRobust() const { return ultraRobust; }
    void setIsSurface(bool isSurface, bool invert);
    bool isSurface() const { return surface; }
    int32_t size() const { return static_cast<int32_t>(triangles.size()); }
    bool empty() const { return triangles.empty(); }
    double getEpsilon() const { return epsilon; }
    void getTriangle(int32_t index, BMTriangle& out) const { out = triangles[index]; }
    void getTriangles(std::vector<BMTriangle>& out) const;
    void addTriangle(const BMTriangle& triangle);
    // Adds many triangles; an empty mesh packs its tree in one pass, on its first search.
    void addTriangles(const std::vector<BMTriangle>& list);
    // Marks the listed triangles removed and adds every unmarked one to target.
    void deleteTriangles(const std::vector<int32_t>& indices, BMMesh& target);
    void deleteTriangles(const std::set<int32_t>& indices, BMMesh& target) const;

    // Box.
    void getBox(double min[3], double max[3]) const;
    double getMaxBoxSize() const;
    bool isInsideBox(const double point[3]) const;
    bool isDisjointBoxes(const double low[3], const double high[3]) const;
    bool boxIntersect(const double low[3], const double high[3]) const;

    // Candidate searches; outputs are optional and not cleared first.
    bool findTriangles(const BMTriangle& t, std::set<int32_t>* set, std::vector<int32_t>* vector,
                       bool adjacentOnly) const;
    bool findTriangles(int32_t index, std::set<int32_t>* set, std::vector<int32_t>* vector,
                       bool adjacentOnly) const;
    bool findTrianglesInSlice(int axis, double halfWidth, double center, std::set<int32_t>* set,
                              std::vector<int32_t>* vector) const;
    bool findTrianglesInSliceX(double w, double c, std::set<int32_t>* s, std::vector<int32_t>* v) const;
    bool findTrianglesInSliceY(double w, double c, std::set<int32_t>* s, std::vector<int32_t>* v) const;
    bool findTrianglesInSliceZ(double w, double c, std::set<int32_t>* s, std::vector<int32_t>* v) const;
    bool findVectorX(const double p[3], std::set<int32_t>* set, std::vector<int32_t>* vector) const;
    bool findVectorY(const double p[3], std::set<int32_t>* set, std::vector<int32_t>* vector) const;
    bool findVectorZ(const double p[3], std::set<int32_t>* set, std::vector<int32_t>* vector) const;
    // Widens the box [a, b] by 0.1 on every thin axis, in the caller's arrays.
    bool findTrianglesOnSegment(double a[3], double b[3], std::vector<int32_t>* vector) const;
    bool intersect(const BMTriangle& t, bool alsoCoplanar, bool retry) const;
    // Shared-vertex export: a flat x, y, z list and three vertex numbers per triangle.
    void getTriangles(std::vector<double>& coordinates, std::vector<int32_t>& indices) const;

    // Searches along a line p + t d.
    bool findVector(const double p[3], const double d[3], double tFrom, double tTo,
                    std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t n) const;
    // The same search spread over the hardware threads; the range is widened by one
    // step on both sides and written back.
    bool findVectorMT(const double p[3], const double d[3], double& tFrom, double& tTo,
                      std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t n) const;
    void findK(const double p[3], const double d[3], double* tMin, double* tMax) const;

    // Crossings.
    void crossX(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const;
    void crossY(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const;
    void crossZ(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const;
    void crossXYZ(int axis, const double p[3], const std::vector<int32_t>& candidates,
                  std::vector<double>& list, std::set<int32_t>* set) const;
    void crossV(const double p[3], const double d[3], std::vector<double>& distances,
                std::vector<double>& points, double tFrom, double tTo, int32_t n) const;
    void crossV(const double p[3], const double d[3], std::vector<double>& distances) const;
    void crossRandom(const double p[3], std::vector<double>& distances, int32_t count = 0) const;
    static bool pointNotAlreadyExist(double x, double y, double z, const std::vector<double>& points);

    // Inside tests.
    bool isInsideVector(const double point[3], double tolerance) const;
    bool isInsideVector(double x, double y, double z, double tolerance) const;
    bool isInsideVector(const BMTriangle& triangle, double tolerance) const;
    bool isInsideOrtho(const double point[3], double tolerance, bool* inside, bool lenient) const;
    bool isInsideRandom(const double point[3], double tolerance, bool* inside) const;
    bool isInsideSurface(const double point[3], double tolerance, bool* inside) const;
    static bool isInsideVector(double value, const std::vector<double>& list, double tolerance);
    static bool isNearBorder(double value, const std::vector<double>& list, double tolerance);
    static bool isInsideSurface(double value, const std::vector<double>& list, double tolerance);
    double distance(double maxDistance, const double point[3]) const;
    // Moves one end of the segment onto a one-sheet surface: 1 when p moved, 2 when q
    // moved, 0 when nothing moved.
    int32_t cutSegmentBySurface(double p[3], double q[3], bool keepAbove) const;

protected:
    static void clearCross(std::vector<double>& list, double tolerance);
    // Queries the cubes tStart + k step, k in [firstStep, endStep), under the lock.
    static void findVectorThread(kel::SpatialTree* tree, const double p[3], const double d[3],
                                 double tStart, int32_t firstStep, int32_t endStep,
                                 std::set<int32_t>* set, double step, int32_t dimension,
                                 bool* found, std::mutex* lock);

    void prepareIndex() const override;

private:
    bool filterAdjacent(const BMTriangle& t, std::set<int32_t>* set,
                        std::vector<int32_t>* vector) const;
    static bool isSegmentsIntersect(const double a[2], const double b[2], double out[2]);
    bool lineCrossing(int32_t index, const double a[3], const double b[3], double q[3]) const;
    void boxOf(const BMTriangle& t, double low[3], double high[3]) const;
    void grow(const double low[3], const double high[3]);
    int32_t sideOf(const double s[3]) const;

    // True while the triangles of a mesh filled at once wait for their packed tree.
    mutable std::atomic<bool> unindexed{false};
    mutable std::mutex indexLock;
    bool ultraRobust = false;
    double boxMin[3];
    double boxMax[3];
    double boxRadius = 0.0;
    double boxCenter[3];
    std::vector<BMTriangle> triangles;
    double epsilon;
    bool surface = false;
    bool invertSurface = false;
};
