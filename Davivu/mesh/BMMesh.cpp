#include "mesh/BMMesh.h"

#include "mesh/BMPoints.h"
#include "mesh/SpatialTree.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBoxMargin = 1.0;
constexpr double kEmptyBox = 1e61;

} // namespace

BMMesh::BMMesh(double epsilon) : epsilon(epsilon)
{
    clear();
}

BMMesh::BMMesh(const BMMesh& other) : BMIndexed(), epsilon(other.epsilon)
{
    copy(other, *this);
}

BMMesh& BMMesh::operator=(const BMMesh& other)
{
    if (this != &other)
        copy(other, *this);
    return *this;
}

BMMesh::~BMMesh()
{
    deleteIndex();
}

void BMMesh::copy(const BMMesh& source, BMMesh& target) const
{
    if (&source == &target)
        return;
    target.clear();
    target.addTriangles(source.triangles);
    target.ultraRobust = source.ultraRobust;
    target.epsilon = source.epsilon;
    target.surface = source.surface;
    target.invertSurface = source.invertSurface;
    for (int k = 0; k < 3; ++k) {
        target.boxMin[k] = source.boxMin[k];
        target.boxMax[k] = source.boxMax[k];
        target.boxCenter[k] = source.boxCenter[k];
    }
    target.boxRadius = source.boxRadius;
}

void BMMesh::copyTo(BMMesh& target) const
{
    if (&target == this)
        return;
    target.clear();
    target.addTriangles(triangles);
}

void BMMesh::clear()
{
    createIndex();
    unindexed.store(false);
    triangles.clear();
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = kEmptyBox;
        boxMax[k] = -kEmptyBox;
        boxCenter[k] = 0.0;
    }
    boxRadius = 0.0;
}

void BMMesh::setIsSurface(bool isSurface, bool invert)
{
    surface = isSurface;
    invertSurface = invert;
    dimension = 3;
}

void BMMesh::getTriangles(std::vector<BMTriangle>& out) const
{
    out.clear();
    out.insert(out.end(), triangles.begin(), triangles.end());
}

void BMMesh::boxOf(const BMTriangle& t, double low[3], double high[3]) const
{
    for (int k = 0; k < 3; ++k) {
        low[k] = kEmptyBox;
        high[k] = -kEmptyBox;
        t.updateLimit(k, &low[k], &high[k], kBoxMargin);
    }
}

void BMMesh::grow(const double low[3], const double high[3])
{
    double r2 = 0.0;
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = std::min(boxMin[k], low[k]);
        boxMax[k] = std::max(boxMax[k], high[k]);
        boxCenter[k] = (boxMin[k] + boxMax[k]) / 2.0;
        r2 += (boxMax[k] - boxCenter[k]) * (boxMax[k] - boxCenter[k]);
    }
    boxRadius = std::sqrt(r2);
}

void BMMesh::addTriangle(const BMTriangle& triangle)
{
    prepareIndex();
    triangles.push_back(triangle);
    double low[3];
    double high[3];
    boxOf(triangle, low, high);
    grow(low, high);
    addBox(size() - 1, low, high);
}

void BMMesh::addTriangles(const std::vector<BMTriangle>& list)
{
    const int32_t first = size();
    // The tree of an empty mesh is packed from all its triangles when it is first read
    // (the same tree as packed now); a mesh that holds triangles takes them one by one.
    const bool packLater = first == 0 && !list.empty();
    if (!packLater) {
        prepareIndex();
    }
    triangles.reserve(triangles.size() + list.size());
    std::vector<double> boxes(packLater ? 0 : 6 * list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        triangles.push_back(list[i]);
        double low[3];
        double high[3];
        boxOf(list[i], low, high);
        grow(low, high);
        if (!packLater) {
            std::copy(low, low + 3, &boxes[6 * i]);
            std::copy(high, high + 3, &boxes[6 * i + 3]);
        }
    }
    if (packLater) {
        unindexed.store(true);
    } else {
        addBoxes(first, boxes);
    }
}

void BMMesh::prepareIndex() const
{
    if (!unindexed.load(std::memory_order_acquire)) {
        return;
    }
    std::lock_guard<std::mutex> hold(indexLock);
    if (!unindexed.load(std::memory_order_relaxed) || !tree) {
        return;
    }
    std::vector<double> boxes(6 * triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        boxOf(triangles[i], &boxes[6 * i], &boxes[6 * i + 3]);
    }
    // What addBoxes does for identifiers 0, 1, ...
    const size_t count = triangles.size();
    if (tree->dimension() != 3) {
        for (size_t i = 0; i < count; ++i) {
            tree->insert(static_cast<int64_t>(i), &boxes[6 * i], &boxes[6 * i + 3]);
        }
    } else {
        std::vector<int64_t> ids(count);
        for (size_t i = 0; i < count; ++i) {
            ids[i] = static_cast<int64_t>(i);
        }
        tree->load(count, ids.data(), boxes.data());
    }
    unindexed.store(false, std::memory_order_release);
}

void BMMesh::deleteTriangles(const std::vector<int32_t>& indices, BMMesh& target)
{
    for (int32_t i : indices)
        if (i >= 0 && i < size())
            triangles[i].removed = true;
    for (const BMTriangle& t : triangles)
        if (!t.removed)
            target.addTriangle(t);
}

void BMMesh::deleteTriangles(const std::set<int32_t>& indices, BMMesh& target) const
{
    for (int32_t i = 0; i < size(); ++i)
        if (!indices.count(i))
            target.addTriangle(triangles[i]);
}

void BMMesh::getBox(double min[3], double max[3]) const
{
    for (int k = 0; k < 3; ++k) {
        min[k] = boxMin[k];
        max[k] = boxMax[k];
    }
}

double BMMesh::getMaxBoxSize() const
{
    return std::max({boxMax[0] - boxMin[0], boxMax[1] - boxMin[1], boxMax[2] - boxMin[2]});
}

bool BMMesh::isInsideBox(const double point[3]) const
{
    for (int k = 0; k < 3; ++k)
        if (!(boxMin[k] <= point[k] && point[k] <= boxMax[k]))
            return false;
    return true;
}

bool BMMesh::isSegmentsIntersect(const double a[2], const double b[2], double out[2])
{
    out[0] = std::max(std::min(a[0], a[1]), std::min(b[0], b[1]));
    out[1] = std::min(std::max(a[0], a[1]), std::max(b[0], b[1]));
    return out[0] <= out[1];
}

bool BMMesh::isDisjointBoxes(const double low[3], const double high[3]) const
{
    for (int k = 0; k < 3; ++k) {
        const double a[2] = {low[k], high[k]};
        const double b[2] = {boxMin[k], boxMax[k]};
        double out[2];
        if (!(boxMin[k] <= boxMax[k]) || !isSegmentsIntersect(a, b, out))
            return true;
    }
    return false;
}

bool BMMesh::boxIntersect(const double low[3], const double high[3]) const
{
    return !isDisjointBoxes(low, high);
}

bool BMMesh::filterAdjacent(const BMTriangle& t, std::set<int32_t>* set,
                            std::vector<int32_t>* vector) const
{
    auto adjacent = [&](int32_t i) {
        const BMTriangle& u = triangles[i];
        return t.isAdjacentPartial(u, 0.01) || u.isAdjacentPartial(t, 0.01);
    };
    bool any = false;
    if (set) {
        for (auto it = set->begin(); it != set->end();)
            it = adjacent(*it) ? std::next(it) : set->erase(it);
        any = any || !set->empty();
    }
    if (vector) {
        std::vector<int32_t> kept;
        for (int32_t i : *vector)
            if (adjacent(i))
                kept.push_back(i);
        vector->swap(kept);
        any = any || !vector->empty();
    }
    return any;
}

bool BMMesh::findTriangles(const BMTriangle& t, std::set<int32_t>* set,
                           std::vector<int32_t>* vector, bool adjacentOnly) const
{
    double low[3];
    double high[3];
    boxOf(t, low, high);
    const bool found = findBox(low, high, set, vector);
    if (found && adjacentOnly)
        return filterAdjacent(t, set, vector);
    return found;
}

bool BMMesh::findTriangles(int32_t index, std::set<int32_t>* set, std::vector<int32_t>* vector,
                           bool adjacentOnly) const
{
    const BMTriangle& t = triangles[index];
    double low[3];
    double high[3];
    boxOf(t, low, high);
    if (isDisjointBoxes(low, high))
        return false;
    const bool found = findBox(low, high, set, vector, index);
    if (found && adjacentOnly)
        return filterAdjacent(t, set, vector);
    return found;
}

bool BMMesh::findTrianglesInSlice(int axis, double halfWidth, double center,
                                  std::set<int32_t>* set, std::vector<int32_t>* vector) const
{
    double low[3];
    double high[3];
    getBox(low, high);
    low[axis] = center - halfWidth;
    high[axis] = center + halfWidth;
    return findBox(low, high, set, vector);
}

bool BMMesh::findTrianglesInSliceX(double w, double c, std::set<int32_t>* s,
                                   std::vector<int32_t>* v) const
{
    return findTrianglesInSlice(0, w, c, s, v);
}

bool BMMesh::findTrianglesInSliceY(double w, double c, std::set<int32_t>* s,
                                   std::vector<int32_t>* v) const
{
    return findTrianglesInSlice(1, w, c, s, v);
}

bool BMMesh::findTrianglesInSliceZ(double w, double c, std::set<int32_t>* s,
                                   std::vector<int32_t>* v) const
{
    return findTrianglesInSlice(2, w, c, s, v);
}

namespace {

void axisLineBox(int axis, const double p[3], const double min[3], const double max[3], double e,
                 double low[3], double high[3])
{
    for (int k = 0; k < 3; ++k) {
        low[k] = p[k] - e;
        high[k] = p[k] + e;
    }
    low[axis] = min[axis] - e;
    high[axis] = max[axis] + e;
}

} // namespace

bool BMMesh::findVectorX(const double p[3], std::set<int32_t>* set,
                         std::vector<int32_t>* vector) const
{
    double low[3];
    double high[3];
    axisLineBox(0, p, boxMin, boxMax, epsilon, low, high);
    return findBox(low, high, set, vector);
}

bool BMMesh::findVectorY(const double p[3], std::set<int32_t>* set,
                         std::vector<int32_t>* vector) const
{
    double low[3];
    double high[3];
    axisLineBox(1, p, boxMin, boxMax, epsilon, low, high);
    return findBox(low, high, set, vector);
}

bool BMMesh::findVectorZ(const double p[3], std::set<int32_t>* set,
                         std::vector<int32_t>* vector) const
{
    double low[3];
    double high[3];
    axisLineBox(2, p, boxMin, boxMax, epsilon, low, high);
    return findBox(low, high, set, vector);
}

bool BMMesh::findTrianglesOnSegment(double a[3], double b[3], std::vector<int32_t>* vector) const
{
    for (int k = 0; k < 3; ++k) {
        if (std::fabs(a[k] - b[k]) < 0.1) {
            a[k] -= 0.1;
            b[k] += 0.1;
        }
    }
    return findBox(a, b, nullptr, vector);
}

bool BMMesh::intersect(const BMTriangle& t, bool alsoCoplanar, bool retry) const
{
    std::vector<int32_t> candidates;
    findTriangles(t, nullptr, &candidates, false);
    for (int32_t c : candidates) {
        double p[3];
        double q[3];
        bool coplanar = false;
        if (triangles[c].intersect(t, p, q, &coplanar, retry))
            return true;
        if (alsoCoplanar && triangles[c].intersect2D(t))
            return true;
    }
    return false;
}

void BMMesh::getTriangles(std::vector<double>& coordinates, std::vector<int32_t>& indices) const
{
    coordinates.clear();
    indices.clear();
    BMPoints vertices(epsilon / 100.0, 0.1);
    setProgressText("1/2 : Getting Points");
    const size_t n = triangles.size();
    for (size_t i = 0; i < n; ++i) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / n * 1000.0));
        for (int c = 0; c < 3; ++c)
            indices.push_back(vertices.addPoint(triangles[i].data() + 3 * c));
    }
    setProgressText("2/2 : Getting Triangles");
    const int32_t m = vertices.size();
    for (int32_t j = 0; j < m; ++j) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(j) / m * 1000.0));
        double p[3];
        vertices.getPoint(j, p);
        coordinates.insert(coordinates.end(), p, p + 3);
    }
}
