#include "polygons/PolygonInscribedCircles.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kInscribedGridSide = 34;
constexpr double kInscribedPi = 3.14159265359;

double inscribedDistance(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}

} // namespace

PolygonInscribedCircles::PolygonInscribedCircles(std::vector<std::pair<double, double>> outline)
    : points(std::move(outline))
{
}

PolygonInscribedCircles::Box PolygonInscribedCircles::boundingBox() const
{
    Box box{1e60, 1e60, -1e60, -1e60};
    for (const auto& p : points) {
        box.minX = std::min(box.minX, p.first);
        box.minY = std::min(box.minY, p.second);
        box.maxX = std::max(box.maxX, p.first);
        box.maxY = std::max(box.maxY, p.second);
    }
    return box;
}

std::vector<double> PolygonInscribedCircles::pointArray() const
{
    std::vector<double> xy;
    xy.reserve(points.size() * 2);
    for (const auto& p : points) {
        xy.push_back(p.first);
        xy.push_back(p.second);
    }
    return xy;
}

double PolygonInscribedCircles::outlineArea() const
{
    auto xy = pointArray();
    return std::fabs(GeometryShapes::polygon_area_2d(static_cast<int>(points.size()), xy.data()));
}

PolygonInscribedCircles::Candidates PolygonInscribedCircles::searchGrid(const Box& box,
                                                                        double* cellSize) const
{
    const int last = kInscribedGridSide - 1;
    const double sx = (box.maxX - box.minX) / last;
    const double sy = (box.maxY - box.minY) / last;
    *cellSize = std::max(sx, sy);
    Candidates centre;
    Candidates sides;
    Candidates rest;
    auto inner = [](int k) { return k >= 11 && k <= 22; };
    for (int i = 0; i <= last; ++i)
        for (int j = 0; j <= last; ++j) {
            std::pair<double, double> c{box.minX + i * sx, box.minY + j * sy};
            if (inner(i) && inner(j))
                centre.push_back(c);
            else if (inner(j))
                sides.push_back(c);
            else
                rest.push_back(c);
        }
    // Ties go to the earlier candidate, so the middle of the box wins them.
    centre.insert(centre.end(), sides.begin(), sides.end());
    centre.insert(centre.end(), rest.begin(), rest.end());
    return centre;
}

PolygonInscribedCircles::Candidates
PolygonInscribedCircles::insidePoints(const Candidates& candidates) const
{
    Candidates out;
    auto xy = pointArray();
    const int n = static_cast<int>(points.size());
    for (const auto& c : candidates) {
        const double p[2] = {c.first, c.second};
        if (GeometryShapes::polygon_contains_point_2d(n, xy.data(), p))
            out.push_back(c);
    }
    return out;
}

PolygonInscribedCircles::Candidates
PolygonInscribedCircles::freePoints(const Candidates& candidates) const
{
    Candidates out;
    for (const auto& c : insidePoints(candidates)) {
        bool free = true;
        for (const auto& k : circles)
            if (inscribedDistance(c.first, c.second, k.x, k.y) < k.radius) {
                free = false;
                break;
            }
        if (free)
            out.push_back(c);
    }
    return out;
}

double PolygonInscribedCircles::clearance(const std::pair<double, double>& point,
                                          bool penalise) const
{
    const double p[2] = {point.first, point.second};
    double d = 1e60;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const double a[2] = {points[i].first, points[i].second};
        const double b[2] = {points[(i + 1) % n].first, points[(i + 1) % n].second};
        double nearest[2];
        double dist = 0.0;
        double t = 0.0;
        GeometryEuclidean::segment_point_near_2d(a, b, p, nearest, &dist, &t);
        d = std::min(d, dist);
    }
    for (const auto& k : circles) {
        const double g = inscribedDistance(p[0], p[1], k.x, k.y) - k.radius - d;
        if (g < 0.0)
            d += g;
    }
    if (penalise)
        for (const auto& k : circles) {
            const double g = inscribedDistance(p[0], p[1], k.x, k.y) - k.radius - d;
            if (g <= minRadius)
                d -= minRadius;
        }
    return d;
}

PolygonInscribedCircles::Circle
PolygonInscribedCircles::bestFreePoint(const Candidates& candidates) const
{
    Circle best;
    for (const auto& c : candidates) {
        const double s = clearance(c, true);
        if (s > best.radius) {
            best.x = c.first;
            best.y = c.second;
            best.radius = s;
        }
    }
    return best;
}

double PolygonInscribedCircles::touchClearance(const std::pair<double, double>& point,
                                               double tolerance, bool inner) const
{
    const double s = clearance(point, false);
    int ends = 0;
    int inners = 0;
    for (const auto& k : circles) {
        const double gap = inscribedDistance(point.first, point.second, k.x, k.y) - k.radius - s;
        if (gap <= 2.0 * tolerance) {
            if (k.neighbours.size() < 2)
                ++ends;
            else
                ++inners;
        } else if (gap <= minRadius) {
            return 0.0;
        }
    }
    const bool qualifies = inner ? (inners == 1 && ends == 0) : (ends == 1 && inners == 0);
    return qualifies ? s : 0.0;
}

PolygonInscribedCircles::Circle
PolygonInscribedCircles::bestTouchingPoint(const Candidates& candidates, double tolerance,
                                           bool inner) const
{
    Circle best;
    for (const auto& c : candidates) {
        const double s = touchClearance(c, tolerance, inner);
        if (s > best.radius) {
            best.x = c.first;
            best.y = c.second;
            best.radius = s;
        }
    }
    return best;
}

template <typename Select>
PolygonInscribedCircles::Circle PolygonInscribedCircles::refine(double tolerance,
                                                                Select select) const
{
    Box box = boundingBox();
    Circle best;
    for (;;) {
        double cell = 1e60;
        Candidates candidates = freePoints(searchGrid(box, &cell));
        best = select(candidates);
        box = {best.x - cell, best.y - cell, best.x + cell, best.y + cell};
        // A NaN cell (an outline with NaN coordinates) ends the search too.
        if (!(cell > tolerance))
            break;
    }
    return best;
}

PolygonInscribedCircles::Circle PolygonInscribedCircles::largestCircle(double tolerance,
                                                                       bool clear)
{
    if (clear)
        circles.clear();
    return refine(tolerance, [this](const Candidates& c) { return bestFreePoint(c); });
}

PolygonInscribedCircles::Circle PolygonInscribedCircles::touchingCircle(double tolerance,
                                                                        bool inner)
{
    return refine(tolerance, [this, tolerance, inner](const Candidates& c) {
        return bestTouchingPoint(c, tolerance, inner);
    });
}

std::set<int32_t> PolygonInscribedCircles::linkedCircles(const Circle& circle,
                                                         double tolerance) const
{
    std::set<int32_t> out;
    for (size_t k = 0; k < circles.size(); ++k) {
        const Circle& other = circles[k];
        if (inscribedDistance(circle.x, circle.y, other.x, other.y) - circle.radius -
                other.radius <
            5.0 * tolerance)
            out.insert(static_cast<int32_t>(k));
    }
    return out;
}

bool PolygonInscribedCircles::counts(const Circle& circle) const
{
    // With minRadius 0 a search that finds nothing returns radius 0, which would be
    // accepted again and again.
    return circle.radius >= minRadius && circle.radius > 0.0;
}

bool PolygonInscribedCircles::growChains(double tolerance)
{
    bool added = false;
    Circle c = touchingCircle(tolerance, false);
    while (counts(c)) {
        c.neighbours = linkedCircles(c, tolerance);
        const auto index = static_cast<int32_t>(circles.size());
        for (int32_t k : c.neighbours)
            circles[static_cast<size_t>(k)].neighbours.insert(index);
        circles.push_back(c);
        added = true;
        c = touchingCircle(tolerance, false);
    }
    return added;
}

std::vector<PolygonInscribedCircles::Circle> PolygonInscribedCircles::findCircles(
    double areaFraction, double tolerance)
{
    circles.clear();
    minRadius = std::sqrt(outlineArea() * areaFraction / kInscribedPi);
    Circle c = largestCircle(tolerance, true);
    if (!counts(c))
        return {};
    for (;;) {
        circles.push_back(c);
        growChains(tolerance);
        c = touchingCircle(tolerance, true);
        if (!counts(c)) {
            c = largestCircle(tolerance, false);
            if (!counts(c))
                break;
        }
    }
    return circles;
}
