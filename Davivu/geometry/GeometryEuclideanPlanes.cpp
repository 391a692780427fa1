// Planes: forms, frames, distances, projections, and intersections with lines,
// segments and triangles.
#include "geometry/GeometryEuclidean.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryReport.h"

#include <cmath>
#include <iostream>

using kel::geometry::fatalReport;

namespace {

using B = GeometryBasic;

// Implicit form of the plane through three points, D taken at P2.
void explicitToImplicit(const double p1[3], const double p2[3], const double p3[3], double n[3],
                        double* d)
{
    double u[3];
    double v[3];
    B::dvec_sub(3, p2, p1, u);
    B::dvec_sub(3, p3, p1, v);
    B::dvec_cross_3d(u, v, n);
    *d = -(n[0] * p2[0] + n[1] * p2[1] + n[2] * p2[2]);
}

// The two in-plane directions of plane_exp_pro2 and plane_exp_grid_3d.
void planeAxes(const double p1[3], const double p2[3], const double p3[3], double v1[3],
               double v2[3])
{
    B::dvec_sub(3, p2, p1, v1);
    B::dvec_unit_nd(3, v1);
    double w[3];
    B::dvec_sub(3, p3, p1, w);
    const double dot = B::dvec_dot(3, w, v1);
    for (int i = 0; i < 3; ++i)
        v2[i] = w[i] - dot * v1[i];
    B::dvec_unit_nd(3, v2);
}

// Cut points of a triangle whose vertices have the signed values d1, d2, d3.
int triangleCut(const double t[9], double d1, double d2, double d3, double p[9])
{
    int num = 0;
    const double* t1 = t;
    const double* t2 = t + 3;
    const double* t3 = t + 6;
    const double d[3] = {d1, d2, d3};
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0.0) {
            B::dvec_copy(3, t + 3 * k, p + 3 * num);
            ++num;
        }
    }
    if (num >= 2)
        return num;
    if (num == 1) {
        if (d1 == 0.0)
            GeometryEuclidean::plane_imp_triangle_int_add_3d(t2, t3, d2, d3, &num, p);
        else if (d2 == 0.0)
            GeometryEuclidean::plane_imp_triangle_int_add_3d(t1, t3, d1, d3, &num, p);
        else
            GeometryEuclidean::plane_imp_triangle_int_add_3d(t1, t2, d1, d2, &num, p);
        return num;
    }
    if (d1 * d2 < 0.0 && d1 * d3 < 0.0) {
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t1, t2, d1, d2, &num, p);
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t1, t3, d1, d3, &num, p);
    } else if (d1 * d2 < 0.0 && d2 * d3 < 0.0) {
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t2, t1, d2, d1, &num, p);
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t2, t3, d2, d3, &num, p);
    } else if (d3 * d1 < 0.0 && d3 * d2 < 0.0) {
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t3, t1, d3, d1, &num, p);
        GeometryEuclidean::plane_imp_triangle_int_add_3d(t3, t2, d3, d2, &num, p);
    }
    return num;
}

} // namespace

void GeometryEuclidean::plane_exp_normal_3d(const double p1[3], const double p2[3],
                                            const double p3[3], double pn[3])
{
    double n[3];
    double d;
    explicitToImplicit(p1, p2, p3, n, &d);
    B::dvec_copy(3, n, pn);
    B::dvec_unit_nd(3, pn);
}

double GeometryEuclidean::plane_exp_point_dist_3d(const double p1[3], const double p2[3],
                                                  const double p3[3], const double p[3])
{
    double n[3];
    double d;
    explicitToImplicit(p1, p2, p3, n, &d);
    return plane_imp_point_dist_3d(n[0], n[1], n[2], d, p);
}

void GeometryEuclidean::plane_exp2imp_3d(const double p1[3], const double p2[3],
                                         const double p3[3], double* a, double* b, double* c,
                                         double* d)
{
    double n[3];
    explicitToImplicit(p1, p2, p3, n, d);
    *a = n[0];
    *b = n[1];
    *c = n[2];
}

bool GeometryEuclidean::plane_exp2normal_3d(const double p1[3], const double p2[3],
                                            const double p3[3], double pp[3], double pn[3])
{
    B::dvec_copy(3, p1, pp);
    double u[3];
    double v[3];
    B::dvec_sub(3, p2, p1, u);
    B::dvec_sub(3, p3, p1, v);
    B::dvec_cross_3d(u, v, pn);
    const double length = B::dvec_length(3, pn);
    if (length == 0.0)
        return false;
    B::dvec_mult(3, 1.0 / length, pn, pn);
    return true;
}

void GeometryEuclidean::plane_exp_pro2(const double p1[3], const double p2[3], const double p3[3],
                                       int n, const double pp[], double alpha[], double beta[])
{
    double v1[3];
    double v2[3];
    planeAxes(p1, p2, p3, v1, v2);
    for (int i = 0; i < n; ++i) {
        double w[3];
        B::dvec_sub(3, pp + 3 * i, p1, w);
        alpha[i] = B::dvec_dot(3, v1, w);
        beta[i] = B::dvec_dot(3, v2, w);
    }
}

bool GeometryEuclidean::plane_exp_pro3(const double p1[3], const double p2[3], const double p3[3],
                                       int n, const double po[], double pp[])
{
    double nv[3];
    double d;
    explicitToImplicit(p1, p2, p3, nv, &d);
    for (int i = 0; i < n; ++i)
        if (!plane_imp_point_near_3d(nv[0], nv[1], nv[2], d, po + 3 * i, pp + 3 * i))
            return false;
    return true;
}

void GeometryEuclidean::plane_exp_project_3d(const double p1[3], const double p2[3],
                                             const double p3[3], const double pf[3], int n,
                                             const double po[], double pp[], int ivis[])
{
    double nv[3];
    double d;
    explicitToImplicit(p1, p2, p3, nv, &d);
    double pn[3] = {0.0, 0.0, 0.0};
    plane_imp_point_near_3d(nv[0], nv[1], nv[2], d, pf, pn);
    const double dist = B::dvec_distance(3, pf, pn);
    if (dist == 0.0) {
        for (int j = 0; j < n; ++j) {
            ivis[j] = 0;
            B::dvec_copy(3, pf, pp + 3 * j);
        }
        return;
    }
    double toFoot[3];
    B::dvec_sub(3, pn, pf, toFoot);
    for (int j = 0; j < n; ++j) {
        const double* o = po + 3 * j;
        double* q = pp + 3 * j;
        double toObject[3];
        B::dvec_sub(3, o, pf, toObject);
        // cos(alpha) dist2, alpha the angle at the focus between the object point and
        // the foot, is the length of PO - PF along the unit ray towards the foot;
        // taken as a dot product it stays exact where the arc cosine would not.
        const double along = B::dvec_dot(3, toObject, toFoot) / dist;
        if (B::dvec_length(3, toObject) == 0.0 || along == 0.0) {
            ivis[j] = 0;
            B::dvec_copy(3, pn, q);
            continue;
        }
        const double beta = dist / along;
        if (1.0 < beta)
            ivis[j] = 1;
        else if (beta == 1.0)
            ivis[j] = 2;
        else if (0.0 < beta)
            ivis[j] = 3;
        else
            ivis[j] = -1;
        for (int i = 0; i < 3; ++i)
            q[i] = pf[i] + beta * (o[i] - pf[i]);
    }
}

void GeometryEuclidean::plane_exp_grid_3d(const double p1[3], const double p2[3],
                                          const double p3[3], int* ncor3, int* line_num,
                                          double cor3[], int lines[], int maxcor3, int line_max,
                                          int* ierror)
{
    *ierror = 0;
    if (*ncor3 <= 0)
        *ncor3 = 0;
    if (*line_num <= 0)
        *line_num = 0;
    const int nbase = *ncor3;

    double v1[3];
    double v2[3];
    planeAxes(p1, p2, p3, v1, v2);

    double amin = 0.0;
    double amax = 1.0;
    double bmin = 0.0;
    double bmax = 1.0;
    for (int k = 0; k < nbase; ++k) {
        const double a = B::dvec_dot(3, v1, cor3 + 3 * k);
        const double b = B::dvec_dot(3, v2, cor3 + 3 * k);
        if (k == 0) {
            amin = amax = a;
            bmin = bmax = b;
        } else {
            amin = B::d_min(amin, a);
            amax = B::d_max(amax, a);
            bmin = B::d_min(bmin, b);
            bmax = B::d_max(bmax, b);
        }
    }
    if (maxcor3 < nbase + 25) {
        *ierror = 1;
        return;
    }
    const double as[5] = {amin, (3.0 * amin + amax) / 4.0, (2.0 * amax + 2.0 * amin) / 4.0,
                          (3.0 * amax + amin) / 4.0, amax};
    for (int r = 0; r < 5; ++r) {
        const double b = (static_cast<double>(r) * bmax + static_cast<double>(4 - r) * bmin) / 4.0;
        for (int c = 0; c < 5; ++c) {
            for (int i = 0; i < 3; ++i)
                cor3[3 * *ncor3 + i] = as[c] * v1[i] + b * v2[i];
            ++*ncor3;
        }
    }
    const auto put = [&](int entry) {
        if (*line_num >= line_max) {
            *ierror = 2;
            return false;
        }
        lines[*line_num] = entry;
        ++*line_num;
        return true;
    };
    for (int c = 1; c <= 5; ++c) {
        for (int r = 0; r < 5; ++r)
            if (!put(nbase + c + 5 * r))
                return;
        if (!put(-1))
            return;
    }
    for (int r = 0; r < 5; ++r) {
        for (int c = 1; c <= 5; ++c)
            if (!put(nbase + 5 * r + c))
                return;
        if (!put(-1))
            return;
    }
}

bool GeometryEuclidean::plane_imp_is_degenerate_3d(double a, double b, double c)
{
    return a == 0.0 && b == 0.0 && c == 0.0;
}

double GeometryEuclidean::plane_imp_point_dist_3d(double a, double b, double c, double d,
                                                  const double p[3])
{
    return std::fabs(a * p[0] + b * p[1] + c * p[2] + d) / std::sqrt(a * a + b * b + c * c);
}

double GeometryEuclidean::plane_imp_point_dist_signed_3d(double a, double b, double c, double d,
                                                         const double p[3])
{
    const double value = (a * p[0] + b * p[1] + c * p[2] + d) / std::sqrt(a * a + b * b + c * c);
    return d < 0.0 ? value : -value; // the side of the origin is negative
}

bool GeometryEuclidean::plane_imp_point_near_3d(double a, double b, double c, double d,
                                                const double p[3], double pn[3])
{
    if (a == 0.0 && b == 0.0 && c == 0.0)
        return false;
    const double t = -(a * p[0] + b * p[1] + c * p[2] + d) / (a * a + b * b + c * c);
    pn[0] = p[0] + a * t;
    pn[1] = p[1] + b * t;
    pn[2] = p[2] + c * t;
    return true;
}

void GeometryEuclidean::plane_imp2exp_3d(double a, double b, double c, double d, double p1[3],
                                         double p2[3], double p3[3])
{
    double pp[3] = {0.0, 0.0, 0.0};
    double pn[3] = {0.0, 0.0, 0.0};
    plane_imp2normal_3d(a, b, c, d, pp, pn);
    plane_normal2exp_3d(pp, pn, p1, p2, p3);
}

void GeometryEuclidean::plane_imp2normal_3d(double a, double b, double c, double d, double pp[3],
                                            double pn[3])
{
    const double length = std::sqrt(a * a + b * b + c * c);
    if (length == 0.0) {
        fatalReport("PLANE_IMP2NORMAL_3D") << "  The normal vector is null.\n"
                                           << "  Two points coincide, or nearly so.\n";
        return;
    }
    pn[0] = a / length;
    pn[1] = b / length;
    pn[2] = c / length;
    if (a != 0.0) {
        pp[0] = -d / a;
        pp[1] = 0.0;
        pp[2] = 0.0;
    } else if (b != 0.0) {
        pp[0] = 0.0;
        pp[1] = -d / b;
        pp[2] = 0.0;
    } else {
        pp[0] = 0.0;
        pp[1] = 0.0;
        pp[2] = -d / c;
    }
}

bool GeometryEuclidean::plane_normal_basis_3d(const double[3], const double pn[3], double pq[3],
                                              double pr[3])
{
    if (B::dvec_length(3, pn) == 0.0)
        return false;
    // i: index of the component of largest magnitude, j: of the second largest.
    int i = 0;
    int j = 1;
    if (std::fabs(pn[0]) < std::fabs(pn[1])) {
        i = 1;
        j = 0;
    }
    if (std::fabs(pn[i]) < std::fabs(pn[2])) {
        j = i;
        i = 2;
    } else if (std::fabs(pn[j]) < std::fabs(pn[2])) {
        j = 2;
    }
    const double e = pn[i];
    const double d = pn[j];
    const double norm = std::sqrt(d * d + e * e);
    B::dvec_zero(3, pq);
    pq[i] = -d / norm;
    pq[j] = e / norm;
    B::dvec_cross_3d(pn, pq, pr);
    B::dvec_unit_nd(3, pr);
    return true;
}

void GeometryEuclidean::plane_normal2exp_3d(const double pp[3], const double pn[3], double p1[3],
                                            double p2[3], double p3[3])
{
    double pq[3] = {0.0, 0.0, 0.0};
    double pr[3] = {0.0, 0.0, 0.0};
    plane_normal_basis_3d(pp, pn, pq, pr);
    for (int i = 0; i < 3; ++i) {
        const double base = pp[i];
        p1[i] = base;
        p2[i] = base + pq[i];
        p3[i] = base + pr[i];
    }
}

void GeometryEuclidean::plane_normal2imp_3d(const double pp[3], const double pn[3], double* a,
                                            double* b, double* c, double* d)
{
    const double dot = B::dvec_dot(3, pn, pp);
    *a = pn[0];
    *b = pn[1];
    *c = pn[2];
    *d = -dot;
}

namespace {

// A random plane: the point drawn first, then the normal from normal deviates.
void randomPlane(double* point, int dim_num, int* seed, double pp[], double pn[])
{
    B::dvec_copy(dim_num, point, pp);
    delete[] point;
    double* normal = B::dvec_normal_01(dim_num, seed);
    if (normal == nullptr)
        return;
    B::dvec_mult(dim_num, 1.0 / B::dvec_length(dim_num, normal), normal, pn);
    delete[] normal;
}

} // namespace

void GeometryEuclidean::plane_normal_uniform_3d(int* seed, double pp[3], double pn[3])
{
    randomPlane(B::ball_unit_sample_3d(seed), 3, seed, pp, pn);
}

void GeometryEuclidean::plane_normal_uniform_nd(int dim_num, int* seed, double pp[], double pn[])
{
    randomPlane(B::ball_unit_sample_nd(dim_num, seed), dim_num, seed, pp, pn);
}

double GeometryEuclidean::planes_exp_angle_3d(const double p1[3], const double p2[3],
                                              const double p3[3], const double q1[3],
                                              const double q2[3], const double q3[3])
{
    double n1[3];
    double n2[3];
    double d1;
    double d2;
    explicitToImplicit(p1, p2, p3, n1, &d1);
    explicitToImplicit(q1, q2, q3, n2, &d2);
    return planes_imp_angle_3d(n1[0], n1[1], n1[2], d1, n2[0], n2[1], n2[2], d2);
}

double GeometryEuclidean::planes_imp_angle_3d(double a1, double b1, double c1, double,
                                              double a2, double b2, double c2, double)
{
    const double l1 = std::sqrt(a1 * a1 + b1 * b1 + c1 * c1);
    const double l2 = std::sqrt(a2 * a2 + b2 * b2 + c2 * c2);
    if (l1 == 0.0 || l2 == 0.0)
        return d_huge();
    return std::acos((a1 * a2 + b1 * b2 + c1 * c2) / (l1 * l2));
}

bool GeometryEuclidean::plane_imp_line_par_int_3d(double a, double b, double c, double d,
                                                  double x0, double y0, double z0, double f,
                                                  double g, double h, double p[3])
{
    constexpr double tolerance = 0.00001;
    const double l1 = std::sqrt(a * a + b * b + c * c);
    if (l1 == 0.0) {
        fatalReport("PLANE_IMP_LINE_PAR_INT_3D") << "  The plane normal vector is null.\n";
        return false;
    }
    const double l2 = std::sqrt(f * f + g * g + h * h);
    if (l2 == 0.0) {
        fatalReport("PLANE_IMP_LINE_PAR_INT_3D") << "  The line direction vector is null.\n";
        return false;
    }
    const double denom = a * f + b * g + c * h;
    const double s0 = a * x0 + b * y0 + c * z0 + d;
    if (std::fabs(denom) < tolerance * l1 * l2) {
        if (s0 == 0.0) {
            p[0] = x0;
            p[1] = y0;
            p[2] = z0;
            return true;
        }
        B::dvec_zero(3, p);
        return false;
    }
    const double t = -s0 / denom;
    p[0] = x0 + t * f;
    p[1] = y0 + t * g;
    p[2] = z0 + t * h;
    return true;
}

int GeometryEuclidean::plane_normal_line_exp_int_3d(const double pp[3], double normal[3],
                                                    const double p1[3], const double p2[3],
                                                    double pint[3])
{
    if (B::dvec_eq(3, p1, p2)) {
        fatalReport("PLANE_NORMAL_LINE_EXP_INT_3D") << "  The line is degenerate.\n";
        return 0;
    }
    const double length = B::dvec_length(3, normal);
    if (length == 0.0) {
        fatalReport("PLANE_NORMAL_LINE_EXP_INT_3D")
            << "  The normal vector of the plane is degenerate.\n";
        return 0;
    }
    B::dvec_mult(3, 1.0 / length, normal, normal);
    double dir[3];
    B::dvec_sub(3, p2, p1, dir);
    B::dvec_unit_nd(3, dir);
    const double nd = B::dvec_dot(3, normal, dir);
    if (nd != 0.0) {
        double w[3];
        B::dvec_sub(3, pp, p1, w);
        const double t = B::dvec_dot(3, normal, w) / nd;
        for (int i = 0; i < 3; ++i)
            pint[i] = p1[i] + t * dir[i];
        return 1;
    }
    double w[3];
    B::dvec_sub(3, p1, pp, w);
    if (B::dvec_dot(3, normal, w) != 0.0) {
        for (int i = 0; i < 3; ++i)
            pint[i] = d_huge();
        return 0;
    }
    B::dvec_copy(3, p1, pint);
    return 2;
}

void GeometryEuclidean::plane_imp_segment_near_3d(const double p1[3], const double p2[3],
                                                  double a, double b, double c, double d,
                                                  double* dist, double pnp[3], double pnl[3])
{
    B::dvec_zero(3, pnp);
    B::dvec_zero(3, pnl);
    const double length = std::sqrt(a * a + b * b + c * c);
    if (length == 0.0) {
        fatalReport("PLANE_IMP_SEGMENT_NEAR_3D") << "  Plane normal vector is null.\n";
        return;
    }
    const double n[3] = {a / length, b / length, c / length};
    const double e = d / length;
    const auto s = [&](const double* p) { return n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + e; };

    const auto nearEnd = [&](const double* end, double t) {
        *dist = std::fabs(t);
        B::dvec_copy(3, end, pnl);
        for (int i = 0; i < 3; ++i)
            pnp[i] = end[i] - t * n[i];
    };
    if (B::dvec_eq(3, p1, p2)) {
        nearEnd(p1, s(p1));
        return;
    }
    const double t1 = s(p1);
    const double t2 = s(p2);
    if (t1 * t2 > 0.0) {
        if (std::fabs(t2) <= std::fabs(t1))
            nearEnd(p2, t2);
        else
            nearEnd(p1, t1);
        return;
    }
    double alpha;
    if (t1 == 0.0)
        alpha = 1.0;
    else if (t2 == 0.0)
        alpha = 0.0;
    else
        alpha = t2 / (t2 - t1);
    for (int i = 0; i < 3; ++i)
        pnl[i] = alpha * p1[i] + (1.0 - alpha) * p2[i];
    B::dvec_copy(3, pnl, pnp);
    *dist = 0.0;
}

void GeometryEuclidean::plane_imp_triangle_int_3d(double a, double b, double c, double d,
                                                  const double t[9], int* int_num, double p[9])
{
    const auto s = [&](const double* q) { return a * q[0] + b * q[1] + c * q[2] + d; };
    *int_num = triangleCut(t, s(t), s(t + 3), s(t + 6), p);
}

int GeometryEuclidean::plane_normal_triangle_int_3d(const double pp[3], const double pn[3],
                                                    const double t[9], double p[9])
{
    const double d = -B::dvec_dot(3, pn, pp);
    const auto s = [&](const double* q) { return B::dvec_dot(3, pn, q) + d; };
    return triangleCut(t, s(t), s(t + 3), s(t + 6), p);
}

void GeometryEuclidean::plane_imp_triangle_int_add_3d(const double p1[3], const double p2[3],
                                                      double dist1, double dist2, int* int_num,
                                                      double p[])
{
    double* out = p + 3 * *int_num;
    if (dist1 == 0.0) {
        B::dvec_copy(3, p1, out);
        ++*int_num;
    } else if (dist2 == 0.0) {
        B::dvec_copy(3, p2, out);
        ++*int_num;
    } else if (dist1 * dist2 < 0.0) {
        const double alpha = dist2 / (dist2 - dist1);
        for (int i = 0; i < 3; ++i)
            out[i] = alpha * p1[i] + (1.0 - alpha) * p2[i];
        ++*int_num;
    }
}

int GeometryEuclidean::plane_imp_triangle_near_3d(const double t[9], double a, double b, double c,
                                                  double d, double* dist, double pn[18])
{
    int count = 0;
    const auto append = [&](const double* q) {
        B::dvec_copy(3, q, pn + 3 * count);
        ++count;
    };
    for (int k = 0; k < 3; ++k) {
        const double* e1 = t + 3 * k;
        const double* e2 = t + 3 * ((k + 1) % 3);
        double e = 0.0;
        double pnp[3];
        double pnl[3];
        plane_imp_segment_near_3d(e1, e2, a, b, c, d, &e, pnp, pnl);
        if (k == 0 || e < *dist) {
            *dist = e;
            count = 0;
            append(pnl);
            if (e > 0.0)
                append(pnp);
        } else if (e == *dist) {
            append(pnl);
            if (e > 0.0)
                append(pnp);
        }
    }
    return count;
}

int GeometryEuclidean::halfspace_imp_triangle_int_3d(double a, double b, double c, double d,
                                                     const double t[9], double p[12])
{
    const auto s = [&](const double* q) { return a * q[0] + b * q[1] + c * q[2] + d; };
    return halfspace_triangle_int_3d(s(t), s(t + 3), s(t + 6), t, p);
}

int GeometryEuclidean::halfspace_norm_triangle_int_3d(const double pp[3], const double pn[3],
                                                      const double t[9], double p[12])
{
    const auto s = [&](const double* q) {
        return pn[0] * (q[0] - pp[0]) + pn[1] * (q[1] - pp[1]) + pn[2] * (q[2] - pp[2]);
    };
    return halfspace_triangle_int_3d(s(t), s(t + 3), s(t + 6), t, p);
}

int GeometryEuclidean::halfspace_triangle_int_3d(double dist1, double dist2, double dist3,
                                                 const double t[9], double p[12])
{
    int count = 0;
    const double dist[3] = {dist1, dist2, dist3};
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        const double* tk = t + 3 * k;
        const double* tn = t + 3 * next;
        if (dist[k] <= 0.0) {
            B::dvec_copy(3, tk, p + 3 * count);
            ++count;
        }
        if (dist[k] * dist[next] < 0.0) {
            for (int i = 0; i < 3; ++i)
                p[3 * count + i] = (dist[k] * tn[i] - dist[next] * tk[i]) / (dist[k] - dist[next]);
            ++count;
        }
    }
    return count;
}
