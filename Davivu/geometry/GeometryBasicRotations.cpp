// Rotations, quaternions and 4 x 4 transformation matrices.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <cmath>
#include <cstring>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {

// The rotation matrix by angle t about u, by columns; u enters unnormalised.
void axisMatrix(const double u[3], double t, double r[9])
{
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double v1 = u[0];
    const double v2 = u[1];
    const double v3 = u[2];
    r[0] = (1.0 - v1 * v1) * c + v1 * v1;
    r[1] = v2 * v1 * (1.0 - c) + v3 * s;
    r[2] = v3 * v1 * (1.0 - c) - v2 * s;
    r[3] = v1 * v2 * (1.0 - c) - v3 * s;
    r[4] = (1.0 - v2 * v2) * c + v2 * v2;
    r[5] = v3 * v2 * (1.0 - c) + v1 * s;
    r[6] = v1 * v3 * (1.0 - c) + v2 * s;
    r[7] = v2 * v3 * (1.0 - c) - v1 * s;
    r[8] = (1.0 - v3 * v3) * c + v3 * v3;
}

// The 4 x 4 matrix whose linear part is the 3 x 3 matrix r (both by columns).
void embed(const double r[9], double m[16])
{
    GeometryBasic::tmat_init(m);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            m[i + 4 * j] = r[i + 3 * j];
}

// Skew part of a rotation matrix and the angle of its trace.
void skewAndAngle(const double a[9], double d[3], double* angle)
{
    d[0] = a[2 + 3 * 1] - a[1 + 3 * 2];
    d[1] = a[0 + 3 * 2] - a[2 + 3 * 0];
    d[2] = a[1 + 3 * 0] - a[0 + 3 * 1];
    *angle = GeometryBasic::arc_cosine((a[0] + a[4] + a[8] - 1.0) / 2.0);
}

} // namespace

void GeometryBasic::vector_rotate_2d(const double v[2], double angle, double w[2])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double x = v[0];
    const double y = v[1];
    w[0] = c * x - s * y;
    w[1] = s * x + c * y;
}

void GeometryBasic::vector_rotate_base_2d(const double p1[2], const double pb[2], double angle,
                                          double p2[2])
{
    const double d[2] = {p1[0] - pb[0], p1[1] - pb[1]};
    double r[2];
    vector_rotate_2d(d, angle, r);
    p2[0] = pb[0] + r[0];
    p2[1] = pb[1] + r[1];
}

void GeometryBasic::vector_rotate_3d(const double v[3], const double axis[3], double angle,
                                     double w[3])
{
    if (dvec_length(3, axis) == 0.0) {
        dvec_copy(3, v, w);
        return;
    }
    rotation_axis_vector_3d(axis, angle, v, w);
}

void GeometryBasic::rotation_axis_vector_3d(const double axis[3], double angle, const double v[3],
                                            double w[3])
{
    const double axisLength = dvec_length(3, axis);
    if (axisLength == 0.0) {
        dvec_zero(3, w);
        return;
    }
    double u[3];
    dvec_mult(3, 1.0 / axisLength, axis, u);
    const double dot = dvec_dot(3, v, u);
    double parallel[3];
    dvec_mult(3, dot, u, parallel);
    double normal[3];
    dvec_sub(3, v, parallel, normal);
    const double l = dvec_length(3, normal);
    if (l == 0.0) {
        dvec_copy(3, parallel, w);
        return;
    }
    double n[3];
    dvec_mult(3, 1.0 / l, normal, n);
    double m[3];
    dvec_cross_3d(u, n, m);
    dvec_unit_nd(3, m);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (int i = 0; i < 3; ++i)
        w[i] = parallel[i] + l * (c * n[i] + s * m[i]);
}

void GeometryBasic::rotation_mat_vector_3d(const double a[9], const double v[3], double w[3])
{
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = a[i] * v[0] + a[i + 3] * v[1] + a[i + 6] * v[2];
    dvec_copy(3, r, w);
}

void GeometryBasic::rotation_quat_vector_3d(const double q[4], const double v[3], double w[3])
{
    const double x = v[0];
    const double y = v[1];
    const double z = v[2];
    w[0] = (2.0 * (q[0] * q[0] + q[1] * q[1]) - 1.0) * x + 2.0 * (q[1] * q[2] - q[0] * q[3]) * y +
           2.0 * (q[1] * q[3] + q[0] * q[2]) * z;
    w[1] = 2.0 * (q[0] * q[3] + q[1] * q[2]) * x + (2.0 * (q[0] * q[0] + q[2] * q[2]) - 1.0) * y +
           2.0 * (q[2] * q[3] - q[0] * q[1]) * z;
    w[2] = 2.0 * (q[1] * q[3] - q[0] * q[2]) * x + 2.0 * (q[0] * q[1] + q[2] * q[3]) * y +
           (2.0 * (q[0] * q[0] + q[3] * q[3]) - 1.0) * z;
}

void GeometryBasic::rotation_axis2mat_3d(const double axis[3], double angle, double a[9])
{
    const double length = dvec_length(3, axis);
    if (length == 0.0)
        return;
    double u[3];
    dvec_mult(3, 1.0 / length, axis, u);
    axisMatrix(u, angle, a);
}

void GeometryBasic::rotation_axis2quat_3d(const double axis[3], double angle, double q[4])
{
    const double length = dvec_length(3, axis);
    if (length == 0.0)
        fatalReport("ROTATION_AXIS2QUAT_3D") << "  The axis vector is null.\n";
    const double s = std::sin(angle / 2.0);
    q[0] = std::cos(angle / 2.0);
    q[1] = s * axis[0] / length;
    q[2] = s * axis[1] / length;
    q[3] = s * axis[2] / length;
}

void GeometryBasic::rotation_mat2axis_3d(const double a[9], double axis[3], double* angle)
{
    double d[3];
    skewAndAngle(a, d, angle);
    const double dn = dvec_length(3, d);
    if (dn == 0.0)
        fatalReport("ROTATION_MAT2AXIS_3D") << "  A is not a rotation matrix,\n"
                                            << "  or there are multiple axes of rotation.\n";
    axis[0] = d[0] / dn;
    axis[1] = d[1] / dn;
    axis[2] = d[2] / dn;
}

void GeometryBasic::rotation_mat2quat_3d(const double a[9], double q[4])
{
    double d[3];
    double angle;
    skewAndAngle(a, d, &angle);
    const double dn = dvec_length(3, d);
    if (dn == 0.0)
        fatalReport("ROTATION_MAT2QUAT_3D") << "  A is not a rotation matrix,\n"
                                            << "  or there are multiple axes of rotation.\n";
    q[0] = std::cos(angle / 2.0);
    const double s = std::sqrt(1.0 - q[0] * q[0]);
    q[1] = d[0] * s / dn;
    q[2] = d[1] * s / dn;
    q[3] = d[2] * s / dn;
}

void GeometryBasic::rotation_quat2axis_3d(const double q[4], double axis[3], double* angle)
{
    const double sn = std::sqrt(q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    *angle = 2.0 * std::atan2(sn, q[0]);
    if (sn == 0.0) {
        axis[0] = 1.0;
        axis[1] = 0.0;
        axis[2] = 0.0;
    } else {
        axis[0] = q[1] / sn;
        axis[1] = q[2] / sn;
        axis[2] = q[3] / sn;
    }
}

void GeometryBasic::rotation_quat2mat_3d(const double q[4], double a[9])
{
    double axis[3];
    double angle;
    rotation_quat2axis_3d(q, axis, &angle);
    axisMatrix(axis, angle, a);
}

double* GeometryBasic::quat_conj(const double q[4])
{
    double* r = new double[4];
    r[0] = q[0];
    r[1] = -q[1];
    r[2] = -q[2];
    r[3] = -q[3];
    return r;
}

double* GeometryBasic::quat_inv(const double q[4])
{
    const double norm2 = q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3];
    double* r = new double[4];
    r[0] = q[0] / norm2;
    r[1] = -q[1] / norm2;
    r[2] = -q[2] / norm2;
    r[3] = -q[3] / norm2;
    return r;
}

double* GeometryBasic::quat_mul(const double p[4], const double q[4])
{
    double* r = new double[4];
    r[0] = p[0] * q[0] - p[1] * q[1] - p[2] * q[2] - p[3] * q[3];
    r[1] = p[0] * q[1] + p[1] * q[0] + p[2] * q[3] - p[3] * q[2];
    r[2] = p[0] * q[2] - p[1] * q[3] + p[2] * q[0] + p[3] * q[1];
    r[3] = p[0] * q[3] + p[1] * q[2] - p[2] * q[1] + p[3] * q[0];
    return r;
}

double GeometryBasic::quat_norm(const double q[4]) { return dvec_length(4, q); }

void GeometryBasic::tmat_init(double a[16])
{
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            a[i + 4 * j] = i == j ? 1.0 : 0.0;
}

void GeometryBasic::tmat_mxm(const double a[16], const double b[16], double c[16])
{
    double d[16];
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a[i + 4 * k] * b[k + 4 * j];
            d[i + 4 * j] = sum;
        }
    }
    std::memcpy(c, d, sizeof d);
}

void GeometryBasic::tmat_mxp(const double a[16], const double x[3], double y[3])
{
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = a[i] * x[0] + a[i + 4] * x[1] + a[i + 8] * x[2] + a[i + 12];
    dvec_copy(3, r, y);
}

void GeometryBasic::tmat_mxv(const double a[16], const double x[3], double y[3])
{
    double r[3];
    for (int i = 0; i < 3; ++i)
        r[i] = a[i] * x[0] + a[i + 4] * x[1] + a[i + 8] * x[2];
    dvec_copy(3, r, y);
}

void GeometryBasic::tmat_mxp2(const double a[16], const double x[], double y[], int n)
{
    for (int k = 0; k < n; ++k)
        tmat_mxp(a, x + 3 * k, y + 3 * k);
}

void GeometryBasic::tmat_rot_axis(const double a[16], double b[16], double angle, char axis)
{
    const double t = angle / 180.0 * pi;
    const double c = std::cos(t);
    const double s = std::sin(t);
    double m[16];
    tmat_init(m);
    // Entries (row, column) stored at row + 4 column.
    switch (axis) {
    case 'X':
    case 'x':
        m[1 + 4 * 1] = c;
        m[1 + 4 * 2] = -s;
        m[2 + 4 * 1] = s;
        m[2 + 4 * 2] = c;
        break;
    case 'Y':
    case 'y':
        m[0 + 4 * 0] = c;
        m[0 + 4 * 2] = s;
        m[2 + 4 * 0] = -s;
        m[2 + 4 * 2] = c;
        break;
    case 'Z':
    case 'z':
        m[0 + 4 * 0] = c;
        m[0 + 4 * 1] = -s;
        m[1 + 4 * 0] = s;
        m[1 + 4 * 1] = c;
        break;
    default:
        fatalReport("TMAT_ROT_AXIS") << "  Illegal rotation axis: " << axis << "\n"
                                     << "  Legal choices are 'X', 'Y', or 'Z'.\n";
        return;
    }
    tmat_mxm(m, a, b);
}

void GeometryBasic::tmat_rot_vector(const double a[16], double b[16], double angle,
                                    const double v[3])
{
    if (v[0] * v[0] + v[1] * v[1] + v[2] * v[2] == 0.0)
        return;
    double r[9];
    axisMatrix(v, angle / 180.0 * pi, r);
    double m[16];
    embed(r, m);
    tmat_mxm(m, a, b);
}

void GeometryBasic::tmat_scale(const double a[16], double b[16], const double s[3])
{
    double m[16];
    tmat_init(m);
    m[0] = s[0];
    m[5] = s[1];
    m[10] = s[2];
    tmat_mxm(m, a, b);
}

void GeometryBasic::tmat_shear(const double a[16], double b[16], const char* axis, double s)
{
    const char* code = axis != nullptr ? axis : "";
    int row = -1;
    int col = -1;
    if (std::strlen(code) == 2) {
        const char c0 = code[0];
        const char c1 = code[1];
        const bool upper = c0 >= 'X' && c0 <= 'Z' && c1 >= 'X' && c1 <= 'Z';
        const bool lower = c0 >= 'x' && c0 <= 'z' && c1 >= 'x' && c1 <= 'z';
        if ((upper || lower) && c0 != c1) {
            const char base = upper ? 'X' : 'x';
            row = c0 - base;
            col = c1 - base;
        }
    }
    if (row < 0) {
        fatalReport("TMAT_SHEAR") << "  Illegal shear axis: " << code << "\n"
                                  << "  Legal choices are XY, XZ, YX, YZ, ZX, or ZY.\n";
        return;
    }
    double m[16];
    tmat_init(m);
    m[row + 4 * col] = s;
    tmat_mxm(m, a, b);
}

void GeometryBasic::tmat_trans(const double a[16], double b[16], const double v[3])
{
    if (b != a)
        std::memcpy(b, a, 16 * sizeof(double));
    b[12] += v[0];
    b[13] += v[1];
    b[14] += v[2];
}
