#include "mesh/BMBoolean.h"

#include "geometry/GeometryShapes.h"
#include "mesh/BMSegment.h"
#include "mesh/BMTriangleSplitter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <thread>
#include <utility>

BMBoolean::BMBoolean() = default;

BMBoolean::BMBoolean(const BMBoolean& other)
    : KelProgress(other), sourceA(other.sourceA), sourceB(other.sourceB), splitA(other.splitA),
      splitB(other.splitB), treeOfA(other.treeOfA), treeOfB(other.treeOfB), splitDone(other.splitDone),
      threadCount(other.threadCount)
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
        treeOfA = other.treeOfA;
        treeOfB = other.treeOfB;
        splitDone = other.splitDone;
        threadCount = other.threadCount;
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

// GeometryShapes::points_colin_3d written out (same operations in the same order):
// the area over that of the equilateral triangle of the mean side, 0 for a line.
double colinearity(const BMTriangle& t)
{
    const double* c = t.data();
    double u[3];
    double v[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = c[3 + k] - c[k];
        v[k] = c[6 + k] - c[k];
    }
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    double nn = 0.0;
    for (int k = 0; k < 3; ++k) {
        nn += n[k] * n[k];
    }
    const double area = std::sqrt(nn) / 2.0;
    if (area == 0.0) {
        return 0.0;
    }
    auto distance = [](const double* a, const double* b) {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            sum += (a[k] - b[k]) * (a[k] - b[k]);
        }
        return std::sqrt(sum);
    };
    const double side = (distance(c, c + 3) + distance(c + 3, c + 6) + distance(c + 6, c)) / 3.0;
    return area / (0.4330127018922193 * side * side);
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
// Ends of unmatched result edges closer than this (on every axis) are one vertex. Where
// the surfaces meet at a grazing angle, the two sources' cuts may place one crossing
// point a few split tolerances (1e-5) over the sine of that angle apart.
constexpr double kSnap = 5e-4;

// Runs work(first, end) over blocks of [0, count) on up to `threads` threads; blocks
// are numbered so that callers can keep per-block output in order.
template <class Work>
void forBlocks(size_t count, size_t block, int32_t threads, Work work)
{
    const size_t blocks = (count + block - 1) / block;
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t b = next.fetch_add(1); b < blocks; b = next.fetch_add(1)) {
            work(b, b * block, std::min(count, (b + 1) * block));
        }
    };
    std::vector<std::thread> workers;
    for (int32_t k = 1; k < threads && static_cast<size_t>(k) < blocks; ++k) {
        workers.emplace_back(run);
    }
    run();
    for (std::thread& w : workers) {
        w.join();
    }
}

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

int coplanarSide(const BMTriangle& piece, const BMMesh& other, const std::vector<int32_t>& candidates)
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
        const auto h = static_cast<uint64_t>(k[0]) * 0x9E3779B97F4A7C15ULL
                       ^ static_cast<uint64_t>(k[1]) * 0xC2B2AE3D27D4EB4FULL
                       ^ static_cast<uint64_t>(k[2]) * 0x165667B19E3779F9ULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Heads of the vertex lists of grid cells, in one open-addressed table.
class CellTable {
public:
    // The head of a cell's list; -1 when the cell is empty.
    int32_t find(const CellKey& key) const
    {
        if (slots.empty()) {
            return -1;
        }
        for (size_t at = CellHash{}(key) & mask;; at = (at + 1) & mask) {
            const Slot& slot = slots[at];
            if (slot.head < 0) {
                return -1;
            }
            if (slot.key[0] == key[0] && slot.key[1] == key[1] && slot.key[2] == key[2]) {
                return slot.head;
            }
        }
    }
    // Sets the head of a cell's list and returns the former head (-1: none).
    int32_t replace(const CellKey& key, int32_t head)
    {
        if (2 * (used + 1) > slots.size()) {
            grow();
        }
        for (size_t at = CellHash{}(key) & mask;; at = (at + 1) & mask) {
            Slot& slot = slots[at];
            if (slot.head < 0) {
                slot = {key, head};
                ++used;
                return -1;
            }
            if (slot.key[0] == key[0] && slot.key[1] == key[1] && slot.key[2] == key[2]) {
                const int32_t former = slot.head;
                slot.head = head;
                return former;
            }
        }
    }
    void reserve(size_t n)
    {
        size_t size = 64;
        while (size < 2 * n + 2) {
            size *= 2;
        }
        if (size > slots.size() && used == 0) {
            slots.assign(size, Slot{});
            mask = size - 1;
        }
    }

private:
    struct Slot {
        CellKey key{};
        int32_t head = -1;
    };
    void grow()
    {
        std::vector<Slot> old = std::move(slots);
        slots.assign(std::max<size_t>(64, 2 * old.size()), Slot{});
        mask = slots.size() - 1;
        used = 0;
        for (const Slot& slot : old) {
            if (slot.head >= 0) {
                replace(slot.key, slot.head);
            }
        }
    }
    std::vector<Slot> slots;
    size_t mask = 0;
    size_t used = 0;
};

// Vertices welded within kWeld, found through a grid of cells 64 times that size;
// each cell holds the head of a list of its vertices. A vertex is looked for only in
// the cells that its weld box meets.
class Welder {
public:
    int32_t add(const double p[3])
    {
        CellKey from;
        CellKey to;
        for (int k = 0; k < 3; ++k) {
            from[static_cast<size_t>(k)] = floorOf((p[k] - kWeld) / kCell);
            to[static_cast<size_t>(k)] = floorOf((p[k] + kWeld) / kCell);
        }
        for (long long x = from[0]; x <= to[0]; ++x) {
            for (long long y = from[1]; y <= to[1]; ++y) {
                for (long long z = from[2]; z <= to[2]; ++z) {
                    for (int32_t i = cells.find({x, y, z}); i >= 0; i = next[static_cast<size_t>(i)]) {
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
        next.push_back(cells.replace({floorOf(p[0] / kCell), floorOf(p[1] / kCell), floorOf(p[2] / kCell)}, index));
        return index;
    }
    const double* at(int32_t i) const { return points[static_cast<size_t>(i)].p; }
    size_t size() const { return points.size(); }
    void reserve(size_t n)
    {
        points.reserve(n);
        next.reserve(n);
        cells.reserve(n);
    }

private:
    static constexpr double kCell = 64.0 * kWeld;
    // floor(q) without the library call.
    static long long floorOf(double q)
    {
        const auto c = static_cast<long long>(q);
        return static_cast<double>(c) > q ? c - 1 : c;
    }
    std::vector<Corner> points;
    std::vector<int32_t> next;
    CellTable cells;
};

// One directed edge of a triangle list: its upper corner, where it is (3 * triangle +
// edge) and whether it runs from the upper corner to the lower one.
struct EdgeRecord {
    int32_t upper;
    uint32_t at;
    bool down;
};

// The directed edges of `triangles` (edge k runs from corner k to corner k + 1, corners
// numbered below `vertices`) that `use` accepts, grouped by their two corners. Edges are
// bucketed by their lower corner in one counting pass; each bucket is small and sorted
// by upper corner, then place.
class EdgeGroups {
public:
    template <class Triangles, class Use>
    EdgeGroups(const Triangles& triangles, size_t vertices, Use use) : start(vertices + 1, 0)
    {
        for (size_t i = 0; i < triangles.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                if (use(i, k)) {
                    ++start[static_cast<size_t>(lower(triangles[i], k)) + 1];
                }
            }
        }
        for (size_t v = 0; v < vertices; ++v) {
            start[v + 1] += start[v];
        }
        records.resize(start[vertices]);
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < triangles.size(); ++i) {
            for (int k = 0; k < 3; ++k) {
                if (!use(i, k)) {
                    continue;
                }
                const int32_t a = triangles[i][static_cast<size_t>(k)];
                const int32_t b = triangles[i][static_cast<size_t>((k + 1) % 3)];
                records[fill[static_cast<size_t>(std::min(a, b))]++] = {
                    std::max(a, b), static_cast<uint32_t>(3 * i + static_cast<size_t>(k)), a > b};
            }
        }
        for (size_t v = 0; v < vertices; ++v) {
            if (start[v + 1] - start[v] > 1) {
                std::sort(records.begin() + start[v], records.begin() + start[v + 1],
                          [](const EdgeRecord& x, const EdgeRecord& y) {
                              return x.upper < y.upper || (x.upper == y.upper && x.at < y.at);
                          });
            }
        }
    }
    // Calls visit(first, end) for every group of edges on the same two corners.
    template <class Visit>
    void forGroups(Visit visit) const
    {
        for (size_t v = 0; v + 1 < start.size(); ++v) {
            for (size_t from = start[v]; from < start[v + 1];) {
                size_t to = from + 1;
                while (to < start[v + 1] && records[to].upper == records[from].upper) {
                    ++to;
                }
                visit(records.data() + from, records.data() + to);
                from = to;
            }
        }
    }

private:
    template <class Triangle>
    static int32_t lower(const Triangle& t, int k)
    {
        return std::min(t[static_cast<size_t>(k)], t[static_cast<size_t>((k + 1) % 3)]);
    }
    std::vector<uint32_t> start;
    std::vector<EdgeRecord> records;
};

// One more than the highest corner number of `triangles`.
size_t vertexCount(const std::vector<std::array<int32_t, 3>>& triangles)
{
    int32_t high = -1;
    for (const auto& t : triangles) {
        high = std::max({high, t[0], t[1], t[2]});
    }
    return static_cast<size_t>(high + 1);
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

// Two triangles on the same three vertices with opposite windings bound a sheet of no
// thickness: both go. Of two with the same winding, one goes.
void cancelSheets(std::vector<std::array<int32_t, 3>>& triangles)
{
    // Sorted corners, with the winding as the parity of the sort; bucketed by the lowest
    // corner, in order of appearance.
    struct Keyed {
        int32_t mid;
        int32_t high;
        uint32_t index;
        bool even;
    };
    const size_t vertices = vertexCount(triangles);
    std::vector<uint32_t> start(vertices + 1, 0);
    std::vector<std::array<int32_t, 3>> sorted(triangles.size());
    std::vector<char> even(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        std::array<int32_t, 3> k = triangles[i];
        bool parity = true;
        for (int pass = 0; pass < 2; ++pass) {
            for (int j = 0; j < 2; ++j) {
                if (k[j] > k[j + 1]) {
                    std::swap(k[j], k[j + 1]);
                    parity = !parity;
                }
            }
        }
        sorted[i] = k;
        even[i] = parity ? 1 : 0;
        ++start[static_cast<size_t>(k[0]) + 1];
    }
    for (size_t v = 0; v < vertices; ++v) {
        start[v + 1] += start[v];
    }
    std::vector<Keyed> keyed(triangles.size());
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (size_t i = 0; i < triangles.size(); ++i) {
            const auto& k = sorted[i];
            keyed[fill[static_cast<size_t>(k[0])]++] = {k[1], k[2], static_cast<uint32_t>(i), even[i] != 0};
        }
    }
    std::vector<char> drop(triangles.size(), 0);
    std::vector<size_t> standing;
    for (size_t v = 0; v < vertices; ++v) {
        const size_t first = start[v];
        const size_t end = start[v + 1];
        if (end - first < 2) {
            continue;
        }
        std::sort(keyed.begin() + static_cast<std::ptrdiff_t>(first),
                  keyed.begin() + static_cast<std::ptrdiff_t>(end), [](const Keyed& x, const Keyed& y) {
                      return x.mid < y.mid
                             || (x.mid == y.mid && (x.high < y.high || (x.high == y.high && x.index < y.index)));
                  });
        for (size_t from = first; from < end;) {
            size_t to = from + 1;
            while (to < end && keyed[to].mid == keyed[from].mid && keyed[to].high == keyed[from].high) {
                ++to;
            }
            // In order of appearance: a triangle cancels against the first one still
            // standing; with the same winding only the earlier one stays.
            standing.clear();
            for (size_t i = from; i < to; ++i) {
                if (standing.empty()) {
                    standing.push_back(i);
                    continue;
                }
                const size_t j = standing.back();
                standing.pop_back();
                drop[keyed[i].index] = 1;
                if (keyed[i].even != keyed[j].even) {
                    drop[keyed[j].index] = 1;
                } else {
                    standing.push_back(j);
                }
            }
            from = to;
        }
    }
    size_t kept = 0;
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (!drop[i]) {
            triangles[kept++] = triangles[i];
        }
    }
    triangles.resize(kept);
}

} // namespace

void closeSeams(std::vector<BMTriangle>& mesh, int32_t threads)
{
    Welder welder;
    welder.reserve(mesh.size() / 2 + 16);
    std::vector<std::array<int32_t, 3>> triangles;
    triangles.reserve(mesh.size());
    for (const BMTriangle& t : mesh) {
        double c[3][3];
        t.getPoints(c[0], c[1], c[2]);
        const std::array<int32_t, 3> w = {welder.add(c[0]), welder.add(c[1]), welder.add(c[2])};
        if (w[0] != w[1] && w[1] != w[2] && w[0] != w[2]) {
            triangles.push_back(w);
        }
    }
    cancelSheets(triangles);
    // How often each triangle edge (3 * triangle + edge) occurs, and its reverse.
    std::vector<int32_t> same;
    std::vector<int32_t> reverse;
    auto countEdges = [&] {
        same.assign(3 * triangles.size(), 0);
        reverse.assign(3 * triangles.size(), 0);
        const EdgeGroups edges(triangles, vertexCount(triangles), [](size_t, int) { return true; });
        edges.forGroups([&](const EdgeRecord* first, const EdgeRecord* end) {
            int32_t up = 0;
            int32_t down = 0;
            for (const EdgeRecord* r = first; r != end; ++r) {
                ++(r->down ? down : up);
            }
            for (const EdgeRecord* r = first; r != end; ++r) {
                same[r->at] = r->down ? down : up;
                reverse[r->at] = r->down ? up : down;
            }
        });
    };
    countEdges();
    std::vector<int32_t> ends;
    auto byX = [&](int32_t i, int32_t j) {
        return welder.at(i)[0] < welder.at(j)[0] || (welder.at(i)[0] == welder.at(j)[0] && i < j);
    };
    // Ends of the edges that `bad` picks, sorted by x without repeats.
    auto collectEnds = [&](auto bad) {
        ends.clear();
        for (size_t i = 0; i < triangles.size(); ++i) {
            const auto& t = triangles[i];
            for (int k = 0; k < 3; ++k) {
                if (bad(3 * i + static_cast<size_t>(k))) {
                    ends.push_back(t[k]);
                    ends.push_back(t[(k + 1) % 3]);
                }
            }
        }
        std::sort(ends.begin(), ends.end(), byX);
        ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    };
    {
        // Where a seam runs through or near a corner of a source triangle, the two sources'
        // cuts may place one crossing point a little apart. Ends of edges not matched by
        // exactly one reverse edge that lie this close together become one vertex.
        collectEnds([&](size_t e) { return same[e] != 1 || reverse[e] != 1; });
        std::unordered_map<int32_t, int32_t> moved;
        for (size_t i = 0; i < ends.size(); ++i) {
            const double* p = welder.at(ends[i]);
            for (size_t j = i + 1; j < ends.size() && welder.at(ends[j])[0] - p[0] <= kSnap; ++j) {
                const double* q = welder.at(ends[j]);
                if (std::fabs(q[1] - p[1]) <= kSnap && std::fabs(q[2] - p[2]) <= kSnap
                    && moved.count(ends[i]) == 0) {
                    moved.emplace(ends[j], ends[i]);
                }
            }
        }
        if (!moved.empty()) {
            size_t kept = 0;
            for (auto& t : triangles) {
                for (int32_t& v : t) {
                    const auto it = moved.find(v);
                    if (it != moved.end()) {
                        v = it->second;
                    }
                }
                if (t[0] != t[1] && t[1] != t[2] && t[0] != t[2]) {
                    triangles[kept++] = t;
                }
            }
            triangles.resize(kept);
            cancelSheets(triangles);
            countEdges();
        }
    }
    auto open = [&](size_t e) { return reverse[e] == 0; };
    // Ends of open edges are the points that may lie on another open edge.
    collectEnds(open);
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
    constexpr size_t kSeamBlock = 2048;
    std::vector<std::vector<std::array<int32_t, 3>>> parts((triangles.size() + kSeamBlock - 1) / kSeamBlock);
    forBlocks(triangles.size(), kSeamBlock, threads, [&](size_t block, size_t first, size_t end) {
        std::vector<std::array<int32_t, 3>>& part = parts[block];
        for (size_t i = first; i < end; ++i) {
            const auto& t = triangles[i];
            std::vector<int32_t> lists[3];
            for (int k = 0; k < 3; ++k) {
                if (open(3 * i + static_cast<size_t>(k))) {
                    lists[k] = onEdge(t[k], t[(k + 1) % 3]);
                }
            }
            splitAtEdgePoints(t[0], t[1], t[2], std::move(lists[0]), std::move(lists[1]),
                              std::move(lists[2]), part);
        }
    });
    std::vector<std::array<int32_t, 3>> closed;
    closed.reserve(triangles.size());
    for (const auto& part : parts) {
        closed.insert(closed.end(), part.begin(), part.end());
    }
    cancelSheets(closed);
    mesh.clear();
    for (const auto& t : closed) {
        BMTriangle piece;
        piece.setPoints(welder.at(t[0]), welder.at(t[1]), welder.at(t[2]));
        mesh.push_back(piece);
    }
}

} // namespace booleanparts

namespace booleanparts {

// A bounding-volume tree over the triangles of one mesh, built once per cut, with
// boxes widened by a small margin; read by several threads at once. The triangles are
// put in Morton order of their box centres and the tree halves that order down to
// leaves of a few triangles, so that building costs one sort.
class BoxTree {
public:
    BoxTree(const BMMesh& mesh, double margin)
    {
        const auto n = static_cast<size_t>(mesh.size());
        if (n == 0) {
            return;
        }
        // Box centres, their bounds, then Morton codes; the items are made in code order.
        auto boxOf = [&](size_t i, Item& item) {
            BMTriangle t;
            mesh.getTriangle(static_cast<int32_t>(i), t);
            const double* c = t.data();
            for (int k = 0; k < 3; ++k) {
                item.box[k] = std::min({c[k], c[3 + k], c[6 + k]}) - margin;
                item.box[3 + k] = std::max({c[k], c[3 + k], c[6 + k]}) + margin;
            }
            item.id = static_cast<int32_t>(i);
        };
        std::vector<std::array<double, 3>> mids(n);
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
        double hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (size_t i = 0; i < n; ++i) {
            Item item;
            boxOf(i, item);
            for (int k = 0; k < 3; ++k) {
                const double mid = 0.5 * (item.box[k] + item.box[3 + k]);
                mids[i][static_cast<size_t>(k)] = mid;
                lo[k] = std::min(lo[k], mid);
                hi[k] = std::max(hi[k], mid);
            }
        }
        std::vector<std::pair<uint64_t, uint32_t>> order(n);
        for (size_t i = 0; i < n; ++i) {
            uint64_t code = 0;
            for (int k = 0; k < 3; ++k) {
                const double span = hi[k] - lo[k];
                const double unit = span > 0.0 ? (mids[i][static_cast<size_t>(k)] - lo[k]) / span : 0.0;
                code |= spread(static_cast<uint32_t>(std::clamp(unit, 0.0, 1.0) * 2097151.0)) << k;
            }
            order[i] = {code, static_cast<uint32_t>(i)};
        }
        std::vector<std::array<double, 3>>().swap(mids);
        std::sort(order.begin(), order.end());
        items.resize(n);
        for (size_t i = 0; i < n; ++i) {
            boxOf(order[i].second, items[i]);
        }
        build(order);
    }

    // Every triangle whose box meets [low, high], in ascending order.
    void query(const double low[3], const double high[3], std::vector<int32_t>& out) const
    {
        out.clear();
        if (nodes.empty()) {
            return;
        }
        int32_t stack[128];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const Node& node = nodes[static_cast<size_t>(stack[--depth])];
            if (!meets(node.box, low, high)) {
                continue;
            }
            if (node.left < 0) {
                for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                    if (meets(items[i].box, low, high)) {
                        out.push_back(items[i].id);
                    }
                }
            } else {
                stack[depth++] = node.left;
                stack[depth++] = node.left + 1;
            }
        }
        std::sort(out.begin(), out.end());
    }

private:
    static constexpr uint32_t kLeaf = 4;
    using Box = std::array<double, 6>;
    // A triangle's widened box; the tree keeps them in leaf order.
    struct Item {
        Box box;
        int32_t id;
    };
    struct Node {
        Box box;
        uint32_t first = 0;
        uint32_t count = 0;
        int32_t left = -1; // children at left and left + 1
    };

    static bool meets(const Box& b, const double low[3], const double high[3])
    {
        return b[0] <= high[0] && low[0] <= b[3] && b[1] <= high[1] && low[1] <= b[4]
               && b[2] <= high[2] && low[2] <= b[5];
    }

    // The 21 low bits of v, two zero bits after each.
    static uint64_t spread(uint32_t v)
    {
        uint64_t x = v & 0x1fffffu;
        x = (x | x << 32) & 0x1f00000000ffffULL;
        x = (x | x << 16) & 0x1f0000ff0000ffULL;
        x = (x | x << 8) & 0x100f00f00f00f00fULL;
        x = (x | x << 4) & 0x10c30c30c30c30c3ULL;
        x = (x | x << 2) & 0x1249249249249249ULL;
        return x;
    }

    // A node splits its range where the highest bit in which its codes differ turns
    // from 0 to 1 (an octree cut), or in halves when the codes are all equal.
    void build(const std::vector<std::pair<uint64_t, uint32_t>>& order)
    {
        // Nodes are made parents first, each pair of children side by side; their boxes
        // are then joined children first.
        const size_t n = order.size();
        nodes.reserve(2 * (n / kLeaf) + 2);
        nodes.push_back({{}, 0, static_cast<uint32_t>(n), -1});
        for (size_t at = 0; at < nodes.size(); ++at) {
            const uint32_t first = nodes[at].first;
            const uint32_t count = nodes[at].count;
            if (count <= kLeaf) {
                continue;
            }
            uint32_t half = count / 2;
            const uint64_t differ = order[first].first ^ order[first + count - 1].first;
            if (differ != 0) {
                uint64_t bit = uint64_t{1} << 63;
                while ((differ & bit) == 0) {
                    bit >>= 1;
                }
                const auto from = order.begin() + first;
                half = static_cast<uint32_t>(
                    std::partition_point(from, from + count, [bit](const auto& c) { return (c.first & bit) == 0; })
                    - from);
            }
            nodes[at].left = static_cast<int32_t>(nodes.size());
            nodes.push_back({{}, first, half, -1});
            nodes.push_back({{}, first + half, count - half, -1});
        }
        for (size_t at = nodes.size(); at-- > 0;) {
            Node& node = nodes[at];
            Box box{HUGE_VAL, HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
            auto join = [&box](const Box& b) {
                for (int k = 0; k < 3; ++k) {
                    box[k] = std::min(box[k], b[k]);
                    box[3 + k] = std::max(box[3 + k], b[3 + k]);
                }
            };
            if (node.left < 0) {
                for (uint32_t i = node.first; i < node.first + node.count; ++i) {
                    join(items[i].box);
                }
            } else {
                join(nodes[static_cast<size_t>(node.left)].box);
                join(nodes[static_cast<size_t>(node.left) + 1].box);
            }
            node.box = box;
        }
    }

    std::vector<Item> items;
    std::vector<Node> nodes;
};

namespace {

// True when segment pq runs along segment ab (both ends on it, within a tolerance).
bool alongSegment(const double p[3], const double q[3], const double a[3], const double b[3])
{
    const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double len2 = dot3(e, e);
    if (!(len2 > 0.0)) {
        return false;
    }
    const double len = std::sqrt(len2);
    const double tolerance = 1e-7 * (1.0 + len);
    for (const double* x : {p, q}) {
        const double f[3] = {x[0] - a[0], x[1] - a[1], x[2] - a[2]};
        const double t = dot3(f, e) / len2;
        if (t * len < -tolerance || (t - 1.0) * len > tolerance) {
            return false;
        }
        const double g[3] = {f[0] - t * e[0], f[1] - t * e[1], f[2] - t * e[2]};
        if (dot3(g, g) > tolerance * tolerance) {
            return false;
        }
    }
    return true;
}

} // namespace

// The triangles of the tree whose widened boxes meet the triangle's box, ascending.
void boxCandidates(const BMTriangle& triangle, const BoxTree& tree, std::vector<int32_t>& out)
{
    const double* c = triangle.data();
    double low[3];
    double high[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = std::min({c[k], c[3 + k], c[6 + k]});
        high[k] = std::max({c[k], c[3 + k], c[6 + k]});
    }
    tree.query(low, high, out);
}

// Holds the triangle in the splitter with the crossings of the listed triangles of `other`.
void cutAlong(const BMTriangle& triangle, const BMMesh& other, const std::vector<int32_t>& candidates,
              BMTriangleSplitter& splitter)
{
    splitter.setOriginal(triangle);
    for (int32_t index : candidates) {
        BMTriangle t;
        other.getTriangle(index, t);
        splitter.addIntersector(t, -1);
    }
}

// The inside test of `other` in its normal mode (three axis lines, lenient vote), with
// the candidates of each line taken from a tree of the triangles' own boxes rather than
// of boxes widened by 1.0: the crossings, and so the answer, are the same.
bool insideByAxes(const BMMesh& other, const BoxTree& tree, const double p[3], double tolerance,
                  std::vector<int32_t>& candidates)
{
    if (other.isSurface() || other.isUltraRobust()) {
        return other.isInsideVector(p, tolerance);
    }
    if (!other.isInsideBox(p)) {
        return false;
    }
    double low[3];
    double high[3];
    other.getBox(low, high);
    const double epsilon = other.getEpsilon();
    std::vector<double> list;
    for (int axis = 0; axis < 3; ++axis) {
        double a[3] = {p[0], p[1], p[2]};
        double b[3] = {p[0], p[1], p[2]};
        a[axis] = low[axis] - epsilon;
        b[axis] = high[axis] + 0.317 * epsilon;
        double from[3];
        double to[3];
        for (int k = 0; k < 3; ++k) {
            from[k] = p[k] - epsilon;
            to[k] = p[k] + epsilon;
        }
        from[axis] = a[axis];
        to[axis] = b[axis];
        tree.query(from, to, candidates);
        list.clear();
        for (int32_t i : candidates) {
            BMTriangle t;
            other.getTriangle(i, t);
            double q[3];
            if (t.cross(a, b, q, 0.001)) {
                list.push_back(q[axis]);
            }
        }
        std::sort(list.begin(), list.end());
        // Crossings closer than epsilon / 100 to the one before them merge.
        size_t kept = list.empty() ? 0 : 1;
        for (size_t i = 1; i < list.size(); ++i) {
            if (std::fabs(list[i] - list[i - 1]) > epsilon / 100.0) {
                list[kept++] = list[i];
            }
        }
        list.resize(kept);
        if (BMMesh::isInsideVector(p[axis], list, tolerance)) {
            return true;
        }
    }
    return false;
}

} // namespace booleanparts

using booleanparts::Piece;

void BMBoolean::split(const BMTriangle& triangle, int32_t index, const BMMesh& other,
                      const booleanparts::BoxTree& tree, std::vector<int32_t>& candidates,
                      std::vector<Piece>& out, std::vector<BMTriangle>& cuts)
{
    booleanparts::boxCandidates(triangle, tree, candidates);
    if (candidates.empty()) {
        if (colinearity(triangle) > 0.001) {
            out.push_back({index, -1, 0, 0});
        }
        return;
    }
    BMTriangleSplitter splitter;
    booleanparts::cutAlong(triangle, other, candidates, splitter);
    if (!splitter.isTouched()) {
        if (colinearity(triangle) > 0.001) {
            out.push_back({index, -1, 0, 0});
        }
        return;
    }
    // All crossing segments go into one constrained triangulation.
    std::vector<BMTriangle> pieces;
    std::vector<uint8_t> crossing;
    splitter.getTriangulation(&pieces, &crossing);
    for (size_t j = 0; j < pieces.size(); ++j) {
        const BMTriangle& t = pieces[j];
        if (!(colinearity(t) > 0.001)) {
            continue;
        }
        // Edges that are parts of crossing segments, and any other edge that runs along
        // one (a crossing point moved onto a neighbouring segment's end).
        Piece piece{index, static_cast<int32_t>(cuts.size()), crossing[j], 0};
        double p[3][3];
        t.getPoints(p[0], p[1], p[2]);
        for (int k = 0; k < 3; ++k) {
            if (piece.barriers & (1u << k)) {
                continue;
            }
            for (int32_t s = 3; s < splitter.sizeSegments(); ++s) {
                const BMSegment segment = splitter.getSegment(s);
                if (booleanparts::alongSegment(p[k], p[(k + 1) % 3], segment.getHead(),
                                               segment.getTail())) {
                    piece.barriers |= static_cast<uint8_t>(1u << k);
                    break;
                }
            }
        }
        if (splitter.hasCoplanar()) {
            piece.side = static_cast<int8_t>(booleanparts::coplanarSide(t, other, candidates));
        }
        out.push_back(piece);
        cuts.push_back(t);
    }
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, const booleanparts::BoxTree& tree,
                      booleanparts::Pieces& result)
{
    result.mesh = &mesh;
    result.list.clear();
    result.cuts.clear();
    const int32_t count = mesh.size();
    constexpr int32_t kBlock = 256;
    const int32_t blocks = (count + kBlock - 1) / kBlock;
    std::vector<std::vector<Piece>> parts(static_cast<size_t>(blocks));
    std::vector<std::vector<BMTriangle>> partCuts(static_cast<size_t>(blocks));
    std::atomic<int32_t> next{0};
    std::atomic<bool> stopped{false};
    auto work = [&](bool reports) {
        std::vector<int32_t> candidates;
        for (;;) {
            const int32_t block = next.fetch_add(1);
            if (block >= blocks || stopped.load()) {
                return;
            }
            if (reports) {
                if (getProgressStop()) {
                    stopped = true;
                    return;
                }
                setProgressValue(static_cast<int32_t>(static_cast<double>(block) / blocks * 1000.0));
            }
            std::vector<Piece>& part = parts[static_cast<size_t>(block)];
            part.reserve(kBlock + kBlock / 4);
            const int32_t end = std::min(count, (block + 1) * kBlock);
            for (int32_t i = block * kBlock; i < end; ++i) {
                BMTriangle t;
                mesh.getTriangle(i, t);
                split(t, i, other, tree, candidates, part, partCuts[static_cast<size_t>(block)]);
            }
        }
    };
    std::vector<std::thread> workers;
    for (int32_t k = 1; k < std::min(threadCount, blocks); ++k) {
        workers.emplace_back(work, false);
    }
    work(true);
    for (std::thread& w : workers) {
        w.join();
    }
    if (stopped) {
        return;
    }
    size_t total = 0;
    size_t totalCuts = 0;
    for (size_t b = 0; b < parts.size(); ++b) {
        total += parts[b].size();
        totalCuts += partCuts[b].size();
    }
    result.list.reserve(total);
    result.cuts.reserve(totalCuts);
    for (size_t b = 0; b < parts.size(); ++b) {
        const auto offset = static_cast<int32_t>(result.cuts.size());
        for (Piece piece : parts[b]) {
            if (piece.cut >= 0) {
                piece.cut += offset;
            }
            result.list.push_back(piece);
        }
        result.cuts.insert(result.cuts.end(), partCuts[b].begin(), partCuts[b].end());
        std::vector<Piece>().swap(parts[b]);
        std::vector<BMTriangle>().swap(partCuts[b]);
    }
}

void BMBoolean::split()
{
    if (splitDone) {
        return;
    }
    setProgressText("1/4 : Splitting");
    if (threadCount > 1) {
        std::thread other([&] { treeOfB = std::make_shared<const booleanparts::BoxTree>(*sourceB, 1e-3); });
        treeOfA = std::make_shared<const booleanparts::BoxTree>(*sourceA, 1e-3);
        other.join();
    } else {
        treeOfA = std::make_shared<const booleanparts::BoxTree>(*sourceA, 1e-3);
        treeOfB = std::make_shared<const booleanparts::BoxTree>(*sourceB, 1e-3);
    }
    split(*sourceA, *sourceB, *treeOfB, splitA);
    setProgressText("2/4 : Splitting");
    split(*sourceB, *sourceA, *treeOfA, splitB);
    splitDone = true;
}

std::vector<char> BMBoolean::classify(const booleanparts::Pieces& all, const BMMesh& other,
                                      double tolerance) const
{
    const std::vector<Piece>& pieces = all.list;
    const size_t n = pieces.size();
    // Groups of pieces joined across edges that do not run along the other surface.
    std::vector<size_t> parent(n);
    for (size_t i = 0; i < n; ++i) {
        parent[i] = i;
    }
    auto root = [&](size_t i) {
        while (parent[i] != i) {
            parent[i] = parent[parent[i]];
            i = parent[i];
        }
        return i;
    };
    // Corners are welded, so that pieces of neighbouring triangles meet at crossing points
    // computed on either side.
    booleanparts::Welder welder;
    welder.reserve(n / 2 + 16);
    std::vector<std::array<int32_t, 3>> corners(n);
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].side == 0) {
            BMTriangle t;
            all.triangle(i, t);
            const double* c = t.data();
            corners[i] = {welder.add(c), welder.add(c + 3), welder.add(c + 6)};
        }
    }
    // Pieces meet across an edge that neither marks as running along the other surface
    // and that occurs in both directions.
    const booleanparts::EdgeGroups edges(corners, welder.size(), [&](size_t i, int k) {
        return pieces[i].side == 0 && (pieces[i].barriers & (1u << k)) == 0;
    });
    edges.forGroups([&](const booleanparts::EdgeRecord* first, const booleanparts::EdgeRecord* end) {
        bool up = false;
        bool down = false;
        for (const booleanparts::EdgeRecord* r = first; r != end; ++r) {
            (r->down ? down : up) = true;
        }
        if (up && down) {
            const size_t head = first->at / 3;
            for (const booleanparts::EdgeRecord* r = first + 1; r != end; ++r) {
                parent[root(r->at / 3)] = root(head);
            }
        }
    });
    // Each group is tested at the centroids of its largest pieces (away from the seam)
    // and of pieces spread over it. A group whose samples disagree holds a crossing that
    // the cut missed: its pieces are then tested one by one.
    // Members of each group, ascending, groups in order of their first member: group g
    // holds members[groupStart[g]] up to members[groupStart[g + 1]].
    std::vector<size_t> members;
    std::vector<size_t> groupStart;
    {
        std::vector<size_t> number(n, SIZE_MAX);
        std::vector<size_t> groupOf(n, SIZE_MAX);
        std::vector<size_t> count;
        for (size_t i = 0; i < n; ++i) {
            if (pieces[i].side == 0) {
                size_t& g = number[root(i)];
                if (g == SIZE_MAX) {
                    g = count.size();
                    count.push_back(0);
                }
                groupOf[i] = g;
                ++count[g];
            }
        }
        groupStart.assign(count.size() + 1, 0);
        for (size_t g = 0; g < count.size(); ++g) {
            groupStart[g + 1] = groupStart[g] + count[g];
        }
        members.resize(groupStart.back());
        std::vector<size_t> fill(groupStart.begin(), groupStart.end() - 1);
        for (size_t i = 0; i < n; ++i) {
            if (groupOf[i] != SIZE_MAX) {
                members[fill[groupOf[i]]++] = i;
            }
        }
    }
    const size_t groupCount = groupStart.size() - 1;
    std::vector<char> inside(n, 0);
    const booleanparts::BoxTree& tree = &other == sourceA ? *treeOfA : *treeOfB;
    constexpr size_t kGroupBlock = 64;
    // The inside tests of one-sheet and robust meshes run on the caller's thread only.
    const int32_t threads = other.isSurface() || other.isUltraRobust() ? 1 : threadCount;
    booleanparts::forBlocks(groupCount, kGroupBlock, threads, [&](size_t, size_t first, size_t end) {
        std::vector<int32_t> candidates;
        std::vector<size_t> samples;
        std::vector<std::pair<double, size_t>> byArea;
        std::vector<size_t> away;
        auto test = [&](size_t i) {
            double centroid[3];
            BMTriangle t;
            all.triangle(i, t);
            t.getRadius(centroid);
            return booleanparts::insideByAxes(other, tree, centroid, tolerance, candidates) ? char(1) : char(0);
        };
        for (size_t g = first; g < end; ++g) {
            const size_t* group = members.data() + groupStart[g];
            const size_t size = groupStart[g + 1] - groupStart[g];
            const size_t largest = std::min<size_t>(3, size);
            byArea.clear();
            for (size_t m = 0; m < size; ++m) {
                BMTriangle t;
                all.triangle(group[m], t);
                byArea.emplace_back(t.getArea(), group[m]);
            }
            std::partial_sort(byArea.begin(), byArea.begin() + static_cast<std::ptrdiff_t>(largest),
                              byArea.end(), [](const auto& x, const auto& y) {
                                  return x.first > y.first || (x.first == y.first && x.second < y.second);
                              });
            samples.clear();
            for (size_t m = 0; m < largest; ++m) {
                samples.push_back(byArea[m].second);
            }
            // Spread samples are taken from pieces with no edge on the seam where there
            // are enough: a sliver along the seam has its centroid within the inside test's
            // tolerance of the other surface, and one wrong vote sends the whole group to
            // piece-by-piece tests.
            away.clear();
            for (size_t m = 0; m < size; ++m) {
                if (pieces[group[m]].barriers == 0) {
                    away.push_back(group[m]);
                }
            }
            const bool fromAway = away.size() > 8;
            const size_t spreadSize = fromAway ? away.size() : size;
            for (size_t k = 1; k <= 6 && size > 8; ++k) {
                const size_t at = k * (spreadSize - 1) / 6;
                samples.push_back(fromAway ? away[at] : group[at]);
            }
            size_t votes = 0;
            for (size_t i : samples) {
                votes += static_cast<size_t>(test(i));
            }
            for (size_t m = 0; m < size; ++m) {
                const size_t i = group[m];
                if (votes == 0 || votes == samples.size()) {
                    inside[i] = votes == 0 ? 0 : 1;
                } else {
                    inside[i] = test(i);
                }
            }
        }
    });
    return inside;
}

void BMBoolean::combine(const booleanparts::Pieces& all, const BMMesh& other,
                        std::vector<BMTriangle>& result, bool keepInside, double tolerance,
                        bool turnKept, Shared shared)
{
    const std::vector<Piece>& pieces = all.list;
    if (getProgressStop()) {
        return;
    }
    const std::vector<char> inside = classify(all, other, tolerance);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& piece = pieces[i];
        bool keep = false;
        if (piece.side != 0) {
            // The piece lies on a face of the other solid, where the inside test cannot
            // decide: the two normals do.
            keep = piece.side > 0 ? shared.keepSame : shared.keepOpposite;
        } else {
            keep = (inside[i] != 0) == keepInside;
        }
        if (keep) {
            BMTriangle t;
            all.triangle(i, t);
            if (turnKept) {
                turn(t);
            }
            result.push_back(t);
        }
    }
}

void BMBoolean::finish(std::vector<BMTriangle>& triangles, BMMesh* result) const
{
    if (getProgressStop()) {
        return;
    }
    booleanparts::closeSeams(triangles, threadCount);
    result->addTriangles(triangles);
}

// Faces shared by both solids: the first source's copy stands for both, so the second
// source's coplanar pieces always go.
void BMBoolean::makeUnion(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    std::vector<BMTriangle> kept;
    kept.reserve(splitA.size() + splitB.size());
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, kept, false, tolerance, false, {true, false});
    setProgressText("4/4 : Combining");
    combine(splitB, *sourceA, kept, false, tolerance, false, {false, false});
    finish(kept, result);
}

void BMBoolean::makeSubstract(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    std::vector<BMTriangle> kept;
    kept.reserve(splitA.size() + splitB.size());
    setProgressText("3/4 : Combining");
    combine(splitA, *sourceB, kept, false, tolerance, false, {false, true});
    setProgressText("4/4 : Combining");
    // The kept pieces of B bound the result from the other side: turn them.
    combine(splitB, *sourceA, kept, true, tolerance, true, {false, false});
    finish(kept, result);
}

void BMBoolean::makeIntersect(BMMesh* result, double tolerance)
{
    split();
    result->clear();
    std::vector<BMTriangle> kept;
    kept.reserve(splitA.size() + splitB.size());
    const bool aFirst = sourceB->size() < sourceA->size();
    const Shared ofA{true, false};
    const Shared ofB{false, false};
    setProgressText("3/4 : Combining");
    if (aFirst) {
        combine(splitA, *sourceB, kept, true, tolerance, false, ofA);
    } else {
        combine(splitB, *sourceA, kept, true, tolerance, false, ofB);
    }
    setProgressText("4/4 : Combining");
    if (aFirst) {
        combine(splitB, *sourceA, kept, true, tolerance, false, ofB);
    } else {
        combine(splitA, *sourceB, kept, true, tolerance, false, ofA);
    }
    finish(kept, result);
}

void BMBoolean::split(const BMMesh& mesh, const BMMesh& other, std::vector<BMSegment>* segments)
{
    segments->clear();
    const int32_t count = mesh.size();
    const booleanparts::BoxTree tree(other, 1e-3);
    std::vector<int32_t> candidates;
    for (int32_t i = 0; i < count; ++i) {
        setProgressValue(static_cast<int32_t>(static_cast<double>(i) / count * 1000.0));
        BMTriangle triangle;
        mesh.getTriangle(i, triangle);
        booleanparts::boxCandidates(triangle, tree, candidates);
        BMTriangleSplitter splitter;
        booleanparts::cutAlong(triangle, other, candidates, splitter);
        for (int32_t k = 3; k < splitter.sizeSegments(); ++k) {
            segments->push_back(splitter.getSegment(k));
        }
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
