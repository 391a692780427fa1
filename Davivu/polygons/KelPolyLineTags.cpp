#include "polygons/KelPolyLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

void KelPolyLine::clearTags(int32_t tag)
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (getTag(i) == tag)
            setTag(i, 0);
}

void KelPolyLine::clearTags()
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (getTag(i) > 0)
            setTag(i, 0);
}

void KelPolyLine::moveTags(int32_t from, int32_t delta)
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (getTag(i) >= from)
            setTag(i, getTag(i) + delta);
}

int32_t KelPolyLine::countTags(int32_t* minTag, int32_t* maxTag) const
{
    int32_t count = 0;
    int32_t low = 99999999;
    int32_t high = 0;
    for (int32_t i = 0; i < getCount(); ++i) {
        const int32_t t = getTag(i);
        high = std::max(high, t);
        if (t > 0) {
            ++count;
            low = std::min(low, t);
        }
    }
    if (minTag)
        *minTag = low;
    if (maxTag)
        *maxTag = high;
    return count;
}

int32_t KelPolyLine::getMaxTag() const
{
    int32_t high = 0;
    for (int32_t i = 1; i < getCount(); ++i)
        high = std::max(high, getTag(i));
    return high;
}

int32_t KelPolyLine::getTagIndex(int32_t tag) const
{
    for (int32_t i = 0; i < getCount(); ++i)
        if (getTag(i) == tag)
            return i;
    return -1;
}

void KelPolyLine::getNeighbourTags(int32_t i, int32_t* before, int32_t* after, bool closed) const
{
    const int32_t n = getCount();
    int32_t b = 0;
    int32_t a = 0;
    for (int32_t k = 0; k < i && k < n; ++k)
        if (getTag(k) > 0)
            b = getTag(k);
    for (int32_t k = std::max(i + 1, 0); k < n; ++k)
        if (getTag(k) > 0) {
            a = getTag(k);
            break;
        }
    if (closed) {
        for (int32_t k = n - 1; b == 0 && k > i; --k)
            if (getTag(k) > 0)
                b = getTag(k);
        for (int32_t k = 0; a == 0 && k < i && k < n; ++k)
            if (getTag(k) > 0)
                a = getTag(k);
    }
    if (a < b)
        std::swap(a, b);
    if (before)
        *before = b;
    if (after)
        *after = a;
}

bool KelPolyLine::checkTags(bool closed, int32_t* maxTag) const
{
    bool result = true;
    int32_t rises = 0;
    int32_t falls = 0;
    int32_t first = 0;
    int32_t previous = 0;
    int32_t high = 0;
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < getCount(); ++i) {
        const int32_t t = getTag(i);
        high = std::max(high, t);
        if (t <= 0)
            continue;
        if (std::find(seen.begin(), seen.end(), t) != seen.end())
            result = false;
        seen.push_back(t);
        if (previous > 0) {
            if (previous < t)
                ++rises;
            else if (previous > t)
                ++falls;
        } else {
            first = t;
        }
        previous = t;
    }
    if (maxTag)
        *maxTag = high;
    if (!closed)
        return result && !(rises > 0 && falls > 0);
    if (previous > 0) {
        if (previous < first)
            ++rises;
        else if (previous > first)
            ++falls;
    }
    // A ring in order turns back once: one rise or one fall among the steps.
    const bool ordered = (rises == 0 && falls == 0) || rises == 1 || falls == 1;
    return result && ordered;
}

int32_t KelPolyLine::getPointAt(int32_t start, double distance) const
{
    const int32_t n = getCount();
    if (n == 0 || start < 0)
        return start;
    if (start >= 2 * n)
        return start;
    double walked = 0.0;
    int32_t i = start;
    while (walked < distance && i < 2 * n) {
        double a[3];
        double b[3];
        pointAt(i % n, a);
        pointAt((i + 1) % n, b);
        walked += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2]));
        ++i;
    }
    return i % n;
}

void KelPolyLine::autoTags(bool closed)
{
    const int32_t n = getCount();
    if (n == 0)
        return;
    clearTags();
    setTag(0, 10);
    setTag(closed ? n / 3 : n / 2, 20);
    setTag(closed ? 2 * n / 3 : n - 1, 30);
}

int32_t KelPolyLine::findBestMatch(const KelPolyLine& other, int32_t index) const
{
    const int32_t m = other.getCount();
    if (m == 0 || index < 0 || index >= getCount())
        return -1;
    KelPolyLine a(*this);
    extractSegment(index, &a);
    std::vector<std::pair<double, int32_t>> records;
    KelPolyLine b(other);
    KelPolyLine out1(other);
    KelPolyLine out2(other);
    auto score = [&](const KelPolyLine& source, int32_t start, int32_t indexInOther) {
        source.extractSegment(start, &b);
        linearMesh(a, b, &out1, &out2);
        records.emplace_back(evalMesh(out1, out2), indexInOther);
    };
    for (int32_t i = 0; i < m; ++i)
        score(other, i, i);
    KelPolyLine reversed(other);
    other.copyTo(&reversed);
    reversed.reverse();
    for (int32_t i = 0; i < m; ++i)
        score(reversed, i, m - 1 - i);
    // Not-a-number scores (lines of length 0) sort last.
    std::stable_sort(records.begin(), records.end(), [](const auto& x, const auto& y) {
        if (std::isnan(x.first))
            return false;
        return std::isnan(y.first) || x.first < y.first;
    });
    for (const auto& [s, k] : records)
        if (other.getTag(k) == 0)
            return k;
    return -1;
}

bool KelPolyLine::autoTags(KelPolyLine* other)
{
    other->clearTags();
    KelPolyLine copy(*other);
    other->copyTo(&copy);
    double c1[3] = {0.0, 0.0, 0.0};
    double c2[3] = {0.0, 0.0, 0.0};
    if (getCount() > 0)
        centroid(&c1[0], &c1[1], &c1[2]);
    if (other->getCount() > 0)
        copy.centroid(&c2[0], &c2[1], &c2[2]);
    copy.translate(c1[0] - c2[0], c1[1] - c2[1], c1[2] - c2[2]);
    for (int32_t i = 0; i < getCount(); ++i) {
        const int32_t g = getTag(i);
        if (g <= 0)
            continue;
        const int32_t h = findBestMatch(copy, i);
        if (h < 0)
            return false;
        other->setTag(h, g);
        // A point that received a tag is not chosen again.
        copy.setTag(h, g);
    }
    return true;
}

double KelPolyLine::findCloserPoint(KelPolyLine* other, int32_t* index) const
{
    double best = 1e37;
    int32_t bestIndex = -1;
    for (int32_t i = 0; i < getCount(); ++i) {
        double a[3];
        pointAt(i, a);
        for (int32_t k = 0; k < other->getCount(); ++k) {
            double b[3];
            other->pointAt(k, b);
            const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) +
                                       (a[1] - b[1]) * (a[1] - b[1]) +
                                       (a[2] - b[2]) * (a[2] - b[2]));
            if (d < best) {
                best = d;
                bestIndex = k;
            }
        }
    }
    if (index)
        *index = other->getCount() == 0 ? -1 : bestIndex;
    return best;
}

bool KelPolyLine::tagsWithPolyline(KelPolyLine* other, int32_t tag, double maxDistance)
{
    int32_t k = -1;
    const double d = findCloserPoint(other, &k);
    if (!(d < maxDistance) || k < 0)
        return false;
    other->clearTags(tag);
    other->setTag(k, tag);
    return true;
}

bool KelPolyLine::tagsWithPolyline(std::vector<KelPolyLine*>* others, int32_t tag,
                                   double maxDistance)
{
    bool all = true;
    for (KelPolyLine* other : *others)
        if (!other || !tagsWithPolyline(other, tag, maxDistance))
            all = false;
    return all;
}

void KelPolyLine::findCloserTag(std::vector<KelPolyLine*>* others,
                                const std::vector<bool>& closedFlags, int32_t* lowTag,
                                int32_t* nearTag, int32_t* highTag, double maxDistance) const
{
    *lowTag = 0;
    *nearTag = 0;
    *highTag = 0;
    for (size_t i = 0; i < others->size(); ++i) {
        KelPolyLine* other = (*others)[i];
        if (!other)
            continue;
        int32_t k = -1;
        const double d = findCloserPoint(other, &k);
        if (!(d < maxDistance) || k < 0)
            continue;
        int32_t before = 0;
        int32_t after = 0;
        other->getNeighbourTags(k, &before, &after, i < closedFlags.size() && closedFlags[i]);
        *nearTag = std::max(*nearTag, other->getTag(k));
        if (after > *highTag) {
            *highTag = after;
            *lowTag = before;
        }
    }
}

bool KelPolyLine::tagsWithPolyline(std::vector<KelPolyLine*>* others,
                                   const std::vector<bool>& closedFlags, double maxDistance)
{
    int32_t low = 0;
    int32_t nearTag = 0;
    int32_t high = 0;
    findCloserTag(others, closedFlags, &low, &nearTag, &high, maxDistance);
    int32_t tag = nearTag;
    if (tag <= 0) {
        if (high == 0) {
            tag = 10;
        } else {
            tag = high;
            for (KelPolyLine* other : *others)
                if (other)
                    other->moveTags(high, 10);
        }
    }
    return tagsWithPolyline(others, tag, maxDistance);
}
