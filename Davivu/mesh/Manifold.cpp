#include "mesh/Manifold.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "mesh/PointsTree.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace {

constexpr double kManifoldOnEdge = 0.001;
constexpr double kManifoldMerge = 0.01;
constexpr double kManifoldSearch = 0.5;

double manifoldDistance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

Manifold::Manifold() : tree(std::make_unique<PointsTree>()) {}

Manifold::Manifold(const Manifold& other)
    : tree(std::make_unique<PointsTree>()), points(other.points), faces(other.faces),
      edgeFaces(other.edgeFaces)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        tree->addPoint(static_cast<int32_t>(i), points[i][0], points[i][1], points[i][2]);
}

Manifold& Manifold::operator=(const Manifold& other)
{
    if (this != &other) {
        points = other.points;
        faces = other.faces;
        edgeFaces = other.edgeFaces;
        resetPoints();
    }
    return *this;
}

Manifold::~Manifold() = default;

void Manifold::addPoint(double x, double y, double z)
{
    const auto index = static_cast<int32_t>(points.size());
    points.push_back({x, y, z});
    tree->addPoint(index, x, y, z);
}

void Manifold::addFace(int32_t a, int32_t b, int32_t c, bool withEdges)
{
    if (a == b || b == c || a == c)
        return;
    const auto index = static_cast<int32_t>(faces.size());
    faces.push_back({a, b, c});
    if (withEdges) {
        addEdge(a, b, index);
        addEdge(b, c, index);
        addEdge(a, c, index);
    }
}

void Manifold::getPoint(int32_t index, double* x, double* y, double* z) const
{
    const auto& p = points[static_cast<std::size_t>(index)];
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

void Manifold::getFace(int32_t index, int32_t* a, int32_t* b, int32_t* c) const
{
    const FACE& f = faces[static_cast<std::size_t>(index)];
    *a = f.a;
    *b = f.b;
    *c = f.c;
}

bool Manifold::isManifold() const
{
    return std::all_of(edgeFaces.begin(), edgeFaces.end(),
                       [](const auto& entry) { return entry.second.size() == 2; });
}

bool Manifold::run(bool mergeDuplicates)
{
    while (loopSplit() > 0) {
    }
    if (mergeDuplicates) {
        while (loopNoDuplicate() > 0) {
        }
    }
    return true;
}

void Manifold::addEdge(int32_t a, int32_t b, int32_t face)
{
    edgeFaces[{std::max(a, b), std::min(a, b)}].push_back(face);
}

std::vector<Manifold::EDGE> Manifold::getUnderEdges() const
{
    std::vector<EDGE> out;
    for (const auto& [edge, list] : edgeFaces)
        if (list.size() < 2)
            out.push_back(edge);
    return out;
}

std::vector<Manifold::EDGE> Manifold::getOverEdges() const
{
    std::vector<EDGE> out;
    for (const auto& [edge, list] : edgeFaces)
        if (list.size() > 2)
            out.push_back(edge);
    return out;
}

int32_t Manifold::findPointOnEdge(const EDGE& edge) const
{
    const auto n = static_cast<int32_t>(points.size());
    if (edge.first < 0 || edge.second < 0 || edge.first >= n || edge.second >= n)
        return -1;
    const auto& p = points[static_cast<std::size_t>(edge.first)];
    const auto& q = points[static_cast<std::size_t>(edge.second)];
    std::vector<int64_t> found;
    tree->find(std::min(p[0], q[0]) - kManifoldSearch, std::min(p[1], q[1]) - kManifoldSearch,
               std::min(p[2], q[2]) - kManifoldSearch, std::max(p[0], q[0]) + kManifoldSearch,
               std::max(p[1], q[1]) + kManifoldSearch, std::max(p[2], q[2]) + kManifoldSearch,
               &found);
    for (int64_t id : found) {
        if (id < 0 || id >= n)
            continue;
        const auto& r = points[static_cast<std::size_t>(id)];
        double near[3], dist = 1e60, t = 0.0;
        GeometryEuclidean::segment_point_near_3d(p.data(), q.data(), r.data(), near, &dist, &t);
        if (dist < kManifoldOnEdge && manifoldDistance(r, p) >= kManifoldOnEdge &&
            manifoldDistance(r, q) >= kManifoldOnEdge)
            return static_cast<int32_t>(id);
    }
    return -1;
}

int32_t Manifold::findDuplicate(int32_t index) const
{
    const auto& p = points[static_cast<std::size_t>(index)];
    std::vector<int64_t> found;
    tree->find(p[0] - kManifoldSearch, p[1] - kManifoldSearch, p[2] - kManifoldSearch,
               p[0] + kManifoldSearch, p[1] + kManifoldSearch, p[2] + kManifoldSearch, &found);
    for (int64_t id : found) {
        if (id <= index || id >= static_cast<int64_t>(points.size()))
            continue;
        if (manifoldDistance(points[static_cast<std::size_t>(id)], p) < kManifoldMerge)
            return static_cast<int32_t>(id);
    }
    return -1;
}

void Manifold::splitFace(int32_t face, int32_t point, const EDGE& edge)
{
    FACE& f = faces[static_cast<std::size_t>(face)];
    const int32_t corners[3] = {f.a, f.b, f.c};
    if (point == f.a || point == f.b || point == f.c || point == edge.first ||
        point == edge.second)
        return;
    // Find the edge as a side (u, v) of the face in its own corner order.
    for (int k = 0; k < 3; ++k) {
        const int32_t u = corners[k], v = corners[(k + 1) % 3], t = corners[(k + 2) % 3];
        if (std::max(u, v) != edge.first || std::min(u, v) != edge.second)
            continue;
        if (t < 0)
            return;
        f = {u, point, t};
        faces.push_back({point, v, t});
        return;
    }
}

void Manifold::resetFaces()
{
    std::vector<FACE> copy;
    copy.swap(faces);
    edgeFaces.clear();
    for (const FACE& f : copy)
        addFace(f.a, f.b, f.c, true);
}

void Manifold::resetPoints()
{
    tree = std::make_unique<PointsTree>();
    std::vector<std::array<double, 3>> copy;
    copy.swap(points);
    for (const auto& p : copy)
        addPoint(p[0], p[1], p[2]);
}

int32_t Manifold::loopSplit()
{
    const std::vector<EDGE> under = getUnderEdges();
    std::set<int32_t> split;
    for (const EDGE& edge : under) {
        const int32_t point = findPointOnEdge(edge);
        if (point < 0)
            continue;
        const auto entry = edgeFaces.find(edge);
        if (entry == edgeFaces.end() || entry->second.empty())
            continue;
        const int32_t face = entry->second.front();
        if (!split.insert(face).second)
            continue;
        splitFace(face, point, edge);
    }
    resetFaces();
    return static_cast<int32_t>(under.size()) - static_cast<int32_t>(getUnderEdges().size());
}

int32_t Manifold::loopNoDuplicate()
{
    const auto n = static_cast<int32_t>(points.size());
    std::vector<bool> removed(static_cast<std::size_t>(n), false);
    std::map<int32_t, int32_t> merged;
    int32_t count = 0;
    for (int32_t j = 0; j < n; ++j) {
        if (removed[static_cast<std::size_t>(j)])
            continue;
        const int32_t c = findDuplicate(j);
        if (c <= j || removed[static_cast<std::size_t>(c)])
            continue;
        merged[c] = j;
        removed[static_cast<std::size_t>(c)] = true;
        ++count;
    }
    if (count == 0)
        return 0;
    replacePoints(merged);
    std::vector<std::array<double, 3>> kept;
    std::map<int32_t, int32_t> renumber;
    for (int32_t j = 0; j < n; ++j) {
        if (removed[static_cast<std::size_t>(j)])
            continue;
        kept.push_back(points[static_cast<std::size_t>(j)]);
        renumber[j] = static_cast<int32_t>(kept.size()) - 1;
    }
    replacePoints(renumber);
    points.swap(kept);
    resetPoints();
    resetFaces();
    return count;
}

double Manifold::area(const FACE& face) const
{
    return GeometryShapes::triangle_area_3d(points[static_cast<std::size_t>(face.a)].data(),
                                            points[static_cast<std::size_t>(face.b)].data(),
                                            points[static_cast<std::size_t>(face.c)].data());
}

void Manifold::mergePoints(int32_t oldIndex, int32_t newIndex)
{
    replacePoints({{oldIndex, newIndex}});
}

void Manifold::replacePoints(const std::map<int32_t, int32_t>& map)
{
    for (FACE& f : faces) {
        for (int32_t* corner : {&f.a, &f.b, &f.c}) {
            const auto found = map.find(*corner);
            if (found != map.end())
                *corner = found->second;
        }
    }
}
