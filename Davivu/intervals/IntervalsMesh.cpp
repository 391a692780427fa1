#include "intervals/IntervalsMesh.h"

#include <algorithm>
#include <cmath>

void IntervalsMesh::addInterval(double fromDepth, const double fromPos[3], double toDepth,
                                const double toPos[3], const std::string& holeName, bool swap)
{
    intervals.addInterval(fromDepth, fromPos, toDepth, toPos, holeName, swap);
}

void IntervalsMesh::addHole(double fromDepth, const double fromPos[3], double toDepth,
                            const double toPos[3], const std::string& holeName, bool swap)
{
    Interval segment;
    segment.set(static_cast<int32_t>(holes.size()), fromDepth, fromPos, toDepth, toPos, holeName,
                swap, 0.0);
    holes.push_back(segment);
}

void IntervalsMesh::init()
{
    createComposites();
}

void IntervalsMesh::createComposites()
{
    composites.clear();
    for (const Interval& segment : holes)
        computeComposites(segment, &composites);
}

void IntervalsMesh::computeComposites(const Interval& segment, IntervalsIndex* target)
{
    double from[3];
    double to[3];
    segment.getIntervalPos(from, to);
    const double length = segment.length();
    double unit[3] = {0.0, 0.0, 0.0};
    if (length > 0.0)
        for (int k = 0; k < 3; ++k)
            unit[k] = (to[k] - from[k]) / length;
    const double step = length / 10.0;
    double previous[3] = {from[0], from[1], from[2]};
    // Up to eleven composites, the first of length zero at the from end.
    for (double s = 0.0; s <= length; s += step) {
        double next[3];
        for (int k = 0; k < 3; ++k)
            next[k] = from[k] + s * unit[k];
        Interval composite = segment;
        composite.setIntervalPos(previous, next);
        computeComposite(&composite);
        if (composite.radius() < maxSearchRadius)
            target->addInterval(composite);
        std::copy(next, next + 3, previous);
        if (step <= 0.0)
            break;
    }
}

void IntervalsMesh::computeComposite(Interval* composite)
{
    double middle[3];
    composite->getMiddlePoint(middle);
    composite->setRadius(maxSearchRadius);
    Interval nearest;
    if (!intervals.findCloserToPoint(middle, maxSearchRadius, &nearest))
        return;
    double centre[3];
    nearest.getMiddlePoint(centre);
    const double distance = std::hypot(middle[0] - centre[0], middle[1] - centre[1],
                                       middle[2] - centre[2]);
    composite->setRadius(distance - nearest.length() / 2.0);
}

double IntervalsMesh::function(double x, double y, double z)
{
    return -distanceField(x, y, z);
}

double IntervalsMesh::distanceField(double x, double y, double z)
{
    const double p[3] = {x, y, z};
    std::vector<Interval> found;
    if (!composites.findByPoint(p, maxSearchRadius, &found) || found.empty())
        return maxSearchRadius;
    double sum = 0.0;
    double nearest = 1e60;
    double smallest = 1e60;
    // A point on a composite's middle takes the value of the composites there: the
    // limit of the weighted sum's sign, where its weight has no finite value.
    double onMiddle = 0.0;
    int onMiddleCount = 0;
    for (const Interval& composite : found) {
        double middle[3];
        composite.getMiddlePoint(middle);
        const double d = std::hypot(x - middle[0], y - middle[1], z - middle[2]);
        const double r = composite.radius();
        nearest = std::min(nearest, d);
        smallest = std::min(smallest, r);
        const double weight = 1.0 / std::pow(d, 15);
        if (!std::isfinite(weight)) {
            onMiddle += r;
            ++onMiddleCount;
            continue;
        }
        sum += r * weight;
    }
    if (onMiddleCount > 0)
        return onMiddle / onMiddleCount;
    if (sum < 0.0 && nearest > 3.0 * std::fabs(smallest))
        return nearest;
    return sum;
}

void IntervalsMesh::getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax) const
{
    intervals.getBox(xmin, xmax, ymin, ymax, zmin, zmax);
    *xmin -= boxMargin;
    *ymin -= boxMargin;
    *zmin -= boxMargin;
    *xmax += boxMargin;
    *ymax += boxMargin;
    *zmax += boxMargin;
}
