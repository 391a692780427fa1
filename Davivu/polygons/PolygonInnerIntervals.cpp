#include "polygons/PolygonInnerIntervals.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "polygons/KelPolygon.h"

#include <cmath>

namespace {

struct InnerPlaneFrame {
    PolygonInnerIntervals::Vector3 c{};
    PolygonInnerIntervals::Vector3 u{};
    PolygonInnerIntervals::Vector3 v{};

    PolygonInnerIntervals::Vector2 planar(const PolygonInnerIntervals::Vector3& p) const
    {
        const double d[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
        return {u[0] * d[0] + u[1] * d[1] + u[2] * d[2], v[0] * d[0] + v[1] * d[1] + v[2] * d[2]};
    }
};

// Zero vectors for an outline of 2 vertices or fewer; zero u and v for a zero normal.
InnerPlaneFrame innerPlaneFrame(const KelPolygon& outline)
{
    InnerPlaneFrame frame;
    if (outline.size() <= 2)
        return frame;
    outline.getCentroid(&frame.c[0], &frame.c[1], &frame.c[2]);
    double n[3] = {0.0, 0.0, 0.0};
    outline.normal(&n[0], &n[1], &n[2]);
    double pq[3];
    double pr[3];
    if (GeometryEuclidean::plane_normal_basis_3d(frame.c.data(), n, pq, pr)) {
        frame.u = {pq[0], pq[1], pq[2]};
        frame.v = {pr[0], pr[1], pr[2]};
    }
    return frame;
}

double innerLength(const PolygonInnerIntervals::Vector3& a)
{
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

PolygonInnerIntervals::Vector3 innerUnit(PolygonInnerIntervals::Vector3 a)
{
    GeometryBasic::dvec_unit_nd(3, a.data());
    return a;
}

} // namespace

void PolygonInnerIntervals::create3DTree(KelPolygon& outline)
{
    std::vector<double> found;
    outline.findInscribedCircles3D(&found, 0.01);
    const InnerPlaneFrame frame = innerPlaneFrame(outline);

    const size_t first = circles.size();
    for (size_t i = 0; i + 4 <= found.size(); i += 4) {
        Circle c;
        c.center = {found[i], found[i + 1], found[i + 2]};
        c.radius = found[i + 3];
        c.index = static_cast<long>(circles.size());
        c.planar = frame.planar(c.center);
        circles.push_back(c);
    }

    for (size_t i = first; i < circles.size(); ++i)
        for (size_t j = i + 1; j < circles.size(); ++j) {
            std::vector<double> line = createLink(circles[i], circles[j]);
            if (touchLink(line).size() != 2)
                continue;
            std::vector<bool> inside = outline.isInside3D(line);
            bool allInside = inside.size() * 3 == line.size();
            for (bool b : inside)
                allInside = allInside && b;
            if (!allInside)
                continue;
            circles[i].links.push_back(static_cast<long>(j));
            circles[j].links.push_back(static_cast<long>(i));
        }

    const int32_t n = outline.size();
    for (int32_t j = 0; j < n; ++j) {
        Edge e;
        e.startIndex = j;
        e.endIndex = (j + 1) % n;
        outline.getControlPoint(e.startIndex, &e.start[0], &e.start[1], &e.start[2]);
        outline.getControlPoint(e.endIndex, &e.end[0], &e.end[1], &e.end[2]);
        e.startPlanar = frame.planar(e.start);
        e.endPlanar = frame.planar(e.end);
        edges.push_back(e);
    }

    for (size_t i = first; i < circles.size(); ++i) {
        Circle& leaf = circles[i];
        if (leaf.links.size() != 1)
            continue;
        const Circle& neighbour = circles[static_cast<size_t>(leaf.links[0])];
        leaf.direction = innerUnit({leaf.center[0] - neighbour.center[0],
                                    leaf.center[1] - neighbour.center[1],
                                    leaf.center[2] - neighbour.center[2]});
        double w[2] = {leaf.planar[0] - neighbour.planar[0], leaf.planar[1] - neighbour.planar[1]};
        const double length = std::hypot(w[0], w[1]);
        if (length != 0.0) {
            w[0] /= length;
            w[1] /= length;
        }
        const double rayEnd[2] = {leaf.planar[0] + 1000.0 * w[0], leaf.planar[1] + 1000.0 * w[1]};
        double nearest = 1e60;
        for (const Edge& e : edges) {
            int flag = 0;
            double cross[2] = {0.0, 0.0};
            GeometryEuclidean::segments_int_2d(leaf.planar.data(), rayEnd, e.startPlanar.data(),
                                               e.endPlanar.data(), &flag, cross);
            if (flag != 1)
                continue;
            const double d = std::hypot(cross[0] - leaf.planar[0], cross[1] - leaf.planar[1]);
            if (d < nearest) {
                nearest = d;
                leaf.exitEdge = e;
            }
        }
    }
}

std::vector<double> PolygonInnerIntervals::createLink(Circle& a, Circle& b)
{
    std::vector<double> out;
    out.reserve(300);
    for (double t = 0.0; t < 1.0; t += 0.01)
        for (int k = 0; k < 3; ++k)
            out.push_back(a.center[k] + t * (b.center[k] - a.center[k]));
    return out;
}

bool PolygonInnerIntervals::touchLink(Circle& circle, std::vector<double>& points)
{
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        const Vector3 d = {points[i] - circle.center[0], points[i + 1] - circle.center[1],
                           points[i + 2] - circle.center[2]};
        if (innerLength(d) < circle.radius)
            return true;
    }
    return false;
}

std::vector<long> PolygonInnerIntervals::touchLink(std::vector<double>& points)
{
    std::vector<long> out;
    for (size_t k = 0; k < circles.size(); ++k)
        if (touchLink(circles[k], points))
            out.push_back(static_cast<long>(k));
    return out;
}

PolygonInnerIntervals::Circle PolygonInnerIntervals::getExtremBestMatch(Circle& leaf)
{
    Circle best;
    double bestValue = -1e60;
    for (const Circle& c : circles) {
        if (c.links.size() != 1)
            continue;
        const double value = innerLength({c.direction[0] + leaf.direction[0],
                                          c.direction[1] + leaf.direction[1],
                                          c.direction[2] + leaf.direction[2]});
        if (value > bestValue) {
            bestValue = value;
            best = c;
        }
    }
    return best;
}

std::vector<std::pair<long, long>> PolygonInnerIntervals::getExtremMatchs(
    PolygonInnerIntervals& other)
{
    std::vector<std::pair<long, long>> out;
    for (Circle& leaf : circles) {
        if (leaf.links.size() != 1 || !leaf.exitEdge)
            continue;
        Circle match = other.getExtremBestMatch(leaf);
        if (match.index < 0 || !match.exitEdge)
            continue;
        const Edge& b = *match.exitEdge;
        const Edge& l = *leaf.exitEdge;
        const Vector3 dB = innerUnit({b.start[0] - b.end[0], b.start[1] - b.end[1],
                                      b.start[2] - b.end[2]});
        const Vector3 dL = innerUnit({l.start[0] - l.end[0], l.start[1] - l.end[1],
                                      l.start[2] - l.end[2]});
        if (innerLength({dB[0] + dL[0], dB[1] + dL[1], dB[2] + dL[2]}) > 1.0) {
            out.emplace_back(b.startIndex, l.startIndex);
            out.emplace_back(b.endIndex, l.endIndex);
        } else {
            out.emplace_back(b.startIndex, l.endIndex);
            out.emplace_back(b.endIndex, l.startIndex);
        }
    }
    return out;
}

std::vector<double> PolygonInnerIntervals::getLinks()
{
    std::vector<double> out;
    for (const Circle& c : circles)
        for (long k : c.links) {
            if (k >= c.index)
                continue;
            const Circle& other = circles[static_cast<size_t>(k)];
            out.insert(out.end(), c.center.begin(), c.center.end());
            out.insert(out.end(), other.center.begin(), other.center.end());
        }
    return out;
}

std::vector<double> PolygonInnerIntervals::getExtrems()
{
    std::vector<double> out;
    for (const Circle& c : circles) {
        if (c.links.size() != 1 || !c.exitEdge)
            continue;
        out.insert(out.end(), c.exitEdge->start.begin(), c.exitEdge->start.end());
        out.insert(out.end(), c.exitEdge->end.begin(), c.exitEdge->end.end());
    }
    return out;
}

bool PolygonInnerIntervals::isLinear()
{
    if (circles.empty())
        return false;
    int leaves = 0;
    for (const Circle& c : circles) {
        if (c.links.size() == 1)
            ++leaves;
        else if (c.links.size() != 2)
            return false;
    }
    return leaves == 2;
}
