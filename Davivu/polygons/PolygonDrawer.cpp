#include "polygons/PolygonDrawer.h"

#include "kelplat/CrtRand.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <tuple>

namespace {

constexpr long kDrawerSegmentTagBase = -1;
constexpr long kDrawerPointTagBase = 1000000;
constexpr double kDrawerPi = 3.14159265358979323846;

// ---- Exact orientation ------------------------------------------------------------

void drawerTwoSum(double a, double b, double* sum, double* error)
{
    *sum = a + b;
    const double bv = *sum - a;
    const double av = *sum - bv;
    *error = (a - av) + (b - bv);
}

// Sign of the sum of the terms, exactly: the terms are grown into a non-overlapping
// expansion whose largest non-zero component carries the sign.
double drawerExactSignOfSum(const std::vector<double>& terms)
{
    std::vector<double> expansion;
    for (double term : terms) {
        std::vector<double> grown;
        double q = term;
        for (double e : expansion) {
            double sum = 0.0;
            double error = 0.0;
            drawerTwoSum(q, e, &sum, &error);
            if (error != 0.0)
                grown.push_back(error);
            q = sum;
        }
        grown.push_back(q);
        expansion.swap(grown);
    }
    for (auto it = expansion.rbegin(); it != expansion.rend(); ++it)
        if (*it != 0.0)
            return *it > 0.0 ? 1.0 : -1.0;
    return 0.0;
}

// Positive for a counter-clockwise turn a -> b -> c, negative for clockwise, 0 when
// collinear; exact when the plain determinant is too close to 0 to trust.
double drawerOrient(const PolygonDrawer::XY& a, const PolygonDrawer::XY& b,
                    const PolygonDrawer::XY& c)
{
    const double left = (b.first - a.first) * (c.second - a.second);
    const double right = (b.second - a.second) * (c.first - a.first);
    const double det = left - right;
    const double bound = 3.3306690738754716e-16 * (std::fabs(left) + std::fabs(right));
    if (det > bound || -det > bound)
        return det;
    // det = bx cy - bx ay - ax cy - by cx + by ax + ay cx, each product split exactly.
    const double products[6][2] = {{b.first, c.second},   {-b.first, a.second},
                                   {-a.first, c.second},  {-b.second, c.first},
                                   {b.second, a.first},   {a.second, c.first}};
    std::vector<double> terms;
    for (const auto& p : products) {
        const double value = p[0] * p[1];
        terms.push_back(value);
        terms.push_back(std::fma(p[0], p[1], -value));
    }
    return drawerExactSignOfSum(terms);
}

// ---- Concave hull -------------------------------------------------------------------

struct DrawerHullPoint {
    double x;
    double y;
    long number;
};

bool drawerSegmentsCross(const DrawerHullPoint& a, const DrawerHullPoint& b, const DrawerHullPoint& c,
                         const DrawerHullPoint& d)
{
    const PolygonDrawer::XY p1{a.x, a.y}, p2{b.x, b.y}, q1{c.x, c.y}, q2{d.x, d.y};
    const double d1 = drawerOrient(q1, q2, p1);
    const double d2 = drawerOrient(q1, q2, p2);
    const double d3 = drawerOrient(p1, p2, q1);
    const double d4 = drawerOrient(p1, p2, q2);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](const PolygonDrawer::XY& p, const PolygonDrawer::XY& q,
                        const PolygonDrawer::XY& r) {
        return std::min(p.first, q.first) <= r.first && r.first <= std::max(p.first, q.first) &&
               std::min(p.second, q.second) <= r.second && r.second <= std::max(p.second, q.second);
    };
    return (d1 == 0 && onSegment(q1, q2, p1)) || (d2 == 0 && onSegment(q1, q2, p2)) ||
           (d3 == 0 && onSegment(p1, p2, q1)) || (d4 == 0 && onSegment(p1, p2, q2));
}

// Inside or on the closed ring.
bool drawerInsideOrOn(const std::vector<DrawerHullPoint>& ring, double x, double y)
{
    bool inside = false;
    const PolygonDrawer::XY p{x, y};
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const PolygonDrawer::XY a{ring[i].x, ring[i].y};
        const PolygonDrawer::XY b{ring[i + 1].x, ring[i + 1].y};
        if (drawerOrient(a, b, p) == 0.0 && std::min(a.first, b.first) <= x &&
            x <= std::max(a.first, b.first) && std::min(a.second, b.second) <= y &&
            y <= std::max(a.second, b.second))
            return true;
        if ((a.second < y && y <= b.second) || (b.second < y && y <= a.second)) {
            const double cx = a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second);
            if (x < cx)
                inside = !inside;
        }
    }
    return inside;
}

// The k points of `candidates` nearest to (x, y), nearest first; equal distances in
// ascending index order, so the search is repeatable.
std::vector<size_t> drawerNearest(const std::vector<DrawerHullPoint>& input,
                                  const std::vector<size_t>& candidates, double x, double y,
                                  size_t k)
{
    std::vector<std::pair<double, size_t>> ranked;
    ranked.reserve(candidates.size());
    for (size_t id : candidates)
        ranked.emplace_back((input[id].x - x) * (input[id].x - x) + (input[id].y - y) * (input[id].y - y), id);
    k = std::min(k, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(k), ranked.end());
    std::vector<size_t> out;
    out.reserve(k);
    for (size_t i = 0; i < k; ++i)
        out.push_back(ranked[i].second);
    return out;
}

// The k-nearest-neighbours concave hull of Moreira and Santos over (x, y, number)
// triples; the hull is closed and made of input triples.
bool drawerConcaveHull(const std::vector<DrawerHullPoint>& cloud, size_t k,
                       std::vector<DrawerHullPoint>* hull)
{
    hull->clear();
    // Repeated points would give zero-length hull edges: the first of each is kept.
    std::vector<DrawerHullPoint> input;
    std::set<std::pair<double, double>> seen;
    for (const DrawerHullPoint& p : cloud)
        if (seen.insert({p.x, p.y}).second)
            input.push_back(p);
    const size_t n = input.size();
    if (n <= 2)
        return true;
    if (n == 3) {
        *hull = input;
        return true;
    }
    std::cout << "\rFinal 'k'        : " << k;
    k = std::min(k, n - 1);
    size_t first = 0;
    for (size_t i = 1; i < n; ++i) {
        const double dy = input[i].y - input[first].y;
        if (dy < -2.220446049250313e-16 ||
            (std::fabs(dy) <= 2.220446049250313e-16 && input[i].x > input[first].x))
            first = i;
    }
    // The points not yet on the hull, in input order.
    std::vector<size_t> remaining;
    for (size_t i = 0; i < n; ++i)
        if (i != first)
            remaining.push_back(i);
    std::vector<size_t> path = {first};
    double previousAngle = 0.0;
    size_t current = first;
    for (size_t step = 2;; ++step) {
        // The start point comes back once three points are on the hull, so it can close.
        if (step == 5)
            remaining.insert(std::lower_bound(remaining.begin(), remaining.end(), first), first);
        if (remaining.empty())
            return false;
        std::vector<std::pair<double, size_t>> candidates;
        for (size_t id : drawerNearest(input, remaining, input[current].x, input[current].y, k)) {
            double angle = std::atan2(input[id].y - input[current].y,
                                      input[id].x - input[current].x) -
                           previousAngle;
            while (angle < 0.0)
                angle += 2.0 * kDrawerPi;
            candidates.emplace_back(angle, id);
        }
        // The largest turn from the way back first: the hull hugs the cloud.
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        bool chosen = false;
        size_t next = 0;
        for (const auto& [angle, id] : candidates) {
            const bool closing = id == first;
            bool crosses = false;
            // Every earlier edge but the last one (it shares the current point), and
            // not the first one when closing (it shares the start).
            for (size_t t = closing ? 1 : 0; t + 2 < path.size() && !crosses; ++t)
                crosses = drawerSegmentsCross(input[current], input[id], input[path[t]],
                                              input[path[t + 1]]);
            if (!crosses) {
                chosen = true;
                next = id;
                break;
            }
        }
        if (!chosen)
            return false;
        path.push_back(next);
        previousAngle = std::atan2(input[current].y - input[next].y, input[current].x - input[next].x);
        remaining.erase(std::lower_bound(remaining.begin(), remaining.end(), next));
        current = next;
        if (current == first)
            break;
    }
    for (size_t id : path)
        hull->push_back(input[id]);
    for (const DrawerHullPoint& p : input)
        if (!drawerInsideOrOn(*hull, p.x, p.y)) {
            hull->clear();
            return false;
        }
    return true;
}

} // namespace

// ---- Shapes ---------------------------------------------------------------------------

void PolygonDrawer::setPoints(const std::vector<XY>& newPoints)
{
    points = newPoints;
}

void PolygonDrawer::setCircles(const Circles& newCircles)
{
    circles = newCircles;
}

void PolygonDrawer::setCircles(const Circles& newCircles, double radius)
{
    circles = newCircles;
    for (auto& c : circles)
        c.second = std::max(radius, 0.01);
}

void PolygonDrawer::setSegments(const Segments& newSegments, double width)
{
    segments = newSegments;
    widths.assign(segments.size(), std::max(width, 0.01));
}

void PolygonDrawer::setSegments(const Segments& newSegments, const std::vector<double>& newWidths,
                                double extra)
{
    segments = newSegments;
    widths = newWidths;
    if (widths.empty() && !segments.empty())
        widths.assign(segments.size(), 0.0);
    for (double& w : widths)
        w += std::max(extra, 0.01);
}

double PolygonDrawer::distance(const XY& p, const XY& q)
{
    return std::hypot(p.first - q.first, p.second - q.second);
}

bool PolygonDrawer::isInsideVector(const XY& p, const std::pair<XY, double>& circle)
{
    return distance(p, circle.first) <= circle.second;
}

double PolygonDrawer::length(const std::pair<XY, XY>& segment)
{
    return distance(segment.first, segment.second);
}

PolygonDrawer::XY PolygonDrawer::center(const std::pair<XY, XY>& segment)
{
    return {(segment.first.first + segment.second.first) / 2.0,
            (segment.first.second + segment.second.second) / 2.0};
}

void PolygonDrawer::fillCircle(const std::pair<XY, double>& circle, double step, long tag,
                               Grid* out, bool clear)
{
    if (clear)
        out->clear();
    const double r = circle.second;
    if (!(r > 0.01)) {
        out->push_back({circle.first, tag});
        return;
    }
    const double wanted = std::ceil(r * 6.2831853072 / step);
    // A non-positive or NaN step falls back on the fewest points.
    const int m = wanted >= 10.0 && wanted < 1e6 ? static_cast<int>(wanted) : 10;
    std::vector<double> ring;
    Util::circle(circle.first.first, circle.first.second, r, m, ring);
    for (size_t i = 0; i + 1 < ring.size(); i += 2)
        out->push_back({{ring[i], ring[i + 1]}, tag});
}

void PolygonDrawer::extendSegment(const std::pair<XY, XY>& segment, double width, long tag,
                                  Grid* out, bool clear)
{
    if (clear)
        out->clear();
    const double l = length(segment);
    const XY m = center(segment);
    const long outTag = -(tag + 1);
    if (!(l / 2.0 + width > 0.01)) {
        out->push_back({m, outTag});
        return;
    }
    XY d{segment.second.first - segment.first.first, segment.second.second - segment.first.second};
    if (l > 0.0) {
        d.first /= l;
        d.second /= l;
    }
    const XY e{-d.second, d.first};
    const double s = width + l / 2.0;
    out->push_back({{m.first + s * d.first, m.second + s * d.second}, outTag});
    out->push_back({{m.first - s * d.first, m.second - s * d.second}, outTag});
    out->push_back({{m.first + s * e.first, m.second + s * e.second}, outTag});
    out->push_back({{m.first - s * e.first, m.second - s * e.second}, outTag});
}

PolygonDrawer::Grid PolygonDrawer::createGrid(double step)
{
    Grid out;
    for (size_t i = 0; i < circles.size(); ++i)
        fillCircle(circles[i], step, static_cast<long>(i), &out, false);
    for (size_t j = 0; j < segments.size(); ++j)
        extendSegment(segments[j], j < widths.size() ? widths[j] : 0.0, static_cast<long>(j), &out,
                      false);
    for (size_t k = 0; k < points.size(); ++k)
        out.push_back({points[k], static_cast<long>(k) + kDrawerPointTagBase});
    return out;
}

// ---- Hulls -----------------------------------------------------------------------------

std::vector<long> PolygonDrawer::convexHull(const std::vector<XY>& cloud)
{
    // Points without finite coordinates take no part.
    std::vector<long> order;
    for (size_t i = 0; i < cloud.size(); ++i)
        if (std::isfinite(cloud[i].first) && std::isfinite(cloud[i].second))
            order.push_back(static_cast<long>(i));
    std::stable_sort(order.begin(), order.end(), [&cloud](long a, long b) {
        return cloud[static_cast<size_t>(a)] < cloud[static_cast<size_t>(b)];
    });
    // Repeated points: keep the last occurrence.
    std::vector<long> unique;
    for (long i : order) {
        if (!unique.empty() && cloud[static_cast<size_t>(unique.back())] == cloud[static_cast<size_t>(i)])
            unique.back() = i;
        else
            unique.push_back(i);
    }
    if (unique.empty())
        return {};
    if (unique.size() == 1)
        return {unique[0], unique[0]};
    auto at = [&cloud](long i) -> const XY& { return cloud[static_cast<size_t>(i)]; };
    std::vector<long> hull;
    for (long i : unique) {
        while (hull.size() >= 2 && drawerOrient(at(hull[hull.size() - 2]), at(hull.back()), at(i)) <= 0)
            hull.pop_back();
        hull.push_back(i);
    }
    const size_t lower = hull.size() + 1;
    for (auto it = unique.rbegin() + 1; it != unique.rend(); ++it) {
        while (hull.size() >= lower && drawerOrient(at(hull[hull.size() - 2]), at(hull.back()), at(*it)) <= 0)
            hull.pop_back();
        hull.push_back(*it);
    }
    // The ring ends with its start again.
    return hull;
}

void PolygonDrawer::decodeTags(const std::vector<long>& tags, std::vector<long>* ids, long kind,
                               std::vector<long>* kinds) const
{
    if (!ids)
        return;
    ids->clear();
    if (kinds)
        kinds->clear();
    const std::set<long> distinct(tags.begin(), tags.end());
    for (long tag : distinct) {
        long decodedKind = 0;
        long id = tag;
        if (tag < 0) {
            decodedKind = 1;
            id = -tag + kDrawerSegmentTagBase;
        } else if (tag >= kDrawerPointTagBase) {
            decodedKind = 2;
            id = tag - kDrawerPointTagBase;
        }
        if (decodedKind != kind)
            continue;
        ids->push_back(id);
        if (kinds)
            kinds->push_back(decodedKind);
    }
}

std::vector<PolygonDrawer::XY> PolygonDrawer::convexHull(double step, std::vector<long>* ids,
                                                         long kind, std::vector<long>* kinds)
{
    grid = createGrid(step);
    std::vector<XY> cloud;
    cloud.reserve(grid.size());
    for (const auto& g : grid)
        cloud.push_back(g.first);
    std::vector<XY> out;
    std::vector<long> tags;
    for (long h : convexHull(cloud)) {
        out.push_back(grid[static_cast<size_t>(h)].first);
        tags.push_back(grid[static_cast<size_t>(h)].second);
    }
    decodeTags(tags, ids, kind, kinds);
    return out;
}

std::vector<PolygonDrawer::XY> PolygonDrawer::concaveHull(double step, double ratio, long seed,
                                                          std::vector<long>* ids, long kind,
                                                          std::vector<long>* kinds)
{
    kel::crt::srand(static_cast<unsigned int>(seed));
    grid = createGrid(step);
    std::vector<DrawerHullPoint> input;
    input.reserve(grid.size());
    for (size_t i = 0; i < grid.size(); ++i)
        if (std::isfinite(grid[i].first.first) && std::isfinite(grid[i].first.second))
            input.push_back({grid[i].first.first, grid[i].first.second, static_cast<long>(i)});
    const long c = static_cast<long>(input.size());
    const double fraction = std::min(1.0, ratio);
    long k = std::max(3L, static_cast<long>((c - 1) * (std::isnan(fraction) ? 0.0 : fraction)));
    std::vector<DrawerHullPoint> hull;
    bool done = false;
    for (; k < c; ++k)
        if (drawerConcaveHull(input, static_cast<size_t>(k), &hull)) {
            done = true;
            break;
        }
    std::vector<XY> out;
    std::vector<long> tags;
    if (done)
        for (const DrawerHullPoint& p : hull) {
            out.emplace_back(p.x, p.y);
            tags.push_back(grid[static_cast<size_t>(p.number)].second);
        }
    decodeTags(tags, ids, kind, kinds);
    return out;
}

// ---- Circle segments ------------------------------------------------------------------

void PolygonDrawer::createCircleSegments(long i, long j)
{
    const auto& a = circles[static_cast<size_t>(i)];
    const auto& b = circles[static_cast<size_t>(j)];
    const double dx = a.first.first - b.first.first;
    const double dy = a.first.second - b.first.second;
    const double h = std::hypot(dx, dy);
    // Circles on one centre have no side direction; any unit normal serves.
    XY o{0.0, 1.0};
    if (h > 0.0)
        o = std::fabs(dy) > std::fabs(dx) ? XY{dy / h, -dx / h} : XY{-dy / h, dx / h};
    const double ri = a.second;
    const double rj = b.second;
    segments.push_back({{a.first.first + ri * o.first, a.first.second + ri * o.second},
                        {b.first.first + rj * o.first, b.first.second + rj * o.second}});
    widths.push_back(0.0);
    segments.push_back({{a.first.first - ri * o.first, a.first.second - ri * o.second},
                        {b.first.first - rj * o.first, b.first.second - rj * o.second}});
    widths.push_back(0.0);
}

void PolygonDrawer::createCircleSegments(long n)
{
    if (n <= 0 || circles.empty())
        return;
    const size_t count = circles.size();
    std::vector<std::set<long>> joined(count);
    std::set<std::pair<long, long>> pairs;
    std::vector<DrawerHullPoint> centres;
    std::vector<size_t> all(count);
    for (size_t i = 0; i < count; ++i) {
        centres.push_back({circles[i].first.first, circles[i].first.second, static_cast<long>(i)});
        all[i] = i;
    }
    for (size_t i = 0; i < count; ++i) {
        const auto nearest = drawerNearest(centres, all, centres[i].x, centres[i].y, 30);
        long counted = 0;
        for (size_t other : nearest) {
            if (counted >= n)
                break;
            if (other == i)
                continue;
            ++counted;
            const std::pair<long, long> key{static_cast<long>(std::min(i, other)),
                                            static_cast<long>(std::max(i, other))};
            if (pairs.count(key) || static_cast<long>(joined[other].size()) >= n)
                continue;
            pairs.insert(key);
            createCircleSegments(static_cast<long>(i), static_cast<long>(other));
            joined[i].insert(static_cast<long>(other));
            joined[other].insert(static_cast<long>(i));
        }
    }
}
