#include "drillholes/DB_Structure.h"

#include <cmath>

void DB_Structure::setAngle(double newBeta, double newAlpha)
{
    beta = newBeta;
    alpha = newAlpha;
}

void DB_Structure::getOriented(double azimuth, double dip, bool useTopLine, double* planeAzimuth,
                               double* planeDip) const
{
    constexpr double toRadians = 0.017453292519943;
    constexpr double toDegrees = 57.29577951308329;
    const double b0 = useTopLine ? beta + 180.0 : beta;
    const double a = (90.0 - alpha) * toRadians;
    const double b = b0 * toRadians;
    const double d = (90.0 + dip) * toRadians;
    const double z = azimuth * toRadians;

    const double p = std::sin(d) * std::cos(a) + std::cos(d) * std::cos(b) * std::sin(a);
    const double q = std::sin(b) * std::sin(a);
    const double e = std::cos(z) * p - std::sin(z) * q;
    const double n = std::cos(z) * q + std::sin(z) * p;
    const double zc = std::cos(d) * std::cos(a) - std::sin(d) * std::cos(b) * std::sin(a);

    double t = std::fabs(std::atan(n / e)) * toDegrees;
    if (e > 0 && n >= 0)
        t = t + 180.0;
    else if (e < 0 && n >= 0)
        t = 360.0 - t;
    else if (n < 0 && e >= 0)
        t = 180.0 - t;
    // E and N both 0: the plane is horizontal and has no strike.
    if (std::isnan(t))
        t = 0.0;
    const double pd = std::acos(std::fmax(-1.0, std::fmin(1.0, zc))) * toDegrees;
    if (pd > 90.0)
        t = t + 180.0 > 360.0 ? t - 180.0 : t + 180.0;
    if (planeAzimuth)
        *planeAzimuth = t;
    if (planeDip)
        *planeDip = pd > 90.0 ? 180.0 - pd : pd;
}
