// Scalar utilities, angle conversions, three-point minimisers and the shared
// helpers of the geometry classes.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <ctime>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {
constexpr double degToRad = 0.017453292519943295;
}

GeometryBasic& GeometryBasic::operator=(const GeometryBasic&) { return *this; }
GeometryBasic& GeometryBasic::operator=(GeometryBasic&&) { return *this; }

double GeometryBasic::d_max(double x, double y) { return x > y ? x : y; }

double GeometryBasic::d_min(double x, double y) { return x > y ? y : x; }

double GeometryBasic::d_sign(double x) { return x < 0.0 ? -1.0 : 1.0; }

int GeometryBasic::d_nint(double x)
{
    const int s = x < 0.0 ? -1 : 1;
    return s * static_cast<int>(std::fabs(x) + 0.5);
}

double GeometryBasic::d_pi() { return pi; }

void GeometryBasic::d_swap(double* x, double* y)
{
    const double z = *x;
    *x = *y;
    *y = z;
}

double GeometryBasic::d_modp(double x, double y)
{
    if (y == 0.0) {
        fatalReport("D_MODP") << "  D_MODP ( X, Y ) called with Y = " << y << "\n";
        return 0.0;
    }
    const double q = x / y;
    double value;
    if (std::fabs(q) < static_cast<double>(INT_MAX))
        value = x - static_cast<double>(static_cast<int>(q)) * y;
    else
        value = std::fmod(x, y); // the quotient does not fit an int: the exact remainder
    if (value < 0.0)
        value += std::fabs(y);
    return value;
}

int GeometryBasic::i_max(int i, int j) { return j < i ? i : j; }

int GeometryBasic::i_min(int i, int j) { return i < j ? i : j; }

int GeometryBasic::i_sign(int i) { return i < 0 ? -1 : 1; }

void GeometryBasic::i_swap(int* i, int* j)
{
    const int k = *i;
    *i = *j;
    *j = k;
}

int GeometryBasic::i_modp(int i, int j)
{
    if (j == 0) {
        fatalReport("I_MODP") << "  I_MODP ( I, J ) called with J = " << j << "\n";
        return 0;
    }
    int value = i % j;
    if (value < 0)
        value += std::abs(j);
    return value;
}

int GeometryBasic::i_wrap(int ival, int ilo, int ihi)
{
    const int jlo = i_min(ilo, ihi);
    const int jhi = i_max(ilo, ihi);
    if (jlo == jhi)
        return jlo;
    return jlo + i_modp(ival - jlo, jhi - jlo + 1);
}

int GeometryBasic::i_factorial2(int n)
{
    int value = 1;
    for (int k = n; k > 1; k -= 2)
        value *= k;
    return value;
}

double GeometryBasic::degrees_to_radians(double deg) { return (deg / 180.0) * pi; }

double GeometryBasic::radians_to_degrees(double rad) { return (rad / pi) * 180.0; }

double GeometryBasic::dms_to_radians(int d, int m, int s)
{
    const double degrees = ((static_cast<double>(s) / 60.0 + static_cast<double>(m)) / 60.0) +
                           static_cast<double>(d);
    return degrees / 180.0 * pi;
}

void GeometryBasic::radians_to_dms(double rad, int* d, int* m, int* s)
{
    double a = std::fabs(rad) * 180.0 / pi;
    *d = static_cast<int>(a);
    a = (a - *d) * 60.0;
    *m = static_cast<int>(a);
    *s = static_cast<int>((a - *m) * 60.0);
    if (rad < 0.0) {
        *d = -*d;
        *m = -*m;
        *s = -*s;
    }
}

double GeometryBasic::cos_deg(double deg) { return std::cos(deg * degToRad); }

double GeometryBasic::sin_deg(double deg) { return std::sin(deg * degToRad); }

double GeometryBasic::tan_deg(double deg)
{
    const double r = deg * degToRad;
    return std::sin(r) / std::cos(r);
}

double GeometryBasic::cot_deg(double deg)
{
    const double r = deg * degToRad;
    return std::cos(r) / std::sin(r);
}

double GeometryBasic::cot_rad(double rad) { return std::cos(rad) / std::sin(rad); }

double GeometryBasic::csc_deg(double deg) { return 1.0 / std::sin(deg * degToRad); }

double GeometryBasic::sec_deg(double deg) { return 1.0 / std::cos(deg * degToRad); }

double GeometryBasic::haversine(double a) { return (1.0 - std::cos(a)) / 2.0; }

double GeometryBasic::arc_cosine(double c)
{
    if (c <= -1.0)
        return pi;
    if (c >= 1.0)
        return 0.0;
    return std::acos(c);
}

double GeometryBasic::arc_sine(double s)
{
    if (s <= -1.0)
        return -pi / 2.0;
    if (s >= 1.0)
        return pi / 2.0;
    return std::asin(s);
}

double GeometryBasic::atan4(double y, double x)
{
    if (x == 0.0) {
        if (y > 0.0)
            return pi / 2.0;
        if (y < 0.0)
            return 4.71238898038469;
        return 0.0;
    }
    if (y == 0.0) {
        if (x > 0.0)
            return 0.0;
        if (x < 0.0)
            return pi;
        return 0.0;
    }
    if (x > 0.0 && y > 0.0)
        return std::atan2(y, x);
    if (x < 0.0 && y > 0.0)
        return pi - std::atan2(y, -x);
    if (x < 0.0 && y < 0.0)
        return pi + std::atan2(-y, -x);
    if (x > 0.0 && y < 0.0)
        return 2.0 * pi - std::atan2(-y, x);
    return 0.0;
}

double GeometryBasic::sin_power_int(double a, double b, int n)
{
    if (n < 0) {
        fatalReport("SIN_POWER_INT") << "  Power N < 0.\n";
        return 0.0;
    }
    const double sa = std::sin(a);
    const double sb = std::sin(b);
    const double ca = std::cos(a);
    const double cb = std::cos(b);
    double value;
    int mlo;
    if (n % 2 == 0) {
        value = b - a;
        mlo = 2;
    } else {
        value = ca - cb;
        mlo = 3;
    }
    for (int m = mlo; m <= n; m += 2)
        value = (static_cast<double>(m - 1) * value + std::pow(sa, m - 1) * ca -
                 std::pow(sb, m - 1) * cb) /
                static_cast<double>(m);
    return value;
}

void GeometryBasic::minabs(double x1, double y1, double x2, double y2, double x3, double y3,
                           double* xmin, double* ymin)
{
    if (x1 == x2 || x2 == x3 || x3 == x1) {
        fatalReport("MINABS") << "  X values are equal.\n";
        return;
    }
    if (x1 > x2) {
        d_swap(&x1, &x2);
        d_swap(&y1, &y2);
    }
    if (x3 < x1) {
        d_swap(&x1, &x3);
        d_swap(&y1, &y3);
    }
    if (x2 > x3) {
        d_swap(&x2, &x3);
        d_swap(&y2, &y3);
    }
    const double slope12 = (y2 - y1) / (x2 - x1);
    const double slope13 = (y3 - y1) / (x3 - x1);
    const double slope23 = (y3 - y2) / (x3 - x2);
    if (slope13 <= slope12 || slope12 >= 0.0) {
        if (y1 < y3) {
            *xmin = x1;
            *ymin = y1;
        } else {
            *xmin = x3;
            *ymin = y3;
        }
        return;
    }
    const double slope = d_max(std::fabs(slope12), slope23);
    *xmin = 0.5 * (x1 + x3 + (y1 - y3) / slope);
    *ymin = y1 - slope * (*xmin - x1);
}

bool GeometryBasic::minquad(double x1, double y1, double x2, double y2, double x3, double y3,
                            double* xmin, double* ymin)
{
    *xmin = 0.0;
    *ymin = 0.0;
    if (x1 == x2 || x2 == x3 || x3 == x1)
        return false;
    if (y1 <= y2 && y1 <= y3) {
        *xmin = x1;
        *ymin = y1;
    } else if (y2 <= y1 && y2 <= y3) {
        *xmin = x2;
        *ymin = y2;
    } else if (y3 <= y1 && y3 <= y2) {
        *xmin = x3;
        *ymin = y3;
    }
    double x;
    double y;
    const int ierror = parabola_ex(x1, y1, x2, y2, x3, y3, &x, &y);
    if (ierror != 2 && y < *ymin) {
        const double lo = d_min(x1, d_min(x2, x3));
        const double hi = d_max(x1, d_max(x2, x3));
        if (lo < x && x < hi) {
            *xmin = x;
            *ymin = y;
        }
    }
    return true;
}

int GeometryBasic::parabola_ex(double x1, double y1, double x2, double y2, double x3, double y3,
                               double* x, double* y)
{
    *x = 0.0;
    *y = 0.0;
    if (x1 == x2 || x2 == x3 || x3 == x1)
        return 1;
    if (y1 == y2 && y2 == y3 && y3 == y1) {
        *x = x1;
        *y = y1;
        return 3;
    }
    const double bot = (x2 - x3) * y1 - (x1 - x3) * y2 + (x1 - x2) * y3;
    if (bot == 0.0)
        return 2;
    *x = 0.5 * (x1 * x1 * (y3 - y2) + x2 * x2 * (y1 - y3) + x3 * x3 * (y2 - y1)) / bot;
    *y = ((*x - x2) * (*x - x3) * (x2 - x3) * y1 - (*x - x1) * (*x - x3) * (x1 - x3) * y2 +
          (*x - x1) * (*x - x2) * (x1 - x2) * y3) /
         ((x1 - x2) * (x2 - x3) * (x1 - x3));
    return 0;
}

int GeometryBasic::s_len_trim(const char* s)
{
    if (s == nullptr)
        return 0;
    int n = static_cast<int>(std::strlen(s));
    while (n > 0 && s[n - 1] == ' ')
        --n;
    return n;
}

char* GeometryBasic::timestring()
{
    constexpr int timeSize = 40;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char* s = new char[timeSize];
    if (std::strftime(s, timeSize, "%d %B %Y %I:%M:%S %p", &local) == 0)
        s[0] = '\0';
    return s;
}
