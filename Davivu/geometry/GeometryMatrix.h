#pragma once

// Small dense matrices stored by columns: entry (i, j) of an m x n matrix is
// a[i + j * m]. Returned pointers are new[] arrays owned by the caller; null when
// the matrix is singular.
class GeometryMatrix {
public:
    GeometryMatrix() = default;
    GeometryMatrix(const GeometryMatrix&) = default;
    GeometryMatrix& operator=(const GeometryMatrix&);
    GeometryMatrix& operator=(GeometryMatrix&&);

    // LU factorisation with partial pivoting (pivot rows 1-based): 0, or the step
    // that met a zero pivot.
    static int dge_fa(int n, double a[], int pivot[]);
    static void dge_sl(int n, const double a_lu[], const int pivot[], double b[], int job);
    static double dge_det(int n, const double a_lu[], const int pivot[]);

    // Gauss-Jordan on the augmented n x (n + rhs_num) matrix; the solutions replace
    // the right-hand sides. 0, or the 1-based step that met a zero pivot.
    static int dmat_solve(int n, int rhs_num, double a[]);
    static double* dmat_solve_2d(const double a[4], const double b[2], double* det);

    static double dmat_det_2d(const double a[4]);
    static double dmat_det_3d(const double a[9]);
    static double dmat_det_4d(const double a[16]);
    static double dmat_det_5d(const double a[25]);
    static double* dmat_inverse_2d(const double a[4]);
    static bool dmat_inverse_2d(const double a[4], double b[4]);
    static double* dmat_inverse_3d(const double a[9]);
    static double* dmat_mv(int m, int n, const double a[], const double x[]);
    static void dmat_copy(int m, int n, const double a[], double b[]);
    static double* basis_map_3d(const double u[9], const double v[9]);
    static double simplex_unit_volume_nd(int n);
    static double simplex_volume_nd(int n, const double a[]);

    // Random matrices from the caller's seed, drawn column after column.
    static double* dmat_uniform(int m, int n, double a, double b, int* seed);
    static double* dmat_uniform_01(int m, int n, int* seed);
};
