#include "objects/ZRMP_POINT3D.h"

#include <cmath>

void ZRMP_POINT3D::toTab(double p[3]) const
{
    p[0] = x;
    p[1] = y;
    p[2] = z;
}

void ZRMP_POINT3D::fromTab(const double p[3])
{
    x = p[0];
    y = p[1];
    z = p[2];
}

void ZRMP_POINT3D::pushTo(std::vector<double>& list) const
{
    list.push_back(x);
    list.push_back(y);
    list.push_back(z);
}

double ZRMP_POINT3D::distance(const ZRMP_POINT3D& other) const
{
    return distance(other.x, other.y, other.z);
}

double ZRMP_POINT3D::distance(double px, double py, double pz) const
{
    return std::sqrt((px - x) * (px - x) + (py - y) * (py - y) + (pz - z) * (pz - z));
}

double ZRMP_POINT3D::distance(const double p[3]) const { return distance(p[0], p[1], p[2]); }

double ZRMP_POINT3D::distance(const std::tuple<double, double, double>& p) const
{
    return distance(std::get<0>(p), std::get<1>(p), std::get<2>(p));
}

bool ZRMP_POINT3D::operator<(const ZRMP_POINT3D& other) const
{
    if (x != other.x)
        return x > other.x;
    if (y != other.y)
        return y > other.y;
    return z > other.z;
}

bool ZRMP_POINT3D::operator==(const ZRMP_POINT3D& other) const
{
    return x == other.x && y == other.y && z == other.z;
}
