#include "intervals/IntervalsIndex.h"
#include "intervals/IntervalsLimits.h"

#include "geometry/GeometryEuclidean.h"
#include "mesh/SpatialTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool IntervalsIndex::Tree::removeBox(int32_t id, const double low[3], const double high[3])
{
    return tree && tree->remove(id, low, high);
}

IntervalsIndex::IntervalsIndex()
{
    tree.createIndex();
    clearBox(boxMin, boxMax);
}

IntervalsIndex::IntervalsIndex(const IntervalsIndex& other)
    : tree(other.tree), intervals(other.intervals), renumbered(other.renumbered)
{
    std::copy(other.boxMin, other.boxMin + 3, boxMin);
    std::copy(other.boxMax, other.boxMax + 3, boxMax);
    refillTree(other);
}

IntervalsIndex& IntervalsIndex::operator=(const IntervalsIndex& other)
{
    if (this != &other) {
        tree = other.tree;
        intervals = other.intervals;
        renumbered = other.renumbered;
        std::copy(other.boxMin, other.boxMin + 3, boxMin);
        std::copy(other.boxMax, other.boxMax + 3, boxMax);
        refillTree(other);
    }
    return *this;
}

void IntervalsIndex::refillTree(const IntervalsIndex& source)
{
    // The copied holder starts with an empty tree: give it the source's entries, that
    // is every interval not removed since it was added, in position order.
    tree.createIndex();
    constexpr double far = std::numeric_limits<double>::max();
    const double low[3] = {-far, -far, -far};
    const double high[3] = {far, far, far};
    std::vector<int32_t> ids;
    source.query(low, high, &ids);
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
        double min[3];
        double max[3];
        intervals[id].getBox(min, max);
        tree.addBox(id, min, max);
    }
}

Interval IntervalsIndex::getInterval(int32_t i) const
{
    if (i < 0 || i >= size())
        return Interval();
    return intervals[i];
}

void IntervalsIndex::setInterval(const Interval& interval)
{
    const int32_t position = positionOf(interval);
    if (position >= 0)
        intervals[position] = interval;
}

void IntervalsIndex::getBox(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                            double* zmax) const
{
    *xmin = boxMin[0] - 10.0;
    *ymin = boxMin[1] - 10.0;
    *zmin = boxMin[2] - 10.0;
    *xmax = boxMax[0] + 10.0;
    *ymax = boxMax[1] + 10.0;
    *zmax = boxMax[2] + 10.0;
}

double IntervalsIndex::getBoxVolume() const
{
    double volume = 1.0;
    for (int k = 0; k < 3; ++k)
        volume *= std::fabs(boxMax[k] - boxMin[k]);
    return volume;
}

void IntervalsIndex::clear()
{
    clearBox(boxMin, boxMax);
    intervals.clear();
    renumbered.clear();
    tree.createIndex();
}

int32_t IntervalsIndex::addInterval(const Interval& interval)
{
    const int32_t position = size();
    intervals.push_back(interval);
    if (interval.index != position)
        renumbered[interval.index].push_back(position);
    double min[3];
    double max[3];
    interval.getBox(min, max);
    tree.addBox(position, min, max);
    makeBox(interval.fromPos, boxMin, boxMax, 0.0);
    makeBox(interval.toPos, boxMin, boxMax, 0.0);
    return interval.index;
}

int32_t IntervalsIndex::addInterval(int32_t index, double fromDepth, const double fromPos[3],
                                    double toDepth, const double toPos[3],
                                    const std::string& holeName, bool swap)
{
    Interval interval;
    interval.set(index, fromDepth, fromPos, toDepth, toPos, holeName, swap, 0.0);
    return addInterval(interval);
}

int32_t IntervalsIndex::addInterval(double fromDepth, const double fromPos[3], double toDepth,
                                    const double toPos[3], const std::string& holeName, bool swap)
{
    return addInterval(size(), fromDepth, fromPos, toDepth, toPos, holeName, swap);
}

void IntervalsIndex::copyTo(IntervalsIndex* target) const
{
    if (target == this)
        return;
    target->clear();
    for (const Interval& interval : intervals)
        target->addInterval(interval);
}

bool IntervalsIndex::removeInterval(int32_t i)
{
    if (i < 0 || i >= size())
        return false;
    Interval& stored = intervals[i];
    stored.deleted = true;
    double min[3];
    double max[3];
    stored.getBox(min, max);
    return tree.removeBox(i, min, max);
}

bool IntervalsIndex::removeInterval(Interval& interval)
{
    const bool removed = removeInterval(positionOf(interval));
    if (removed)
        interval.deleted = true;
    return removed;
}

int32_t IntervalsIndex::positionOf(const Interval& interval) const
{
    const int32_t number = interval.index;
    const auto sameInterval = [&interval](const Interval& stored) {
        return stored.holeName == interval.holeName && stored.fromDepth == interval.fromDepth &&
               stored.toDepth == interval.toDepth && stored.equal(interval);
    };
    // Several intervals may carry one number: prefer the one this interval is a copy
    // of, else the first.
    int32_t first = -1;
    int32_t match = -1;
    const auto consider = [&](int32_t position) {
        if (first < 0 || position < first)
            first = position;
        if (sameInterval(intervals[position]) && (match < 0 || position < match))
            match = position;
    };
    if (number >= 0 && number < size() && intervals[number].index == number)
        consider(number);
    if (const auto it = renumbered.find(number); it != renumbered.end())
        for (int32_t position : it->second)
            consider(position);
    return match >= 0 ? match : first;
}

void IntervalsIndex::clearBox(double min[3], double max[3])
{
    for (int k = 0; k < 3; ++k) {
        min[k] = kNoDistance;
        max[k] = -kNoDistance;
    }
}

void IntervalsIndex::makeBox(const double p[3], double min[3], double max[3], double d)
{
    for (int k = 0; k < 3; ++k) {
        min[k] = std::min(min[k], p[k] - d);
        max[k] = std::max(max[k], p[k] + d);
    }
}

void IntervalsIndex::makeBox(const double p[3], const double q[3], double min[3], double max[3],
                             double d)
{
    clearBox(min, max);
    makeBox(p, min, max, d);
    makeBox(q, min, max, d);
}

bool IntervalsIndex::query(const double low[3], const double high[3],
                           std::vector<int32_t>* out) const
{
    return tree.findBox(low, high, nullptr, out);
}

bool IntervalsIndex::findByPoint(const double p[3], double d, std::vector<Interval>* out) const
{
    double min[3];
    double max[3];
    makeBox(p, p, min, max, d);
    std::vector<int32_t> ids;
    if (!query(min, max, &ids))
        return false;
    if (out) {
        out->clear();
        for (int32_t id : ids)
            if (!intervals[id].deleted)
                out->push_back(intervals[id]);
    }
    return true;
}

bool IntervalsIndex::findByInterval(const Interval& interval, double d, std::vector<Interval>* out,
                                    std::set<Interval>* found) const
{
    double min[3];
    double max[3];
    makeBox(interval.fromPos, interval.toPos, min, max, d);
    std::vector<int32_t> ids;
    if (!query(min, max, &ids))
        return false;
    if (out)
        out->clear();
    for (int32_t id : ids) {
        const Interval& stored = intervals[id];
        if (stored.deleted)
            continue;
        if (out)
            out->push_back(stored);
        if (found)
            found->insert(stored);
    }
    return true;
}

bool IntervalsIndex::findCloserToPoint(const double p[3], double d, Interval* out) const
{
    std::vector<Interval> list;
    if (!findByPoint(p, d, &list) || list.empty())
        return false;
    size_t best = 0;
    double bestDistance = list[0].dist(p);
    for (size_t i = 1; i < list.size(); ++i) {
        const double distance = list[i].dist(p);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    *out = list[best];
    return true;
}

bool IntervalsIndex::findCloserToInterval(const Interval& interval, double d, Interval* first,
                                          Interval* second) const
{
    std::vector<Interval> list;
    if (!findByInterval(interval, d, &list, nullptr))
        return false;
    const auto isCandidate = [&interval](const Interval& other) {
        return !other.deleted && other.index != interval.index &&
               other.holeName != interval.holeName;
    };
    const Interval* firstFound = nullptr;
    for (const Interval& other : list)
        if (isCandidate(other))
            firstFound = &other;
    const Interval* secondFound = nullptr;
    if (firstFound) {
        for (const Interval& other : list)
            if (isCandidate(other) && other.holeName != firstFound->holeName)
                secondFound = &other;
        *first = *firstFound;
    }
    const bool secondCopied = second && secondFound && secondFound != firstFound;
    if (secondCopied)
        *second = *secondFound;
    if (!second)
        return firstFound != nullptr;
    return firstFound && secondCopied;
}

bool IntervalsIndex::findCloserToSegment(const Interval& a, const Interval& b, double d,
                                         Interval* best, Interval* previous) const
{
    double bestDistance = kNoDistance;
    bool found = false;
    std::vector<Interval> list;
    for (const Interval* side : {&a, &b}) {
        if (!findByInterval(*side, d, &list, nullptr))
            continue;
        for (const Interval& candidate : list) {
            if (candidate.holeName == a.holeName || candidate.holeName == b.holeName)
                continue;
            const double distance = std::min({candidate.dist(a.fromPos, b.fromPos),
                                              candidate.dist(a.fromPos, b.toPos),
                                              candidate.dist(a.toPos, b.toPos),
                                              candidate.dist(a.toPos, b.fromPos)});
            if (distance < bestDistance) {
                if (previous)
                    *previous = *best;
                *best = candidate;
                bestDistance = distance;
                found = true;
            }
        }
    }
    return found;
}

std::string IntervalsIndex::createName(const Interval& a, const Interval& b, const Interval& c)
{
    int32_t numbers[3] = {a.index, b.index, c.index};
    std::sort(numbers, numbers + 3);
    return std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
           std::to_string(numbers[2]);
}

bool IntervalsIndex::lineSegInt(const double p1[3], const double p2[3], const double q1[3],
                                const double q2[3])
{
    return GeometryEuclidean::segments_dist_3d_A(p1, p2, q1, q2) < 0.01;
}
