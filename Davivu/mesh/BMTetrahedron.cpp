#include "mesh/BMTetrahedron.h"

#include <algorithm>

void BMTetrahedron::setPoints(const double points[12], bool haveSurface)
{
    std::copy(points, points + 12, corners);
    surface = haveSurface;
}

void BMTetrahedron::setPoint(int corner, const double p[3])
{
    std::copy(p, p + 3, corners + 3 * corner);
}

void BMTetrahedron::getPoint(int corner, double p[3]) const
{
    std::copy(corners + 3 * corner, corners + 3 * corner + 3, p);
}
