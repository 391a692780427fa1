// Quadrilaterals, parallelograms, circles, arcs, annuli, disks and ellipses.
#include "geometry/GeometryShapes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"
#include "geometry/GeometryUnclassified.h"

#include <cmath>
#include <iostream>
#include <limits>
#include <memory>

using kel::geometry::fatalReport;
using kel::geometry::pi;
using kel::geometry::warningReport;

namespace {

using B = GeometryBasic;
using E = GeometryEuclidean;

double circleTriangleArea(const double a[2], const double b[2], const double c[2])
{
    const double t[6] = {a[0], a[1], b[0], b[1], c[0], c[1]};
    return GeometryShapes::triangle_area_2d(t);
}

} // namespace

// Quadrilaterals and parallelograms.

double GeometryShapes::quad_area_2d(const double q[8])
{
    return circleTriangleArea(q, q + 2, q + 4) + circleTriangleArea(q + 4, q + 6, q);
}

bool GeometryShapes::quad_contains_point_2d(const double q[8], const double p[2])
{
    for (int k = 1; k <= 4; ++k) {
        const double* prev = q + 2 * (k - 1);
        const double* cur = q + 2 * (k % 4);
        const double* next = q + 2 * ((k + 1) % 4);
        if (B::anglei_rad_2d(prev, cur, next) < B::anglei_rad_2d(prev, cur, p))
            return false;
    }
    return true;
}

double GeometryShapes::quad_point_dist_2d(const double q[8], const double p[2])
{
    double dist = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 4; ++k)
        dist = std::fmin(dist, E::segment_point_dist_2d(q + 2 * k, q + 2 * ((k + 1) % 4), p));
    return dist;
}

double GeometryShapes::quad_point_dist_signed_2d(const double q[8], const double p[2])
{
    double result = -std::numeric_limits<double>::infinity();
    for (int k = 0; k < 4; ++k) {
        const double* a = q + 2 * k;
        const double* b = q + 2 * ((k + 1) % 4);
        const double* c = q + 2 * ((k + 2) % 4);
        const double* d = q + 2 * ((k + 3) % 4);
        const double mid[2] = {0.5 * (c[0] + d[0]), 0.5 * (c[1] + d[1])};
        double dist = E::line_exp_point_dist_signed_2d(a, b, p);
        if (E::line_exp_point_dist_signed_2d(a, b, mid) > 0.0)
            dist = -dist;
        if (k == 0 || dist > result)
            result = dist;
    }
    return result;
}

void GeometryShapes::quad_point_near_2d(const double q[8], const double p[2], double pn[2],
                                        double* dist)
{
    *dist = std::numeric_limits<double>::infinity();
    pn[0] = 0.0;
    pn[1] = 0.0;
    for (int k = 0; k < 4; ++k) {
        double near[2], d = 0.0, t = 0.0;
        E::segment_point_near_2d(q + 2 * k, q + 2 * ((k + 1) % 4), p, near, &d, &t);
        if (d < *dist) {
            *dist = d;
            pn[0] = near[0];
            pn[1] = near[1];
        }
    }
}

bool GeometryShapes::parallelogram_contains_point_2d(const double p1[2], const double p2[2],
                                                     const double p3[2], const double p[2])
{
    double a[6] = {p2[0] - p1[0], p2[1] - p1[1], p3[0] - p1[0], p3[1] - p1[1],
                   p[0] - p1[0], p[1] - p1[1]};
    if (GeometryMatrix::dmat_solve(2, 1, a) != 0) {
        fatalReport("PARALLELOGRAM_CONTAINS_POINT_2D") << "  The linear system is singular.\n"
                                                       << "  The input data does not form a proper triangle.\n";
        return false;
    }
    return 0.0 <= a[4] && a[4] <= 1.0 && 0.0 <= a[5] && a[5] <= 1.0;
}

bool GeometryShapes::parallelogram_contains_point_3d(const double p1[3], const double p2[3],
                                                     const double p3[3], const double p[3])
{
    double e1[3], e2[3], n[3], d[3], dp2[3];
    B::dvec_sub(3, p2, p1, e1);
    B::dvec_sub(3, p3, p1, e2);
    B::dvec_cross_3d(e1, e2, n);
    B::dvec_sub(3, p, p1, d);
    B::dvec_sub(3, p, p2, dp2);
    if (std::fabs(B::dvec_dot(3, d, n)) > 0.00001 * (1.0 + B::dvec_length(3, dp2)))
        return false;
    const auto outside = [&](const double g[3], const double e[3]) {
        double a = B::dvec_dot(3, d, g);
        const double b = B::dvec_dot(3, e, g);
        if (b < 0.0)
            a = -a;
        return a < 0.0 || a > std::fabs(b);
    };
    double g1[3], g2[3];
    B::dvec_cross_3d(e2, n, g1);
    if (outside(g1, e1))
        return false;
    B::dvec_cross_3d(n, e1, g2);
    return !outside(g2, e2);
}

double GeometryShapes::parallelogram_point_dist_3d(const double p1[3], const double p2[3],
                                                   const double p3[3], const double p[3])
{
    double e1[3], e2[3], n[3], d[3];
    B::dvec_sub(3, p2, p1, e1);
    B::dvec_sub(3, p3, p1, e2);
    B::dvec_cross_3d(e1, e2, n);
    const double length = B::dvec_length(3, n);
    if (length == 0.0) {
        fatalReport("PARALLELOGRAM_POINT_DIST_3D") << "  The normal vector is zero.\n";
        return std::numeric_limits<double>::quiet_NaN();
    }
    B::dvec_sub(3, p, p1, d);
    const double t = B::dvec_dot(3, d, n) / length;
    double foot[3];
    for (int k = 0; k < 3; ++k)
        foot[k] = p[k] - t * n[k] / length;
    if (parallelogram_contains_point_3d(p1, p2, p3, foot))
        return std::fabs(t);
    double p4[3];
    for (int k = 0; k < 3; ++k)
        p4[k] = p2[k] + p3[k] - p1[k];
    const double* edges[4][2] = {{p1, p3}, {p3, p4}, {p4, p2}, {p2, p1}};
    double best = std::numeric_limits<double>::infinity();
    for (const auto& edge : edges) {
        double near[3], dist = 0.0, u = 0.0;
        E::segment_point_near_3d(edge[0], edge[1], p, near, &dist, &u);
        best = std::fmin(best, dist);
    }
    return best;
}

// Circles, arcs, annuli and disks.

double GeometryShapes::circle_area_2d(double r, double) { return pi * r * r; }

double GeometryShapes::circle_sector_area_2d(double r, const double[2], double theta1,
                                             double theta2)
{
    return 0.5 * r * r * (theta2 - theta1);
}

double GeometryShapes::circle_triangle_area_2d(double r, const double[2], double theta1,
                                               double theta2)
{
    return 0.5 * r * r * std::sin(theta2 - theta1);
}

double GeometryShapes::circle_lune_area_2d(double r, const double[2], double theta1,
                                           double theta2)
{
    const double theta = theta2 - theta1;
    return 0.5 * r * r * (theta - std::sin(theta));
}

double GeometryShapes::annulus_area_2d(double r1, double r2)
{
    return pi * (r1 + r2) * (r2 - r1);
}

double GeometryShapes::annulus_sector_area_2d(double r1, double r2, double theta1, double theta2)
{
    return 0.5 * (theta2 - theta1) * (r1 + r2) * (r2 - r1);
}

namespace {

double* circleCentroidAt(const double pc[2], double theta1, double theta2, double d)
{
    const double phi = theta1 + 0.5 * (theta2 - theta1);
    double* c = new double[2];
    c[0] = pc[0] + d * std::cos(phi);
    c[1] = pc[1] + d * std::sin(phi);
    return c;
}

} // namespace

double* GeometryShapes::circle_sector_centroid_2d(double r, const double pc[2], double theta1,
                                                  double theta2)
{
    const double theta = theta2 - theta1;
    const double d = theta == 0.0 ? 2.0 * r / 3.0 : 4.0 * r * std::sin(0.5 * theta) / (3.0 * theta);
    return circleCentroidAt(pc, theta1, theta2, d);
}

double* GeometryShapes::circle_lune_centroid_2d(double r, const double pc[2], double theta1,
                                                double theta2)
{
    const double theta = theta2 - theta1;
    const double s = std::sin(0.5 * theta);
    const double d = theta == 0.0 ? r : 4.0 * r * s * s * s / (3.0 * (theta - std::sin(theta)));
    return circleCentroidAt(pc, theta1, theta2, d);
}

double* GeometryShapes::annulus_sector_centroid_2d(const double pc[2], double r1, double r2,
                                                   double theta1, double theta2)
{
    const double theta = theta2 - theta1;
    const double d = 4.0 * std::sin(0.5 * theta) / (3.0 * theta) * (r1 * r1 + r1 * r2 + r2 * r2) /
                     (r1 + r2);
    return circleCentroidAt(pc, theta1, theta2, d);
}

void GeometryShapes::circle_dia2imp_2d(const double p1[2], const double p2[2], double* r,
                                       double pc[2])
{
    *r = 0.5 * std::hypot(p1[0] - p2[0], p1[1] - p2[1]);
    pc[0] = 0.5 * (p1[0] + p2[0]);
    pc[1] = 0.5 * (p1[1] + p2[1]);
}

void GeometryShapes::circle_exp2imp_2d(const double p1[2], const double p2[2], const double p3[2],
                                       double* r, double pc[2])
{
    const double g = (p3[1] - p2[1]) * (p2[0] - p1[0]) - (p3[0] - p2[0]) * (p2[1] - p1[1]);
    if (g == 0.0) {
        pc[0] = 0.0;
        pc[1] = 0.0;
        *r = -1.0;
        return;
    }
    const double e2 = p2[0] * p2[0] + p2[1] * p2[1] - p1[0] * p1[0] - p1[1] * p1[1];
    const double e3 = p3[0] * p3[0] + p3[1] * p3[1] - p1[0] * p1[0] - p1[1] * p1[1];
    pc[0] = (e2 * (p3[1] - p1[1]) - e3 * (p2[1] - p1[1])) / (2.0 * g);
    pc[1] = (e3 * (p2[0] - p1[0]) - e2 * (p3[0] - p1[0])) / (2.0 * g);
    *r = std::hypot(p1[0] - pc[0], p1[1] - pc[1]);
}

int GeometryShapes::circle_exp_contains_point_2d(const double p1[2], const double p2[2],
                                                 const double p3[2], const double p[2])
{
    const auto eq = [](const double a[2], const double b[2]) { return a[0] == b[0] && a[1] == b[1]; };
    if (eq(p1, p2) && eq(p1, p3))
        return eq(p, p1) ? 6 : 7;
    if (eq(p1, p2) || eq(p1, p3)) {
        const double* q = eq(p1, p2) ? p3 : p2;
        return (p1[0] - q[0]) * (p[1] - q[1]) - (p[0] - q[0]) * (p1[1] - q[1]) == 0.0 ? 4 : 5;
    }
    const double det = (p1[0] - p2[0]) * (p3[1] - p2[1]) - (p3[0] - p2[0]) * (p1[1] - p2[1]);
    if (det == 0.0)
        return (p1[0] - p2[0]) * (p[1] - p2[1]) - (p[0] - p2[0]) * (p1[1] - p2[1]) == 0.0 ? 2 : 3;
    const double* rows[4] = {p1, p2, p3, p};
    double a[16];
    for (int i = 0; i < 4; ++i) {
        a[i] = rows[i][0];
        a[i + 4] = rows[i][1];
        a[i + 8] = rows[i][0] * rows[i][0] + rows[i][1] * rows[i][1];
        a[i + 12] = 1.0;
    }
    const double d = GeometryMatrix::dmat_det_4d(a);
    if (d < 0.0)
        return 1;
    if (d == 0.0)
        return 0;
    return -1;
}

bool GeometryShapes::circle_imp_contains_point_2d(double r, const double pc[2], const double p[2])
{
    const double dx = p[0] - pc[0], dy = p[1] - pc[1];
    return dx * dx + dy * dy <= r * r;
}

bool GeometryShapes::circle_sector_contains_point_2d(double r, const double pc[2], double theta1,
                                                     double theta2, const double p[2])
{
    if (!circle_imp_contains_point_2d(r, pc, p))
        return false;
    const double theta = B::atan4(p[1] - pc[1], p[0] - pc[0]);
    return B::d_modp(theta - theta1, 2.0 * pi) <= B::d_modp(theta2 - theta1, 2.0 * pi);
}

void GeometryShapes::circle_imp_line_par_int_2d(double r, const double pc[2], double x0,
                                                double y0, double f, double g, int* hit_count,
                                                double p[4])
{
    const double ff = f * f + g * g;
    const double cross = f * (pc[1] - y0) - g * (pc[0] - x0);
    const double root = r * r * ff - cross * cross;
    const double along = f * (pc[0] - x0) + g * (pc[1] - y0);
    if (root < 0.0) {
        *hit_count = 0;
    } else if (root == 0.0) {
        *hit_count = 1;
        const double t = along / ff;
        p[0] = x0 + f * t;
        p[1] = y0 + g * t;
    } else {
        *hit_count = 2;
        const double s = std::sqrt(root);
        const double t1 = (along - s) / ff;
        const double t2 = (along + s) / ff;
        p[0] = x0 + f * t1;
        p[1] = y0 + g * t1;
        p[2] = x0 + f * t2;
        p[3] = y0 + g * t2;
    }
}

void GeometryShapes::circles_imp_int_2d(double r1, const double pc1[2], double r2,
                                        const double pc2[2], int* hit_count, double p[4])
{
    const double eps = std::numeric_limits<double>::epsilon();
    for (int k = 0; k < 4; ++k)
        p[k] = 0.0;
    const double spread = (std::fabs(pc1[0] - pc2[0]) + std::fabs(pc1[1] - pc2[1])) / 2.0;
    const double scale =
        (std::fabs(pc1[0]) + std::fabs(pc2[0]) + std::fabs(pc1[1]) + std::fabs(pc2[1]) + 1.0) / 5.0;
    if (spread <= scale * eps) {
        *hit_count = std::fabs(r1 - r2) <= (std::fabs(r1) + std::fabs(r2) + 1.0) / 3.0 * eps ? 3 : 0;
        return;
    }
    const double dx = pc2[0] - pc1[0], dy = pc2[1] - pc1[1];
    const double d2 = dx * dx + dy * dy;
    const double disc =
        2.0 * (r1 * r1 + r2 * r2) * d2 - d2 * d2 - (r1 * r1 - r2 * r2) * (r1 * r1 - r2 * r2);
    if (disc < -eps) {
        *hit_count = 0;
        return;
    }
    const double t = (d2 - (r2 * r2 - r1 * r1)) / (2.0 * d2);
    if (disc < eps) {
        *hit_count = 1;
        p[0] = pc1[0] + t * dx;
        p[1] = pc1[1] + t * dy;
        return;
    }
    *hit_count = 2;
    const double h = std::sqrt(disc) / (2.0 * d2);
    p[0] = pc1[0] + t * dx - h * dy;
    p[1] = pc1[1] + t * dy + h * dx;
    p[2] = pc1[0] + t * dx + h * dy;
    p[3] = pc1[1] + t * dy - h * dx;
}

double GeometryShapes::circle_imp_point_dist_2d(double r, const double pc[2], const double p[2])
{
    const double d2 = (p[0] - pc[0]) * (p[0] - pc[0]) + (p[1] - pc[1]) * (p[1] - pc[1]);
    return std::sqrt(std::fabs(d2 - r * r));
}

double GeometryShapes::circle_imp_point_dist_signed_2d(double r, const double pc[2],
                                                       const double p[2])
{
    const double d2 = (p[0] - pc[0]) * (p[0] - pc[0]) + (p[1] - pc[1]) * (p[1] - pc[1]);
    const double value = std::sqrt(std::fabs(d2 - r * r));
    return d2 - r * r < 0.0 ? -value : value;
}

double GeometryShapes::circle_imp_point_near_2d(double r, const double pc[2], const double p[2],
                                                double pn[2])
{
    if (p[0] == pc[0] && p[1] == pc[1]) {
        pn[0] = pc[0] + r / std::sqrt(2.0);
        pn[1] = pc[1] + r / std::sqrt(2.0);
        return r;
    }
    const double d = std::hypot(p[0] - pc[0], p[1] - pc[1]);
    pn[0] = pc[0] + r * (p[0] - pc[0]) / d;
    pn[1] = pc[1] + r * (p[1] - pc[1]) / d;
    return std::fabs(d - r);
}

void GeometryShapes::circle_arc_point_near_2d(double r, const double pc[2], double theta1,
                                              double theta2, const double p[2], double pn[2],
                                              double* dist)
{
    if (r == 0.0) {
        pn[0] = pc[0];
        pn[1] = pc[1];
    } else {
        const double phi = B::atan4(p[1] - pc[1], p[0] - pc[0]);
        if (B::d_modp(phi - theta1, 2.0 * pi) <= B::d_modp(theta2 - theta1, 2.0 * pi)) {
            const double d = std::hypot(p[0] - pc[0], p[1] - pc[1]);
            pn[0] = pc[0] + r * (p[0] - pc[0]) / d;
            pn[1] = pc[1] + r * (p[1] - pc[1]) / d;
        } else {
            const double end =
                B::d_modp(phi - 0.5 * (theta1 + theta2), 2.0 * pi) <= pi ? theta2 : theta1;
            pn[0] = pc[0] + r * std::cos(end);
            pn[1] = pc[1] + r * std::sin(end);
        }
    }
    *dist = std::hypot(p[0] - pn[0], p[1] - pn[1]);
}

void GeometryShapes::circle_imp_points_2d(double r, const double pc[2], int n, double p[])
{
    for (int i = 0; i < n; ++i) {
        const double theta = 2.0 * pi * i / n;
        p[2 * i] = pc[0] + r * std::cos(theta);
        p[2 * i + 1] = pc[1] + r * std::sin(theta);
    }
}

void GeometryShapes::circle_imp_points_arc_2d(double r, const double pc[2], double theta1,
                                              double theta2, int n, double p[])
{
    const double sweep = B::d_modp(theta2 - theta1, 2.0 * pi);
    for (int i = 0; i < n; ++i) {
        const double theta = n == 1 ? theta1 + 0.5 * sweep
                                    : ((n - 1 - i) * theta1 + i * (theta1 + sweep)) / (n - 1);
        p[2 * i] = pc[0] + r * std::cos(theta);
        p[2 * i + 1] = pc[1] + r * std::sin(theta);
    }
}

void GeometryShapes::circle_imp_print_2d(double r, const double pc[2], const char* title)
{
    if (kel::geometry::hasTitle(title))
        std::cout << "\n" << title << "\n";
    std::cout << "\n"
              << "  Radius = " << r << "\n"
              << "  Center = (" << pc[0] << ",  " << pc[1] << ")\n";
}

double* GeometryShapes::circle_ppr2imp_2d(const double p1[2], const double p2[2], double r)
{
    double* pc = new double[4];
    const double dist = std::hypot(p2[0] - p1[0], p2[1] - p1[1]);
    const double mid[2] = {0.5 * (p1[0] + p2[0]), 0.5 * (p1[1] + p2[1])};
    if (dist > 2.0 * r) {
        pc[0] = pc[2] = mid[0];
        pc[1] = pc[3] = mid[1];
        return pc;
    }
    const double h = std::sqrt((r - 0.5 * dist) * (r + 0.5 * dist));
    const double w[2] = {(p2[1] - p1[1]) / dist, -(p2[0] - p1[0]) / dist};
    pc[0] = mid[0] + h * w[0];
    pc[1] = mid[1] + h * w[1];
    pc[2] = mid[0] - h * w[0];
    pc[3] = mid[1] - h * w[1];
    return pc;
}

void GeometryShapes::circle_pppr2imp_3d(const double p1[3], const double p2[3], const double p3[3],
                                        double r, double pc[6], double normal[3])
{
    E::plane_exp_normal_3d(p1, p2, p3, normal);
    const double dist = B::dvec_distance(3, p1, p2);
    double mid[3];
    for (int k = 0; k < 3; ++k)
        mid[k] = 0.5 * (p1[k] + p2[k]);
    if (dist > 2.0 * r) {
        for (int k = 0; k < 3; ++k)
            pc[k] = pc[k + 3] = mid[k];
        return;
    }
    double axis[3], w[3];
    B::dvec_sub(3, p2, p1, axis);
    B::dvec_sub(3, p3, p1, w);
    const double along = B::dvec_dot(3, w, axis) / B::dvec_dot(3, axis, axis);
    for (int k = 0; k < 3; ++k)
        w[k] -= along * axis[k];
    const double length = B::dvec_length(3, w);
    const double h = std::sqrt((r - 0.5 * dist) * (r + 0.5 * dist));
    for (int k = 0; k < 3; ++k) {
        pc[k] = mid[k] + h * w[k] / length;
        pc[k + 3] = mid[k] - h * w[k] / length;
    }
}

double* GeometryShapes::circle_llr2imp_2d(const double p1[2], const double p2[2],
                                          const double q1[2], const double q2[2], double r)
{
    double* pc = new double[8];
    double m1[2], m2[2];
    E::line_exp_normal_2d(p1, p2, m1);
    E::line_exp_normal_2d(q1, q2, m2);
    const double a[4] = {p2[0] - p1[0], p2[1] - p1[1], q1[0] - q2[0], q1[1] - q2[1]};
    const double signs[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (int k = 0; k < 4; ++k) {
        const double s1 = signs[k][0], s2 = signs[k][1];
        const double b[2] = {q1[0] - p1[0] + s1 * r * m1[0] + s2 * r * m2[0],
                             q1[1] - p1[1] + s1 * r * m1[1] + s2 * r * m2[1]};
        double det = 0.0;
        std::unique_ptr<double[]> x(GeometryMatrix::dmat_solve_2d(a, b, &det));
        // Parallel lines have no common tangent circle: the centre is left non-finite.
        const double t = x ? x[0] : std::numeric_limits<double>::quiet_NaN();
        pc[2 * k] = p1[0] + t * (p2[0] - p1[0]) - s1 * r * m1[0];
        pc[2 * k + 1] = p1[1] + t * (p2[1] - p1[1]) - s1 * r * m1[1];
    }
    return pc;
}

void GeometryShapes::circle_triple_angles_2d(double r1, double r2, double r3, double* angle1,
                                             double* angle2, double* angle3)
{
    const double a = r1 + r2, b = r2 + r3, c = r1 + r3;
    *angle1 = B::arc_cosine((a * a + c * c - b * b) / (2.0 * a * c));
    *angle2 = B::arc_cosine((b * b + a * a - c * c) / (2.0 * b * a));
    *angle3 = B::arc_cosine((c * c + b * b - a * a) / (2.0 * c * b));
}

double GeometryShapes::disk_point_dist_3d(const double pc[3], double r, const double axis[3],
                                          const double p[3])
{
    if (B::dvec_eq(3, p, pc))
        return 0.0;
    const double axisLength = B::dvec_length(3, axis);
    if (!(axisLength > 0.0))
        return -std::numeric_limits<double>::infinity();
    double d[3];
    B::dvec_sub(3, p, pc, d);
    const double a = B::dvec_dot(3, d, axis) / axisLength;
    if (B::dvec_length(3, d) <= r && a == 0.0)
        return 0.0;
    double radial[3];
    for (int k = 0; k < 3; ++k)
        radial[k] = d[k] - a * axis[k] / axisLength;
    const double q = B::dvec_length(3, radial);
    if (q <= r)
        return std::fabs(a);
    return std::sqrt((q - r) * (q - r) + a * a);
}

// Ellipses, super-ellipses and helices.

double GeometryShapes::ellipse_area_2d(double r1, double r2) { return pi * r1 * r2; }

double* GeometryShapes::ellipse_point_near_2d(double a, double b, const double p[2])
{
    const double eps = std::numeric_limits<double>::epsilon();
    double x = std::fabs(p[0]);
    double y = std::fabs(p[1]);
    const double ea = std::fabs(a);
    const double eb = std::fabs(b);
    double t = 0.0;
    if (y == 0.0 && x * a >= a * a - b * b) {
        t = 0.0;
    } else if (x == 0.0 && y * b >= b * b - a * a) {
        t = 1.5707963267948966;
    } else {
        if (y == 0.0)
            y = eb * std::sqrt(eps);
        if (x == 0.0)
            x = ea * std::sqrt(eps);
        t = std::atan2(y, x);
        for (int updates = 0;; ++updates) {
            const double ct = std::cos(t), st = std::sin(t);
            const double fx = (x - ea * ct) * ea;
            const double fy = (y - eb * st) * eb;
            const double f = fx * st - fy * ct;
            if (std::fabs(f) <= 100.0 * eps)
                break;
            if (updates >= 100) {
                warningReport("ELLIPSE_POINT_NEAR_2D") << "  Reached iteration limit.\n"
                                                       << "  T = " << t << "\n"
                                                       << "  F = " << f << "\n";
                break;
            }
            const double fp = a * a * st * st + b * b * ct * ct + fx * ct + fy * st;
            t -= f / fp;
        }
    }
    double* pn = new double[2];
    pn[0] = ea * std::cos(t) * (p[0] < 0.0 ? -1.0 : 1.0);
    pn[1] = eb * std::sin(t) * (p[1] < 0.0 ? -1.0 : 1.0);
    return pn;
}

double GeometryShapes::ellipse_point_dist_2d(double a, double b, const double p[2])
{
    std::unique_ptr<double[]> pn(ellipse_point_near_2d(a, b, p));
    return std::hypot(p[0] - pn[0], p[1] - pn[1]);
}

namespace {

void ellipsePointAt(const double pc[2], double r1, double r2, double rotation, double c, double s,
                    double out[2])
{
    out[0] = pc[0] + r1 * std::cos(rotation) * c - r2 * std::sin(rotation) * s;
    out[1] = pc[1] + r1 * std::sin(rotation) * c + r2 * std::cos(rotation) * s;
}

} // namespace

void GeometryShapes::ellipse_points_2d(const double pc[2], double r1, double r2, double rotation,
                                       int n, double p[])
{
    for (int i = 0; i < n; ++i) {
        const double theta = 2.0 * pi * i / n;
        ellipsePointAt(pc, r1, r2, rotation, std::cos(theta), std::sin(theta), p + 2 * i);
    }
}

void GeometryShapes::ellipse_points_arc_2d(const double pc[2], double r1, double r2,
                                           double rotation, double theta1, double theta2, int n,
                                           double p[])
{
    const double sweep = B::d_modp(theta2 - theta1, 2.0 * pi);
    for (int i = 0; i < n; ++i) {
        const double theta = n == 1 ? theta1 + 0.5 * sweep
                                    : ((n - 1 - i) * theta1 + i * (theta1 + sweep)) / (n - 1);
        ellipsePointAt(pc, r1, r2, rotation, std::cos(theta), std::sin(theta), p + 2 * i);
    }
}

void GeometryUnclassified::super_ellipse_points_2d(const double pc[2], double r1, double r2,
                                                   double exponent, double rotation, int n,
                                                   double p[])
{
    for (int i = 0; i < n; ++i) {
        const double theta = 2.0 * pi * i / n;
        const double ct = std::cos(theta), st = std::sin(theta);
        const double c = (ct < 0.0 ? -1.0 : 1.0) * std::pow(std::fabs(ct), exponent);
        const double s = (st < 0.0 ? -1.0 : 1.0) * std::pow(std::fabs(st), exponent);
        ellipsePointAt(pc, r1, r2, rotation, c, s, p + 2 * i);
    }
}

void GeometryUnclassified::helix_shape_3d(double a, int n, double r, double theta1, double theta2,
                                          double p[])
{
    for (int i = 0; i < n; ++i) {
        const double theta =
            n == 1 ? 0.5 * (theta1 + theta2) : ((n - 1 - i) * theta1 + i * theta2) / (n - 1);
        p[3 * i] = r * std::cos(theta);
        p[3 * i + 1] = r * std::sin(theta);
        p[3 * i + 2] = a * theta;
    }
}
