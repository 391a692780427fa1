// Polygon and path offsets; arc lengths and resampling of polylines and polyloops.
#include "geometry/GeometryShapes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryReport.h"
#include "geometry/GeometryUnclassified.h"

#include <cmath>
#include <memory>
#include <vector>

using kel::geometry::fatalReport;

double* GeometryShapes::polygon_expand_2d(int n, const double v[], double h)
{
    double* w = new double[2 * static_cast<size_t>(n > 0 ? n : 0)];
    for (int i = 0; i < n; ++i) {
        const int im1 = GeometryBasic::i_modp(i - 1, n);
        const int ip1 = GeometryBasic::i_modp(i + 1, n);
        const double* prev = v + 2 * im1;
        const double* cur = v + 2 * i;
        const double* next = v + 2 * ip1;
        std::unique_ptr<double[]> r(GeometryBasic::angle_half_2d(prev, cur, next));
        const double theta = GeometryBasic::angle_rad_2d(prev, cur, r.get());
        const double scale = h / std::sin(theta);
        w[2 * i] = cur[0] - (r[0] - cur[0]) * scale;
        w[2 * i + 1] = cur[1] - (r[1] - cur[1]) * scale;
    }
    return w;
}

double* GeometryShapes::polygon_expand_multi_2d(int n, const double v[], const double h[])
{
    const size_t count = static_cast<size_t>(n > 0 ? n : 0);
    double* w = new double[2 * count];
    if (n <= 0)
        return w;
    const double s = h[0] < 0.0 ? -1.0 : 1.0;

    // Shifted edge i runs from a[i] to b[i].
    std::vector<double> a(2 * count), b(2 * count), corner(2 * count);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double dx = v[2 * j] - v[2 * i];
        const double dy = v[2 * j + 1] - v[2 * i + 1];
        const double len = std::sqrt(dx * dx + dy * dy);
        double ux = 0.0, uy = 0.0;
        if (len != 0.0) {
            ux = dy / len;
            uy = -dx / len;
        }
        const double shift = s * h[i];
        a[2 * i] = v[2 * i] + shift * ux;
        a[2 * i + 1] = v[2 * i + 1] + shift * uy;
        b[2 * i] = v[2 * j] + shift * ux;
        b[2 * i + 1] = v[2 * j + 1] + shift * uy;
    }

    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        int code = 0;
        double q[2] = {0.0, 0.0};
        GeometryEuclidean::lines_exp_int_2d(&a[2 * i], &b[2 * i], &a[2 * j], &b[2 * j], &code, q);
        double* c = &corner[2 * i];
        const auto bevel = [&] {
            c[0] = 0.5 * (b[2 * i] + a[2 * j]);
            c[1] = 0.5 * (b[2 * i + 1] + a[2 * j + 1]);
        };
        if (code == 1) {
            double pn[2], ei = 0.0, ej = 0.0, t = 0.0;
            GeometryEuclidean::segment_point_near_2d(&a[2 * i], &b[2 * i], q, pn, &ei, &t);
            GeometryEuclidean::segment_point_near_2d(&a[2 * j], &b[2 * j], q, pn, &ej, &t);
            const bool farMitre = ei > 20.0 * s * h[i] && ej > 20.0 * s * h[j];
            if (farMitre || h[i] != h[j]) {
                bevel();
            } else {
                c[0] = q[0];
                c[1] = q[1];
            }
        } else if (code == 2) {
            if (h[i] != h[j]) {
                bevel();
            } else {
                c[0] = a[2 * j];
                c[1] = a[2 * j + 1];
            }
        } else {
            bevel();
        }
    }

    for (int i = 0; i < n; ++i) {
        const int k = GeometryBasic::i_modp(i - 1, n);
        w[2 * i] = v[2 * i] + s * (corner[2 * k] - v[2 * i]);
        w[2 * i + 1] = v[2 * i + 1] + s * (corner[2 * k + 1] - v[2 * i + 1]);
    }
    return w;
}

void GeometryUnclassified::tube_2d(double dist, int n, const double p[], double p1[],
                                   double p2[])
{
    if (n < 3) {
        fatalReport("TUBE_2D") << "  N must be at least 3\n"
                               << "  but your input value was N = " << n << "\n";
        return;
    }
    for (int j = 0; j < n - 1; ++j) {
        if (p[2 * j] == p[2 * j + 2] && p[2 * j + 1] == p[2 * j + 3]) {
            fatalReport("TUBE_2D") << "  P[1:2,J] = P[1:2,J+1] for J = " << j << "\n"
                                   << "  P[0,J] = " << p[2 * j] << "\n"
                                   << "  P[1,J] = " << p[2 * j + 1] << "\n";
            return;
        }
    }

    for (int j = 0; j < n; ++j) {
        const double* prev = j == 0 ? p : p + 2 * (j - 1);
        const double* next = j == n - 1 ? p + 2 * j : p + 2 * (j + 1);
        GeometryBasic::angle_box_2d(dist, prev, p + 2 * j, next, p1 + 2 * j, p2 + 2 * j);

        if (j == 0 || j == n - 1) {
            const double* from = j == 0 ? p : p + 2 * (n - 2);
            const double* to = j == 0 ? p + 2 : p + 2 * (n - 1);
            const double dx = to[0] - from[0];
            const double dy = to[1] - from[1];
            const double len = std::sqrt(dx * dx + dy * dy);
            const double step = j == 0 ? -dist / len : dist / len;
            p1[2 * j] += step * dx;
            p1[2 * j + 1] += step * dy;
            p2[2 * j] += step * dx;
            p2[2 * j + 1] += step * dy;
        }

        if (j >= 1) {
            const double a = p[2 * j - 1] - p[2 * j + 1];
            const double b = p[2 * j] - p[2 * j - 2];
            const double c = p[2 * j - 2] * p[2 * j + 1] - p[2 * j] * p[2 * j - 1];
            const double before = a * p1[2 * j - 2] + b * p1[2 * j - 1] + c;
            const double here = a * p1[2 * j] + b * p1[2 * j + 1] + c;
            const double signBefore = before < 0.0 ? -1.0 : 1.0;
            const double signHere = here < 0.0 ? -1.0 : 1.0;
            if (signBefore != signHere) {
                GeometryBasic::d_swap(&p1[2 * j], &p2[2 * j]);
                GeometryBasic::d_swap(&p1[2 * j + 1], &p2[2 * j + 1]);
            }
        }
    }
}

// Polylines and polyloops.

namespace {

double polylineStep(int dim, const double a[], const double b[])
{
    double sum = 0.0;
    for (int k = 0; k < dim; ++k)
        sum += (b[k] - a[k]) * (b[k] - a[k]);
    return std::sqrt(sum);
}

} // namespace

double* GeometryShapes::polyline_arclength_nd(int dim, int n, const double p[])
{
    double* s = new double[static_cast<size_t>(n > 1 ? n : 1)];
    s[0] = 0.0;
    for (int i = 1; i < n; ++i)
        s[i] = s[i - 1] + polylineStep(dim, p + (i - 1) * dim, p + i * dim);
    return s;
}

double GeometryShapes::polyline_length_nd(int dim, int n, const double p[])
{
    double length = 0.0;
    for (int i = 1; i < n; ++i)
        length += polylineStep(dim, p + (i - 1) * dim, p + i * dim);
    return length;
}

double* GeometryShapes::polyline_index_point_nd(int dim, int n, const double p[], double t)
{
    if (n <= 0) {
        fatalReport("POLYLINE_INDEX_POINT_ND") << "  The input quantity N is nonpositive.\n"
                                               << "  N = " << n << "\n";
        return nullptr;
    }
    double* pt = new double[static_cast<size_t>(dim > 0 ? dim : 1)];
    if (n == 1) {
        for (int k = 0; k < dim; ++k)
            pt[k] = p[k];
        return pt;
    }
    double s = 0.0;
    int i = 1;
    double length = 0.0;
    for (i = 1; i < n; ++i) {
        length = polylineStep(dim, p + (i - 1) * dim, p + i * dim);
        if (t <= s + length || i == n - 1)
            break;
        s += length;
    }
    const double u = (t - s) / length;
    for (int k = 0; k < dim; ++k)
        pt[k] = (1.0 - u) * p[(i - 1) * dim + k] + u * p[i * dim + k];
    return pt;
}

double* GeometryShapes::polyline_points_nd(int dim, int n, const double p[], int sample_count)
{
    std::unique_ptr<double[]> s(polyline_arclength_nd(dim, n, p));
    double* out = new double[static_cast<size_t>(sample_count > 0 ? sample_count : 0) *
                             static_cast<size_t>(dim > 0 ? dim : 0)];
    if (n < 2) {
        // A single point (or none) is every sample.
        for (int k = 0; k < sample_count; ++k)
            for (int d = 0; d < dim; ++d)
                out[k * dim + d] = n == 1 ? p[d] : 0.0;
        return out;
    }
    int j = 1;
    for (int k = 1; k <= sample_count; ++k) {
        const double t = (k - 1) * s[n - 1] / (sample_count - 1);
        while (!(s[j - 1] <= t && t <= s[j]) && j < n - 1)
            ++j;
        for (int d = 0; d < dim; ++d)
            out[(k - 1) * dim + d] =
                ((s[j] - t) * p[(j - 1) * dim + d] + (t - s[j - 1]) * p[j * dim + d]) /
                (s[j] - s[j - 1]);
    }
    return out;
}

double* GeometryShapes::polyloop_arclength_nd(int dim, int n, const double p[])
{
    double* s = new double[static_cast<size_t>(n > 0 ? n + 1 : 1)];
    s[0] = 0.0;
    for (int i = 1; i <= n; ++i)
        s[i] = s[i - 1] + polylineStep(dim, p + (i - 1) * dim, p + (i % n) * dim);
    return s;
}

double* GeometryShapes::polyloop_points_nd(int dim, int n, const double p[], int sample_count)
{
    std::unique_ptr<double[]> s(polyloop_arclength_nd(dim, n, p));
    double* out = new double[static_cast<size_t>(sample_count > 0 ? sample_count : 0) *
                             static_cast<size_t>(dim > 0 ? dim : 0)];
    if (n < 1) {
        for (int k = 0; k < sample_count * dim; ++k)
            out[k] = 0.0;
        return out;
    }
    int d = 1;
    for (int k = 1; k <= sample_count; ++k) {
        const double t = (k - 1) * s[n] / (sample_count - 1);
        while (!(s[d - 1] <= t && t <= s[d]) && d < n)
            ++d;
        const double* end = p + GeometryBasic::i_modp(d, n) * dim;
        for (int c = 0; c < dim; ++c)
            out[(k - 1) * dim + c] =
                ((s[d] - t) * p[(d - 1) * dim + c] + (t - s[d - 1]) * end[c]) / (s[d] - s[d - 1]);
    }
    return out;
}
