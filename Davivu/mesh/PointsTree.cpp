#include "mesh/PointsTree.h"

#include "mesh/SpatialTree.h"

namespace {

constexpr double kHalfWidth = 0.1;

void boxOf(double x, double y, double z, double low[3], double high[3])
{
    low[0] = x - kHalfWidth;
    low[1] = y - kHalfWidth;
    low[2] = z - kHalfWidth;
    high[0] = x + kHalfWidth;
    high[1] = y + kHalfWidth;
    high[2] = z + kHalfWidth;
}

} // namespace

PointsTree::PointsTree() : tree(std::make_unique<kel::SpatialTree>(3))
{
}

PointsTree::PointsTree(const PointsTree& other) : points(other.points)
{
    rebuild();
}

PointsTree& PointsTree::operator=(const PointsTree& other)
{
    if (this != &other) {
        points = other.points;
        rebuild();
    }
    return *this;
}

PointsTree::~PointsTree() = default;

void PointsTree::rebuild()
{
    tree = std::make_unique<kel::SpatialTree>(3);
    for (const auto& [id, p] : points) {
        double low[3];
        double high[3];
        boxOf(p[0], p[1], p[2], low, high);
        tree->insert(id, low, high);
    }
}

void PointsTree::addPoint(int32_t id, double x, double y, double z)
{
    points[id] = {x, y, z};
    double low[3];
    double high[3];
    boxOf(x, y, z, low, high);
    tree->insert(id, low, high);
}

void PointsTree::removePoint(int32_t id, double x, double y, double z)
{
    double low[3];
    double high[3];
    boxOf(x, y, z, low, high);
    tree->remove(id, low, high);
}

void PointsTree::find(double xmin, double ymin, double zmin, double xmax, double ymax,
                      double zmax, std::set<int32_t>* set, std::vector<int32_t>* vector,
                      const std::set<int32_t>* excluded, std::mutex* lock)
{
    const double low[3] = {xmin, ymin, zmin};
    const double high[3] = {xmax, ymax, zmax};
    std::vector<int64_t> ids;
    if (lock) {
        std::lock_guard<std::mutex> guard(*lock);
        tree->query(low, high, ids);
    } else {
        tree->query(low, high, ids);
    }
    for (int64_t id : ids) {
        const auto value = static_cast<int32_t>(id);
        if (excluded && excluded->count(value))
            continue;
        if (set)
            set->insert(value);
        if (vector)
            vector->push_back(value);
    }
}

void PointsTree::find(double xmin, double ymin, double zmin, double xmax, double ymax,
                      double zmax, std::vector<int64_t>* out)
{
    const double low[3] = {xmin, ymin, zmin};
    const double high[3] = {xmax, ymax, zmax};
    out->clear();
    tree->query(low, high, *out);
}
