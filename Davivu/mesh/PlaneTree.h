#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace kel {
class SpatialTree;
}

// Triangles of a coordinate plane under identifiers, found by a point. Insertions,
// queries and teardowns of all plane trees are each serialised by one process-wide
// lock; callers fill a tree completely before querying it. A copy indexes the copied
// triangles in a tree of its own.
class PlaneTree {
public:
    // The arguments are accepted and not used.
    PlaneTree(double a = 0.0, double b = 0.0, double c = 0.0, double d = 0.0, double e = 0.0,
              int32_t n = 0);
    PlaneTree(const PlaneTree& other);
    PlaneTree& operator=(const PlaneTree& other);
    ~PlaneTree();

    void addTriangle(int32_t id, double x1, double y1, double x2, double y2, double x3, double y3);
    // The identifiers of the triangles holding (x, y), borders included. The lock is
    // accepted and not used.
    std::set<int32_t> find(double x, double y, std::mutex* lock = nullptr);

private:
    void insertBox(int32_t id, const std::array<double, 6>& t);

    std::unique_ptr<kel::SpatialTree> tree;
    std::map<int32_t, std::array<double, 6>> triangles;
};
