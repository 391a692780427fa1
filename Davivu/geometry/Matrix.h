#pragma once

// Small dense solvers. A matrix of order n is an array of n row pointers; element
// (r, c) is a[r][c]. The caller owns all storage.
class Matrix {
public:
    Matrix() = default;
    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&);
    Matrix& operator=(Matrix&&);

    // Gaussian elimination without pivoting on the symmetric matrix whose lower
    // triangle is given; b receives the solution. 0, or the 1-based step whose pivot
    // was rejected (magnitude at most 1e-8 or at least 1e38).
    static int GaussSolve(int n, double** a, double* b);

    // Square-root-free Cholesky (L D L^T) solve of the symmetric matrix whose upper
    // triangle is given. 0 on success; 1 when the system is singular or nearly so
    // (a pivot of D is not finite, at least 1e38, or not above 1e-8 times the
    // largest element), x is then not written. On return the strict upper triangle
    // holds the unit upper factor.
    static int Symsol(int n, double** a, double* b, double* x);

    // Inverse of a 3 x 3 matrix by cofactors; inv is left untouched when singular.
    static void matrixInverse(double** m, double** inv);
    static void matrixMultiply3By1(double** m, double* v, double* out);
    static void matrixMultiply(double** a, double** b, double** c);
};
