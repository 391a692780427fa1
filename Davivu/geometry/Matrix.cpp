#include "geometry/Matrix.h"

#include <cmath>
#include <vector>

namespace {

constexpr double pivotLow = 1e-8;
constexpr double pivotHigh = 1e38;

bool rejected(double pivot) { return std::fabs(pivot) <= pivotLow || std::fabs(pivot) >= pivotHigh; }

} // namespace

Matrix& Matrix::operator=(const Matrix&) { return *this; }
Matrix& Matrix::operator=(Matrix&&) { return *this; }

int Matrix::GaussSolve(int n, double** a, double* b)
{
    for (int k = 0; k <= n - 2; ++k) {
        const double p = a[k][k];
        if (rejected(p))
            return k + 1;
        for (int i = k + 1; i < n; ++i) {
            const double f = a[i][k] * (1.0 / p);
            for (int j = i; j < n; ++j)
                a[j][i] -= f * a[j][k];
            b[i] -= f * b[k];
        }
    }
    for (int m = n - 1; m >= 0; --m) {
        b[m] /= a[m][m];
        for (int j = 0; j < m; ++j)
            b[j] -= a[m][j] * b[m];
    }
    return 0;
}

int Matrix::Symsol(int n, double** a, double* b, double* x)
{
    if (n < 1)
        return 1;

    // Scale of the system: a pivot that is tiny against it marks a singular or
    // nearly singular matrix (for example two kriging samples at one place).
    double scale = 0.0;
    for (int r = 0; r < n; ++r)
        for (int c = r; c < n; ++c)
            if (std::isfinite(a[r][c]))
                scale = std::fmax(scale, std::fabs(a[r][c]));
    const auto singular = [scale](double pivot) {
        return !std::isfinite(pivot) || std::fabs(pivot) >= pivotHigh ||
               std::fabs(pivot) <= pivotLow * scale;
    };

    std::vector<double> D(static_cast<size_t>(n) + 1);
    std::vector<double> R(static_cast<size_t>(n) + 1);
    std::vector<double> W(static_cast<size_t>(n) + 1);

    D[0] = a[0][0];
    if (singular(D[0]))
        return 1;
    R[0] = 1.0 / D[0];
    if (n == 1) {
        x[0] = b[0] * R[0];
        return 0;
    }
    for (int c = 1; c < n; ++c)
        a[0][c] /= D[0];

    W[0] = D[0] * a[0][1];
    D[1] = a[1][1] - W[0] * a[0][1];
    if (singular(D[1]))
        return 1;
    R[1] = 1.0 / D[1];

    for (int j = 0; j <= n - 3; ++j) {
        const int k = j + 2;
        for (int c = k; c < n; ++c) {
            double sum = 0.0;
            for (int l = 0; l <= j; ++l)
                sum += a[l][c] * W[l];
            a[j + 1][c] = (a[j + 1][c] - sum) * R[j + 1];
        }
        double dk = a[k][k];
        for (int l = 0; l <= k - 1; ++l) {
            W[l] = D[l] * a[l][k];
            dk -= W[l] * a[l][k];
        }
        D[k] = dk;
        if (singular(D[k]))
            return 1;
        R[k] = 1.0 / D[k];
    }

    for (int k = 0; k < n; ++k) {
        double sum = b[k];
        for (int l = 0; l < k; ++l)
            sum -= a[l][k] * x[l];
        x[k] = sum;
    }
    for (int m = n - 1; m >= 0; --m) {
        double value = x[m] / D[m];
        for (int c = m + 1; c < n; ++c)
            value -= a[m][c] * x[c];
        x[m] = value;
    }
    return 0;
}

void Matrix::matrixInverse(double** m, double** inv)
{
    const double det = m[0][0] * m[1][1] * m[2][2] + m[0][1] * m[1][2] * m[2][0] +
                       m[1][0] * m[2][1] * m[0][2] - m[2][0] * m[1][1] * m[0][2] -
                       m[2][1] * m[1][2] * m[0][0] - m[1][0] * m[2][2] * m[0][1];
    if (det == 0.0)
        return;
    const double f = 1.0 / det;
    // inv[i][j] is the cofactor of m[j][i] over det.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3;
            const int r1 = (j + 2) % 3;
            const int c0 = (i + 1) % 3;
            const int c1 = (i + 2) % 3;
            inv[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) * f;
        }
    }
}

void Matrix::matrixMultiply3By1(double** m, double* v, double* out)
{
    for (int i = 0; i < 3; ++i)
        out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

void Matrix::matrixMultiply(double** a, double** b, double** c)
{
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            c[i][j] = 0.0;
            for (int k = 0; k < 3; ++k)
                c[i][j] += a[i][k] * b[k][j];
        }
    }
}
