// Section plane geometry: normal and angles, basis, projections, distances,
// intersections, rectangle and box, best-fit sections.
#include "objects/KelSection.h"
#include "objects/KelSectionRounding.h"

#include "geometry/BestFitPlane.h"
#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "objects/KelTransformation.h"

#include <cmath>
#include <utility>

namespace {

using B = GeometryBasic;

constexpr double k = 0.017453292519943; // degrees to radians for the section's angles
constexpr double pi = 3.141592653589793;

using kel::section::zeroIfSmall;

// Unit vector of a - b; the zero vector stays zero.
void unitDifference(const double a[3], const double b[3], double out[3])
{
    B::dvec_sub(3, a, b, out);
    B::dvec_unit_nd(3, out);
}

void put3(const double p[3], double* x, double* y, double* z)
{
    *x = p[0];
    *y = p[1];
    *z = p[2];
}

} // namespace

void KelSection::getNormal(double* nx, double* ny, double* nz) const
{
    const double h = std::cos(m_dip * k);
    *nx = std::cos((90.0 - m_azimuth) * k) * h;
    *ny = std::sin((90.0 - m_azimuth) * k) * h;
    *nz = std::sin(m_dip * k);
}

void KelSection::getNormal(double n[3]) const { getNormal(&n[0], &n[1], &n[2]); }

void KelSection::setNormal(double a, double b, double c)
{
    if (a == 0.0)
        a = 1e-12;
    if (b == 0.0)
        b = 1e-12;
    if (c == 0.0)
        c = 1e-12;
    const double q = std::fabs(std::atan(b / a)) * 180.0 / pi;
    double azimuth;
    if (b < 0.0)
        azimuth = a < 0.0 ? 270.0 - q : q + 90.0;
    else
        azimuth = a < 0.0 ? q + 270.0 : 360.0 - q + 90.0;
    azimuth = std::fmod(azimuth, 360.0);
    const double h = std::sqrt(a * a + b * b);
    double dip = -90.0;
    if (h != 0.0) {
        dip = std::atan(std::fabs(c) / h) * 180.0 / pi;
        if (c < 0.0)
            dip = -dip;
    }
    m_azimuth = zeroIfSmall(azimuth);
    m_dip = zeroIfSmall(dip);
}

void KelSection::setNormal(const double n[3]) { setNormal(n[0], n[1], n[2]); }

void KelSection::getPlaneImplicit(double* a, double* b, double* c, double* d, double* dBack,
                                  double* dFront) const
{
    double n[3];
    getNormal(n);
    *a = n[0];
    *b = n[1];
    *c = n[2];
    const double na = B::dvec_dot(3, n, m_anchor);
    const double nn = B::dvec_dot(3, n, n);
    if (d != nullptr)
        *d = -na;
    if (dBack != nullptr)
        *dBack = -(na + m_corridorBack * nn);
    if (dFront != nullptr)
        *dFront = -(na - m_corridorFront * nn);
}

void KelSection::setPlaneImplicit(double a, double b, double c, double d)
{
    setNormal(a, b, c);
    double& x = m_anchor[0];
    double& y = m_anchor[1];
    double& z = m_anchor[2];
    if (c != 0.0)
        z = -(a * x + b * y + d) / c;
    else if (b != 0.0)
        y = -(a * x + c * z + d) / b;
    else if (a != 0.0)
        x = -(b * y + c * z + d) / a;
}

void KelSection::setPlaneExplicit(const double p1[3], const double p2[3], const double p3[3])
{
    B::dvec_copy(3, p1, m_anchor);
    double u[3];
    double v[3];
    double m[3];
    B::dvec_sub(3, p2, p1, u);
    B::dvec_sub(3, p3, p1, v);
    B::dvec_cross_3d(u, v, m);
    setPlaneImplicit(m[0], m[1], m[2], -B::dvec_dot(3, m, p2));
}

bool KelSection::setThreePoints(const double p1[3], const double p2[3], const double p3[3])
{
    double e12[3];
    double e13[3];
    double e23[3];
    unitDifference(p1, p2, e12);
    unitDifference(p1, p3, e13);
    unitDifference(p2, p3, e23);
    constexpr double same = 1e-4;
    if (B::dvec_eq_eps(3, e12, e13, same) || B::dvec_eq_eps(3, e12, e23, same) ||
        B::dvec_eq_eps(3, e13, e23, same))
        return false;
    double u[3];
    double v[3];
    double n[3];
    B::dvec_sub(3, p2, p1, u);
    B::dvec_sub(3, p3, p1, v);
    B::dvec_cross_3d(u, v, n);
    const double length = B::dvec_length(3, n);
    if (length == 0.0)
        return false;
    B::dvec_mult(3, 1.0 / length, n, n);
    setAnchorPoint(p1);
    setNormal(n);
    return true;
}

void KelSection::setVector(KelSection reference, double dx, double dy, double dz)
{
    double q[3];
    reference.projectToPlane(m_anchor[0] + dx, m_anchor[1] + dy, m_anchor[2] + dz, &q[0], &q[1],
                             &q[2], 1);
    reference.createPlaneBasisRandom();
    double sq;
    double tq;
    double sa;
    double ta;
    reference.point3Dto2D(q[0], q[1], q[2], &sq, &tq);
    reference.point3Dto2D(m_anchor[0], m_anchor[1], m_anchor[2], &sa, &ta);
    double n[3];
    for (int i = 0; i < 3; ++i)
        n[i] = (tq - ta) * reference.m_basisU[i] - (sq - sa) * reference.m_basisV[i];
    setNormal(n);
}

void KelSection::projectToPlane(double x, double y, double z, double* ox, double* oy, double* oz,
                                int selector) const
{
    double n[3];
    getNormal(n);
    const double p[3] = {x, y, z};
    double w[3];
    B::dvec_sub(3, p, m_anchor, w);
    double offset = 0.0;
    if (selector == 0)
        offset = m_corridorBack;
    else if (selector == 2)
        offset = -m_corridorFront;
    const double s = B::dvec_dot(3, n, w) - offset;
    *ox = x - s * n[0];
    *oy = y - s * n[1];
    *oz = z - s * n[2];
}

void KelSection::projectToPlane(const double in[3], double out[3], int selector) const
{
    projectToPlane(in[0], in[1], in[2], &out[0], &out[1], &out[2], selector);
}

bool KelSection::normalBasis(double u[3], double v[3]) const
{
    double n[3];
    getNormal(n);
    if (B::dvec_length(3, n) == 0.0)
        return false;
    const double e = std::sqrt(n[0] * n[0] + n[1] * n[1]);
    if (std::fabs(n[1]) > std::fabs(n[0])) {
        u[0] = n[1] / e;
        u[1] = -n[0] / e;
    } else {
        u[0] = -n[1] / e;
        u[1] = n[0] / e;
    }
    u[2] = 0.0;
    B::dvec_cross_3d(n, u, v);
    B::dvec_unit_nd(3, v);
    return true;
}

void KelSection::createPlaneBasisRandom()
{
    B::dvec_copy(3, m_anchor, m_basisOrigin);
    normalBasis(m_basisU, m_basisV);
}

void KelSection::createPlaneBasis(double* vx, double* vy, double* vz, double* ux, double* uy,
                                  double* uz)
{
    const double width = m_cameraWidth;
    const double height = m_cameraHeight;
    double camera[3];
    B::dvec_copy(3, m_camera, camera);
    m_cameraWidth = 1.0;
    m_cameraHeight = 1.0;
    B::dvec_copy(3, m_anchor, m_camera);
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], false);
    m_cameraWidth = width;
    m_cameraHeight = height;
    B::dvec_copy(3, camera, m_camera);

    double bottom[3];
    double right[3];
    for (int i = 0; i < 3; ++i) {
        bottom[i] = 0.5 * (p[0][i] + p[3][i]);
        right[i] = 0.5 * (p[0][i] + p[1][i]);
    }
    unitDifference(bottom, m_anchor, m_basisV);
    unitDifference(right, m_anchor, m_basisU);
    B::dvec_copy(3, m_anchor, m_basisOrigin);
    if (vx != nullptr) {
        put3(m_basisV, vx, vy, vz);
        put3(m_basisU, ux, uy, uz);
    }
}

void KelSection::createPlaneBasis(double v[3], double u[3])
{
    createPlaneBasis(&v[0], &v[1], &v[2], &u[0], &u[1], &u[2]);
}

void KelSection::setPlaneBasis(const double u[3], const double v[3], const double origin[3])
{
    B::dvec_copy(3, u, m_basisU);
    B::dvec_copy(3, v, m_basisV);
    B::dvec_copy(3, origin, m_basisOrigin);
}

void KelSection::projectPlaneBasis(KelSection& reference)
{
    projectToPlane(reference.m_basisU, m_basisU, 1);
    B::dvec_unit_nd(3, m_basisU);
    projectToPlane(reference.m_basisV, m_basisV, 1);
    B::dvec_unit_nd(3, m_basisV);
}

void KelSection::point3Dto2D(double x, double y, double z, double* s, double* t) const
{
    const double w[3] = {x - m_basisOrigin[0], y - m_basisOrigin[1], z - m_basisOrigin[2]};
    *s = B::dvec_dot(3, w, m_basisU);
    *t = B::dvec_dot(3, w, m_basisV);
}

void KelSection::point3Dto2D(const double in[3], double out[2]) const
{
    point3Dto2D(in[0], in[1], in[2], &out[0], &out[1]);
}

void KelSection::point2Dto3D(double s, double t, double* x, double* y, double* z) const
{
    *x = m_basisOrigin[0] + s * m_basisU[0] + t * m_basisV[0];
    *y = m_basisOrigin[1] + s * m_basisU[1] + t * m_basisV[1];
    *z = m_basisOrigin[2] + s * m_basisU[2] + t * m_basisV[2];
}

void KelSection::point2Dto3D(const double in[2], double out[3]) const
{
    point2Dto3D(in[0], in[1], &out[0], &out[1], &out[2]);
}

double KelSection::pointPlaneDistance(double x, double y, double z) const
{
    double n[3];
    getNormal(n);
    const double p[3] = {x, y, z};
    return std::fabs(B::dvec_dot(3, n, p) - B::dvec_dot(3, n, m_anchor)) / B::dvec_length(3, n);
}

double KelSection::pointSectionDistance(double x, double y, double z) const
{
    const double d = pointPlaneDistance(x, y, z);
    const double p[3] = {x, y, z};
    double w[3];
    projectToPlane(p, w, 1);
    B::dvec_sub(3, w, p, w);
    B::dvec_unit_nd(3, w);
    double m[3];
    getNormal(m);
    B::dvec_unit_nd(3, m);
    for (int i = 0; i < 3; ++i)
        if (std::fabs(w[i]) > 0.1 && std::fabs(m[i]) > 0.1)
            return w[i] * m[i] >= 0.0 ? d : -d;
    return d;
}

bool KelSection::isInsideVector(double x, double y, double z) const
{
    if (m_corridorFront == 0.0 && m_corridorBack == 0.0)
        return true;
    double n[3];
    getNormal(n);
    const double w[3] = {x - m_anchor[0], y - m_anchor[1], z - m_anchor[2]};
    const double s = B::dvec_dot(3, n, w);
    return -m_corridorFront < s && s < m_corridorBack;
}

bool KelSection::isSegmentIntersecting2(double x1, double y1, double z1, double x2, double y2,
                                        double z2) const
{
    if (m_corridorFront == 0.0 && m_corridorBack == 0.0)
        return true;
    double n[3];
    getNormal(n);
    const double w1[3] = {x1 - m_anchor[0], y1 - m_anchor[1], z1 - m_anchor[2]};
    const double w2[3] = {x2 - m_anchor[0], y2 - m_anchor[1], z2 - m_anchor[2]};
    const double s1 = B::dvec_dot(3, n, w1);
    const double s2 = B::dvec_dot(3, n, w2);
    if (s1 < -m_corridorFront && s2 < -m_corridorFront)
        return false;
    if (s1 > m_corridorBack && s2 > m_corridorBack)
        return false;
    return true;
}

bool KelSection::isSegmentIntersecting(double x1, double y1, double z1, double x2, double y2,
                                       double z2)
{
    if (m_corridorFront == 0.0 && m_corridorBack == 0.0)
        return true;
    double lo[3];
    double hi[3];
    getSectionBox(&lo[0], &hi[0], &lo[1], &hi[1], &lo[2], &hi[2], false, true, true, false, false);
    if (isInsideVector(x1, y1, z1) || isInsideVector(x2, y2, z2))
        return true;
    const double p[3] = {x1, y1, z1};
    const double d[3] = {x2 - x1, y2 - y1, z2 - z1};
    double tmin = 0.0;
    double tmax = 1.0;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-8) {
            if (p[i] < lo[i] || p[i] > hi[i])
                return false;
            continue;
        }
        double t1 = (lo[i] - p[i]) / d[i];
        double t2 = (hi[i] - p[i]) / d[i];
        if (t1 > t2)
            std::swap(t1, t2);
        tmin = std::fmax(tmin, t1);
        tmax = std::fmin(tmax, t2);
        if (tmin > tmax)
            return false;
    }
    return true;
}

bool KelSection::segmentIntersectPlane(double x1, double y1, double z1, double x2, double y2,
                                       double z2, double* x, double* y, double* z) const
{
    double n[3];
    getNormal(n);
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    double dist = -1.0;
    double pnp[3];
    double pnl[3];
    GeometryEuclidean::plane_imp_segment_near_3d(p1, p2, n[0], n[1], n[2],
                                                 -B::dvec_dot(3, n, m_anchor), &dist, pnp, pnl);
    if (dist != 0.0)
        return false;
    put3(pnl, x, y, z);
    return true;
}

bool KelSection::lineIntersectPlane(double x1, double y1, double z1, double x2, double y2,
                                    double z2, double* x, double* y, double* z,
                                    int selector) const
{
    const double p1[3] = {x1, y1, z1};
    const double p2[3] = {x2, y2, z2};
    if (B::dvec_eq(3, p1, p2))
        return false; // two equal points give no line
    double n[3];
    getNormal(n);
    // The plane through the anchor, or the back (0) or front (2) face of the slab.
    double pp[3];
    double offset = 0.0;
    if (selector == 0)
        offset = m_corridorBack;
    else if (selector == 2)
        offset = -m_corridorFront;
    for (int i = 0; i < 3; ++i)
        pp[i] = m_anchor[i] + offset * n[i];
    double pint[3];
    if (GeometryEuclidean::plane_normal_line_exp_int_3d(pp, n, p1, p2, pint) != 1)
        return false;
    put3(pint, x, y, z);
    return true;
}

void KelSection::getSectionRect(double* x1, double* y1, double* z1, double* x2, double* y2,
                                double* z2, double* x3, double* y3, double* z3, double* x4,
                                double* y4, double* z4, bool useViewportRatio)
{
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], useViewportRatio);
    put3(p[0], x1, y1, z1);
    put3(p[1], x2, y2, z2);
    put3(p[2], x3, y3, z3);
    put3(p[3], x4, y4, z4);
}

void KelSection::getSectionRect(double p1[3], double p2[3], double p3[3], double p4[3],
                                bool useViewportRatio)
{
    createPlaneBasisRandom();
    double halfWidth = m_cameraWidth / 2.0;
    double halfHeight = m_cameraHeight / 2.0;
    if (useViewportRatio) {
        halfWidth = m_cameraWidth / m_viewportRatioX / 2.0;
        halfHeight = m_cameraHeight / m_viewportRatioY / 2.0;
    }
    double sc;
    double tc;
    point3Dto2D(m_camera[0], m_camera[1], m_camera[2], &sc, &tc);
    const auto corner = [&](double s, double t, double out[3]) {
        point2Dto3D(s, t, &out[0], &out[1], &out[2]);
    };
    corner(sc + halfWidth, tc + halfHeight, p1);
    corner(sc + halfWidth, tc - halfHeight, p2);
    corner(sc - halfWidth, tc - halfHeight, p3);
    corner(sc - halfWidth, tc + halfHeight, p4);
    if (p3[2] < p1[2])
        B::dvec_swap(3, p1, p3);
    if (p2[2] < p4[2])
        B::dvec_swap(3, p2, p4);
}

void KelSection::getSectionRect(double* xmin, double* ymin, double* zmin, double* xmax,
                                double* ymax, double* zmax, bool useViewportRatio)
{
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], useViewportRatio);
    double lo[3];
    double hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = hi[i] = p[0][i];
        for (int c = 1; c < 4; ++c) {
            lo[i] = std::fmin(lo[i], p[c][i]);
            hi[i] = std::fmax(hi[i], p[c][i]);
        }
    }
    put3(lo, xmin, ymin, zmin);
    put3(hi, xmax, ymax, zmax);
}

void KelSection::sectionBoxCorners(double corners[8][3], bool useViewportRatio, bool addFront,
                                   bool addBack, bool frontUnlimited, bool backUnlimited)
{
    constexpr double unlimited = 1000.0;
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], useViewportRatio);
    // The section's frame: new z = -n . p.
    KelTransformation frame(true);
    frame.setFromSection(*this, false);
    double camera[3];
    getCameraPosition(camera);
    frame.worldToNew(camera);
    const double zp = camera[2];
    double zf = addFront ? zp + m_corridorFront : zp;
    double zb = addBack ? zp - m_corridorBack : zp;
    if (addFront && (m_corridorFront == 0.0 || frontUnlimited))
        zf = zp + unlimited;
    if (addBack && (m_corridorBack == 0.0 || backUnlimited))
        zb = zp - unlimited;
    for (int c = 0; c < 4; ++c) {
        double q[3];
        frame.worldToNew(p[c], q);
        frame.newToWorld(q[0], q[1], zf, &corners[c][0], &corners[c][1], &corners[c][2]);
        frame.newToWorld(q[0], q[1], zb, &corners[c + 4][0], &corners[c + 4][1],
                         &corners[c + 4][2]);
    }
}

void KelSection::getSectionBox(double* x1, double* y1, double* z1, double* x2, double* y2,
                               double* z2, double* x3, double* y3, double* z3, double* x4,
                               double* y4, double* z4, double* x5, double* y5, double* z5,
                               double* x6, double* y6, double* z6, double* x7, double* y7,
                               double* z7, double* x8, double* y8, double* z8,
                               bool useViewportRatio, bool addFront, bool addBack,
                               bool frontUnlimited, bool backUnlimited)
{
    double c[8][3];
    sectionBoxCorners(c, useViewportRatio, addFront, addBack, frontUnlimited, backUnlimited);
    put3(c[0], x1, y1, z1);
    put3(c[1], x2, y2, z2);
    put3(c[2], x3, y3, z3);
    put3(c[3], x4, y4, z4);
    put3(c[4], x5, y5, z5);
    put3(c[5], x6, y6, z6);
    put3(c[6], x7, y7, z7);
    put3(c[7], x8, y8, z8);
}

void KelSection::getSectionBox(double* xmin, double* xmax, double* ymin, double* ymax,
                               double* zmin, double* zmax, bool useViewportRatio, bool addFront,
                               bool addBack, bool frontUnlimited, bool backUnlimited)
{
    double c[8][3];
    sectionBoxCorners(c, useViewportRatio, addFront, addBack, frontUnlimited, backUnlimited);
    double lo[3];
    double hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = hi[i] = c[0][i];
        for (int k2 = 1; k2 < 8; ++k2) {
            lo[i] = std::fmin(lo[i], c[k2][i]);
            hi[i] = std::fmax(hi[i], c[k2][i]);
        }
    }
    *xmin = lo[0];
    *xmax = hi[0];
    *ymin = lo[1];
    *ymax = hi[1];
    *zmin = lo[2];
    *zmax = hi[2];
}

void KelSection::getSectionBox(std::vector<std::vector<double>>* points,
                               std::vector<std::vector<int32_t>>* triangles,
                               bool useViewportRatio, bool addFront, bool addBack,
                               bool frontUnlimited, bool backUnlimited)
{
    static const int32_t faces[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7},
                                         {0, 1, 5}, {0, 5, 4}, {2, 3, 6}, {6, 3, 7},
                                         {0, 3, 7}, {7, 0, 4}, {1, 5, 6}, {6, 1, 2}};
    double c[8][3];
    sectionBoxCorners(c, useViewportRatio, addFront, addBack, frontUnlimited, backUnlimited);
    for (const auto& corner : c)
        points->push_back({corner[0], corner[1], corner[2]});
    for (const auto& face : faces)
        triangles->push_back({face[0], face[1], face[2]});
}

double KelSection::getEdgeCenter(double x, double y, double z, double* cx, double* cy, double* cz,
                                 int32_t* edge)
{
    createPlaneBasisRandom();
    double sc;
    double tc;
    point3Dto2D(m_camera[0], m_camera[1], m_camera[2], &sc, &tc);
    const double hw = m_cameraWidth / 2.0;
    const double hh = m_cameraHeight / 2.0;
    double a[3];
    double b[3];
    double c[3];
    double d[3];
    point2Dto3D(sc + hw, tc + hh, &a[0], &a[1], &a[2]);
    point2Dto3D(sc - hw, tc + hh, &b[0], &b[1], &b[2]);
    point2Dto3D(sc - hw, tc - hh, &c[0], &c[1], &c[2]);
    point2Dto3D(sc + hw, tc - hh, &d[0], &d[1], &d[2]);
    if (!(a[2] > c[2]))
        B::dvec_swap(3, a, c);
    if (!(b[2] > d[2]))
        B::dvec_swap(3, b, d);
    // Edges 1 = D to C, 2 = C to B, 3 = B to A, 4 = A to D; ties go to 2, 3, 4, 1.
    const double* ends[5][2] = {{nullptr, nullptr}, {d, c}, {c, b}, {b, a}, {a, d}};
    const double p[3] = {x, y, z};
    const int order[4] = {2, 3, 4, 1};
    int best = 0;
    double bestDistance = 0.0;
    for (int e : order) {
        double pn[3];
        double dist;
        double t;
        GeometryEuclidean::segment_point_near_3d(ends[e][0], ends[e][1], p, pn, &dist, &t);
        if (best == 0 || dist < bestDistance) {
            best = e;
            bestDistance = dist;
        }
    }
    *cx = 0.5 * (ends[best][0][0] + ends[best][1][0]);
    *cy = 0.5 * (ends[best][0][1] + ends[best][1][1]);
    *cz = 0.5 * (ends[best][0][2] + ends[best][1][2]);
    if (edge != nullptr)
        *edge = best;
    return bestDistance;
}

void KelSection::projectMouseToPlane(double viewWidth, double viewHeight, double mouseX,
                                     double mouseY, double* x, double* y, double* z, int selector)
{
    double p[4][3];
    getSectionRect(p[0], p[1], p[2], p[3], true);
    const double f = mouseX / viewWidth - 0.5;
    const double g = mouseY / viewHeight - 0.5;
    double q[3];
    for (int i = 0; i < 3; ++i)
        q[i] = m_camera[i] + f * (p[0][i] - p[3][i]) + g * (p[2][i] - p[3][i]);
    if (selector == 1) {
        put3(q, x, y, z);
        return;
    }
    projectToPlane(q[0], q[1], q[2], x, y, z, selector);
}

KelSection KelSection::createBestFitSection(const std::vector<double>& xyz)
{
    KelSection section;
    const size_t count = xyz.size() / 3;
    if (count == 0)
        return section;
    std::vector<FitPoint> points;
    points.reserve(count);
    double mean[3] = {0.0, 0.0, 0.0};
    for (size_t i = 0; i < count; ++i) {
        points.push_back({xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]});
        for (int j = 0; j < 3; ++j)
            mean[j] += xyz[3 * i + j];
    }
    for (int j = 0; j < 3; ++j)
        section.m_anchor[j] = mean[j] / static_cast<double>(count);
    double plane[4];
    double meanDistance;
    bestFitPlane(plane, points, &meanDistance);
    // The fitted normal is turned to have a non-positive z component.
    if (plane[2] < 0.0)
        section.setPlaneImplicit(plane[0], plane[1], plane[2], plane[3]);
    else
        section.setPlaneImplicit(-plane[0], -plane[1], -plane[2], -plane[3]);
    section.setBestFitView(xyz, 0.1);
    return section;
}

void KelSection::setBestFitView(const std::vector<double>& xyz, double margin)
{
    constexpr double least = 10.0;
    const size_t count = xyz.size() / 3;
    if (count == 0)
        return;
    createPlaneBasisRandom();
    double smin = 1e60;
    double smax = -1e60;
    double tmin = 1e60;
    double tmax = -1e60;
    double dmin = 1e60;
    double dmax = -1e60;
    for (size_t i = 0; i < count; ++i) {
        double s;
        double t;
        point3Dto2D(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], &s, &t);
        smin = std::fmin(smin, s);
        smax = std::fmax(smax, s);
        tmin = std::fmin(tmin, t);
        tmax = std::fmax(tmax, t);
        const double d = pointSectionDistance(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
        dmin = std::fmin(dmin, d);
        dmax = std::fmax(dmax, d);
    }
    point2Dto3D((smin + smax) / 2.0, (tmin + tmax) / 2.0, &m_camera[0], &m_camera[1], &m_camera[2]);
    m_cameraWidth = std::fmax(std::fabs(smax - smin) * (1.0 + margin), least);
    m_cameraHeight = std::fmax(std::fabs(tmax - tmin) * (1.0 + margin), least);
    const double e = std::fabs(dmax - dmin) * margin;
    m_corridorFront = std::fmax(std::fabs(dmax) + e, least);
    m_corridorBack = std::fmax(std::fabs(dmin) + e, least);
}
