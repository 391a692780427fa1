#include "mesh/BMBoolean.h"

#include "geometry/GeometryShapes.h"
#include "mesh/BMSegment.h"
#include "mesh/BMTriangleSplitter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

BMBoolean::BMBoolean() : splitA(0.1), splitB(0.1) {}

BMBoolean::BMBoolean(const BMBoolean& other)
    : KelProgress(other), sourceA(other.sourceA), sourceB(other.sourceB), splitA(other.splitA),
      splitB(other.splitB), splitDone(other.splitDone)
{
}

BMBoolean& BMBoolean::operator=(const BMBoolean& other)
{
    if (this != &other) {
        KelProgress::operator=(other);
        sourceA = other.sourceA;
        sourceB = other.sourceB;
        splitA = other.splitA;
        splitB = other.splitB;
        splitDone = other.splitDone;
    }
    return *this;
}

BMBoolean::BMBoolean(BMBoolean&& other) : BMBoolean(static_cast<const BMBoolean&>(other)) {}

BMBoolean& BMBoolean::operator=(BMBoolean&& other)
{
    return *this = static_cast<const BMBoolean&>(other);
}

void BMBoolean::setSources(const BMMesh& a, const BMMesh& b)
{
    sourceA = &a;
    sourceB = &b;
    splitDone = false;
}

namespace {

double colinearity(const BMTriangle& t)
{
    double a[3], b[3], c[3];
    t.getPoints(a, b, c);
    return GeometryShapes::points_colin_3d(a, b, c);
}

void turn(BMTriangle& t)
{
    double a[3], b[3], c[3];
    t.getPoints(a, b, c);
    t.setPoints(a, c, b);
}

} // namespace


namespace booleanparts {

// Corners closer than this are one vertex of the result.
constexpr double kWeld = 1e-7;

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool unitNormal(const BMTriangle& t, double n[3])
{
    t.getNormal(n);
    const double len = std::sqrt(dot3(n, n));
    if (!(len > 0.0)) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        n[k] /= len;
    }
    return true;
}

int coplanarSide(const BMTriangle& piece, const BMMesh& other)
{
    double n[3];
    if (!unitNormal(piece, n)) {
        return 0;
    }
    double c[3];
    piece.getRadius(c);
    double pc[3][3];
    piece.getPoints(pc[0], pc[1], pc[2]);
    double size = 0.0;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            size = std::max(size, std::fabs(pc[k][j] - c[j]));
        }
    }
    const double near = 1e-9 * (1.0 + size) + 1e-9 * std::sqrt(dot3(c, c));
    std::vector<int32_t> candidates;
    other.findTriangles(piece, nullptr, &candidates, false);
    for (int32_t index : candidates) {
        BMTriangle t;
        other.getTriangle(index, t);
        double m[3];
        if (!unitNormal(t, m)) {
            continue;
        }
        const double cosine = dot3(n, m);
        if (std::fabs(cosine) < 1.0 - 1e-9) {
            continue;
        }
        double q[3][3];
        t.getPoints(q[0], q[1], q[2]);
        const double d[3] = {c[0] - q[0][0], c[1] - q[0][1], c[2] - q[0][2]};
        if (std::fabs(dot3(d, m)) > near) {
            continue;
        }
        // Inside the other triangle or on its border.
        bool inside = true;
        for (int k = 0; k < 3 && inside; ++k) {
            const double* a = q[k];
            const double* b = q[(k + 1) % 3];
            const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            const double f[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
            const double x[3] = {e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2],
                                 e[0] * f[1] - e[1] * f[0]};
            inside = dot3(x, m) >= -near * std::sqrt(dot3(e, e));
        }
        if (inside) {
            return cosine > 0.0 ? 1 : -1;
        }
    }
    return 0;
}

namespace {

struct Corner {
    double p[3];
};

using CellKey = std::array<long long, 3>;

struct CellHash {
    size_t operator()(const CellKey& k) const
    {
        return static_cast<size_t>(k[0] * 73856093LL ^ k[1] * 19349663LL ^ k[2] * 83492791LL);
    }
};

// Vertices welded within kWeld, found through a grid of cells of that size.
class Welder {
public:
    int32_t add(const double p[3])
    {
        const CellKey key = cell(p);
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = cells.find({key[0] + dx, key[1] + dy, key[2] + dz});
                    if (it == cells.end()) {
                        continue;
                    }
                    for (int32_t i : it->second) {
                        const double* q = points[static_cast<size_t>(i)].p;
                        if (std::fabs(q[0] - p[0]) <= kWeld && std::fabs(q[1] - p[1]) <= kWeld
                            && std::fabs(q[2] - p[2]) <= kWeld) {
                            return i;
                        }
                    }
                }
            }
        }
        const auto index = static_cast<int32_t>(points.size());
        points.push_back({{p[0], p[1], p[2]}});
        cells[key].push_back(index);
        return index;
    }
    const double* at(int32_t i) const { return points[static_cast<size_t>(i)].p; }

private:
    static CellKey cell(const double p[3])
    {
        return {static_cast<long long>(std::floor(p[0] / kWeld)),
                static_cast<long long>(std::floor(p[1] / kWeld)),
                static_cast<long long>(std::floor(p[2] / kWeld))};
    }
    std::vector<Corner> points;
    std::unordered_map<CellKey, std::vector<int32_t>, CellHash> cells;
};

uint64_t edgeKey(int32_t a, int32_t b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

// Splits triangle (a, b, c) at the points listed on its edges (each list ordered from
// the edge's first corner to its second) into triangles of the same winding.
void splitAtEdgePoints(int32_t a, int32_t b, int32_t c, std::vector<int32_t> ab,
                       std::vector<int32_t> bc, std::vector<int32_t> ca,
                       std::vector<std::array<int32_t, 3>>& out)
{
    if (ab.empty() && bc.empty() && ca.empty()) {
        out.push_back({a, b, c});
        return;
    }
    if (ab.empty()) {
        // Turn the triangle so that the first edge holds points.
        if (!bc.empty()) {
            splitAtEdgePoints(b, c, a, std::move(bc), std::move(ca), {}, out);
        } else {
            splitAtEdgePoints(c, a, b, std::move(ca), {}, {}, out);
        }
        return;
    }
    const size_t mid = ab.size() / 2;
    const int32_t p = ab[mid];
    std::vector<int32_t> before(ab.begin(), ab.begin() + static_cast<std::ptrdiff_t>(mid));
    std::vector<int32_t> after(ab.begin() + static_cast<std::ptrdiff_t>(mid) + 1, ab.end());
    splitAtEdgePoints(a, p, c, std::move(before), {}, std::move(ca), out);
    splitAtEdgePoints(p, b, c, std::move(after), std::move(bc), {}, out);
}

} // namespace

void closeSeams(BMMesh& mesh)
{
    Welder welder;
    std::vector<std::array<int32_t, 3>> triangles;
    triangles.reserve(static_cast<size_t>(mesh.size()));
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double c[3][3];
        t.getPoints(c[0], c[1], c[2]);
        const std::array<int32_t, 3> w = {welder.add(c[0]), welder.add(c[1]), welder.add(c[2])};
        if (w[0] != w[1] && w[1] != w[2] && w[0] != w[2]) {
            triangles.push_back(w);
        }
    }
    std::unordered_set<uint64_t> directed;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            directed.insert(edgeKey(t[k], t[(k + 1) % 3]));
        }
    }
    auto open = [&](int32_t a, int32_t b) { return directed.count(edgeKey(b, a)) == 0; };
    // Ends of open edges, sorted by x, are the points that may lie on another open edge.
    std::vector<int32_t> ends;
    for (const auto& t : triangles) {
        for (int k = 0; k < 3; ++k) {
            if (open(t[k], t[(k + 1) % 3])) {
                ends.push_back(t[k]);
                ends.push_back(t[(k + 1) % 3]);
            }
        }
    }
    if (ends.empty()) {
        return;
    }
    std::sort(ends.begin(), ends.end(),
              [&](int32_t i, int32_t j) { return welder.at(i)[0] < welder.at(j)[0] || (welder.at(i)[0] == welder.at(j)[0] && i < j); });
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    auto onEdge = [&](int32_t a, int32_t b) {
        std::vector<std::pair<double, int32_t>> found;
        const double* pa = welder.at(a);
        const double* pb = welder.at(b);
        const double e[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
        const double len2 = dot3(e, e);
        const double len = std::sqrt(len2);
        // Slivers dropped by the cut leave their corner this close to the long edge.
        const double reach = kWeld + 5e-4 * len;
        const double x0 = std::min(pa[0], pb[0]) - reach;
        const double x1 = std::max(pa[0], pb[0]) + reach;
        auto it = std::lower_bound(ends.begin(), ends.end(), x0,
                                   [&](int32_t i, double x) { return welder.at(i)[0] < x; });
        for (; it != ends.end() && welder.at(*it)[0] <= x1; ++it) {
            const int32_t v = *it;
            if (v == a || v == b) {
                continue;
            }
            const double* p = welder.at(v);
            const double f[3] = {p[0] - pa[0], p[1] - pa[1], p[2] - pa[2]};
            const double t = dot3(f, e) / len2;
            if (!(t * len > kWeld && (1.0 - t) * len > kWeld)) {
                continue;
            }
            const double g[3] = {f[0] - t * e[0], f[1] - t * e[1], f[2] - t * e[2]};
            if (dot3(g, g) <= reach * reach) {
                found.push_back({t, v});
            }
        }
        std::sort(found.begin(), found.end());
        std::vector<int32_t> out;
        for (const auto& [t, v] : found) {
            out.push_back(v);
        }
        return out;
    };
    std::vector<std::array<int32_t, 3>> closed;
    closed.reserve(triangles.size());
    for (const auto& t : triangles) {
        std::vector<int32_t> lists[3];
        for (int k = 0; k < 3; ++k) {
            if (open(t[k], t[(k + 1) % 3])) {
                lists[k] = onEdge(t[k], t[(k + 1) % 3]);
            }
        }
        splitAtEdgePoints(t[0], t[1], t[2], std::move(lists[0]), std::move(lists[1]),
                          std::move(lists[2]), closed);
    }
    mesh.clear();
    for (const auto& t : closed) {
        BMTriangle piece;
        piece.setPoints(welder.at(t[0]), welder.at(t[1]), welder.at(t[2]));
        mesh.addTriangle(piece);
    }
}

} // namespace booleanparts

void BMBoolean::split(const BMTriangle& triangle, const BMMesh& other, BMMesh& result)
{
    BMTriangleSplitter splitter;
    splitter.setOriginal(triangle);
    std::vector<int32_t> candidates;
    other.findTriangles(triangle, nullptr, &candidates, false);
    for (int32_t index : candidates) {
        BMTriangle candidate;
        other.getTriangle(index, candidate);
        splitter.addIntersector(candidate, -1);
    }
    // All crossing segments go into one constrained triangulation: the pieces meet the
    // neighbouring triangles' pieces at the same points, with no fan split in between.
    std::vector<BMTriangle> pieces;
    if (splitter.getTriangulation(&pieces)) {
        for (const BMTriangle& piece : pieces) {
            if (colinearity(piece) > 0.001) {
                result.addTriangle(piece);
            }
        }
    } else if (colinearity(triangle) > 0.001) {
        result.addTriangle(triangle);
    }
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, BMMesh& result)
{
    result.clear();
    const int32_t count = mesh.size();
    for (int32_t i = 0; i < count; ++i) {
        if (getProgressStop()) {
            return;
        }
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        mesh.getTriangle(i, t);
        split(t, other, result);
    }
}

void BMBoolean::split()
{
    if (splitDone) {
        return;
    }
    setProgressText("1/4 : Splitting");
    split(*sourceA, *sourceB, splitA);
    setProgressText("2/4 : Splitting");
    split(*sourceB, *sourceA, splitB);
    splitDone = true;
}

void BMBoolean::combine(const BMMesh& pieces, const BMMesh& other, BMMesh& result, bool keepInside,
                        double tolerance, bool turnKept, Shared shared)
{
    const int32_t count = pieces.size();
    for (int32_t i = 0; i < count; ++i) {
        if (getProgressStop()) {
            return;
        }
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        pieces.getTriangle(i, t);
        bool keep = false;
        const int side = booleanparts::coplanarSide(t, other);
        if (side != 0) {
            // The piece lies on a face of the other solid, where the inside test cannot
            // decide: the two normals do.
            keep = side > 0 ? shared.keepSame : shared.keepOpposite;
        } else {
            double centroid[3];
            t.getRadius(centroid);
            keep = other.isInsideVector(centroid, tolerance) == keepInside;
        }
        if (keep) {
            if (turnKept) {
                turn(t);
            }
            result.addTriangle(t);
        }
    }
}

// Faces shared by both solids: the first source's copy stands for both, so the second
// source's coplanar pieces always go.
void BMBoolean::makeUnion(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, *result, false, tolerance, false, {true, false});
    setProgressText("4/4 : Combining");
    combine(splitB, *sourceA, *result, false, tolerance, false, {false, false});
    booleanparts::closeSeams(*result);
}

void BMBoolean::makeSubstract(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, *result, false, tolerance, false, {false, true});
    setProgressText("4/4 : Combining");
    // The kept pieces of B bound the result from the other side: turn them.
    combine(splitB, *sourceA, *result, true, tolerance, true, {false, false});
    booleanparts::closeSeams(*result);
}

void BMBoolean::makeIntersect(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    const bool aFirst = sourceB->size() < sourceA->size();
    const Shared ofA{true, false};
    const Shared ofB{false, false};
    setProgressText("3/4 : Combining");
    if (aFirst) {
        combine(splitA, *sourceB, *result, true, tolerance, false, ofA);
    } else {
        combine(splitB, *sourceA, *result, true, tolerance, false, ofB);
    }
    setProgressText("4/4 : Combining");
    if (aFirst) {
        combine(splitB, *sourceA, *result, true, tolerance, false, ofB);
    } else {
        combine(splitA, *sourceB, *result, true, tolerance, false, ofA);
    }
    booleanparts::closeSeams(*result);
}

void BMBoolean::split(const BMTriangle& triangle, const BMMesh& other, std::vector<BMSegment>* segments)
{
    BMTriangleSplitter splitter;
    splitter.setOriginal(triangle);
    std::vector<int32_t> candidates;
    other.findTriangles(triangle, nullptr, &candidates, false);
    for (int32_t index : candidates) {
        BMTriangle candidate;
        other.getTriangle(index, candidate);
        splitter.addIntersector(candidate, -1);
    }
    for (int32_t k = 3; k < splitter.sizeSegments(); ++k) {
        segments->push_back(splitter.getSegment(k));
    }
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, std::vector<BMSegment>* segments)
{
    segments->clear();
    const int32_t count = mesh.size();
    for (int32_t i = 0; i < count; ++i) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle t;
        mesh.getTriangle(i, t);
        split(t, other, segments);
    }
}

double BMBoolean::createChain(std::vector<BMSegment>& segments, std::deque<double>& chain)
{
    chain.clear();
    if (segments.empty()) {
        return 0.0;
    }
    const BMSegment s = segments.back();
    segments.pop_back();
    const double* h = s.getHead();
    const double* t = s.getTail();
    chain.insert(chain.end(), h, h + 3);
    chain.insert(chain.end(), t, t + 3);
    return s.length();
}

namespace {

bool meets(const double* a, double x, double y, double z)
{
    const double dx = a[0] - x;
    const double dy = a[1] - y;
    const double dz = a[2] - z;
    return dx * dx + dy * dy + dz * dz <= 1e-6;
}

} // namespace

bool BMBoolean::makeChain(std::vector<BMSegment>& segments, std::deque<double>& chain)
{
    if (chain.size() < 3) {
        return false;
    }
    const double fx = chain[0], fy = chain[1], fz = chain[2];
    const size_t n = chain.size();
    const double ex = chain[n - 3], ey = chain[n - 2], ez = chain[n - 1];
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        const double* h = it->getHead();
        const double* t = it->getTail();
        if (meets(h, fx, fy, fz)) {
            chain.insert(chain.begin(), t, t + 3);
        } else if (meets(t, fx, fy, fz)) {
            chain.insert(chain.begin(), h, h + 3);
        } else if (meets(h, ex, ey, ez)) {
            chain.insert(chain.end(), t, t + 3);
        } else if (meets(t, ex, ey, ez)) {
            chain.insert(chain.end(), h, h + 3);
        } else {
            continue;
        }
        segments.erase(it);
        return true;
    }
    return false;
}

void BMBoolean::makeIntersect(std::vector<std::deque<double>>* chains)
{
    std::vector<BMSegment> segments;
    split(*sourceA, *sourceB, &segments);
    std::deque<double> chain;
    double length = createChain(segments, chain);
    while (!segments.empty()) {
        if (makeChain(segments, chain)) {
            continue;
        }
        if (chain.size() > 6 || length > 1.0) {
            chains->push_back(chain);
        }
        length = createChain(segments, chain);
    }
    if (!chain.empty() && (chain.size() > 6 || length > 1.0)) {
        chains->push_back(chain);
    }
}
