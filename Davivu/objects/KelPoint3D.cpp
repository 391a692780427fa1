#include "objects/KelPoint3D.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "kelplat/CrtRand.h"

#include <cmath>
#include <ctime>

namespace {

constexpr double degreesToRadians = 3.14159265359 / 180.0;

// -1, 0 or +1 with every number before a value that is not a number.
int compareCoordinate(double a, double b)
{
    const bool na = std::isnan(a);
    const bool nb = std::isnan(b);
    if (na || nb)
        return na == nb ? 0 : (na ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

KelPoint3D::KelPoint3D(double x, double y, double z) : KelPoint2D(x, y), z(z) {}

KelPoint3D::KelPoint3D(const std::tuple<double, double, double>& xyz)
    : KelPoint3D(std::get<0>(xyz), std::get<1>(xyz), std::get<2>(xyz))
{
}

KelPoint3D::KelPoint3D(const KelPoint3D& other) : KelPoint2D(other), z(other.z) {}

KelStream* KelPoint3D::createInstance() const { return new KelPoint3D(); }

void KelPoint3D::serialize(std::iostream* stream, bool read, bool sized)
{
    double* kx = &x;
    double* ky = &y;
    double* kz = &z;
    if (swapXY) {
        kx = &y;
        ky = &x;
    } else if (swapXZ) {
        kx = &z;
        kz = &x;
    } else if (swapYZ) {
        ky = &z;
        kz = &y;
    }
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelPoint3D", read);
    inout(stream, *kx, "xCoord", read);
    inout(stream, *ky, "yCoord", read);
    inout(stream, *kz, "zCoord", read);
    XmlFooter(stream, "KelPoint3D", read);
    serializeEnd(stream, read, sized, start, size);
}

void KelPoint3D::get(double* px, double* py, double* pz) const
{
    *px = x;
    *py = y;
    *pz = z;
}

void KelPoint3D::get(double p[3]) const { get(&p[0], &p[1], &p[2]); }

void KelPoint3D::set(double px, double py, double pz)
{
    x = px;
    y = py;
    z = pz;
    swapXZ = false;
    swapYZ = false;
}

void KelPoint3D::set(const double p[3]) { set(p[0], p[1], p[2]); }

void KelPoint3D::set(const std::tuple<double, double, double>& xyz)
{
    set(std::get<0>(xyz), std::get<1>(xyz), std::get<2>(xyz));
}

void KelPoint3D::translate(double dx, double dy, double dz)
{
    x += dx;
    y += dy;
    z += dz;
}

void KelPoint3D::scale(double sx, double sy, double sz)
{
    x *= sx;
    y *= sy;
    z *= sz;
}

void KelPoint3D::rotateX(double angle)
{
    const double a = angle * degreesToRadians;
    const double ny = std::cos(a) * y - std::sin(a) * z;
    const double nz = std::sin(a) * y + std::cos(a) * z;
    y = ny;
    z = nz;
}

void KelPoint3D::rotateY(double angle)
{
    const double a = angle * degreesToRadians;
    const double nx = std::cos(a) * x + std::sin(a) * z;
    const double nz = -std::sin(a) * x + std::cos(a) * z;
    x = nx;
    z = nz;
}

void KelPoint3D::rotateZ(double angle)
{
    const double a = angle * degreesToRadians;
    const double nx = std::cos(a) * x - std::sin(a) * y;
    const double ny = std::sin(a) * x + std::cos(a) * y;
    x = nx;
    y = ny;
}

void KelPoint3D::rotate(double angle, double ax, double ay, double az)
{
    const double v[3] = {x, y, z};
    const double axis[3] = {ax, ay, az};
    double w[3];
    GeometryBasic::vector_rotate_3d(v, axis, angle * degreesToRadians, w);
    x = w[0];
    y = w[1];
    z = w[2];
}

void KelPoint3D::shuffle(double amount)
{
    kel::crt::srand(static_cast<unsigned int>(std::time(nullptr)));
    const int a = kel::crt::rand();
    const int b = kel::crt::rand();
    const int c = kel::crt::rand();
    const auto offset = [amount](int k) { return amount * (1.0 + 1.0 / (k % 100 + 1)); };
    x += offset(a);
    y += offset(b);
    z += offset(c);
}

double KelPoint3D::distance(double px, double py, double pz) const
{
    return distance(x, y, z, px, py, pz);
}

double KelPoint3D::distance(const KelPoint3D& other) const { return distance(*this, other); }

bool KelPoint3D::operator<(const KelPoint3D& other) const
{
    int c = compareCoordinate(x, other.x);
    if (c == 0)
        c = compareCoordinate(y, other.y);
    if (c == 0)
        c = compareCoordinate(z, other.z);
    return c < 0;
}

void KelPoint3D::segmentPointNear(double x1, double y1, double z1, double x2, double y2, double z2,
                                  double px, double py, double pz, double* nx, double* ny,
                                  double* nz)
{
    *nx = x1;
    *ny = y1;
    *nz = z1;
    if (x1 == x2 && y1 == y2 && z1 == z2)
        return;
    const double length2 = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1);
    const double t = ((x1 - px) * (x1 - x2) + (y1 - py) * (y1 - y2) + (z1 - pz) * (z1 - z2)) / length2;
    if (t < 0.0)
        return;
    if (t > 1.0) {
        *nx = x2;
        *ny = y2;
        *nz = z2;
        return;
    }
    *nx = x1 + t * (x2 - x1);
    *ny = y1 + t * (y2 - y1);
    *nz = z1 + t * (z2 - z1);
}

double KelPoint3D::segmentDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                   double px, double py, double pz)
{
    double nx;
    double ny;
    double nz;
    segmentPointNear(x1, y1, z1, x2, y2, z2, px, py, pz, &nx, &ny, &nz);
    return distance(px, py, pz, nx, ny, nz);
}

double KelPoint3D::segmentDistance(double x1, double y1, double z1, double x2, double y2, double z2,
                                   double x3, double y3, double z3, double x4, double y4, double z4)
{
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    const double q1[3] = {x3, y3, z3};
    const double q2[3] = {x4, y4, z4};
    return GeometryEuclidean::segments_dist_3d_A<double>(p1, p2, q1, q2);
}

double KelPoint3D::lineDistance(double x1, double y1, double, double x2, double y2, double,
                                double px, double py, double)
{
    const double p1[2] = {x1, y1};
    const double p2[2] = {x2, y2};
    const double p[2] = {px, py};
    return GeometryEuclidean::line_exp_point_dist_2d(p1, p2, p);
}

double KelPoint3D::triangleArea(double x1, double y1, double z1, double x2, double y2, double z2,
                                double x3, double y3, double z3)
{
    const double t[9] = {x1, y1, z1, x2, y2, z2, x3, y3, z3};
    return GeometryShapes::triangle_area_3d(t);
}

double KelPoint3D::distance(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) + (z2 - z1) * (z2 - z1));
}

double KelPoint3D::distance(const KelPoint3D& a, const KelPoint3D& b)
{
    return distance(a.x, a.y, a.z, b.x, b.y, b.z);
}

void KelPoint3D::create2D(const KelPoint3D& origin, const KelPoint3D& u, const KelPoint3D& v,
                          double x, double y, double z, double* s, double* t)
{
    const double dx = x - origin.x;
    const double dy = y - origin.y;
    const double dz = z - origin.z;
    *s = dx * u.x + dy * u.y + dz * u.z;
    *t = dx * v.x + dy * v.y + dz * v.z;
}

void KelPoint3D::create3D(const KelPoint3D& origin, const KelPoint3D& u, const KelPoint3D& v,
                          double s, double t, double* x, double* y, double* z)
{
    *x = origin.x + s * u.x + t * v.x;
    *y = origin.y + s * u.y + t * v.y;
    *z = origin.z + s * u.z + t * v.z;
}
