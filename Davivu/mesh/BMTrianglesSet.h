#pragma once
#include "mesh/BMTriangle.h"

#include <cstddef>
#include <vector>

// A plain list of triangles with the union of their ranges widened by 1.0, crossed by
// lines without an index.
class BMTrianglesSet {
public:
    BMTrianglesSet();

    void clear();
    void addTriangle(const BMTriangle& triangle);
    size_t size() const { return triangles.size(); }
    // Signed distances from p along the unit direction d of the crossings that lie in
    // [lowest, highest], sorted; a line passing within tolerance of an edge counts.
    void crossV(const double p[3], const double d[3], std::vector<double>* distances, double lowest,
                double highest, double tolerance) const;
    // crossV from a towards b over [0, |b - a|]; returns |b - a|.
    double crossS(const double a[3], const double b[3], std::vector<double>* distances,
                  double tolerance) const;

private:
    void findK(const double p[3], const double d[3], double* tMin, double* tMax) const;

    std::vector<BMTriangle> triangles;
    double boxMin[3];
    double boxMax[3];
};
