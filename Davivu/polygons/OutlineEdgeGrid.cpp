#include "polygons/OutlineEdgeGrid.h"

#include "objects/KelPoint2D.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kel {

namespace {

// The crossing test of the validating edits, in their argument order.
bool edgeGridCross(const double* a, const double* b, const double* c, const double* d)
{
    std::unique_ptr<KelPoint2D> hit(
        KelPoint2D::segmentIntersect(a[0], a[1], b[0], b[1], c[0], c[1], d[0], d[1]));
    return hit != nullptr;
}

} // namespace

OutlineEdgeGrid::OutlineEdgeGrid(const std::vector<double>& xy)
{
    const size_t n = xy.size() / 2;
    if (n == 0)
        return;
    double minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    double total = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double x = xy[2 * i], y = xy[2 * i + 1];
        if (!std::isfinite(x) || !std::isfinite(y))
            return;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        const size_t j = (i + 1) % n;
        total += std::hypot(xy[2 * j] - x, xy[2 * j + 1] - y);
    }
    const double width = maxX - minX, height = maxY - minY;
    // About one edge per cell, and never more cells than four per edge.
    cellSize = std::max(total / static_cast<double>(n),
                        std::sqrt(width * height / (4.0 * static_cast<double>(n))));
    cellSize = std::max(cellSize, 1e-9 * std::max({1.0, width, height}));
    originX = minX;
    originY = minY;
    columns = static_cast<size_t>(width / cellSize) + 1;
    rows = static_cast<size_t>(height / cellSize) + 1;
    if (columns * rows > 64 * n + 64) {
        cellSize *= std::sqrt(static_cast<double>(columns * rows) / static_cast<double>(64 * n + 64));
        columns = static_cast<size_t>(width / cellSize) + 1;
        rows = static_cast<size_t>(height / cellSize) + 1;
    }
    ok = true;
    std::vector<uint32_t> counts(columns * rows + 1, 0);
    const auto cover = [&](size_t i, auto&& each) {
        const size_t j = (i + 1) % n;
        const int32_t c0 = column(std::min(xy[2 * i], xy[2 * j]));
        const int32_t c1 = column(std::max(xy[2 * i], xy[2 * j]));
        const int32_t r0 = row(std::min(xy[2 * i + 1], xy[2 * j + 1]));
        const int32_t r1 = row(std::max(xy[2 * i + 1], xy[2 * j + 1]));
        for (int32_t r = r0; r <= r1; ++r)
            for (int32_t c = c0; c <= c1; ++c)
                each(static_cast<size_t>(r) * columns + static_cast<size_t>(c));
    };
    for (size_t i = 0; i < n; ++i)
        cover(i, [&](size_t cell) { ++counts[cell]; });
    starts.assign(columns * rows + 1, 0);
    for (size_t cell = 0; cell < columns * rows; ++cell)
        starts[cell + 1] = starts[cell] + counts[cell];
    entries.assign(starts.back(), 0);
    std::vector<uint32_t> fill(starts.begin(), starts.end() - 1);
    for (size_t i = 0; i < n; ++i)
        cover(i, [&](size_t cell) { entries[fill[cell]++] = static_cast<int32_t>(i); });
    seen.assign(n, 0);
}

int32_t OutlineEdgeGrid::column(double x) const
{
    const double c = std::floor((x - originX) / cellSize);
    return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(columns - 1)));
}

int32_t OutlineEdgeGrid::row(double y) const
{
    const double r = std::floor((y - originY) / cellSize);
    return static_cast<int32_t>(std::clamp(r, 0.0, static_cast<double>(rows - 1)));
}

bool OutlineEdgeGrid::appendsCleanly(const std::vector<double>& xy, const std::vector<double>& zs,
                                     bool close)
{
    const size_t n = xy.size() / 2;
    if (zs.size() < n || (close && n < 3))
        return false;
    for (size_t k = 1; k < n; ++k)
        if (xy[2 * k] == xy[2 * k - 2] && xy[2 * k + 1] == xy[2 * k - 1] && zs[k] == zs[k - 1] &&
            xy[2 * k] == xy[0] && xy[2 * k + 1] == xy[1] && zs[k] == zs[0])
            return false;
    if (n < 3)
        return true;
    OutlineEdgeGrid grid(xy);
    if (!grid.usable())
        return false;
    const double* p = xy.data();
    bool crossed = false;
    const auto near = [&](const double* a, const double* b, auto&& test) {
        // A hair wider than the edge's box, so that rounding in the crossing test cannot
        // find a crossing the grid did not offer.
        const double slack = 1e-9 * (1.0 + std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(b[0]) +
                                     std::fabs(b[1]));
        grid.forEachEdgeNear(std::min(a[0], b[0]) - slack, std::min(a[1], b[1]) - slack,
                             std::max(a[0], b[0]) + slack, std::max(a[1], b[1]) + slack, test);
    };
    // Appending point k + 1 tests edge k (from k to k + 1) against the edges ending at
    // k - 1 or before; the test takes the new point first.
    for (size_t k = 2; k + 1 < n && !crossed; ++k) {
        const double* a = p + 2 * (k + 1);
        const double* b = p + 2 * k;
        near(a, b, [&](int32_t i) {
            if (!crossed && static_cast<size_t>(i) + 1 <= k - 1)
                crossed = edgeGridCross(a, b, p + 2 * i, p + 2 * (i + 1));
        });
    }
    if (crossed || !close)
        return !crossed;
    // Closing tests the edge from the last point to the first against edges 1 .. n - 3.
    const double* a = p + 2 * (n - 1);
    near(a, p, [&](int32_t i) {
        if (!crossed && i >= 1 && static_cast<size_t>(i) <= n - 3)
            crossed = edgeGridCross(a, p, p + 2 * i, p + 2 * (i + 1));
    });
    return !crossed;
}

} // namespace kel
