#include "polygons/KelPolygon.h"

#include "geometry/GeometryBasic.h"
#include "objects/KelPoint2D.h"
#include "objects/KelPoint3D.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kRampStartMark = -99999.0;
constexpr double kRampEndMark = -100000.0;
constexpr double kRampFreeAbove = -99999.0;
// The centre line stops once this little of its length is left.
constexpr double kRampLengthLeft = 0.1;

int rampNext(int i, int n)
{
    return GeometryBasic::i_modp(i + 1, n);
}

int rampPrevious(int i, int n)
{
    return GeometryBasic::i_modp(i - 1, n);
}

int rampLastWithZ(const KelPolygon& outline, double z)
{
    int found = -1;
    for (int32_t i = 0; i < outline.size(); ++i) {
        double x = 0.0, y = 0.0, pz = 0.0;
        outline.getControlPoint(i, &x, &y, &pz);
        if (pz == z)
            found = i;
    }
    return found;
}

double rampZOf(const KelPolygon& outline, int index)
{
    double x = 0.0, y = 0.0, z = 0.0;
    outline.getControlPoint(index, &x, &y, &z);
    return z;
}

void rampSetZ(KelPolygon& outline, int index, double z)
{
    double x = 0.0, y = 0.0, old = 0.0;
    if (outline.getControlPoint(index, &x, &y, &old))
        outline.modifyForcedControlPoint(index, x, y, z);
}

// True when the outline, rebuilt with the validating edits, closes: no edge crosses
// another.
bool rampOutlineIsSimple(const KelPolygon& outline)
{
    KelPolygon scratch;
    for (int32_t i = 0; i < outline.size(); ++i) {
        double x = 0.0, y = 0.0, z = 0.0;
        outline.getControlPoint(i, &x, &y, &z);
        if (!scratch.addControlPoint(x, y, z))
            return false;
    }
    return scratch.close();
}

// The connectors from every vertex of working to its partner on widened, indexed by
// vertex (null where a vertex has none).
KelPolygon::Outlines indexedConnectors(const KelPolygon& working, KelPolygon::Outline widened)
{
    const std::vector<long> tags = working.meshWithTagsTo(widened);
    KelPolygon::Outlines lines = working.getInterpolatedMesh(widened, tags);
    KelPolygon::Outlines byVertex(static_cast<size_t>(working.size()));
    // The connectors come in vertex order, each starting at its vertex.
    size_t next = 0;
    for (int32_t i = 0; i < working.size() && next < lines.size(); ++i) {
        double x = 0.0, y = 0.0, lx = 0.0, ly = 0.0;
        working.getControlPoint(i, &x, &y, nullptr);
        lines[next]->getControlPoint(0, &lx, &ly, nullptr);
        if (x == lx && y == ly)
            byVertex[static_cast<size_t>(i)] = lines[next++];
    }
    return byVertex;
}

// Marks the point of the outline nearest to (x, y) as the ramp start, inserting a vertex
// there unless it is one already; false when that vertex is already a marker.
bool markRampFarEnd(KelPolygon& outline, double x, double y)
{
    const int32_t n = outline.size();
    int32_t best = -1;
    double bestDistance = 1e300, bestT = 0.0, bx = 0.0, by = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
        outline.getControlPoint(j, &x1, &y1, nullptr);
        outline.getControlPoint((j + 1) % n, &x2, &y2, nullptr);
        const double dx = x2 - x1, dy = y2 - y1;
        const double length2 = dx * dx + dy * dy;
        const double t =
            length2 > 0.0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / length2, 0.0, 1.0) : 0.0;
        const double d = std::hypot(x1 + t * dx - x, y1 + t * dy - y);
        if (d < bestDistance) {
            bestDistance = d;
            best = j;
            bestT = t;
            bx = x1 + t * dx;
            by = y1 + t * dy;
        }
    }
    if (best < 0)
        return false;
    // Within a thousandth of the edge of one of its ends, that end is the point.
    int32_t vertex = -1;
    if (bestT <= 1e-3)
        vertex = best;
    else if (bestT >= 1.0 - 1e-3)
        vertex = (best + 1) % n;
    if (vertex >= 0) {
        if (!(rampZOf(outline, vertex) > kRampFreeAbove))
            return false;
        rampSetZ(outline, vertex, kRampStartMark);
        return true;
    }
    return outline.insertControlPoint(bx, by, kRampStartMark, best + 1);
}

} // namespace

bool KelPolygon::OffsetEngine::findRampMarkers(const KelPolygon& outline, int* pivot, int* other,
                                               int* edge)
{
    rampSide = false;
    int a = -1, b = -1;
    if (!hasRampMarkers(outline, &a, &b))
        return false;
    const int n = outline.size();
    int p = a, o = b;
    if (!rampForward)
        std::swap(p, o);
    int e = 0;
    if (o == rampNext(p, n)) {
        rampSide = rampForward;
        e = rampPrevious(p, n);
    } else {
        rampSide = !rampForward;
        e = rampNext(p, n);
    }
    *pivot = p;
    *other = o;
    *edge = e;
    return true;
}

bool KelPolygon::OffsetEngine::hasRampMarkers(const KelPolygon& outline, int* start, int* end)
{
    *start = rampLastWithZ(outline, kRampStartMark);
    *end = rampLastWithZ(outline, kRampEndMark);
    return *start >= 0 && *end >= 0;
}

bool KelPolygon::OffsetEngine::rampDirection(double x1, double y1, double x2, double y2,
                                             double slopeTangent, bool flip, double* ux,
                                             double* uy) const
{
    *ux = 0.0;
    *uy = 0.0;
    // A ramp steeper than its wall has no direction: asin would be NaN.
    double theta = std::asin(rampGradient / slopeTangent);
    const double length = std::hypot(x2 - x1, y2 - y1);
    if (!std::isfinite(theta) || !(length > 0.0))
        return false;
    if (flip)
        theta = -theta;
    double nx = (y2 - y1) / length;
    double ny = -(x2 - x1) / length;
    if (rampSide) {
        nx = -nx;
        ny = -ny;
    } else {
        theta = -theta;
    }
    *ux = std::cos(theta) * nx - std::sin(theta) * ny;
    *uy = std::sin(theta) * nx + std::cos(theta) * ny;
    return true;
}

bool KelPolygon::OffsetEngine::rampWidthPoint(const KelPolygon& outline, int pivot, int edge,
                                              double x, double y, double* px, double* py) const
{
    const std::vector<double> distances = edgeDistances(outline);
    if (edge < 0 || static_cast<size_t>(edge) >= distances.size() || pivot < 0 ||
        pivot >= outline.size())
        return false;
    const double t = height / distances[static_cast<size_t>(edge)];
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, ux = 0.0, uy = 0.0;
    outline.getControlPoint(pivot, &x1, &y1, nullptr);
    outline.getControlPoint(edge, &x2, &y2, nullptr);
    if (!rampDirection(x1, y1, x2, y2, t, false, &ux, &uy))
        return false;
    *px = x + rampWidth * ux;
    *py = y + rampWidth * uy;
    return true;
}

bool KelPolygon::OffsetEngine::placeRampEnd(KelPolygon& outline)
{
    int p = -1, o = -1, e = -1;
    if (!findRampMarkers(outline, &p, &o, &e))
        return false;
    double x = 0.0, y = 0.0, px = 0.0, py = 0.0;
    outline.getControlPoint(p, &x, &y, nullptr);
    if (!rampWidthPoint(outline, p, e, x, y, &px, &py))
        return false;
    outline.modifyForcedControlPoint(o, px, py, rampZOf(outline, o));
    return true;
}

int KelPolygon::OffsetEngine::nextRampIndex(const KelPolygon& outline, int vertex) const
{
    const int n = outline.size();
    return (!rampForward) == rampSide ? rampNext(vertex, n) : rampPrevious(vertex, n);
}

bool KelPolygon::OffsetEngine::rampStep(const KelPolygon& outline, const Outlines& connectors,
                                        double x, double y, int vertex, double remaining,
                                        double* nx, double* ny, int* nextVertex,
                                        bool* crossed) const
{
    *crossed = false;
    const int w = nextRampIndex(outline, vertex);
    *nextVertex = w;
    const std::vector<double> distances = edgeDistances(outline);
    const auto low = static_cast<size_t>(std::min(vertex, w));
    if (low >= distances.size())
        return false;
    const double t = height / distances[low];
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0, ux = 0.0, uy = 0.0;
    outline.getControlPoint(vertex, &x1, &y1, nullptr);
    outline.getControlPoint(w, &x2, &y2, nullptr);
    if (!rampDirection(x1, y1, x2, y2, t, !rampForward, &ux, &uy))
        return false;
    const double wx = rampWidth * ux;
    const double wy = rampWidth * uy;
    const double wl = std::hypot(wx, wy);
    if (!(wl > 0.0))
        return false;
    const double qx = rampSide ? wy / wl : -wy / wl;
    const double qy = rampSide ? -wx / wl : wx / wl;
    *nx = x + remaining * qx;
    *ny = y + remaining * qy;
    const auto slot = static_cast<size_t>(w);
    if (slot < connectors.size() && connectors[slot]) {
        double ix = 0.0, iy = 0.0;
        if (connectors[slot]->segmentIntersect(x, y, *nx, *ny, &ix, &iy) >= 0) {
            *nx = ix;
            *ny = iy;
            *crossed = true;
        }
    }
    return true;
}

KelPolygon::Outline KelPolygon::OffsetEngine::rampCentreLine(const KelPolygon& working,
                                                             const KelPolygon& widened)
{
    auto line = std::make_shared<KelPolygon>();
    auto widenedCopy = std::make_shared<KelPolygon>();
    widenedCopy->takeOutlineOf(widened);
    const Outlines connectors = indexedConnectors(working, widenedCopy);
    int p = -1, o = -1, e = -1;
    if (findRampMarkers(working, &p, &o, &e)) {
        double px = 0.0, py = 0.0, ox = 0.0, oy = 0.0;
        working.getControlPoint(p, &px, &py, nullptr);
        working.getControlPoint(o, &ox, &oy, nullptr);
        double cx = (px + ox) / 2, cy = (py + oy) / 2;
        std::vector<double> xy{cx, cy};
        int v = p;
        double remaining = rampLength;
        // Legs of zero length (a crossing at the start) still move on to the next
        // vertex; the bound only stops walls that never let the line advance.
        const int mostLegs = 4 * working.size() + 16;
        for (int leg = 0; leg < mostLegs && remaining > kRampLengthLeft; ++leg) {
            double nx = 0.0, ny = 0.0;
            int w = -1;
            bool crossed = false;
            if (!rampStep(working, connectors, cx, cy, v, remaining, &nx, &ny, &w, &crossed))
                break;
            xy.push_back(nx);
            xy.push_back(ny);
            remaining -= std::hypot(nx - cx, ny - cy);
            cx = nx;
            cy = ny;
            v = w;
        }
        for (size_t i = 0; i + 1 < xy.size(); i += 2)
            line->addControlPoint(xy[i], xy[i + 1], 0.0);
    }
    line->isPolyline(true);
    return line;
}

bool KelPolygon::OffsetEngine::spliceRamp(KelPolygon& next, KelPolygon& widened) const
{
    int start = -1, end = -1, wStart = -1, wEnd = -1;
    if (!hasRampMarkers(next, &start, &end) || !hasRampMarkers(widened, &wStart, &wEnd))
        return false;
    const bool backwards = rampSide == !rampForward;
    KelPoint3D* remembered = next.pointAt(start);
    const auto indexOf = [](const KelPolygon& outline, const KelPoint3D* point) {
        for (int32_t i = 0; i < outline.size(); ++i)
            if (outline.pointAt(i) == point)
                return i;
        return -1;
    };

    // Remove the vertices of next between its markers; every pass removes one vertex.
    for (int guard = next.size(); guard > 0; --guard) {
        start = indexOf(next, remembered);
        end = rampLastWithZ(next, kRampEndMark);
        if (start < 0 || end < 0)
            return false;
        const int n = next.size();
        const int victim = backwards ? rampPrevious(start, n) : rampNext(start, n);
        if (victim == end)
            break;
        if (!next.deleteControlPoint(victim))
            return false;
    }

    // Move the section of widened between its markers into next, beside the remembered
    // vertex; every pass moves one vertex.
    const KelPoint3D* startOfWidened = widened.pointAt(wStart);
    const KelPoint3D* stop = widened.pointAt(rampPrevious(wStart, widened.size()));
    bool reachedStart = false;
    for (int guard = widened.size(); guard > 0 && !reachedStart; --guard) {
        wEnd = rampLastWithZ(widened, kRampEndMark);
        start = indexOf(next, remembered);
        if (wEnd < 0 || start < 0 || widened.size() < 2)
            return false;
        const int from = backwards ? rampNext(wEnd, widened.size())
                                   : rampPrevious(wEnd, widened.size());
        const KelPoint3D* moving = widened.pointAt(from);
        if (!backwards && moving == stop)
            break;
        reachedStart = moving == startOfWidened;
        next.insertControlPoint(moving->getX(), moving->getY(), moving->getZ(),
                                backwards ? start : start + 1);
        widened.deleteForcedControlPoint(from);
    }
    if (backwards && !reachedStart)
        return false;

    // The entry moves to the far end of the ramp: the old end becomes a plain vertex and
    // the remembered vertex the end marker, beside the start marker brought from widened.
    end = rampLastWithZ(next, kRampEndMark);
    start = indexOf(next, remembered);
    if (end < 0 || start < 0)
        return false;
    rampSetZ(next, end, 0.0);
    rampSetZ(next, start, kRampEndMark);
    if (rampForward) {
        const int newStart = rampLastWithZ(next, kRampStartMark);
        rampSetZ(next, start, kRampStartMark);
        if (newStart >= 0)
            rampSetZ(next, newStart, kRampEndMark);
    }
    return true;
}

KelPolygon::Outlines KelPolygon::OffsetEngine::rampOnce(const Outline& working, int steps,
                                                        bool* failed)
{
    *failed = true;
    KelPolygon& W = *working;
    int p = -1, o = -1, e = -1;
    if (!findRampMarkers(W, &p, &o, &e) || !placeRampEnd(W))
        return {};
    double number = 0.0;
    for (int32_t i = 0; i < W.size(); ++i)
        if (rampZOf(W, i) > kRampFreeAbove)
            rampSetZ(W, i, number++);

    auto p2 = std::make_shared<KelPolygon>();
    p2->takeOutlineOf(W);
    if (rampForward) {
        p2->deleteForcedControlPoint(rampLastWithZ(*p2, kRampStartMark));
    } else {
        p2->deleteForcedControlPoint(rampLastWithZ(*p2, kRampEndMark));
        rampSetZ(*p2, rampLastWithZ(*p2, kRampStartMark), kRampEndMark);
    }

    bool stepFailed = false;
    Outlines benched = expandSteps(p2, steps, &stepFailed, 0.0);
    if (stepFailed || benched.empty())
        return {};
    Outline next = benched.back();
    Outlines widenedAll = expandSteps(p2, steps, &stepFailed, rampForward ? rampWidth : -rampWidth);
    if (stepFailed || widenedAll.empty())
        return {};
    Outline widened = widenedAll.back();

    Outline centre = rampCentreLine(W, *widened);
    Outlines connectors = W.getInterpolatedMesh(widened, W.meshWithTagsTo(widened));

    // The ramp ends where its centre line ends, one bench up between the next outline
    // and the widened one: the points of both nearest to that end delimit the sections
    // the splice exchanges, and become the entry of the next bench.
    double ex = 0.0, ey = 0.0;
    if (!centre->getControlPoint(centre->size() - 1, &ex, &ey, nullptr) ||
        !markRampFarEnd(*next, ex, ey) || !markRampFarEnd(*widened, ex, ey))
        return {};
    if (!spliceRamp(*next, *widened) || !next->isClosed() || !rampOutlineIsSimple(*next))
        return {};

    Outlines out(connectors.rbegin(), connectors.rend());
    out.push_back(centre);
    out.push_back(next);
    *failed = false;
    return out;
}

KelPolygon::Outlines KelPolygon::operationRAMP(std::vector<double> sectorFrom,
                                               std::vector<double> sectorTo,
                                               std::vector<double> sectorSlope, double height,
                                               double rampWidth, double rampLength,
                                               bool rampForward)
{
    OffsetEngine& engine = offsetEngine;
    engine.sectorFrom = std::move(sectorFrom);
    engine.sectorTo = std::move(sectorTo);
    engine.sectorSlope = std::move(sectorSlope);
    engine.height = height;
    engine.rampWidth = rampWidth;
    engine.rampLength = rampLength;
    engine.rampForward = rampForward;
    engine.rampGradient = height / rampLength;
    if (rampLastWithZ(*this, kRampStartMark) < 0)
        return {};
    if (!engine.sectorsUsable() || !std::isfinite(height) || !std::isfinite(rampWidth) ||
        !std::isfinite(rampLength))
        return {};
    auto working = std::make_shared<KelPolygon>();
    working->takeOutlineOf(*this);
    for (int k = 2; k <= 10; ++k) {
        engine.cleanFactor = k;
        for (int steps = 50; steps >= 16; --steps) {
            bool failed = false;
            Outlines result = engine.rampOnce(working, steps, &failed);
            if (!failed)
                return result;
        }
    }
    return {};
}
