#include "intervals/Interval.h"

#include "geometry/GeometryEuclidean.h"

#include <algorithm>
#include <cctype>
#include <cmath>

void Interval::set(int32_t number, double from, const double fromPosition[3], double to,
                   const double toPosition[3], const std::string& hole, bool swap, double radius)
{
    index = number;
    fromDepth = from;
    toDepth = to;
    std::copy(fromPosition, fromPosition + 3, fromPos);
    std::copy(toPosition, toPosition + 3, toPos);
    holeName = hole;
    for (char& c : holeName)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    swapped = swap;
    radiusValue = radius;
}

void Interval::getIntervalPos(double from[3], double to[3]) const
{
    std::copy(fromPos, fromPos + 3, from);
    std::copy(toPos, toPos + 3, to);
}

void Interval::setIntervalPos(const double from[3], const double to[3])
{
    std::copy(from, from + 3, fromPos);
    std::copy(to, to + 3, toPos);
}

void Interval::getIntervalDepth(double* from, double* to) const
{
    *from = fromDepth;
    *to = toDepth;
}

void Interval::swap()
{
    std::swap(fromPos, toPos);
    swapped = !swapped;
}

void Interval::getIntervalCenter(double out[3]) const
{
    for (int k = 0; k < 3; ++k)
        out[k] = (fromPos[k] + toPos[k]) / 2.0;
}

void Interval::getMiddlePoint(double out[3]) const
{
    getIntervalCenter(out);
}

double Interval::length() const
{
    return std::hypot(toPos[0] - fromPos[0], toPos[1] - fromPos[1], toPos[2] - fromPos[2]);
}

bool Interval::equal(const Interval& other) const
{
    return std::equal(fromPos, fromPos + 3, other.fromPos) &&
           std::equal(toPos, toPos + 3, other.toPos);
}

double Interval::dist(const double p[3]) const
{
    double nearest[3];
    double d = 0.0;
    double t = 0.0;
    GeometryEuclidean::segment_point_near_3d(fromPos, toPos, p, nearest, &d, &t);
    return d;
}

double Interval::dist(const double p[3], const double q[3]) const
{
    return GeometryEuclidean::segments_dist_3d_A(fromPos, toPos, p, q);
}

double Interval::dist(const Interval& other) const
{
    return dist(other.fromPos, other.toPos);
}

double Interval::nearx(const double p[3]) const
{
    double nearest[3];
    double d = 0.0;
    double t = 0.0;
    GeometryEuclidean::segment_point_near_3d(fromPos, toPos, p, nearest, &d, &t);
    return t;
}

double Interval::nearx(const Interval& other) const
{
    return std::min(nearx(other.fromPos), nearx(other.toPos));
}

void Interval::getBox(double min[3], double max[3]) const
{
    for (int k = 0; k < 3; ++k) {
        min[k] = std::min(fromPos[k], toPos[k]);
        max[k] = std::max(fromPos[k], toPos[k]);
    }
}

double Interval::getBoxVolume() const
{
    double min[3];
    double max[3];
    getBox(min, max);
    return std::fabs(max[0] - min[0]) * std::fabs(max[1] - min[1]) * std::fabs(max[2] - min[2]);
}

double Interval::value(const double p[3]) const
{
    double min[3];
    double max[3];
    getBox(min, max);
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double c = p[k];
        if (min[k] <= c && c <= max[k])
            sum += std::min(c - min[k], max[k] - c);
        else
            sum -= std::min(std::fabs(c - min[k]), std::fabs(c - max[k]));
    }
    return sum / 3.0;
}

bool Interval::operator<(const Interval& other) const
{
    if (holeName != other.holeName)
        return holeName < other.holeName;
    if (fromDepth != other.fromDepth)
        return fromDepth < other.fromDepth;
    return toDepth < other.toDepth;
}
