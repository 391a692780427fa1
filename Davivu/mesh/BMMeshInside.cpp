#include "mesh/BMMesh.h"

#include <algorithm>
#include <cmath>

namespace {

bool usable(const std::vector<double>& list)
{
    return list.size() >= 2 && list.size() % 2 == 0;
}

enum Side { Below = -1, On = 0, Above = 1, NoSheet = 2 };

} // namespace

bool BMMesh::isInsideVector(double value, const std::vector<double>& list, double tolerance)
{
    if (!usable(list))
        return false;
    for (size_t k = 0; k + 1 < list.size(); k += 2)
        if (list[k] + tolerance <= value && value <= list[k + 1] - tolerance)
            return true;
    return false;
}

bool BMMesh::isNearBorder(double value, const std::vector<double>& list, double tolerance)
{
    if (!usable(list))
        return false;
    for (size_t k = 0; k + 1 < list.size(); k += 2)
        if (std::fabs(value - list[k]) < tolerance)
            return true;
    return false;
}

bool BMMesh::isInsideSurface(double value, const std::vector<double>& list, double tolerance)
{
    size_t count = 0;
    for (double c : list)
        if (value <= c + tolerance)
            ++count;
    return count % 2 == 1;
}

bool BMMesh::isInsideVector(const double point[3], double tolerance) const
{
    if (surface) {
        bool inside = false;
        isInsideSurface(point, tolerance, &inside);
        return inside;
    }
    if (!isInsideBox(point))
        return false;
    bool inside = false;
    if (ultraRobust) {
        if (isInsideOrtho(point, tolerance, &inside, false))
            return inside;
        if (isInsideRandom(point, tolerance, &inside))
            return inside;
        return false;
    }
    isInsideOrtho(point, tolerance, &inside, true);
    return inside;
}

bool BMMesh::isInsideVector(double x, double y, double z, double tolerance) const
{
    const double p[3] = {x, y, z};
    return isInsideVector(p, tolerance);
}

bool BMMesh::isInsideVector(const BMTriangle& triangle, double tolerance) const
{
    double c[3];
    triangle.getCenter(c);
    return isInsideVector(c, tolerance);
}

bool BMMesh::isInsideOrtho(const double point[3], double tolerance, bool* inside,
                           bool lenient) const
{
    std::vector<double> lists[3];
    crossX(point, lists[0], nullptr);
    std::vector<int32_t> candidates;
    findVectorY(point, nullptr, &candidates);
    crossXYZ(1, point, candidates, lists[1], nullptr);
    crossZ(point, lists[2], nullptr);
    int votes = 0;
    bool even = true;
    for (int axis = 0; axis < 3; ++axis) {
        clearCross(lists[axis], epsilon / 100.0);
        even = even && lists[axis].size() % 2 == 0;
        if (isInsideVector(point[axis], lists[axis], tolerance))
            ++votes;
    }
    *inside = lenient ? votes > 0 : votes == 3;
    return even && (lenient || votes == 0 || votes == 3);
}

bool BMMesh::isInsideRandom(const double point[3], double tolerance, bool* inside) const
{
    int valid = 0;
    int insideVotes = 0;
    int outsideVotes = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::vector<double> list;
        crossRandom(point, list);
        clearCross(list, epsilon / 100.0);
        if (list.size() % 2 == 1)
            continue;
        ++valid;
        if (isInsideVector(0.0, list, tolerance))
            ++insideVotes;
        else
            ++outsideVotes;
        if (valid > 9) {
            const double ratio = static_cast<double>(insideVotes) / valid;
            const double band = valid < 20 ? 0.15 : valid < 30 ? 0.2 : 0.3;
            if (ratio <= band || ratio >= 1.0 - band) {
                *inside = outsideVotes < insideVotes;
                return true;
            }
        }
        if (valid == 3 && (insideVotes == 3 || outsideVotes == 3)) {
            *inside = insideVotes == 3;
            return true;
        }
    }
    return false;
}

bool BMMesh::isInsideSurface(const double point[3], double tolerance, bool* inside) const
{
    std::vector<double> list;
    crossZ(point, list, nullptr);
    clearCross(list, epsilon / 100.0);
    if (list.empty()) {
        *inside = false;
        return true;
    }
    *inside = isInsideSurface(point[2], list, tolerance);
    if (invertSurface)
        *inside = !*inside;
    return true;
}

double BMMesh::distance(double maxDistance, const double point[3]) const
{
    double low[3];
    double high[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = point[k] - maxDistance;
        high[k] = point[k] + maxDistance;
    }
    std::vector<int32_t> candidates;
    findBox(low, high, nullptr, &candidates);
    double best = maxDistance;
    for (int32_t i : candidates)
        best = std::min(best, triangles[i].distance(point));
    return best;
}

int32_t BMMesh::sideOf(const double s[3]) const
{
    std::vector<double> list;
    crossZ(s, list, nullptr);
    clearCross(list, epsilon / 100.0);
    if (list.size() != 1)
        return NoSheet;
    const double h = s[2] - list[0];
    if (h > 1e-9)
        return Above;
    if (h < -1e-9)
        return Below;
    return On;
}

int32_t BMMesh::cutSegmentBySurface(double p[3], double q[3], bool keepAbove) const
{
    const int32_t sp = sideOf(p);
    const int32_t sq = sideOf(q);
    if (sp == NoSheet || sq == NoSheet)
        return 0;
    double x[3];
    if (sp == On) {
        std::copy(p, p + 3, x);
    } else if (sq == On) {
        std::copy(q, q + 3, x);
    } else if (sp == sq) {
        return 0;
    } else {
        double lo[3] = {p[0], p[1], p[2]};
        double hi[3] = {q[0], q[1], q[2]};
        const double length = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                        (q[2] - p[2]) * (q[2] - p[2]));
        const double tolerance = (length + 1.0) * 1e-9;
        for (int k = 0; k < 3; ++k)
            x[k] = (lo[k] + hi[k]) / 2.0;
        for (int iteration = 0; iteration < 60; ++iteration) {
            double m[3];
            for (int k = 0; k < 3; ++k)
                m[k] = (lo[k] + hi[k]) / 2.0;
            const int32_t sm = sideOf(m);
            if (sm == NoSheet || sm == On) {
                std::copy(m, m + 3, x);
                break;
            }
            if (sm == sp)
                std::copy(m, m + 3, lo);
            else
                std::copy(m, m + 3, hi);
            double span = 0.0;
            for (int k = 0; k < 3; ++k) {
                x[k] = (lo[k] + hi[k]) / 2.0;
                span += (hi[k] - lo[k]) * (hi[k] - lo[k]);
            }
            if (std::sqrt(span) <= tolerance)
                break;
        }
    }
    const int32_t cutSide = keepAbove ? Below : Above;
    if (sp == cutSide) {
        std::copy(x, x + 3, p);
        return 1;
    }
    if (sq == cutSide) {
        std::copy(x, x + 3, q);
        return 2;
    }
    if (sp == On) {
        std::copy(x, x + 3, p);
        return 1;
    }
    if (sq == On) {
        std::copy(x, x + 3, q);
        return 2;
    }
    return 0;
}
