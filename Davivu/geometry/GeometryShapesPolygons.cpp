// Polygon measures and tests.
#include "geometry/GeometryShapes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryReport.h"

#include <cmath>

using kel::geometry::pi;
using kel::geometry::warningReport;

namespace {

using B = GeometryBasic;

inline int wrap(int i, int n) { return B::i_modp(i, n); }

// The warning of the area integrals, which need at least three vertices.
bool tooFewVertices(const char* routine, int n)
{
    if (n >= 3)
        return false;
    warningReport(routine) << "  The number of vertices must be at least 3.\n"
                           << "  The input value of N = " << n << "\n";
    return true;
}

} // namespace

double GeometryShapes::polygon_area_2d(int n, const double v[])
{
    double area = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const int ip1 = wrap(i + 1, n);
        area += v[2 * i] * (v[2 * ip1 + 1] - v[2 * im1 + 1]);
    }
    return 0.5 * area;
}

double GeometryShapes::polygon_area_2d_2(int n, const double v[])
{
    double area = 0.0;
    for (int i = 0; i < n - 2; ++i) {
        const double t[6] = {v[2 * i],       v[2 * i + 1],       v[2 * (i + 1)],
                             v[2 * (i + 1) + 1], v[2 * (n - 1)], v[2 * (n - 1) + 1]};
        area += triangle_area_2d(t);
    }
    return area;
}

double GeometryShapes::polygon_1_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_1_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        result += 0.5 * (v[2 * im1] + v[2 * i]) * (v[2 * i + 1] - v[2 * im1 + 1]);
    }
    return result;
}

double GeometryShapes::polygon_x_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_X_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const double x0 = v[2 * im1];
        const double x1 = v[2 * i];
        result += (x0 * x0 + x0 * x1 + x1 * x1) * (v[2 * i + 1] - v[2 * im1 + 1]);
    }
    return result / 6.0;
}

double GeometryShapes::polygon_y_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_Y_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const double y0 = v[2 * im1 + 1];
        const double y1 = v[2 * i + 1];
        result -= (y0 * y0 + y0 * y1 + y1 * y1) * (v[2 * i] - v[2 * im1]);
    }
    return result / 6.0;
}

double GeometryShapes::polygon_xx_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_XX_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const double x0 = v[2 * im1];
        const double x1 = v[2 * i];
        result += (x1 * x1 * x1 + x1 * x1 * x0 + x1 * x0 * x0 + x0 * x0 * x0) *
                  (v[2 * i + 1] - v[2 * im1 + 1]);
    }
    return result / 12.0;
}

double GeometryShapes::polygon_xy_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_XY_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const double x0 = v[2 * im1];
        const double y0 = v[2 * im1 + 1];
        const double x1 = v[2 * i];
        const double y1 = v[2 * i + 1];
        result += ((3.0 * x1 * x1 + 2.0 * x1 * x0 + x0 * x0) * y1 +
                   (x1 * x1 + 2.0 * x1 * x0 + 3.0 * x0 * x0) * y0) *
                  (y1 - y0);
    }
    return result / 24.0;
}

double GeometryShapes::polygon_yy_2d(int n, const double v[])
{
    if (tooFewVertices("POLYGON_YY_2D", n))
        return 0.0;
    double result = 0.0;
    for (int i = 0; i < n; ++i) {
        const int im1 = wrap(i - 1, n);
        const double y0 = v[2 * im1 + 1];
        const double y1 = v[2 * i + 1];
        result -= (y1 * y1 * y1 + y1 * y1 * y0 + y1 * y0 * y0 + y0 * y0 * y0) *
                  (v[2 * i] - v[2 * im1]);
    }
    return result / 12.0;
}

double GeometryShapes::polygon_area_3d(int n, const double v[], double normal[3])
{
    double s[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
        double c[3];
        B::dvec_cross_3d(v + 3 * i, v + 3 * wrap(i + 1, n), c);
        B::dvec_add(3, s, c, s);
    }
    const double length = B::dvec_length(3, s);
    if (length == 0.0) {
        normal[0] = 1.0;
        normal[1] = 0.0;
        normal[2] = 0.0;
    } else {
        B::dvec_mult(3, 1.0 / length, s, normal);
    }
    return length / 2.0;
}

double GeometryShapes::polygon_area_3d_2(int n, const double v[])
{
    double s[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n - 2; ++i) {
        double t[9];
        B::dvec_copy(3, v + 3 * i, t);
        B::dvec_copy(3, v + 3 * (i + 1), t + 3);
        B::dvec_copy(3, v + 3 * (n - 1), t + 6);
        double* c = triangle_area_vector_3d(t);
        B::dvec_add(3, s, c, s);
        delete[] c;
    }
    return B::dvec_length(3, s) / 2.0;
}

double* GeometryShapes::polygon_centroid_2d(int n, const double v[])
{
    double area = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    for (int i = 0; i < n; ++i) {
        const int ip1 = wrap(i + 1, n);
        const double ci = v[2 * i] * v[2 * ip1 + 1] - v[2 * ip1] * v[2 * i + 1];
        area += ci;
        cx += (v[2 * i] + v[2 * ip1]) * ci;
        cy += (v[2 * i + 1] + v[2 * ip1 + 1]) * ci;
    }
    area /= 2.0;
    double* centroid = new double[2];
    centroid[0] = cx / (6.0 * area);
    centroid[1] = cy / (6.0 * area);
    return centroid;
}

double* GeometryShapes::polygon_centroid_2d_2(int n, const double v[])
{
    double total = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    for (int i = 0; i < n - 2; ++i) {
        const double t[6] = {v[2 * i],       v[2 * i + 1],       v[2 * (i + 1)],
                             v[2 * (i + 1) + 1], v[2 * (n - 1)], v[2 * (n - 1) + 1]};
        const double a = triangle_area_2d(t);
        total += a;
        cx += a * (t[0] + t[2] + t[4]) / 3.0;
        cy += a * (t[1] + t[3] + t[5]) / 3.0;
    }
    double* centroid = new double[2];
    centroid[0] = cx / total;
    centroid[1] = cy / total;
    return centroid;
}

void GeometryShapes::polygon_centroid_3d(int n, const double v[], double centroid[3])
{
    double total = 0.0;
    B::dvec_zero(3, centroid);
    for (int i = 0; i < n - 2; ++i) {
        double t[9];
        B::dvec_copy(3, v + 3 * i, t);
        B::dvec_copy(3, v + 3 * (i + 1), t + 3);
        B::dvec_copy(3, v + 3 * (n - 1), t + 6);
        const double a = triangle_area_3d(t);
        total += a;
        for (int k = 0; k < 3; ++k)
            centroid[k] += a * (t[k] + t[k + 3] + t[k + 6]) / 3.0;
    }
    for (int k = 0; k < 3; ++k)
        centroid[k] /= total;
}

double* GeometryShapes::polygon_normal_3d(int n, const double v[])
{
    double* normal = new double[3];
    B::dvec_zero(3, normal);
    for (int j = 2; j < n; ++j) {
        double a[3];
        double b[3];
        double c[3];
        B::dvec_sub(3, v + 3 * (j - 1), v, a);
        B::dvec_sub(3, v + 3 * j, v, b);
        B::dvec_cross_3d(a, b, c);
        B::dvec_add(3, normal, c, normal);
    }
    B::dvec_unit_nd(3, normal);
    return normal;
}

double GeometryShapes::polygon_solid_angle_3d(int n, const double v[], const double p[3])
{
    if (n < 3)
        return 0.0;
    double* normal = polygon_normal_3d(n, v);
    double a[3];
    B::dvec_sub(3, v + 3 * (n - 1), v, a);
    double area = 0.0;
    double r1[3] = {0.0, 0.0, 0.0};
    for (int j = 0; j < n; ++j) {
        B::dvec_sub(3, v + 3 * j, p, r1);
        double b[3];
        B::dvec_sub(3, v + 3 * wrap(j + 1, n), v + 3 * j, b);
        double w1[3];
        double w2[3];
        B::dvec_cross_3d(a, r1, w1);
        B::dvec_cross_3d(r1, b, w2);
        const double angle = B::arc_cosine(B::dvec_dot(3, w1, w2) /
                                           (B::dvec_length(3, w1) * B::dvec_length(3, w2)));
        double an[3];
        B::dvec_cross_3d(a, normal, an);
        if (B::dvec_dot(3, b, an) > 0.0)
            area += pi - angle;
        else
            area += pi + angle;
        B::dvec_mult(3, -1.0, b, a);
    }
    area -= (n - 2) * pi;
    const double result = B::dvec_dot(3, r1, normal) > 0.0 ? -area : area;
    delete[] normal;
    return result;
}

double GeometryShapes::polygon_perimeter_2d(int n, const double v[])
{
    double perimeter = 0.0;
    for (int i = 0; i < n; ++i)
        perimeter += B::dvec_distance(2, v + 2 * i, v + 2 * wrap(i + 1, n));
    return perimeter;
}

double GeometryShapes::polygon_diameter_2d(int n, const double v[])
{
    double diameter = 0.0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            diameter = B::d_max(diameter, B::dvec_distance(2, v + 2 * i, v + 2 * j));
    return diameter;
}

bool GeometryShapes::polygon_contains_point_2d(int n, const double v[], const double p[2])
{
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const int ip1 = wrap(i + 1, n);
        const double x1 = v[2 * i];
        const double y1 = v[2 * i + 1];
        const double x2 = v[2 * ip1];
        const double y2 = v[2 * ip1 + 1];
        if ((y1 < p[1] && p[1] <= y2) || (p[1] <= y1 && y2 < p[1])) {
            if (p[0] < x1 + (x2 - x1) * (p[1] - y1) / (y2 - y1))
                inside = !inside;
        }
    }
    return inside;
}

bool GeometryShapes::polygon_contains_point_2d_2(int n, const double v[], const double p[2])
{
    for (int i = 1; i < n - 1; ++i) {
        const double t[6] = {v[0], v[1], v[2 * i], v[2 * i + 1], v[2 * (i + 1)], v[2 * (i + 1) + 1]};
        double* c = triangle_barycentric_2d(t, p);
        const bool inside = 0.0 <= c[0] && 0.0 <= c[1] && 0.0 <= c[2];
        delete[] c;
        if (inside)
            return true;
    }
    return false;
}

int GeometryShapes::polygon_is_convex(int n, const double v[])
{
    if (n < 3)
        return 0;
    // Turn at vertex i + 1: y is the cross and x the dot product of the two edges.
    const auto turnAt = [&](int i, double* x, double* y) {
        const double* vi = v + 2 * i;
        const double* vj = v + 2 * wrap(i + 1, n);
        const double* vk = v + 2 * wrap(i + 2, n);
        const double ax = vi[0] - vj[0];
        const double ay = vi[1] - vj[1];
        const double bx = vk[0] - vj[0];
        const double by = vk[1] - vj[1];
        *y = ay * bx - ax * by;
        *x = ax * bx + ay * by;
    };
    // All vertices on one line: every turn doubles back or goes straight, which
    // the winding test below would count as turning; the polygon is degenerate.
    bool collinear = true;
    for (int i = 0; i < n && collinear; ++i) {
        double x;
        double y;
        turnAt(i, &x, &y);
        collinear = y == 0.0;
    }
    if (collinear)
        return 0;

    int sense = 0;
    double turn = 0.0;
    for (int i = 0; i < n; ++i) {
        double x;
        double y;
        turnAt(i, &x, &y);
        const double angle = std::atan2(y, x);
        if (sense == 0) {
            if (angle < 0.0)
                sense = -1;
            else if (angle > 0.0)
                sense = 1;
        } else if ((sense == 1 && angle < 0.0) || (sense == -1 && angle > 0.0)) {
            return -1;
        }
        turn += std::atan2(-y, -x);
        if (std::fabs(turn / pi * 180.0) > 361.0)
            return -1;
    }
    if (sense == 1)
        return 1;
    if (sense == -1)
        return 2;
    return 0;
}

double GeometryShapes::polygon_lattice_area_2d(int i, int b)
{
    return static_cast<double>(i) + static_cast<double>(b) / 2.0 - 1.0;
}
