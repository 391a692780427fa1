// Random numbers, directions and samples drawn from the caller's seed.
#include "geometry/GeometryBasic.h"

#include "geometry/GeometryReport.h"

#include <cmath>

using kel::geometry::fatalReport;
using kel::geometry::pi;

namespace {

// Saved state of d_normal_01: call parity (-1 before the first call), the second
// value of the last pair and the seed that follows that pair.
int g_normalUsed = -1;
double g_normalSaved = 0.0;
int g_normalSeed = 0;

// Saved state of dvec_normal_01: one normal value kept back from the last call.
bool g_vecNormalMade = false;
double g_vecNormalSaved = 0.0;

} // namespace

double GeometryBasic::d_uniform_01(int* seed)
{
    // seed <- 16807 seed mod (2^31 - 1), by Schrage's method to avoid overflow.
    const int k = *seed / 127773;
    *seed = 16807 * (*seed - k * 127773) - k * 2836;
    if (*seed < 0)
        *seed += 2147483647;
    return static_cast<double>(*seed) * 4.656612875e-10;
}

double GeometryBasic::d_uniform(double a, double b, int* seed)
{
    return a + (b - a) * d_uniform_01(seed);
}

int GeometryBasic::i_uniform(int a, int b, int* seed)
{
    const int lo = i_min(a, b);
    const int hi = i_max(a, b);
    const double r = d_uniform_01(seed);
    int value = d_nint(static_cast<double>(lo) - 0.5 +
                       r * (static_cast<double>(hi) - static_cast<double>(lo) + 1.0));
    if (value < lo)
        value = lo;
    if (hi < value)
        value = hi;
    return value;
}

double GeometryBasic::d_normal_01(int* seed)
{
    if (g_normalUsed == -1)
        g_normalUsed = 0;
    if (g_normalUsed % 2 == 1) {
        *seed = g_normalSeed;
        g_normalUsed = 0;
        return g_normalSaved;
    }
    const double r1 = d_uniform_01(seed);
    if (r1 == 0.0) {
        fatalReport("D_NORMAL_01") << "  D_UNIFORM_01 returned a value of 0.\n";
        return 0.0;
    }
    g_normalSeed = *seed;
    const double r2 = d_uniform_01(&g_normalSeed);
    const double rho = std::sqrt(-2.0 * std::log(r1));
    g_normalSaved = rho * std::sin(2.0 * pi * r2);
    g_normalUsed = 1;
    return rho * std::cos(2.0 * pi * r2);
}

double* GeometryBasic::dvec_uniform_01(int n, int* seed)
{
    double* r = new double[n > 0 ? n : 0];
    for (int i = 0; i < n; ++i)
        r[i] = d_uniform_01(seed);
    return r;
}

double* GeometryBasic::dvec_uniform(int n, double a, double b, int* seed)
{
    double* r = new double[n > 0 ? n : 0];
    for (int i = 0; i < n; ++i)
        r[i] = a + (b - a) * d_uniform_01(seed);
    return r;
}

double* GeometryBasic::dvec_normal_01(int n, int* seed)
{
    if (n < 0) {
        g_vecNormalMade = false;
        g_vecNormalSaved = 0.0;
        return nullptr;
    }
    if (n == 0)
        return nullptr;

    double* x = new double[n];
    int lo = 1; // first 1-based position still to fill
    if (g_vecNormalMade) {
        x[0] = g_vecNormalSaved;
        g_vecNormalMade = false;
        lo = 2;
    }
    const int left = n - lo + 1;
    if (left <= 0)
        return x;

    // Each pair of draws (r0, r1) gives rho cos(2 pi r1) and rho sin(2 pi r1).
    const int pairs = (left + 1) / 2;
    double* r = dvec_uniform_01(2 * pairs, seed);
    for (int p = 0; p < pairs; ++p) {
        const double rho = std::sqrt(-2.0 * std::log(r[2 * p]));
        const double t = 2.0 * pi * r[2 * p + 1];
        const int at = lo - 1 + 2 * p; // 0-based
        x[at] = rho * std::cos(t);
        if (at + 1 < n) {
            x[at + 1] = rho * std::sin(t);
        } else {
            g_vecNormalSaved = rho * std::sin(t);
            g_vecNormalMade = true;
        }
    }
    delete[] r;
    return x;
}

void GeometryBasic::ivec_uniform(int n, int a, int b, int* seed, int x[])
{
    for (int i = 0; i < n; ++i)
        x[i] = i_uniform(a, b, seed);
}

double* GeometryBasic::direction_uniform_2d(int* seed)
{
    const double t = 2.0 * pi * d_uniform_01(seed);
    double* v = new double[2];
    v[0] = std::cos(t);
    v[1] = std::sin(t);
    return v;
}

double* GeometryBasic::direction_uniform_3d(int* seed)
{
    const double phi = std::acos(2.0 * d_uniform_01(seed) - 1.0);
    const double theta = 2.0 * pi * d_uniform_01(seed);
    double* v = new double[3];
    v[0] = std::cos(theta) * std::sin(phi);
    v[1] = std::sin(theta) * std::sin(phi);
    v[2] = std::cos(phi);
    return v;
}

double* GeometryBasic::direction_uniform_nd(int dim_num, int* seed)
{
    double* a = dvec_normal_01(dim_num, seed);
    if (a != nullptr)
        dvec_unit_nd(dim_num, a);
    return a;
}

double* GeometryBasic::direction_pert_3d(double sigma, const double vbase[3], int* seed)
{
    if (1.0 <= sigma) {
        double* v = new double[3];
        dvec_copy(3, vbase, v);
        return v;
    }
    if (sigma <= 0.0)
        return direction_uniform_3d(seed);

    const double phi = std::acos(vbase[2]);
    const double theta = std::atan2(vbase[1], vbase[0]);
    const double r1 = d_uniform_01(seed);
    const double x = std::exp((1.0 - sigma) * std::log(r1));
    const double psi = phi + std::acos(2.0 * x - 1.0);
    const double v[3] = {std::sin(psi) * std::cos(theta), std::sin(psi) * std::sin(theta),
                         std::cos(psi)};
    const double r2 = d_uniform_01(seed);
    double* w = new double[3];
    vector_rotate_3d(v, vbase, 2.0 * pi * r2, w);
    return w;
}

double* GeometryBasic::ball_unit_sample_2d(int* seed)
{
    const double radius = std::sqrt(d_uniform_01(seed));
    const double t = 2.0 * pi * d_uniform_01(seed);
    double* x = new double[2];
    x[0] = radius * std::cos(t);
    x[1] = radius * std::sin(t);
    return x;
}

double* GeometryBasic::ball_unit_sample_3d(int* seed)
{
    const double phi = arc_cosine(2.0 * d_uniform_01(seed) - 1.0);
    const double theta = 2.0 * pi * d_uniform_01(seed);
    const double radius = std::pow(d_uniform_01(seed), 0.3333333333333333);
    double* x = new double[3];
    x[0] = radius * std::cos(theta) * std::sin(phi);
    x[1] = radius * std::sin(theta) * std::sin(phi);
    x[2] = radius * std::cos(phi);
    return x;
}

double* GeometryBasic::ball_unit_sample_nd(int dim_num, int* seed)
{
    double* x = new double[dim_num > 0 ? dim_num : 0];
    if (dim_num <= 0)
        return x;
    dvec_zero(dim_num, x);
    x[0] = 1.0;
    for (int i = 0; i < dim_num - 1; ++i) {
        const double c = 2.0 * d_uniform_01(seed) - 1.0; // a random cosine
        const double s = d_uniform_01(seed) < 0.5 ? -1.0 : 1.0;
        const double xi = x[i];
        x[i] = c * xi;
        x[i + 1] = s * std::sqrt(1.0 - c * c) * xi;
    }
    const double scale = std::pow(d_uniform_01(seed), 1.0 / static_cast<double>(dim_num));
    dvec_mult(dim_num, scale, x, x);
    return x;
}
