#include "mesh/MeshShapes.h"

#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"
#include "objects/KelTransformation.h"
#include "polygons/KelPolyLine.h"
#include "util/Util.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

using ShapeVec = std::array<double, 3>;

ShapeVec shapeSub(const ZRMP_POINT3D& a, const ZRMP_POINT3D& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

ShapeVec shapeCross(const ShapeVec& u, const ShapeVec& v)
{
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

double shapeDot(const ShapeVec& u, const ShapeVec& v)
{
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

// Twice the area-weighted normal of (a, b, c) dotted with `direction`.
double facing(const ZRMP_POINT3D& a, const ZRMP_POINT3D& b, const ZRMP_POINT3D& c,
              const ShapeVec& direction)
{
    return shapeDot(shapeCross(shapeSub(b, a), shapeSub(c, a)), direction);
}

BMTriangle shapeTriangle(const ZRMP_POINT3D& a, const ZRMP_POINT3D& b, const ZRMP_POINT3D& c)
{
    const double p[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    BMTriangle t;
    t.setPoints(p);
    return t;
}

} // namespace

int MeshShapes::pointsPerRing(double radius, double resolution)
{
    double count = resolution;
    if (resolution < 0.0)
        count = std::round(radius * 6.28318530718 / -resolution);
    if (!std::isfinite(count) || count < 0.0 || count > 1e7)
        return 0;
    return static_cast<int>(count);
}

std::vector<ZRMP_POINT3D> MeshShapes::createVarioCircle(const std::set<ZRMP_POINT3D>& avoid,
                                                        const double centre[3], double radius,
                                                        double azimuth, double dip, double count)
{
    std::vector<ZRMP_POINT3D> ring;
    if (!std::isfinite(count) || count < 1.0 || count > 1e7)
        return ring;
    std::vector<double> plane;
    Util::circle(0.0, 0.0, radius, static_cast<int>(count), plane);
    KelTransformation turn;
    turn.clear(false);
    turn.rotateObject(azimuth, dip, 0.0, 0.0);
    turn.setActive(true);
    for (size_t k = 0; k + 1 < plane.size(); k += 2) {
        double p[3];
        turn.worldToNew(plane[k], 0.0, plane[k + 1], &p[0], &p[1], &p[2]);
        ZRMP_POINT3D point;
        point.x = p[0] + centre[0];
        point.y = p[1] + centre[1];
        point.z = p[2] + centre[2];
        if (!avoid.empty())
            ajustVector(360.0 / count, centre, &point, avoid);
        ring.push_back(point);
    }
    if (!avoid.empty())
        interpolateCircle(&ring, centre, radius);
    return ring;
}

bool MeshShapes::ajustVector(double stepAngle, const double centre[3], ZRMP_POINT3D* point,
                             const std::set<ZRMP_POINT3D>& avoid)
{
    ShapeVec u = {point->x - centre[0], point->y - centre[1], point->z - centre[2]};
    const double length = std::sqrt(shapeDot(u, u));
    if (length != 0.0)
        for (double& c : u)
            c /= length;
    double best = 1e60;
    bool moved = false;
    ZRMP_POINT3D q = *point;
    for (const ZRMP_POINT3D& s : avoid) {
        const ShapeVec w = {s.x - centre[0], s.y - centre[1], s.z - centre[2]};
        const double wl = std::sqrt(shapeDot(w, w));
        const double cosine = shapeDot(u, w) / (std::sqrt(shapeDot(u, u)) * wl);
        if (std::isnan(cosine))
            continue;
        double angle = 0.0;
        if (cosine <= -1.0)
            angle = 180.0;
        else if (cosine < 1.0)
            angle = std::acos(cosine) * 180.0 / std::numbers::pi;
        if (angle <= stepAngle * 0.5 && wl < best) {
            best = wl;
            q.x = centre[0] + u[0] * wl * 0.5;
            q.y = centre[1] + u[1] * wl * 0.5;
            q.z = centre[2] + u[2] * wl * 0.5;
            moved = true;
        }
    }
    if (moved)
        *point = q;
    return moved;
}

void MeshShapes::interpolateCircle(std::vector<ZRMP_POINT3D>* ring, const double centre[3],
                                   double radius)
{
    std::vector<double> targets(ring->size(), radius);
    for (size_t i = 0; i < ring->size(); ++i) {
        const ZRMP_POINT3D& p = (*ring)[i];
        const double g = p.distance(centre);
        if (g <= radius - radius / 100.0)
            interpolateCircleA(g, i, radius, &targets);
    }
    interpolateCircleB(ring, centre, targets);
}

void MeshShapes::interpolateCircleA(double distance, size_t index, double radius,
                                    std::vector<double>* targets)
{
    const auto m = static_cast<long>(targets->size());
    if (m == 0)
        return;
    const auto e = static_cast<long>(std::lround(static_cast<double>(m) * 0.25));
    if (e == 0) {
        const double value = radius - (radius - distance) / (0.4 * std::sqrt(2.0 * std::numbers::pi));
        (*targets)[index] = std::min((*targets)[index], value);
        return;
    }
    for (long k = -e; k <= e; ++k) {
        const double x = 3.0 * static_cast<double>(k) / static_cast<double>(e);
        const double w = std::exp(-0.5 * x * x) / std::sqrt(2.0 * std::numbers::pi);
        const double value = radius - w * (radius - distance) / 0.4;
        const long at = ((static_cast<long>(index) + k) % m + m) % m;
        (*targets)[static_cast<size_t>(at)] = std::min((*targets)[static_cast<size_t>(at)], value);
    }
}

void MeshShapes::interpolateCircleB(std::vector<ZRMP_POINT3D>* ring, const double centre[3],
                                    const std::vector<double>& targets)
{
    for (size_t i = 0; i < ring->size(); ++i) {
        ZRMP_POINT3D& p = (*ring)[i];
        ShapeVec u = {p.x - centre[0], p.y - centre[1], p.z - centre[2]};
        const double length = std::sqrt(shapeDot(u, u));
        if (length == 0.0)
            continue;
        p.x = centre[0] + u[0] / length * targets[i];
        p.y = centre[1] + u[1] / length * targets[i];
        p.z = centre[2] + u[2] / length * targets[i];
    }
}

void MeshShapes::createPolyTube(KelPolyLine& polyline, double radius, bool closeStart,
                                bool closeEnd, double resolution)
{
    const std::vector<std::set<ZRMP_POINT3D>> none(
        static_cast<size_t>(std::max(polyline.getCount(), 0)));
    createPolyTube(polyline, radius, none, closeStart, closeEnd, resolution);
}

void MeshShapes::createPolyTube(KelPolyLine& polyline, double radius,
                                const std::vector<std::set<ZRMP_POINT3D>>& avoid,
                                bool closeStart, bool closeEnd, double resolution)
{
    const int32_t n = polyline.getCount();
    if (n < 2 || !mesh)
        return;
    const int count = pointsPerRing(radius, resolution);
    std::vector<std::vector<ZRMP_POINT3D>> rings;
    std::vector<ZRMP_POINT3D> centres;
    const std::set<ZRMP_POINT3D> empty;
    for (int32_t i = 0; i < n; ++i) {
        double a[3];
        double b[3];
        polyline.getPoint(i == 0 ? 0 : i - 1, &a[0], &a[1], &a[2]);
        polyline.getPoint(i == 0 ? 1 : i, &b[0], &b[1], &b[2]);
        double azimuth = 0.0;
        double dip = 0.0;
        Util::getDirection(a[0], a[1], a[2], b[0], b[1], b[2], &azimuth, &dip);
        double c[3];
        polyline.getPoint(i, &c[0], &c[1], &c[2]);
        const std::set<ZRMP_POINT3D>& s =
            static_cast<size_t>(i) < avoid.size() ? avoid[static_cast<size_t>(i)] : empty;
        rings.push_back(createVarioCircle(s, c, radius, azimuth, dip, count));
        ZRMP_POINT3D centre;
        centre.x = c[0];
        centre.y = c[1];
        centre.z = c[2];
        centres.push_back(centre);
    }
    if (count == 0)
        return;
    const ShapeVec startDirection = shapeSub(centres[0], centres[1]);
    const ShapeVec endDirection = shapeSub(centres[static_cast<size_t>(n - 1)],
                                           centres[static_cast<size_t>(n - 2)]);
    if (closeStart)
        addFan(rings.front(), centres.front(), startDirection.data());
    if (closeEnd)
        addFan(rings.back(), centres.back(), endDirection.data());
    for (size_t k = 1; k < rings.size(); ++k)
        addWall(rings[k - 1], rings[k], centres[k - 1], centres[k]);
}

void MeshShapes::createCylinder(const double p0[3], const double p1[3], double radius,
                                bool closeStart, bool closeEnd, double resolution)
{
    KelPolyLine line;
    line.addPoint(p0[0], p0[1], p0[2], 0, nullptr, false);
    line.addPoint(p1[0], p1[1], p1[2], 0, nullptr, false);
    createPolyTube(line, radius, closeStart, closeEnd, resolution);
}

void MeshShapes::addFan(const std::vector<ZRMP_POINT3D>& ring, const ZRMP_POINT3D& centre,
                        const double outward[3])
{
    const size_t m = ring.size();
    if (m == 0)
        return;
    const ShapeVec out = {outward[0], outward[1], outward[2]};
    double sum = 0.0;
    for (size_t i = 1; i <= m; ++i)
        sum += facing(centre, ring[i - 1], ring[i % m], out);
    const bool flip = sum < 0.0;
    for (size_t i = 1; i <= m; ++i)
        mesh->addTriangle(flip ? shapeTriangle(centre, ring[i % m], ring[i - 1])
                               : shapeTriangle(centre, ring[i - 1], ring[i % m]));
}

void MeshShapes::addWall(const std::vector<ZRMP_POINT3D>& a, const std::vector<ZRMP_POINT3D>& b,
                         const ZRMP_POINT3D& centreA, const ZRMP_POINT3D& centreB)
{
    const size_t m = a.size();
    if (m == 0 || b.size() < m)
        return;
    // The band faces out when its triangles turn away from the axis on the whole.
    double sum = 0.0;
    for (size_t i = 1; i <= m; ++i) {
        const ShapeVec radial = {(a[i - 1].x + a[i % m].x + b[i - 1].x) / 3.0 - centreA.x,
                                 (a[i - 1].y + a[i % m].y + b[i - 1].y) / 3.0 - centreA.y,
                                 (a[i - 1].z + a[i % m].z + b[i - 1].z) / 3.0 - centreA.z};
        sum += facing(a[i - 1], a[i % m], b[i - 1], radial);
        const ShapeVec radialB = {(b[i % m].x + b[i - 1].x + a[i % m].x) / 3.0 - centreB.x,
                                  (b[i % m].y + b[i - 1].y + a[i % m].y) / 3.0 - centreB.y,
                                  (b[i % m].z + b[i - 1].z + a[i % m].z) / 3.0 - centreB.z};
        sum += facing(b[i % m], b[i - 1], a[i % m], radialB);
    }
    const bool flip = sum < 0.0;
    for (size_t i = 1; i <= m; ++i) {
        if (flip) {
            mesh->addTriangle(shapeTriangle(a[i - 1], b[i - 1], a[i % m]));
            mesh->addTriangle(shapeTriangle(b[i % m], a[i % m], b[i - 1]));
        } else {
            mesh->addTriangle(shapeTriangle(a[i - 1], a[i % m], b[i - 1]));
            mesh->addTriangle(shapeTriangle(b[i % m], b[i - 1], a[i % m]));
        }
    }
}
