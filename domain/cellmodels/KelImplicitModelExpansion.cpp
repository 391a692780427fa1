// Growth of the implicit model by itself: extension passes towards the free intervals
// near its border cells and closing passes between cells that share one interval.
#include "cellmodels/KelImplicitModel.h"

#include <algorithm>

void KelImplicitModel::addNewCell(KelImplicitCell* cell, std::vector<KelImplicitCell>* newCells)
{
    addCell(cell);
    if (newCells)
        newCells->push_back(*cell);
}

bool KelImplicitModel::tryCandidate(long long cellId, const KelImplicitInterval& x, KelImplicitCell* out)
{
    const KelImplicitCell cell = getCell(cellId);
    out->setModel(this);
    return cell.createCell(x, out) && out->isValid(m_limitByEmptyHoles, nullptr);
}

void KelImplicitModel::reportNewCells(const std::string& text,
                                      const std::vector<KelImplicitCell>* newCells) const
{
    const long n = newCells ? static_cast<long>(newCells->size()) : 0;
    setProgressText(text + ": " + std::to_string(n) + " new cells");
    setProgressValue(static_cast<int32_t>((10 * n) % 1000));
}

bool KelImplicitModel::searchForExpandByInterval(long long id, Queue* queue)
{
    const KelImplicitCell cell = getCell(id);
    std::vector<KelImplicitInterval> intervals;
    std::vector<double> values;
    std::vector<long> sides;
    cell.findCloser(m_maxSearchRadius, &intervals, &values, &sides);
    for (size_t i = 0; i < intervals.size(); ++i) {
        PairIntervalCell record;
        record.score = values[i];
        record.side = static_cast<int32_t>(sides[i]);
        record.cellId = id;
        record.interval = intervals[i];
        queue->push_back(record);
    }
    return true;
}

bool KelImplicitModel::searchForExpandByInterval(Queue* queue)
{
    queue->clear();
    size_t borderCells = 0;
    std::vector<long long> ids;
    for (const auto& entry : m_cells)
        if (entry.second.nbNeighbors() < 3)
            ids.push_back(entry.first);
    for (long long id : ids) {
        searchForExpandByInterval(id, queue);
        ++borderCells;
    }
    std::sort(queue->begin(), queue->end());
    while (queue->size() > 20 * borderCells)
        queue->pop_back();
    return !queue->empty();
}

void KelImplicitModel::cleanForExpandByInterval(long long id, std::string intervalId, Queue* queue)
{
    Queue kept;
    for (const PairIntervalCell& record : *queue)
        if (record.cellId != id && record.interval.createID() != intervalId)
            kept.push_back(record);
    queue->swap(kept);
}

bool KelImplicitModel::expandOneCellByInterval(long long id, std::vector<KelImplicitCell>* newCells)
{
    Queue queue;
    searchForExpandByInterval(id, &queue);
    std::sort(queue.begin(), queue.end());
    while (!queue.empty()) {
        const PairIntervalCell record = queue.front();
        queue.pop_front();
        KelImplicitCell cell(this);
        if (tryCandidate(record.cellId, record.interval, &cell)) {
            addNewCell(&cell, newCells);
            return true;
        }
    }
    return false;
}

bool KelImplicitModel::expandByInterval(std::vector<KelImplicitCell>* newCells, long /*count*/,
                                        std::string text)
{
    Queue queue;
    if (!searchForExpandByInterval(&queue))
        return false;
    while (!queue.empty()) {
        reportNewCells(text, newCells);
        const PairIntervalCell record = queue.front();
        queue.pop_front();
        KelImplicitCell cell(this);
        if (tryCandidate(record.cellId, record.interval, &cell)) {
            addNewCell(&cell, newCells);
            cleanForExpandByInterval(record.cellId, record.interval.createID(), &queue);
            return true;
        }
    }
    return false;
}

bool KelImplicitModel::searchForCloseOfACell(KelImplicitCell& cell,
                                             std::map<double, KelImplicitInterval>* map)
{
    map->clear();
    for (const KelImplicitCell& other : cell.getFalseNeighbors()) {
        const std::vector<KelImplicitInterval> common = cell.getCommonIntervals(other);
        std::vector<KelImplicitInterval> border;
        if (common.size() == 1)
            border = other.getBorderNeighbor(common.front());
        if (border.size() != 1)
            continue;
        const KelImplicitInterval& x = border.front();
        const double a = m_startCell.distance(x);
        const double b = cell.distance(x);
        if (a < m_maxExpansion)
            (*map)[b] = x;
    }
    return !map->empty();
}

bool KelImplicitModel::searchForCloseByCell(std::vector<KelImplicitCell>* newCells)
{
    bool added = false;
    auto it = m_cells.begin();
    while (it != m_cells.end()) {
        const long long id = it->first;
        if (it->second.nbNeighbors() < 3) {
            KelImplicitCell cell = it->second;
            std::map<double, KelImplicitInterval> closeBy;
            if (searchForCloseOfACell(cell, &closeBy)) {
                for (const auto& entry : closeBy) {
                    KelImplicitCell created(this);
                    if (cell.createCell(entry.second, &created) &&
                        created.isValid(m_limitByEmptyHoles, nullptr)) {
                        addNewCell(&created, newCells);
                        added = true;
                        break;
                    }
                }
            }
        }
        // Cells added above come after the current one and are part of the walk.
        it = m_cells.upper_bound(id);
    }
    return added;
}

bool KelImplicitModel::closeByCell(std::vector<KelImplicitCell>* newCells, std::string text)
{
    if (!searchForCloseByCell(newCells))
        return false;
    do {
        reportNewCells(text, newCells);
    } while (searchForCloseByCell(newCells));
    return true;
}

bool KelImplicitModel::expand(KelImplicitCell& start, std::vector<KelImplicitCell>* newCells,
                              std::string text)
{
    setProgressTitle("Computing Expansion... Press esc to cancel");
    setProgressText(text);
    m_startCell = start;
    bool any = false;
    for (long pass = 1;; ++pass) {
        reportNewCells(text, newCells);
        const bool e = expandByInterval(newCells, 3, text);
        const bool c = closeByCell(newCells, text);
        if (pass > 1000 || getProgressStop())
            return false;
        if (!e && !c)
            return any;
        any = true;
    }
}

bool KelImplicitModel::expandOneCell(KelImplicitCell& cell, std::vector<KelImplicitCell>* newCells)
{
    expandOneCellByInterval(cell.getID(), newCells);
    closeByCell(newCells, "");
    return newCells && !newCells->empty();
}
