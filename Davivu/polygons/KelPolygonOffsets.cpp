#include "polygons/KelPolygon.h"

#include "geometry/GeometryShapes.h"
#include "objects/KelDeque.h"
#include "objects/KelPoint3D.h"
#include "polygons/OutlineEdgeGrid.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kOffsetPi = 3.141592653589793;
// Wall slope of an edge that no sector claims.
constexpr double kDefaultWallSlope = 0.9599310885968813; // 55 degrees
// Pieces whose perimeter is at most this share of the input's are dropped.
constexpr double kSmallPieceShare = 0.05;
constexpr int kMostSteps = 60;
constexpr int kFewestSteps = 16;

double offsetPerimeterOf(const KelPolygon& polygon)
{
    std::unique_ptr<double[]> xy(polygon.getVertex());
    return std::fabs(GeometryShapes::polygon_perimeter_2d(polygon.size(), xy.get()));
}

double offsetSignedArea(const KelPolygon& polygon)
{
    std::unique_ptr<double[]> xy(polygon.getVertex());
    return GeometryShapes::polygon_area_2d(polygon.size(), xy.get());
}

} // namespace

double KelPolygon::OffsetEngine::facingAngle(double x1, double y1, double x2, double y2)
{
    if (x1 == x2 && y1 == y2)
        return -1.0;
    const double dx = std::fabs(x2 - x1);
    const double dy = std::fabs(y2 - y1);
    const double alpha = dx == 0.0 ? 90.0 : std::atan(dy / dx) * 180.0 / kOffsetPi;
    double bearing = 0.0;
    if (x2 >= x1)
        bearing = y2 >= y1 ? 90.0 - alpha : 90.0 + alpha;
    else
        bearing = y2 >= y1 ? 270.0 + alpha : 270.0 - alpha;
    return 360.0 - bearing;
}

bool KelPolygon::OffsetEngine::sectorsUsable() const
{
    if (sectorFrom.size() != sectorTo.size() || sectorFrom.size() != sectorSlope.size())
        return false;
    for (double slope : sectorSlope)
        if (!(slope > 0.0 && slope < 90.0))
            return false;
    return true;
}

std::vector<double> KelPolygon::OffsetEngine::edgeDistances(const KelPolygon& outline) const
{
    const int32_t n = outline.size();
    const size_t sectors = std::min({sectorFrom.size(), sectorTo.size(), sectorSlope.size()});
    std::vector<double> out(static_cast<size_t>(n), 0.0);
    for (int32_t i = 0; i < n; ++i) {
        const KelPoint3D* a = outline.pointAt(i);
        const KelPoint3D* b = outline.pointAt((i + 1) % n);
        const double facing = facingAngle(a->getX(), a->getY(), b->getX(), b->getY());
        double d = height / std::tan(kDefaultWallSlope);
        for (size_t j = 0; j < sectors; ++j)
            if (facing >= 0.0 && sectorFrom[j] <= facing && facing < sectorTo[j])
                d = height / std::tan(sectorSlope[j] * kOffsetPi / 180.0);
        out[static_cast<size_t>(i)] = d;
    }
    return out;
}

KelPolygon::Outlines KelPolygon::OffsetEngine::expandOnce(const KelPolygon& outline,
                                                          const std::vector<double>& distances,
                                                          bool* failed) const
{
    *failed = true;
    const int32_t n = outline.size();
    if (n < 3 || distances.size() < static_cast<size_t>(n))
        return {};
    const double s = distances[0] < 0.0 ? -1.0 : 1.0;
    double m = -999999999.0;
    for (int32_t i = 0; i < n; ++i)
        m = std::max(m, s * distances[static_cast<size_t>(i)]);
    std::unique_ptr<double[]> xy(outline.getVertex());
    std::unique_ptr<double[]> moved(
        GeometryShapes::polygon_expand_multi_2d(n, xy.get(), distances.data()));
    // The rebuilt outline takes the validating appends and close; the grid answers for
    // all of them at once, and the points then go in without testing again.
    std::vector<double> xy2(moved.get(), moved.get() + 2 * static_cast<size_t>(n));
    std::vector<double> zs(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        if (!std::isfinite(xy2[2 * static_cast<size_t>(i)]) ||
            !std::isfinite(xy2[2 * static_cast<size_t>(i) + 1]))
            return {};
        zs[static_cast<size_t>(i)] = outline.pointAt(i)->getZ();
    }
    if (!kel::OutlineEdgeGrid::appendsCleanly(xy2, zs, true))
        return {};
    auto next = std::make_shared<KelPolygon>();
    for (int32_t i = 0; i < n; ++i)
        next->addForcedControlPoint(xy2[2 * static_cast<size_t>(i)],
                                    xy2[2 * static_cast<size_t>(i) + 1], zs[static_cast<size_t>(i)]);
    if (!next->close())
        return {};
    const double k = cleanFactor;
    std::unique_ptr<KelDeque> cuts = next->neighboursCleaning(k * m, k * m, m / (11.0 - k));
    // Callers are promised closed outlines only: a cleaning that leaves one open fails
    // the step, and the retry loops try other step counts.
    if (!next->isClosed())
        return {};
    // An inward step wider than the outline turns it inside out: the rebuilt outline may
    // be simple but winds the other way, and later steps would grow it without bound.
    // The carried outline must keep the input's orientation; a piece cut off inside out
    // holds no area of the offset and is dropped.
    const bool counterClockwise = offsetSignedArea(outline) > 0.0;
    const auto keepsOrientation = [&](const KelPolygon& piece) {
        const double area = offsetSignedArea(piece);
        return counterClockwise ? area > 0.0 : area < 0.0;
    };
    Outlines out;
    for (int32_t c = 0; c < cuts->size(); ++c) {
        const auto* cut = static_cast<const KelPolygon*>(cuts->getElementAt(c));
        if (!cut->isClosed())
            return {};
        if (!keepsOrientation(*cut))
            continue;
        auto piece = std::make_shared<KelPolygon>();
        piece->takeOutlineOf(*cut);
        out.push_back(piece);
    }
    if (!keepsOrientation(*next))
        return {};
    out.push_back(next);
    *failed = false;
    return out;
}

KelPolygon::Outlines KelPolygon::OffsetEngine::expandSteps(const Outline& outline, int steps,
                                                           bool* failed, double distance) const
{
    *failed = false;
    const double p0 = offsetPerimeterOf(*outline);
    Outlines result{outline};
    for (int step = 0; step < steps; ++step) {
        Outline current = result.back();
        result.pop_back();
        std::vector<double> d = edgeDistances(*current);
        for (double& di : d)
            di = (distance + di) / steps;
        bool stepFailed = false;
        for (const Outline& piece : expandOnce(*current, d, &stepFailed))
            if (offsetPerimeterOf(*piece) > kSmallPieceShare * p0)
                result.push_back(piece);
        if (stepFailed || result.empty())
            *failed = true;
        if (*failed)
            break;
    }
    return result;
}

KelPolygon::Outlines KelPolygon::expandWithRetries(double distance, int lastFactor)
{
    if (size() < 3)
        return {};
    for (int k = 2; k <= lastFactor; ++k) {
        offsetEngine.cleanFactor = k;
        for (int steps = kMostSteps; steps >= kFewestSteps; --steps) {
            auto copy = std::make_shared<KelPolygon>();
            copy->takeOutlineOf(*this);
            bool failed = false;
            Outlines result = offsetEngine.expandSteps(copy, steps, &failed, distance);
            if (!failed)
                return result;
        }
    }
    return {};
}

KelPolygon::Outlines KelPolygon::operationEXPAND(double distance)
{
    offsetEngine.height = 0.0;
    if (!std::isfinite(distance))
        return {};
    if (distance == 0.0)
        distance = 1.0;
    return expandWithRetries(distance, 6);
}

KelPolygon::Outlines KelPolygon::operationEXPAND(std::vector<double> sectorFrom,
                                                 std::vector<double> sectorTo,
                                                 std::vector<double> sectorSlope, double height)
{
    offsetEngine.sectorFrom = std::move(sectorFrom);
    offsetEngine.sectorTo = std::move(sectorTo);
    offsetEngine.sectorSlope = std::move(sectorSlope);
    offsetEngine.height = height;
    // A wall of 0 degrees or less has no horizontal offset, one of 90 or more none that
    // moves outwards: such sectors are refused.
    if (!offsetEngine.sectorsUsable() || !std::isfinite(height))
        return {};
    return expandWithRetries(0.0, 10);
}
