#pragma once
#include "polygons/KelLinker.h"

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class KelPolygon;

// Ties neighbouring section outlines automatically: for every pair of successive
// records four corner vertices of the two outlines get a common tag (10 or more).
class KelTieMesher : public KelLinker {
public:
    KelTieMesher() = default;
    KelTieMesher(const KelTieMesher&) = default;
    KelTieMesher(KelTieMesher&&) = default;
    KelTieMesher& operator=(const KelTieMesher&) = default;
    KelTieMesher& operator=(KelTieMesher&&) = default;

    // Where tie writes its progress in thousandths; not owned. Without one no progress
    // is written.
    void setProgressPtr(int32_t* progress) { progressPtr = progress; }
    // Writes trunc(fraction * 1000), tear-free.
    void setProgressValue(double fraction);
    // Ties every pair of neighbouring records, in order.
    void tie();

protected:
    // Ties two 2D forms at the corner pairs of PolygonLinearizer::match.
    void tie(KelPolygon* first, KelPolygon* second, long* lastTag);
    // The same tagging with the pairs of the inner-circle trees.
    void tienew(KelPolygon* first, KelPolygon* second, long* lastTag);

    static void transfert(const KelPolygon& polygon, std::vector<double>* out);
    static void transfert(const KelPolygon& polygon, std::deque<std::pair<double, double>>* out);
    // Only when the polygon has values.size() / 3 vertices (at least one): their z.
    static void transfert(const std::vector<double>& values, KelPolygon* polygon);

    // Tags each pair (vertex of first, vertex of second); a pair naming a vertex that an
    // earlier pair named, or an index outside an outline, is skipped.
    static void tagPairs(KelPolygon* first, KelPolygon* second,
                         const std::vector<std::pair<long, long>>& pairs, long* lastTag);

private:
    int32_t* progressPtr = nullptr;
};
