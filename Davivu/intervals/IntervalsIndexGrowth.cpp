// Growth of a body of truncated prisms between drill holes.
#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"
#include "mesh/BMMesh.h"

namespace {

void addCapsToMesh(const TruncatedPrism& prism, BMMesh* mesh)
{
    BMTriangle top;
    BMTriangle bottom;
    prism.getTriangles(&top, &bottom);
    mesh->addTriangle(top);
    mesh->addTriangle(bottom);
}

} // namespace

void IntervalsIndex::recordPrism(Interval& interval, int32_t n)
{
    interval.addPrism(n);
    const int32_t position = positionOf(interval);
    if (position >= 0)
        intervals[static_cast<size_t>(position)].addPrism(n);
}

bool IntervalsIndex::createFirstPrism(double x, IntervalsIndex& index,
                                      std::vector<TruncatedPrism>* prisms, BMMesh* mesh)
{
    for (int32_t i = 0; i < size(); ++i) {
        Interval seed = getInterval(i);
        Interval first;
        Interval second;
        if (!findCloserToInterval(seed, x, &first, &second))
            continue;
        TruncatedPrism prism;
        if (!prism.setFromIntervals(seed, first, second, *mesh, index, false))
            continue;
        removeInterval(seed);
        removeInterval(first);
        removeInterval(second);
        const int32_t n = static_cast<int32_t>(prisms->size());
        recordPrism(seed, n);
        recordPrism(first, n);
        recordPrism(second, n);
        prisms->push_back(prism);
        addCapsToMesh(prism, mesh);
        return true;
    }
    return false;
}

bool IntervalsIndex::createExpandPrisms(double x, IntervalsIndex& index,
                                        std::vector<TruncatedPrism>* prisms, BMMesh* mesh,
                                        std::map<Interval, int>* failures)
{
    bool grewEver = false;
    for (;;) {
        failures->clear();
        if (prisms->empty())
            break;
        bool grew = false;
        for (size_t c = 0; c < prisms->size(); ++c) {
            TruncatedPrism prism = (*prisms)[c];
            if (prism.isFull())
                continue;
            const std::vector<Interval> candidates = prism.findCloser(x, *this, nullptr);
            const Interval* best = nullptr;
            int bestSide = -1;
            double bestDistance = 0;
            for (const Interval& candidate : candidates) {
                int side = -1;
                double quality = 0;
                const double d = prism.allSidesdistance(candidate, &side, &quality);
                if (d != 0 && (!best || d < bestDistance)) {
                    best = &candidate;
                    bestSide = side;
                    bestDistance = d;
                }
            }
            if (!best || bestDistance > x)
                continue;
            Interval chosen = *best;
            if (prism.expand(chosen, bestSide, *this, index, mesh, prisms)) {
                (*prisms)[c] = prism;
                grew = true;
            } else if (!grew) {
                ++(*failures)[*best];
            }
        }
        if (!grew)
            break;
        grewEver = true;
    }
    return grewEver;
}

bool IntervalsIndex::createClosePrisms(IntervalsIndex& index, std::vector<TruncatedPrism>* prisms,
                                       BMMesh* mesh)
{
    bool closedEver = false;
    while (size() > 0) {
        bool closed = false;
        for (int32_t i = 0; i < size(); ++i) {
            const std::vector<int32_t> list = intervals[static_cast<size_t>(i)].getPrismIndexes();
            for (size_t j = 0; j < list.size(); ++j)
                for (size_t k = j + 1; k < list.size(); ++k)
                    if (close(intervals[static_cast<size_t>(i)], list[j], list[k], index, prisms, mesh))
                        closed = true;
        }
        if (!closed)
            break;
        closedEver = true;
    }
    return closedEver;
}

bool IntervalsIndex::close(Interval& shared, int p, int q, IntervalsIndex& index,
                           std::vector<TruncatedPrism>* prisms, BMMesh* mesh)
{
    const TruncatedPrism first = (*prisms)[static_cast<size_t>(p)];
    const TruncatedPrism second = (*prisms)[static_cast<size_t>(q)];
    int common = 0;
    for (const Interval& a : first.getIntervals())
        for (const Interval& b : second.getIntervals())
            if (a.getIndex() == b.getIndex()) {
                ++common;
                break;
            }
    if (common >= 2)
        return false;
    std::vector<Interval> fromFirst = first.findOtherIntervals(shared, nullptr);
    std::vector<Interval> fromSecond = second.findOtherIntervals(shared, nullptr);
    if (fromFirst.size() != 1 || fromSecond.size() != 1 ||
        fromFirst[0].getIndex() == fromSecond[0].getIndex())
        return false;
    Interval& a = fromFirst[0];
    Interval& b = fromSecond[0];
    TruncatedPrism gap;
    gap.crossedHole.clear();
    if (!gap.testFromIntervals(a, b, shared, *mesh, index))
        return false;
    gap.setFromIntervals(a, b, shared);
    gap.setSideOpen(false, true, true);
    const int32_t n = static_cast<int32_t>(prisms->size());
    recordPrism(a, n);
    recordPrism(b, n);
    shared.addPrism(n);  // the stored interval itself
    (*prisms)[static_cast<size_t>(p)].setSide(shared, a, true);
    (*prisms)[static_cast<size_t>(q)].setSide(shared, b, true);
    addCapsToMesh(gap, mesh);
    prisms->push_back(gap);
    return true;
}

bool TruncatedPrism::expand(Interval& candidate, int side, IntervalsIndex& pool,
                            IntervalsIndex& index, BMMesh* mesh, std::vector<TruncatedPrism>* prisms)
{
    if (side < 0 || side > 2)
        return false;
    Interval& a = side == 2 ? interval1 : interval0;
    Interval& b = side == 0 ? interval1 : interval2;
    TruncatedPrism grown;
    if (!grown.setFromIntervals(a, b, candidate, *mesh, index, false))
        return false;
    sideOpen[side] = true;
    pool.removeInterval(candidate);
    const int32_t n = static_cast<int32_t>(prisms->size());
    pool.recordPrism(a, n);
    pool.recordPrism(b, n);
    pool.recordPrism(candidate, n);
    grown.setSideOpen(true, false, false);
    addCapsToMesh(grown, mesh);
    prisms->push_back(grown);
    return true;
}
