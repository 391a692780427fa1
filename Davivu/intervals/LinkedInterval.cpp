#include "intervals/LinkedInterval.h"

#include <utility>

LinkedInterval::LinkedInterval(double newCutOff, double newDilution)
    : dilution(newDilution), cutOff(newCutOff)
{
}

void LinkedInterval::setGrade(double newCutOff, double newDilution)
{
    cutOff = newCutOff;
    dilution = newDilution;
}

void LinkedInterval::clear()
{
    assays.clear();
    metal = profit = length = lengthZ = 0;
}

double LinkedInterval::getFrom() const
{
    return assays.empty() ? -1 : assays.front().getFrom();
}

double LinkedInterval::getTo() const
{
    return assays.empty() ? -1 : assays.back().getTo();
}

int LinkedInterval::placeOf(const LinkedAssay& assay) const
{
    if (assays.front().getFrom() >= assay.getTo())
        return 1;
    if (assay.getFrom() >= assays.back().getTo())
        return 2;
    return 0;
}

void LinkedInterval::createGap(const LinkedAssay& a, const LinkedAssay& b, double* outProfit,
                               double* outLength, double* outLengthZ) const
{
    const double gap = a.distance(b);
    const double gapZ = a.distanceZ(b);
    *outProfit = b.getProfit() + (dilution - cutOff) * gap;
    *outLength = gap + b.getLength();
    *outLengthZ = gapZ + b.getLengthZ();
}

bool LinkedInterval::getNewAssayValues(const LinkedAssay& assay, double* outProfit,
                                       double* outLength, double* outLengthZ) const
{
    if (assays.empty()) {
        *outProfit = assay.getProfit();
        *outLength = assay.getLength();
        *outLengthZ = assay.getLengthZ();
        return true;
    }
    const int place = placeOf(assay);
    if (place == 0)
        return false;
    createGap(place == 1 ? assays.front() : assays.back(), assay, outProfit, outLength,
              outLengthZ);
    return true;
}

bool LinkedInterval::add(const LinkedAssay& assay)
{
    double p = 0;
    double l = 0;
    double lz = 0;
    if (!getNewAssayValues(assay, &p, &l, &lz))
        return false;
    if (assays.empty() || placeOf(assay) == 2)
        assays.push_back(assay);
    else
        assays.push_front(assay);
    profit += p;
    length += l;
    lengthZ += lz;
    metal += assay.getGrade() * l;
    return true;
}

bool LinkedInterval::remove(const LinkedAssay& assay)
{
    if (assays.empty())
        return false;
    const bool atFront = assays.front().getFrom() == assay.getFrom();
    if (!atFront && assays.back().getFrom() != assay.getFrom())
        return false;
    const LinkedAssay removed = atFront ? assays.front() : assays.back();
    if (atFront)
        assays.pop_front();
    else
        assays.pop_back();
    double p = removed.getProfit();
    double l = removed.getLength();
    double lz = removed.getLengthZ();
    if (!assays.empty())
        createGap(atFront ? assays.front() : assays.back(), removed, &p, &l, &lz);
    profit -= p;
    length -= l;
    lengthZ -= lz;
    metal -= removed.getGrade() * l;
    return true;
}

bool LinkedInterval::popFrom(LinkedAssay& out)
{
    if (assays.empty())
        return false;
    out = assays.front();
    assays.pop_front();
    return true;
}

bool LinkedInterval::popTo(LinkedAssay& out)
{
    if (assays.empty())
        return false;
    out = assays.back();
    assays.pop_back();
    return true;
}

void LinkedInterval::merge(LinkedInterval other)
{
    if (other.assays.empty())
        return;
    if (assays.empty()) {
        *this = std::move(other);
        return;
    }
    if (other.assays.front().getFrom() >= assays.back().getTo()) {
        for (const LinkedAssay& a : other.assays)
            add(a);
    } else {
        for (auto it = other.assays.rbegin(); it != other.assays.rend(); ++it)
            add(*it);
    }
}

double LinkedInterval::distance(const LinkedAssay& assay) const
{
    if (assays.empty())
        return 0;
    if (assays.front().getFrom() >= assay.getTo())
        return assay.distance(assays.front());
    return assay.distance(assays.back());
}

double LinkedInterval::distance(const LinkedInterval& other) const
{
    if (assays.empty() || other.assays.empty())
        return 0;
    if (other.assays.back().getTo() <= assays.front().getFrom())
        return assays.front().distance(other.assays.back());
    return assays.back().distance(other.assays.front());
}

void LinkedInterval::createDummy(double dummyLength, double dummyLengthZ)
{
    metal = dilution;
    profit = -dilution * dummyLength;
    length = dummyLength;
    lengthZ = dummyLengthZ;
}
