#include "mesh/PlaneTree.h"

#include "geometry/GeometryShapes.h"
#include "mesh/SpatialTree.h"

#include <algorithm>

namespace {

std::mutex& insertionLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex& queryLock()
{
    static std::mutex lock;
    return lock;
}

std::mutex& teardownLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

PlaneTree::PlaneTree(double, double, double, double, double, int32_t)
    : tree(std::make_unique<kel::SpatialTree>(2))
{
}

PlaneTree::PlaneTree(const PlaneTree& other)
    : tree(std::make_unique<kel::SpatialTree>(2)), triangles(other.triangles)
{
    for (const auto& [id, t] : triangles)
        insertBox(id, t);
}

PlaneTree& PlaneTree::operator=(const PlaneTree& other)
{
    if (this != &other) {
        {
            std::lock_guard<std::mutex> guard(teardownLock());
            tree = std::make_unique<kel::SpatialTree>(2);
        }
        triangles = other.triangles;
        for (const auto& [id, t] : triangles)
            insertBox(id, t);
    }
    return *this;
}

PlaneTree::~PlaneTree()
{
    std::lock_guard<std::mutex> guard(teardownLock());
    tree.reset();
}

void PlaneTree::insertBox(int32_t id, const std::array<double, 6>& t)
{
    const double low[2] = {std::min({t[0], t[2], t[4]}), std::min({t[1], t[3], t[5]})};
    const double high[2] = {std::max({t[0], t[2], t[4]}), std::max({t[1], t[3], t[5]})};
    std::lock_guard<std::mutex> guard(insertionLock());
    tree->insert(id, low, high);
}

void PlaneTree::addTriangle(int32_t id, double x1, double y1, double x2, double y2, double x3,
                            double y3)
{
    const std::array<double, 6> t = {x1, y1, x2, y2, x3, y3};
    triangles[id] = t;
    insertBox(id, t);
}

std::set<int32_t> PlaneTree::find(double x, double y, std::mutex*)
{
    const double low[2] = {x - 0.01, y - 0.01};
    const double high[2] = {x + 0.01, y + 0.01};
    std::vector<int64_t> ids;
    {
        std::lock_guard<std::mutex> guard(queryLock());
        tree->query(low, high, ids);
    }
    std::set<int32_t> result;
    const double p[2] = {x, y};
    for (int64_t id : ids) {
        const auto it = triangles.find(static_cast<int32_t>(id));
        if (it != triangles.end() && GeometryShapes::triangle_contains_point_2d_2(it->second.data(), p))
            result.insert(it->first);
    }
    return result;
}
