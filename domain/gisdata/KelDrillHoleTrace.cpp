#include "gisdata/KelDrillHoleTrace.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTraceDegToRad = 0.017453292519943;
constexpr double kTracePi = 3.14159265359;
constexpr double kTraceTwoPi = 6.28318530718;
constexpr double kTraceRadToDeg = 57.2957795130833;
constexpr double kTraceMissing = -999.0;

struct TraceVec {
    double x, y, z;
};

TraceVec traceCross(const TraceVec& a, const TraceVec& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double traceDot(const TraceVec& a, const TraceVec& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

double traceNorm(const TraceVec& a)
{
    return std::sqrt(traceDot(a, a));
}

TraceVec traceScale(const TraceVec& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}

double traceDet(const TraceVec& r1, const TraceVec& r2, const TraceVec& r3)
{
    return traceDot(r1, traceCross(r2, r3));
}

// acos of a dot product that rounding may have pushed just outside [-1, 1].
double traceAcos(double value)
{
    return std::acos(std::clamp(value, -1.0, 1.0));
}

} // namespace

thread_local bool KelDrillHoleSurvey::s_sortByZ = false;

void KelDrillHoleSurvey::setSurvey(double newDepth, double newAzimuth, double newDip)
{
    depth = newDepth;
    azimuth = newAzimuth;
    dip = newDip;
    if (azimuth >= 360)
        azimuth -= 360;
    else if (azimuth <= -360 && azimuth != kTraceMissing)
        azimuth += 360;
    if (dip > 360)
        dip -= 360;
    else if (dip < -360 && dip != kTraceMissing)
        dip += 360;
}

double KelDrillHoleSurvey::getSurvey(double* outAzimuth, double* outDip) const
{
    if (outAzimuth)
        *outAzimuth = azimuth;
    if (outDip)
        *outDip = dip;
    return depth;
}

void KelDrillHoleSurvey::setCoordinates(double newX, double newY, double newZ)
{
    x = newX;
    y = newY;
    z = newZ;
}

void KelDrillHoleSurvey::getCoordinates(double* outX, double* outY, double* outZ) const
{
    *outX = x;
    *outY = y;
    *outZ = z;
}

void KelDrillHoleSurvey::setSortingByZ(bool byZ)
{
    s_sortByZ = byZ;
}

bool KelDrillHoleSurvey::operator()(const KelDrillHoleSurvey& a, const KelDrillHoleSurvey& b) const
{
    return s_sortByZ ? b.z > a.z : b.depth > a.depth;
}

KelDrillHoleTrace::KelDrillHoleTrace()
{
    clear();
}

void KelDrillHoleTrace::clear()
{
    lastDepth = -1;
    length = 0;
    holeName.clear();
    wedgeHole.clear();
    wedgeDepth = 0;
    cursor = 0;
    stations.clear();
    stationDepths.clear();
    interpolated.clear();
    interpolatedDepths.clear();
    computed.clear();
    useNextStation = true;
    for (int i = 0; i < 6; ++i)
        box[i] = i % 2 == 0 ? 1e-60 : 1e60;
}

void KelDrillHoleTrace::setDrillHole(std::string name, double holeLength)
{
    holeName = std::move(name);
    length = holeLength;
}

void KelDrillHoleTrace::setWedge(std::string parentHole, double depth)
{
    wedgeHole = std::move(parentHole);
    wedgeDepth = depth;
}

bool KelDrillHoleTrace::getWedge(std::string* parentHole, double* depth) const
{
    if (parentHole)
        *parentHole = wedgeHole;
    if (depth)
        *depth = wedgeDepth;
    return wedgeDepth != 0;
}

double KelDrillHoleTrace::rad(double angle)
{
    return angle / 180.0 * kTracePi;
}

double KelDrillHoleTrace::deg(double angle)
{
    return angle / kTracePi * 180.0;
}

double KelDrillHoleTrace::delta_angle(double a, double b)
{
    double d = b - a;
    if (d > kTracePi)
        d -= kTraceTwoPi;
    if (d < -kTracePi)
        d += kTraceTwoPi;
    return d;
}

void KelDrillHoleTrace::beering(double az, double dp, double* x, double* y, double* z)
{
    const double a = az * kTraceDegToRad, d = dp * kTraceDegToRad;
    *x = std::sin(a) * std::cos(d);
    *y = std::cos(a) * std::cos(d);
    *z = std::sin(d);
}

double KelDrillHoleTrace::azimuth(double dx, double dy)
{
    if (dx == 0)
        return dy >= 0 ? 0.0 : 180.0;
    return (dx < 0 ? 180.0 : 0.0) + 90.0 - std::atan(dy / dx) * kTraceRadToDeg;
}

double KelDrillHoleTrace::dip(double dx, double dy, double dz)
{
    return std::atan(dz / std::sqrt(dx * dx + dy * dy)) * kTraceRadToDeg;
}

void KelDrillHoleTrace::computeTracePoint(double azimuth1, double dip1, double azimuth2, double dip2,
                                          double segmentLength, double distance, double* x, double* y, double* z,
                                          bool oldMethod)
{
    if (oldMethod)
        computeTracePointInternal(azimuth1, dip1, azimuth2, dip2, segmentLength, distance, x, y, z);
    else
        computeTracePointMinCurvature(azimuth1, dip1, azimuth2, dip2, segmentLength, distance, x, y, z);
}

void KelDrillHoleTrace::computeTracePointMinCurvature(double azimuth1, double dip1, double azimuth2, double dip2,
                                                      double D, double L, double* x, double* y, double* z)
{
    TraceVec e1{}, e2{};
    beering(azimuth1, dip1, &e1.x, &e1.y, &e1.z);
    beering(azimuth2, dip2, &e2.x, &e2.y, &e2.z);
    auto straight = [&] {
        *x += L * e1.x;
        *y += L * e1.y;
        *z += L * e1.z;
    };
    if (std::fabs(e1.x - e2.x) + std::fabs(e1.y - e2.y) + std::fabs(e1.z - e2.z) == 0) {
        straight();
        return;
    }
    const double t = traceAcos(traceDot(e1, e2));
    if (t == 0) {
        straight();
        return;
    }
    if (t < 1e-4) {
        // The arc's construction loses all precision as its radius grows; over such a
        // small dogleg the chord follows the mean direction of its ends within L*t*t.
        const double share = D != 0 ? L / (2 * D) : 0.0;
        TraceVec mean{e1.x + (e2.x - e1.x) * share, e1.y + (e2.y - e1.y) * share, e1.z + (e2.z - e1.z) * share};
        mean = traceScale(mean, 1.0 / traceNorm(mean));
        *x += L * mean.x;
        *y += L * mean.y;
        *z += L * mean.z;
        return;
    }
    const double R = D / t;
    const double a = L / R;
    const TraceVec n0 = traceCross(e1, e2);
    const double nn = traceNorm(n0);
    const double det = nn > 0 ? traceDet(e1, e2, traceScale(n0, 1.0 / nn)) : 0.0;
    if (!(det > 0)) {
        // Opposite directions leave the arc's plane undefined: go straight.
        straight();
        return;
    }
    const TraceVec N = traceScale(n0, 1.0 / nn);
    const TraceVec rhs{std::cos(a), std::cos(t - a), 0.0};
    // Cramer's rule on the rows e1, e2, N.
    const TraceVec c1{e1.x, e2.x, N.x}, c2{e1.y, e2.y, N.y}, c3{e1.z, e2.z, N.z};
    auto detColumns = [](const TraceVec& a1, const TraceVec& a2, const TraceVec& a3) {
        return a1.x * (a2.y * a3.z - a3.y * a2.z) - a2.x * (a1.y * a3.z - a3.y * a1.z) +
               a3.x * (a1.y * a2.z - a2.y * a1.z);
    };
    const double d = detColumns(c1, c2, c3);
    TraceVec w{detColumns(rhs, c2, c3) / d, detColumns(c1, rhs, c3) / d, detColumns(c1, c2, rhs) / d};
    w = traceScale(w, 1.0 / traceNorm(w));
    TraceVec A = traceCross(e1, N);
    A = traceScale(A, 1.0 / traceNorm(A));
    TraceVec B = traceCross(w, N);
    B = traceScale(B, 1.0 / traceNorm(B));
    if (std::fabs(a - traceAcos(traceDot(A, B))) > 0.1)
        A = traceScale(A, -1.0);
    *x += -R * A.x + R * B.x;
    *y += -R * A.y + R * B.y;
    *z += -R * A.z + R * B.z;
}

void KelDrillHoleTrace::computeTracePointInternal(double azimuth1, double dip1, double azimuth2, double dip2,
                                                  double D, double L, double* x, double* y, double* z)
{
    double q1 = rad(dip1), q2 = rad(dip2), p1 = rad(azimuth1 + 90), p2 = rad(azimuth2 + 90);
    double f = delta_angle(q1, q2), h = delta_angle(p1, p2);
    double m = h + f, l = f - h;
    auto recompute = [&] {
        f = delta_angle(q1, q2);
        h = delta_angle(p1, p2);
        m = h + f;
        l = f - h;
    };
    if (f == 0) {
        q1 += 1e-10;
        recompute();
    }
    if (h == 0) {
        p1 += 2e-10;
        recompute();
    }
    if (std::fabs(m) < 1e-10) {
        (q1 != 0 ? q1 : q2) += 3e-10;
        recompute();
    }
    if (std::fabs(l) < 1e-10) {
        (p1 != 0 ? p1 : p2) += 5e-10;
        recompute();
    }
    if (!x || !y || !z)
        return;
    const double s = L / D;
    const double CC = std::cos(p1) * std::cos(q1), CS = std::cos(p1) * std::sin(q1);
    const double SC = std::sin(p1) * std::cos(q1), SS = std::sin(p1) * std::sin(q1);
    const double H = std::sin(s * l) / l + std::sin(s * m) / m;
    const double I = std::cos(s * l) / l + std::cos(s * m) / m;
    const double E = std::cos(s * m) / m - std::cos(s * l) / l;
    const double G = std::sin(s * m) / m - std::sin(s * l) / l;
    const double J = 1 / m, K = 1 / l;
    *x = *x - (D / 2) * (CC * H + CS * I + SC * E - SS * G - CS * (J + K) - SC * (J - K));
    *y = *y + (D / 2) * (SC * H + SS * I - CC * E + CS * G - SS * (J + K) + CC * (J - K));
    *z = *z + (D / f) * (std::cos(q1) - std::cos(q1 + s * f));
}

bool KelDrillHoleTrace::computeSurvey(const KelDrillHoleSurvey& from, const KelDrillHoleSurvey& to, double depth,
                                      KelDrillHoleSurvey* out, bool oldMethod)
{
    if (from.x == to.x && from.y == to.y && from.z == to.z) {
        if (depth < from.depth)
            return false;
        double dx = 0, dy = 0, dz = 0;
        beering(from.azimuth, from.dip, &dx, &dy, &dz);
        const double L = depth - from.depth;
        out->setCoordinates(from.x + L * dx, from.y + L * dy, from.z + L * dz);
        out->setSurvey(depth, from.azimuth, from.dip);
        return true;
    }
    if (depth < from.depth || depth > to.depth)
        return false;
    const double D = to.depth - from.depth, L = depth - from.depth;
    double x = from.x, y = from.y, z = from.z;
    computeTracePoint(from.azimuth, from.dip, to.azimuth, to.dip, D, L, &x, &y, &z, oldMethod);
    const double share = D != 0 ? L / D : 0.0;
    const double az = from.azimuth + deg(delta_angle(rad(from.azimuth), rad(to.azimuth))) * share;
    const double dp = from.dip + deg(delta_angle(rad(from.dip), rad(to.dip))) * share;
    out->setCoordinates(x, y, z);
    out->setSurvey(depth, az, dp);
    return true;
}

bool KelDrillHoleTrace::add(KelDrillHoleSurvey& station)
{
    if ((lastDepth == -1 && station.depth != 0) || station.depth <= lastDepth)
        return false;
    lastDepth = station.depth;
    if (!stations.empty()) {
        const bool complete = station.azimuth != kTraceMissing && station.dip != kTraceMissing;
        station.setSurvey(station.depth, station.azimuth, station.dip);
        if (complete) {
            const KelDrillHoleSurvey& last = stations.back();
            double x = last.x, y = last.y, z = last.z;
            const double D = station.depth - last.depth;
            computeTracePoint(last.azimuth, last.dip, station.azimuth, station.dip, D, D, &x, &y, &z, useOldMethod);
            station.setCoordinates(x, y, z);
        }
    }
    stations.push_back(station);
    stationDepths.push_back(station.depth);
    return true;
}

void KelDrillHoleTrace::preInterpolate()
{
    if (stations.empty())
        return;
    KelDrillHoleSurvey previous = stations.front();
    double x = previous.x, y = previous.y, z = previous.z;
    for (size_t i = 1; i < stations.size(); ++i) {
        KelDrillHoleSurvey& station = stations[i];
        double az = station.azimuth, dp = station.dip;
        if (az == kTraceMissing || dp == kTraceMissing) {
            size_t next = i + 1;
            while (next < stations.size() &&
                   (stations[next].azimuth == kTraceMissing || stations[next].dip == kTraceMissing))
                ++next;
            if (next < stations.size()) {
                KelDrillHoleSurvey between;
                computeSurvey(previous, stations[next], station.depth, &between, useOldMethod);
                if (az == kTraceMissing)
                    az = between.azimuth;
                if (dp == kTraceMissing)
                    dp = between.dip;
            } else {
                if (az == kTraceMissing)
                    az = previous.azimuth;
                if (dp == kTraceMissing)
                    dp = previous.dip;
            }
        }
        station.setSurvey(station.depth, az, dp);
        const double D = station.depth - previous.depth;
        computeTracePoint(previous.azimuth, previous.dip, station.azimuth, station.dip, D, D, &x, &y, &z,
                          useOldMethod);
        station.setCoordinates(x, y, z);
        previous = station;
    }
}

void KelDrillHoleTrace::appendPoint(const KelDrillHoleSurvey& point, bool isComputed)
{
    interpolated.push_back(point);
    interpolatedDepths.push_back(point.depth);
    computed.push_back(isComputed);
}

int32_t KelDrillHoleTrace::interpolate(double step, const KelDrillHoleSurvey& from, const KelDrillHoleSurvey& to,
                                       double tolerance)
{
    double c = from.depth + step;
    if (to.depth < c) {
        appendPoint(to, false);
        return 1;
    }
    int32_t count = 0;
    double lastAppended = from.depth;
    while (c <= to.depth) {
        if (std::fabs(to.depth - c) < 2 * step * tolerance) {
            appendPoint(to, false);
        } else {
            KelDrillHoleSurvey point;
            computeSurvey(from, to, c, &point, useOldMethod);
            appendPoint(point, true);
        }
        lastAppended = interpolated.back().depth;
        ++count;
        c += step;
    }
    if (std::fabs(lastAppended - to.depth) > step * tolerance) {
        appendPoint(to, false);
        return count + 1;
    }
    return count;
}

int32_t KelDrillHoleTrace::interpolate(double step, bool stationsOnly)
{
    interpolated.clear();
    interpolatedDepths.clear();
    computed.clear();
    useNextStation = !stationsOnly;
    if (stations.empty())
        return 0;
    preInterpolate();
    if (stations.front().depth != 0 || length <= 0)
        return 0;
    bool endAdded = false;
    if (length > stations.back().depth) {
        const KelDrillHoleSurvey& last = stations.back();
        KelDrillHoleSurvey end;
        end.setSurvey(length, last.azimuth, last.dip);
        end.setCoordinates(last.x, last.y, last.z);
        endAdded = add(end);
    }
    appendPoint(stations.front(), false);
    for (size_t i = 1; i < stations.size(); ++i) {
        const KelDrillHoleSurvey& before = stations[i - 1];
        const KelDrillHoleSurvey& station = stations[i];
        if ((before.azimuth == station.azimuth && before.dip == station.dip) || stationsOnly)
            appendPoint(station, false);
        else
            interpolate(step, before, station, 0.01);
    }
    if (endAdded && computed.size() > 1)
        computed.back() = true;
    if (lastDepth > interpolated.back().depth) {
        const KelDrillHoleSurvey& last = stations.back();
        KelDrillHoleSurvey end;
        end.setSurvey(lastDepth, last.azimuth, last.dip);
        end.setCoordinates(last.x, last.y, last.z);
        interpolate(step, interpolated.back(), end, 0);
    }
    return static_cast<int32_t>(interpolated.size());
}

void KelDrillHoleTrace::setToInterpolated()
{
    interpolated.clear();
    interpolatedDepths.clear();
    computed.clear();
    useNextStation = true;
    for (const KelDrillHoleSurvey& station : stations)
        appendPoint(station, true);
}
