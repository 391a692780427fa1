// Spherical triangles, sky and attitude coordinates, regular polygons and shapes.
#include "geometry/GeometryShapes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryReport.h"
#include "geometry/GeometryUnclassified.h"

#include <cmath>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {

using B = GeometryBasic;

} // namespace

void GeometryShapes::stri_vertices_to_sides(double r, const double p1[3], const double p2[3],
                                            const double p3[3], double* as, double* bs, double* cs)
{
    *as = r * B::arc_cosine(B::dvec_dot(3, p2, p3) / (r * r));
    *bs = r * B::arc_cosine(B::dvec_dot(3, p3, p1) / (r * r));
    *cs = r * B::arc_cosine(B::dvec_dot(3, p1, p2) / (r * r));
}

void GeometryShapes::stri_sides_to_angles_3d(double r, double as, double bs, double cs, double* a,
                                             double* b, double* c)
{
    const double ua = as / r, ub = bs / r, uc = cs / r;
    const double s = 0.5 * (ua + ub + uc);
    const double ss = std::sin(s);
    const double sa = std::sin(s - ua), sb = std::sin(s - ub), sc = std::sin(s - uc);
    *a = 2.0 * std::atan(std::sqrt(sb * sc / (ss * sa)));
    *b = 2.0 * std::atan(std::sqrt(sa * sc / (ss * sb)));
    *c = 2.0 * std::atan(std::sqrt(sa * sb / (ss * sc)));
}

double GeometryShapes::stri_angles_to_area_3d(double r, double a, double b, double c)
{
    return r * r * (a + b + c - pi);
}

double GeometryShapes::stri_vertices_to_area_3d(double r, const double p1[3], const double p2[3],
                                                const double p3[3])
{
    double as, bs, cs, a, b, c;
    stri_vertices_to_sides(r, p1, p2, p3, &as, &bs, &cs);
    stri_sides_to_angles_3d(r, as, bs, cs, &a, &b, &c);
    return stri_angles_to_area_3d(r, a, b, c);
}

void GeometryShapes::stri_vertices_to_centroid_3d(double r, const double p1[3], const double p2[3],
                                                  const double p3[3], double vs[3])
{
    double m[3];
    for (int k = 0; k < 3; ++k)
        m[k] = (p1[k] + p2[k] + p3[k]) / 3.0;
    const double length = B::dvec_length(3, m);
    for (int k = 0; k < 3; ++k)
        vs[k] = r * m[k] / length;
}

double* GeometryUnclassified::radec_to_xyz(double ra, double dec)
{
    const double theta = ra * 15.0 / 180.0 * pi;
    const double phi = dec / 180.0 * pi;
    double* p = new double[3];
    p[0] = std::cos(phi) * std::cos(theta);
    p[1] = std::cos(phi) * std::sin(theta);
    p[2] = std::sin(phi);
    return p;
}

void GeometryUnclassified::xyz_to_radec(const double p[3], double* ra, double* dec)
{
    const double phi = std::asin(p[2] / B::dvec_length(3, p));
    const double theta = std::cos(phi) == 0.0 ? 0.0 : B::atan4(p[1], p[0]);
    *dec = phi / pi * 180.0;
    *ra = theta / pi * 180.0 / 15.0;
}

double GeometryUnclassified::radec_distance_3d(double ra1, double dec1, double ra2, double dec2)
{
    const double theta1 = ra1 * 15.0 / 180.0 * pi, phi1 = dec1 / 180.0 * pi;
    const double theta2 = ra2 * 15.0 / 180.0 * pi, phi2 = dec2 / 180.0 * pi;
    const double u1[3] = {std::cos(phi1) * std::cos(theta1), std::cos(phi1) * std::sin(theta1),
                          std::sin(phi1)};
    const double u2[3] = {std::cos(phi2) * std::cos(theta2), std::cos(phi2) * std::sin(theta2),
                          std::sin(phi2)};
    return B::arc_cosine(B::dvec_dot(3, u1, u2) /
                              (B::dvec_length(3, u1) * B::dvec_length(3, u2)));
}

namespace {

// Rows of the attitude rotation: yaw about z, pitch about y, roll about x.
void attitudeMatrix(double cp, double cr, double cy, double sp, double sr, double sy,
                    double m[3][3])
{
    m[0][0] = cy * cp;
    m[0][1] = sy * cp;
    m[0][2] = -sp;
    m[1][0] = cy * sp * sr - sy * cr;
    m[1][1] = sy * sp * sr + cy * cr;
    m[1][2] = cp * sr;
    m[2][0] = cy * sp * cr + sy * sr;
    m[2][1] = sy * sp * cr - cy * sr;
    m[2][2] = cp * cr;
}

} // namespace

void GeometryUnclassified::glob2loc_3d(double cp, double cr, double cy, double sp, double sr,
                                       double sy, const double origin[3],
                                       const double global_point[3], double local_point[3])
{
    double m[3][3];
    attitudeMatrix(cp, cr, cy, sp, sr, sy, m);
    const double d[3] = {global_point[0] - origin[0], global_point[1] - origin[1],
                         global_point[2] - origin[2]};
    for (int i = 0; i < 3; ++i)
        local_point[i] = m[i][0] * d[0] + m[i][1] * d[1] + m[i][2] * d[2];
}

void GeometryUnclassified::loc2glob_3d(double cp, double cr, double cy, double sp, double sr,
                                       double sy, const double local_point[3],
                                       const double origin[3], double global_point[3])
{
    double m[3][3];
    attitudeMatrix(cp, cr, cy, sp, sr, sy, m);
    for (int i = 0; i < 3; ++i)
        global_point[i] = origin[i] + m[0][i] * local_point[0] + m[1][i] * local_point[1] +
                          m[2][i] * local_point[2];
}

// Regular polygons and shapes.

namespace {

bool tooFewSides(const char* routine, int n)
{
    if (n >= 3)
        return false;
    fatalReport(routine) << "  Input value of N must be at least 3,\n"
                         << "  but your input value was N = " << n << "\n";
    return true;
}

} // namespace

void GeometryShapes::polygon_inrad_data_2d(int n, double inradius, double* area,
                                           double* outradius, double* side)
{
    if (tooFewSides("POLYGON_INRAD_DATA_2D", n))
        return;
    const double alpha = pi / n;
    *area = n * inradius * inradius * std::tan(alpha);
    *side = 2.0 * inradius * std::tan(alpha);
    *outradius = 0.5 * *side / std::sin(alpha);
}

void GeometryShapes::polygon_outrad_data_2d(int n, double outradius, double* area,
                                            double* inradius, double* side)
{
    if (tooFewSides("POLYGON_OUTRAD_DATA_2D", n))
        return;
    const double alpha = pi / n;
    *area = 0.5 * n * outradius * outradius * std::sin(2.0 * alpha);
    *side = 2.0 * outradius * std::sin(alpha);
    *inradius = 0.5 * *side / std::tan(alpha);
}

void GeometryShapes::polygon_side_data_2d(int n, double side, double* area, double* inradius,
                                          double* outradius)
{
    if (tooFewSides("POLYGON_SIDE_DATA_2D", n))
        return;
    const double alpha = pi / n;
    *area = 0.25 * n * side * side / std::tan(alpha);
    *inradius = 0.5 * side / std::tan(alpha);
    *outradius = 0.5 * side / std::sin(alpha);
}

void GeometryShapes::hexagon_vertices_2d(double h[12])
{
    const double a = 0.8660254037844386;
    const double v[12] = {1.0, 0.0, 0.5, a, -0.5, a, -1.0, 0.0, -0.5, -a, 0.5, -a};
    for (int k = 0; k < 12; ++k)
        h[k] = v[k];
}

double GeometryShapes::hexagon_unit_area_2d() { return 2.598076211353316; }

double GeometryShapes::hexagon_area_2d(double r) { return 2.598076211353316 * r * r; }

bool GeometryShapes::hexagon_contains_point_2d(const double h[12], const double p[2])
{
    for (int i = 0; i < 6; ++i) {
        const int j = (i + 1) % 6;
        const double value = (p[1] - h[2 * i + 1]) * h[2 * j] +
                             (h[2 * j + 1] - p[1]) * h[2 * i] +
                             (h[2 * i + 1] - h[2 * j + 1]) * p[0];
        if (value < 0.0)
            return false;
    }
    return true;
}

void GeometryShapes::hexagon_shape_2d(double angle, double p[2])
{
    const double deg = B::d_modp(angle, 360.0);
    const double rad = deg * 0.017453292519943295;
    const double t = std::tan(rad);
    const double s3 = std::sqrt(3.0);
    if (deg <= 60.0) {
        p[0] = s3 / (t + s3);
        p[1] = t * p[0];
    } else if (deg <= 120.0) {
        p[1] = 0.5 * s3;
        p[0] = p[1] * std::cos(rad) / std::sin(rad);
    } else if (deg <= 180.0) {
        p[0] = s3 / (t - s3);
        p[1] = t * p[0];
    } else if (deg <= 240.0) {
        p[0] = -s3 / (t + s3);
        p[1] = t * p[0];
    } else if (deg <= 300.0) {
        p[1] = -0.5 * s3;
        p[0] = p[1] * std::cos(rad) / std::sin(rad);
    } else {
        p[0] = -s3 / (t - s3);
        p[1] = t * p[0];
    }
}

namespace {

// Vertex k of the regular shape with centre pc and first vertex p1.
void shapeVertex(const double pc[2], const double p1[2], int side_count, int k, double v[2])
{
    const double angle = 2.0 * pi * k / side_count;
    const double dx = p1[0] - pc[0], dy = p1[1] - pc[1];
    v[0] = pc[0] + std::cos(angle) * dx - std::sin(angle) * dy;
    v[1] = pc[1] + std::sin(angle) * dx + std::cos(angle) * dy;
}

// The side facing p: from vertex k to vertex k + 1.
int shapeSector(const double pc[2], const double p1[2], int side_count, const double p[2])
{
    const double phi = B::angle_deg_2d(p1, pc, p);
    const int k = static_cast<int>(phi / (360.0 / side_count));
    return k < 0 ? 0 : (k >= side_count ? side_count - 1 : k);
}

} // namespace

double GeometryShapes::shape_point_dist_2d(const double pc[2], const double p1[2], int side_count,
                                           const double p[2])
{
    const double radius = std::hypot(p1[0] - pc[0], p1[1] - pc[1]);
    if (radius == 0.0 || side_count < 1)
        return std::hypot(p[0] - pc[0], p[1] - pc[1]);
    if (p[0] == pc[0] && p[1] == pc[1])
        return std::cos(pi / side_count) * radius;
    const int k = shapeSector(pc, p1, side_count, p);
    double va[2], vb[2];
    shapeVertex(pc, p1, side_count, k, va);
    shapeVertex(pc, p1, side_count, k + 1, vb);
    return GeometryEuclidean::segment_point_dist_2d(va, vb, p);
}

void GeometryShapes::shape_point_near_2d(const double pc[2], const double p1[2], int side_count,
                                         const double p[2], double pn[2], double* dist)
{
    const double radius = std::hypot(p1[0] - pc[0], p1[1] - pc[1]);
    if (radius == 0.0 || side_count < 1) {
        pn[0] = pc[0];
        pn[1] = pc[1];
        *dist = std::hypot(p[0] - pc[0], p[1] - pc[1]);
        return;
    }
    if (p[0] == pc[0] && p[1] == pc[1]) {
        const double c = std::cos(pi / side_count);
        const double a = -pi / side_count;
        const double dx = p1[0] - pc[0], dy = p1[1] - pc[1];
        *dist = c * radius;
        pn[0] = pc[0] + c * (std::cos(a) * dx - std::sin(a) * dy);
        pn[1] = pc[1] + c * (std::sin(a) * dx + std::cos(a) * dy);
        return;
    }
    const int k = shapeSector(pc, p1, side_count, p);
    double va[2], vb[2], t = 0.0;
    shapeVertex(pc, p1, side_count, k, va);
    shapeVertex(pc, p1, side_count, k + 1, vb);
    GeometryEuclidean::segment_point_near_2d(va, vb, p, pn, dist, &t);
}

void GeometryShapes::shape_ray_int_2d(const double pc[2], const double p1[2], int side_count,
                                      const double pa[2], const double pb[2], double hit[2])
{
    if (std::hypot(p1[0] - pc[0], p1[1] - pc[1]) == 0.0) {
        fatalReport("SHAPE_RAY_INT_2D") << "  The shape has radius zero.\n";
        return;
    }
    for (int i = 1; i <= side_count; ++i) {
        double va[2], vb[2];
        shapeVertex(pc, p1, side_count, i - 1, va);
        shapeVertex(pc, p1, side_count, i, vb);
        if (B::angle_deg_2d(va, pa, pb) <= B::angle_deg_2d(va, pa, vb)) {
            int code = 0;
            GeometryEuclidean::lines_exp_int_2d(pa, pb, va, vb, &code, hit);
            return;
        }
    }
    fatalReport("SHAPE_RAY_INT_2D") << "  Cannot find intersection of ray and shape.\n";
}

double GeometryUnclassified::pyramid_volume_3d(double h, double s) { return s * s * h / 3.0; }
