// Seed cells, joined cells, the cell store and the user intervals of the implicit model.
#include "cellmodels/KelImplicitModel.h"

#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"

#include "kelplat/CrtRand.h"

#include <algorithm>
#include <atomic>
#include <ctime>

namespace {

// Process-wide: the user names it makes are unique within one run.
std::atomic<int32_t> userIntervalCounter{0};

} // namespace

// ---- User intervals --------------------------------------------------------------------

void KelImplicitModel::createUserInterval(KelImplicitInterval* interval, std::string group)
{
    const long long now = static_cast<long long>(std::time(nullptr));
    const int32_t counter = ++userIntervalCounter;
    interval->userName = std::to_string(now) + "_" + std::to_string(counter);
    interval->holeName.clear();
    interval->userGroup = std::move(group);
    addUserInterval(interval);
}

void KelImplicitModel::createUserIntervals(std::vector<KelImplicitInterval>* intervals,
                                           std::string group)
{
    for (KelImplicitInterval& interval : *intervals)
        createUserInterval(&interval, group);
}

void KelImplicitModel::addUserInterval(KelImplicitInterval* interval)
{
    const double start[3] = {interval->fromX, interval->fromY, interval->fromZ};
    const double end[3] = {interval->toX, interval->toY, interval->toZ};
    const std::string id = interval->createID();
    interval->indexPosition = m_userIntervalsIndex->addInterval(interval->from, start, interval->to,
                                                                end, id, interval->swapped);
    m_intervalPositions[id] = interval->indexPosition;
    m_userIntervals[id] = *interval;
}

bool KelImplicitModel::removeUserInterval(KelImplicitInterval* interval,
                                          std::vector<KelImplicitCell>* cells)
{
    const std::string id = interval->createID();
    const auto stored = m_userIntervals.find(id);
    if (stored == m_userIntervals.end())
        return false;
    *interval = stored->second;
    const auto position = m_intervalPositions.find(id);
    int32_t at = -1;
    if (position != m_intervalPositions.end()) {
        at = position->second;
        m_intervalPositions.erase(position);
    }
    m_userIntervals.erase(stored);
    if (at >= 0)
        m_userIntervalsIndex->removeInterval(at);
    const auto held = m_intervalCells.find(id);
    if (held != m_intervalCells.end()) {
        const std::set<long long> ids = held->second;
        for (long long cellId : ids) {
            const auto cell = m_cells.find(cellId);
            if (cell == m_cells.end())
                continue;
            if (cells)
                cells->push_back(cell->second);
            removeCell(cellId);
        }
        m_intervalCells.erase(id);
    }
    return true;
}

bool KelImplicitModel::replaceUserInterval(const KelImplicitInterval& interval,
                                           std::vector<KelImplicitCell>* before,
                                           std::vector<KelImplicitCell>* after)
{
    const std::string id = interval.createID();
    const auto stored = m_userIntervals.find(id);
    if (stored == m_userIntervals.end())
        return false;
    stored->second = interval;
    const auto held = m_intervalCells.find(id);
    if (held == m_intervalCells.end())
        return true;
    for (long long cellId : held->second) {
        const auto cell = m_cells.find(cellId);
        if (cell == m_cells.end())
            continue;
        KelImplicitCell changed = cell->second;
        if (before)
            before->push_back(changed);
        changed.replaceInterval(interval);
        cell->second = changed;
        if (after)
            after->push_back(changed);
    }
    return true;
}

std::vector<KelImplicitInterval> KelImplicitModel::getUserIntervals() const
{
    std::vector<KelImplicitInterval> out;
    out.reserve(m_userIntervals.size());
    for (const auto& entry : m_userIntervals)
        out.push_back(entry.second);
    return out;
}

KelImplicitInterval KelImplicitModel::getUserInterval(long position) const
{
    const Interval entry = m_userIntervalsIndex->getInterval(static_cast<int32_t>(position));
    const auto stored = m_userIntervals.find(entry.getHoleName());
    return stored == m_userIntervals.end() ? KelImplicitInterval() : stored->second;
}

// ---- Seed cells ------------------------------------------------------------------------

std::vector<KelImplicitInterval> KelImplicitModel::findCloserIntervals(const KelImplicitInterval& interval,
                                                                       long count) const
{
    const Interval picked = interval.toInterval();
    std::vector<Interval> found;
    m_intervalsIndex->findByInterval(picked, m_maxSearchRadius, &found, nullptr);
    std::vector<PairIntervalCell> kept;
    for (const Interval& candidate : found) {
        const double d = candidate.dist(picked);
        KelImplicitInterval converted;
        converted.fromInterval(candidate);
        if (containInterval(converted) || d == 0.0)
            continue;
        PairIntervalCell record;
        record.score = d;
        record.interval = converted;
        kept.push_back(record);
    }
    std::sort(kept.begin(), kept.end());
    std::vector<KelImplicitInterval> out;
    std::set<std::string> holes;
    for (const PairIntervalCell& record : kept) {
        if (static_cast<long>(out.size()) >= count)
            break;
        if (!holes.insert(record.interval.holeName).second)
            continue;
        out.push_back(record.interval);
    }
    return out;
}

KelImplicitCell KelImplicitModel::createCell(const KelImplicitInterval& interval)
{
    if (containInterval(interval))
        return KelImplicitCell(this);
    const std::vector<KelImplicitInterval> list = findCloserIntervals(interval, 10);
    KelImplicitCell best(this);
    double bestVolume = -1e60;
    for (size_t i = 0; i < list.size(); ++i) {
        for (size_t j = i + 1; j < list.size(); ++j) {
            KelImplicitCell candidate = KelImplicitCell::createCell(this, interval, list[i], list[j]);
            if (!candidate.isValid(m_limitByEmptyHoles, nullptr))
                continue;
            const double volume = candidate.getVolume();
            if (volume > bestVolume) {
                bestVolume = volume;
                best = candidate;
            }
        }
    }
    return best;
}

KelImplicitCell KelImplicitModel::createRandomCell()
{
    std::vector<KelImplicitInterval> candidates;
    for (int32_t position = 0; position < m_intervalsIndex->size(); ++position) {
        KelImplicitInterval converted;
        converted.fromInterval(m_intervalsIndex->getInterval(position));
        if (!containInterval(converted))
            candidates.push_back(converted);
    }
    kel::crt::srand(static_cast<unsigned int>(std::time(nullptr)));
    // Without a free interval there is nothing to draw from.
    if (candidates.empty())
        return KelImplicitCell(this);
    for (int attempt = 0; attempt < 10; ++attempt) {
        const size_t drawn = static_cast<size_t>(kel::crt::rand()) % candidates.size();
        KelImplicitCell cell = createCell(candidates[drawn]);
        if (cell.isValid(m_limitByEmptyHoles, nullptr))
            return cell;
    }
    return KelImplicitCell(this);
}

KelImplicitCell KelImplicitModel::createCell(const KelImplicitInterval& a, const KelImplicitInterval& b,
                                             const KelImplicitInterval& c)
{
    if (containInterval(a) || containInterval(b) || containInterval(c))
        return KelImplicitCell(this);
    return KelImplicitCell::createCell(this, a, b, c);
}

bool KelImplicitModel::createCell(const KelImplicitCell& cell, const KelImplicitInterval& interval,
                                  KelImplicitCell* out)
{
    out->setModel(this);
    return cell.createCell(interval, out);
}

// ---- The store -------------------------------------------------------------------------

bool KelImplicitModel::addCell(KelImplicitCell* cell)
{
    if (cell->getID() < 0)
        cell->setID(++m_autokey);
    mapIntCell(*cell);
    setSides(cell, false);
    m_cells[cell->getID()] = *cell;
    createMesh(&m_mesh, true);
    return true;
}

bool KelImplicitModel::removeCell(const KelImplicitCell& cell)
{
    return removeCell(cell.getID());
}

bool KelImplicitModel::removeCell(long long id)
{
    const auto stored = m_cells.find(id);
    if (stored == m_cells.end())
        return false;
    KelImplicitCell copy = stored->second;
    setSides(&copy, true);
    unmapIntCell(m_cells.at(id));
    m_cells.erase(id);
    createMesh(&m_mesh, true);
    return true;
}

bool KelImplicitModel::setCell(const KelImplicitCell& cell)
{
    const auto stored = m_cells.find(cell.getID());
    if (stored == m_cells.end())
        return false;
    stored->second = cell;
    return true;
}

void KelImplicitModel::getCells(std::vector<KelImplicitCell>* out) const
{
    for (const auto& entry : m_cells)
        out->push_back(entry.second);
}

void KelImplicitModel::getCells(std::vector<BMMesh>* meshes, bool sides) const
{
    for (const auto& entry : m_cells) {
        BMMesh mesh(0.1);
        entry.second.getMasterTriangles(&mesh);
        if (sides)
            entry.second.getSideTriangles(&mesh, true);
        meshes->push_back(mesh);
    }
}
