#include "geometry/BestFitPlane.h"

#include <cmath>
#include <iostream>
#include <utility>

namespace {

inline double& at(double* a, int i, int j) { return a[3 * i + j]; }

void swapAxes(double s[9], int perm[3], int p, int q)
{
    for (int k = 0; k < 3; ++k)
        std::swap(at(s, p, k), at(s, q, k));
    for (int k = 0; k < 3; ++k)
        std::swap(at(s, k, p), at(s, k, q));
    std::swap(perm[p], perm[q]);
}

double length3(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

void scaleTo(double v[3], double size)
{
    const double l = length3(v);
    if (l == 0.0)
        return;
    for (int i = 0; i < 3; ++i)
        v[i] = size * v[i] / l;
}

} // namespace

bool bestFitPlane(double plane[4], const std::vector<FitPoint>& points, double* meanDistance)
{
    std::vector<WeightedFitPoint> weighted;
    weighted.reserve(points.size());
    for (const FitPoint& p : points)
        weighted.push_back({p[0], p[1], p[2], 1.0});
    double axis1[3];
    double axis2[3];
    double smallest;
    return bestFitPlaneWeighted(plane, weighted, axis1, axis2, &smallest, meanDistance);
}

bool bestFitPlaneWeighted(double plane[4], const std::vector<WeightedFitPoint>& points,
                          double axis1[3], double axis2[3], double* smallestEigenvalue,
                          double* meanDistance)
{
    double w = 0.0;
    double g[3] = {0.0, 0.0, 0.0};
    for (const WeightedFitPoint& p : points) {
        w += p[3];
        for (int i = 0; i < 3; ++i)
            g[i] += p[3] * p[i];
    }
    for (int i = 0; i < 3; ++i)
        g[i] /= w;

    double z[9];
    int perm[3];
    sortedScatterMatrix(points, g, z, perm);
    double d[3];
    double e[3];
    reduceToTridiagonal(z, d, e);
    solveTridiagonalQL(d, e, z);

    int kmin = 0;
    int kmax = 0;
    for (int k = 1; k < 3; ++k) {
        if (d[k] < d[kmin])
            kmin = k;
        if (d[k] > d[kmax])
            kmax = k;
    }
    const int kmid = kmin == kmax ? 2 : 3 - kmin - kmax;

    double normal[3];
    for (int r = 0; r < 3; ++r) {
        normal[perm[r]] = at(z, r, kmin);
        axis1[perm[r]] = at(z, r, kmid);
        axis2[perm[r]] = at(z, r, kmax);
    }
    *smallestEigenvalue = std::fabs(d[kmin]);
    scaleTo(axis1, d[kmid]);
    scaleTo(axis2, d[kmax]);

    bool anyNan = false;
    for (int i = 0; i < 3; ++i)
        anyNan = anyNan || std::isnan(normal[i]) || std::isnan(axis1[i]) || std::isnan(axis2[i]);
    if (!anyNan) {
        planeFromPointNormal(plane, g, normal);
    } else {
        plane[0] = 1.0;
        plane[1] = 0.0;
        plane[2] = 0.0;
        plane[3] = -g[0];
        axis1[0] = 0.0;
        axis1[1] = 1.0;
        axis1[2] = 0.0;
        axis2[0] = 0.0;
        axis2[1] = 0.0;
        axis2[2] = 1.0;
    }

    double sum = 0.0;
    for (const WeightedFitPoint& p : points) {
        const double q[3] = {p[0], p[1], p[2]};
        sum += distanceToPlane(plane, q);
    }
    *meanDistance = sum / static_cast<double>(points.size());
    return true;
}

bool sortedScatterMatrix(const std::vector<WeightedFitPoint>& points, const double centroid[3],
                         double matrix[9], int perm[3])
{
    for (int k = 0; k < 9; ++k)
        matrix[k] = 0.0;
    for (const WeightedFitPoint& p : points) {
        const double q[3] = {p[0] - centroid[0], p[1] - centroid[1], p[2] - centroid[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = i; j < 3; ++j)
                at(matrix, i, j) += p[3] * q[i] * q[j];
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            at(matrix, i, j) = at(matrix, j, i);

    for (int r = 0; r < 3; ++r)
        perm[r] = r;
    bool first = false;
    if (at(matrix, 1, 1) < at(matrix, 0, 0)) {
        swapAxes(matrix, perm, 0, 1);
        first = true;
    }
    if (at(matrix, 2, 2) < at(matrix, 1, 1))
        swapAxes(matrix, perm, 1, 2);
    if (at(matrix, 1, 1) < at(matrix, 0, 0))
        swapAxes(matrix, perm, 0, 1);
    return first;
}

void reduceToTridiagonal(double a[9], double d[3], double e[3])
{
    for (int i = 2; i >= 1; --i) {
        const int l = i - 1;
        double h = 0.0;
        if (l >= 1) {
            double scale = 0.0;
            for (int k = 0; k <= l; ++k)
                scale += std::fabs(at(a, i, k));
            if (scale == 0.0) {
                e[i] = at(a, i, l);
            } else {
                for (int k = 0; k <= l; ++k) {
                    at(a, i, k) /= scale;
                    h += at(a, i, k) * at(a, i, k);
                }
                double f = at(a, i, l);
                double g = f > 0.0 ? -std::sqrt(h) : std::sqrt(h);
                e[i] = scale * g;
                h -= f * g;
                at(a, i, l) = f - g;
                f = 0.0;
                for (int j = 0; j <= l; ++j) {
                    at(a, j, i) = at(a, i, j) / h;
                    g = 0.0;
                    for (int k = 0; k <= j; ++k)
                        g += at(a, j, k) * at(a, i, k);
                    for (int k = j + 1; k <= l; ++k)
                        g += at(a, k, j) * at(a, i, k);
                    e[j] = g / h;
                    f += e[j] * at(a, i, j);
                }
                const double hh = f / (h + h);
                for (int j = 0; j <= l; ++j) {
                    f = at(a, i, j);
                    g = e[j] - hh * f;
                    e[j] = g;
                    for (int k = 0; k <= j; ++k)
                        at(a, j, k) -= f * e[k] + g * at(a, i, k);
                }
            }
        } else {
            e[i] = at(a, i, l);
        }
        d[i] = h;
    }
    d[0] = 0.0;
    e[0] = 0.0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] != 0.0) {
            for (int j = 0; j < i; ++j) {
                double g = 0.0;
                for (int k = 0; k < i; ++k)
                    g += at(a, i, k) * at(a, k, j);
                for (int k = 0; k < i; ++k)
                    at(a, k, j) -= g * at(a, k, i);
            }
        }
        d[i] = at(a, i, i);
        at(a, i, i) = 1.0;
        for (int j = 0; j < i; ++j) {
            at(a, j, i) = 0.0;
            at(a, i, j) = 0.0;
        }
    }
}

void solveTridiagonalQL(double d[3], double e[3], double z[9])
{
    // After the message, an eigenvalue that still does not converge (not-a-number
    // input never does) is left with the value reached.
    constexpr int reportAt = 30;
    constexpr int giveUpAt = 100;
    e[0] = e[1];
    e[1] = e[2];
    e[2] = 0.0;
    for (int l = 0; l < 3; ++l) {
        int iter = 0;
        for (;;) {
            int m = l;
            for (; m < 2; ++m) {
                const double dd = std::fabs(d[m]) + std::fabs(d[m + 1]);
                if (std::fabs(e[m]) + dd == dd)
                    break;
            }
            if (m == l)
                break;
            if (iter == reportAt)
                std::cout << "\nToo many iterations in TQLI";
            if (iter == giveUpAt)
                break;
            ++iter;
            double g = (d[l + 1] - d[l]) / (2.0 * e[l]);
            double r = std::sqrt(g * g + 1.0);
            g = d[m] - d[l] + e[l] / (g + (g < 0.0 ? -r : r));
            double s = 1.0;
            double c = 1.0;
            double p = 0.0;
            for (int i = m - 1; i >= l; --i) {
                const double f = s * e[i];
                const double b = c * e[i];
                if (std::fabs(f) >= std::fabs(g)) {
                    c = g / f;
                    r = std::sqrt(c * c + 1.0);
                    e[i + 1] = f * r;
                    s = 1.0 / r;
                    c *= s;
                } else {
                    s = f / g;
                    r = std::sqrt(s * s + 1.0);
                    e[i + 1] = g * r;
                    c = 1.0 / r;
                    s *= c;
                }
                g = d[i + 1] - p;
                r = (d[i] - g) * s + 2.0 * c * b;
                p = s * r;
                d[i + 1] = g + p;
                g = c * r - b;
                for (int k = 0; k < 3; ++k) {
                    const double fz = at(z, k, i + 1);
                    at(z, k, i + 1) = s * at(z, k, i) + c * fz;
                    at(z, k, i) = c * at(z, k, i) - s * fz;
                }
            }
            d[l] -= p;
            e[l] = g;
            e[m] = 0.0;
        }
    }
}

void planeFromPointNormal(double plane[4], const double p[3], const double n[3])
{
    double u[3] = {n[0], n[1], n[2]};
    const double l = length3(u);
    if (l != 0.0)
        for (int i = 0; i < 3; ++i)
            u[i] /= l;
    plane[0] = u[0];
    plane[1] = u[1];
    plane[2] = u[2];
    plane[3] = -(u[0] * p[0] + u[1] * p[1] + u[2] * p[2]);
}

double distanceToPlane(const double plane[4], const double p[3])
{
    return std::fabs(plane[0] * p[0] + plane[1] * p[1] + plane[2] * p[2] + plane[3]);
}
