#include "geometry/GeometryMatrix.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryReport.h"

#include <cmath>
#include <vector>

using kel::geometry::fatalReport;

namespace {

// Entry (i, j), 1-based, of an n-row matrix stored by columns.
inline double& at(double* a, int n, int i, int j) { return a[(i - 1) + (j - 1) * n]; }
inline double at(const double* a, int n, int i, int j) { return a[(i - 1) + (j - 1) * n]; }

// The (n - 1) x (n - 1) minor of an n x n matrix without row 0 and column k.
void minorRow0(int n, const double* a, int k, double* out)
{
    int col = 0;
    for (int j = 0; j < n; ++j) {
        if (j == k)
            continue;
        for (int i = 1; i < n; ++i)
            out[(i - 1) + col * (n - 1)] = a[i + j * n];
        ++col;
    }
}

} // namespace

GeometryMatrix& GeometryMatrix::operator=(const GeometryMatrix&) { return *this; }
GeometryMatrix& GeometryMatrix::operator=(GeometryMatrix&&) { return *this; }

int GeometryMatrix::dge_fa(int n, double a[], int pivot[])
{
    for (int k = 1; k <= n - 1; ++k) {
        int l = k;
        for (int i = k + 1; i <= n; ++i)
            if (std::fabs(at(a, n, l, k)) < std::fabs(at(a, n, i, k)))
                l = i;
        pivot[k - 1] = l;
        if (at(a, n, l, k) == 0.0) {
            fatalReport("DGE_FA") << "  Zero pivot on step " << k << "\n";
            return k;
        }
        if (l != k)
            GeometryBasic::d_swap(&at(a, n, l, k), &at(a, n, k, k));
        for (int i = k + 1; i <= n; ++i)
            at(a, n, i, k) = -at(a, n, i, k) / at(a, n, k, k);
        for (int j = k + 1; j <= n; ++j) {
            if (l != k)
                GeometryBasic::d_swap(&at(a, n, l, j), &at(a, n, k, j));
            for (int i = k + 1; i <= n; ++i)
                at(a, n, i, j) += at(a, n, i, k) * at(a, n, k, j);
        }
    }
    if (n >= 1) {
        pivot[n - 1] = n;
        if (at(a, n, n, n) == 0.0) {
            fatalReport("DGE_FA") << "  Zero pivot on step " << n << "\n";
            return n;
        }
    }
    return 0;
}

void GeometryMatrix::dge_sl(int n, const double a_lu[], const int pivot[], double b[], int job)
{
    if (job == 0) {
        for (int k = 1; k <= n - 1; ++k) {
            const int l = pivot[k - 1];
            if (l != k)
                GeometryBasic::d_swap(&b[l - 1], &b[k - 1]);
            for (int i = k + 1; i <= n; ++i)
                b[i - 1] += at(a_lu, n, i, k) * b[k - 1];
        }
        for (int k = n; 1 <= k; --k) {
            b[k - 1] /= at(a_lu, n, k, k);
            for (int i = 1; i <= k - 1; ++i)
                b[i - 1] -= at(a_lu, n, i, k) * b[k - 1];
        }
        return;
    }
    for (int k = 1; k <= n; ++k) {
        double t = 0.0;
        for (int i = 1; i <= k - 1; ++i)
            t += b[i - 1] * at(a_lu, n, i, k);
        b[k - 1] = (b[k - 1] - t) / at(a_lu, n, k, k);
    }
    for (int k = n - 1; 1 <= k; --k) {
        for (int i = k + 1; i <= n; ++i)
            b[k - 1] += b[i - 1] * at(a_lu, n, i, k);
        const int l = pivot[k - 1];
        if (l != k)
            GeometryBasic::d_swap(&b[l - 1], &b[k - 1]);
    }
}

double GeometryMatrix::dge_det(int n, const double a_lu[], const int pivot[])
{
    double det = 1.0;
    for (int i = 1; i <= n; ++i) {
        det *= at(a_lu, n, i, i);
        if (pivot[i - 1] != i)
            det = -det;
    }
    return det;
}

int GeometryMatrix::dmat_solve(int n, int rhs_num, double a[])
{
    const int cols = n + rhs_num;
    for (int j = 0; j < n; ++j) {
        int ipivot = j;
        double apivot = a[j + j * n];
        for (int i = j + 1; i < n; ++i) {
            if (std::fabs(apivot) < std::fabs(a[i + j * n])) {
                apivot = a[i + j * n];
                ipivot = i;
            }
        }
        if (apivot == 0.0)
            return j + 1;
        for (int k = 0; k < cols; ++k)
            GeometryBasic::d_swap(&a[ipivot + k * n], &a[j + k * n]);
        a[j + j * n] = 1.0;
        for (int k = j; k < cols; ++k)
            a[j + k * n] /= apivot;
        for (int i = 0; i < n; ++i) {
            if (i == j)
                continue;
            const double factor = a[i + j * n];
            a[i + j * n] = 0.0;
            for (int k = j; k < cols; ++k)
                a[i + k * n] -= factor * a[j + k * n];
        }
    }
    return 0;
}

double* GeometryMatrix::dmat_solve_2d(const double a[4], const double b[2], double* det)
{
    *det = a[0] * a[3] - a[1] * a[2];
    if (*det == 0.0)
        return nullptr;
    double* x = new double[2];
    x[0] = (a[3] * b[0] - a[2] * b[1]) / *det;
    x[1] = (-a[1] * b[0] + a[0] * b[1]) / *det;
    return x;
}

double GeometryMatrix::dmat_det_2d(const double a[4]) { return a[0] * a[3] - a[2] * a[1]; }

double GeometryMatrix::dmat_det_3d(const double a[9])
{
    // a[i + 3 j] is A(i, j).
    return a[0] * (a[4] * a[8] - a[5] * a[7]) + a[3] * (a[2] * a[7] - a[1] * a[8]) +
           a[6] * (a[5] * a[1] - a[4] * a[2]);
}

double GeometryMatrix::dmat_det_4d(const double a[16])
{
    double det = 0.0;
    double minor[9];
    for (int k = 0; k < 4; ++k) {
        minorRow0(4, a, k, minor);
        const double term = a[0 + 4 * k] * dmat_det_3d(minor);
        det += k % 2 == 0 ? term : -term;
    }
    return det;
}

double GeometryMatrix::dmat_det_5d(const double a[25])
{
    double det = 0.0;
    double minor[16];
    for (int k = 0; k < 5; ++k) {
        minorRow0(5, a, k, minor);
        const double term = a[0 + 5 * k] * dmat_det_4d(minor);
        det += k % 2 == 0 ? term : -term;
    }
    return det;
}

double* GeometryMatrix::dmat_inverse_2d(const double a[4])
{
    double* b = new double[4];
    if (!dmat_inverse_2d(a, b)) {
        delete[] b;
        return nullptr;
    }
    return b;
}

bool GeometryMatrix::dmat_inverse_2d(const double a[4], double b[4])
{
    const double det = a[0] * a[3] - a[1] * a[2];
    if (det == 0.0)
        return false;
    const double a0 = a[0];
    const double a1 = a[1];
    const double a2 = a[2];
    const double a3 = a[3];
    b[0] = a3 / det;
    b[1] = -a1 / det;
    b[2] = -a2 / det;
    b[3] = a0 / det;
    return true;
}

double* GeometryMatrix::dmat_inverse_3d(const double a[9])
{
    const double det = dmat_det_3d(a);
    if (det == 0.0)
        return nullptr;
    // A(i, j) = a[i + 3 j]; the inverse is the transposed cofactor matrix over det.
    const auto A = [a](int i, int j) { return a[i + 3 * j]; };
    double* b = new double[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Entry (i, j) of the inverse: cofactor of A(j, i).
            const int r0 = (i + 1) % 3;
            const int r1 = (i + 2) % 3;
            const int c0 = (j + 1) % 3;
            const int c1 = (j + 2) % 3;
            b[i + 3 * j] = (A(c0, r0) * A(c1, r1) - A(c0, r1) * A(c1, r0)) / det;
        }
    }
    return b;
}

double* GeometryMatrix::dmat_mv(int m, int n, const double a[], const double x[])
{
    double* y = new double[m > 0 ? m : 0];
    for (int i = 0; i < m; ++i) {
        y[i] = 0.0;
        for (int j = 0; j < n; ++j)
            y[i] += a[i + j * m] * x[j];
    }
    return y;
}

void GeometryMatrix::dmat_copy(int m, int n, const double a[], double b[])
{
    for (int k = 0; k < m * n; ++k)
        b[k] = a[k];
}

double* GeometryMatrix::basis_map_3d(const double u[9], const double v[9])
{
    double* uInverse = dmat_inverse_3d(u);
    if (uInverse == nullptr)
        return nullptr;
    double* c = new double[9];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 3; ++k)
                sum += v[i + 3 * k] * uInverse[k + 3 * j];
            c[i + 3 * j] = sum;
        }
    }
    delete[] uInverse;
    return c;
}

double GeometryMatrix::simplex_unit_volume_nd(int n)
{
    double volume = 1.0;
    for (int i = 1; i <= n; ++i)
        volume /= static_cast<double>(i);
    return volume;
}

double GeometryMatrix::simplex_volume_nd(int n, const double a[])
{
    std::vector<double> b(static_cast<size_t>(n > 0 ? n * n : 0));
    std::vector<int> pivot(static_cast<size_t>(n > 0 ? n : 0));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            b[i + j * n] = a[i + j * n] - a[i + n * n];
    if (dge_fa(n, b.data(), pivot.data()) != 0)
        return -1.0;
    double volume = std::fabs(dge_det(n, b.data(), pivot.data()));
    for (int i = 1; i <= n; ++i)
        volume /= static_cast<double>(i);
    return volume;
}

double* GeometryMatrix::dmat_uniform(int m, int n, double a, double b, int* seed)
{
    const int count = m > 0 && n > 0 ? m * n : 0;
    double* r = new double[count];
    for (int k = 0; k < count; ++k)
        r[k] = a + (b - a) * GeometryBasic::d_uniform_01(seed);
    return r;
}

double* GeometryMatrix::dmat_uniform_01(int m, int n, int* seed)
{
    const int count = m > 0 && n > 0 ? m * n : 0;
    double* r = new double[count];
    for (int k = 0; k < count; ++k)
        r[k] = GeometryBasic::d_uniform_01(seed);
    return r;
}
