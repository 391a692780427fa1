#pragma once
#include <vector>

class BMSegment;

// A triangle in space, held by value: three corners (edge i runs from corner i to
// corner (i + 1) mod 3), one solved flag per edge and a removal mark used by the
// mesh. Tolerances are absolute lengths in world units.
class BMTriangle {
public:
    BMTriangle();

    void setPoint(const int& index, double x, double y, double z);
    void setPoint(int index, const double p[3]);
    void getPoint(int index, double* x, double* y, double* z) const;
    void getPoint(int index, double p[3]) const;
    void setPoints(const double corners[9]);
    void setPoints(const double a[3], const double b[3], const double c[3]);
    void getPoints(double corners[9]) const;
    void getPoints(double a[3], double b[3], double c[3]) const;
    const double* data() const { return corners; }

    void setEdge(int edge, bool solved) { edges[edge] = solved; }
    bool getEdge(int edge) const { return edges[edge]; }
    bool isAllEdgesSolved() const { return edges[0] && edges[1] && edges[2]; }
    // The lowest edge not yet solved with its two ends and the opposite corner.
    bool getFirstEdge(int* edge, double a[3], double b[3], double c[3]) const;
    // The sum of the nine coordinates.
    double getHash() const;
    bool isRemoved() const { return removed; }

    void updateLimitX(double* min, double* max, double margin) const { updateLimit(0, min, max, margin); }
    void updateLimitY(double* min, double* max, double margin) const { updateLimit(1, min, max, margin); }
    void updateLimitZ(double* min, double* max, double margin) const { updateLimit(2, min, max, margin); }
    void getLimitX(double* min, double* max, double margin) const;
    void getLimitY(double* min, double* max, double margin) const;
    void getLimitZ(double* min, double* max, double margin) const;
    void updateLimit(int axis, double* min, double* max, double margin) const;

    void getNormal(double normal[3]) const;
    double getArea() const;
    void getCenter(double center[3]) const;
    double getRadius(double center[3]) const;
    double getCircumCenter(double center[3]) const;
    double getMinDist() const;
    bool isValid(double threshold) const;
    double dihedralAngle(const BMTriangle& other) const;

    double planeDistance(const double point[3]) const;
    void planeDistance(const BMTriangle& other, double* min, double* max) const;
    // Distance within the plane to the nearest edge, negative when the point projects
    // inside the triangle.
    double signedDistance(const double point[3]) const;
    double distance(const double point[3]) const;
    double distance2D(const double point[3]) const;
    double segmentPointDistance(const double a[3], const double b[3], double out[3],
                                double tolerance) const;

    void planeProject(const double point[3], double out[3]) const;
    BMTriangle planeProject(const BMTriangle& other) const;
    bool project(const double point[3], double out[3]) const;
    void get2DBasis(double origin[3], double u[3], double v[3]) const;
    static void project(const double origin[3], const double u[3], const double v[3],
                        const double point[3], double out[2]);
    bool isInsideVector(const double point[3], double tolerance) const;

    // The infinite line through p and q against the triangle: the inside flag and the
    // point where the line meets the plane.
    void containsLine(const double p[3], const double q[3], bool* inside, double point[3]) const;
    bool cross(const double p[3], const double q[3], double out[3], double tolerance) const;
    bool crossSegment(const double a[3], const double b[3], double out[3]) const;
    static bool pointsOnSameEdge(const double a[3], const double b[3], const double p[3],
                                 const double q[3], double tolerance);
    bool pointsOnSameEdge(const double p[3], const double q[3], double tolerance) const;
    bool pointsOnSameEdge(const double pq[6], double tolerance) const;
    bool isAdjacent(const BMTriangle& other, double tolerance) const;

    // Intersections and splits.
    bool intersect(const BMTriangle& other, double p[3], double q[3], bool* coplanar,
                   bool retry) const;
    bool intersect2D(const BMTriangle& other) const;
    // True when both triangles lie in one plane (within 0.001) and their interiors
    // share an area: touching along an edge or at a corner is no overlap.
    bool overlapCoplanar(const BMTriangle& other) const;
    // The axis (0, 1, 2) on which the normal n is largest: dropping it gives plane coordinates.
    static int dominantAxis(const double n[3]);
    bool intersect2D(const double p[3], const double q[3], double a[3], double b[3]) const;
    std::vector<BMTriangle> explode(const double c[3]) const;
    std::vector<BMTriangle> explode() const;
    bool split2D(const BMSegment& segment, BMSegment* out, double tolerance) const;
    void split2D(const BMTriangle& other, std::vector<BMSegment>* out, double tolerance) const;

    bool operator<(const BMTriangle& other) const;

private:
    friend class BMMesh;

    bool isAdjacentPartial(const BMTriangle& other, double tolerance) const;
    bool intersect(const BMTriangle& other, double p[3], double q[3], bool* coplanar) const;
    bool intersect2DX(const BMTriangle& other) const;
    bool intersect2DX(const BMSegment& segment) const;
    int swapFirstInCenter(BMSegment& segment, double tolerance) const;
    void translate(const double t[3]);
    // The ends of four copies of segment ab shifted by 0.01 across it: along +u, +v,
    // -v and -u, two points each.
    static void findSegmentEpsilon(const double a[3], const double b[3], double out[8][3]);
    static double euclideanDist(const double a[3], const double b[3]);
    const double* corner(int i) const { return corners + 3 * i; }

    double corners[9];
    bool edges[3];
    bool removed;
};
