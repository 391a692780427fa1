// Tetrahedron measures, spheres, quality and sampling.
#include "geometry/GeometryVolumes.h"

#include "geometry/GeometryBasic.h"
#include "geometry/GeometryMatrix.h"
#include "geometry/GeometryReport.h"

#include <algorithm>
#include <cmath>

using kel::geometry::fatalReport;

namespace {

using B = GeometryBasic;

const double* vertex(const double t[12], int i) { return t + 3 * i; }

// The 4 x 4 matrix whose columns are (Ti.x, Ti.y, Ti.z, 1); its determinant is six
// times the signed volume.
double vertexDeterminant(const double t[12])
{
    double a[16];
    for (int i = 0; i < 4; ++i) {
        for (int r = 0; r < 3; ++r)
            a[r + 4 * i] = t[3 * i + r];
        a[3 + 4 * i] = 1.0;
    }
    return GeometryMatrix::dmat_det_4d(a);
}

// |(T2 - T1) . ((T3 - T1) x (T4 - T1))| / 6.
double tripleVolume(const double t[12])
{
    double d2[3];
    double d3[3];
    double d4[3];
    double c[3];
    B::dvec_sub(3, vertex(t, 1), t, d2);
    B::dvec_sub(3, vertex(t, 2), t, d3);
    B::dvec_sub(3, vertex(t, 3), t, d4);
    B::dvec_cross_3d(d3, d4, c);
    return std::fabs(B::dvec_dot(3, d2, c)) / 6.0;
}

// Twice the area of the triangle p q r.
double doubleArea(const double p[3], const double q[3], const double r[3])
{
    double u[3];
    double v[3];
    B::dvec_sub(3, q, p, u);
    B::dvec_sub(3, r, p, v);
    double* c = B::dvec_cross_3d(u, v);
    const double l = B::dvec_length(3, c);
    delete[] c;
    return l;
}

} // namespace

double* GeometryVolumes::tetrahedron_barycentric_3d(const double t[12], const double p[3])
{
    double a[12];
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            a[i + 3 * j] = t[3 * (j + 1) + i] - t[i];
    for (int i = 0; i < 3; ++i)
        a[i + 9] = p[i] - t[i];
    if (GeometryMatrix::dmat_solve(3, 1, a) != 0) {
        fatalReport("TETRAHEDRON_BARYCENTRIC_3D")
            << "  The linear system is singular.\n"
            << "  The input data does not form a proper tetrahedron.\n";
        return nullptr;
    }
    double* c = new double[4];
    c[0] = 1.0 - a[9] - a[10] - a[11];
    c[1] = a[9];
    c[2] = a[10];
    c[3] = a[11];
    return c;
}

bool GeometryVolumes::tetrahedron_contains_point_3d(const double t[12], const double p[3])
{
    double* c = tetrahedron_barycentric_3d(t, p);
    if (c == nullptr)
        return false;
    const bool inside = 0.0 <= c[0] && 0.0 <= c[1] && 0.0 <= c[2] && 0.0 <= c[3];
    delete[] c;
    return inside;
}

double* GeometryVolumes::tetrahedron_centroid_3d(const double t[12])
{
    double* c = new double[3];
    for (int i = 0; i < 3; ++i)
        c[i] = (t[i] + t[3 + i] + t[6 + i] + t[9 + i]) / 4.0;
    return c;
}

void GeometryVolumes::tetrahedron_circumsphere_3d(const double t[12], double* r, double pc[3])
{
    // Row i: 2 (T(i+1) - T1) . (PC - T1) = |T(i+1) - T1|^2, solved for x = 2 (PC - T1).
    double a[12];
    for (int i = 0; i < 3; ++i) {
        double d[3];
        B::dvec_sub(3, vertex(t, i + 1), t, d);
        for (int j = 0; j < 3; ++j)
            a[i + 3 * j] = d[j];
        a[i + 9] = B::dvec_dot(3, d, d);
    }
    if (GeometryMatrix::dmat_solve(3, 1, a) != 0) {
        *r = -1.0;
        pc[0] = pc[1] = pc[2] = 0.0;
        return;
    }
    *r = B::dvec_length(3, a + 9) / 2.0;
    for (int i = 0; i < 3; ++i)
        pc[i] = t[i] + a[9 + i] / 2.0;
}

void GeometryVolumes::tetrahedron_insphere_3d(const double t[12], double* r, double pc[3])
{
    // l[k] is twice the area of the face opposite vertex k.
    const double l[4] = {doubleArea(vertex(t, 1), vertex(t, 2), vertex(t, 3)),
                         doubleArea(vertex(t, 0), vertex(t, 2), vertex(t, 3)),
                         doubleArea(vertex(t, 0), vertex(t, 1), vertex(t, 3)),
                         doubleArea(vertex(t, 0), vertex(t, 1), vertex(t, 2))};
    const double total = l[0] + l[1] + l[2] + l[3];
    for (int i = 0; i < 3; ++i)
        pc[i] = (l[0] * t[i] + l[1] * t[3 + i] + l[2] * t[6 + i] + l[3] * t[9 + i]) / total;
    *r = std::fabs(vertexDeterminant(t)) / total;
}

double* GeometryVolumes::tetrahedron_edge_length_3d(const double t[12])
{
    static constexpr int ends[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
    double* e = new double[6];
    for (int k = 0; k < 6; ++k)
        e[k] = B::dvec_distance(3, vertex(t, ends[k][0]), vertex(t, ends[k][1]));
    return e;
}

double GeometryVolumes::tetrahedron_volume_3d(const double t[12])
{
    return std::fabs(vertexDeterminant(t)) / 6.0;
}

double GeometryVolumes::tetrahedron_quality1_3d(const double t[12])
{
    double rIn;
    double rCirc;
    double pc[3];
    tetrahedron_insphere_3d(t, &rIn, pc);
    tetrahedron_circumsphere_3d(t, &rCirc, pc);
    return 3.0 * rIn / rCirc;
}

double GeometryVolumes::tetrahedron_quality2_3d(const double t[12])
{
    double* e = tetrahedron_edge_length_3d(t);
    const double lMax = B::dvec_max(6, e);
    delete[] e;
    double rIn;
    double pc[3];
    tetrahedron_insphere_3d(t, &rIn, pc);
    return 2.0 * std::sqrt(6.0) * rIn / lMax;
}

double GeometryVolumes::tetrahedron_quality3_3d(const double t[12])
{
    double* e = tetrahedron_edge_length_3d(t);
    const double squares = B::dvec_dot(6, e, e);
    delete[] e;
    if (squares == 0.0)
        return 0.0;
    return 12.0 * std::pow(3.0 * tripleVolume(t), 2.0 / 3.0) / squares;
}

double GeometryVolumes::tetrahedron_quality4_3d(const double t[12])
{
    double* e = tetrahedron_edge_length_3d(t);
    const double ab = e[0];
    const double ac = e[1];
    const double ad = e[2];
    const double bc = e[3];
    const double bd = e[4];
    const double cd = e[5];
    delete[] e;
    const double w = 12.0 * tripleVolume(t);
    // Q at a, b, c, d: the sine of half the solid angle at the vertex is w / sqrt(Q).
    const double q[4] = {
        (ab + ac - bc) * (ab + ac + bc) * (ab + ad + bd) * (ab + ad - bd) * (ac + ad + cd) *
            (ac + ad - cd),
        (ab + bc - ac) * (ab + bc + ac) * (ab + bd + ad) * (ab + bd - ad) * (bc + bd + cd) *
            (bc + bd - cd),
        (ac + bc - ab) * (ac + bc + ab) * (ac + cd + ad) * (ac + cd - ad) * (bc + cd + bd) *
            (bc + cd - bd),
        (ad + bd - ab) * (ad + bd + ab) * (ad + cd + ac) * (ad + cd - ac) * (bd + cd + bc) *
            (bd + cd - bc)};
    double lowest = 1.0;
    for (double qk : q) {
        if (qk <= 0.0) {
            lowest = 0.0;
            continue;
        }
        lowest = std::min(lowest, w / std::sqrt(qk));
    }
    return 1.5 * 2.449489742783178 * lowest;
}

void GeometryVolumes::tetrahedron_sample_3d(const double t[12], int* seed, double p[3])
{
    const double alpha = std::cbrt(B::d_uniform_01(seed));
    const double beta = std::sqrt(B::d_uniform_01(seed));
    const double gamma = B::d_uniform_01(seed);
    for (int i = 0; i < 3; ++i) {
        // The triangle cut at alpha, then a segment across it at beta.
        double tr[3];
        for (int k = 0; k < 3; ++k)
            tr[k] = (1.0 - alpha) * t[i] + alpha * t[3 * (k + 1) + i];
        const double p12 = (1.0 - beta) * tr[0] + beta * tr[1];
        const double p13 = (1.0 - beta) * tr[0] + beta * tr[2];
        p[i] = gamma * p12 + (1.0 - gamma) * p13;
    }
}
