#include "polygons/EarClipper.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

void EarClipper::addVertex(double x, double y)
{
    vertices.push_back({x, y, size()});
}

double EarClipper::cornerAngle(const Vertex& p, const Vertex& c, const Vertex& q) const
{
    const double dot = (p.x - c.x) * (q.x - c.x) + (p.y - c.y) * (q.y - c.y);
    const double cross = (p.x - c.x) * (q.y - c.y) - (q.x - c.x) * (p.y - c.y);
    double angle = 0.0;
    if (dot != 0.0 || cross != 0.0) {
        angle = std::atan2(cross, dot) * 180.0 / M_PI;
        if (angle < 0.0) {
            angle += 360.0;
        }
    }
    return angle - 180.0;
}

bool EarClipper::hasVertexInside(const Vertex& p, const Vertex& c, const Vertex& q) const
{
    const double t[6] = {p.x, p.y, c.x, c.y, q.x, q.y};
    for (const Vertex& v : vertices) {
        if (v.id == p.id || v.id == c.id || v.id == q.id) {
            continue;
        }
        if ((v.x == p.x && v.y == p.y) || (v.x == c.x && v.y == c.y) || (v.x == q.x && v.y == q.y)) {
            continue;
        }
        const double point[2] = {v.x, v.y};
        std::unique_ptr<double[]> b(GeometryShapes::triangle_barycentric_2d(t, point));
        if (b && b[0] >= 0.0 && b[1] >= 0.0 && b[2] >= 0.0) {
            return true;
        }
    }
    return false;
}

bool EarClipper::diagonalCrosses(const Vertex& from, const Vertex& to) const
{
    const size_t n = vertices.size();
    const double a[2] = {from.x, from.y};
    const double b[2] = {to.x, to.y};
    for (size_t i = 0; i < n; ++i) {
        const Vertex& t = vertices[i];
        const Vertex& u = vertices[(i + 1) % n];
        if (t.id == from.id || t.id == to.id || u.id == from.id || u.id == to.id) {
            continue;
        }
        const double c[2] = {t.x, t.y};
        const double d[2] = {u.x, u.y};
        int flag = 0;
        double p[2] = {0.0, 0.0};
        GeometryEuclidean::lines_exp_int_2d(a, b, c, d, &flag, p);
        if (flag != 1) {
            continue;
        }
        double u1[2];
        double u2[2];
        GeometryEuclidean::segment_contains_point_2d(a, b, p, u1);
        GeometryEuclidean::segment_contains_point_2d(c, d, p, u2);
        if (u1[0] >= 0.0 && u1[0] <= 1.0 && u1[1] <= 0.001 && u2[0] >= 0.0 && u2[0] <= 1.0
            && u2[1] <= 0.001) {
            return true;
        }
    }
    return false;
}

void EarClipper::clipEar(std::vector<int32_t>* indices)
{
    const size_t n = vertices.size();
    if (n < 3) {
        return;
    }
    for (size_t c = 1; c < n; ++c) {
        const Vertex& p = vertices[c - 1];
        const Vertex& v = vertices[c];
        const Vertex& q = vertices[(c + 1) % n];
        if (cornerAngle(p, v, q) > 0.0 && !diagonalCrosses(p, q) && !hasVertexInside(p, v, q)) {
            indices->insert(indices->end(), {p.id, v.id, q.id});
            if (n == 3) {
                vertices.clear();
            } else {
                vertices.erase(vertices.begin() + static_cast<std::ptrdiff_t>(c));
            }
            return;
        }
        if (n == 3) {
            vertices.clear();
            return;
        }
    }
}

std::vector<int32_t> EarClipper::triangulate()
{
    std::vector<double> xy;
    for (const Vertex& v : vertices) {
        xy.push_back(v.x);
        xy.push_back(v.y);
    }
    if (!vertices.empty() && GeometryShapes::polygon_area_2d(size(), xy.data()) < 0.0) {
        std::reverse(vertices.begin(), vertices.end());
    }
    std::vector<int32_t> indices;
    bool appended = true;
    while (vertices.size() > 2 && appended) {
        const size_t before = indices.size();
        clipEar(&indices);
        appended = indices.size() > before;
    }
    return indices;
}
