#include "mesh/BMSegment.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"

#include <cmath>

namespace {

bool usable(double divisor)
{
    const double a = std::fabs(divisor);
    return a >= 1e-10 && a <= 1e10;
}

} // namespace

BMSegment::BMSegment() : head{0.0, 0.0, 0.0}, tail{0.0, 0.0, 0.0}, direction{0.0, 0.0, 0.0}, segmentLength(0.0)
{
}

BMSegment::BMSegment(const double h[3], const double t[3]) : BMSegment()
{
    set(h, t);
}

void BMSegment::set(const double h[3], const double t[3])
{
    for (int k = 0; k < 3; ++k) {
        head[k] = h[k];
        tail[k] = t[k];
        direction[k] = t[k] - h[k];
    }
    segmentLength = GeometryBasic::dvec_length(3, direction);
    GeometryBasic::dvec_unit_nd(3, direction);
}

void BMSegment::clear()
{
    for (int k = 0; k < 3; ++k)
        head[k] = tail[k] = 0.0;
}

void BMSegment::getCenter(double out[3]) const
{
    for (int k = 0; k < 3; ++k)
        out[k] = (head[k] + tail[k]) / 2.0;
}

void BMSegment::getExtend(double out[3], double d) const
{
    double u[3];
    computeUnitVector(tail, head, u);
    pointVector(tail, u, d, out);
}

void BMSegment::reverse()
{
    for (int k = 0; k < 3; ++k) {
        std::swap(head[k], tail[k]);
        direction[k] = -direction[k];
    }
}

double BMSegment::distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double BMSegment::distance(const BMSegment& other) const
{
    return GeometryEuclidean::segments_dist_3d_A<double>(head, tail, other.head, other.tail);
}

double BMSegment::distanceLine(const double point[3]) const
{
    double nearest[3];
    return GeometryEuclidean::line_exp_point_near_3d<double>(head, tail, point, nearest);
}

bool BMSegment::intersect(const double point[3], double tolerance) const
{
    if (!(distanceLine(point) < tolerance))
        return false;
    const double dh = distance(point, head);
    const double dt = distance(point, tail);
    return dh > tolerance && dh < segmentLength && dt > tolerance && dt < segmentLength;
}

bool BMSegment::intersect(const BMSegment& other, double tolerance, double out[3], double* t,
                          double* s) const
{
    if (!solveIntersect(head, direction, other.head, other.direction, t, s)) {
        *t = *s = -1.0;
        return false;
    }
    if (!(*t > 0.0 && *t < segmentLength && *s > 0.0 && *s < other.segmentLength)) {
        *t = *s = -1.0;
        return false;
    }
    double p[3];
    double q[3];
    pointVector(head, direction, *t, p);
    pointVector(other.head, other.direction, *s, q);
    if (!(distance(p, q) < tolerance))
        return false;
    for (int k = 0; k < 3; ++k)
        out[k] = p[k];
    *t /= segmentLength;
    *s /= other.segmentLength;
    return true;
}

bool BMSegment::solveIntersect(const double p1[3], const double d1[3], const double p2[3],
                               const double d2[3], int i, int j, double* t, double* s)
{
    const double den = d1[j] * d2[i] - d1[i] * d2[j];
    if (!usable(den))
        return false;
    const double sv = (d1[i] * (p2[j] - p1[j]) - d1[j] * (p2[i] - p1[i])) / den;
    const double den2 = d1[j] * d1[i];
    if (!usable(den2))
        return false;
    *s = sv;
    *t = d1[j] * (sv * d2[i] + p2[i] - p1[i]) / den2;
    return true;
}

bool BMSegment::solveIntersect(const double p1[3], const double d1[3], const double p2[3],
                               const double d2[3], double* t, double* s)
{
    return solveIntersect(p1, d1, p2, d2, 0, 1, t, s) || solveIntersect(p1, d1, p2, d2, 0, 2, t, s) ||
           solveIntersect(p1, d1, p2, d2, 1, 2, t, s);
}

void BMSegment::computeUnitVector(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = a[k] - b[k];
    GeometryBasic::dvec_unit_nd(3, out);
}

void BMSegment::pointVector(const double p[3], const double d[3], double t, double out[3])
{
    for (int k = 0; k < 3; ++k)
        out[k] = p[k] + t * d[k];
}
