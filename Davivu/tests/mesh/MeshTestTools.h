#pragma once
#include "mesh/BMMesh.h"

#include <array>
#include <cmath>
#include <map>
#include <tuple>

// Small checks shared by the mesh tests.
namespace meshtest {

inline void addQuad(BMMesh& mesh, const double a[3], const double b[3], const double c[3],
                    const double d[3])
{
    BMTriangle t;
    t.setPoints(a, b, c);
    mesh.addTriangle(t);
    t.setPoints(a, c, d);
    mesh.addTriangle(t);
}

// A box with outward normals, axis-aligned before it is turned by `degrees` about the
// z axis through the origin.
inline BMMesh box(double x0, double y0, double z0, double x1, double y1, double z1,
                  double degrees = 0.0)
{
    BMMesh mesh(0.1);
    double p[8][3] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                      {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const double angle = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (auto& q : p) {
        const double x = q[0];
        q[0] = c * x - s * q[1];
        q[1] = s * x + c * q[1];
    }
    addQuad(mesh, p[0], p[3], p[2], p[1]); // bottom
    addQuad(mesh, p[4], p[5], p[6], p[7]); // top
    addQuad(mesh, p[0], p[1], p[5], p[4]); // front
    addQuad(mesh, p[2], p[3], p[7], p[6]); // back
    addQuad(mesh, p[1], p[2], p[6], p[5]); // right
    addQuad(mesh, p[3], p[0], p[4], p[7]); // left
    return mesh;
}

// The signed volume enclosed; positive for outward normals.
inline double volume(const BMMesh& mesh)
{
    double sum = 0.0;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double a[3], b[3], c[3];
        t.getPoints(a, b, c);
        sum += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0])
               + a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return sum / 6.0;
}

using Key = std::array<long long, 3>;

inline Key weld(const double p[3], double tolerance)
{
    return {std::llround(p[0] / tolerance), std::llround(p[1] / tolerance),
            std::llround(p[2] / tolerance)};
}

struct EdgeReport {
    int badUndirected = 0; // edges not in exactly two triangles
    int badDirected = 0;   // directed edges met more than once or without their reverse
};

// Vertices are welded on a grid of the tolerance; triangles that collapse are skipped.
inline EdgeReport edges(const BMMesh& mesh, double tolerance = 1e-5)
{
    std::map<std::pair<Key, Key>, int> directed;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double c[3][3];
        t.getPoints(c[0], c[1], c[2]);
        const Key w[3] = {weld(c[0], tolerance), weld(c[1], tolerance), weld(c[2], tolerance)};
        if (w[0] == w[1] || w[1] == w[2] || w[0] == w[2]) {
            continue; // collapsed to a point or a line
        }
        for (int k = 0; k < 3; ++k) {
            ++directed[{w[k], w[(k + 1) % 3]}];
        }
    }
    EdgeReport report;
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        const int back = reverse == directed.end() ? 0 : reverse->second;
        if (count != 1 || back != 1) {
            ++report.badDirected;
        }
        if (count + back != 2) {
            ++report.badUndirected;
        }
    }
    return report;
}

} // namespace meshtest
