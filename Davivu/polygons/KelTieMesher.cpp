#include "polygons/KelTieMesher.h"

#include "polygons/KelPolygon.h"
#include "polygons/PolygonInnerIntervals.h"
#include "polygons/PolygonLinearizer.h"

#include <atomic>
#include <cmath>
#include <set>

namespace {

double tieTagAt(const KelPolygon& polygon, long index)
{
    double p[3] = {0.0, 0.0, 0.0};
    polygon.getControlPoint(static_cast<int32_t>(index), p);
    return p[2];
}

void writeTieTag(KelPolygon* polygon, long index, long tag)
{
    double p[3];
    if (!polygon->getControlPoint(static_cast<int32_t>(index), p))
        return;
    polygon->setControlPoint(static_cast<int32_t>(index), p[0], p[1], static_cast<double>(tag));
}

// The largest positive tag of the outline, truncated; 0 when none.
long largestTieTag(const KelPolygon& polygon)
{
    long j = 0;
    for (int32_t i = 0; i < polygon.size(); ++i) {
        const double z = tieTagAt(polygon, i);
        if (std::isfinite(z) && z > 0.0 && static_cast<long>(z) > j)
            j = static_cast<long>(z);
    }
    return j;
}

} // namespace

void KelTieMesher::setProgressValue(double fraction)
{
    if (!progressPtr)
        return;
    std::atomic_ref<int32_t>(*progressPtr).store(static_cast<int32_t>(fraction * 1000.0));
}

void KelTieMesher::tie()
{
    const int32_t n = polygons.size();
    if (n < 2)
        return;
    long lastTag = 0;
    for (int32_t i = 0; i + 1 < n; ++i) {
        setProgressValue(static_cast<double>(i) / (n - 1));
        const auto first = polygons.get2Dpolygon(i, nullptr).lock();
        const auto second = polygons.get2Dpolygon(i + 1, nullptr).lock();
        if (first && second)
            tie(first.get(), second.get(), &lastTag);
    }
}

void KelTieMesher::tagPairs(KelPolygon* first, KelPolygon* second,
                            const std::vector<std::pair<long, long>>& pairs, long* lastTag)
{
    long j = largestTieTag(*first);
    std::set<long> usedFirst;
    std::set<long> usedSecond;
    for (const auto& [d, f] : pairs) {
        if (d < 0 || d >= first->size() || f < 0 || f >= second->size())
            continue;
        // One vertex per tag per outline: a vertex already tied in this call keeps its tie.
        if (!usedFirst.insert(d).second || !usedSecond.insert(f).second)
            continue;
        const double t = tieTagAt(*first, d);
        long tag = 0;
        if (std::isfinite(t) && t >= 10.0) {
            tag = static_cast<long>(t);
        } else {
            j += 10;
            tag = j;
        }
        if (lastTag)
            *lastTag = tag;
        writeTieTag(first, d, tag);
        writeTieTag(second, f, tag);
    }
}

void KelTieMesher::tie(KelPolygon* first, KelPolygon* second, long* lastTag)
{
    if (!first || !second || first->size() == 0 || second->size() == 0)
        return;
    PolygonLinearizer linearizer;
    linearizer.setPolygons(*first, *second);
    tagPairs(first, second, linearizer.match(), lastTag);
}

void KelTieMesher::tienew(KelPolygon* first, KelPolygon* second, long* lastTag)
{
    if (!first || !second || first->size() == 0 || second->size() == 0)
        return;
    PolygonInnerIntervals firstIntervals;
    PolygonInnerIntervals secondIntervals;
    firstIntervals.create3DTree(*first);
    secondIntervals.create3DTree(*second);
    tagPairs(first, second, secondIntervals.getExtremMatchs(firstIntervals), lastTag);
}

void KelTieMesher::transfert(const KelPolygon& polygon, std::vector<double>* out)
{
    out->clear();
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double p[3];
        polygon.getControlPoint(i, p);
        out->insert(out->end(), {p[0], p[1], p[2]});
    }
}

void KelTieMesher::transfert(const KelPolygon& polygon,
                             std::deque<std::pair<double, double>>* out)
{
    out->clear();
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double p[3];
        polygon.getControlPoint(i, p);
        out->emplace_back(p[0], p[1]);
    }
}

void KelTieMesher::transfert(const std::vector<double>& values, KelPolygon* polygon)
{
    const auto n = static_cast<int32_t>(values.size() / 3);
    if (polygon->size() == 0 || polygon->size() != n)
        return;
    for (int32_t i = 0; i < n; ++i) {
        double p[3];
        polygon->getControlPoint(i, p);
        polygon->setControlPoint(i, p[0], p[1], values[3 * static_cast<size_t>(i) + 2]);
    }
}
