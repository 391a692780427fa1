#include "mesh/MarchingPolyLine.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTouchDistance = 0.1;

void polyPoint(const MarchingPolyLine::Point& p, double out[3])
{
    for (size_t k = 0; k < 3; ++k)
        out[k] = k < p.size() ? p[k] : 0.0;
}

} // namespace

void MarchingPolyLine::Polyline::set(const std::vector<Point>& values, const std::string& label)
{
    name = label;
    points = values;
    if (points.size() > 1) {
        polyPoint(points.front(), first);
        polyPoint(points.back(), last);
    }
}

bool MarchingPolyLine::Polyline::getPoint(int32_t index, double* x, double* y, double* z) const
{
    if (index < 0 || index >= size())
        return false;
    convert(points[static_cast<size_t>(index)], x, y, z);
    return true;
}

void MarchingPolyLine::Polyline::setPoint(int32_t index, const Point& point)
{
    if (index >= 0 && index < size())
        points[static_cast<size_t>(index)] = point;
}

void MarchingPolyLine::Polyline::getExtremities(double a[3], double b[3]) const
{
    std::copy(first, first + 3, a);
    std::copy(last, last + 3, b);
}

void MarchingPolyLine::Polyline::convert(const Point& point, double* x, double* y, double* z)
{
    double p[3];
    polyPoint(point, p);
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

MarchingPolyLine::Point MarchingPolyLine::Polyline::convert(double x, double y, double z)
{
    return {x, y, z};
}

double MarchingPolyLine::Polyline::distance(const double point[3], int32_t* segment) const
{
    double best = 1e60;
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        double a[3], b[3], near[3];
        polyPoint(points[s], a);
        polyPoint(points[s + 1], b);
        double d = 0.0;
        double t = 0.0;
        GeometryEuclidean::segment_point_near_3d(a, b, point, near, &d, &t);
        if (d < best) {
            best = d;
            if (segment)
                *segment = static_cast<int32_t>(s);
        }
    }
    return best;
}

MarchingPolyLine::Polyline::Near MarchingPolyLine::Polyline::findCloser(const double point[3],
                                                                        size_t a) const
{
    std::vector<Near> entries;
    for (size_t s = 0; s + 1 < points.size(); ++s) {
        double p[3], q[3];
        polyPoint(points[s], p);
        polyPoint(points[s + 1], q);
        Near e;
        e.segment = static_cast<int32_t>(s);
        GeometryEuclidean::segment_point_near_3d(p, q, point, e.point, &e.distance, &e.parameter);
        entries.push_back(e);
    }
    if (entries.empty())
        return {};
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Near& x, const Near& y) { return x.distance < y.distance; });
    return entries[a < entries.size() ? a : 0];
}

bool MarchingPolyLine::Polyline::touch(const double point[3]) const
{
    return points.size() >= 2 && distance(point, nullptr) < kTouchDistance;
}

int32_t MarchingPolyLine::Polyline::touch(const Polyline& other) const
{
    for (size_t v = 0; v < points.size(); ++v) {
        double p[3];
        polyPoint(points[v], p);
        if (other.touch(p))
            return static_cast<int32_t>(v);
    }
    return -1;
}

bool MarchingPolyLine::Polyline::operator==(const Polyline& other) const
{
    return std::equal(first, first + 3, other.first);
}

void MarchingPolyLine::addPolyLine(const std::vector<Point>& points, const std::string& name)
{
    Polyline line;
    line.set(points, name);
    if (name == "cross") {
        cross.push_back(line);
        return;
    }
    mains.push_back(line);
    if (x0 < -1e30 && !points.empty()) {
        double p[3];
        polyPoint(points.front(), p);
        x0 = p[0];
        y0 = p[1];
        z0 = p[2];
    }
}

void MarchingPolyLine::clear()
{
    x0 = -1e60;
    y0 = -1e60;
    z0 = -1e60;
    mains.clear();
}

void MarchingPolyLine::createGuides()
{
    // Every vertex touching main polyline k is tagged k (the last k when it touches
    // several), so a cross polyline lying on one main polyline tags both its ends.
    for (Polyline& c : cross) {
        for (size_t k = 0; k < mains.size(); ++k) {
            for (int32_t v = 0; v < c.size(); ++v) {
                double p[3];
                c.getPoint(v, &p[0], &p[1], &p[2]);
                if (!mains[k].touch(p))
                    continue;
                Point q = c.getPoint(v);
                q.resize(4, 0.0);
                q[3] = static_cast<double>(k);
                c.setPoint(v, q);
            }
        }
    }
}

int32_t MarchingPolyLine::findLimits(const double point[3], Polyline* a, Polyline* b) const
{
    size_t ia = 0;
    size_t ib = 0;
    const int32_t r = limitIndices(point, &ia, &ib);
    if (r > 0) {
        *a = mains[ia];
        *b = mains[ib];
    }
    return r;
}

int32_t MarchingPolyLine::limitIndices(const double point[3], size_t* a, size_t* b) const
{
    if (cross.empty())
        return 0;
    double best = 1e6;
    size_t chosen = 0;
    int32_t segment = 0;
    for (size_t c = 0; c < cross.size(); ++c) {
        int32_t s = 0;
        const double d = cross[c].distance(point, &s);
        if (d < best) {
            best = d;
            chosen = c;
            segment = s;
        }
    }
    const Polyline& line = cross[chosen];
    if (line.size() < 2)
        return 0;
    const Point p = line.getPoint(segment);
    const Point q = line.getPoint(segment + 1);
    if (p.size() < 4 || q.size() < 4)
        return 0;
    const auto tagA = static_cast<int64_t>(p[3]);
    const auto tagB = static_cast<int64_t>(q[3]);
    const auto count = static_cast<int64_t>(mains.size());
    if (tagA < 0 || tagA >= count || tagB < 0 || tagB >= count)
        return 0;
    *a = static_cast<size_t>(tagA);
    *b = static_cast<size_t>(tagB);
    return tagA == tagB ? 1 : 2;
}

double MarchingPolyLine::triangleDistance(const double p0[3], const double p1[3],
                                          const double p2[3], const double point[3])
{
    double f[3] = {point[0], point[1], point[2]};
    GeometryEuclidean::plane_exp_pro3(p0, p1, p2, 1, point, f);
    const double h = GeometryEuclidean::plane_exp_point_dist_3d(p0, p1, p2, point);
    const double t[9] = {p0[0], p0[1], p0[2], p1[0], p1[1], p1[2], p2[0], p2[1], p2[2]};
    const double e = GeometryShapes::triangle_point_dist_3d(t, point);
    // A point on the plane (or a flat triangle) has no line through it and its
    // projection; the distance to the triangle answers then.
    if (std::isnan(h) || !(h > 0.0))
        return e;
    bool inside = false;
    double crossing[3];
    GeometryShapes::triangle_contains_line_exp_3d(t, point, f, &inside, crossing);
    return inside ? h : e;
}

double MarchingPolyLine::distPoly(const Polyline& a, const Polyline& b, const double point[3])
{
    if (a.size() < 2 || b.size() < 2)
        return 1e60;
    const auto na = a.findCloser(point, 0);
    const auto nb = b.findCloser(point, 0);
    double a0[3], a1[3], b0[3], b1[3];
    Polyline::convert(a.getPoint(na.segment), &a0[0], &a0[1], &a0[2]);
    Polyline::convert(a.getPoint(na.segment + 1), &a1[0], &a1[1], &a1[2]);
    Polyline::convert(b.getPoint(nb.segment), &b0[0], &b0[1], &b0[2]);
    Polyline::convert(b.getPoint(nb.segment + 1), &b1[0], &b1[1], &b1[2]);
    const double* quads[2][4] = {{a0, na.point, nb.point, b0}, {na.point, a1, b1, nb.point}};
    const int triples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    double best = 1e60;
    for (const auto& q : quads)
        for (const auto& t : triples)
            best = std::min(best, triangleDistance(q[t[0]], q[t[1]], q[t[2]], point));
    return best;
}

double MarchingPolyLine::value(double x, double y, double z) const
{
    const double p[3] = {x, y, z};
    size_t a = 0;
    size_t b = 0;
    const int32_t r = limitIndices(p, &a, &b);
    if (r == 2)
        return distPoly(mains[a], mains[b], p) - radius;
    if (r == 1)
        return mains[a].distance(p, nullptr) - radius;
    return 1e60;
}

void MarchingPolyLine::isopoint(double* x, double* y, double* z) const
{
    *x = x0;
    *y = y0;
    *z = z0;
    if (mains.empty() || mains.front().size() < 2)
        return;
    double p[3];
    double l[3];
    mains.front().getExtremities(p, l);
    double d[3] = {l[0] - p[0], l[1] - p[1], l[2] - p[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length != 0.0)
        for (double& c : d)
            c /= length;
    // The bracket must reach outside: along the chord of a long polyline the surface
    // lies beyond 100 radii, so the search length grows until its far end is outside.
    double reach = radius;
    for (int grow = 0; grow < 60 && std::isfinite(reach) && reach > 0.0; ++grow) {
        double q[3];
        pointAt(p, d, 100.0 * reach, &q[0], &q[1], &q[2]);
        if (value(q[0], q[1], q[2]) >= 0.0)
            break;
        reach *= 2.0;
    }
    findIsopoint(p, d, reach, x, y, z);
}

void MarchingPolyLine::makeMesh(double cell, double tubeRadius, BMMesh* mesh)
{
    radius = tubeRadius;
    if (!mesh || !(cell > 0.0) || !std::isfinite(cell) || !(tubeRadius > 0.0) ||
        !std::isfinite(tubeRadius) || mains.empty() || !std::isfinite(x0) ||
        !std::isfinite(y0) || !std::isfinite(z0))
        return;
    createGuides();
    std::set<MarchingBlock> blocks;
    getBlocks(cell, x0, y0, z0, &blocks);
    fillInside(cell, x0, y0, z0, &blocks);
    meshBlocks(blocks, *this, mesh);
}
