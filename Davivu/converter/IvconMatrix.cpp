#include "converter/Ivcon.h"

#include "geometry/GeometryBasic.h"

#include <cmath>
#include <cstring>
#include <iostream>

// The converter keeps its matrices row by row; the geometry routines keep theirs column by
// column. The two layouts are each other's transposes in memory.
namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

void matrixToColumns(const double a[4][4], double out[16])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out[i + 4 * j] = a[i][j];
}

void matrixFromColumns(const double in[16], double b[4][4])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            b[i][j] = in[i + 4 * j];
}

// b = m a, computed into a temporary so that b may be a.
void matrixApplyLeft(const double m[4][4], const double a[4][4], double b[4][4])
{
    double mc[16];
    double ac[16];
    double bc[16];
    matrixToColumns(m, mc);
    matrixToColumns(a, ac);
    GeometryBasic::tmat_mxm(mc, ac, bc);
    matrixFromColumns(bc, b);
}

void matrixIdentity(double m[4][4])
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

} // namespace

void Ivcon::tmat_init(double a[4][4])
{
    matrixIdentity(a);
}

void Ivcon::tmat_mxm(const double a[4][4], const double b[4][4], double c[4][4])
{
    matrixApplyLeft(a, b, c);
}

void Ivcon::tmat_mxp(const double a[4][4], const double x[3], double y[3])
{
    double ac[16];
    matrixToColumns(a, ac);
    GeometryBasic::tmat_mxp(ac, x, y);
}

void Ivcon::tmat_mxp2(const double a[4][4], const double x[][3], double y[][3], int n)
{
    double ac[16];
    matrixToColumns(a, ac);
    for (int k = 0; k < n; ++k)
        GeometryBasic::tmat_mxp(ac, x[k], y[k]);
}

// Unlike the geometry routine, the converter's vector product adds the translation.
void Ivcon::tmat_mxv(const double a[4][4], const double x[3], double y[3])
{
    tmat_mxp(a, x, y);
}

void Ivcon::tmat_rot_axis(const double a[4][4], double b[4][4], double angle, char axis)
{
    const double theta = angle * kDegreesToRadians;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    double m[4][4];
    matrixIdentity(m);
    switch (axis) {
    case 'X':
    case 'x':
        m[1][1] = c;
        m[1][2] = -s;
        m[2][1] = s;
        m[2][2] = c;
        break;
    case 'Y':
    case 'y':
        m[0][0] = c;
        m[0][2] = s;
        m[2][0] = -s;
        m[2][2] = c;
        break;
    case 'Z':
    case 'z':
        m[0][0] = c;
        m[0][1] = -s;
        m[1][0] = s;
        m[1][1] = c;
        break;
    default:
        std::cout << "\nTMAT_ROT_AXIS - Fatal error!\n"
                  << "  Illegal rotation axis: " << axis << ".\n"
                  << "  Legal choices are 'X', 'Y', or 'Z'.\n";
        return;
    }
    matrixApplyLeft(m, a, b);
}

// The axis enters unnormalised, as given.
void Ivcon::tmat_rot_vector(const double a[4][4], double b[4][4], double angle, double v1, double v2,
                            double v3)
{
    if (v1 * v1 + v2 * v2 + v3 * v3 == 0.0)
        return;
    const double theta = angle * kDegreesToRadians;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const double t = 1.0 - c;
    double m[4][4];
    matrixIdentity(m);
    m[0][0] = (1.0 - v1 * v1) * c + v1 * v1;
    m[0][1] = t * v1 * v2 - s * v3;
    m[0][2] = t * v1 * v3 + s * v2;
    m[1][0] = t * v2 * v1 + s * v3;
    m[1][1] = (1.0 - v2 * v2) * c + v2 * v2;
    m[1][2] = t * v2 * v3 - s * v1;
    m[2][0] = t * v3 * v1 - s * v2;
    m[2][1] = t * v3 * v2 + s * v1;
    m[2][2] = (1.0 - v3 * v3) * c + v3 * v3;
    matrixApplyLeft(m, a, b);
}

void Ivcon::tmat_scale(const double a[4][4], double b[4][4], double sx, double sy, double sz)
{
    double ac[16];
    double bc[16];
    matrixToColumns(a, ac);
    const double s[3] = {sx, sy, sz};
    GeometryBasic::tmat_scale(ac, bc, s);
    matrixFromColumns(bc, b);
}

void Ivcon::tmat_shear(const double a[4][4], double b[4][4], const char* axis, double s)
{
    const char* code = axis ? axis : "";
    int row = -1;
    int col = -1;
    if (std::strlen(code) == 2) {
        const bool upper = code[0] >= 'X' && code[0] <= 'Z' && code[1] >= 'X' && code[1] <= 'Z';
        const bool lower = code[0] >= 'x' && code[0] <= 'z' && code[1] >= 'x' && code[1] <= 'z';
        if ((upper || lower) && code[0] != code[1]) {
            const char base = upper ? 'X' : 'x';
            row = code[0] - base;
            col = code[1] - base;
        }
    }
    if (row < 0) {
        std::cout << "\nTMAT_SHEAR - Fatal error!\n"
                  << "  Illegal shear axis: " << code << ".\n"
                  << "  Legal choices are XY, XZ, YX, YZ, ZX, or ZY.\n";
        return;
    }
    double m[4][4];
    matrixIdentity(m);
    m[row][col] = s;
    matrixApplyLeft(m, a, b);
}

void Ivcon::tmat_trans(const double a[4][4], double b[4][4], double x, double y, double z)
{
    double ac[16];
    double bc[16];
    matrixToColumns(a, ac);
    const double v[3] = {x, y, z};
    GeometryBasic::tmat_trans(ac, bc, v);
    matrixFromColumns(bc, b);
}
