// Points, point sets and segments.
#include "geometry/GeometryEuclidean.h"

#include "geometry/GeometryBasic.h"

#include <cmath>
#include <limits>

double GeometryEuclidean::points_dist_2d(const double p1[2], const double p2[2])
{
    return std::sqrt((p1[0] - p2[0]) * (p1[0] - p2[0]) + (p1[1] - p2[1]) * (p1[1] - p2[1]));
}

template <typename T>
double GeometryEuclidean::points_dist_3d(const T p1[3], const T p2[3])
{
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
        const T d = static_cast<T>(p1[i] - p2[i]);
        sum += static_cast<double>(d) * static_cast<double>(d);
    }
    return std::sqrt(sum);
}

template double GeometryEuclidean::points_dist_3d<float>(const float[3], const float[3]);
template double GeometryEuclidean::points_dist_3d<double>(const double[3], const double[3]);

double GeometryEuclidean::points_dist_sphere_3d(double lat1, double long1, double lat2,
                                                double long2, double r)
{
    return r * std::acos(std::cos(lat1) * std::cos(lat2) * std::cos(long1 - long2) +
                         std::sin(lat1) * std::sin(lat2));
}

int GeometryEuclidean::points_centroid_2d(int n, const double p[])
{
    int centroid = -1;
    double best = 0.0;
    for (int i = 0; i < n; ++i) {
        double sum = 0.0;
        for (int j = 0; j < n; ++j) {
            const double dx = p[2 * i] - p[2 * j];
            const double dy = p[2 * i + 1] - p[2 * j + 1];
            sum += dx * dx + dy * dy;
        }
        if (centroid == -1 || sum < best) {
            centroid = i;
            best = sum;
        }
    }
    return centroid;
}

int GeometryEuclidean::points_point_near_naive_2d(int nset, const double pset[],
                                                  const double ptest[2], double* d_min)
{
    return points_point_near_naive_nd(2, nset, pset, ptest, d_min);
}

int GeometryEuclidean::points_point_near_naive_3d(int nset, const double pset[],
                                                  const double ptest[3], double* d_min)
{
    return points_point_near_naive_nd(3, nset, pset, ptest, d_min);
}

int GeometryEuclidean::points_point_near_naive_nd(int dim_num, int nset, const double pset[],
                                                  const double ptest[], double* d_min)
{
    double best = d_huge();
    int nearest = 0;
    for (int j = 0; j < nset; ++j) {
        double d = 0.0;
        for (int i = 0; i < dim_num; ++i) {
            const double e = ptest[i] - pset[i + j * dim_num];
            d += e * e;
        }
        if (d < best) {
            best = d;
            nearest = j;
        }
    }
    *d_min = std::sqrt(best);
    return nearest;
}

int* GeometryEuclidean::points_points_near_naive_2d(int nset, const double pset[], int ntest,
                                                    const double ptest[])
{
    int* nearest = new int[ntest > 0 ? ntest : 0];
    for (int k = 0; k < ntest; ++k) {
        double d;
        nearest[k] = nset <= 0 ? -1 : points_point_near_naive_2d(nset, pset, ptest + 2 * k, &d);
    }
    return nearest;
}

int* GeometryEuclidean::points_points_near_naive_3d(int nset, const double pset[], int ntest,
                                                    const double ptest[])
{
    int* nearest = new int[ntest > 0 ? ntest : 0];
    for (int k = 0; k < ntest; ++k) {
        double d;
        nearest[k] = nset <= 0 ? -1 : points_point_near_naive_3d(nset, pset, ptest + 3 * k, &d);
    }
    return nearest;
}

bool GeometryEuclidean::points_avoid_point_naive_2d(int n, const double pset[], const double p[2])
{
    const double tol = 100.0 * d_epsilon();
    for (int j = 0; j < n; ++j) {
        const double dx = pset[2 * j] - p[0];
        const double dy = pset[2 * j + 1] - p[1];
        if (tol * tol > dx * dx + dy * dy)
            return false;
    }
    return true;
}

void GeometryEuclidean::segment_contains_point_1d(double p1, double p2, double p3, double* u)
{
    if (p1 != p2) {
        *u = (p3 - p1) / (p2 - p1);
        return;
    }
    if (p3 == p1)
        *u = 0.5;
    else if (p3 < p1)
        *u = -d_huge();
    else
        *u = d_huge();
}

void GeometryEuclidean::segment_contains_point_2d(const double p1[2], const double p2[2],
                                                  const double p3[2], double u[2])
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0) {
        if (GeometryBasic::dvec_eq(2, p1, p3)) {
            u[0] = 0.5;
            u[1] = 0.0;
        } else {
            u[0] = 0.5;
            u[1] = d_huge();
        }
        return;
    }
    u[0] = ((p3[0] - p1[0]) * dx + (p3[1] - p1[1]) * dy) / (length * length);
    const double foot[2] = {p1[0] + u[0] * dx, p1[1] + u[0] * dy};
    u[1] = points_dist_2d(p3, foot) / length;
}

double GeometryEuclidean::segment_point_dist_2d(const double p1[2], const double p2[2],
                                                const double p[2])
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    const double bot = dx * dx + dy * dy;
    double t = 0.0;
    if (bot != 0.0) {
        t = ((p[0] - p1[0]) * dx + (p[1] - p1[1]) * dy) / bot;
        t = GeometryBasic::d_max(0.0, GeometryBasic::d_min(1.0, t));
    }
    const double pn[2] = {p1[0] + t * dx, p1[1] + t * dy};
    return points_dist_2d(p, pn);
}

double GeometryEuclidean::segment_point_dist_3d(const double p1[3], const double p2[3],
                                                const double p[3])
{
    double pn[3];
    double dist;
    double t;
    segment_point_near_3d(p1, p2, p, pn, &dist, &t);
    return dist;
}

void GeometryEuclidean::segment_point_near_2d(const double p1[2], const double p2[2],
                                              const double p[2], double pn[2], double* dist,
                                              double* t)
{
    const double dx = p2[0] - p1[0];
    const double dy = p2[1] - p1[1];
    if (dx == 0.0 && dy == 0.0) {
        *t = 0.0;
        GeometryBasic::dvec_copy(2, p1, pn);
    } else {
        *t = ((p[0] - p1[0]) * dx + (p[1] - p1[1]) * dy) / (dx * dx + dy * dy);
        if (*t < 0.0) {
            *t = 0.0;
            GeometryBasic::dvec_copy(2, p1, pn);
        } else if (1.0 < *t) {
            *t = 1.0;
            GeometryBasic::dvec_copy(2, p2, pn);
        } else {
            pn[0] = p1[0] + *t * dx;
            pn[1] = p1[1] + *t * dy;
        }
    }
    *dist = points_dist_2d(p, pn);
}

bool GeometryEuclidean::segment_point_near_3d(const double p1[3], const double p2[3],
                                              const double p[3], double pn[3], double* dist,
                                              double* t)
{
    // Written out rather than through the vector helpers: this runs once per edge and
    // point in the mesh cuts. The sums keep the helpers' order.
    const double d[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    bool inside = true;
    if (d[0] == 0.0 && d[1] == 0.0 && d[2] == 0.0) {
        *t = 0.0;
        pn[0] = p1[0];
        pn[1] = p1[1];
        pn[2] = p1[2];
    } else {
        const double w[3] = {p[0] - p1[0], p[1] - p1[1], p[2] - p1[2]};
        double wd = 0.0;
        double dd = 0.0;
        for (int i = 0; i < 3; ++i) {
            wd += w[i] * d[i];
            dd += d[i] * d[i];
        }
        *t = wd / dd;
        if (*t < 0.0) {
            *t = 0.0;
            inside = false;
            pn[0] = p1[0];
            pn[1] = p1[1];
            pn[2] = p1[2];
        } else if (1.0 < *t) {
            *t = 1.0;
            inside = false;
            pn[0] = p2[0];
            pn[1] = p2[1];
            pn[2] = p2[2];
        } else {
            for (int i = 0; i < 3; ++i)
                pn[i] = p1[i] + *t * d[i];
        }
    }
    double squared = 0.0;
    for (int i = 0; i < 3; ++i)
        squared += (p[i] - pn[i]) * (p[i] - pn[i]);
    *dist = std::sqrt(squared);
    return inside;
}

double GeometryEuclidean::segments_dist_2d(const double p1[2], const double p2[2],
                                           const double q1[2], const double q2[2])
{
    // The distance along the first segment taken as a V-shaped function of s.
    const double pm[2] = {0.5 * (p1[0] + p2[0]), 0.5 * (p1[1] + p2[1])};
    const double d1 = segment_point_dist_2d(q1, q2, p1);
    const double dm = segment_point_dist_2d(q1, q2, pm);
    const double d2 = segment_point_dist_2d(q1, q2, p2);
    double s = 0.0;
    double dmin = 0.0;
    GeometryBasic::minabs(0.0, d1, 0.5, dm, 1.0, d2, &s, &dmin);
    const double pn[2] = {p1[0] + s * (p2[0] - p1[0]), p1[1] + s * (p2[1] - p1[1])};
    return segment_point_dist_2d(q1, q2, pn);
}

template <typename T>
double GeometryEuclidean::segments_dist_3d_A(const T p1[3], const T p2[3], const T q1[3],
                                             const T q2[3])
{
    constexpr double small = 1e-8;
    double u[3];
    double v[3];
    double w[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = static_cast<double>(static_cast<T>(p2[i] - p1[i]));
        v[i] = static_cast<double>(static_cast<T>(q2[i] - q1[i]));
        w[i] = static_cast<double>(static_cast<T>(p1[i] - q1[i]));
    }
    const double a = GeometryBasic::dvec_dot(3, u, u);
    const double b = GeometryBasic::dvec_dot(3, u, v);
    const double c = GeometryBasic::dvec_dot(3, v, v);
    const double d = GeometryBasic::dvec_dot(3, u, w);
    const double e = GeometryBasic::dvec_dot(3, v, w);
    const double D = a * c - b * b;
    double sN;
    double sD = D;
    double tN;
    double tD = D;
    if (D < small) {
        sN = 0.0;
        sD = 1.0;
        tN = e;
        tD = c;
    } else {
        sN = b * e - c * d;
        tN = a * e - b * d;
        if (sN < 0.0) {
            sN = 0.0;
            tN = e;
            tD = c;
        } else if (sN > sD) {
            sN = sD;
            tN = e + b;
            tD = c;
        }
    }
    if (tN < 0.0) {
        tN = 0.0;
        if (-d < 0.0) {
            sN = 0.0;
        } else if (-d > a) {
            sN = sD;
        } else {
            sN = -d;
            sD = a;
        }
    } else if (tN > tD) {
        tN = tD;
        if (-d + b < 0.0) {
            sN = 0.0;
        } else if (-d + b > a) {
            sN = sD;
        } else {
            sN = -d + b;
            sD = a;
        }
    }
    const double s = std::fabs(sN) < small ? 0.0 : sN / sD;
    const double t = std::fabs(tN) < small ? 0.0 : tN / tD;
    double dp[3];
    for (int i = 0; i < 3; ++i)
        dp[i] = w[i] + s * u[i] - t * v[i];
    return GeometryBasic::dvec_length(3, dp);
}

template double GeometryEuclidean::segments_dist_3d_A<float>(const float[3], const float[3],
                                                             const float[3], const float[3]);
template double GeometryEuclidean::segments_dist_3d_A<double>(const double[3], const double[3],
                                                              const double[3], const double[3]);

void GeometryEuclidean::segments_int_1d(double p1, double p2, double q1, double q2, int* ival,
                                        double* r1, double* r2)
{
    const double lo = GeometryBasic::d_max(GeometryBasic::d_min(p1, p2),
                                           GeometryBasic::d_min(q1, q2));
    const double hi = GeometryBasic::d_min(GeometryBasic::d_max(p1, p2),
                                           GeometryBasic::d_max(q1, q2));
    if (lo <= hi) {
        *ival = 1;
        *r1 = lo;
        *r2 = hi;
    } else {
        *ival = 0;
        *r1 = 0.0;
        *r2 = 0.0;
    }
}

void GeometryEuclidean::segments_int_2d(const double p1[2], const double p2[2],
                                        const double q1[2], const double q2[2], int* ival,
                                        double p[2])
{
    constexpr double tolerance = 0.001;
    int code = 0;
    lines_exp_int_2d(p1, p2, q1, q2, &code, p);
    if (code != 0) {
        double u[2];
        segment_contains_point_2d(p1, p2, p, u);
        if (0.0 <= u[0] && u[0] <= 1.0 && u[1] <= tolerance) {
            segment_contains_point_2d(q1, q2, p, u);
            if (0.0 <= u[0] && u[0] <= 1.0 && u[1] <= tolerance) {
                *ival = 1;
                return;
            }
        }
    }
    *ival = 0;
    p[0] = 0.0;
    p[1] = 0.0;
}
