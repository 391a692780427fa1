#include "intervals/LinkedAssay.h"

#include <cmath>

void LinkedAssay::set(double newFrom, double newZFrom, double newTo, double newZTo, double newGrade,
                      double newCutOff)
{
    grade = newGrade;
    cutOff = newCutOff;
    if (newTo > newFrom) {
        from = newFrom;
        to = newTo;
        if (newZTo > newZFrom) {
            zFrom = newZFrom;
            zTo = newZTo;
        } else {
            zFrom = -newZFrom;
            zTo = -newZTo;
        }
    } else {
        from = newTo;
        to = newFrom;
        if (newZFrom > newZTo) {
            zFrom = newZTo;
            zTo = newZFrom;
        } else {
            zFrom = -newZTo;
            zTo = -newZFrom;
        }
    }
    length = to - from;
    lengthZ = std::fabs(zTo - zFrom);
}

double LinkedAssay::elevationAt(double depth) const
{
    if (to == from)
        return zFrom;
    return zFrom + (zTo - zFrom) * (depth - from) / (to - from);
}

void LinkedAssay::setFrom(double x)
{
    const double z = from != 0 ? x * zFrom / from : elevationAt(x);
    set(x, z, to, zTo, grade, cutOff);
}

void LinkedAssay::setTo(double x)
{
    const double z = to != 0 ? x * zTo / to : elevationAt(x);
    set(from, zFrom, x, z, grade, cutOff);
}

bool LinkedAssay::isIntersect(const LinkedAssay& b) const
{
    return (to > b.from && to <= b.to) || (b.from <= from && b.to > from) ||
           (b.to > from && to >= b.to) || (b.from >= from && to > b.from);
}

double LinkedAssay::distance(const LinkedAssay& b) const
{
    if (isIntersect(b))
        return 0;
    return b.to <= from ? from - b.to : b.from - to;
}

double LinkedAssay::distanceZ(const LinkedAssay& b) const
{
    if (isIntersect(b))
        return 0;
    return b.zTo <= zFrom ? zFrom - b.zTo : b.zFrom - zTo;
}

bool LinkedAssay::getAssayInside(double a, double b, bool whole, LinkedAssay& out) const
{
    out = *this;
    const bool fromInside = from >= a && from <= b;
    const bool toInside = to >= a && to <= b;
    if (!fromInside && !toInside)
        return false;
    if (whole)
        return true;
    if (fromInside && to >= b)
        out.setTo(b);
    if (toInside && from <= a)
        out.setFrom(a);
    return true;
}
