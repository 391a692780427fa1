// Boxes, cones, cylinders, parallelepipeds and tori.
#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryReport.h"
#include "geometry/GeometryShapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {

using B = GeometryBasic;

} // namespace

bool GeometryVolumes::box_01_contains_point_2d(const double p[2])
{
    return 0.0 <= p[0] && p[0] <= 1.0 && 0.0 <= p[1] && p[1] <= 1.0;
}

bool GeometryVolumes::box_01_contains_point_nd(int dim_num, const double p[])
{
    for (int i = 0; i < dim_num; ++i)
        if (p[i] < 0.0 || 1.0 < p[i])
            return false;
    return true;
}

bool GeometryVolumes::box_contains_point_2d(const double p1[2], const double p2[2],
                                            const double p[2])
{
    return p1[0] <= p[0] && p[0] <= p2[0] && p1[1] <= p[1] && p[1] <= p2[1];
}

bool GeometryVolumes::box_contains_point_nd(int dim_num, const double p1[], const double p2[],
                                            const double p[])
{
    for (int i = 0; i < dim_num; ++i)
        if (p[i] < p1[i] || p2[i] < p[i])
            return false;
    return true;
}

void GeometryVolumes::box_ray_int_2d(const double p1[2], const double p2[2], const double pa[2],
                                     const double pb[2], double pint[2])
{
    const double corners[4][2] = {{p1[0], p1[1]}, {p2[0], p1[1]}, {p2[0], p2[1]}, {p1[0], p2[1]}};
    for (int side = 0; side < 4; ++side) {
        const double* s = corners[side];
        const double* e = corners[(side + 1) % 4];
        if (B::angle_deg_2d(s, pa, pb) <= B::angle_deg_2d(s, pa, e)) {
            int code = 0;
            GeometryEuclidean::lines_exp_int_2d(pa, pb, s, e, &code, pint);
            return;
        }
    }
    fatalReport("BOX_RAY_INT_2D") << "  No intersection could be found.\n";
}

int GeometryVolumes::box_segment_clip_2d(const double p1[2], const double p2[2], double pa[2],
                                         double pb[2])
{
    bool movedA = false, movedB = false;
    // axis 0 boundaries interpolate y, axis 1 boundaries interpolate x.
    const auto clip = [&](int axis, double bound, bool below) {
        const int other = 1 - axis;
        const auto out = [&](const double* p) { return below ? p[axis] < bound : p[axis] > bound; };
        if (out(pa)) {
            if (out(pb))
                return false;
            pa[other] = pa[other] + (bound - pa[axis]) * (pb[other] - pa[other]) / (pb[axis] - pa[axis]);
            pa[axis] = bound;
            movedA = true;
        } else if (out(pb)) {
            pb[other] = pa[other] + (bound - pa[axis]) * (pb[other] - pa[other]) / (pb[axis] - pa[axis]);
            pb[axis] = bound;
            movedB = true;
        }
        return true;
    };
    if (!clip(0, p1[0], true) || !clip(0, p2[0], false) || !clip(1, p1[1], true) ||
        !clip(1, p2[1], false))
        return -1;
    return (movedA ? 1 : 0) + (movedB ? 2 : 0);
}

double GeometryVolumes::cone_area_3d(double h, double r) { return pi * r * std::sqrt(h * h + r * r); }

double* GeometryVolumes::cone_centroid_3d(double, const double pc[3], const double pt[3])
{
    double* c = new double[3];
    for (int k = 0; k < 3; ++k)
        c[k] = 0.75 * pc[k] + 0.25 * pt[k];
    return c;
}

double GeometryVolumes::cone_volume_3d(double h, double r) { return pi * r * r * h / 3.0; }

namespace {

// Position of p along the cylinder's axis and its distance from the axis.
struct CylinderFrame {
    double length = 0.0;
    double axis[3] = {0.0, 0.0, 0.0};
    double off = 0.0;
    double radial = 0.0;
};

CylinderFrame cylinderFrame(const double p1[3], const double p2[3], const double p[3])
{
    CylinderFrame f;
    double d[3], rel[3];
    B::dvec_sub(3, p2, p1, d);
    f.length = B::dvec_length(3, d);
    for (int k = 0; k < 3; ++k)
        f.axis[k] = f.length > 0.0 ? d[k] / f.length : 0.0;
    B::dvec_sub(3, p, p1, rel);
    f.off = B::dvec_dot(3, f.axis, rel);
    f.radial = std::sqrt(std::max(0.0, B::dvec_dot(3, rel, rel) - f.off * f.off));
    return f;
}

} // namespace

namespace {

// The distance for a zero axis or a point beyond an end disk; false when p lies level
// with the side.
bool cylinderBeyondSide(const CylinderFrame& f, const double p1[3], const double p2[3], double r,
                        const double p[3], double* dist)
{
    if (f.length == 0.0)
        *dist = -std::numeric_limits<double>::infinity();
    else if (f.off <= 0.0)
        *dist = GeometryShapes::disk_point_dist_3d(p1, r, f.axis, p);
    else if (f.off > f.length)
        *dist = GeometryShapes::disk_point_dist_3d(p2, r, f.axis, p);
    else
        return false;
    return true;
}

} // namespace

double GeometryVolumes::cylinder_point_dist_3d(const double p1[3], const double p2[3], double r,
                                               const double p[3])
{
    const CylinderFrame f = cylinderFrame(p1, p2, p);
    double dist = 0.0;
    if (cylinderBeyondSide(f, p1, p2, r, p, &dist))
        return dist;
    if (r > f.radial)
        return std::min({r - f.radial, f.length - f.off, f.off});
    return std::fabs(f.radial - r);
}

double GeometryVolumes::cylinder_point_dist_signed_3d(const double p1[3], const double p2[3],
                                                      double r, const double p[3])
{
    const CylinderFrame f = cylinderFrame(p1, p2, p);
    double dist = 0.0;
    if (cylinderBeyondSide(f, p1, p2, r, p, &dist))
        return dist;
    const double side = f.radial - r;
    if (side < 0.0)
        return std::max({side, f.off - f.length, -f.off});
    return side;
}

bool GeometryVolumes::cylinder_point_inside_3d(const double p1[3], const double p2[3], double r,
                                               const double p[3])
{
    const CylinderFrame f = cylinderFrame(p1, p2, p);
    if (f.length == 0.0 || f.off < 0.0 || f.off > f.length)
        return false;
    return f.radial <= r;
}

double* GeometryVolumes::cylinder_point_near_3d(const double p1[3], const double p2[3], double r,
                                                const double p[3])
{
    const CylinderFrame f = cylinderFrame(p1, p2, p);
    double perp[3];
    for (int k = 0; k < 3; ++k)
        perp[k] = p[k] - p1[k] - f.off * f.axis[k];
    const double w = B::dvec_length(3, perp);
    double* pn = new double[3];
    const auto onDisk = [&](const double c[3]) {
        const double scale = w > r ? r / w : 1.0;
        for (int k = 0; k < 3; ++k)
            pn[k] = c[k] + scale * perp[k];
    };
    if (f.off <= 0.0) {
        onDisk(p1);
    } else if (f.off > f.length) {
        onDisk(p2);
    } else if (w != 0.0) {
        for (int k = 0; k < 3; ++k)
            pn[k] = p1[k] + f.off * f.axis[k] + r / w * perp[k];
        if (r > w) {
            double best = r - w;
            if (best > f.length - f.off) {
                best = f.length - f.off;
                for (int k = 0; k < 3; ++k)
                    pn[k] = p2[k] + perp[k];
            }
            if (f.off < best)
                for (int k = 0; k < 3; ++k)
                    pn[k] = p1[k] + perp[k];
        }
    } else {
        double q[3], s[3];
        GeometryEuclidean::plane_normal_basis_3d(p1, f.axis, q, s);
        for (int k = 0; k < 3; ++k)
            pn[k] = p[k] + r * q[k];
    }
    return pn;
}

double* GeometryVolumes::cylinder_sample_3d(const double p1[3], const double p2[3], double r,
                                            int n, int* seed)
{
    const CylinderFrame f = cylinderFrame(p1, p2, p1);
    double q[3] = {0.0, 0.0, 0.0}, s[3] = {0.0, 0.0, 0.0};
    GeometryEuclidean::plane_normal_basis_3d(p1, f.axis, q, s);
    double* out = new double[3 * static_cast<size_t>(n > 0 ? n : 0)];
    for (int i = 0; i < n; ++i) {
        const double rho = r * std::sqrt(B::d_uniform_01(seed));
        const double theta = 2.0 * pi * B::d_uniform_01(seed);
        const double z = f.length * B::d_uniform_01(seed);
        for (int k = 0; k < 3; ++k)
            out[3 * i + k] = p1[k] + z * f.axis[k] + rho * std::cos(theta) * q[k] +
                             rho * std::sin(theta) * s[k];
    }
    return out;
}

double GeometryVolumes::cylinder_volume_3d(const double p1[3], const double p2[3], double r)
{
    return B::dvec_distance(3, p1, p2) * pi * r * r;
}

bool GeometryVolumes::parallelepiped_contains_point_3d(const double p1[3], const double p2[3],
                                                       const double p3[3], const double p4[3],
                                                       const double p[3])
{
    double d[3];
    B::dvec_sub(3, p, p1, d);
    for (const double* corner : {p2, p3, p4}) {
        double e[3];
        B::dvec_sub(3, corner, p1, e);
        const double along = B::dvec_dot(3, d, e);
        if (along < 0.0 || along > B::dvec_dot(3, e, e))
            return false;
    }
    return true;
}

double GeometryVolumes::parallelepiped_point_dist_3d(const double p1[3], const double p2[3],
                                                     const double p3[3], const double p4[3],
                                                     const double p[3])
{
    double p8[3], p23[3], p24[3], p34[3];
    for (int k = 0; k < 3; ++k) {
        p8[k] = p2[k] + p3[k] + p4[k] - 2.0 * p1[k];
        p23[k] = p2[k] + p3[k] - p1[k];
        p24[k] = p2[k] + p4[k] - p1[k];
        p34[k] = p3[k] + p4[k] - p1[k];
    }
    const double* faces[6][3] = {{p1, p2, p3}, {p1, p2, p4},  {p1, p3, p4},
                                 {p8, p23, p24}, {p8, p23, p34}, {p8, p24, p34}};
    double best = std::numeric_limits<double>::infinity();
    for (const auto& face : faces)
        best = std::min(best, GeometryShapes::parallelogram_point_dist_3d(face[0], face[1], face[2], p));
    return best;
}

double GeometryVolumes::torus_area_3d(double r1, double r2) { return 39.47841760435743 * r1 * r2; }

double GeometryVolumes::torus_volume_3d(double r1, double r2)
{
    return 19.739208802178716 * r1 * r2 * r2;
}
