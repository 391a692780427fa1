#include "geometry/PlaneLineHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double parallelTolerance = 1e-15;

double signedValue(const double plane[4], const double p[3])
{
    return plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3];
}

double denominator(const double plane[4], const double p1[3], const double p2[3])
{
    return plane[0] * (p2[0] - p1[0]) + plane[1] * (p2[1] - p1[1]) + plane[2] * (p2[2] - p1[2]);
}

bool insideBox(const double q[3], const double p1[3], const double p2[3])
{
    for (int i = 0; i < 3; ++i)
        if (q[i] < std::min(p1[i], p2[i]) || q[i] > std::max(p1[i], p2[i]))
            return false;
    return true;
}

} // namespace

extern "C" double Distance(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

extern "C" int DistPtLine(double px, double py, double pz, double ax, double ay, double az,
                          double bx, double by, double bz, double* dist, double* fx, double* fy,
                          double* fz)
{
    const double u[3] = {px - ax, py - ay, pz - az};
    const double v[3] = {bx - ax, by - ay, bz - az};
    const double lu = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    const double cosTheta = (v[0] * u[0] + v[1] * u[1] + v[2] * u[2]) / (lv * lu);
    const double theta = std::acos(cosTheta);
    *dist = std::fabs(std::sin(theta) * lu);
    const double t = cosTheta * lu / lv;
    *fx = ax + t * v[0];
    *fy = ay + t * v[1];
    *fz = az + t * v[2];
    // Just below pi / 2: a foot at A itself counts as lying before A.
    constexpr double rightAngle = 1.570796;
    if (theta > rightAngle || theta < -rightAngle)
        return 1;
    if (cosTheta * lu > lv)
        return 2;
    return 0;
}

extern "C" int FindPlaneIntersection(const double plane1[4], const double plane2[4],
                                     double direction[3], double point[3])
{
    constexpr double small = 1e-8;
    const double a1 = plane1[0], b1 = plane1[1], c1 = plane1[2], d1 = plane1[3];
    const double a2 = plane2[0], b2 = plane2[1], c2 = plane2[2], d2 = plane2[3];
    const double dx = b1 * c2 - c1 * b2;
    const double dy = c1 * a2 - a1 * c2;
    const double dz = a1 * b2 - a2 * b1;
    double x;
    double y;
    double z;
    if (std::fabs(dz) >= std::fabs(dy) && std::fabs(dz) >= std::fabs(dx) && std::fabs(dz) > small) {
        z = 0.0;
        x = (d2 * b1 - d1 * b2) / dz;
        y = (d1 * a2 - d2 * a1) / dz;
    } else if (std::fabs(dy) >= std::fabs(dx) && std::fabs(dy) > small) {
        const double q = a1 * c2 - a2 * c1;
        y = 0.0;
        x = (d2 * c1 - d1 * c2) / q;
        z = (d1 * a2 - d2 * a1) / q;
    } else if (std::fabs(dx) > small) {
        x = 0.0;
        y = (d2 * c1 - d1 * c2) / dx;
        z = (d1 * b2 - d2 * b1) / dx;
    } else {
        return 0;
    }
    const double length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-10);
    direction[0] = dx / length;
    direction[1] = dy / length;
    direction[2] = dz / length;
    point[0] = x;
    point[1] = y;
    point[2] = z;
    return 1;
}

extern "C" int FindPlaneLineIntersection(const double plane[4], const double p1[3],
                                         const double p2[3], double out[3])
{
    const double den = denominator(plane, p1, p2);
    if (std::fabs(den) <= parallelTolerance)
        return 0;
    const double t = -signedValue(plane, p1) / den;
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = p1[i] + t * (p2[i] - p1[i]);
    if (!insideBox(q, p1, p2))
        return 0;
    std::copy(q, q + 3, out);
    return 1;
}

extern "C" int Duplicate_Points(const double p[3], const double q[3], double tol)
{
    return std::fabs(p[0] - q[0]) < tol && std::fabs(p[1] - q[1]) < tol &&
                   std::fabs(p[2] - q[2]) < tol
               ? 1
               : 0;
}

int FindPlaneSegmentIntersection(const double p1[3], const double p2[3], const double plane[4],
                                 double out1[3], double out2[3])
{
    const double den = denominator(plane, p1, p2);
    const double num = signedValue(plane, p1);
    if (std::fabs(den) <= parallelTolerance) {
        if (std::fabs(num) <= parallelTolerance &&
            std::fabs(signedValue(plane, p2)) <= parallelTolerance) {
            std::copy(p1, p1 + 3, out1);
            std::copy(p2, p2 + 3, out2);
            return 2;
        }
        return 0;
    }
    const double t = -num / den;
    for (int i = 0; i < 3; ++i)
        out1[i] = p1[i] + t * (p2[i] - p1[i]);
    return insideBox(out1, p1, p2) ? 1 : 0;
}
