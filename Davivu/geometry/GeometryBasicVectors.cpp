// Double vectors: arithmetic, products, norms, comparisons, statistics, printing.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <cmath>
#include <iomanip>
#include <iostream>

using kel::geometry::fatalReport;

void GeometryBasic::dvec_add(int n, const double a[], const double b[], double c[])
{
    for (int i = 0; i < n; ++i)
        c[i] = a[i] + b[i];
}

void GeometryBasic::vector_sum_nd(int n, const double a[], const double b[], double c[])
{
    dvec_add(n, a, b, c);
}

void GeometryBasic::dvec_sub(int n, const double a[], const double b[], double c[])
{
    for (int i = 0; i < n; ++i)
        c[i] = a[i] - b[i];
}

void GeometryBasic::dvec_mult(int n, double s, const double a[], double b[])
{
    for (int i = 0; i < n; ++i)
        b[i] = s * a[i];
}

void GeometryBasic::vector_mult_nd(int n, double s, const double a[], double b[])
{
    dvec_mult(n, s, a, b);
}

void GeometryBasic::dvec_copy(int n, const double a[], double b[])
{
    for (int i = 0; i < n; ++i)
        b[i] = a[i];
}

void GeometryBasic::vector_copy_nd(int n, const double a[], double b[]) { dvec_copy(n, a, b); }

void GeometryBasic::dvec_swap(int n, double a[], double b[])
{
    for (int i = 0; i < n; ++i)
        d_swap(&a[i], &b[i]);
}

void GeometryBasic::vector_swap_nd(int n, double a[], double b[]) { dvec_swap(n, a, b); }

void GeometryBasic::dvec_zero(int n, double a[])
{
    for (int i = 0; i < n; ++i)
        a[i] = 0.0;
}

void GeometryBasic::vector_fill_nd(int n, double value, double a[])
{
    for (int i = 0; i < n; ++i)
        a[i] = value;
}

void GeometryBasic::dvec_unit_nd(int n, double a[])
{
    const double length = dvec_length(n, a);
    if (length == 0.0)
        return;
    for (int i = 0; i < n; ++i)
        a[i] /= length;
}

double GeometryBasic::dvec_dot(int n, const double a[], const double b[])
{
    double value = 0.0;
    for (int i = 0; i < n; ++i)
        value += a[i] * b[i];
    return value;
}

double GeometryBasic::dvec_length(int n, const double a[]) { return std::sqrt(dvec_dot(n, a, a)); }

double GeometryBasic::dvec_distance(int n, const double a[], const double b[])
{
    double value = 0.0;
    for (int i = 0; i < n; ++i)
        value += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(value);
}

double GeometryBasic::enorm0_nd(int n, const double a[], const double b[])
{
    return dvec_distance(n, a, b);
}

double GeometryBasic::dvec_cross_2d(const double a[2], const double b[2])
{
    return a[0] * b[1] - a[1] * b[0];
}

double* GeometryBasic::dvec_cross_3d(const double a[3], const double b[3])
{
    double* c = new double[3];
    dvec_cross_3d(a, b, c);
    return c;
}

void GeometryBasic::dvec_cross_3d(const double a[3], const double b[3], double c[3])
{
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

double GeometryBasic::dvec_triple_product(const double a[3], const double b[3], const double c[3])
{
    double bc[3];
    dvec_cross_3d(b, c, bc);
    return dvec_dot(3, a, bc);
}

bool GeometryBasic::dvec_eq(int n, const double a[], const double b[])
{
    for (int i = 0; i < n; ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

bool GeometryBasic::dvec_eq_eps(int n, const double a[], const double b[], double eps)
{
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(a[i] - b[i]) <= eps))
            return false;
    return true;
}

bool GeometryBasic::dvec_gt(int n, const double a[], const double b[])
{
    for (int i = 0; i < n; ++i) {
        if (a[i] > b[i])
            return true;
        if (a[i] < b[i])
            return false;
    }
    return false;
}

bool GeometryBasic::dvec_lt(int n, const double a[], const double b[])
{
    for (int i = 0; i < n; ++i) {
        if (a[i] < b[i])
            return true;
        if (a[i] > b[i])
            return false;
    }
    return false;
}

double GeometryBasic::dvec_max(int n, const double* a)
{
    if (n <= 0)
        return 0.0;
    double value = a[0];
    for (int i = 1; i < n; ++i)
        if (value < a[i])
            value = a[i];
    return value;
}

double GeometryBasic::dvec_min(int n, const double* a)
{
    if (n <= 0)
        return 0.0;
    double value = a[0];
    for (int i = 1; i < n; ++i)
        if (a[i] < value)
            value = a[i];
    return value;
}

double GeometryBasic::dvec_mean(int n, const double a[])
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += a[i];
    return sum / static_cast<double>(n);
}

double GeometryBasic::dvec_variance(int n, const double a[])
{
    if (n < 2)
        return 0.0;
    const double mean = dvec_mean(n, a);
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += (a[i] - mean) * (a[i] - mean);
    return sum / static_cast<double>(n - 1);
}

void GeometryBasic::dvec_any_normal(int dim_num, const double a[], double b[])
{
    if (dim_num < 2) {
        fatalReport("DVEC_ANY_NORMAL") << "  Called with DIM_NUM < 2.\n";
        return;
    }
    if (dvec_length(dim_num, a) == 0.0) {
        dvec_zero(dim_num, b);
        b[0] = 1.0;
        return;
    }
    // j: index of the largest entry in magnitude, k: of the second largest.
    int j = -1;
    int k = -1;
    double vj = 0.0;
    double vk = 0.0;
    for (int i = 0; i < dim_num; ++i) {
        if (k == -1 || std::fabs(a[i]) > std::fabs(vk)) {
            if (j == -1 || std::fabs(a[i]) > std::fabs(vj)) {
                k = j;
                vk = vj;
                j = i;
                vj = a[i];
            } else {
                k = i;
                vk = a[i];
            }
        }
    }
    dvec_zero(dim_num, b);
    const double norm = std::sqrt(vk * vk + vj * vj);
    b[j] = -vk / norm;
    b[k] = vj / norm;
}

void GeometryBasic::dvec_bracket(int n, const double x[], double xval, int* left, int* right)
{
    for (int i = 2; i <= n - 1; ++i) {
        if (xval < x[i - 1]) {
            *left = i - 1;
            *right = i;
            return;
        }
    }
    *left = n - 1;
    *right = n;
}

void GeometryBasic::dvec_print(int n, const double a[], const char* title)
{
    if (s_len_trim(title) > 0)
        std::cout << "\n" << title << "\n";
    std::cout << "\n";
    for (int i = 0; i < n; ++i)
        std::cout << std::setw(6) << i << "  " << std::setw(10) << a[i] << "\n";
}

void GeometryBasic::dvec_print_2d(double x, double y, const char* title)
{
    if (s_len_trim(title) > 0)
        std::cout << title << " : ";
    std::cout << "(" << std::setw(10) << x << ", " << std::setw(10) << y << ")\n";
}

void GeometryBasic::dvec_print_3d(double x, double y, double z, const char* title)
{
    if (s_len_trim(title) > 0)
        std::cout << title << " : ";
    std::cout << "(" << std::setw(10) << x << ", " << std::setw(10) << y << ", " << std::setw(10)
              << z << ")\n";
}
