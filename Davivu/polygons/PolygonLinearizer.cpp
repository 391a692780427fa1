#include "polygons/PolygonLinearizer.h"

#include "objects/KelTransformation.h"

#include <cmath>

namespace {

// A copy of the outline turned about the vertical axis by `angle` degrees.
void rotateOutlineInto(KelPolygon& polygon, double angle, KelPolygon* out)
{
    KelTransformation turn(true);
    turn.rotate(angle, 0.0, 0.0);
    polygon.transform(turn, out);
}

long wrapLinearizerIndex(long index, long n)
{
    if (n <= 0)
        return index;
    long r = index % n;
    return r < 0 ? r + n : r;
}

} // namespace

PolygonLinearizer::PolygonLinearizer() = default;

PolygonLinearizer::PolygonLinearizer(const PolygonLinearizer& other)
    : maxExtent(other.maxExtent), maxExtentAngle(other.maxExtentAngle),
      minExtent(other.minExtent), minExtentAngle(other.minExtentAngle),
      rotatedFirst(const_cast<KelPolygon&>(other.rotatedFirst)),
      rotatedSecond(const_cast<KelPolygon&>(other.rotatedSecond))
{
    // The polygon copy constructor copies the prototype only; the outlines follow.
    other.rotatedFirst.copyTo(&rotatedFirst);
    other.rotatedSecond.copyTo(&rotatedSecond);
}

PolygonLinearizer::PolygonLinearizer(PolygonLinearizer& other)
    : PolygonLinearizer(static_cast<const PolygonLinearizer&>(other))
{
}

PolygonLinearizer::~PolygonLinearizer() = default;

double PolygonLinearizer::get1DLength(KelPolygon& polygon)
{
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    polygon.getBox(&minX, &maxX, &minY, &maxY);
    return maxX - minX;
}

double PolygonLinearizer::findBestRotation(double from, double to, double step,
                                           KelPolygon& polygon, double* ratio)
{
    for (double a = from; a < to; a += step) {
        KelPolygon turned(polygon);
        rotateOutlineInto(polygon, a, &turned);
        const double e = get1DLength(turned);
        if (maxExtent < e) {
            maxExtent = e;
            maxExtentAngle = a;
        }
        if (minExtent > e) {
            minExtent = e;
            minExtentAngle = a;
        }
    }
    *ratio = minExtent / maxExtent;
    return maxExtentAngle;
}

double PolygonLinearizer::findBestRotation(KelPolygon& polygon, double* ratio)
{
    maxExtent = 0.0;
    maxExtentAngle = 0.0;
    minExtent = 1e60;
    minExtentAngle = 0.0;
    const double coarse = findBestRotation(-75.0, 75.0, 10.0, polygon, ratio);
    return findBestRotation(coarse - 10.0, coarse + 10.0, 1.0, polygon, ratio);
}

double PolygonLinearizer::setPolygons(KelPolygon& first, KelPolygon& second)
{
    double ratio = 0.0;
    double angle = findBestRotation(first, &ratio);
    // A nearly circular outline has no direction that stands out.
    if (ratio > 0.8)
        angle = 0.0;
    rotateOutlineInto(first, angle, &rotatedFirst);
    rotateOutlineInto(second, angle, &rotatedSecond);
    return 0.0;
}

std::vector<std::pair<double, double>> PolygonLinearizer::findExtremities(KelPolygon& polygon,
                                                                          long* leftIndex,
                                                                          long* rightIndex)
{
    std::vector<std::pair<double, double>> out;
    const long n = polygon.size();
    if (n == 0)
        return out;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    polygon.getBox(&minX, &maxX, &minY, &maxY);
    for (long i = 0; i < n; ++i) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        polygon.getControlPoint(static_cast<int32_t>(i), &x, &y, &z);
        if (x == maxX)
            *rightIndex = i;
        if (x == minX)
            *leftIndex = i;
        out.emplace_back((x - minX) / (maxX - minX), (y - minY) / (maxY - minY));
    }
    if (*rightIndex < *leftIndex)
        *rightIndex += n;
    return out;
}

std::vector<double> PolygonLinearizer::slope(std::vector<std::pair<double, double>>& points)
{
    const size_t n = points.size();
    std::vector<double> out;
    out.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        const auto& a = points[k];
        const auto& b = points[(k + 1) % n];
        out.push_back(std::fabs((a.first - b.first) / (a.second - b.second)));
    }
    return out;
}

long PolygonLinearizer::steepestNear(bool start, long around, std::vector<double>& slopes)
{
    const long n = static_cast<long>(slopes.size());
    long best = -1;
    double bestSlope = 1e60;
    for (long k = around - 2; k <= around + 1; ++k) {
        const long edge = wrapLinearizerIndex(k, n);
        // NaN never wins the comparison.
        if (slopes[edge] < bestSlope) {
            bestSlope = slopes[edge];
            best = edge;
        }
    }
    if (start)
        return best;
    return n > 0 ? wrapLinearizerIndex(best + 1, n) : 0;
}

long PolygonLinearizer::minXminY(bool start, long leftIndex, long,
                                 std::vector<std::pair<double, double>>&,
                                 std::vector<double>& slopes)
{
    if (slopes.empty())
        return -1;
    return steepestNear(start, leftIndex, slopes);
}

long PolygonLinearizer::maxXminY(bool start, long, long rightIndex,
                                 std::vector<std::pair<double, double>>&,
                                 std::vector<double>& slopes)
{
    if (slopes.empty())
        return -1;
    return steepestNear(start, rightIndex, slopes);
}

long PolygonLinearizer::minXmaxY(bool start, long leftIndex, long rightIndex,
                                 std::vector<std::pair<double, double>>& points,
                                 std::vector<double>& slopes)
{
    return minXminY(!start, leftIndex, rightIndex, points, slopes);
}

long PolygonLinearizer::maxXmaxY(bool start, long leftIndex, long rightIndex,
                                 std::vector<std::pair<double, double>>& points,
                                 std::vector<double>& slopes)
{
    return maxXminY(!start, leftIndex, rightIndex, points, slopes);
}

bool PolygonLinearizer::isTopSide(KelPolygon& polygon, long leftIndex, long rightIndex)
{
    const long n = polygon.size();
    if (n == 0)
        return false;
    auto yAt = [&polygon, n](long i) {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        polygon.getControlPoint(static_cast<int32_t>(wrapLinearizerIndex(i, n)), &x, &y, &z);
        return y;
    };
    double s1 = 0.0;
    if (rightIndex != leftIndex)
        for (long i = rightIndex; i <= leftIndex + n; ++i)
            s1 += yAt(i);
    double s2 = 0.0;
    for (long i = leftIndex; i <= rightIndex; ++i)
        s2 += yAt(i);
    return s2 < s1;
}

std::vector<std::pair<long, long>> PolygonLinearizer::match()
{
    long left1 = 0;
    long right1 = 0;
    auto p1 = findExtremities(rotatedFirst, &left1, &right1);
    auto slopes1 = slope(p1);
    const bool top1 = isTopSide(rotatedFirst, left1, right1);
    long left2 = 0;
    long right2 = 0;
    auto p2 = findExtremities(rotatedSecond, &left2, &right2);
    auto slopes2 = slope(p2);
    const bool top2 = isTopSide(rotatedSecond, left2, right2);
    const long n1 = rotatedFirst.size();
    const long n2 = rotatedSecond.size();
    auto wrap = [](long index, long n) { return index < 0 || n <= 0 ? index : index % n; };
    std::vector<std::pair<long, long>> out;
    out.emplace_back(wrap(minXminY(top1, left1, right1, p1, slopes1), n1),
                     wrap(minXminY(top2, left2, right2, p2, slopes2), n2));
    out.emplace_back(wrap(minXminY(!top1, left1, right1, p1, slopes1), n1),
                     wrap(minXminY(!top2, left2, right2, p2, slopes2), n2));
    out.emplace_back(wrap(maxXminY(top1, left1, right1, p1, slopes1), n1),
                     wrap(maxXminY(top2, left2, right2, p2, slopes2), n2));
    out.emplace_back(wrap(maxXminY(!top1, left1, right1, p1, slopes1), n1),
                     wrap(maxXminY(!top2, left2, right2, p2, slopes2), n2));
    return out;
}

void PolygonLinearizer::inverse(long a, long b, long c, long* out1, long* out2)
{
    *out1 = c;
    *out2 = b < c ? a + b : b - a;
}
