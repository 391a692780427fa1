#pragma once
// Small fixtures of vertical drill holes for the cell model tests.
#include "cellmodels/KelImplicitInterval.h"
#include "cellmodels/KelImplicitModel.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kel::test {

// A vertical hole collared at z = 0: the interval from..to (depths down the hole).
inline KelImplicitInterval verticalInterval(const std::string& hole, double x, double y, double from,
                                            double to)
{
    KelImplicitInterval i;
    i.holeName = hole;
    i.from = from;
    i.to = to;
    i.fromX = x;
    i.fromY = y;
    i.fromZ = -from;
    i.toX = x;
    i.toY = y;
    i.toZ = -to;
    return i;
}

// The whole hole, 0 to depth, as a hole segment.
inline KelImplicitInterval holeSegment(const std::string& hole, double x, double y, double depth)
{
    return verticalInterval(hole, x, y, 0.0, depth);
}

// Edges of a triangle soup keyed by their two rounded end points; closed when each is
// used by exactly two triangles.
inline bool isClosed(const BMMesh& mesh)
{
    using Point = std::array<long long, 3>;
    std::map<std::pair<Point, Point>, int> edges;
    std::vector<BMTriangle> triangles;
    mesh.getTriangles(triangles);
    for (const BMTriangle& t : triangles) {
        Point p[3];
        for (int k = 0; k < 3; ++k) {
            double x, y, z;
            t.getPoint(k, &x, &y, &z);
            p[k] = {std::llround(x * 1000), std::llround(y * 1000), std::llround(z * 1000)};
        }
        for (int k = 0; k < 3; ++k) {
            Point a = p[k];
            Point b = p[(k + 1) % 3];
            if (b < a)
                std::swap(a, b);
            ++edges[{a, b}];
        }
    }
    if (edges.empty())
        return false;
    for (const auto& e : edges)
        if (e.second != 2)
            return false;
    return true;
}

} // namespace kel::test
