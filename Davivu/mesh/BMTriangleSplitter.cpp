#include "mesh/BMTriangleSplitter.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "mesh/SpatialTree.h"
#include "polygons/KelTriangulate.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Points closer than this to a segment split it; model units.
constexpr double kSplitTolerance = 1e-5;

} // namespace

void BMTriangleSplitter::setOriginal(const BMTriangle& t)
{
    segments.clear();
    intersectors.clear();
    touches.clear();
    coplanarMet = false;
    triangle = t;
    double c[3][3];
    t.getPoints(c[0], c[1], c[2]);
    for (int i = 0; i < 3; ++i) {
        segments.emplace_back(c[i], c[(i + 1) % 3]);
    }
}

namespace {

constexpr double kContactTolerance = 1e-9;
// Triangles whose corners lie this close to each other's plane share the plane; model units.
constexpr double kFlatTolerance = 1e-7;

double signedDistance(const double n[3], const double o[3], const double p[3])
{
    return n[0] * (p[0] - o[0]) + n[1] * (p[1] - o[1]) + n[2] * (p[2] - o[2]);
}

// The triangle's unit normal; false when it has no plane.
bool splitterUnitNormal(const BMTriangle& t, double n[3])
{
    t.getNormal(n);
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(len > 0.0)) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        n[k] /= len;
    }
    return true;
}

// True when p, lying in the triangle's plane, is inside it or on its border.
bool insideClosed(const double c[3][3], const double n[3], const double p[3])
{
    for (int i = 0; i < 3; ++i) {
        const double* a = c[i];
        const double* b = c[(i + 1) % 3];
        const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double d[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
        const double x[3] = {e[1] * d[2] - e[2] * d[1], e[2] * d[0] - e[0] * d[2],
                             e[0] * d[1] - e[1] * d[0]};
        const double len = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        if ((x[0] * n[0] + x[1] * n[1] + x[2] * n[2]) < -kContactTolerance * std::max(len, 1.0)) {
            return false;
        }
    }
    return true;
}

// Points where the edges of `a` meet the closed triangle `b`.
void edgeContacts(const BMTriangle& a, const BMTriangle& b, std::vector<std::array<double, 3>>* out)
{
    double ca[3][3];
    double cb[3][3];
    a.getPoints(ca[0], ca[1], ca[2]);
    b.getPoints(cb[0], cb[1], cb[2]);
    double n[3];
    if (!splitterUnitNormal(b, n)) {
        return;
    }
    for (int i = 0; i < 3; ++i) {
        const double* p = ca[i];
        const double* q = ca[(i + 1) % 3];
        const double dp = signedDistance(n, cb[0], p);
        const double dq = signedDistance(n, cb[0], q);
        const bool pOn = std::fabs(dp) <= kContactTolerance;
        const bool qOn = std::fabs(dq) <= kContactTolerance;
        if (pOn && qOn) {
            continue;
        }
        std::array<double, 3> x{};
        if (pOn) {
            x = {p[0], p[1], p[2]};
        } else if (qOn) {
            x = {q[0], q[1], q[2]};
        } else if ((dp > 0.0) != (dq > 0.0)) {
            const double t = dp / (dp - dq);
            for (int k = 0; k < 3; ++k) {
                x[k] = p[k] + t * (q[k] - p[k]);
            }
        } else {
            continue;
        }
        if (insideClosed(cb, n, x.data())) {
            out->push_back(x);
        }
    }
}

// Largest distance of b's corners from a's plane; infinite when a has no plane.
double planeGap(const BMTriangle& a, const BMTriangle& b)
{
    double n[3];
    if (!splitterUnitNormal(a, n)) {
        return HUGE_VAL;
    }
    const double* origin = a.data();
    const double* corners = b.data();
    double gap = 0.0;
    for (int k = 0; k < 3; ++k) {
        gap = std::max(gap, std::fabs(signedDistance(n, origin, corners + 3 * k)));
    }
    return gap;
}

// True when the corners of one triangle lie in the other's plane within kFlatTolerance.
bool inOnePlane(const BMTriangle& a, const BMTriangle& b)
{
    return planeGap(a, b) <= kFlatTolerance || planeGap(b, a) <= kFlatTolerance;
}

double distance3(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1])
                     + (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace

bool BMTriangleSplitter::clipToTriangle(const double p[3], const double q[3], double a[3],
                                        double b[3]) const
{
    double c[3][3];
    triangle.getPoints(c[0], c[1], c[2]);
    double n[3];
    if (!splitterUnitNormal(triangle, n)) {
        return false;
    }
    // Both ends dropped onto the plane.
    double pp[3];
    double qq[3];
    const double dp = signedDistance(n, c[0], p);
    const double dq = signedDistance(n, c[0], q);
    for (int k = 0; k < 3; ++k) {
        pp[k] = p[k] - dp * n[k];
        qq[k] = q[k] - dq * n[k];
    }
    const double d[3] = {qq[0] - pp[0], qq[1] - pp[1], qq[2] - pp[2]};
    double t0 = 0.0;
    double t1 = 1.0;
    for (int i = 0; i < 3; ++i) {
        const double* e0 = c[i];
        const double* e1 = c[(i + 1) % 3];
        const double e[3] = {e1[0] - e0[0], e1[1] - e0[1], e1[2] - e0[2]};
        // Inward normal of the edge within the plane.
        const double w[3] = {n[1] * e[2] - n[2] * e[1], n[2] * e[0] - n[0] * e[2],
                             n[0] * e[1] - n[1] * e[0]};
        const double wl = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
        if (!(wl > 0.0)) {
            return false;
        }
        const double f[3] = {pp[0] - e0[0], pp[1] - e0[1], pp[2] - e0[2]};
        const double at = (f[0] * w[0] + f[1] * w[1] + f[2] * w[2]) / wl;
        const double rate = (d[0] * w[0] + d[1] * w[1] + d[2] * w[2]) / wl;
        if (std::fabs(rate) < 1e-15) {
            if (at < -kSplitTolerance) {
                return false;
            }
            continue;
        }
        const double t = -at / rate;
        if (rate > 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
    }
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if ((t1 - t0) * length <= kSplitTolerance) {
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        a[k] = t0 == 0.0 ? pp[k] : pp[k] + t0 * d[k];
        b[k] = t1 == 1.0 ? qq[k] : pp[k] + t1 * d[k];
    }
    return true;
}

void BMTriangleSplitter::contacts(const BMTriangle& other, std::vector<std::array<double, 3>>* points) const
{
    edgeContacts(triangle, other, points);
    edgeContacts(other, triangle, points);
}

bool BMTriangleSplitter::addIntersector(const BMTriangle& other, int32_t index)
{
    double p[3];
    double q[3];
    bool coplanar = false;
    if (triangle.intersect(other, p, q, &coplanar, false)) {
        BMSegment segment;
        segment.set(p, q);
        segments.push_back(segment);
        if (index >= 0) {
            intersectors.push_back(index);
        }
        return true;
    }
    // The coplanar flag compares plane-equation values, which shrink with the triangles:
    // small or slim triangles that cross at an angle are flagged too. Only pairs that
    // lie in one plane are cut by the overlap's outline; the others cross.
    if (coplanar && inOnePlane(triangle, other)) {
        coplanarMet = true;
        // Every edge of the other triangle, clipped to the closed held triangle: the
        // overlap's outline, also where an edge runs along or out of the held triangle.
        double c[3][3];
        other.getPoints(c[0], c[1], c[2]);
        for (int k = 0; k < 3; ++k) {
            double a[3];
            double b[3];
            if (clipToTriangle(c[k], c[(k + 1) % 3], a, b)) {
                segments.emplace_back(a, b);
            }
        }
        return true;
    }
    // Degenerate contacts (an edge through an edge or a corner) are resolved exactly
    // rather than by shifting a copy, which would move the crossing off the true curve.
    std::vector<std::array<double, 3>> points;
    contacts(other, &points);
    if (points.empty()) {
        return false;
    }
    size_t from = 0;
    size_t to = 0;
    double longest = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        for (size_t j = i + 1; j < points.size(); ++j) {
            const double d = distance3(points[i], points[j]);
            if (d > longest) {
                longest = d;
                from = i;
                to = j;
            }
        }
    }
    if (longest > kSplitTolerance) {
        BMSegment segment;
        segment.set(points[from].data(), points[to].data());
        segments.push_back(segment);
        if (index >= 0) {
            intersectors.push_back(index);
        }
        return true;
    }
    touches.push_back(points[0]);
    return false;
}

bool BMTriangleSplitter::isIntersectedBy(std::vector<int32_t>* indices) const
{
    if (indices != nullptr) {
        indices->clear();
    }
    if (segments.size() == 3) {
        return false;
    }
    if (indices != nullptr) {
        *indices = intersectors;
    }
    return true;
}

void BMTriangleSplitter::project(const double origin[3], const double u[3], const double v[3],
                                 const double point[3], double out[2])
{
    const double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
    out[0] = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
    out[1] = d[0] * v[0] + d[1] * v[1] + d[2] * v[2];
}

void BMTriangleSplitter::frame(double origin[3], double u[3], double v[3]) const
{
    double c[3][3];
    triangle.getPoints(c[0], c[1], c[2]);
    double normal[3];
    GeometryEuclidean::plane_exp_normal_3d(c[0], c[1], c[2], normal);
    triangle.getRadius(origin);
    if (!GeometryEuclidean::plane_normal_basis_3d(origin, normal, u, v)) {
        u[0] = u[1] = u[2] = v[0] = v[1] = v[2] = 0.0;
    }
}

// The corners of the pieces: a point within the split tolerance of a stored one (on
// every axis) is that one, the first stored where several are. A held triangle has a
// handful, scanned in order; past a node's worth the points go into an R*-tree of boxes
// of half-width 1, filled in the same order and read in its visit order.
class BMTriangleSplitter::Points {
public:
    int32_t add(const double p[3])
    {
        const int32_t existing = find(p);
        if (existing >= 0) {
            return existing;
        }
        const auto index = static_cast<int32_t>(points.size());
        points.push_back({p[0], p[1], p[2]});
        if (tree) {
            insert(index);
        } else if (points.size() > kScanned) {
            tree = std::make_unique<kel::SpatialTree>(3);
            for (int32_t i = 0; i <= index; ++i) {
                insert(i);
            }
        }
        return index;
    }
    int32_t size() const { return static_cast<int32_t>(points.size()); }
    const double* at(int32_t i) const { return points[static_cast<size_t>(i)].data(); }

private:
    // Entries of one R*-tree node: up to this many, a tree visits them in insertion order.
    static constexpr size_t kScanned = 10;
    static constexpr double kHalfWidth = 1.0;

    bool matches(int32_t i, const double p[3]) const
    {
        const double* q = at(i);
        return std::fabs(q[0] - p[0]) <= kSplitTolerance && std::fabs(q[1] - p[1]) <= kSplitTolerance
               && std::fabs(q[2] - p[2]) <= kSplitTolerance;
    }
    int32_t find(const double p[3]) const
    {
        if (!tree) {
            for (int32_t i = 0; i < size(); ++i) {
                if (matches(i, p)) {
                    return i;
                }
            }
            return -1;
        }
        const double low[3] = {p[0] - kHalfWidth, p[1] - kHalfWidth, p[2] - kHalfWidth};
        const double high[3] = {p[0] + kHalfWidth, p[1] + kHalfWidth, p[2] + kHalfWidth};
        found.clear();
        tree->query(low, high, found);
        for (const int64_t i : found) {
            if (matches(static_cast<int32_t>(i), p)) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    }
    void insert(int32_t i)
    {
        const double* p = at(i);
        const double low[3] = {p[0] - kHalfWidth, p[1] - kHalfWidth, p[2] - kHalfWidth};
        const double high[3] = {p[0] + kHalfWidth, p[1] + kHalfWidth, p[2] + kHalfWidth};
        tree->insert(i, low, high);
    }

    std::vector<std::array<double, 3>> points;
    std::unique_ptr<kel::SpatialTree> tree;
    mutable std::vector<int64_t> found;
};

void BMTriangleSplitter::makePoints(const std::vector<BMSegment>& list, Points& points,
                                    std::vector<double>* xy, std::vector<double>* xyz,
                                    std::vector<int32_t>* pairs) const
{
    // Each undirected pair once, in order of first appearance.
    for (const BMSegment& s : list) {
        const int32_t a = points.add(s.getHead());
        const int32_t b = points.add(s.getTail());
        bool seen = false;
        for (size_t k = 0; k + 1 < pairs->size() && !seen; k += 2) {
            seen = ((*pairs)[k] == a && (*pairs)[k + 1] == b) || ((*pairs)[k] == b && (*pairs)[k + 1] == a);
        }
        if (!seen) {
            pairs->push_back(a);
            pairs->push_back(b);
        }
    }
    double origin[3];
    double u[3];
    double v[3];
    frame(origin, u, v);
    xy->clear();
    xyz->clear();
    for (int32_t i = 0; i < points.size(); ++i) {
        const double* p = points.at(i);
        double q[2];
        project(origin, u, v, p, q);
        xy->push_back(q[0]);
        xy->push_back(q[1]);
        xyz->insert(xyz->end(), p, p + 3);
    }
}

std::vector<BMSegment> BMTriangleSplitter::refinedSegments(const double origin[3], const double u[3],
                                                           const double v[3],
                                                           std::vector<size_t>* sources) const
{
    std::vector<BMSegment> segments = this->segments;
    for (const std::array<double, 3>& t : touches) {
        segments.emplace_back(t.data(), t.data());
    }
    const size_t n = segments.size();
    std::vector<std::pair<double, double>> a(n);
    std::vector<std::pair<double, double>> b(n);
    for (size_t i = 0; i < n; ++i) {
        double p[2];
        project(origin, u, v, segments[i].getHead(), p);
        a[i] = {p[0], p[1]};
        project(origin, u, v, segments[i].getTail(), p);
        b[i] = {p[0], p[1]};
    }
    // Split parameters along each segment, with the 3D point to use there.
    std::vector<std::vector<std::pair<double, std::array<double, 3>>>> cuts(n);
    auto pointAt = [&](size_t i, double t) {
        const double* h = segments[i].getHead();
        const double* e = segments[i].getTail();
        return std::array<double, 3>{h[0] + t * (e[0] - h[0]), h[1] + t * (e[1] - h[1]),
                                     h[2] + t * (e[2] - h[2])};
    };
    auto addEndOn = [&](size_t i, const std::pair<double, double>& p, const double* p3) {
        const double dx = b[i].first - a[i].first;
        const double dy = b[i].second - a[i].second;
        const double len2 = dx * dx + dy * dy;
        if (!(len2 > 0.0)) {
            return;
        }
        const double t = ((p.first - a[i].first) * dx + (p.second - a[i].second) * dy) / len2;
        const double len = std::sqrt(len2);
        if (t * len <= kSplitTolerance || (1.0 - t) * len <= kSplitTolerance) {
            return;
        }
        const double fx = a[i].first + t * dx - p.first;
        const double fy = a[i].second + t * dy - p.second;
        if (std::sqrt(fx * fx + fy * fy) < kSplitTolerance) {
            cuts[i].push_back({t, {p3[0], p3[1], p3[2]}});
        }
    };
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            if (i == j) {
                continue;
            }
            addEndOn(i, a[j], segments[j].getHead());
            addEndOn(i, b[j], segments[j].getTail());
            if (j < i) {
                continue;
            }
            // Proper crossing of i and j.
            const double rx = b[i].first - a[i].first;
            const double ry = b[i].second - a[i].second;
            const double sx = b[j].first - a[j].first;
            const double sy = b[j].second - a[j].second;
            const double den = rx * sy - ry * sx;
            if (den == 0.0) {
                continue;
            }
            const double qx = a[j].first - a[i].first;
            const double qy = a[j].second - a[i].second;
            const double t = (qx * sy - qy * sx) / den;
            const double s = (qx * ry - qy * rx) / den;
            const double li = std::sqrt(rx * rx + ry * ry);
            const double lj = std::sqrt(sx * sx + sy * sy);
            if (t * li > kSplitTolerance && (1.0 - t) * li > kSplitTolerance && s * lj > kSplitTolerance
                && (1.0 - s) * lj > kSplitTolerance) {
                const std::array<double, 3> p = pointAt(i, t);
                cuts[i].push_back({t, p});
                cuts[j].push_back({s, p});
            }
        }
    }
    std::vector<BMSegment> out;
    sources->clear();
    for (size_t i = 0; i < n; ++i) {
        if (cuts[i].empty()) {
            out.push_back(segments[i]);
            sources->push_back(i);
            continue;
        }
        std::sort(cuts[i].begin(), cuts[i].end(),
                  [](const auto& x, const auto& y) { return x.first < y.first; });
        const double* head = segments[i].getHead();
        std::array<double, 3> from = {head[0], head[1], head[2]};
        for (const auto& cut : cuts[i]) {
            out.emplace_back(from.data(), cut.second.data());
            sources->push_back(i);
            from = cut.second;
        }
        out.emplace_back(from.data(), segments[i].getTail());
        sources->push_back(i);
    }
    return out;
}

bool BMTriangleSplitter::getTriangulation(std::vector<BMTriangle>* out) const
{
    return getTriangulation(out, nullptr);
}

bool BMTriangleSplitter::getTriangulation(std::vector<BMTriangle>* out,
                                          std::vector<uint8_t>* crossingEdges) const
{
    out->clear();
    if (crossingEdges != nullptr) {
        crossingEdges->clear();
    }
    // Points merge within the split tolerance only, so that the pieces of both solids
    // meet at the same crossing points.
    Points points;
    if (segments.size() > 3 || !touches.empty()) {
        double origin[3];
        double u[3];
        double v[3];
        frame(origin, u, v);
        std::vector<double> xy;
        std::vector<double> xyz;
        std::vector<int32_t> pairs;
        std::vector<size_t> sources;
        const std::vector<BMSegment> refined = refinedSegments(origin, u, v, &sources);
        makePoints(refined, points, &xy, &xyz, &pairs);
        // Point pairs of the parts of crossing segments (the held triangle's own edges
        // are segments 0 to 2; touches are single points).
        std::vector<std::pair<int32_t, int32_t>> crossing;
        for (size_t i = 0; i < refined.size(); ++i) {
            if (sources[i] < 3 || sources[i] >= segments.size()) {
                continue;
            }
            const int32_t a = points.add(refined[i].getHead());
            const int32_t b = points.add(refined[i].getTail());
            if (a != b) {
                crossing.emplace_back(std::min(a, b), std::max(a, b));
            }
        }
        if (xy.size() >= 6) {
            KelTriangulate triangulate;
            std::vector<int32_t> corners;
            // The crossing segments are enforced as edges.
            triangulate.GenerateTrianglesA(xy, pairs, &corners, "p");
            for (size_t k = 0; k + 2 < corners.size(); k += 3) {
                const double* p0 = &xyz[3 * static_cast<size_t>(corners[k])];
                const double* p1 = &xyz[3 * static_cast<size_t>(corners[k + 1])];
                const double* p2 = &xyz[3 * static_cast<size_t>(corners[k + 2])];
                if (GeometryShapes::points_colin_3d(p0, p1, p2) > 1e-4) {
                    BMTriangle piece;
                    piece.setPoints(p0, p1, p2);
                    out->push_back(piece);
                    if (crossingEdges != nullptr) {
                        uint8_t mask = 0;
                        for (size_t e = 0; e < 3; ++e) {
                            const int32_t a = corners[k + e];
                            const int32_t b = corners[k + (e + 1) % 3];
                            const std::pair<int32_t, int32_t> edge{std::min(a, b), std::max(a, b)};
                            if (std::find(crossing.begin(), crossing.end(), edge) != crossing.end()) {
                                mask = static_cast<uint8_t>(mask | (1u << e));
                            }
                        }
                        crossingEdges->push_back(mask);
                    }
                }
            }
            return true;
        }
    }
    out->push_back(triangle);
    if (crossingEdges != nullptr) {
        crossingEdges->push_back(0);
    }
    return false;
}
