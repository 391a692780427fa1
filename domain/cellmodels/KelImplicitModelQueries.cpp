// The interval map, the side links and the queries of the implicit model, and its
// geometry (mesh, triangles, volume, tetrahedra).
#include "cellmodels/KelImplicitModel.h"

#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"
#include "mesh/BMTetrahedronSet.h"

#include <algorithm>
#include <cmath>
#include <iterator>

IntervalsIndex& KelImplicitModel::indexOf(const KelImplicitInterval& interval) const
{
    return interval.userGroup.empty() ? *m_intervalsIndex : *m_userIntervalsIndex;
}

void KelImplicitModel::setIndexFlag(const KelImplicitInterval& interval, bool used)
{
    const auto position = m_intervalPositions.find(interval.createID());
    if (position == m_intervalPositions.end())
        return;
    IntervalsIndex& index = indexOf(interval);
    Interval entry = index.getInterval(position->second);
    if (position->second < 0 || position->second >= index.size())
        return;
    entry.deleteInt(used);
    index.setInterval(entry);
}

void KelImplicitModel::mapIntCell(const KelImplicitInterval& interval, long long id)
{
    const std::string key = interval.createID();
    const auto found = m_intervalCells.find(key);
    if (found != m_intervalCells.end()) {
        found->second.insert(id);
        return;
    }
    m_intervalCells[key] = {id};
    setIndexFlag(interval, true);
}

void KelImplicitModel::mapIntCell(const KelImplicitCell& cell)
{
    for (long k = 0; k < 3; ++k)
        mapIntCell(cell.getInterval(k), cell.getID());
}

void KelImplicitModel::unmapIntCell(const KelImplicitInterval& interval, long long id)
{
    const auto found = m_intervalCells.find(interval.createID());
    if (found == m_intervalCells.end())
        return;
    found->second.erase(id);
    if (!found->second.empty())
        return;
    m_intervalCells.erase(found);
    setIndexFlag(interval, false);
}

void KelImplicitModel::unmapIntCell(const KelImplicitCell& cell)
{
    for (long k = 0; k < 3; ++k)
        unmapIntCell(cell.getInterval(k), cell.getID());
}

bool KelImplicitModel::setSides(KelImplicitCell* cell, bool unset)
{
    std::set<long long> around[3];
    for (long k = 0; k < 3; ++k) {
        around[k] = neighbours(cell->getInterval(k));
        around[k].erase(cell->getID());
    }
    static const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    bool linked = false;
    for (const auto& pair : pairs) {
        std::vector<long long> common;
        std::set_intersection(around[pair[0]].begin(), around[pair[0]].end(),
                              around[pair[1]].begin(), around[pair[1]].end(),
                              std::back_inserter(common));
        if (common.empty())
            continue;
        const auto stored = m_cells.find(common.front());
        if (stored == m_cells.end())
            continue;
        cell->setNeighbor(stored->second, unset);
        stored->second.setNeighbor(*cell, unset);
        linked = true;
    }
    return linked;
}

std::set<long long> KelImplicitModel::neighbours(const KelImplicitInterval& interval) const
{
    const auto found = m_intervalCells.find(interval.createID());
    return found == m_intervalCells.end() ? std::set<long long>() : found->second;
}

std::set<long long> KelImplicitModel::getIntervalCellIds(const std::string& intervalId) const
{
    const auto found = m_intervalCells.find(intervalId);
    return found == m_intervalCells.end() ? std::set<long long>() : found->second;
}

std::set<KelImplicitCell> KelImplicitModel::indicesToCells(const std::set<long long>& ids) const
{
    std::set<KelImplicitCell> out;
    for (long long id : ids) {
        const auto found = m_cells.find(id);
        if (found != m_cells.end())
            out.insert(found->second);
    }
    return out;
}

long KelImplicitModel::getBorderNeighbors(const KelImplicitCell&, KelImplicitCell*,
                                          std::set<KelImplicitCell>&, KelImplicitInterval*,
                                          KelImplicitCell*, std::set<KelImplicitCell>&,
                                          KelImplicitInterval*) const
{
    return -1;
}

bool KelImplicitModel::containInterval(const KelImplicitInterval& interval) const
{
    return m_intervalCells.count(interval.createID()) > 0;
}

bool KelImplicitModel::getCellsWithInterval(const KelImplicitInterval& interval,
                                            std::vector<KelImplicitCell>* cells,
                                            std::set<KelImplicitCell>* set) const
{
    const auto found = m_intervalCells.find(interval.createID());
    if (found == m_intervalCells.end())
        return false;
    for (long long id : found->second) {
        const auto cell = m_cells.find(id);
        if (cell == m_cells.end())
            continue;
        if (cells)
            cells->push_back(cell->second);
        if (set)
            set->insert(cell->second);
    }
    return true;
}

bool KelImplicitModel::getCellsWithIntervals(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                             std::vector<KelImplicitCell>* cells,
                                             std::set<KelImplicitCell>* set) const
{
    const auto first = m_intervalCells.find(a.createID());
    const auto second = m_intervalCells.find(b.createID());
    if (first == m_intervalCells.end() || second == m_intervalCells.end())
        return false;
    std::vector<long long> common;
    std::set_intersection(first->second.begin(), first->second.end(), second->second.begin(),
                          second->second.end(), std::back_inserter(common));
    for (long long id : common) {
        const auto cell = m_cells.find(id);
        if (cell == m_cells.end())
            continue;
        if (cells)
            cells->push_back(cell->second);
        if (set)
            set->insert(cell->second);
    }
    return !common.empty();
}

bool KelImplicitModel::getCellNeighbours(const KelImplicitCell& cell,
                                         std::vector<KelImplicitCell>* cells,
                                         std::set<KelImplicitCell>* set) const
{
    bool found = false;
    for (long k = 0; k < 3; ++k)
        found = getCellsWithInterval(cell.getInterval(k), cells, set) || found;
    return found;
}

bool KelImplicitModel::getCellsConnected(std::set<KelImplicitCell>* set) const
{
    for (;;) {
        const size_t before = set->size();
        std::set<KelImplicitCell> working;
        for (const KelImplicitCell& cell : *set)
            getCellNeighbours(cell, nullptr, &working);
        set->insert(working.begin(), working.end());
        if (set->size() <= before)
            break;
    }
    return !set->empty();
}

bool KelImplicitModel::retriveInterval(KelImplicitInterval* interval) const
{
    const auto found = m_intervalCells.find(interval->createID());
    if (found == m_intervalCells.end() || found->second.empty())
        return false;
    const auto cell = m_cells.find(*found->second.begin());
    if (cell == m_cells.end())
        return false;
    const long slot = cell->second.getIntervalIndex(*interval);
    if (slot < 0)
        return false;
    *interval = cell->second.getInterval(slot);
    return true;
}

void KelImplicitModel::swapIntervals(const KelImplicitInterval& interval)
{
    std::set<KelImplicitCell> cells;
    if (!getCellsWithInterval(interval, nullptr, &cells))
        return;
    getCellsConnected(&cells);
    for (const KelImplicitCell& cell : cells) {
        const auto stored = m_cells.find(cell.getID());
        if (stored != m_cells.end())
            stored->second = stored->second.createSwappedCell();
    }
}

std::set<KelImplicitInterval> KelImplicitModel::findConnectedTo(const KelImplicitInterval& interval) const
{
    std::set<KelImplicitInterval> out;
    std::vector<KelImplicitCell> cells;
    getCellsWithInterval(interval, &cells, nullptr);
    for (const KelImplicitCell& cell : cells)
        for (long k = 0; k < 3; ++k)
            out.insert(cell.getInterval(k));
    return out;
}

void KelImplicitModel::createMesh(BMMesh* mesh, bool flag) const
{
    mesh->clear();
    std::vector<BMTriangle> triangles;
    for (const auto& entry : m_cells) {
        entry.second.getMasterTriangles(&triangles);
        entry.second.getSideTriangles(&triangles, flag);
    }
    mesh->addTriangles(triangles);
}

std::vector<std::pair<long long, std::vector<BMTriangle>>> KelImplicitModel::getCellTriangles() const
{
    std::vector<std::pair<long long, std::vector<BMTriangle>>> out;
    for (const auto& entry : m_cells) {
        std::vector<BMTriangle> triangles;
        entry.second.getMasterTriangles(&triangles);
        entry.second.getSideTriangles(&triangles, false);
        out.emplace_back(entry.first, std::move(triangles));
    }
    return out;
}

double KelImplicitModel::getVolume() const
{
    // The cells report a six-tetrahedra split by a negative sign; the model's volume is
    // the sum of their sizes whatever the split.
    double sum = 0.0;
    for (const auto& entry : m_cells)
        sum += std::fabs(entry.second.getVolume());
    return sum;
}

bool KelImplicitModel::getTetrahedrons(BMTetrahedronSet* set) const
{
    bool all = true;
    for (const auto& entry : m_cells)
        all = entry.second.getTetrahedrons(set) && all;
    return all;
}

bool KelImplicitModel::getTetrahedrons(std::vector<BMTetrahedronSet>* sets) const
{
    bool all = true;
    for (const auto& entry : m_cells) {
        sets->emplace_back();
        sets->back().clear();
        all = entry.second.getTetrahedrons(&sets->back()) && all;
    }
    return all;
}

KelImplicitCell KelImplicitModel::getCell(long long id) const
{
    const auto found = m_cells.find(id);
    return found == m_cells.end() ? KelImplicitCell() : found->second;
}
