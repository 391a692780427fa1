#pragma once

// A straight segment from head to tail with its unit direction and length.
class BMSegment {
public:
    BMSegment();
    BMSegment(const double head[3], const double tail[3]);

    void set(const double head[3], const double tail[3]);
    void clear();
    const double* getHead() const { return head; }
    const double* getTail() const { return tail; }
    const double* getDirection() const { return direction; }
    void getCenter(double out[3]) const;
    // The tail pushed outward by d along the segment.
    void getExtend(double out[3], double d) const;
    double length() const { return segmentLength; }
    void reverse();
    static double distance(const double a[3], const double b[3]);
    double distance(const BMSegment& other) const;
    // A point closer than tolerance to the line, strictly inside the segment away from
    // both ends.
    bool intersect(const double point[3], double tolerance) const;
    // The crossing of two segments, strictly inside both; t and s come back normalised
    // by the two lengths.
    bool intersect(const BMSegment& other, double tolerance, double out[3], double* t,
                   double* s) const;

    // Solves p1 + t d1 = p2 + s d2 on the axes i and j; false when a divisor is not
    // usable (outside [1e-10, 1e10] in magnitude).
    static bool solveIntersect(const double p1[3], const double d1[3], const double p2[3],
                               const double d2[3], int i, int j, double* t, double* s);
    // Tries the axis pairs (0, 1), (0, 2), (1, 2) in turn.
    static bool solveIntersect(const double p1[3], const double d1[3], const double p2[3],
                               const double d2[3], double* t, double* s);

private:
    double distanceLine(const double point[3]) const;
    static void computeUnitVector(const double a[3], const double b[3], double out[3]);
    static void pointVector(const double p[3], const double d[3], double t, double out[3]);

    double head[3];
    double tail[3];
    double direction[3];
    double segmentLength;
};
