#include "mesh/BMTrianglesSet.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSameWay = static_cast<double>(1e-6f);

} // namespace

BMTrianglesSet::BMTrianglesSet()
{
    clear();
}

void BMTrianglesSet::clear()
{
    triangles.clear();
    for (int k = 0; k < 3; ++k) {
        boxMin[k] = 1e61;
        boxMax[k] = -1e61;
    }
}

void BMTrianglesSet::addTriangle(const BMTriangle& triangle)
{
    triangles.push_back(triangle);
    for (int k = 0; k < 3; ++k)
        triangle.updateLimit(k, &boxMin[k], &boxMax[k], 1.0);
}

void BMTrianglesSet::findK(const double p[3], const double d[3], double* tMin, double* tMax) const
{
    *tMin = 1e60;
    *tMax = -1e60;
    for (int axis = 0; axis < 3; ++axis) {
        for (double plane : {boxMax[axis], boxMin[axis]}) {
            const double t = (plane - p[axis]) / d[axis];
            if (!std::isfinite(t))
                continue;
            *tMin = std::min(*tMin, t);
            *tMax = std::max(*tMax, t);
        }
    }
}

void BMTrianglesSet::crossV(const double p[3], const double d[3], std::vector<double>* distances,
                            double lowest, double highest, double tolerance) const
{
    distances->clear();
    if (triangles.empty())
        return;
    double tMin = 0.0;
    double tMax = 0.0;
    findK(p, d, &tMin, &tMax);
    const double a[3] = {p[0] + tMax * d[0], p[1] + tMax * d[1], p[2] + tMax * d[2]};
    const double b[3] = {p[0] + tMin * d[0], p[1] + tMin * d[1], p[2] + tMin * d[2]};
    for (const BMTriangle& t : triangles) {
        double q[3];
        if (!t.cross(a, b, q, tolerance))
            continue;
        double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        double dist = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
        if (dist != 0.0)
            for (double& c : u)
                c /= dist;
        for (int k = 0; k < 3; ++k)
            if (!(std::fabs(d[k] - u[k]) <= kSameWay)) {
                dist = -dist;
                break;
            }
        if (lowest <= dist && dist <= highest)
            distances->push_back(dist);
    }
    std::sort(distances->begin(), distances->end());
}

double BMTrianglesSet::crossS(const double a[3], const double b[3], std::vector<double>* distances,
                              double tolerance) const
{
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length != 0.0)
        for (double& c : d)
            c /= length;
    crossV(a, d, distances, 0.0, length, tolerance);
    return length;
}
