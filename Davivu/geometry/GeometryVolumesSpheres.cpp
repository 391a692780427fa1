// Sphere measures; sphere forms, points, grids and random samples.
#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"

#include <algorithm>
#include <cmath>
#include <memory>

using kel::geometry::pi;

namespace {

using B = GeometryBasic;

// The half-angle of the cap of height h on the sphere of radius r.
double capAngle(double r, double h) { return B::arc_sine(std::sqrt((2.0 * r - h) * h) / r); }

} // namespace

double GeometryVolumes::sphere_imp_area_3d(double r) { return 4.0 * pi * r * r; }

double GeometryVolumes::sphere_imp_volume_3d(double r) { return 4.0 * pi * r * r * r / 3.0; }

double GeometryVolumes::sphere_imp_area_nd(int dim_num, double r)
{
    return sphere_unit_area_nd(dim_num) * std::pow(r, dim_num - 1);
}

double GeometryVolumes::sphere_imp_volume_nd(int dim_num, double r)
{
    return sphere_unit_volume_nd(dim_num) * std::pow(r, dim_num);
}

double GeometryVolumes::sphere_unit_area_nd(int dim_num)
{
    const int m = dim_num / 2;
    double area = 0.0;
    if (dim_num % 2 == 0) {
        area = 2.0 * std::pow(pi, m);
        for (int i = 1; i <= m - 1; ++i)
            area /= i;
    } else {
        area = std::pow(pi, m) * std::pow(2.0, dim_num);
        for (int i = m + 1; i <= 2 * m; ++i)
            area /= i;
    }
    return area;
}

double GeometryVolumes::sphere_unit_volume_nd(int dim_num)
{
    const int m = dim_num / 2;
    double volume = 1.0;
    if (dim_num % 2 == 0) {
        for (int i = 1; i <= m; ++i)
            volume *= pi / i;
    } else {
        volume = std::pow(pi, m) * std::pow(2.0, dim_num);
        for (int i = m + 1; i <= 2 * m + 1; ++i)
            volume /= i;
    }
    return volume;
}

double GeometryVolumes::sphere_k(int dim_num)
{
    double value = dim_num % 2 == 1 ? 2.0 * std::pow(2.0 * pi, (dim_num - 1) / 2)
                                    : std::pow(2.0 * pi, dim_num / 2);
    for (int factor = dim_num - 2; factor > 1; factor -= 2)
        value /= factor;
    return value;
}

double GeometryVolumes::sphere_cap_area_2d(double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return 2.0 * pi * r;
    const double theta = capAngle(r, h);
    return r <= h ? 2.0 * pi * r - 2.0 * theta * r : 2.0 * theta * r;
}

double GeometryVolumes::sphere_cap_area_3d(double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return 4.0 * pi * r * r;
    return 2.0 * pi * r * h;
}

double GeometryVolumes::sphere_cap_area_nd(int dim_num, double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return sphere_imp_area_nd(dim_num, r);
    if (dim_num <= 0)
        return -1.0;
    if (dim_num == 1)
        return 0.0;
    const double theta = capAngle(r, h);
    double area = 0.0;
    if (dim_num == 2) {
        area = 2.0 * theta * r;
    } else {
        const int k = dim_num - 2;
        const double s = std::sin(theta), c = std::cos(theta);
        double ti = 0.0;
        double tim2 = theta;
        double tim1 = 1.0 - c;
        if (k == 0) {
            ti = tim2;
        } else if (k == 1) {
            ti = tim1;
        } else {
            for (int i = 2; i <= k; ++i) {
                ti = ((i - 1) * tim2 - std::pow(s, i - 1) * c) / i;
                tim2 = tim1;
                tim1 = ti;
            }
        }
        area = sphere_k(dim_num - 1) * std::pow(r, dim_num - 1) * ti;
    }
    if (r < h)
        area = sphere_unit_area_nd(dim_num) * std::pow(r, dim_num - 1) - area;
    return area;
}

double GeometryVolumes::sphere_cap_volume_2d(double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return pi * r * r;
    const double theta = capAngle(r, h);
    const double segment = 0.5 * r * r * (2.0 * theta - std::sin(2.0 * theta));
    return r < h ? pi * r * r - segment : segment;
}

double GeometryVolumes::sphere_cap_volume_3d(double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return 4.0 / 3.0 * pi * r * r * r;
    return 1.0471975511965976 * h * h * (3.0 * r - h);
}

double GeometryVolumes::sphere_cap_volume_nd(int dim_num, double r, double h)
{
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return sphere_imp_volume_nd(dim_num, r);
    if (dim_num <= 0)
        return -1.0;
    if (dim_num == 1)
        return h;
    const double theta = capAngle(r, h);
    double volume = B::sin_power_int(0.0, theta, dim_num) * sphere_unit_volume_nd(dim_num - 1) *
                    std::pow(r, dim_num);
    if (r < h)
        volume = sphere_unit_volume_nd(dim_num) * std::pow(r, dim_num) - volume;
    return volume;
}

double GeometryVolumes::sphere_imp_zone_area_3d(double r, double h1, double h2)
{
    const double h = std::fabs(h1 - h2);
    if (h <= 0.0)
        return 0.0;
    if (h >= 2.0 * r)
        return 4.0 * pi * r * r;
    return 2.0 * pi * r * h;
}

double GeometryVolumes::sphere_imp_zone_volume_3d(double r, double h1, double h2)
{
    const double lo = std::max(std::min(h1, h2), 0.0);
    if (lo >= 2.0 * r)
        return 0.0;
    const double hi = std::min(std::max(h1, h2), 2.0 * r);
    if (hi <= 0.0)
        return 0.0;
    return pi / 3.0 * ((3.0 * r - hi) * hi * hi - (3.0 * r - lo) * lo * lo);
}

namespace {

void sphereTableNext(int count, const int ns[], const double values[], int* n_data, int* n,
                     double* value)
{
    if (*n_data < 0)
        *n_data = 0;
    if (*n_data >= count) {
        *n_data = 0;
        *n = 0;
        *value = 0.0;
        return;
    }
    *n = ns[*n_data];
    *value = values[*n_data];
    ++*n_data;
}

} // namespace

void GeometryVolumes::sphere_unit_area_values(int* n_data, int* n, double* area)
{
    static const int ns[9] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const double values[9] = {6.28318530717959, 12.5663706143592, 19.7392088021787,
                                     26.3189450695716, 31.0062766802998, 33.0733617923198,
                                     32.4696970113341, 29.6865801246484, 25.5016403987734};
    sphereTableNext(9, ns, values, n_data, n, area);
}

void GeometryVolumes::sphere_unit_volume_values(int* n_data, int* n, double* volume)
{
    static const int ns[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    static const double values[10] = {2.0, 3.14159265358979, 4.18879020478639, 4.93480220054468,
                                      5.26378901391432, 5.16771278004997, 4.7247659703314,
                                      4.05871212641677, 3.29850890273871, 2.55016403987735};
    sphereTableNext(10, ns, values, n_data, n, volume);
}

double GeometryVolumes::sphere_polygon_area_3d(int n, const double lat[], const double lon[])
{
    double sum = 0.0;
    for (int j = 0; j <= n; ++j) {
        const int k = j == n ? 0 : j + 1;
        const double beta1 = lat[j], lam1 = lon[j];
        const double beta2 = lat[k], lam2 = lon[k];
        if (lam1 == lam2)
            continue;
        const double hav = B::haversine(beta2 - beta1) +
                           std::cos(beta1) * std::cos(beta2) * B::haversine(lam2 - lam1);
        const double a = 2.0 * std::asin(std::sqrt(std::clamp(hav, 0.0, 1.0)));
        const double b = 0.5 * pi - beta2;
        const double c = 0.5 * pi - beta1;
        const double s = 0.5 * (a + b + c);
        const double t = std::tan(0.5 * s) * std::tan(0.5 * (s - a)) * std::tan(0.5 * (s - b)) *
                         std::tan(0.5 * (s - c));
        double excess = std::fabs(4.0 * std::atan(std::sqrt(std::fabs(t))));
        const double lam = lam1 < lam2 ? lam2 - lam1 : lam2 - lam1 + 2.0 * pi;
        if (lam > pi)
            excess = -excess;
        sum += excess;
    }
    return std::fabs(sum);
}

// Forms, containment and nearest points.

void GeometryVolumes::sphere_dia2imp_3d(const double p1[3], const double p2[3], double* r,
                                        double pc[3])
{
    *r = 0.5 * B::dvec_distance(3, p1, p2);
    for (int k = 0; k < 3; ++k)
        pc[k] = 0.5 * (p1[k] + p2[k]);
}

void GeometryVolumes::sphere_exp2imp_3d(const double p1[3], const double p2[3], const double p3[3],
                                        const double p4[3], double* r, double pc[3])
{
    double t[12];
    for (int k = 0; k < 3; ++k) {
        t[k] = p1[k];
        t[3 + k] = p2[k];
        t[6 + k] = p3[k];
        t[9 + k] = p4[k];
    }
    tetrahedron_circumsphere_3d(t, r, pc);
}

void GeometryVolumes::sphere_imp_local2xyz_3d(double r, const double pc[3], double theta,
                                              double phi, double p[3])
{
    p[0] = pc[0] + r * std::cos(theta) * std::sin(phi);
    p[1] = pc[1] + r * std::sin(theta) * std::sin(phi);
    p[2] = pc[2] + r * std::cos(phi);
}

void GeometryVolumes::sphere_imp2exp_3d(double r, const double pc[3], double p1[3], double p2[3],
                                        double p3[3], double p4[3])
{
    sphere_imp_local2xyz_3d(r, pc, 0.0, 0.0, p1);
    sphere_imp_local2xyz_3d(r, pc, 0.0, 2.0 * pi / 3.0, p2);
    sphere_imp_local2xyz_3d(r, pc, 2.0 * pi / 3.0, 2.0 * pi / 3.0, p3);
    sphere_imp_local2xyz_3d(r, pc, 4.0 * pi / 3.0, 2.0 * pi / 3.0, p4);
}

bool GeometryVolumes::sphere_exp_contains_point_3d(const double p1[3], const double p2[3],
                                                   const double p3[3], const double p4[3],
                                                   const double p[3])
{
    const double* rows[5] = {p1, p2, p3, p4, p};
    double a[25];
    for (int i = 0; i < 5; ++i) {
        const double* q = rows[i];
        a[i] = q[0];
        a[i + 5] = q[1];
        a[i + 10] = q[2];
        a[i + 15] = q[0] * q[0] + q[1] * q[1] + q[2] * q[2];
        a[i + 20] = 1.0;
    }
    return GeometryMatrix::dmat_det_5d(a) >= 0.0;
}

void GeometryVolumes::sphere_imp_point_near_3d(double r, const double pc[3], const double p[3],
                                               double pn[3])
{
    const double d = B::dvec_distance(3, p, pc);
    if (d == 0.0) {
        pn[0] = pc[0] + r;
        pn[1] = pc[1];
        pn[2] = pc[2];
        return;
    }
    for (int k = 0; k < 3; ++k)
        pn[k] = pc[k] + r * (p[k] - pc[k]) / d;
}

void GeometryVolumes::sphere_exp_point_near_3d(const double p1[3], const double p2[3],
                                               const double p3[3], const double p4[3],
                                               const double p[3], double pn[3])
{
    double r = 0.0, pc[3];
    sphere_exp2imp_3d(p1, p2, p3, p4, &r, pc);
    sphere_imp_point_near_3d(r, pc, p, pn);
}

bool GeometryVolumes::sphere_imp_contains_point_3d(double r, const double pc[3], const double p[3])
{
    const double d = B::dvec_distance(3, p, pc);
    return d * d <= r * r;
}

void GeometryVolumes::sphere_imp_point_project_3d(double r, const double pc[3], const double p[3],
                                                  double pp[3])
{
    if (r == 0.0) {
        B::dvec_copy(3, pc, pp);
        return;
    }
    const double d = B::dvec_distance(3, p, pc);
    if (d == 0.0) {
        pp[0] = pc[0];
        pp[1] = pc[1];
        pp[2] = pc[2] + r;
        return;
    }
    for (int k = 0; k < 3; ++k)
        pp[k] = pc[k] + r * (p[k] - pc[k]) / d;
}

// Grids.

void GeometryVolumes::sphere_imp_gridpoints_3d(double r, const double pc[3], int maxpoint, int nlat,
                                               int nlong, int* point_num, double p[])
{
    *point_num = 0;
    const auto store = [&](double theta, double phi) {
        if (*point_num < maxpoint) {
            sphere_imp_local2xyz_3d(r, pc, theta, phi, p + 3 * *point_num);
            ++*point_num;
        }
    };
    if (*point_num < maxpoint) {
        p[0] = pc[0];
        p[1] = pc[1];
        p[2] = pc[2] + r;
        ++*point_num;
    }
    for (int i = 1; i <= nlat; ++i) {
        const double phi = i * pi / (nlat + 1);
        for (int j = 0; j < nlong; ++j)
            store(2.0 * pi * j / nlong, phi);
    }
    store(0.0, pi);
}

void GeometryVolumes::sphere_imp_gridlines_3d(int line_max, int nlat, int nlong, int* line_num,
                                              int line[])
{
    *line_num = 0;
    const auto store = [&](int a, int b) {
        if (*line_num < line_max) {
            line[2 * *line_num] = a;
            line[2 * *line_num + 1] = b;
            ++*line_num;
        }
    };
    for (int j = 0; j < nlong; ++j) {
        store(1, j + 2);
        for (int i = 1; i <= nlat - 1; ++i)
            store(2 + (i - 1) * nlong + j, 2 + i * nlong + j);
        store(2 + (nlat - 1) * nlong + j, nlat * nlong + 2);
    }
    for (int i = 1; i <= nlat; ++i) {
        const int b = 2 + (i - 1) * nlong;
        for (int k = 0; k <= nlong - 2; ++k)
            store(b + k, b + k + 1);
        store(b + nlong - 1, b);
    }
    for (int j = 0; j < nlong; ++j) {
        int old = j + 2;
        int col = j;
        for (int i = 1; i <= nlat - 1; ++i) {
            ++col;
            int next = 0;
            if (col > nlong - 1) {
                col = 0;
                next = old + 1;
            } else {
                next = old + nlong + 1;
            }
            store(old, next);
            old = next;
        }
    }
}

void GeometryVolumes::sphere_imp_gridfaces_3d(int maxtri, int nlat, int nlong, int* ntri, int tri[])
{
    *ntri = 0;
    const auto store = [&](int a, int b, int c) {
        if (*ntri < maxtri) {
            tri[3 * *ntri] = a;
            tri[3 * *ntri + 1] = b;
            tri[3 * *ntri + 2] = c;
            ++*ntri;
        }
    };
    if (nlong <= 0)
        return;
    // Successor of a ring point, wrapping within the ring that starts at first.
    const auto next = [&](int point, int first) {
        return point == first + nlong - 1 ? first : point + 1;
    };
    for (int j = 0; j < nlong; ++j)
        store(j + 2, next(j + 2, 2), 1);
    for (int i = 1; i <= nlat; ++i) {
        const int nMin = 2 + (i - 1) * nlong;
        const int sMin = nMin + nlong;
        for (int j = 0; j < nlong; ++j) {
            const int nw = nMin + j, ne = next(nw, nMin);
            const int sw = sMin + j, se = next(sw, sMin);
            store(sw, se, nw);
            store(ne, nw, se);
        }
    }
    const int ring = 2 + nlat * nlong;
    const int s = ring + nlong;
    for (int j = 0; j < nlong; ++j) {
        const int nw = ring + j;
        store(next(nw, ring), nw, s);
    }
}

void GeometryVolumes::sphere_imp_spiralpoints_3d(double r, const double pc[3], int n, double p[])
{
    if (n == 1) {
        // A single point: the start of the spiral.
        p[0] = pc[0];
        p[1] = pc[1];
        p[2] = pc[2] - r;
        return;
    }
    double theta = 0.0;
    for (int i = 1; i <= n; ++i) {
        const double cosphi = static_cast<double>((i - 1) - (n - i)) / (n - 1);
        const double sinphi = std::sqrt(std::max(0.0, 1.0 - cosphi * cosphi));
        if (i == 1 || i == n)
            theta = 0.0;
        else
            theta = B::d_modp(theta + 3.6 / (std::sqrt(static_cast<double>(n)) * sinphi), 2.0 * pi);
        p[3 * (i - 1)] = pc[0] + r * sinphi * std::cos(theta);
        p[3 * (i - 1) + 1] = pc[1] + r * sinphi * std::sin(theta);
        p[3 * (i - 1) + 2] = pc[2] + r * cosphi;
    }
}

int GeometryVolumes::sphere_imp_line_project_3d(double r, const double pc[3], int n,
                                                const double p[], int maxpnt2, double pp[],
                                                double thetamin, double thetamax)
{
    if (r == 0.0 || n <= 0)
        return 0;
    int stored = 0;
    const auto store = [&](const double q[3]) {
        if (stored >= maxpnt2)
            return;
        B::dvec_copy(3, q, pp + 3 * stored);
        ++stored;
    };
    double prev[3] = {pc[0], pc[1], pc[2]};
    bool first = true;
    for (int i = 0; i < n; ++i) {
        const double* point = p + 3 * i;
        if (B::dvec_eq(3, point, pc))
            continue;
        const double d = B::dvec_distance(3, point, pc);
        double q[3];
        for (int k = 0; k < 3; ++k)
            q[k] = pc[k] + r * (point[k] - pc[k]) / d;
        if (first) {
            store(q);
            first = false;
        } else {
            double a[3], b[3];
            B::dvec_sub(3, prev, pc, a);
            B::dvec_sub(3, q, pc, b);
            const double ang = std::fabs(B::arc_cosine(B::dvec_dot(3, a, b) / (r * r)));
            if (ang > thetamin) {
                if (ang > thetamax && thetamax > 0.0) {
                    const double steps = ang / thetamax;
                    const int nfill = steps < 1e6 ? static_cast<int>(steps) : 1000000;
                    for (int j = 1; j <= nfill - 1 && stored < maxpnt2; ++j) {
                        double w[3];
                        for (int k = 0; k < 3; ++k)
                            w[k] = (nfill - j) * a[k] + j * b[k];
                        const double wl = B::dvec_length(3, w);
                        if (wl == 0.0)
                            continue;
                        double fill[3];
                        for (int k = 0; k < 3; ++k)
                            fill[k] = pc[k] + r * w[k] / wl;
                        store(fill);
                    }
                }
                store(q);
            }
        }
        B::dvec_copy(3, q, prev);
    }
    return stored;
}

// Random points.

double* GeometryVolumes::sphere_unit_sample_2d(int* seed)
{
    const double theta = 2.0 * pi * B::d_uniform_01(seed);
    double* x = new double[2];
    x[0] = std::cos(theta);
    x[1] = std::sin(theta);
    return x;
}

double* GeometryVolumes::sphere_unit_sample_3d(int* seed)
{
    const double phi = B::arc_cosine(2.0 * B::d_uniform_01(seed) - 1.0);
    const double theta = 2.0 * pi * B::d_uniform_01(seed);
    double* x = new double[3];
    x[0] = std::sin(phi) * std::cos(theta);
    x[1] = std::sin(phi) * std::sin(theta);
    x[2] = std::cos(phi);
    return x;
}

double* GeometryVolumes::sphere_unit_sample_3d_2(int* seed)
{
    const double phi = pi * B::d_uniform_01(seed);
    const double theta = 2.0 * pi * B::d_uniform_01(seed);
    double* x = new double[3];
    x[0] = std::cos(theta) * std::sin(phi);
    x[1] = std::sin(theta) * std::sin(phi);
    x[2] = std::cos(phi);
    return x;
}

double* GeometryVolumes::sphere_unit_sample_nd(int dim_num, int* seed)
{
    double* x = new double[static_cast<size_t>(dim_num > 0 ? dim_num : 1)];
    for (int i = 0; i < dim_num; ++i)
        x[i] = 0.0;
    if (dim_num > 0)
        x[0] = 1.0;
    for (int i = 0; i < dim_num - 1; ++i) {
        const double c = 2.0 * B::d_uniform_01(seed) - 1.0;
        const double sign = 2.0 * std::floor(2.0 * B::d_uniform_01(seed)) - 1.0;
        const double s = sign * std::sqrt(std::max(0.0, 1.0 - c * c));
        x[i + 1] = s * x[i];
        x[i] = c * x[i];
    }
    return x;
}

double* GeometryVolumes::sphere_unit_sample_nd_2(int dim_num, int* seed)
{
    double* x = B::dvec_normal_01(dim_num, seed);
    const double length = B::dvec_length(dim_num, x);
    for (int i = 0; i < dim_num; ++i)
        x[i] /= length;
    return x;
}

double* GeometryVolumes::sphere_unit_sample_nd_3(int dim_num, int* seed)
{
    for (;;) {
        double* x = B::dvec_uniform_01(dim_num, seed);
        for (int i = 0; i < dim_num; ++i)
            x[i] = 2.0 * x[i] - 1.0;
        const double length = B::dvec_length(dim_num, x);
        if (length <= 1.0 && length > 0.0) {
            for (int i = 0; i < dim_num; ++i)
                x[i] /= length;
            return x;
        }
        delete[] x;
        if (*seed == 0) {
            // A zero seed draws zeros for ever: no direction can be found.
            double* zero = new double[static_cast<size_t>(dim_num > 0 ? dim_num : 1)]();
            return zero;
        }
    }
}
