#include "gisdata/KelDrillHoleTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kQueryDegToRad = 0.017453292519943;
constexpr double kQueryPi = 3.14159265359;
constexpr double kQueryTwoPi = 6.28318530718;
constexpr int kQuerySecantLimit = 100;

double queryWrap(double d)
{
    if (d > kQueryPi)
        d -= kQueryTwoPi;
    if (d < -kQueryPi)
        d += kQueryTwoPi;
    return d;
}

double queryLineDistance(const double* a, const double* b, const double* p)
{
    const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double ap[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double len2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
    if (len2 == 0)
        return std::sqrt(ap[0] * ap[0] + ap[1] * ap[1] + ap[2] * ap[2]);
    const double c[3] = {ab[1] * ap[2] - ab[2] * ap[1], ab[2] * ap[0] - ab[0] * ap[2], ab[0] * ap[1] - ab[1] * ap[0]};
    return std::sqrt((c[0] * c[0] + c[1] * c[1] + c[2] * c[2]) / len2);
}

} // namespace

bool KelDrillHoleTrace::findSurvey(double depth, KelDrillHoleSurvey* before, KelDrillHoleSurvey* after)
{
    if (interpolated.empty())
        return false;
    auto it = std::upper_bound(interpolated.begin(), interpolated.end(), depth,
                               [](double d, const KelDrillHoleSurvey& p) { return d < p.depth; });
    const size_t afterIndex = it == interpolated.end() ? interpolated.size() - 1 : it - interpolated.begin();
    *after = interpolated[afterIndex];
    *before = afterIndex == 0 ? *after : interpolated[afterIndex - 1];
    if (before->depth <= depth && depth <= after->depth)
        return true;
    if (depth < before->depth)
        return false;
    // Below the last point: extend straight from it. The list grows to the hole's
    // length once; deeper queries extend the point at the length without growing it.
    *before = interpolated.back();
    const double target = std::max(length, depth);
    if (!computeSurvey(*before, *before, target, after, useOldMethod))
        return false;
    if (before->depth < length) {
        KelDrillHoleSurvey atLength;
        computeSurvey(*before, *before, length, &atLength, useOldMethod);
        appendPoint(atLength, true);
    }
    return true;
}

bool KelDrillHoleTrace::findPosition(double depth, double* x, double* y, double* z, double* outAzimuth,
                                     double* outDip)
{
    if (depth <= 0)
        depth = 0.000001;
    KelDrillHoleSurvey before, after, out;
    if (!findSurvey(depth, &before, &after))
        return false;
    if (!computeSurvey(before, useNextStation ? after : before, depth, &out, useOldMethod))
        return false;
    if (x)
        *x = out.x;
    if (y)
        *y = out.y;
    if (z)
        *z = out.z;
    if (outAzimuth)
        *outAzimuth = out.azimuth;
    if (outDip)
        *outDip = out.dip;
    return true;
}

double KelDrillHoleTrace::euclideanDist(const double* a, const double* b)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float d = static_cast<float>(a[i] - b[i]);
        sum += d * d;
    }
    return static_cast<double>(std::sqrt(sum));
}

double KelDrillHoleTrace::pointSegmentDist(const double* a, const double* b, const double* p)
{
    const double ap = euclideanDist(a, p), bp = euclideanDist(b, p), ab = euclideanDist(a, b);
    const double dl = queryLineDistance(a, b, p);
    if (std::sqrt(std::fabs(ap * ap - dl * dl)) > ab || std::sqrt(std::fabs(bp * bp - dl * dl)) > ab)
        return std::min(ap, bp);
    return dl;
}

double KelDrillHoleTrace::findPosition(double x, double y, double z, double* outAzimuth, double* outDip,
                                       double tolerance)
{
    double lo = 0, hi = length;
    if (hi - lo <= tolerance)
        return length / 2;
    const double point[3] = {x, y, z};
    double pLo[3] = {0, 0, 0}, pMid[3] = {0, 0, 0}, pHi[3] = {0, 0, 0};
    double mid = lo;
    while (hi - lo > tolerance) {
        mid = lo + (hi - lo) * 0.5;
        findPosition(lo, &pLo[0], &pLo[1], &pLo[2], outAzimuth, outDip);
        findPosition(mid, &pMid[0], &pMid[1], &pMid[2], outAzimuth, outDip);
        findPosition(hi, &pHi[0], &pHi[1], &pHi[2], outAzimuth, outDip);
        const double d1 = pointSegmentDist(pLo, pMid, point);
        const double d2 = pointSegmentDist(pMid, pHi, point);
        if (d2 > d1)
            hi = mid;
        else
            lo = mid;
    }
    return mid;
}

void KelDrillHoleTrace::createBenchs()
{
    KelDrillHoleSurvey before, after;
    findSurvey(length, &before, &after);
    benches = interpolated;
    std::stable_sort(benches.begin(), benches.end(),
                     [](const KelDrillHoleSurvey& a, const KelDrillHoleSurvey& b) { return a.z < b.z; });
}

bool KelDrillHoleTrace::findSurveyByBench(double z, KelDrillHoleSurvey* lower, KelDrillHoleSurvey* upper) const
{
    if (benches.empty())
        return false;
    auto it = std::upper_bound(benches.begin(), benches.end(), z,
                               [](double value, const KelDrillHoleSurvey& p) { return value < p.z; });
    const size_t upperIndex = it == benches.end() ? benches.size() - 1 : it - benches.begin();
    *upper = benches[upperIndex];
    *lower = upperIndex == 0 ? *upper : benches[upperIndex - 1];
    return true;
}

double KelDrillHoleTrace::computeDepthByBench(double dip1, double z1, double dip2, double z2, double D, double zt)
{
    if (zt == 0)
        zt = 1e-10;
    double q1 = dip1 / 180 * kQueryPi;
    const double q2 = dip2 / 180 * kQueryPi;
    double g = queryWrap(q2 - q1);
    if (g == 0) {
        q1 += 1e-10;
        g = queryWrap(q2 - q1);
    }
    auto F = [&](double s) { return D / g * (std::cos(q1) - std::cos(s * g + q1)) + z1 - zt; };
    const double s0 = z2 != z1 ? (zt - z1) / (z2 - z1) : 0.0;
    double sa = s0 - 0.25, sb = s0 + 0.25;
    if (std::fabs(F(sb) - F(sa)) <= 1e-8)
        return s0 * D;
    for (int i = 0; i < kQuerySecantLimit; ++i) {
        const double fa = F(sa), fb = F(sb);
        if (fb == fa)
            break;
        const double s = sb - (sb - sa) / (fb - fa) * fb;
        if (!std::isfinite(s))
            break;
        if (std::fabs(F(s) - fb) <= 1e-8)
            return s * D;
        sa = sb;
        sb = s;
    }
    // No convergence: the linear guess, which lies between the two points.
    return s0 * D;
}

bool KelDrillHoleTrace::computeSurveyByBench(const KelDrillHoleSurvey& lower, const KelDrillHoleSurvey& upper,
                                             double zt, KelDrillHoleSurvey* out, bool oldMethod)
{
    if (upper.z < zt || zt < lower.z)
        return false;
    const double D = upper.depth - lower.depth;
    const double h = computeDepthByBench(lower.dip, lower.z, upper.dip, upper.z, D, zt);
    if (lower.x == upper.x && lower.y == upper.y && lower.z == upper.z) {
        double dx = 0, dy = 0, dz = 0;
        beering(lower.azimuth, lower.dip, &dx, &dy, &dz);
        out->setCoordinates(lower.x + h * dx, lower.y + h * dy, lower.z + h * dz);
        out->setSurvey(lower.depth + h, lower.azimuth, lower.dip);
        return true;
    }
    double x = lower.x, y = lower.y, z = lower.z;
    computeTracePoint(lower.azimuth, lower.dip, upper.azimuth, upper.dip, D, h, &x, &y, &z, oldMethod);
    const double share = D != 0 ? h / D : 0.0;
    const double az = lower.azimuth + queryWrap((upper.azimuth - lower.azimuth) / 180 * kQueryPi) / kQueryPi * 180 * share;
    const double dp = lower.dip + queryWrap((upper.dip - lower.dip) / 180 * kQueryPi) / kQueryPi * 180 * share;
    out->setCoordinates(x, y, z);
    out->setSurvey(lower.depth + h, az, dp);
    return true;
}

bool KelDrillHoleTrace::findPositionByBench(double zt, double* depth, double* x, double* y, double* outZ,
                                            double* outAzimuth, double* outDip)
{
    KelDrillHoleSurvey lower, upper, out;
    if (!findSurveyByBench(zt, &lower, &upper))
        return false;
    if (!computeSurveyByBench(lower, useNextStation ? upper : lower, zt, &out, useOldMethod))
        return false;
    if (depth)
        *depth = out.depth;
    if (x)
        *x = out.x;
    if (y)
        *y = out.y;
    if (outZ)
        *outZ = out.z;
    if (outAzimuth)
        *outAzimuth = out.azimuth;
    if (outDip)
        *outDip = out.dip;
    return true;
}

std::vector<double> KelDrillHoleTrace::getSurveysDepth(double from, double to, bool interpolatedList) const
{
    std::vector<double> result;
    if (to < from)
        return result;
    const std::vector<double>& depths = interpolatedList ? interpolatedDepths : stationDepths;
    auto first = std::lower_bound(depths.begin(), depths.end(), from);
    auto last = std::upper_bound(first, depths.end(), to);
    result.assign(first, last);
    return result;
}

bool KelDrillHoleTrace::getNext(KelDrillHoleSurvey* point, bool* isComputed)
{
    if (cursor < 0 || static_cast<size_t>(cursor) >= interpolated.size())
        return false;
    *point = interpolated[cursor];
    if (isComputed)
        *isComputed = flagAt(cursor);
    ++cursor;
    return true;
}

bool KelDrillHoleTrace::getCurrent(KelDrillHoleSurvey* point, bool* isComputed) const
{
    const size_t n = interpolated.size();
    size_t index;
    if (cursor >= 1 && static_cast<size_t>(cursor) <= n)
        index = cursor - 1;
    else if (cursor == 0 && n > 0)
        index = 0;
    else
        return false;
    *point = interpolated[index];
    if (isComputed)
        *isComputed = flagAt(index);
    return true;
}

bool KelDrillHoleTrace::getPrevious(KelDrillHoleSurvey* point, bool* isComputed) const
{
    if (cursor < 2 || static_cast<size_t>(cursor) > interpolated.size() + 1)
        return false;
    *point = interpolated[cursor - 2];
    if (isComputed)
        *isComputed = flagAt(cursor - 2);
    return true;
}

bool KelDrillHoleTrace::getLast(KelDrillHoleSurvey* point, bool* isComputed) const
{
    if (interpolated.empty())
        return false;
    *point = interpolated.back();
    if (isComputed)
        *isComputed = flagAt(interpolated.size() - 1);
    return true;
}

bool KelDrillHoleTrace::isValid(double maxRate, double* rate, double* depth) const
{
    if (interpolated.size() < 2) {
        if (rate)
            *rate = -1;
        return true;
    }
    double e0[3], e[3];
    beering(interpolated[0].azimuth, interpolated[0].dip, &e0[0], &e0[1], &e0[2]);
    double lastRate = -1;
    bool valid = true;
    for (size_t i = 1; i < interpolated.size() && valid; ++i) {
        const KelDrillHoleSurvey& p = interpolated[i];
        beering(p.azimuth, p.dip, &e[0], &e[1], &e[2]);
        const double dot = std::clamp(e0[0] * e[0] + e0[1] * e[1] + e0[2] * e[2], -1.0, 1.0);
        lastRate = std::acos(dot) / kQueryPi * 180 / p.depth;
        if (lastRate > maxRate) {
            if (depth)
                *depth = p.depth;
            valid = false;
        }
    }
    if (rate)
        *rate = std::max(lastRate, maxRate);
    return valid;
}

bool KelDrillHoleTrace::pointInBox(double x, double y, double z) const
{
    return box[0] <= x && x <= box[1] && box[2] <= y && y <= box[3] && box[4] <= z && z <= box[5];
}

bool KelDrillHoleTrace::traceCrossBox(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax)
{
    box[0] = xmin;
    box[1] = xmax;
    box[2] = ymin;
    box[3] = ymax;
    box[4] = zmin;
    box[5] = zmax;
    for (const KelDrillHoleSurvey& p : interpolated)
        if (pointInBox(p.x, p.y, p.z))
            return true;
    return false;
}

void KelDrillHoleTrace::addExtend(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                                  double* zmax) const
{
    for (const KelDrillHoleSurvey& p : interpolated) {
        *xmin = std::min(*xmin, p.x);
        *xmax = std::max(*xmax, p.x);
        *ymin = std::min(*ymin, p.y);
        *ymax = std::max(*ymax, p.y);
        *zmin = std::min(*zmin, p.z);
        *zmax = std::max(*zmax, p.z);
    }
}
