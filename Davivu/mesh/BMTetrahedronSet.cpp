#include "mesh/BMTetrahedronSet.h"

#include <algorithm>
#include <cmath>

bool BMTetrahedronSet::getTetrahedron(size_t index, BMTetrahedron* out) const
{
    if (index >= tetrahedra.size())
        return false;
    *out = tetrahedra[index];
    return true;
}

double BMTetrahedronSet::getVolume() const
{
    double volume = 0.0;
    for (const BMTetrahedron& t : tetrahedra)
        volume += t.getVolume();
    return volume;
}

bool BMTetrahedronSet::isInsideVector(const double point[3]) const
{
    return std::any_of(tetrahedra.begin(), tetrahedra.end(),
                       [point](const BMTetrahedron& t) { return t.isInsideVector(point); });
}

double BMTetrahedronSet::getSurfaceDistance(const double point[3]) const
{
    double m = 1e60;
    for (const BMTetrahedron& t : tetrahedra)
        m = std::min(m, std::fabs(t.getSurfaceDistance(point)));
    return isInsideVector(point) ? -m : m;
}
