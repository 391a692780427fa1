#pragma once

#include <array>
#include <vector>

// Principal-axes fit of a plane through 3D points. A plane is (a, b, c, d) for
// a x + b y + c z + d = 0; the fit yields a unit normal. 3 x 3 matrices are nine
// doubles in row order. Used inside the kernel library only.

using FitPoint = std::array<double, 3>;         // x, y, z
using WeightedFitPoint = std::array<double, 4>; // x, y, z, weight

// The plane through points of weight 1; always true.
bool bestFitPlane(double plane[4], const std::vector<FitPoint>& points, double* meanDistance);

// The normal is the eigenvector of the smallest eigenvalue of the weighted scatter
// matrix; axis1 and axis2 are the other eigenvectors scaled by their eigenvalues
// (middle, largest). The mean distance is unweighted. Always true.
bool bestFitPlaneWeighted(double plane[4], const std::vector<WeightedFitPoint>& points,
                          double axis1[3], double axis2[3], double* smallestEigenvalue,
                          double* meanDistance);

// The scatter matrix about the centroid with its axes ordered by ascending
// diagonal; perm[r] is the original axis at position r. True when the first
// exchange took place.
bool sortedScatterMatrix(const std::vector<WeightedFitPoint>& points, const double centroid[3],
                         double matrix[9], int perm[3]);

// Householder reduction of a symmetric 3 x 3 matrix to tridiagonal form (diagonal
// d, off-diagonal e[1], e[2]); a receives the orthogonal transformation.
void reduceToTridiagonal(double a[9], double d[3], double e[3]);

// QL with implicit shifts: d receives the eigenvalues, the columns of z the
// eigenvectors; e is destroyed.
void solveTridiagonalQL(double d[3], double e[3], double z[9]);

void planeFromPointNormal(double plane[4], const double p[3], const double n[3]);
double distanceToPlane(const double plane[4], const double p[3]);
