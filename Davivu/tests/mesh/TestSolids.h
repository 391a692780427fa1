#pragma once
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"

#include <cmath>
#include <numbers>
#include <vector>

// Closed test solids built as triangle soups, faces wound outward.
namespace meshshapes {

inline BMTriangle triangle(const double a[3], const double b[3], const double c[3])
{
    BMTriangle t;
    t.setPoints(a, b, c);
    return t;
}

// The 12 triangles of the box [lo, hi]; `skip` leaves one triangle out.
inline std::vector<BMTriangle> box(const double lo[3], const double hi[3], int skip = -1)
{
    double v[8][3];
    for (int i = 0; i < 8; ++i) {
        v[i][0] = (i & 1) ? hi[0] : lo[0];
        v[i][1] = (i & 2) ? hi[1] : lo[1];
        v[i][2] = (i & 4) ? hi[2] : lo[2];
    }
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<BMTriangle> out;
    int n = 0;
    for (const auto& f : faces) {
        if (n++ != skip)
            out.push_back(triangle(v[f[0]], v[f[1]], v[f[2]]));
        if (n++ != skip)
            out.push_back(triangle(v[f[0]], v[f[2]], v[f[3]]));
    }
    return out;
}

inline std::vector<BMTriangle> unitCube(int skip = -1)
{
    const double lo[3] = {0, 0, 0};
    const double hi[3] = {1, 1, 1};
    return box(lo, hi, skip);
}

// A UV sphere of `rings` latitude bands and `sectors` longitude bands.
inline std::vector<BMTriangle> sphere(const double c[3], double r, int rings, int sectors)
{
    auto at = [&](int i, int j, double p[3]) {
        const double theta = std::numbers::pi * i / rings;
        const double phi = 2.0 * std::numbers::pi * (j % sectors) / sectors;
        p[0] = c[0] + r * std::sin(theta) * std::cos(phi);
        p[1] = c[1] + r * std::sin(theta) * std::sin(phi);
        p[2] = c[2] + r * std::cos(theta);
        if (i == 0 || i == rings) {
            p[0] = c[0];
            p[1] = c[1];
        }
    };
    std::vector<BMTriangle> out;
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j < sectors; ++j) {
            double a[3], b[3], d[3], e[3];
            at(i, j, a);
            at(i + 1, j, b);
            at(i + 1, j + 1, d);
            at(i, j + 1, e);
            if (i != 0)
                out.push_back(triangle(a, b, e));
            if (i != rings - 1)
                out.push_back(triangle(b, d, e));
        }
    }
    return out;
}

// The volume enclosed by a closed, outward-wound triangle soup.
inline double volume(const std::vector<BMTriangle>& triangles)
{
    double v = 0.0;
    for (const BMTriangle& t : triangles) {
        const double* p = t.data();
        v += (p[0] * (p[4] * p[8] - p[5] * p[7]) - p[1] * (p[3] * p[8] - p[5] * p[6]) +
              p[2] * (p[3] * p[7] - p[4] * p[6])) /
             6.0;
    }
    return v;
}

inline BMMesh mesh(const std::vector<BMTriangle>& triangles)
{
    BMMesh m(0.1);
    for (const BMTriangle& t : triangles)
        m.addTriangle(t);
    return m;
}

} // namespace meshshapes
