#pragma once

// Plane, line and point helpers exported by plain (undecorated) names. A point is
// three doubles; a plane is (a, b, c, d) for a x + b y + c z + d = 0 with a normal
// of any length.
extern "C" {

double Distance(double x1, double y1, double z1, double x2, double y2, double z2);

// Distance from P to the line AB and the foot of the perpendicular (not clamped).
// 0: the foot lies between A and B; 1: before A; 2: beyond B.
int DistPtLine(double px, double py, double pz, double ax, double ay, double az, double bx,
               double by, double bz, double* dist, double* fx, double* fy, double* fz);

// The line where two planes meet: a unit direction and one of its points.
// 1 when they meet, 0 when they are parallel (outputs untouched).
int FindPlaneIntersection(const double plane1[4], const double plane2[4], double direction[3],
                          double point[3]);

// 1 and the crossing point when the plane cuts the segment p1-p2, else 0 (out
// untouched).
int FindPlaneLineIntersection(const double plane[4], const double p1[3], const double p2[3],
                              double out[3]);

// 1 when the points agree within tol (strictly) in every coordinate.
int Duplicate_Points(const double p[3], const double q[3], double tol);

} // extern "C"

// 2 when the segment lies in the plane (both ends copied out), 1 when the plane cuts
// it (the crossing in out1), 0 otherwise. Not exported by a plain name.
int FindPlaneSegmentIntersection(const double p1[3], const double p2[3], const double plane[4],
                                 double out1[3], double out2[3]);
