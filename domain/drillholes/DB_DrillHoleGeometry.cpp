#include "drillholes/DB_DrillHole.h"

#include "geometry/GeometryEuclidean.h"
#include "polygons/KelPolyLine.h"
#include "polygons/KelPolygon.h"
#include "util/Util.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double curveStep = 3.0;
constexpr double curveTolerance = 0.01;
constexpr double noDistance = 1e60;

} // namespace

void DB_DrillHole::getCollar(double* x, double* y, double* z)
{
    double depth = 0.0;
    trace.getWedge(nullptr, &depth);
    trace.findPosition(depth, x, y, z, nullptr, nullptr);
}

void DB_DrillHole::getEnd(double* x, double* y, double* z)
{
    trace.findPosition(length, x, y, z, nullptr, nullptr);
}

bool DB_DrillHole::isWedged(std::string* parent, double* depth) const
{
    return trace.getWedge(parent, depth);
}

bool DB_DrillHole::findPosition(double depth, double* x, double* y, double* z)
{
    return trace.findPosition(depth, x, y, z, nullptr, nullptr);
}

bool DB_DrillHole::findDeviation(double depth, double* holeAzimuth, double* holeDip)
{
    return trace.findPosition(depth, nullptr, nullptr, nullptr, holeAzimuth, holeDip);
}

bool DB_DrillHole::findPositionByBench(double elevation, double* depth)
{
    if (benchHoleName != name) {
        benchHoleName = name;
        trace.createBenchs();
    }
    return trace.findPositionByBench(elevation, depth, nullptr, nullptr, nullptr, nullptr, nullptr);
}

bool DB_DrillHole::findCurve(double from, double to, KelPolyLine* line, long tag)
{
    return findCurve(trace, from, to, line, tag);
}

std::vector<double> DB_DrillHole::insert(const KelDrillHoleTrace&, const std::vector<double>& depths, double from,
                                         double to, double step)
{
    std::vector<double> samples{from};
    double previous = from;
    for (double station : depths) {
        for (double v = previous + step; v < station - step; v += step)
            samples.push_back(v);
        if (station > samples.back() + curveTolerance)
            samples.push_back(station);
        previous = station;
    }
    if (to > previous + curveTolerance)
        samples.push_back(to);
    if (samples.size() == 2)
        samples.clear();
    return samples;
}

bool DB_DrillHole::findCurve(KelDrillHoleTrace curveTrace, double from, double to, KelPolyLine* line, long tag)
{
    line->clear();
    const std::vector<double> stations = curveTrace.getSurveysDepth(from, to, true);
    const std::vector<double> samples = insert(curveTrace, stations, from, to, curveStep);
    bool found = true;
    auto addAt = [&](double depth) {
        double x = 0, y = 0, z = 0;
        if (!curveTrace.findPosition(depth, &x, &y, &z, nullptr, nullptr))
            found = false;
        line->addPoint(x, y, z, static_cast<int32_t>(tag), nullptr, false);
    };
    for (double depth : samples)
        addAt(depth);
    if (line->size() == 0) {
        addAt(from);
        for (double depth = from + curveStep; depth < to - 2.1; depth += curveStep)
            addAt(depth);
        addAt(to);
    }
    return found;
}

void DB_DrillHole::simplifyCurve(const KelPolyLine& line, KelPolyLine* out, double tolerance)
{
    if (line.size() > 0)
        simplifyCurve(line, out, 0, line.size() - 1, tolerance);
}

void DB_DrillHole::simplifyCurve(const KelPolyLine& line, KelPolyLine* out, long first, long last, double tolerance)
{
    double a[3], b[3];
    int32_t tagA = 0, tagB = 0;
    line.getPoint(static_cast<int32_t>(first), &a[0], &a[1], &a[2], &tagA);
    line.getPoint(static_cast<int32_t>(last), &b[0], &b[1], &b[2], &tagB);
    if (last - first <= 1) {
        out->addPoint(a[0], a[1], a[2], tagA, nullptr, false);
        if (first != last)
            out->addPoint(b[0], b[1], b[2], tagB, nullptr, false);
        return;
    }
    if (tolerance > maxDistanceToCurve(line, first, last, a, b)) {
        out->addPoint(a[0], a[1], a[2], tagA, nullptr, false);
        out->addPoint(b[0], b[1], b[2], tagB, nullptr, false);
        return;
    }
    const long middle = static_cast<long>(std::floor((last - first) * 0.5));
    simplifyCurve(line, out, first, first + middle, tolerance);
    simplifyCurve(line, out, first + middle + 1, last, tolerance);
}

double DB_DrillHole::maxDistanceToCurve(const KelPolyLine& line, long first, long last, const double* a,
                                        const double* b)
{
    double largest = 0.0;
    for (long i = first; i <= last; ++i) {
        double p[3];
        line.getPoint(static_cast<int32_t>(i), &p[0], &p[1], &p[2]);
        const double d = GeometryEuclidean::segment_point_dist_3d(a, b, p);
        if (d > largest)
            largest = d;
    }
    return largest;
}

bool DB_DrillHole::walkStart(double point[3], double* startDepth)
{
    trace.reset();
    KelDrillHoleSurvey first;
    bool computed = false;
    if (!trace.getCurrent(&first, &computed))
        return false;
    double depth = 0.0;
    if (trace.getWedge(nullptr, &depth)) {
        *startDepth = depth;
        return trace.findPosition(depth, &point[0], &point[1], &point[2], nullptr, nullptr);
    }
    *startDepth = 0.0;
    first.getCoordinates(&point[0], &point[1], &point[2]);
    return true;
}

template <typename Step>
bool DB_DrillHole::walk(Step step)
{
    double previous[3];
    double startDepth = 0.0;
    if (!walkStart(previous, &startDepth))
        return false;
    trace.reset();
    KelDrillHoleSurvey station;
    bool computed = false;
    while (trace.getNext(&station, &computed)) {
        if (station.getDepth() < startDepth)
            continue;
        double current[3];
        station.getCoordinates(&current[0], &current[1], &current[2]);
        if (step(previous, current))
            return true;
        previous[0] = current[0];
        previous[1] = current[1];
        previous[2] = current[2];
    }
    return false;
}

void DB_DrillHole::getTrace(KelPolyLine* line)
{
    line->clear();
    if (length == 0)
        return;
    walk([line](const double* a, const double* b) {
        line->addPoint(a[0], a[1], a[2], 0, nullptr, false);
        line->addPoint(b[0], b[1], b[2], 0, nullptr, false);
        return false;
    });
}

double DB_DrillHole::getTraceDistanceX(double x, double y, double z, const KelPolygon* polygon, double* nearest)
{
    if (length == 0)
        return noDistance;
    double smallest = noDistance;
    const double point[3] = {x, y, z};
    walk([&](const double* a, const double* b) {
        double d = 0.0;
        double near[3] = {0, 0, 0};
        if (polygon) {
            d = polygon->segmentDistance(a[0], a[1], a[2], b[0], b[1], b[2]);
        } else {
            double t = 0.0;
            GeometryEuclidean::segment_point_near_3d(a, b, point, near, &d, &t);
        }
        if (d < smallest) {
            smallest = d;
            if (nearest && !polygon) {
                nearest[0] = near[0];
                nearest[1] = near[1];
                nearest[2] = near[2];
            }
        }
        return false;
    });
    return smallest;
}

double DB_DrillHole::getTraceDistance(double x, double y, double z)
{
    return getTraceDistanceX(x, y, z, nullptr, nullptr);
}

double DB_DrillHole::getTraceDistance(const double point[3])
{
    return getTraceDistanceX(point[0], point[1], point[2], nullptr, nullptr);
}

double DB_DrillHole::getTraceDistance(const double point[3], double nearest[3])
{
    return getTraceDistanceX(point[0], point[1], point[2], nullptr, nearest);
}

double DB_DrillHole::getTraceDistance(const KelPolygon& polygon)
{
    return getTraceDistanceX(0, 0, 0, &polygon, nullptr);
}

bool DB_DrillHole::getTraceIntersection(const KelSection& section, double* x, double* y, double* z)
{
    if (length == 0)
        return false;
    return walk([&](const double* a, const double* b) {
        return section.segmentIntersectPlane(a[0], a[1], a[2], b[0], b[1], b[2], x, y, z);
    });
}

std::vector<double> DB_DrillHole::getHolePoints()
{
    std::vector<double> points;
    if (length == 0)
        return points;
    bool first = true;
    walk([&](const double* a, const double* b) {
        if (first) {
            points.insert(points.end(), a, a + 3);
            first = false;
        }
        points.insert(points.end(), b, b + 3);
        return false;
    });
    return points;
}

KelSection DB_DrillHole::createBestFitSection(bool threePoint)
{
    return createBestFitSection(getHolePoints(), threePoint);
}

KelSection DB_DrillHole::createBestFitSection(const std::vector<double>& points, bool threePoint)
{
    if (!threePoint)
        return KelSection::createBestFitSection(points);
    KelSection section;
    double first[3] = {0, 0, 0};
    double last[3] = {0, 0, 0};
    bool haveFirst = false;
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        if (!haveFirst && !(points[i] == 0 && points[i + 1] == 0 && points[i + 2] == 0)) {
            first[0] = points[i];
            first[1] = points[i + 1];
            first[2] = points[i + 2];
            haveFirst = true;
        }
        last[0] = points[i];
        last[1] = points[i + 1];
        last[2] = points[i + 2];
    }
    double azimuth = 0.0, dip = 0.0;
    const double below[3] = {first[0], first[1], last[2]};
    if (section.setThreePoints(first, last, below)) {
        section.getAngles(&azimuth, &dip);
    } else {
        const double middle[3] = {(first[0] + last[0]) * 0.5, (first[1] + last[1]) * 0.5 + 10,
                                  (first[2] + last[2]) * 0.5};
        if (!section.setThreePoints(first, last, middle)) {
            section.setBestFitView(points, 0.1);
            return section;
        }
        section.getAngles(&azimuth, &dip);
        // A horizontal plane, whichever way its normal was turned, has no useful azimuth.
        if (std::fabs(std::fabs(dip) - 90.0) < 1e-6) {
            double bearing = 0.0, slope = 0.0;
            Util::getDirection(first[0], first[1], first[2], last[0], last[1], last[2], &bearing, &slope);
            azimuth = bearing + 90.0;
        }
    }
    if (std::fabs(azimuth) < 0.00001)
        azimuth = 0.0;
    section.setAngles(azimuth, 0.0);
    section.setModification(true);
    section.setBestFitView(points, 0.1);
    return section;
}
