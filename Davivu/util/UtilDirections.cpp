// The direction and rotation helpers of Util.
#include "util/Util.h"

#include <cmath>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double toDegrees = 180.0 / pi;
constexpr double toRadians = pi / 180.0;

} // namespace

double Util::bearing(double x1, double y1, double x2, double y2)
{
    const double dx = std::fabs(x2 - x1);
    if (dx == 0.0)
        return y1 <= y2 ? 0.0 : 180.0;
    const double dy = std::fabs(y2 - y1);
    if (dy == 0.0)
        return x1 <= x2 ? 90.0 : 270.0;
    const double g = std::atan(dy / dx) * toDegrees; // from the east-west axis
    double value;
    if (x2 > x1)
        value = y2 > y1 ? 450.0 - g : 90.0 + g;
    else
        value = y2 < y1 ? 270.0 - g : 270.0 + g;
    return std::fmod(value, 360.0);
}

void Util::getDirection(double x1, double y1, double z1, double x2, double y2, double z2,
                        double* azimuth, double* dip)
{
    *azimuth = bearing(x1, y1, x2, y2);
    const double h = std::hypot(x2 - x1, y2 - y1);
    double d = 90.0;
    if (h != 0.0)
        d = std::atan(std::fabs(z2 - z1) / h) * 180.0 / 3.141592654;
    *dip = z2 < z1 ? -d : d;
}

void Util::getPerpendicularDirection(double*, double* azimuth)
{
    if (*azimuth < 0.0)
        *azimuth += 90.0;
    else
        *azimuth -= 90.0;
}

void Util::getVectorFromAzDip(double azimuth, double dip, double* x, double* y, double* z)
{
    const double az = azimuth * toRadians;
    const double d = dip * toRadians;
    *x = std::sin(az) * std::cos(d);
    *y = std::cos(az) * std::cos(d);
    *z = std::sin(d);
}

void Util::getArbitraryOrthogonalVector(double x, double y, double z, double* ox, double* oy,
                                        double* oz)
{
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0) {
        x /= length;
        y /= length;
        z /= length;
    }
    // The cross product with a helper axis: north for a vertical input, up otherwise,
    // so that the result vanishes only for a zero input.
    double h1 = 0.0;
    double h2 = 0.0;
    double h3 = 1.0;
    if (x == 0.0 && y == 0.0) {
        h2 = 1.0;
        h3 = 0.0;
    }
    *ox = y * h3 - z * h2;
    *oy = z * h1 - x * h3;
    *oz = x * h2 - y * h1;
}

void Util::computeRotationMatrix(double angle, double cx, double cy, double m[6])
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[2] = -s;
    m[3] = c;
    m[4] = s * cy + (1.0 - c) * cx;
    m[5] = (1.0 - c) * cy - s * cx;
}

void Util::applyRotationMatrix(double* x, double* y, const double m[6])
{
    const double ox = *x;
    const double oy = *y;
    *x = m[0] * ox + m[2] * oy + m[4];
    *y = m[1] * ox + m[3] * oy + m[5];
}

void Util::circle(double cx, double cy, double radius, int count, std::vector<double>& list)
{
    list.clear();
    if (count <= 0)
        return;
    double m[6];
    computeRotationMatrix(pi / 180.0, cx, cy, m);
    const double step = 2.0 * pi / count;
    double theta = step;
    for (int k = 0; k < count; ++k) {
        double x = cx + radius * std::cos(theta);
        double y = cy + radius * std::sin(theta);
        applyRotationMatrix(&x, &y, m);
        list.push_back(x);
        list.push_back(y);
        theta += step;
    }
}
