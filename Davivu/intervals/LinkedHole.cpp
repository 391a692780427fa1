#include "intervals/LinkedHole.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kLinkedNoCost = 1e60;
constexpr double kLinkedTolerance = 0.001;

} // namespace

void LinkedHole::setCalculation(double pillar, double minLength, bool fit, double newCutOff,
                                double newDilution, bool capped, double capValue)
{
    miningPillar = pillar;
    minimalLength = minLength;
    fitToAssayExtremities = fit;
    cutOff = newCutOff;
    dilution = newDilution;
    useCapping = capped;
    capping = capValue;
    current.setGrade(cutOff, dilution);
}

void LinkedHole::setConstructiveControl(double goodMaximal, double wasteMaximal)
{
    goodMaximalLength = goodMaximal;
    wasteMaximalLength = wasteMaximal;
}

void LinkedHole::setDestructiveControl(bool chop, bool eraseUnderPillar, bool eraseShort,
                                       double metalFactor)
{
    chopToMiningPillar = chop;
    eraseUnderMiningPillar = eraseUnderPillar;
    eraseUnderMinimalLength = eraseShort;
    minimalMetal = metalFactor;
}

void LinkedHole::addAssay(LinkedAssay assay)
{
    assay.setCaping(useCapping, capping);
    // A filler closes a gap after `current` only: an assay fed out of depth order would
    // otherwise get fillers that move away from it without end.
    if (!current.empty() && assay.getFrom() >= current.getTo()) {
        const double gap = current.distance(assay);
        if (gap > kLinkedTolerance) {
            const double from = assay.getFrom();
            const double start = from - gap;
            const double zStart = from != 0 ? assay.getZFrom() * start / from : assay.getZFrom();
            const double zEnd =
                assay.getTo() != 0 ? assay.getZTo() * from / assay.getTo() : assay.getZFrom();
            LinkedAssay filler = assay;
            filler.set(start, zStart, from, zEnd, 0, assay.getCutOff());
            addAssay(filler);
        }
    }
    assays.push_back(assay);
    const bool currentGood = current.getProfit() >= 0;
    const bool assayGood = assay.getProfit() >= 0;
    if (currentGood == assayGood) {
        current.add(assay);
        return;
    }
    if (!current.empty())
        intervals.push_back(current);
    current = emptyInterval();
    current.add(assay);
}

void LinkedHole::clear()
{
    intervals.clear();
    current = emptyInterval();
}

void LinkedHole::finalize()
{
    if (current.empty())
        return;
    intervals.push_back(current);
    current = emptyInterval();
}

bool LinkedHole::run()
{
    finalize();
    steps.assign(10, false);
    steps[0] = steps[1] = true;
    steps[2] = stepTwo();
    steps[3] = stepThree();
    stepFour();
    if (chopToMiningPillar)
        steps[6] = stepSix();
    if (eraseUnderMiningPillar)
        steps[7] = stepSeven();
    if (eraseUnderMinimalLength)
        steps[8] = stepEight();
    if (minimalMetal > 0)
        steps[9] = stepNine();
    return steps[6] || steps[7];
}

bool LinkedHole::isStepUsed(int n) const
{
    return n >= 0 && static_cast<size_t>(n) < steps.size() && steps[static_cast<size_t>(n)];
}

std::vector<std::pair<double, double>> LinkedHole::getIntervals(bool withWaste)
{
    finalize();
    std::vector<std::pair<double, double>> result;
    for (const LinkedInterval& interval : intervals) {
        if (interval.empty() || (!withWaste && interval.getProfit() < 0))
            continue;
        result.emplace_back(interval.getFrom(), interval.getTo());
    }
    return result;
}

bool LinkedHole::stepTwo()
{
    if (intervals.size() < 3)
        return false;
    bool joined = false;
    Iter s = intervals.begin();
    if (s->getProfit() < 0)
        ++s;
    while (s != intervals.end()) {
        const Iter w = std::next(s);
        if (w == intervals.end())
            break;
        const Iter g = std::next(w);
        if (g == intervals.end())
            break;
        LinkedInterval a = emptyInterval();
        a.merge(*s);
        a.merge(*w);
        LinkedInterval b = emptyInterval();
        b.merge(*g);
        b.merge(*w);
        const double wasteLength = w->getLength();
        if ((miningPillar == 0 || miningPillar > wasteLength) &&
            wasteLength < wasteMaximalLength && a.getProfit() >= 0 && b.getProfit() >= 0 &&
            goodMaximalLength >= a.getLength() + g->getLength()) {
            a.merge(*g);
            *g = std::move(a);
            intervals.erase(s);
            intervals.erase(w);
            joined = true;
        }
        s = g;
    }
    return joined;
}

bool LinkedHole::stepThree()
{
    if (intervals.size() < 3)
        return false;
    bool dissolved = false;
    Iter w1 = intervals.begin();
    if (w1->getProfit() >= 0)
        ++w1;
    while (w1 != intervals.end()) {
        const Iter s = std::next(w1);
        if (s == intervals.end())
            break;
        const Iter w2 = std::next(s);
        if (w2 == intervals.end())
            break;
        LinkedInterval a = emptyInterval();
        a.merge(*w1);
        a.merge(*s);
        a.merge(*w2);
        if (minimalLength > s->getLength() && a.getProfit() < 0) {
            *w2 = std::move(a);
            intervals.erase(w1);
            intervals.erase(s);
            dissolved = true;
        }
        w1 = w2;
    }
    return dissolved;
}

bool LinkedHole::stepFour()
{
    // Every join or dissolve removes intervals, so the loop ends.
    bool changed = true;
    while (changed) {
        const bool joined = stepTwo();
        const bool dissolved = stepThree();
        changed = joined || dissolved;
    }
    return false;
}

bool LinkedHole::greedyLoop(bool byProfit)
{
    const int most = countOverMinimalLength();
    const bool first = stepSixGreedy(byProfit);
    bool last = first;
    for (int calls = 1; last && calls < most; ++calls)
        last = stepSixGreedy(byProfit);
    return first;
}

bool LinkedHole::stepSix()
{
    return greedyLoop(false);
}

bool LinkedHole::stepSeven()
{
    return greedyLoop(true);
}

bool LinkedHole::isGoodNeighbour(const LinkedInterval& interval) const
{
    return interval.getProfit() >= 0 && interval.getLength() >= minimalLength;
}

bool LinkedHole::getNextGood(Iter interval, Iter& out)
{
    for (Iter it = std::next(interval); it != intervals.end(); ++it) {
        if (isGoodNeighbour(*it)) {
            out = it;
            return true;
        }
    }
    return false;
}

bool LinkedHole::getPrecGood(Iter interval, Iter& out)
{
    for (Iter it = interval; it != intervals.begin();) {
        --it;
        if (isGoodNeighbour(*it)) {
            out = it;
            return true;
        }
    }
    return false;
}

double LinkedHole::findContraction(Iter interval, LinkedInterval& out, bool byProfit) const
{
    auto* self = const_cast<LinkedHole*>(this);
    if (interval->getLength() < minimalLength || interval->getProfit() <= 0)
        return kLinkedNoCost;
    double c = 0;
    Iter neighbour;
    if (self->getPrecGood(interval, neighbour))
        c = std::min(0.0, interval->distance(*neighbour) - miningPillar);
    double d = 0;
    if (self->getNextGood(interval, neighbour))
        d = std::min(0.0, interval->distance(*neighbour) - miningPillar);
    if (c + d == 0)
        return kLinkedNoCost;
    out = getInterval(interval->getFrom() + c, interval->getTo() + d, false);
    return byProfit ? interval->getProfit() : interval->getProfit() - out.getProfit();
}

bool LinkedHole::stepSixGreedy(bool byProfit)
{
    double best = 1e50;
    bool found = false;
    LinkedInterval candidate;
    for (Iter it = intervals.begin(); it != intervals.end(); ++it) {
        if (it->getProfit() < 0 || !(it->getLength() > minimalLength))
            continue;
        LinkedInterval out;
        const double cost = findContraction(it, out, byProfit);
        if (cost < best) {
            best = cost;
            candidate = std::move(out);
            found = true;
        }
    }
    return found && modifyInterval(candidate);
}

bool LinkedHole::modifyInterval(const LinkedInterval& n)
{
    if (n.empty())
        return false;
    const double a = n.getFrom();
    const double b = n.getTo();
    std::list<LinkedInterval> rebuilt;
    auto keepPiece = [&](double from, double to) {
        LinkedInterval piece = getInterval(from, to, false);
        if (piece.getLength() > kLinkedTolerance)
            rebuilt.push_back(std::move(piece));
    };
    bool placed = false;
    for (const LinkedInterval& x : intervals) {
        if (!placed) {
            if (x.getTo() < a) {
                rebuilt.push_back(x);
                continue;
            }
            placed = true;
            if (a > x.getFrom()) {
                keepPiece(x.getFrom(), a);
                rebuilt.push_back(n);
            } else {
                rebuilt.push_back(n);
                if (x.getTo() > b)
                    keepPiece(b, x.getTo());
            }
        } else if (x.getFrom() >= b) {
            rebuilt.push_back(x);
        } else if (x.getTo() > b) {
            keepPiece(b, x.getTo());
        }
    }
    bool changed = rebuilt.size() != intervals.size();
    if (!changed) {
        auto it = intervals.begin();
        for (const LinkedInterval& x : rebuilt) {
            if (std::fabs(x.getFrom() - it->getFrom()) >= kLinkedTolerance ||
                std::fabs(x.getTo() - it->getTo()) >= kLinkedTolerance) {
                changed = true;
                break;
            }
            ++it;
        }
    }
    if (changed)
        intervals = std::move(rebuilt);
    return changed;
}

int LinkedHole::countOverMinimalLength() const
{
    return static_cast<int>(std::count_if(intervals.begin(), intervals.end(),
                                          [this](const LinkedInterval& interval) {
                                              return interval.getLength() >= minimalLength;
                                          }));
}

bool LinkedHole::stepEight()
{
    const size_t before = intervals.size();
    intervals.remove_if([this](const LinkedInterval& interval) {
        return !(interval.getProfit() >= 0 && interval.getLength() >= minimalLength);
    });
    return intervals.size() != before;
}

bool LinkedHole::stepNine()
{
    const size_t before = intervals.size();
    const double least = minimalMetal * minimalLength * cutOff;
    intervals.remove_if([least](const LinkedInterval& interval) {
        return !(interval.getGrade() * interval.getLength() > least);
    });
    return intervals.size() != before;
}

LinkedInterval LinkedHole::getInterval(double a, double b, bool whole) const
{
    LinkedInterval result = emptyInterval();
    auto it = std::lower_bound(assays.begin(), assays.end(), a,
                               [](const LinkedAssay& assay, double depth) {
                                   return assay.getFrom() < depth;
                               });
    if (it != assays.begin())
        --it;
    for (; it != assays.end() && it->getFrom() < b && (!whole || it->getTo() < b); ++it) {
        LinkedAssay inside;
        if (it->getAssayInside(a, b, whole, inside))
            result.add(inside);
    }
    return result;
}

void LinkedHole::cleanIntervals()
{
    if (intervals.empty())
        return;
    Iter it = intervals.begin();
    while (std::next(it) != intervals.end()) {
        const Iter next = std::next(it);
        if (it->getProfit() * next->getProfit() > 0) {
            it->merge(*next);
            intervals.erase(next);
        } else {
            it = next;
        }
    }
}

void LinkedHole::deleteIntervals(const std::vector<LinkedInterval>& list)
{
    size_t next = 0;
    for (Iter it = intervals.begin(); it != intervals.end();) {
        if (next < list.size() && it->getFrom() == list[next].getFrom()) {
            it = intervals.erase(it);
            ++next;
        } else {
            ++it;
        }
    }
}
