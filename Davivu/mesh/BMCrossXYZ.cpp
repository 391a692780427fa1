#include "mesh/BMCrossXYZ.h"

#include "mesh/BMTriangle.h"
#include "objects/KelBlocksGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace {

int32_t needleCount(double origin, double limit, double step)
{
    if (!(step > 0.0))
        return 0;
    return static_cast<int32_t>(std::ceil(std::max(0.0, limit - origin) / step));
}

using CrossPoints = std::map<BMNeedleKey, std::set<KelPoint3D>>;

// Crossings closer than this along one needle are one crossing (the kernel's
// epsilon / 100 for the epsilon of 0.1 every caller uses).
constexpr double kMergeAlong = 0.001;

} // namespace

BMCrossXYZ::BMCrossXYZ(const BMCrossXYZ& other) = default;

BMCrossXYZ::~BMCrossXYZ() = default;

void BMCrossXYZ::setGrid(double origin1, double origin2, double step1, double step2, double limit1,
                         double limit2)
{
    m_origin1 = origin1;
    m_origin2 = origin2;
    m_step1 = step1;
    m_step2 = step2;
    m_limit1 = limit1;
    m_limit2 = limit2;
    needleSurface = step1 * step2;
}

void BMCrossXYZ::setOrthRange(double min, double max)
{
    orthMin = min;
    orthMax = max;
}

unsigned long long BMCrossXYZ::count1() const
{
    if (!(m_step1 > 0.0))
        return 0;
    return static_cast<unsigned long long>(std::ceil(std::max(0.0, m_limit1 - m_origin1) / m_step1));
}

unsigned long long BMCrossXYZ::count2() const
{
    if (!(m_step2 > 0.0))
        return 0;
    return static_cast<unsigned long long>(std::ceil(std::max(0.0, m_limit2 - m_origin2) / m_step2));
}

void BMCrossXYZ::buildFromTrianglesGeneric(const std::vector<BMTriangle>& triangles, int axis1,
                                           int axis2, int needleAxis)
{
    if (!(m_step1 > 0.0) || !(m_step2 > 0.0))
        return;
    clearCrossPoints();
    const int32_t c1 = needleCount(m_origin1, m_limit1, m_step1);
    const int32_t c2 = needleCount(m_origin2, m_limit2, m_step2);
    if (c1 <= 0 || c2 <= 0 || triangles.empty())
        return;
    const size_t total = triangles.size();
    std::atomic<size_t> done{0};
    // Each thread crosses a run of triangles into a map of its own; the maps hold
    // sets, so their union does not depend on how the triangles were dealt out.
    auto crossRun = [&](size_t first, size_t end, CrossPoints& out) {
        for (size_t n = first; n < end; ++n) {
            const size_t k = done.fetch_add(1) + 1;
            setProgressValue(static_cast<int32_t>(static_cast<double>(k) / total * 1000.0));
            const BMTriangle& t = triangles[n];
            double lo1 = 1e61;
            double hi1 = -1e61;
            double lo2 = 1e61;
            double hi2 = -1e61;
            t.updateLimit(axis1, &lo1, &hi1, 1.0);
            t.updateLimit(axis2, &lo2, &hi2, 1.0);
            const auto clampTo = [](double value, int32_t count) {
                const auto index = static_cast<int32_t>(std::floor(value));
                return std::clamp(index, 0, count - 1);
            };
            const int32_t a0 = clampTo((lo1 - m_origin1) / m_step1 - 1e-9, c1);
            const int32_t a1 = clampTo((hi1 - m_origin1) / m_step1 + 1e-9, c1);
            const int32_t b0 = clampTo((lo2 - m_origin2) / m_step2 - 1e-9, c2);
            const int32_t b1 = clampTo((hi2 - m_origin2) / m_step2 + 1e-9, c2);
            for (int32_t a = a0; a <= a1; ++a) {
                for (int32_t b = b0; b <= b1; ++b) {
                    double p[3];
                    double q[3];
                    p[axis1] = q[axis1] = m_origin1 + a * m_step1;
                    p[axis2] = q[axis2] = m_origin2 + b * m_step2;
                    p[needleAxis] = orthMin - 1e-6;
                    q[needleAxis] = orthMax + 1e-6;
                    double x[3];
                    if (t.crossSegment(p, q, x))
                        out[{a, b}].insert(KelPoint3D(x[0], x[1], x[2]));
                }
            }
        }
    };
    const size_t threads = std::min<size_t>(static_cast<size_t>(threadCount), total);
    if (threads <= 1) {
        crossRun(0, total, crossPoints);
        return;
    }
    std::vector<CrossPoints> parts(threads);
    std::vector<std::thread> workers;
    for (size_t i = 0; i < threads; ++i)
        workers.emplace_back(crossRun, total * i / threads, total * (i + 1) / threads,
                             std::ref(parts[i]));
    for (std::thread& worker : workers)
        worker.join();
    crossPoints = std::move(parts[0]);
    for (size_t i = 1; i < threads; ++i)
        for (auto& [key, points] : parts[i])
            crossPoints[key].merge(points);
}

void BMCrossXYZ::resetResults()
{
    crossPoints.clear();
    needleSegments.clear();
    fractionSums.clear();
    fractionCounts.clear();
    blockFractions.clear();
}

void BMCrossXYZ::buildSegments()
{
    needleSegments.clear();
    const size_t total = crossPoints.size();
    size_t k = 0;
    for (const auto& [key, points] : crossPoints) {
        ++k;
        setProgressValue(static_cast<int32_t>(static_cast<double>(k) / total * 1000.0));
        std::vector<std::pair<double, double>> intervals;
        buildSegments(points, &intervals, nullptr);
        if (!intervals.empty())
            needleSegments[key] = std::move(intervals);
    }
}

void BMCrossXYZ::buildSegments(const std::set<KelPoint3D>& points,
                               std::vector<std::pair<double, double>>* intervals,
                               std::set<KelPoint3D>* oddPoints) const
{
    if (!intervals)
        return;
    intervals->clear();
    if (oddPoints)
        oddPoints->clear();
    if (points.empty())
        return;
    std::vector<double> coords;
    coords.reserve(points.size());
    for (const KelPoint3D& p : points)
        coords.push_back(getCoord(p));
    std::sort(coords.begin(), coords.end());
    // A needle passing within the edge tolerance of an edge crosses both triangles
    // that share it at nearly the same place: such crossings count once.
    std::vector<double> merged{coords.front()};
    for (size_t i = 1; i < coords.size(); ++i)
        if (coords[i] - coords[i - 1] > kMergeAlong)
            merged.push_back(coords[i]);
    coords.swap(merged);
    if (coords.size() % 2 == 1) {
        if (oddPoints)
            for (const KelPoint3D& p : points)
                oddPoints->insert(KelPoint3D(p));
        return;
    }
    std::vector<std::pair<double, double>> pairs;
    for (size_t i = 0; i + 1 < coords.size(); i += 2)
        pairs.emplace_back(std::min(coords[i], coords[i + 1]), std::max(coords[i], coords[i + 1]));
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& x, const auto& y) { return x.first < y.first; });
    std::pair<double, double> current = pairs.front();
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (pairs[i].first <= current.second) {
            current.second = std::max(current.second, pairs[i].second);
        } else {
            intervals->push_back(current);
            current = pairs[i];
        }
    }
    intervals->push_back(current);
}

void BMCrossXYZ::createBlockModel(KelBlocksGrid& grid)
{
    keyMin[0] = grid.getXMinGridIndex();
    keyMin[1] = grid.getYMinGridIndex();
    keyMin[2] = grid.getZMinGridIndex();
    keyMax[0] = grid.getXMaxGridIndex();
    keyMax[1] = grid.getYMaxGridIndex();
    keyMax[2] = grid.getZMaxGridIndex();
    const size_t total = needleSegments.size();
    size_t k = 0;
    for (const auto& [needle, intervals] : needleSegments) {
        ++k;
        setProgressValue(static_cast<int32_t>(static_cast<double>(k) / total * 1000.0));
        for (const auto& [s, e] : intervals) {
            int32_t fixed1 = 0;
            int32_t fixed2 = 0;
            int32_t alongStart = 0;
            int32_t alongEnd = 0;
            double startFraction = 0.0;
            double endFraction = 0.0;
            const bool same = createBlockLine(grid, s, e, needle, &fixed1, &fixed2, &alongStart,
                                              &startFraction, &alongEnd, &endFraction);
            stockBlock(fixed1, fixed2, alongStart, startFraction);
            if (!same) {
                stockBlock(fixed1, fixed2, alongEnd, endFraction);
                for (int32_t along = alongStart + 1; along < alongEnd; ++along)
                    stockBlock(fixed1, fixed2, along, 1.0);
            }
        }
    }
}

void BMCrossXYZ::addBlock(int32_t i, int32_t j, int32_t k, double fraction)
{
    if (!(fraction > 0.0))
        return;
    const int32_t index[3] = {i, j, k};
    for (int a = 0; a < 3; ++a)
        if (index[a] < keyMin[a] || index[a] > keyMax[a])
            return;
    // Needles one block face holds; the ratio of two products of sizes may land just
    // under a whole number, and a face finer than the lattice still holds one.
    const auto n = std::max<int32_t>(
        1, static_cast<int32_t>(std::floor(blkSurface / needleSurface * (1.0 + 1e-9))));
    const BMBlockKey key{i, j, k};
    double& sum = fractionSums[key];
    sum += fraction;
    ++fractionCounts[key];
    blockFractions[key] = std::min(1.0, sum / n);
}

void BMCrossXYZ::getBlocks(std::set<BMBlockKey>* keys, std::map<BMBlockKey, double>* fractions) const
{
    *fractions = blockFractions;
    for (const auto& entry : blockFractions)
        keys->insert(entry.first);
}

namespace {

// Looks up the blocks at both ends of an interval; `place` puts (u, v, t) into grid
// coordinates and `fraction` is the grid's fraction function for this direction.
template <class Place, class Fraction>
bool blockLine(KelBlocksGrid& grid, double u, double v, double start, double end, Place place,
               Fraction fraction, int fixedA, int fixedB, int alongAxis, int32_t* fixed1,
               int32_t* fixed2, int32_t* alongStart, double* startFraction, int32_t* alongEnd,
               double* endFraction)
{
    double p[3];
    int32_t s[3];
    int32_t e[3];
    place(u, v, start, p);
    grid.getBlockIndex(p[0], p[1], p[2], &s[0], &s[1], &s[2]);
    place(u, v, end, p);
    grid.getBlockIndex(p[0], p[1], p[2], &e[0], &e[1], &e[2]);
    *fixed1 = s[fixedA];
    *fixed2 = s[fixedB];
    *alongStart = s[alongAxis];
    *alongEnd = e[alongAxis];
    *startFraction = fraction(u, v, start, end);
    *endFraction = fraction(u, v, end, start);
    // On a grid numbered downward the end block comes first; each share stays with
    // its own block.
    if (*alongEnd < *alongStart) {
        std::swap(*alongStart, *alongEnd);
        std::swap(*startFraction, *endFraction);
    }
    return *alongStart == *alongEnd;
}

} // namespace

bool BMCrossXY::createBlockLine(KelBlocksGrid& grid, double start, double end,
                                const BMNeedleKey& needle, int32_t* fixed1, int32_t* fixed2,
                                int32_t* alongStart, double* startFraction, int32_t* alongEnd,
                                double* endFraction)
{
    return blockLine(
        grid, needleU(needle), needleV(needle), start, end,
        [](double u, double v, double t, double p[3]) {
            p[0] = u;
            p[1] = v;
            p[2] = t;
        },
        [&grid](double u, double v, double a, double b) { return grid.crossXY(u, v, a, b); }, 0, 1,
        2, fixed1, fixed2, alongStart, startFraction, alongEnd, endFraction);
}

bool BMCrossXZ::createBlockLine(KelBlocksGrid& grid, double start, double end,
                                const BMNeedleKey& needle, int32_t* fixed1, int32_t* fixed2,
                                int32_t* alongStart, double* startFraction, int32_t* alongEnd,
                                double* endFraction)
{
    return blockLine(
        grid, needleU(needle), needleV(needle), start, end,
        [](double u, double v, double t, double p[3]) {
            p[0] = u;
            p[1] = t;
            p[2] = v;
        },
        [&grid](double u, double v, double a, double b) { return grid.crossXZ(u, v, a, b); }, 0, 2,
        1, fixed1, fixed2, alongStart, startFraction, alongEnd, endFraction);
}

bool BMCrossYZ::createBlockLine(KelBlocksGrid& grid, double start, double end,
                                const BMNeedleKey& needle, int32_t* fixed1, int32_t* fixed2,
                                int32_t* alongStart, double* startFraction, int32_t* alongEnd,
                                double* endFraction)
{
    return blockLine(
        grid, needleU(needle), needleV(needle), start, end,
        [](double u, double v, double t, double p[3]) {
            p[0] = t;
            p[1] = u;
            p[2] = v;
        },
        [&grid](double u, double v, double a, double b) { return grid.crossYZ(u, v, a, b); }, 1, 2,
        0, fixed1, fixed2, alongStart, startFraction, alongEnd, endFraction);
}
