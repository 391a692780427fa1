#include "mesh/BMTetrahedron.h"

#include "geometry/GeometryVolumes.h"
#include "mesh/BMTriangle.h"

#include <memory>

namespace {

constexpr int faceCorners[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};

} // namespace

BMTetrahedron::BMTetrahedron() : corners{}, surface(false)
{
}

void BMTetrahedron::setPoints(const double points[12], bool haveSurface)
{
    for (int i = 0; i < 12; ++i)
        corners[i] = points[i];
    surface = haveSurface;
}

void BMTetrahedron::setPoint(int index, const double p[3])
{
    if (index < 0 || index > 3)
        return;
    for (int k = 0; k < 3; ++k)
        corners[3 * index + k] = p[k];
}

void BMTetrahedron::getPoint(int index, double p[3]) const
{
    if (index < 0 || index > 3)
        return;
    for (int k = 0; k < 3; ++k)
        p[k] = corners[3 * index + k];
}

void BMTetrahedron::getFace(int face, int* a, int* b, int* c) const
{
    if (face < 0 || face > 3)
        return;
    *a = faceCorners[face][0];
    *b = faceCorners[face][1];
    *c = faceCorners[face][2];
}

void BMTetrahedron::getTriangle(int face, double p[3], double q[3], double r[3]) const
{
    int a = 0;
    int b = 0;
    int c = 0;
    getFace(face, &a, &b, &c);
    getPoint(a, p);
    getPoint(b, q);
    getPoint(c, r);
}

double BMTetrahedron::getVolume() const
{
    return GeometryVolumes::tetrahedron_volume_3d(corners);
}

bool BMTetrahedron::isInsideVector(const double point[3]) const
{
    // Coplanar corners have no barycentric coordinates; the solver would report them.
    if (getVolume() == 0.0)
        return false;
    std::unique_ptr<double[]> c(GeometryVolumes::tetrahedron_barycentric_3d(corners, point));
    if (!c)
        return false;
    return c[0] >= 0.0 && c[1] >= 0.0 && c[2] >= 0.0 && c[3] >= 0.0;
}

double BMTetrahedron::getSurfaceDistance(const double point[3]) const
{
    BMTriangle face;
    face.setPoints(corners);
    const double e = face.distance(point);
    return isInsideVector(point) ? -e : e;
}
