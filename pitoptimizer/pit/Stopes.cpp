#include "pit/Stopes.h"

#include "objects/KelBlocksGrid.h"
#include "objects/KelTransformation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

Stopes::Cell stopeCellAdd(const Stopes::Cell& a, const Stopes::Cell& b)
{
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

} // namespace

void Stopes::defineShapeByBox(double sx, double minY, double maxY, double sz, double azMin,
                              double azMax, double dMin, double dMax)
{
    sizeX = sx;
    sizeMinY = minY;
    sizeMaxY = maxY;
    sizeZ = sz;
    azimuthMin = azMin;
    azimuthMax = azMax;
    dipMin = dMin;
    dipMax = dMax;
}

void Stopes::setSettings(bool disjoint, bool exact, double wasteLimit, bool stepped, double factor)
{
    disjointStopes = disjoint;
    useExactStopeVolume = exact;
    wasteLimitFraction = wasteLimit;
    useSteppedBlocks = stepped;
    steppedFactor = factor;
}

Stopes::Built Stopes::createStope(const KelBlocksGrid& grid, double yLength) const
{
    Built out;
    out.size = {sizeX, yLength, sizeZ};
    Cell origin{};
    grid.getBlockIndex(0, 0, 0, &origin[0], &origin[1], &origin[2]);
    // A block size of 0 would sample for ever: such an axis gets one sample.
    const double steps[3] = {std::fabs(grid.getXBlockSize()), std::fabs(grid.getYBlockSize()),
                             std::fabs(grid.getZBlockSize())};
    const double half[3] = {sizeX / 2, yLength / 2, sizeZ / 2};
    std::vector<Cell> sampled;
    Cell lo{1 << 30, 1 << 30, 1 << 30}, hi{-(1 << 30), -(1 << 30), -(1 << 30)};
    auto advance = [&](double v, int axis) { return steps[axis] > 0 ? v + steps[axis] : half[axis] + 1; };
    for (double x = -half[0]; x <= half[0]; x = advance(x, 0))
        for (double y = -half[1]; y <= half[1]; y = advance(y, 1))
            for (double z = -half[2]; z <= half[2]; z = advance(z, 2)) {
                Cell c{};
                grid.getBlockIndex(x, y, z, &c[0], &c[1], &c[2]);
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], c[a]);
                    hi[a] = std::max(hi[a], c[a]);
                }
                sampled.push_back(c);
            }
    out.shape.insert({0, 0, 0});
    for (const Cell& c : sampled) {
        const Cell o{c[0] - origin[0], c[1] - origin[1], c[2] - origin[2]};
        out.shape.insert(o);
        for (int a = 0; a < 3; ++a)
            if (c[a] == lo[a] || c[a] == hi[a]) {
                out.boundary.insert(o);
                break;
            }
    }
    return out;
}

void Stopes::createStopes(KelBlocksGrid& grid, double firstAzimuth, double lastAzimuth,
                          double firstDip, double lastDip)
{
    shapes.clear();
    shapeSizes.clear();
    shapeBoundaries.clear();
    shapeAdded.clear();
    shapeRemoved.clear();
    KelTransformation transformation(true);
    std::vector<Built> recorded;
    bool stopped = false;
    auto orient = [&](double azimuth, double dip) {
        transformation.clear(true);
        transformation.rotate(azimuth, dip, 0);
        grid.setTransformation(transformation);
        const double step = std::fabs(grid.getYBlockSize());
        for (double y = sizeMinY; y <= sizeMaxY; y = step > 0 ? y + step : sizeMaxY + 1)
            recorded.push_back(createStope(grid, y));
    };
    bool ascending = true;
    for (double azimuth = firstAzimuth; azimuth <= lastAzimuth && !stopped; azimuth += 5) {
        setProgressFraction(lastAzimuth > firstAzimuth
                                ? (azimuth - firstAzimuth) / (lastAzimuth - firstAzimuth)
                                : 0.0);
        if (getProgressStop()) {
            stopped = true;
            break;
        }
        if (ascending) {
            for (double dip = firstDip; dip <= lastDip; dip += 5)
                orient(azimuth, -dip);
        } else {
            for (double dip = lastDip; dip >= firstDip; dip -= 5) {
                orient(azimuth, dip);
                if (getProgressStop())
                    break;
            }
        }
        ascending = !ascending;
    }
    if (stopped)
        return;
    CellSet last;
    for (Built& b : recorded) {
        if (b.shape == last)
            continue;
        last = b.shape;
        shapes.push_back(std::move(b.shape));
        shapeSizes.push_back(b.size);
        shapeBoundaries.push_back(std::move(b.boundary));
    }
    removeDuplicate();
    computeDelta();
}

void Stopes::removeDuplicate()
{
    std::map<CellSet, size_t> lastOf;
    for (size_t s = 0; s < shapes.size(); ++s)
        lastOf[shapes[s]] = s;
    std::vector<CellSet> keptShapes, keptBoundaries;
    std::vector<std::array<double, 3>> keptSizes;
    for (size_t s = 0; s < shapes.size(); ++s) {
        if (lastOf[shapes[s]] != s)
            continue;
        keptShapes.push_back(std::move(shapes[s]));
        keptSizes.push_back(shapeSizes[s]);
        keptBoundaries.push_back(std::move(shapeBoundaries[s]));
    }
    shapes = std::move(keptShapes);
    shapeSizes = std::move(keptSizes);
    shapeBoundaries = std::move(keptBoundaries);
}

void Stopes::computeDelta()
{
    shapeAdded.assign(shapes.size(), {});
    shapeRemoved.assign(shapes.size(), {});
    const CellSet none;
    for (size_t s = 0; s < shapes.size(); ++s) {
        const CellSet& previous = s ? shapes[s - 1] : none;
        std::set_difference(shapes[s].begin(), shapes[s].end(), previous.begin(), previous.end(),
                            std::inserter(shapeAdded[s], shapeAdded[s].end()));
        std::set_difference(previous.begin(), previous.end(), shapes[s].begin(), shapes[s].end(),
                            std::inserter(shapeRemoved[s], shapeRemoved[s].end()));
    }
}

double Stopes::valueOf(const Cell& cell) const
{
    auto found = blockValues.find(cell);
    return found == blockValues.end() ? missingValue : found->second;
}

double Stopes::valueStope(double running, size_t shape, const Cell& at) const
{
    for (const Cell& o : shapeAdded[shape])
        running += valueOf(stopeCellAdd(at, o));
    for (const Cell& o : shapeRemoved[shape])
        running -= valueOf(stopeCellAdd(at, o));
    return running;
}

double Stopes::valueStope(size_t shape, const Cell& at, CellSet* cells) const
{
    const auto& size = shapeSizes[shape];
    const double stopeVolume = size[0] * size[1] * size[2];
    double sum = 0, total = 0, missing = 0;
    for (const Cell& c : shapes[shape]) {
        const Cell cell = stopeCellAdd(at, c);
        cells->insert(cell);
        auto found = blockValues.find(cell);
        if (found == blockValues.end()) {
            missing += missingValue;
            continue;
        }
        double m = found->second;
        auto ore = oreVolumes.find(cell);
        double o = ore == oreVolumes.end() ? 0.0 : ore->second;
        if (disjointStopes && useExactStopeVolume) {
            const double u = o / blockVolume;
            m = m - (1 - u) * wasteValue;
            // A boundary block carries at least one quarter of waste.
            if (shapeBoundaries[shape].count(c) && 1 - u < 0.25) {
                m = m * 0.75 / u;
                o = 0.75 * blockVolume;
            }
        }
        sum += m;
        total += o;
    }
    if (disjointStopes) {
        if (stopeVolume - total >= 0)
            return sum + (stopeVolume - total) * wasteValue;
        return sum * stopeVolume / total;
    }
    return sum + missing;
}

double Stopes::findBestStope(const Cell& at, CellSet* cells) const
{
    double best = -1e60, running = 0;
    size_t chosen = shapes.size();
    for (size_t s = 0; s < shapes.size(); ++s) {
        running = valueStope(running, s, at);
        if (running > best) {
            best = running;
            chosen = s;
        }
    }
    cells->clear();
    if (chosen == shapes.size())
        return -1e60;
    return valueStope(chosen, at, cells);
}

std::vector<Stopes::Cell> Stopes::getSteppedBlockList(double factor) const
{
    const int64_t a = static_cast<int64_t>(std::floor(factor * sizeX)) + 1;
    const int64_t b = static_cast<int64_t>(std::floor(factor * sizeMinY)) + 1;
    const int64_t c = static_cast<int64_t>(std::floor(factor * sizeZ)) + 1;
    std::vector<Cell> out;
    for (const auto& [cell, value] : blockValues) {
        const bool on = (a == 0 || std::llabs(cell[0]) % a == 0) &&
                        (b == 0 || std::llabs(cell[1]) % b == 0) &&
                        (c == 0 || std::llabs(cell[2]) % c == 0);
        if (on)
            out.push_back(cell);
    }
    return out;
}

void Stopes::createBlockStopes(const KelBlocksGrid& grid, const std::map<Cell, double>& values,
                               const std::map<Cell, double>& ores, double waste)
{
    blockVolume = std::fabs(grid.getXBlockSize() * grid.getYBlockSize() * grid.getZBlockSize());
    blockValues = values;
    oreVolumes = ores;
    wasteValue = waste;
    missingValue = wasteValue * blockVolume;
    setProgressFraction(0);
    candidates.clear();
    candidateValues.clear();
    cellCandidates.clear();
    std::vector<Cell> positions;
    if (useSteppedBlocks) {
        positions = getSteppedBlockList(steppedFactor);
    } else {
        for (const auto& [cell, value] : blockValues)
            positions.push_back(cell);
    }
    size_t counted = 0;
    for (const Cell& at : positions) {
        ++counted;
        setProgressFraction(static_cast<double>(counted) / static_cast<double>(positions.size()));
        if (getProgressStop())
            return;
        CellSet cells;
        const double value = findBestStope(at, &cells);
        candidateValues[static_cast<int32_t>(candidates.size())] = value;
        candidates.push_back(std::move(cells));
    }
    for (size_t n = 0; n < candidates.size(); ++n)
        for (const Cell& c : candidates[n])
            cellCandidates[c].push_back(static_cast<int32_t>(n));
}

void Stopes::run()
{
    std::vector<CellSet> cells = candidates;
    std::map<int32_t, double> values = candidateValues;
    setProgressText("Optimizing");
    // Largest value first, the lowest number among equal values.
    std::set<std::pair<double, int32_t>> ranked;
    for (const auto& [n, v] : values)
        ranked.insert({-v, n});
    auto setValue = [&](int32_t n, double v) {
        ranked.erase({-values[n], n});
        values[n] = v;
        ranked.insert({-v, n});
    };
    const double initial = static_cast<double>(values.size());
    std::vector<int32_t> chosen;
    bool stopped = false;
    while (!ranked.empty() && -ranked.begin()->first > 0) {
        setProgressFraction(initial > 0 ? (initial - static_cast<double>(values.size())) / initial : 0);
        if (getProgressStop()) {
            stopped = true;
            break;
        }
        const int32_t n = ranked.begin()->second;
        ranked.erase(ranked.begin());
        values.erase(n);
        chosen.push_back(n);
        // Withdraw the chosen cells from the candidates that share them.
        for (const Cell& cell : cells[static_cast<size_t>(n)]) {
            auto sharing = cellCandidates.find(cell);
            if (sharing == cellCandidates.end())
                continue;
            const double v = valueOf(cell);
            for (int32_t other : sharing->second) {
                if (!values.count(other))
                    continue;
                if (disjointStopes) {
                    cells[static_cast<size_t>(other)].clear();
                    setValue(other, -1e60);
                } else {
                    cells[static_cast<size_t>(other)].erase(cell);
                    setValue(other, values[other] - v);
                }
            }
        }
    }
    if (stopped)
        return;
    cellSequence.clear();
    zones.clear();
    int32_t rank = 0;
    for (int32_t n : chosen) {
        ++rank;
        for (const Cell& c : candidates[static_cast<size_t>(n)])
            cellSequence.emplace(c, rank);
    }
    CellSet remaining;
    for (const auto& [c, r] : cellSequence)
        remaining.insert(c);
    while (!remaining.empty()) {
        CellSet zone, frontier{*remaining.begin()};
        remaining.erase(remaining.begin());
        while (!frontier.empty()) {
            CellSet next;
            for (const Cell& c : frontier) {
                zone.insert(c);
                for (int32_t di = -1; di <= 1; ++di)
                    for (int32_t dj = -1; dj <= 1; ++dj)
                        for (int32_t dk = -1; dk <= 1; ++dk) {
                            auto found = remaining.find({c[0] + di, c[1] + dj, c[2] + dk});
                            if (found != remaining.end()) {
                                next.insert(*found);
                                remaining.erase(found);
                            }
                        }
            }
            frontier = std::move(next);
        }
        zones.push_back(std::move(zone));
    }
}

bool Stopes::getZone(int32_t zone, std::vector<Cell>* cells, std::vector<double>* values,
                     std::vector<int32_t>* sequences) const
{
    cells->clear();
    values->clear();
    sequences->clear();
    if (zone < 0 || zone >= size())
        return false;
    for (const Cell& c : zones[static_cast<size_t>(zone)]) {
        cells->push_back(c);
        values->push_back(valueOf(c));
        auto found = cellSequence.find(c);
        sequences->push_back(found == cellSequence.end() ? 0 : found->second);
    }
    return true;
}

void Stopes::getMaxExtends(int32_t* i, int32_t* j, int32_t* k) const
{
    Cell hi{-1000000, -1000000, -1000000}, lo{1000000, 1000000, 1000000};
    for (const CellSet& shape : shapes)
        for (const Cell& c : shape)
            for (int a = 0; a < 3; ++a) {
                hi[a] = std::max(hi[a], c[a]);
                lo[a] = std::min(lo[a], c[a]);
            }
    *i = hi[0] - lo[0];
    *j = hi[1] - lo[1];
    *k = hi[2] - lo[2];
}
