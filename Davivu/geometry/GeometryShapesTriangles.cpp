// Triangle measures, centres and queries.
#include "geometry/GeometryShapes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"

#include <cmath>
#include <limits>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {

using B = GeometryBasic;
using E = GeometryEuclidean;

// Side lengths a = |P1P2|, b = |P2P3|, c = |P3P1| of a triangle in dim dimensions.
void sides(int dim, const double t[], double* a, double* b, double* c)
{
    *a = B::dvec_distance(dim, t, t + dim);
    *b = B::dvec_distance(dim, t + dim, t + 2 * dim);
    *c = B::dvec_distance(dim, t + 2 * dim, t);
}

void angles(int dim, const double t[], double angle[3])
{
    double a;
    double b;
    double c;
    sides(dim, t, &a, &b, &c);
    if (a == 0.0 && b == 0.0 && c == 0.0) {
        angle[0] = angle[1] = angle[2] = 2.0 * pi / 3.0;
        return;
    }
    angle[0] = (a == 0.0 || c == 0.0) ? pi : B::arc_cosine((a * a + c * c - b * b) / (2.0 * c * a));
    angle[1] = (a == 0.0 || b == 0.0) ? pi : B::arc_cosine((a * a + b * b - c * c) / (2.0 * a * b));
    angle[2] = (b == 0.0 || c == 0.0) ? pi : B::arc_cosine((b * b + c * c - a * a) / (2.0 * b * c));
}

// The 2 x 2 system of the circumcentre: rows (d2, |d2|^2) and (d3, |d3|^2), solved
// in place; false when singular. On success (a[4], a[5]) is twice the offset from P1.
bool circumSystem(const double t[6], double a[6])
{
    const double d2x = t[2] - t[0];
    const double d2y = t[3] - t[1];
    const double d3x = t[4] - t[0];
    const double d3y = t[5] - t[1];
    a[0] = d2x;
    a[1] = d3x;
    a[2] = d2y;
    a[3] = d3y;
    a[4] = d2x * d2x + d2y * d2y;
    a[5] = d3x * d3x + d3y * d3y;
    return GeometryMatrix::dmat_solve(2, 1, a) == 0;
}

double circumRadius(const double t[6])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    const double bot = (b - a + c) * (b + a + c) * (a - b + c) * (b + a - c);
    if (bot <= 0.0)
        return -1.0;
    return a * b * c / std::sqrt(bot);
}

} // namespace

GeometryShapes& GeometryShapes::operator=(const GeometryShapes&) { return *this; }
GeometryShapes& GeometryShapes::operator=(GeometryShapes&&) { return *this; }

void GeometryShapes::triangle_angles_2d(const double t[6], double angle[3]) { angles(2, t, angle); }

void GeometryShapes::triangle_angles_3d(const double t[9], double angle[3]) { angles(3, t, angle); }

double GeometryShapes::triangle_area_2d(const double t[6])
{
    return ((t[5] - t[1]) * t[2] + (t[3] - t[5]) * t[0] + (t[1] - t[3]) * t[4]) / 2.0;
}

double GeometryShapes::triangle_area_3d(const double t[9])
{
    double u[3];
    double v[3];
    double cross[3];
    B::dvec_sub(3, t + 3, t, u);
    B::dvec_sub(3, t + 6, t, v);
    B::dvec_cross_3d(u, v, cross);
    return B::dvec_length(3, cross) / 2.0;
}

double GeometryShapes::triangle_area_3d(const double p1[3], const double p2[3], const double p3[3])
{
    double t[9];
    B::dvec_copy(3, p1, t);
    B::dvec_copy(3, p2, t + 3);
    B::dvec_copy(3, p3, t + 6);
    return triangle_area_3d(t);
}

double GeometryShapes::triangle_area_3d_2(const double t[9])
{
    const double base = B::dvec_distance(3, t, t + 3);
    if (base == 0.0)
        return 0.0;
    double d[3];
    double w[3];
    B::dvec_sub(3, t + 3, t, d);
    B::dvec_sub(3, t + 6, t, w);
    const double u = B::dvec_dot(3, w, d) / (base * base);
    double foot[3];
    for (int i = 0; i < 3; ++i)
        foot[i] = t[i] + u * d[i];
    const double height = B::dvec_distance(3, foot, t + 6);
    return height * base / 2.0;
}

double GeometryShapes::triangle_area_3d_3(const double t[9])
{
    double s[3];
    sides(3, t, &s[0], &s[1], &s[2]);
    return triangle_area_heron(s);
}

double GeometryShapes::triangle_area_heron(const double s[3])
{
    const double q = (s[1] - s[0] + s[2]) * (s[0] + s[1] + s[2]) * (s[0] - s[1] + s[2]) *
                     (s[0] + s[1] - s[2]);
    if (q < 0.0)
        return -1.0;
    return std::sqrt(q) / 4.0;
}

double* GeometryShapes::triangle_area_vector_3d(const double t[9])
{
    double u[3];
    double v[3];
    B::dvec_sub(3, t + 3, t, u);
    B::dvec_sub(3, t + 6, t, v);
    return B::dvec_cross_3d(u, v);
}

void GeometryShapes::triangle_centroid_2d(const double t[6], double centroid[2])
{
    centroid[0] = (t[0] + t[2] + t[4]) / 3.0;
    centroid[1] = (t[1] + t[3] + t[5]) / 3.0;
}

void GeometryShapes::triangle_centroid_3d(const double t[9], double centroid[3])
{
    for (int i = 0; i < 3; ++i)
        centroid[i] = (t[i] + t[i + 3] + t[i + 6]) / 3.0;
}

double* GeometryShapes::triangle_circumcenter_2d(const double t[6])
{
    const double d2x = t[2] - t[0];
    const double d2y = t[3] - t[1];
    const double d3x = t[4] - t[0];
    const double d3y = t[5] - t[1];
    const double l2 = d2x * d2x + d2y * d2y;
    const double l3 = d3x * d3x + d3y * d3y;
    const double den = d3x * d2y - d2x * d3y;
    double* pc = new double[2];
    pc[0] = t[0] + (d2y * l3 - d3y * l2) / (2.0 * den);
    pc[1] = t[1] + (d3x * l2 - d2x * l3) / (2.0 * den);
    return pc;
}

double* GeometryShapes::triangle_circumcenter_2d_2(const double t[6])
{
    double* pc = new double[2];
    double a[6];
    if (!circumSystem(t, a)) {
        pc[0] = 0.0;
        pc[1] = 0.0;
        return pc;
    }
    pc[0] = t[0] + 0.5 * a[4];
    pc[1] = t[1] + 0.5 * a[5];
    return pc;
}

void GeometryShapes::triangle_circumcircle_2d(const double t[6], double* r, double pc[2])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    const double bot = (b - a + c) * (b + a + c) * (a - b + c) * (b + a - c);
    if (bot <= 0.0) {
        *r = -1.0;
        pc[0] = 0.0;
        pc[1] = 0.0;
        return;
    }
    *r = a * b * c / std::sqrt(bot);
    const double u = (t[3] - t[1]) * (t[4] - t[0]) - (t[5] - t[1]) * (t[2] - t[0]);
    pc[0] = t[0] + ((t[3] - t[1]) * c * c - (t[5] - t[1]) * a * a) / (2.0 * u);
    pc[1] = t[1] - ((t[2] - t[0]) * c * c - (t[4] - t[0]) * a * a) / (2.0 * u);
}

void GeometryShapes::triangle_circumcircle_2d_2(const double t[6], double* r, double pc[2])
{
    double a[6];
    if (!circumSystem(t, a)) {
        *r = -1.0;
        pc[0] = 0.0;
        pc[1] = 0.0;
        return;
    }
    *r = std::sqrt(a[4] * a[4] + a[5] * a[5]) / 2.0;
    pc[0] = t[0] + a[4] / 2.0;
    pc[1] = t[1] + a[5] / 2.0;
}

void GeometryShapes::triangle_circumcircle_3d(const double p1[3], const double p2[3],
                                              const double p3[3], double offset[3], double* s,
                                              double* t)
{
    double b[3];
    double c[3];
    double n[3];
    B::dvec_sub(3, p2, p1, b);
    B::dvec_sub(3, p3, p1, c);
    B::dvec_cross_3d(b, c, n);
    const double bb = B::dvec_dot(3, b, b);
    const double cc = B::dvec_dot(3, c, c);
    const double nn = B::dvec_dot(3, n, n);
    double w[3];
    for (int i = 0; i < 3; ++i)
        w[i] = bb * c[i] - cc * b[i];
    B::dvec_cross_3d(w, n, offset);
    B::dvec_mult(3, 1.0 / (2.0 * nn), offset, offset);
    if (s == nullptr)
        return;
    int k;
    if (std::fabs(n[1]) <= std::fabs(n[0]) && std::fabs(n[2]) <= std::fabs(n[0]))
        k = 0;
    else if (std::fabs(n[1]) <= std::fabs(n[2]))
        k = 2;
    else
        k = 1;
    double oc[3];
    double bo[3];
    B::dvec_cross_3d(offset, c, oc);
    B::dvec_cross_3d(b, offset, bo);
    *s = oc[k] / n[k];
    *t = bo[k] / n[k];
}

double GeometryShapes::triangle_circumradius_2d(const double t[6]) { return circumRadius(t); }

double GeometryShapes::triangle_diameter_2d(const double t[6])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    double A = a * a;
    double Bs = b * b;
    double C = c * c;
    if (A == 0.0)
        return std::sqrt(Bs);
    if (Bs == 0.0)
        return std::sqrt(C);
    if (C == 0.0)
        return std::sqrt(A);
    if (A < Bs)
        B::d_swap(&A, &Bs);
    if (A < C)
        B::d_swap(&A, &C);
    if (Bs + C < A)
        return std::sqrt(A);
    a = std::sqrt(A);
    b = std::sqrt(Bs);
    c = std::sqrt(C);
    return 2.0 * a * b * c / std::sqrt((a + b + c) * (-a + b + c) * (a - b + c) * (a + b - c));
}

void GeometryShapes::triangle_incenter_2d(const double t[6], double pc[2])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    const double perimeter = a + b + c;
    if (perimeter == 0.0) {
        pc[0] = t[0];
        pc[1] = t[1];
        return;
    }
    pc[0] = (b * t[0] + c * t[2] + a * t[4]) / perimeter;
    pc[1] = (b * t[1] + c * t[3] + a * t[5]) / perimeter;
}

void GeometryShapes::triangle_incircle_2d(const double t[6], double pc[2], double* r)
{
    triangle_incenter_2d(t, pc);
    *r = triangle_inradius_2d(t);
}

double GeometryShapes::triangle_inradius_2d(const double t[6])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    const double perimeter = a + b + c;
    if (perimeter == 0.0)
        return 0.0;
    return 0.5 * std::sqrt((a - b + c) * (b - a + c) * (b + a - c) / perimeter);
}

void GeometryShapes::triangle_orthocenter_2d(const double t[6], double pc[2])
{
    double* foot1 = E::line_exp_perp_2d(t + 2, t + 4, t);
    double* foot2 = E::line_exp_perp_2d(t + 4, t, t + 2);
    int ival = 0;
    E::lines_exp_int_2d(t, foot1, t + 2, foot2, &ival, pc);
    delete[] foot1;
    delete[] foot2;
}

double GeometryShapes::triangle_quality_2d(const double t[6])
{
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    return (a - b + c) * (b - a + c) * (a + b - c) / (a * b * c);
}

double GeometryShapes::points_colin_2d(const double p1[2], const double p2[2], const double p3[2])
{
    const double t[6] = {p1[0], p1[1], p2[0], p2[1], p3[0], p3[1]};
    const double area = triangle_area_2d(t);
    if (area == 0.0)
        return 0.0;
    double a;
    double b;
    double c;
    sides(2, t, &a, &b, &c);
    const double side = (a + b + c) / 3.0;
    return std::fabs(area) / (0.4330127018922193 * side * side);
}

double GeometryShapes::points_colin_3d(const double p1[3], const double p2[3], const double p3[3])
{
    double t[9];
    B::dvec_copy(3, p1, t);
    B::dvec_copy(3, p2, t + 3);
    B::dvec_copy(3, p3, t + 6);
    const double area = triangle_area_3d(t);
    if (area == 0.0)
        return 0.0;
    double a;
    double b;
    double c;
    sides(3, t, &a, &b, &c);
    const double side = (a + b + c) / 3.0;
    return area / (0.4330127018922193 * side * side);
}

double* GeometryShapes::triangle_barycentric_2d(const double t[6], const double p[2])
{
    double a[6] = {t[2] - t[0], t[3] - t[1], t[4] - t[0], t[5] - t[1], p[0] - t[0], p[1] - t[1]};
    double* xsi = new double[3];
    if (GeometryMatrix::dmat_solve(2, 1, a) != 0) {
        fatalReport("TRIANGLE_BARYCENTRIC_2D") << "  The linear system is singular.\n"
                                               << "  The input data does not form a proper "
                                                  "triangle.\n";
        xsi[0] = xsi[1] = xsi[2] = 0.0;
        return xsi;
    }
    xsi[0] = a[4];
    xsi[1] = a[5];
    xsi[2] = 1.0 - xsi[0] - xsi[1];
    return xsi;
}

bool GeometryShapes::triangle_contains_point_2d(const double t[6], const double p[2])
{
    double* c = triangle_barycentric_2d(t, p);
    const bool inside = 0.0 <= c[0] && 0.0 <= c[1] && 0.0 <= c[2];
    delete[] c;
    return inside;
}

bool GeometryShapes::triangle_contains_point_2d_2(const double t[6], const double p[2])
{
    const double e1 = (p[0] - t[0]) * (t[3] - t[1]) - (t[2] - t[0]) * (p[1] - t[1]);
    const double e2 = (p[0] - t[2]) * (t[5] - t[3]) - (t[4] - t[2]) * (p[1] - t[3]);
    const double e3 = (p[0] - t[4]) * (t[1] - t[5]) - (t[0] - t[4]) * (p[1] - t[5]);
    return (e1 <= 0.0 && e2 <= 0.0 && e3 <= 0.0) || (e1 >= 0.0 && e2 >= 0.0 && e3 >= 0.0);
}

template <typename T>
void GeometryShapes::triangle_contains_line_exp_3d(const T tt[9], const T pp1[3], const T pp2[3],
                                                   bool* inside, double crossing[3])
{
    double t[9];
    double p1[3];
    double p2[3];
    for (int i = 0; i < 9; ++i)
        t[i] = static_cast<double>(tt[i]);
    for (int i = 0; i < 3; ++i) {
        p1[i] = static_cast<double>(pp1[i]);
        p2[i] = static_cast<double>(pp2[i]);
    }
    if (B::dvec_eq(3, p1, p2)) {
        fatalReport("TRIANGLE_CONTAINS_LINE_EXP_3D") << "  The explicit line is degenerate.\n";
        *inside = false;
        return;
    }
    const double* v1 = t;
    const double* v2 = t + 3;
    const double* v3 = t + 6;
    if (B::dvec_eq(3, v1, v2) || B::dvec_eq(3, v2, v3) || B::dvec_eq(3, v3, v1)) {
        fatalReport("TRIANGLE_CONTAINS_LINE_EXP_3D") << "  The triangle is degenerate.\n";
        *inside = false;
        return;
    }
    double u[3];
    double w[3];
    double normal[3];
    B::dvec_sub(3, v2, v1, u);
    B::dvec_sub(3, v3, v1, w);
    B::dvec_cross_3d(u, w, normal);
    B::dvec_mult(3, 1.0 / B::dvec_length(3, normal), normal, normal);

    const int code = E::plane_normal_line_exp_int_3d(v1, normal, p1, p2, crossing);
    if (code == 0) {
        *inside = false;
        for (int i = 0; i < 3; ++i)
            crossing[i] = std::numeric_limits<double>::infinity();
        return;
    }
    if (code == 2) {
        *inside = false;
        B::dvec_copy(3, p1, crossing);
        return;
    }
    *inside = true;
    const double* corners[4] = {v1, v2, v3, v1};
    for (int k = 0; k < 3; ++k) {
        double edge[3];
        double toCrossing[3];
        double c[3];
        B::dvec_sub(3, corners[k + 1], corners[k], edge);
        B::dvec_sub(3, crossing, corners[k], toCrossing);
        B::dvec_cross_3d(edge, toCrossing, c);
        if (B::dvec_dot(3, c, normal) < 0.0) {
            *inside = false;
            return;
        }
    }
}

template void GeometryShapes::triangle_contains_line_exp_3d<float>(const float[9], const float[3],
                                                                   const float[3], bool*,
                                                                   double[3]);
template void GeometryShapes::triangle_contains_line_exp_3d<double>(const double[9],
                                                                    const double[3],
                                                                    const double[3], bool*,
                                                                    double[3]);

bool GeometryShapes::triangle_is_degenerate_nd(int dim, const double t[])
{
    return B::dvec_eq(dim, t, t + dim) || B::dvec_eq(dim, t + dim, t + 2 * dim) ||
           B::dvec_eq(dim, t + 2 * dim, t);
}

void GeometryShapes::triangle_line_imp_int_2d(const double t[6], double a, double b, double c,
                                              int* hit_count, double hits[6])
{
    *hit_count = 0;
    for (int k = 0; k < 3; ++k) {
        const double* pk = t + 2 * k;
        const double* pnext = t + 2 * ((k + 1) % 3);
        // A zero-length edge has no implicit form and adds nothing.
        if (B::dvec_eq(2, pk, pnext))
            continue;
        double a2 = 0.0;
        double b2 = 0.0;
        double c2 = 0.0;
        E::line_exp2imp_2d(pk, pnext, &a2, &b2, &c2);
        int ival = 0;
        double q[2];
        E::lines_imp_int_2d(a, b, c, a2, b2, c2, &ival, q);
        if (ival != 1)
            continue;
        const double ex = pnext[0] - pk[0];
        const double ey = pnext[1] - pk[1];
        const double along = (q[0] - pk[0]) * ex + (q[1] - pk[1]) * ey;
        if (0.0 <= along && along <= ex * ex + ey * ey) {
            hits[2 * *hit_count] = q[0];
            hits[2 * *hit_count + 1] = q[1];
            ++*hit_count;
        }
    }
}

int GeometryShapes::triangle_orientation_2d(const double t[6])
{
    if (B::dvec_eq(2, t, t + 2) || B::dvec_eq(2, t + 2, t + 4) || B::dvec_eq(2, t + 4, t))
        return 3;
    const double det = (t[0] - t[4]) * (t[3] - t[5]) - (t[2] - t[4]) * (t[1] - t[5]);
    if (det == 0.0)
        return 2;
    return det < 0.0 ? 1 : 0;
}

double GeometryShapes::triangle_point_dist_2d(const double t[6], const double p[2])
{
    const double d1 = E::segment_point_dist_2d(t + 2, t + 4, p);
    const double d2 = E::segment_point_dist_2d(t + 4, t, p);
    const double d3 = E::segment_point_dist_2d(t, t + 2, p);
    return B::d_min(d1, B::d_min(d2, d3));
}

double GeometryShapes::triangle_point_dist_3d(const double t[9], const double p[3])
{
    double pn[3];
    double d1;
    double d2;
    double d3;
    double u;
    E::segment_point_near_3d(t, t + 3, p, pn, &d1, &u);
    E::segment_point_near_3d(t + 3, t + 6, p, pn, &d2, &u);
    E::segment_point_near_3d(t + 6, t, p, pn, &d3, &u);
    if (d1 <= d2 && d1 <= d3)
        return E::segment_point_dist_3d(t, t + 3, p);
    if (d2 <= d1 && d2 <= d3)
        return E::segment_point_dist_3d(t + 3, t + 6, p);
    return E::segment_point_dist_3d(t + 6, t, p);
}

double GeometryShapes::triangle_point_dist_signed_2d(const double t[6], const double p[2])
{
    const double s1 = E::line_exp_point_dist_signed_2d(t, t + 2, p);
    const double s2 = E::line_exp_point_dist_signed_2d(t + 2, t + 4, p);
    const double s3 = E::line_exp_point_dist_signed_2d(t + 4, t, p);
    if (s1 <= 0.0 && s2 <= 0.0 && s3 <= 0.0)
        return B::d_max(s1, B::d_max(s2, s3));
    const double d1 = E::segment_point_dist_2d(t, t + 2, p);
    const double d2 = E::segment_point_dist_2d(t + 2, t + 4, p);
    const double d3 = E::segment_point_dist_2d(t + 4, t, p);
    return B::d_min(d1, B::d_min(d2, d3));
}

void GeometryShapes::triangle_point_near_2d(const double t[6], const double p[2], double pn[2],
                                            double* dist)
{
    double pn1[2];
    double pn2[2];
    double pn3[2];
    double d1;
    double d2;
    double d3;
    double u;
    E::segment_point_near_2d(t, t + 2, p, pn1, &d1, &u);
    E::segment_point_near_2d(t + 2, t + 4, p, pn2, &d2, &u);
    E::segment_point_near_2d(t + 4, t, p, pn3, &d3, &u);
    if (d1 <= d2 && d1 <= d3) {
        B::dvec_copy(2, pn1, pn);
        *dist = d1;
    } else if (d2 <= d1 && d2 <= d3) {
        B::dvec_copy(2, pn2, pn);
        *dist = d2;
    } else {
        B::dvec_copy(2, pn3, pn);
        *dist = d3;
    }
}

void GeometryShapes::triangle_xy_to_xsi_2d(const double t[6], const double p[2], double xsi[3])
{
    const double det = (t[0] - t[4]) * (t[3] - t[5]) - (t[1] - t[5]) * (t[2] - t[4]);
    xsi[0] = ((p[0] - t[4]) * (t[3] - t[5]) - (p[1] - t[5]) * (t[2] - t[4])) / det;
    xsi[1] = ((p[1] - t[5]) * (t[0] - t[4]) - (t[1] - t[5]) * (p[0] - t[4])) / det;
    xsi[2] = 1.0 - xsi[0] - xsi[1];
}

void GeometryShapes::triangle_xsi_to_xy_2d(const double t[6], const double xsi[3], double p[2])
{
    p[0] = xsi[0] * t[0] + xsi[1] * t[2] + xsi[2] * t[4];
    p[1] = xsi[0] * t[1] + xsi[1] * t[3] + xsi[2] * t[5];
}

void GeometryShapes::triangle_sample_2d(const double t[6], int* seed, double p[2])
{
    const double u1 = B::d_uniform_01(seed);
    const double u2 = B::d_uniform_01(seed);
    const double r = std::sqrt(u1);
    for (int i = 0; i < 2; ++i) {
        const double e12 = (1.0 - r) * t[i] + r * t[2 + i];
        const double e13 = (1.0 - r) * t[i] + r * t[4 + i];
        p[i] = (1.0 - u2) * e12 + u2 * e13;
    }
}

void GeometryShapes::triangle_gridpoints_2d(const double t[6], int divisions, int capacity,
                                            int* point_count, double g[])
{
    *point_count = 0;
    if (divisions == 0) {
        if (capacity > 0) {
            triangle_centroid_2d(t, g);
            *point_count = 1;
        }
        return;
    }
    for (int i = 0; i <= divisions; ++i) {
        for (int j = 0; j <= divisions - i; ++j) {
            if (*point_count >= capacity)
                return;
            const int k = divisions - i - j;
            for (int d = 0; d < 2; ++d)
                g[2 * *point_count + d] =
                    (i * t[d] + j * t[2 + d] + k * t[4 + d]) / static_cast<double>(divisions);
            ++*point_count;
        }
    }
}
