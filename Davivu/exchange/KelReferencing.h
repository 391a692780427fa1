#pragma once
#include "objects/KelPoint2D.h"

#include <memory>
#include <vector>

// The affine map of one triangle of source positions: (u, v, 1) = matrix · (x, y, 1).
class triangleMap {
public:
    triangleMap(KelPoint2D a, KelPoint2D b, KelPoint2D c, double* const rows[3]);

    // Boundary included.
    bool pointIsInsideTriangle(double x, double y) const;
    // Distance to the nearest of the three edges.
    double edgeDistance(double x, double y) const;
    void map(double x, double y, double* u, double* v) const;

private:
    KelPoint2D vertices[3];
    double matrix[3][3];
};

// Piecewise-affine mapping by control points (source (x, y) -> target (u, v)) over the
// Delaunay triangulation of the sources; a point outside every triangle goes through the
// nearest one. Each control point maps exactly onto its target.
class KelReferencing {
public:
    KelReferencing() = default;
    KelReferencing(const KelReferencing& other);
    KelReferencing& operator=(const KelReferencing& other);
    ~KelReferencing() = default;

    void addPoint(double u, double v, double x, double y);
    // Leaves u and v as they were when no triangle can be used (fewer than three
    // control points not on one line, or the point 99999999 or more away).
    void mapPoint(double x, double y, double* u, double* v);

private:
    long findIndexTriangle(double x, double y) const;
    void computeMapping();

    std::vector<KelPoint2D> targetPoints;
    std::vector<KelPoint2D> sourcePoints;
    std::vector<std::unique_ptr<triangleMap>> triangleMaps;
    bool mappingReady = false;
};
