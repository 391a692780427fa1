#include "polygons/KelPolygon.h"

#include "geometry/GeometryEuclidean.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "polygons/OutlineEdgeGrid.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kCleaningFixedTag = -99999.0;
constexpr int kCleaningMaxPasses = 10;

bool cleaningIsFixed(const KelPoint3D& p)
{
    return p.getZ() <= kCleaningFixedTag;
}

// The z of the midpoint of c and q in the plane form; both fixed never merge.
double cleaningMergedTag(const KelPoint3D& c, const KelPoint3D& q)
{
    if (cleaningIsFixed(c))
        return c.getZ();
    if (cleaningIsFixed(q))
        return q.getZ();
    return std::max(c.getZ(), q.getZ());
}

// The nearest point to p on the segment a-b, clamped to its ends; a for a zero-length
// segment.
void cleaningNearestOnEdge(const KelPoint3D& a, const KelPoint3D& b, double px, double py, double* nx,
                   double* ny)
{
    const double dx = b.getX() - a.getX();
    const double dy = b.getY() - a.getY();
    const double length2 = dx * dx + dy * dy;
    double t = 0.0;
    if (length2 > 0.0)
        t = std::clamp(((px - a.getX()) * dx + (py - a.getY()) * dy) / length2, 0.0, 1.0);
    *nx = a.getX() + t * dx;
    *ny = a.getY() + t * dy;
}

} // namespace

void KelPolygon::takeOutlineOf(const KelPolygon& source)
{
    clearControlPoints();
    for (int32_t i = 0; i < source.size(); ++i) {
        const KelPoint3D* p = source.pointAt(i);
        addForcedControlPoint(p->getX(), p->getY(), p->getZ());
    }
    closed = source.closed;
    polyline = source.polyline;
}

int KelPolygon::neighboursJoining(double tolerance, bool in3D, std::vector<long>* tags)
{
    const int32_t n = size();
    if (n < 2)
        return 0;
    // The points the merge offers, in order; the scratch outline takes them with the
    // validating append.
    std::vector<double> xy, zs;
    std::vector<long> offeredTags;
    bool lastJoinsFirst = false;
    const auto offer = [&](double x, double y, double z, int32_t i) {
        xy.push_back(x);
        xy.push_back(y);
        zs.push_back(z);
        offeredTags.push_back(tags && static_cast<size_t>(i) < tags->size()
                                  ? (*tags)[static_cast<size_t>(i)]
                                  : -1L);
    };
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D& c = *pointAt(i);
        const int32_t next = (i + 1) % n;
        const KelPoint3D& q = *pointAt(next);
        const double dx = q.getX() - c.getX();
        const double dy = q.getY() - c.getY();
        const double dz = in3D ? q.getZ() - c.getZ() : 0.0;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (!(d <= tolerance) || (!in3D && cleaningIsFixed(c) && cleaningIsFixed(q))) {
            offer(c.getX(), c.getY(), c.getZ(), i);
            continue;
        }
        offer((c.getX() + q.getX()) / 2, (c.getY() + q.getY()) / 2,
              in3D ? q.getZ() : cleaningMergedTag(c, q), i);
        ++i;
        lastJoinsFirst = next == 0;
    }

    KelPolygon scratch;
    std::vector<long> kept;
    if (kel::OutlineEdgeGrid::appendsCleanly(xy, zs, false)) {
        // Every point is accepted; the first one goes when the outline without it closes,
        // which is when the validating delete allows it.
        size_t first = 0;
        if (lastJoinsFirst && zs.size() > 1) {
            const std::vector<double> restXY(xy.begin() + 2, xy.end());
            const std::vector<double> restZ(zs.begin() + 1, zs.end());
            if (kel::OutlineEdgeGrid::appendsCleanly(restXY, restZ, true))
                first = 1;
        }
        for (size_t k = first; k < zs.size(); ++k)
            scratch.addForcedControlPoint(xy[2 * k], xy[2 * k + 1], zs[k]);
        kept.assign(offeredTags.begin() + static_cast<std::ptrdiff_t>(first), offeredTags.end());
    } else {
        for (size_t k = 0; k < zs.size(); ++k)
            if (scratch.addControlPoint(xy[2 * k], xy[2 * k + 1], zs[k]))
                kept.push_back(offeredTags[k]);
        if (lastJoinsFirst && scratch.size() > 1 && scratch.deleteControlPoint(0))
            kept.erase(kept.begin());
    }
    scratch.close();
    takeOutlineOf(scratch);
    if (tags)
        *tags = kept;
    return n - size();
}

int KelPolygon::neighboursUseless(double tolerance, bool in3D, std::vector<long>* flags)
{
    int removed = 0;
    std::vector<int32_t> protectedAt;
    int32_t i = 0;
    // Fewer than three points hold no middle point of a run.
    while (i < size() && size() >= 3) {
        const int32_t n = size();
        const int32_t mi = (i + 1) % n;
        const KelPoint3D& p = *pointAt(i);
        const KelPoint3D& m = *pointAt(mi);
        const KelPoint3D& q = *pointAt((i + 2) % n);
        double dist = 0.0;
        if (in3D) {
            const double a[3] = {p.getX(), p.getY(), p.getZ()};
            const double b[3] = {q.getX(), q.getY(), q.getZ()};
            const double c[3] = {m.getX(), m.getY(), m.getZ()};
            double pn[3], t = 0.0;
            GeometryEuclidean::segment_point_near_3d(a, b, c, pn, &dist, &t);
        } else {
            const double a[2] = {p.getX(), p.getY()};
            const double b[2] = {q.getX(), q.getY()};
            const double c[2] = {m.getX(), m.getY()};
            dist = GeometryEuclidean::segment_point_dist_2d(a, b, c);
        }
        if ((!in3D && cleaningIsFixed(m)) || !(dist < tolerance)) {
            ++i;
            continue;
        }
        if (flags && static_cast<size_t>(mi) < flags->size() && (*flags)[static_cast<size_t>(mi)]) {
            protectedAt.push_back(i + 1);
            ++i;
            continue;
        }
        deleteForcedControlPoint(mi);
        if (flags && static_cast<size_t>(mi) < flags->size())
            flags->erase(flags->begin() + mi);
        ++removed;
    }
    for (int32_t position : protectedAt)
        if (position < size())
            pointAt(position)->shuffle(0.01);
    updateBox();
    return removed;
}

std::unique_ptr<KelPolygon> KelPolygon::neighboursSplitting(double tolerance)
{
    if (!closed && !polyline)
        return nullptr;
    const int32_t n = size();
    // No distance is below a tolerance that is not positive.
    if (!(tolerance > 0.0))
        return nullptr;
    int32_t pinchI = -1, pinchJ = -1;
    double nx = 0.0, ny = 0.0;
    std::unique_ptr<double[]> ring(getVertex());
    const kel::OutlineEdgeGrid grid(std::vector<double>(ring.get(), ring.get() + 2 * static_cast<size_t>(n)));
    // The first point, in order, that lies within the tolerance of an edge other than its
    // own two; for it, the first such edge in order.
    const auto tryEdge = [&](int32_t i, int32_t j, const KelPoint3D& p) {
        const int32_t k = (j + 1) % n;
        if (j == i || k == i || (pinchJ >= 0 && j >= pinchJ))
            return;
        double x = 0.0, y = 0.0;
        cleaningNearestOnEdge(*pointAt(j), *pointAt(k), p.getX(), p.getY(), &x, &y);
        if (std::hypot(x - p.getX(), y - p.getY()) < tolerance) {
            pinchJ = j;
            nx = x;
            ny = y;
        }
    };
    for (int32_t i = 0; i < n && pinchJ < 0; ++i) {
        const KelPoint3D& p = *pointAt(i);
        if (grid.usable()) {
            grid.forEachEdgeNear(p.getX() - tolerance, p.getY() - tolerance, p.getX() + tolerance,
                                 p.getY() + tolerance, [&](int32_t j) { tryEdge(i, j, p); });
        } else {
            for (int32_t j = 0; j < n && pinchJ < 0; ++j)
                tryEdge(i, j, p);
        }
        if (pinchJ >= 0)
            pinchI = i;
    }
    if (pinchI < 0)
        return nullptr;
    const int32_t i = pinchI;
    const int32_t j = pinchJ;
    const int32_t k = (j + 1) % n;
    const double nz = pointAt(j)->getZ();
    auto a = std::make_unique<KelPolygon>();
    auto b = std::make_unique<KelPolygon>();
    for (int32_t v = i;; v = (v + 1) % n) {
        const KelPoint3D* p = pointAt(v);
        a->addControlPoint(p->getX(), p->getY(), p->getZ());
        if (v == j)
            break;
    }
    a->addControlPoint(nx, ny, nz);
    a->close();
    b->addControlPoint(nx, ny, nz);
    for (int32_t v = k;; v = (v + 1) % n) {
        const KelPoint3D* p = pointAt(v);
        b->addControlPoint(p->getX(), p->getY(), p->getZ());
        if (v == i)
            break;
    }
    b->close();
    if (a->size() == n || b->size() == n)
        return nullptr;
    if (b->perimeter() > a->perimeter())
        std::swap(a, b);
    takeOutlineOf(*a);
    return b;
}

std::unique_ptr<KelDeque> KelPolygon::neighboursCleaning(double mergeTolerance,
                                                          double splitTolerance,
                                                          double straightTolerance)
{
    auto cuts = std::make_unique<KelDeque>(static_cast<KelStream*>(new KelPolygon()));
    for (int pass = 1; pass <= kCleaningMaxPasses; ++pass) {
        const int32_t before = size();
        neighboursJoining(mergeTolerance, false, nullptr);
        const int32_t merged = size();
        std::unique_ptr<KelPolygon> cut = neighboursSplitting(splitTolerance);
        const int removed = neighboursUseless(straightTolerance, false, nullptr);
        if (cut)
            cuts->addCopy(*cut);
        if (removed == 0 && merged == before && !cut)
            break;
    }
    return cuts;
}
