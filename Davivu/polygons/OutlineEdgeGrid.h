#pragma once
#include <cstdint>
#include <vector>

namespace kel {

// A uniform grid over the edges of a ring of points (x, y pairs; edge i runs from point i
// to point i + 1, the last back to point 0). It answers, in about constant time per
// query on even outlines, what the outline operations would otherwise find by testing
// every edge: crossings under the validating edits, and edges near a point.
class OutlineEdgeGrid {
public:
    // False (and an unusable grid) when a coordinate is not finite.
    explicit OutlineEdgeGrid(const std::vector<double>& xy);
    bool usable() const { return ok; }

    // Calls visit(edge) once for every edge whose box may meet the given box.
    template <class Visit>
    void forEachEdgeNear(double minX, double minY, double maxX, double maxY, Visit visit) const
    {
        if (!ok)
            return;
        ++stamp;
        const int32_t c0 = column(minX), c1 = column(maxX);
        const int32_t r0 = row(minY), r1 = row(maxY);
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c) {
                const size_t cell = static_cast<size_t>(r) * columns + static_cast<size_t>(c);
                for (uint32_t k = starts[cell]; k < starts[cell + 1]; ++k) {
                    const int32_t edge = entries[k];
                    if (seen[static_cast<size_t>(edge)] == stamp)
                        continue;
                    seen[static_cast<size_t>(edge)] = stamp;
                    visit(edge);
                }
            }
    }

    // True when appending the points one by one with the validating append to an empty
    // outline would accept every point (no edge crosses an earlier edge it does not
    // touch, no point repeats both the last and the first point) and, when close is set,
    // closing would succeed. zs holds one z per point.
    static bool appendsCleanly(const std::vector<double>& xy, const std::vector<double>& zs,
                               bool close);

private:
    int32_t column(double x) const;
    int32_t row(double y) const;

    bool ok = false;
    double originX = 0.0, originY = 0.0, cellSize = 1.0;
    size_t columns = 1, rows = 1;
    std::vector<uint32_t> starts;
    std::vector<int32_t> entries;
    mutable std::vector<uint32_t> seen;
    mutable uint32_t stamp = 0;
};

} // namespace kel
