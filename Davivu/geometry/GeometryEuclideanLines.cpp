// Lines in the plane and in space, one line and a point, and pairs of lines.
#include "geometry/GeometryEuclidean.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"

#include <cmath>
#include <iostream>
#include <limits>

using kel::geometry::fatalReport;

GeometryEuclidean& GeometryEuclidean::operator=(const GeometryEuclidean&) { return *this; }
GeometryEuclidean& GeometryEuclidean::operator=(GeometryEuclidean&&) { return *this; }

double GeometryEuclidean::d_epsilon()
{
    volatile double x = 1.0;
    while (1.0 + x > 1.0)
        x = x / 2.0;
    return 2.0 * x;
}

double GeometryEuclidean::d_huge() { return std::numeric_limits<double>::infinity(); }

double* GeometryEuclidean::line_exp_normal_2d(const double p1[2], const double p2[2])
{
    double* normal = new double[2];
    line_exp_normal_2d(p1, p2, normal);
    return normal;
}

void GeometryEuclidean::line_exp_normal_2d(const double p1[2], const double p2[2], double normal[2])
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        normal[0] = 0.0;
        normal[1] = 0.0;
        return;
    }
    normal[0] = dy / length;
    normal[1] = -dx / length;
}

double* GeometryEuclidean::line_exp_perp_2d(const double p1[2], const double p2[2],
                                            const double p3[2])
{
    double* foot = new double[2];
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double l2 = dx * dx + dy * dy;
    if (l2 == 0.0) {
        fatalReport("LINE_EXP_PERP_2D") << "  The points P1 and P2 are identical.\n";
        foot[0] = p1[0];
        foot[1] = p1[1];
        return foot;
    }
    const double t = ((p3[0] - p1[0]) * dx + (p3[1] - p1[1]) * dy) / l2;
    foot[0] = p1[0] + t * dx;
    foot[1] = p1[1] + t * dy;
    return foot;
}

double GeometryEuclidean::line_exp_point_dist_2d(const double p1[2], const double p2[2],
                                                 const double p[2])
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double l2 = dx * dx + dy * dy;
    double pn[2] = {p1[0], p1[1]};
    if (l2 != 0.0) {
        const double t = ((p[0] - p1[0]) * dx + (p[1] - p1[1]) * dy) / l2;
        pn[0] = p1[0] + t * dx;
        pn[1] = p1[1] + t * dy;
    }
    return points_dist_2d(p, pn);
}

double GeometryEuclidean::line_exp_point_dist_signed_2d(const double p1[2], const double p2[2],
                                                        const double p[2])
{
    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    line_exp2imp_2d(p1, p2, &a, &b, &c);
    return (a * p[0] + b * p[1] + c) / std::sqrt(a * a + b * b);
}

void GeometryEuclidean::line_exp_point_near_2d(const double p1[2], const double p2[2],
                                               const double p[2], double pn[2], double* dist,
                                               double* t)
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double l2 = dx * dx + dy * dy;
    if (l2 == 0.0) {
        fatalReport("LINE_EXP_POINT_NEAR_2D") << "  The points P1 and P2 are identical.\n";
        return;
    }
    *t = ((p[0] - p1[0]) * dx + (p[1] - p1[1]) * dy) / l2;
    pn[0] = p1[0] + *t * dx;
    pn[1] = p1[1] + *t * dy;
    *dist = points_dist_2d(p, pn);
}

void GeometryEuclidean::line_exp_point_near_3d(const double p1[3], const double p2[3],
                                               const double p[3], double pn[3], double* dist,
                                               double* t)
{
    double d[3];
    GeometryBasic::dvec_sub(3, p2, p1, d);
    const double l2 = GeometryBasic::dvec_dot(3, d, d);
    if (l2 == 0.0) {
        fatalReport("LINE_EXP_POINT_NEAR_3D") << "  The points P1 and P2 are identical.\n";
        return;
    }
    double w[3];
    GeometryBasic::dvec_sub(3, p, p1, w);
    *t = GeometryBasic::dvec_dot(3, w, d) / l2;
    for (int i = 0; i < 3; ++i)
        pn[i] = p1[i] + *t * d[i];
    *dist = GeometryBasic::dvec_distance(3, p, pn);
}

template <typename T>
double GeometryEuclidean::line_exp_point_near_3d(const T p1[3], const T p2[3], const T p[3], T pn[3])
{
    // Differences, L2, t and the nearest point in T; sums and the distance in double.
    const T d[3] = {static_cast<T>(p2[0] - p1[0]), static_cast<T>(p2[1] - p1[1]),
                    static_cast<T>(p2[2] - p1[2])};
    const T l2 = static_cast<T>(static_cast<double>(d[0]) * d[0] +
                                static_cast<double>(d[1]) * d[1] +
                                static_cast<double>(d[2]) * d[2]);
    if (l2 == 0) {
        pn[0] = p1[0];
        pn[1] = p1[1];
        pn[2] = p1[2];
    } else {
        const T w[3] = {static_cast<T>(p[0] - p1[0]), static_cast<T>(p[1] - p1[1]),
                        static_cast<T>(p[2] - p1[2])};
        const T t = static_cast<T>((static_cast<double>(w[0]) * d[0] +
                                    static_cast<double>(w[1]) * d[1] +
                                    static_cast<double>(w[2]) * d[2]) /
                                   l2);
        for (int i = 0; i < 3; ++i)
            pn[i] = static_cast<T>(p1[i] + t * d[i]);
    }
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const double e = static_cast<double>(p[i]) - static_cast<double>(pn[i]);
        sum += e * e;
    }
    return static_cast<double>(static_cast<T>(std::sqrt(sum)));
}

template <typename T>
double GeometryEuclidean::line_exp_point_dist_3d(const T p1[3], const T p2[3], const T p[3])
{
    T scratch[3];
    return line_exp_point_near_3d<T>(p1, p2, p, scratch);
}

template double GeometryEuclidean::line_exp_point_near_3d<float>(const float[3], const float[3],
                                                                 const float[3], float[3]);
template double GeometryEuclidean::line_exp_point_near_3d<double>(const double[3], const double[3],
                                                                  const double[3], double[3]);
template double GeometryEuclidean::line_exp_point_dist_3d<float>(const float[3], const float[3],
                                                                 const float[3]);
template double GeometryEuclidean::line_exp_point_dist_3d<double>(const double[3], const double[3],
                                                                  const double[3]);

void GeometryEuclidean::line_exp2imp_2d(const double p1[2], const double p2[2], double* a,
                                        double* b, double* c)
{
    if (p1[0] == p2[0] && p1[1] == p2[1]) {
        fatalReport("LINE_EXP2IMP_2D") << "  P1 = P2\n"
                                       << "  P1 = " << p1[0] << " " << p1[1] << "\n"
                                       << "  P2 = " << p2[0] << " " << p2[1] << "\n";
        return;
    }
    *a = p2[1] - p1[1];
    *b = p1[0] - p2[0];
    *c = p2[0] * p1[1] - p1[0] * p2[1];
}

void GeometryEuclidean::line_exp2par_2d(const double p1[2], const double p2[2], double* f,
                                        double* g, double* x0, double* y0)
{
    *x0 = p1[0];
    *y0 = p1[1];
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        *f = 0.0;
        *g = 0.0;
        return;
    }
    *f = dx / length;
    *g = dy / length;
}

void GeometryEuclidean::line_exp2par_3d(const double p1[3], const double p2[3], double* f,
                                        double* g, double* h, double* x0, double* y0, double* z0)
{
    *x0 = p1[0];
    *y0 = p1[1];
    *z0 = p1[2];
    double d[3];
    GeometryBasic::dvec_sub(3, p2, p1, d);
    const double length = GeometryBasic::dvec_length(3, d);
    if (length == 0.0) {
        *f = 0.0;
        *g = 0.0;
        *h = 0.0;
        return;
    }
    *f = d[0] / length;
    *g = d[1] / length;
    *h = d[2] / length;
}

bool GeometryEuclidean::line_imp_is_degenerate_2d(double a, double b, double)
{
    return a * a + b * b == 0.0;
}

bool GeometryEuclidean::line_imp_is_degenerate_3d(double a, double b, double c, double)
{
    return a * a + b * b + c * c == 0.0;
}

double GeometryEuclidean::line_imp_point_dist_2d(double a, double b, double c, const double p[2])
{
    if (a * a + b * b == 0.0) {
        fatalReport("LINE_IMP_POINT_DIST_2D") << "  A * A + B * B = 0.\n";
        return 0.0;
    }
    return std::fabs(a * p[0] + b * p[1] + c) / std::sqrt(a * a + b * b);
}

double GeometryEuclidean::line_imp_point_dist_3d(double a, double b, double c, double d,
                                                 const double p[3])
{
    if (a * a + b * b + c * c == 0.0) {
        std::cout << " \n"
                  << "LINE_IMP_POINT_DIST_3D - Fatal error!\n"
                  << "  A * A + B * B + C * C = 0.\n";
        return 0.0;
    }
    return std::fabs(a * p[0] + b * p[1] + c * p[2] + d) / std::sqrt(a * a + b * b + c * c);
}

double GeometryEuclidean::line_imp_point_dist_signed_2d(double a, double b, double c,
                                                        const double p[2])
{
    if (a * a + b * b == 0.0) {
        fatalReport("LINE_IMP_POINT_DIST_SIGNED_2D") << "  A * A + B * B = 0.\n";
        return 0.0;
    }
    const double s = c < 0.0 ? 1.0 : -1.0; // the side of the origin is negative
    return s * (a * p[0] + b * p[1] + c) / std::sqrt(a * a + b * b);
}

void GeometryEuclidean::line_imp2exp_2d(double a, double b, double c, double p1[2], double p2[2])
{
    const double norm = a * a + b * b;
    if (norm == 0.0) {
        fatalReport("LINE_IMP2EXP_2D") << "  The line is degenerate.\n";
        return;
    }
    p1[0] = -a * c / norm;
    p1[1] = -b * c / norm;
    if (c == 0.0) {
        // A line through the origin: both formulas below give the origin again, so
        // take the point one unit along the line's direction instead.
        const double length = std::sqrt(norm);
        p2[0] = b / length;
        p2[1] = -a / length;
        return;
    }
    if (std::fabs(b) < std::fabs(a)) {
        p2[0] = -(a - b / a) * c / norm;
        p2[1] = -(b + 1.0) * c / norm;
    } else {
        p2[0] = -(a + 1.0) * c / norm;
        p2[1] = -(b - a / b) * c / norm;
    }
}

void GeometryEuclidean::line_imp2par_2d(double a, double b, double c, double* f, double* g,
                                        double* x0, double* y0)
{
    const double norm = a * a + b * b;
    if (norm == 0.0) {
        fatalReport("LINE_IMP2PAR_2D") << "  A * A + B * B = 0.\n";
        return;
    }
    *x0 = -a * c / norm;
    *y0 = -b * c / norm;
    *f = b / std::sqrt(norm);
    *g = -a / std::sqrt(norm);
}

double GeometryEuclidean::line_par_point_dist_2d(double f, double g, double x0, double y0,
                                                 const double p[2])
{
    const double vx = p[0] - x0;
    const double vy = p[1] - y0;
    const double dx = g * g * vx - f * g * vy;
    const double dy = f * f * vy - f * g * vx;
    return std::sqrt(dx * dx + dy * dy) / (f * f + g * g);
}

double GeometryEuclidean::line_par_point_dist_3d(double f, double g, double h, double x0,
                                                 double y0, double z0, const double p[3])
{
    const double d[3] = {f, g, h};
    const double v[3] = {p[0] - x0, p[1] - y0, p[2] - z0};
    double dv[3];
    double ddv[3];
    GeometryBasic::dvec_cross_3d(d, v, dv);
    GeometryBasic::dvec_cross_3d(d, dv, ddv);
    return GeometryBasic::dvec_length(3, ddv) / GeometryBasic::dvec_dot(3, d, d);
}

void GeometryEuclidean::line_par2exp_2d(double f, double g, double x0, double y0, double p1[2],
                                        double p2[2])
{
    p1[0] = x0;
    p1[1] = y0;
    p2[0] = x0 + f;
    p2[1] = y0 + g;
}

void GeometryEuclidean::line_par2imp_2d(double f, double g, double x0, double y0, double* a,
                                        double* b, double* c)
{
    *a = -g;
    *b = f;
    *c = g * x0 - f * y0;
}

void GeometryEuclidean::points_bisect_line_imp_2d(const double p1[2], const double p2[2],
                                                  double* a, double* b, double* c)
{
    *a = p1[0] - p2[0];
    *b = p1[1] - p2[1];
    *c = -0.5 * ((p1[0] * p1[0] + p1[1] * p1[1]) - (p2[0] * p2[0] + p2[1] * p2[1]));
}

void GeometryEuclidean::points_bisect_line_par_2d(const double p1[2], const double p2[2],
                                                  double* r1, double* r2, double* r3, double* r4)
{
    *r1 = 0.5 * (p1[0] + p2[0]);
    *r2 = 0.5 * (p1[1] + p2[1]);
    *r3 = -(p2[1] - p1[1]);
    *r4 = p2[0] - p1[0];
}

bool GeometryEuclidean::halfplane_contains_point_2d(const double p1[2], const double p2[2],
                                                    const double p[2])
{
    const double area =
        0.5 * ((p[1] - p1[1]) * p2[0] + (p2[1] - p[1]) * p1[0] + (p1[1] - p2[1]) * p[0]);
    return area >= 0.0;
}

namespace {

// The angle between the directions P1P2 and P3P4; -1 after the report for a
// degenerate line.
double explicitLinesAngle(const char* routine, const double p1[], const double p2[],
                          const double p3[], const double p4[], int dim_num)
{
    double uu = 0.0;
    double vv = 0.0;
    double uv = 0.0;
    for (int i = 0; i < dim_num; ++i) {
        const double u = p2[i] - p1[i];
        const double v = p4[i] - p3[i];
        uu += u * u;
        vv += v * v;
        uv += u * v;
    }
    const double ul = std::sqrt(uu);
    const double vl = std::sqrt(vv);
    if (dim_num <= 0 || ul <= 0.0 || vl <= 0.0) {
        fatalReport(routine) << "  One of the lines is degenerate!\n";
        return -1.0;
    }
    return GeometryBasic::arc_cosine(uv / (ul * vl));
}

} // namespace

double GeometryEuclidean::lines_exp_angle_3d(const double p1[3], const double p2[3],
                                             const double p3[3], const double p4[3])
{
    return explicitLinesAngle("LINES_EXP_ANGLE_3D", p1, p2, p3, p4, 3);
}

double GeometryEuclidean::lines_exp_angle_nd(const double p1[], const double p2[],
                                             const double p3[], const double p4[], int dim_num)
{
    return explicitLinesAngle("LINES_EXP_ANGLE_ND", p1, p2, p3, p4, dim_num);
}

double GeometryEuclidean::lines_exp_dist_3d(const double p1[3], const double p2[3],
                                            const double p3[3], const double p4[3])
{
    double u[3];
    double v[3];
    double c[3];
    GeometryBasic::dvec_sub(3, p2, p1, u);
    GeometryBasic::dvec_sub(3, p4, p3, v);
    GeometryBasic::dvec_cross_3d(u, v, c);
    const double cl = GeometryBasic::dvec_length(3, c);
    if (cl != 0.0) {
        double w[3];
        GeometryBasic::dvec_sub(3, p3, p1, w);
        return std::fabs(GeometryBasic::dvec_dot(3, w, c)) / cl;
    }
    double scratch[3];
    return line_exp_point_near_3d<double>(p1, p2, p3, scratch);
}

void GeometryEuclidean::lines_exp_int_2d(const double p1[2], const double p2[2],
                                         const double p3[2], const double p4[2], int* ival,
                                         double p[2])
{
    *ival = 0;
    p[0] = 0.0;
    p[1] = 0.0;
    const bool point1 = GeometryBasic::dvec_eq(2, p1, p2);
    const bool point2 = GeometryBasic::dvec_eq(2, p3, p4);
    double a1 = 0.0;
    double b1 = 0.0;
    double c1 = 0.0;
    double a2 = 0.0;
    double b2 = 0.0;
    double c2 = 0.0;
    if (!point1)
        line_exp2imp_2d(p1, p2, &a1, &b1, &c1);
    if (!point2)
        line_exp2imp_2d(p3, p4, &a2, &b2, &c2);

    if (point1 && point2) {
        if (GeometryBasic::dvec_eq(2, p1, p3)) {
            *ival = 1;
            GeometryBasic::dvec_copy(2, p1, p);
        }
    } else if (point1) {
        if (a2 * p1[0] + b2 * p1[1] + c2 == 0.0) {
            *ival = 1;
            GeometryBasic::dvec_copy(2, p1, p);
        }
    } else if (point2) {
        if (a1 * p3[0] + b1 * p3[1] + c1 == 0.0) {
            *ival = 1;
            GeometryBasic::dvec_copy(2, p3, p);
        }
    } else {
        lines_imp_int_2d(a1, b1, c1, a2, b2, c2, ival, p);
    }
}

bool GeometryEuclidean::lines_exp_parallel_2d(const double p1[2], const double p2[2],
                                              const double p3[2], const double p4[2])
{
    return (p2[1] - p1[1]) * (p4[0] - p3[0]) == (p4[1] - p3[1]) * (p2[0] - p1[0]);
}

double GeometryEuclidean::lines_imp_angle_2d(double a1, double b1, double, double a2, double b2,
                                             double)
{
    return std::acos((a1 * a2 + b1 * b2) / (std::sqrt(a1 * a1 + b1 * b1) *
                                            std::sqrt(a2 * a2 + b2 * b2)));
}

double GeometryEuclidean::lines_imp_dist_2d(double a1, double b1, double c1, double a2, double b2,
                                            double c2)
{
    if (a1 == 0.0 && b1 == 0.0) {
        fatalReport("LINES_IMP_DIST_2D") << "  Line 1 is degenerate.\n";
        return 0.0;
    }
    if (a2 == 0.0 && b2 == 0.0) {
        fatalReport("LINES_IMP_DIST_2D") << "  Line 2 is degenerate.\n";
        return 0.0;
    }
    if (a1 * b2 != b1 * a2)
        return 0.0;
    // Orient both normals alike before comparing the offsets.
    if (a1 * a2 + b1 * b2 < 0.0) {
        a2 = -a2;
        b2 = -b2;
        c2 = -c2;
    }
    return std::fabs(c2 / std::sqrt(a2 * a2 + b2 * b2) - c1 / std::sqrt(a1 * a1 + b1 * b1));
}

void GeometryEuclidean::lines_imp_int_2d(double a1, double b1, double c1, double a2, double b2,
                                         double c2, int* ival, double p[2])
{
    p[0] = 0.0;
    p[1] = 0.0;
    if (a1 == 0.0 && b1 == 0.0) {
        *ival = -1;
        return;
    }
    if (a2 == 0.0 && b2 == 0.0) {
        *ival = -2;
        return;
    }
    const double a[4] = {a1, a2, b1, b2};
    double inverse[4];
    if (GeometryMatrix::dmat_inverse_2d(a, inverse)) {
        *ival = 1;
        p[0] = -(inverse[0] * c1 + inverse[2] * c2);
        p[1] = -(inverse[1] * c1 + inverse[3] * c2);
        return;
    }
    *ival = 0;
    if (a1 == 0.0) {
        if (b2 * c1 == c2 * b1)
            *ival = 2;
    } else if (a2 * c1 == c2 * a1) {
        *ival = 2;
    }
}

double GeometryEuclidean::lines_par_angle_2d(double f1, double g1, double, double, double f2,
                                             double g2, double, double)
{
    const double value =
        (f1 * f2 + g1 * g2) / (std::sqrt(f1 * f1 + g1 * g1) * std::sqrt(f2 * f2 + g2 * g2));
    return GeometryBasic::arc_cosine(value);
}

double GeometryEuclidean::lines_par_angle_3d(double f1, double g1, double h1, double, double,
                                             double, double f2, double g2, double h2, double,
                                             double, double)
{
    const double value = (f1 * f2 + g1 * g2 + h1 * h2) /
                         (std::sqrt(f1 * f1 + g1 * g1 + h1 * h1) *
                          std::sqrt(f2 * f2 + g2 * g2 + h2 * h2));
    return GeometryBasic::arc_cosine(value);
}

double GeometryEuclidean::lines_par_dist_3d(double f1, double g1, double h1, double x01,
                                            double y01, double z01, double f2, double g2,
                                            double h2, double x02, double y02, double z02)
{
    const double d1[3] = {f1, g1, h1};
    const double d2[3] = {f2, g2, h2};
    const double q[3] = {x02 - x01, y02 - y01, z02 - z01};
    double c[3];
    GeometryBasic::dvec_cross_3d(d1, d2, c);
    return std::fabs(GeometryBasic::dvec_dot(3, q, c)) / GeometryBasic::dvec_length(3, c);
}

void GeometryEuclidean::lines_par_int_2d(double f1, double g1, double x01, double y01, double f2,
                                         double g2, double x02, double y02, double* t1,
                                         double* t2, double pint[2])
{
    const double det = g1 * f2 - f1 * g2;
    if (det == 0.0) {
        *t1 = 0.0;
        *t2 = 0.0;
        pint[0] = 0.0;
        pint[1] = 0.0;
        return;
    }
    *t1 = ((y02 - y01) * f2 - (x02 - x01) * g2) / det;
    *t2 = ((y02 - y01) * f1 - (x02 - x01) * g1) / det;
    pint[0] = x01 + f1 * *t1;
    pint[1] = y01 + g1 * *t1;
}
