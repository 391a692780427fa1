// Vertex and face tables of regular solids; area, volume, centroid and containment of
// polyhedra given by such tables.
#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"
#include "geometry/GeometryShapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using kel::geometry::pi;

namespace {

// A solid's stored tables: points x, y, z; face orders; face rows of orderMax entries,
// 1-based, padded with -1.
struct SolidTable {
    int points;
    int faces;
    int orderMax;
    const double* coord;
    const int* order;
    const int* rows;
};

// Copies as much as the caller's counts ask for, and never more than the tables hold.
void copySolid(const SolidTable& t, int point_num, int face_num, int face_order_max,
               double point_coord[], int face_order[], int face_point[])
{
    const int points = std::clamp(point_num, 0, t.points);
    const int faces = std::clamp(face_num, 0, t.faces);
    std::copy(t.coord, t.coord + 3 * points, point_coord);
    std::copy(t.order, t.order + faces, face_order);
    const long long wanted = static_cast<long long>(std::max(face_num, 0)) * std::max(face_order_max, 0);
    const long long held = static_cast<long long>(t.faces) * t.orderMax;
    std::copy(t.rows, t.rows + std::min(wanted, held), face_point);
}

void solidSizes(const SolidTable& t, int* point_num, int* face_num, int* face_order_max)
{
    *point_num = t.points;
    *face_num = t.faces;
    *face_order_max = t.orderMax;
}

const double kTetraCoord[] = {0.942809, 0.0, -0.333333, -0.471405, 0.816497, -0.333333,
                              -0.471405, -0.816497, -0.333333, 0.0, 0.0, 1.0};
const int kTetraOrder[] = {3, 3, 3, 3};
const int kTetraRows[] = {1, 3, 2, 1, 2, 4, 1, 4, 3, 2, 3, 4};
const SolidTable kTetrahedron{4, 4, 3, kTetraCoord, kTetraOrder, kTetraRows};

const int kCubeOrder[] = {4, 4, 4, 4, 4, 4};
const int kCubeRows[] = {1, 4, 3, 2, 1, 2, 6, 5, 2, 3, 7, 6, 3, 4, 8, 7, 1, 5, 8, 4, 5, 6, 7, 8};

const SolidTable& cubeTable()
{
    static const std::array<double, 24> coord = [] {
        const double a = std::sqrt(1.0 / 3.0);
        return std::array<double, 24>{-a, -a, -a, a, -a, -a, a, a, -a, -a, a, -a,
                                      -a, -a, a,  a, -a, a,  a, a, a,  -a, a, a};
    }();
    static const SolidTable table{8, 6, 4, coord.data(), kCubeOrder, kCubeRows};
    return table;
}

const double kOctaCoord[] = {0, 0, -1, 0, -1, 0, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, 0, 1};
const int kOctaOrder[] = {3, 3, 3, 3, 3, 3, 3, 3};
const int kOctaRows[] = {1, 3, 2, 1, 4, 3, 1, 5, 4, 1, 2, 5, 2, 3, 6, 3, 4, 6, 4, 5, 6, 5, 2, 6};
const SolidTable kOctahedron{6, 8, 3, kOctaCoord, kOctaOrder, kOctaRows};

const int kDodecOrder[] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
const int kDodecRows[] = {2, 9,  1, 13, 14, 5, 10, 6,  16, 15, 3, 11, 4,  14, 13,
                          8, 12, 7, 15, 16, 3, 13, 1,  17, 18, 2, 14, 4,  20, 19,
                          5, 15, 7, 18, 17, 8, 16, 6,  19, 20, 5, 17, 1,  9,  10,
                          3, 18, 7, 12, 11, 2, 19, 6,  10, 9,  8, 20, 4,  11, 12};

const SolidTable& dodecTable()
{
    static const std::array<double, 60> coord = [] {
        const double phi = 0.5 * (1.0 + std::sqrt(5.0));
        const double a = 1.0 / std::sqrt(3.0);
        const double b = phi / std::sqrt(3.0);
        const double c = (phi - 1.0) / std::sqrt(3.0);
        return std::array<double, 60>{a,  a,  a,  a,  a,  -a, a,  -a, a,  a,  -a, -a,
                                      -a, a,  a,  -a, a,  -a, -a, -a, a,  -a, -a, -a,
                                      c,  b,  0,  -c, b,  0,  c,  -b, 0,  -c, -b, 0,
                                      b,  0,  c,  b,  0,  -c, -b, 0,  c,  -b, 0,  -c,
                                      0,  c,  b,  0,  -c, b,  0,  c,  -b, 0,  -c, -b};
    }();
    static const SolidTable table{20, 12, 5, coord.data(), kDodecOrder, kDodecRows};
    return table;
}

const int kIcosOrder[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
const int kIcosRows[] = {1, 9,  5,  1, 6,  11, 3, 5,  10, 3,  12, 6,  2,  7,  9,
                         2, 11, 8,  4, 10, 7,  4, 8,  12, 1,  11, 9,  2,  9,  11,
                         3, 10, 12, 4, 12, 10, 5, 3,  1,  6,  1,  3,  7,  2,  4,
                         8, 4,  2,  9, 7,  5,  10, 5, 7,  11, 6,  8,  12, 8,  6};

const SolidTable& icosTable()
{
    static const std::array<double, 36> coord = [] {
        const double phi = 0.5 * (1.0 + std::sqrt(5.0));
        const double b = 1.0 / std::sqrt(1.0 + phi * phi);
        const double a = phi * b;
        return std::array<double, 36>{a, b,  0,  -a, b,  0,  a, -b, 0, -a, -b, 0,
                                      b, 0,  a,  b,  0,  -a, -b, 0, a, -b, 0,  -a,
                                      0, a,  b,  0,  -a, b,  0, a, -b, 0,  -a, -b};
    }();
    static const SolidTable table{12, 20, 3, coord.data(), kIcosOrder, kIcosRows};
    return table;
}

const double kTruncOctaCoord[] = {
    -1.5, -0.5, 0, -1.5, 0.5, 0, -1, -1, -0.70710677, -1, -1, 0.70710677, -1, 1, -0.70710677,
    -1, 1, 0.70710677, -0.5, -1.5, 0, -0.5, -0.5, -1.4142135, -0.5, -0.5, 1.4142135,
    -0.5, 0.5, -1.4142135, -0.5, 0.5, 1.4142135, -0.5, 1.5, 0, 0.5, -1.5, 0,
    0.5, -0.5, -1.4142135, 0.5, -0.5, 1.4142135, 0.5, 0.5, -1.4142135, 0.5, 0.5, 1.4142135,
    0.5, 1.5, 0, 1, -1, -0.70710677, 1, -1, 0.70710677, 1, 1, -0.70710677, 1, 1, 0.70710677,
    1.5, -0.5, 0, 1.5, 0.5, 0};
const int kTruncOctaOrder[] = {4, 4, 4, 4, 4, 4, 6, 6, 6, 6, 6, 6, 6, 6};
const int kTruncOctaRows[] = {
    17, 11, 9,  15, -1, -1, 14, 8,  10, 16, -1, -1, 22, 24, 21, 18, -1, -1,
    12, 5,  2,  6,  -1, -1, 13, 19, 23, 20, -1, -1, 4,  1,  3,  7,  -1, -1,
    19, 13, 7,  3,  8,  14, 15, 9,  4,  7,  13, 20, 16, 10, 5,  12, 18, 21,
    22, 18, 12, 6,  11, 17, 20, 23, 24, 22, 17, 15, 14, 16, 21, 24, 23, 19,
    9,  11, 6,  2,  1,  4,  3,  1,  2,  5,  10, 8};
const SolidTable kTruncatedOctahedron{24, 14, 6, kTruncOctaCoord, kTruncOctaOrder, kTruncOctaRows};

// A truncated icosahedron of circumradius 1.021, points by increasing x, the two on the
// z axis as points 30 and 31.
const double kSoccerCoord[][3] = {
    {-1.00714, 0.153552, 0.067258}, {-0.960284, 0.0848813, -0.33629}, {-0.95172, -0.153552,
    0.33629}, {-0.860021, 0.529326, 0.150394}, {-0.858, -0.290893, -0.470806}, {-0.849436,
    -0.529326, 0.201774}, {-0.802576, -0.597996, -0.201774}, {-0.7842, 0.418215, -0.502561},
    {-0.749174, -0.0848813, 0.688458}, {-0.722234, 0.692897, -0.201774}, {-0.657475, 0.597996,
    0.502561}, {-0.602051, 0.290893, 0.771593}, {-0.583675, -0.692897, 0.470806}, {-0.579632,
    -0.333333, -0.771593}, {-0.52171, -0.418215, 0.771593}, {-0.505832, 0.375774, -0.803348},
    {-0.489955, -0.830237, -0.33629}, {-0.403548, 0, -0.937864}, {-0.381901, 0.925138,
    -0.201774}, {-0.352168, -0.666667, -0.688458}, {-0.317142, 0.830237, 0.502561}, {-0.271054,
    -0.925138, 0.33629}, {-0.227464, 0.333333, 0.937864}, {-0.224193, -0.993808, -0.067258},
    {-0.179355, 0.993808, 0.150394}, {-0.165499, 0.608015, -0.803348}, {-0.147123, -0.375774,
    0.937864}, {-0.103533, 0.882697, -0.502561}, {-0.0513806, 0.666667, 0.771593}, {0, 0,
    1.021}, {0, 0, -1.021}, {0.0513806, -0.666667, -0.771593}, {0.103533, -0.882697, 0.502561},
    {0.147123, 0.375774, -0.937864}, {0.165499, -0.608015, 0.803348}, {0.179355, -0.993808,
    -0.150394}, {0.224193, 0.993808, 0.067258}, {0.227464, -0.333333, -0.937864}, {0.271054,
    0.925138, -0.33629}, {0.317142, -0.830237, -0.502561}, {0.352168, 0.666667, 0.688458},
    {0.381901, -0.925138, 0.201774}, {0.403548, 0, 0.937864}, {0.489955, 0.830237, 0.33629},
    {0.505832, -0.375774, 0.803348}, {0.52171, 0.418215, -0.771593}, {0.579632, 0.333333,
    0.771593}, {0.583675, 0.692897, -0.470806}, {0.602051, -0.290893, -0.771593}, {0.657475,
    -0.597996, -0.502561}, {0.722234, -0.692897, 0.201774}, {0.749174, 0.0848813, -0.688458},
    {0.7842, -0.418215, 0.502561}, {0.802576, 0.597996, 0.201774}, {0.849436, 0.529326,
    -0.201774}, {0.858, 0.290893, 0.470806}, {0.860021, -0.529326, -0.150394}, {0.95172,
    0.153552, -0.33629}, {0.960284, -0.0848813, 0.33629}, {1.00714, -0.153552, -0.067258}};
const int kSoccerOrder[] = {6, 6, 5, 6, 5, 6, 5, 6, 6, 6, 5, 6, 5, 6, 5, 6,
                            6, 6, 5, 6, 5, 5, 6, 6, 6, 5, 6, 5, 6, 6, 5, 6};
const int kSoccerRows[][6] = {
    {30, 43, 47, 41, 29, 23}, {30, 23, 12, 9, 15, 27}, {30, 27, 35, 45, 43, -1}, {6, 3, 1, 2, 5,
    7}, {15, 9, 3, 6, 13, -1}, {57, 51, 42, 36, 40, 50}, {8, 2, 1, 4, 10, -1}, {18, 14, 5, 2, 8,
    16}, {13, 22, 33, 35, 27, 15}, {45, 35, 33, 42, 51, 53}, {36, 42, 33, 22, 24, -1}, {18, 31,
    38, 32, 20, 14}, {58, 52, 46, 48, 55, -1}, {24, 22, 13, 6, 7, 17}, {17, 7, 5, 14, 20, -1},
    {59, 56, 47, 43, 45, 53}, {58, 55, 54, 56, 59, 60}, {49, 38, 31, 34, 46, 52}, {16, 26, 34,
    31, 18, -1}, {25, 19, 10, 4, 11, 21}, {59, 53, 51, 57, 60, -1}, {40, 32, 38, 49, 50, -1},
    {48, 46, 34, 26, 28, 39}, {55, 48, 39, 37, 44, 54}, {26, 16, 8, 10, 19, 28}, {29, 21, 11,
    12, 23, -1}, {60, 57, 50, 49, 52, 58}, {54, 44, 41, 47, 56, -1}, {20, 32, 40, 36, 24, 17},
    {12, 11, 4, 1, 3, 9}, {19, 25, 37, 39, 28, -1}, {41, 44, 37, 25, 21, 29}};
const SolidTable kSoccer{60, 32, 6, &kSoccerCoord[0][0], kSoccerOrder, &kSoccerRows[0][0]};

} // namespace

void GeometryVolumes::tetrahedron_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(kTetrahedron, point_num, face_num, face_order_max);
}

void GeometryVolumes::cube_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(cubeTable(), point_num, face_num, face_order_max);
}

void GeometryVolumes::octahedron_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(kOctahedron, point_num, face_num, face_order_max);
}

void GeometryVolumes::dodec_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(dodecTable(), point_num, face_num, face_order_max);
}

void GeometryVolumes::icos_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(icosTable(), point_num, face_num, face_order_max);
}

void GeometryVolumes::truncated_octahedron_size_3d(int* point_num, int* face_num,
                                                   int* face_order_max)
{
    solidSizes(kTruncatedOctahedron, point_num, face_num, face_order_max);
}

void GeometryVolumes::soccer_size_3d(int* point_num, int* face_num, int* face_order_max)
{
    solidSizes(kSoccer, point_num, face_num, face_order_max);
}

void GeometryVolumes::tetrahedron_shape_3d(int point_num, int face_num, int face_order_max,
                                           double point_coord[], int face_order[],
                                           int face_point[])
{
    copySolid(kTetrahedron, point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

void GeometryVolumes::cube_shape_3d(int point_num, int face_num, int face_order_max,
                                    double point_coord[], int face_order[], int face_point[])
{
    copySolid(cubeTable(), point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

void GeometryVolumes::octahedron_shape_3d(int point_num, int face_num, int face_order_max,
                                          double point_coord[], int face_order[], int face_point[])
{
    copySolid(kOctahedron, point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

void GeometryVolumes::dodec_shape_3d(int point_num, int face_num, int face_order_max,
                                     double point_coord[], int face_order[], int face_point[])
{
    copySolid(dodecTable(), point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

void GeometryVolumes::icos_shape_3d(int point_num, int face_num, int face_order_max,
                                    double point_coord[], int face_order[], int face_point[])
{
    copySolid(icosTable(), point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

void GeometryVolumes::truncated_octahedron_shape_3d(int point_num, int face_num,
                                                    int face_order_max, double point_coord[],
                                                    int face_order[], int face_point[])
{
    copySolid(kTruncatedOctahedron, point_num, face_num, face_order_max, point_coord, face_order,
              face_point);
}

void GeometryVolumes::soccer_shape_3d(int point_num, int face_num, int face_order_max,
                                      double point_coord[], int face_order[], int face_point[])
{
    copySolid(kSoccer, point_num, face_num, face_order_max, point_coord, face_order, face_point);
}

namespace {

// The vertices of face f as points, or false when the face names a vertex outside the
// table (base 0 or 1).
bool faceVertices(const double coord[], int order_max, int f, const int node[], int node_num,
                  const int order[], int base, std::vector<const double*>& out)
{
    out.clear();
    const int n = std::min(order[f], order_max);
    for (int j = 0; j < n; ++j) {
        const int v = node[f * order_max + j] - base;
        if (v < 0 || (node_num > 0 && v >= node_num))
            return false;
        out.push_back(coord + 3 * v);
    }
    return true;
}

// Sum of v_j x v_j+1 around the face.
void faceNormalSum(const std::vector<const double*>& v, double n[3])
{
    n[0] = n[1] = n[2] = 0.0;
    for (size_t j = 0; j < v.size(); ++j) {
        double c[3];
        GeometryBasic::dvec_cross_3d(v[j], v[(j + 1) % v.size()], c);
        for (int k = 0; k < 3; ++k)
            n[k] += c[k];
    }
}

} // namespace

double GeometryVolumes::polyhedron_area_3d(const double coord[], int order_max, int face_num,
                                           const int node[], int node_num, const int order[])
{
    std::vector<const double*> v;
    double area = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(coord, order_max, f, node, node_num, order, 0, v))
            continue;
        double n[3];
        faceNormalSum(v, n);
        area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    }
    return area;
}

double GeometryVolumes::polyhedron_volume_3d(const double coord[], int order_max, int face_num,
                                             const int node[], int node_num, const int order[])
{
    std::vector<const double*> v;
    double volume = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(coord, order_max, f, node, node_num, order, 0, v) || v.size() < 3)
            continue;
        const double* last = v.back();
        for (size_t j = 0; j + 2 < v.size(); ++j) {
            double c[3];
            GeometryBasic::dvec_cross_3d(v[j + 1], last, c);
            volume += v[j][0] * c[0] + v[j][1] * c[1] + v[j][2] * c[2];
        }
    }
    return volume / 6.0;
}

double GeometryVolumes::polyhedron_volume_3d_2(const double coord[], int order_max, int face_num,
                                               const int node[], int node_num, const int order[])
{
    std::vector<const double*> v;
    double volume = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(coord, order_max, f, node, node_num, order, 0, v) || v.empty())
            continue;
        double n[3];
        faceNormalSum(v, n);
        volume += n[0] * v[0][0] + n[1] * v[0][1] + n[2] * v[0][2];
    }
    return volume / 6.0;
}

double* GeometryVolumes::polyhedron_centroid_3d(const double coord[], int order_max, int face_num,
                                                const int node[], int node_num, const int order[])
{
    std::vector<const double*> v;
    std::vector<double> polygon;
    double ps[3] = {0.0, 0.0, 0.0};
    double areaSum = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(coord, order_max, f, node, node_num, order, 1, v) || v.empty())
            continue;
        polygon.clear();
        for (const double* p : v)
            polygon.insert(polygon.end(), p, p + 3);
        double normal[3], centroid[3];
        const int n = static_cast<int>(v.size());
        const double area = GeometryShapes::polygon_area_3d(n, polygon.data(), normal);
        GeometryShapes::polygon_centroid_3d(n, polygon.data(), centroid);
        for (int k = 0; k < 3; ++k)
            ps[k] += area * centroid[k];
        areaSum += area;
    }
    for (int k = 0; k < 3; ++k)
        ps[k] /= areaSum;

    double weighted[3] = {0.0, 0.0, 0.0};
    double volumeSum = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(coord, order_max, f, node, node_num, order, 1, v) || v.size() < 3)
            continue;
        const double* last = v.back();
        for (size_t j = 0; j + 2 < v.size(); ++j) {
            const double* corners[4] = {v[j], v[j + 1], last, ps};
            double m[16];
            for (int c = 0; c < 4; ++c) {
                for (int k = 0; k < 3; ++k)
                    m[k + 4 * c] = corners[c][k];
                m[3 + 4 * c] = 1.0;
            }
            const double w = std::fabs(GeometryMatrix::dmat_det_4d(m)) / 6.0;
            for (int k = 0; k < 3; ++k)
                weighted[k] += w * 0.25 * (corners[0][k] + corners[1][k] + corners[2][k] + corners[3][k]);
            volumeSum += w;
        }
    }
    double* result = new double[3];
    for (int k = 0; k < 3; ++k)
        result[k] = weighted[k] / volumeSum;
    return result;
}

bool GeometryVolumes::polyhedron_contains_point_3d(int node_num, int face_num, int face_order_max,
                                                   const double v[], const int face_order[],
                                                   const int face_point[], const double p[3])
{
    if (face_num <= 0)
        return false;
    std::vector<const double*> corners;
    std::vector<double> polygon;
    double total = 0.0;
    for (int f = 0; f < face_num; ++f) {
        if (!faceVertices(v, face_order_max, f, face_point, node_num, face_order, 1, corners) ||
            corners.empty())
            continue;
        polygon.clear();
        for (const double* c : corners)
            polygon.insert(polygon.end(), c, c + 3);
        total += GeometryShapes::polygon_solid_angle_3d(static_cast<int>(corners.size()),
                                                        polygon.data(), p);
    }
    return total < -2.0 * pi || total > 2.0 * pi;
}
