#pragma once
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"
#include "MeshTestTools.h"

#include <array>
#include <cmath>
#include <vector>

// Closed solids for the slicing and repair tests, wound outward unless asked otherwise.
namespace slicersolids {

using Corner = std::array<double, 3>;
using Face = std::array<Corner, 3>;

// A sphere from an octahedron whose faces are cut into n x n triangles each
// (8 n^2 triangles), every grid point pushed out to the radius.
inline std::vector<Face> octaSphere(double radius, int n)
{
    std::vector<Face> out;
    for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
            for (int sz : {-1, 1}) {
                Corner a{double(sx), 0, 0}, b{0, double(sy), 0}, c{0, 0, double(sz)};
                if (sx * sy * sz < 0)
                    std::swap(b, c);
                auto at = [&](int i, int j) {
                    Corner p;
                    for (int k = 0; k < 3; ++k)
                        p[k] = a[k] + (b[k] - a[k]) * i / n + (c[k] - a[k]) * j / n;
                    const double len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
                    for (double& v : p)
                        v *= radius / len;
                    return p;
                };
                for (int i = 0; i < n; ++i) {
                    for (int j = 0; i + j < n; ++j) {
                        out.push_back({at(i, j), at(i + 1, j), at(i, j + 1)});
                        if (i + j + 1 < n)
                            out.push_back({at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                    }
                }
            }
        }
    }
    return out;
}

// The 12 triangles of an axis-aligned box; inward when `inward` is set.
inline std::vector<Face> boxFaces(const Corner& lo, const Corner& hi, bool inward = false)
{
    auto v = [&](int i) {
        return Corner{(i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]};
    };
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    std::vector<Face> out;
    for (const auto& q : quads) {
        Face f1{v(q[0]), v(q[1]), v(q[2])};
        Face f2{v(q[0]), v(q[2]), v(q[3])};
        if (inward) {
            std::swap(f1[1], f1[2]);
            std::swap(f2[1], f2[2]);
        }
        out.push_back(f1);
        out.push_back(f2);
    }
    return out;
}

inline BMMesh toMesh(const std::vector<Face>& faces)
{
    BMMesh mesh(0.1);
    std::vector<BMTriangle> list;
    for (const Face& f : faces) {
        BMTriangle t;
        t.setPoints(f[0].data(), f[1].data(), f[2].data());
        list.push_back(t);
    }
    mesh.addTriangles(list);
    return mesh;
}

// Signed volume by the divergence theorem; positive for outward faces.
inline double signedVolume(const std::vector<Face>& faces)
{
    return meshtest::volume(toMesh(faces));
}

} // namespace slicersolids
