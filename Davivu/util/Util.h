#pragma once

#include <vector>

// Static helpers of the kernel. Directions follow the field geologist: x east,
// y north, z up; azimuths in degrees clockwise from north in [0, 360); dips in
// degrees from the horizontal, positive upward. Plan rotations work in radians,
// counter-clockwise.
class Util {
public:
    // Direction and rotation helpers.
    static double bearing(double x1, double y1, double x2, double y2);
    static void getDirection(double x1, double y1, double z1, double x2, double y2, double z2,
                             double* azimuth, double* dip);
    // Turns the azimuth by 90 degrees (not brought back into [0, 360)); the dip is
    // left as it is.
    static void getPerpendicularDirection(double* dip, double* azimuth);
    static void getVectorFromAzDip(double azimuth, double dip, double* x, double* y, double* z);
    // A vector orthogonal to the input, not normalised; zero only for a zero input.
    static void getArbitraryOrthogonalVector(double x, double y, double z, double* ox, double* oy,
                                             double* oz);
    // The plan map x' = m0 x + m2 y + m4, y' = m1 x + m3 y + m5 of the
    // counter-clockwise rotation by angle (radians) about (cx, cy).
    static void computeRotationMatrix(double angle, double cx, double cy, double m[6]);
    static void applyRotationMatrix(double* x, double* y, const double m[6]);
    // count points x1, y1, x2, y2, ... on the circle, at k * 360 / count + 1 degrees
    // from +x, k = 1 .. count.
    static void circle(double cx, double cy, double radius, int count, std::vector<double>& list);
};
