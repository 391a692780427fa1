#include "exchange/KelReferencing.h"

#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "geometry/Matrix.h"
#include "polygons/KelTriangulate.h"

triangleMap::triangleMap(KelPoint2D a, KelPoint2D b, KelPoint2D c, double* const rows[3])
    : vertices{a, b, c}
{
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            matrix[r][k] = rows[r][k];
}

bool triangleMap::pointIsInsideTriangle(double x, double y) const
{
    const double t[6] = {vertices[0].getX(), vertices[0].getY(), vertices[1].getX(),
                         vertices[1].getY(), vertices[2].getX(), vertices[2].getY()};
    const double p[2] = {x, y};
    return GeometryShapes::triangle_contains_point_2d_2(t, p);
}

double triangleMap::edgeDistance(double x, double y) const
{
    const double p[2] = {x, y};
    double best = 0;
    // Edges: corner 3 to 1, 2 to 3, 1 to 2.
    const int ends[3][2] = {{2, 0}, {1, 2}, {0, 1}};
    for (int e = 0; e < 3; ++e) {
        const double a[2] = {vertices[ends[e][0]].getX(), vertices[ends[e][0]].getY()};
        const double b[2] = {vertices[ends[e][1]].getX(), vertices[ends[e][1]].getY()};
        const double d = GeometryEuclidean::segment_point_dist_2d(a, b, p);
        if (e == 0 || d < best)
            best = d;
    }
    return best;
}

void triangleMap::map(double x, double y, double* u, double* v) const
{
    *u = matrix[0][0] * x + matrix[0][1] * y + matrix[0][2];
    *v = matrix[1][0] * x + matrix[1][1] * y + matrix[1][2];
}

KelReferencing::KelReferencing(const KelReferencing& other)
    : targetPoints(other.targetPoints), sourcePoints(other.sourcePoints)
{
}

KelReferencing& KelReferencing::operator=(const KelReferencing& other)
{
    if (this != &other) {
        targetPoints = other.targetPoints;
        sourcePoints = other.sourcePoints;
        triangleMaps.clear();
        mappingReady = false;
    }
    return *this;
}

void KelReferencing::addPoint(double u, double v, double x, double y)
{
    targetPoints.emplace_back(u, v);
    sourcePoints.emplace_back(x, y);
    mappingReady = false;
}

void KelReferencing::mapPoint(double x, double y, double* u, double* v)
{
    if (!mappingReady)
        computeMapping();
    const long k = findIndexTriangle(x, y);
    if (k >= 0)
        triangleMaps[static_cast<size_t>(k)]->map(x, y, u, v);
}

void KelReferencing::computeMapping()
{
    triangleMaps.clear();
    std::vector<double> flat;
    for (const KelPoint2D& p : sourcePoints)
        flat.insert(flat.end(), {p.getX(), p.getY()});
    std::vector<int32_t> triangles;
    if (sourcePoints.size() >= 3)
        KelTriangulate().GenerateTrianglesA(flat, {}, &triangles, "");
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const size_t i[3] = {static_cast<size_t>(triangles[t]), static_cast<size_t>(triangles[t + 1]),
                             static_cast<size_t>(triangles[t + 2])};
        double a[3][3], b[3][3], inv[3][3] = {}, m[3][3] = {};
        for (int j = 0; j < 3; ++j) {
            a[0][j] = targetPoints[i[j]].getX();
            a[1][j] = targetPoints[i[j]].getY();
            a[2][j] = 1;
            b[0][j] = sourcePoints[i[j]].getX();
            b[1][j] = sourcePoints[i[j]].getY();
            b[2][j] = 1;
        }
        // A triangle of collinear sources has no map.
        const double area = (b[0][1] - b[0][0]) * (b[1][2] - b[1][0]) - (b[0][2] - b[0][0]) * (b[1][1] - b[1][0]);
        if (area == 0)
            continue;
        double* aRows[3] = {a[0], a[1], a[2]};
        double* bRows[3] = {b[0], b[1], b[2]};
        double* invRows[3] = {inv[0], inv[1], inv[2]};
        double* mRows[3] = {m[0], m[1], m[2]};
        Matrix::matrixInverse(bRows, invRows);
        Matrix::matrixMultiply(aRows, invRows, mRows);
        triangleMaps.push_back(std::make_unique<triangleMap>(sourcePoints[i[0]], sourcePoints[i[1]],
                                                             sourcePoints[i[2]], mRows));
    }
    mappingReady = true;
}

long KelReferencing::findIndexTriangle(double x, double y) const
{
    if (triangleMaps.empty())
        return -1;
    for (size_t k = 0; k < triangleMaps.size(); ++k)
        if (triangleMaps[k]->pointIsInsideTriangle(x, y))
            return static_cast<long>(k);
    double best = 99999999.0;
    long answer = -1;
    for (size_t k = 0; k < triangleMaps.size(); ++k) {
        const double d = triangleMaps[k]->edgeDistance(x, y);
        if (d < best) {
            best = d;
            answer = static_cast<long>(k);
        }
    }
    return answer;
}
