#include "objects/KelTransformation.h"

#include "geometry/GeometryBasic.h"
#include "objects/KelSection.h"

#include <cmath>
#include <string>

namespace {

using B = GeometryBasic;

// Rx, Ry or Rz by angle degrees.
void axisRotation(char axis, double angle, double m[16])
{
    B::tmat_init(m);
    B::tmat_rot_axis(m, m, angle, axis);
}

// A sum of two recorded angles brought into [0, 360].
double validAngle(double sum)
{
    if (std::fabs(sum) < 1e-6)
        sum = 0.0;
    else if (sum < 0.0)
        sum += 360.0;
    if (sum > 360.0)
        sum -= 360.0;
    return sum;
}

// The column (p, 1) through the first three rows of m.
void apply(const double m[16], double x, double y, double z, double* ox, double* oy, double* oz)
{
    const double p[3] = {x, y, z};
    double q[3];
    B::tmat_mxp(m, p, q);
    *ox = q[0];
    *oy = q[1];
    *oz = q[2];
}

} // namespace

KelTransformation::KelTransformation(bool active) { clear(active); }

KelTransformation::~KelTransformation() = default;

KelStream* KelTransformation::createInstance() const { return new KelTransformation(false); }

void KelTransformation::clear(bool active)
{
    m_isActive = active;
    B::tmat_init(m_matrix);
    B::tmat_init(m_inverse);
    m_typeOfRotation = 0;
    m_yaw = m_pitch = m_roll = m_yaw2 = 0.0;
    m_tx = m_ty = m_tz = 0.0;
    m_sx = m_sy = m_sz = 0.0;
}

void KelTransformation::append(const double a[16], const double aInverse[16])
{
    B::tmat_mxm(m_matrix, a, m_matrix);
    B::tmat_mxm(aInverse, m_inverse, m_inverse);
}

void KelTransformation::worldToNew(double* x, double* y, double* z) { worldToNew(*x, *y, *z, x, y, z); }

void KelTransformation::worldToNew(double x, double y, double z, double* nx, double* ny, double* nz)
{
    if (!m_isActive) {
        *nx = x;
        *ny = y;
        *nz = z;
        return;
    }
    apply(m_matrix, x, y, z, nx, ny, nz);
}

void KelTransformation::newToWorld(double* x, double* y, double* z) { newToWorld(*x, *y, *z, x, y, z); }

void KelTransformation::newToWorld(double x, double y, double z, double* wx, double* wy, double* wz)
{
    if (!m_isActive) {
        *wx = x;
        *wy = y;
        *wz = z;
        return;
    }
    apply(m_inverse, x, y, z, wx, wy, wz);
}

void KelTransformation::worldToNew(const double in[3], double out[3])
{
    worldToNew(in[0], in[1], in[2], &out[0], &out[1], &out[2]);
}

void KelTransformation::worldToNew(double p[3]) { worldToNew(&p[0], &p[1], &p[2]); }

void KelTransformation::newToWorld(const double in[3], double out[3])
{
    newToWorld(in[0], in[1], in[2], &out[0], &out[1], &out[2]);
}

void KelTransformation::newToWorld(double p[3]) { newToWorld(&p[0], &p[1], &p[2]); }

KelTransformation KelTransformation::getInverse()
{
    KelTransformation inverse(*this);
    for (int k = 0; k < 16; ++k) {
        inverse.m_matrix[k] = m_inverse[k];
        inverse.m_inverse[k] = m_matrix[k];
    }
    inverse.m_typeOfRotation = 0;
    inverse.m_yaw = -m_yaw;
    inverse.m_pitch = -m_pitch;
    inverse.m_roll = -m_roll;
    inverse.m_yaw2 = -m_yaw2;
    inverse.m_tx = -m_tx;
    inverse.m_ty = -m_ty;
    inverse.m_tz = -m_tz;
    const auto reciprocal = [](double s) { return s == 0.0 ? 0.0 : 1.0 / s; };
    inverse.m_sx = reciprocal(m_sx);
    inverse.m_sy = reciprocal(m_sy);
    inverse.m_sz = reciprocal(m_sz);
    return inverse;
}

void KelTransformation::translate(double tx, double ty, double tz)
{
    m_tx = tx;
    m_ty = ty;
    m_tz = tz;
    double t[16];
    double tInverse[16];
    B::tmat_init(t);
    B::tmat_init(tInverse);
    const double v[3] = {tx, ty, tz};
    const double w[3] = {-tx, -ty, -tz};
    B::tmat_trans(t, t, v);
    B::tmat_trans(tInverse, tInverse, w);
    append(t, tInverse);
}

void KelTransformation::rotate(double a, double b, double c)
{
    m_typeOfRotation = 1;
    m_yaw = a;
    m_pitch = b;
    m_roll = c;
    m_yaw2 = 0.0;
    // R = Ry(c) Rx(b) Rz(-a), inverse Rz(a) Rx(-b) Ry(-c).
    double r[16];
    axisRotation('Z', -a, r);
    B::tmat_rot_axis(r, r, b, 'X');
    B::tmat_rot_axis(r, r, c, 'Y');
    double rInverse[16];
    axisRotation('Y', -c, rInverse);
    B::tmat_rot_axis(rInverse, rInverse, -b, 'X');
    B::tmat_rot_axis(rInverse, rInverse, a, 'Z');
    append(r, rInverse);
}

void KelTransformation::rotateView(double a, double b, double c) { rotate(-a, -b, c); }

void KelTransformation::rotateObject(double a, double b, double c, double d)
{
    m_typeOfRotation = 2;
    m_yaw = a;
    m_pitch = b;
    m_roll = c;
    m_yaw2 = d;
    // Turns about the axes of the frame turned so far.
    double m[16];
    axisRotation('Z', -a, m);
    const double ex[3] = {1, 0, 0};
    const double ey[3] = {0, 1, 0};
    const double ez[3] = {0, 0, 1};
    double axis1[3];
    double axis2[3];
    double axis3[3];
    B::tmat_mxv(m, ex, axis1);
    B::tmat_rot_vector(m, m, b, axis1);
    B::tmat_mxv(m, ey, axis2);
    B::tmat_rot_vector(m, m, c, axis2);
    B::tmat_mxv(m, ez, axis3);
    B::tmat_rot_vector(m, m, -d, axis3);

    double mInverse[16];
    B::tmat_init(mInverse);
    B::tmat_rot_vector(mInverse, mInverse, d, axis3);
    B::tmat_rot_vector(mInverse, mInverse, -c, axis2);
    B::tmat_rot_vector(mInverse, mInverse, -b, axis1);
    B::tmat_rot_axis(mInverse, mInverse, a, 'Z');
    append(m, mInverse);
}

void KelTransformation::scale(double sx, double sy, double sz)
{
    m_sx = sx;
    m_sy = sy;
    m_sz = sz;
    double s[16];
    double sInverse[16];
    B::tmat_init(s);
    B::tmat_init(sInverse);
    const double factors[3] = {sx, sy, sz};
    const double inverseFactors[3] = {1.0 / sx, 1.0 / sy, 1.0 / sz};
    B::tmat_scale(s, s, factors);
    B::tmat_scale(sInverse, sInverse, inverseFactors);
    append(s, sInverse);
}

void KelTransformation::getObjectRotation(double* yaw, double* pitch, double* roll,
                                          double* yaw2) const
{
    if (yaw != nullptr)
        *yaw = m_yaw;
    if (pitch != nullptr)
        *pitch = m_pitch;
    if (roll != nullptr)
        *roll = m_roll;
    if (yaw2 != nullptr)
        *yaw2 = m_yaw2;
}

void KelTransformation::applyObjectRotation(KelTransformation other)
{
    const double yaw = validAngle(other.m_yaw + m_yaw);
    const double pitch = validAngle(other.m_pitch + m_pitch);
    const double roll = validAngle(other.m_roll + m_roll);
    const double yaw2 = validAngle(other.m_yaw2 + m_yaw2);
    const bool active = m_isActive;
    clear(false);
    m_isActive = active;
    rotateObject(yaw, pitch, roll, yaw2);
}

void KelTransformation::setFromSection(const KelSection& section, bool asObject)
{
    double azimuth = 0.0;
    double dip = 0.0;
    section.getAngles(&azimuth, &dip);
    if (dip == 90.0)
        dip = 90.0000001; // keeps the frame away from the vertical singularity
    B::tmat_init(m_matrix);
    B::tmat_init(m_inverse);
    rotate(0.0, -90.0, 0.0);
    if (asObject)
        rotateObject(azimuth, dip, 0.0, 0.0);
    else
        rotate(-azimuth, -dip, 0.0);
}

void KelTransformation::clearView()
{
    B::tmat_init(m_matrix);
    B::tmat_init(m_inverse);
    rotate(0.0, -90.0, 0.0);
}

void KelTransformation::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelTransformation", read);
    inout(stream, m_isActive, "m_isActive", read);
    // Readers take the elements by position; each gets a key of its own.
    for (int k = 0; k < 16; ++k)
        inout(stream, m_matrix[k], "M_" + std::to_string(k), read);
    for (int k = 0; k < 16; ++k)
        inout(stream, m_inverse[k], "I_" + std::to_string(k), read);
    if (!isFinished(stream, read, sized, start, size)) {
        inout(stream, m_typeOfRotation, "m_typeOfRotation", read);
        inout(stream, m_yaw, "m_yaw", read);
        inout(stream, m_pitch, "m_pitch", read);
        inout(stream, m_roll, "m_roll", read);
        inout(stream, m_yaw2, "m_yaw2", read);
        inout(stream, m_tx, "m_tx", read);
        inout(stream, m_ty, "m_ty", read);
        inout(stream, m_tz, "m_tz", read);
        inout(stream, m_sx, "m_sx", read);
        inout(stream, m_sy, "m_sy", read);
        inout(stream, m_sz, "m_sz", read);
    }
    XmlFooter(stream, "KelTransformation", read);
    serializeEnd(stream, read, sized, start, size);
}
