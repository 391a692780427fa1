#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace kel {
class SpatialTree;
}

// Identifiers of points, each indexed by the box point +/- 0.1, found by box queries
// that may run under a caller's lock. A copy indexes the last position of every
// identifier in a tree of its own.
class PointsTree {
public:
    PointsTree();
    PointsTree(const PointsTree& other);
    PointsTree& operator=(const PointsTree& other);
    ~PointsTree();

    // An earlier box of the same identifier stays in the tree.
    void addPoint(int32_t id, double x, double y, double z);
    // Removes the box added under this identifier at this position.
    void removePoint(int32_t id, double x, double y, double z);
    void find(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
              std::set<int32_t>* set, std::vector<int32_t>* vector,
              const std::set<int32_t>* excluded, std::mutex* lock);
    void find(double xmin, double ymin, double zmin, double xmax, double ymax, double zmax,
              std::vector<int64_t>* out);

private:
    void rebuild();

    std::unique_ptr<kel::SpatialTree> tree;
    std::map<int32_t, std::array<double, 3>> points;
};
