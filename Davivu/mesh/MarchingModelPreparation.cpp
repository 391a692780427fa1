#include "mesh/MarchingModel.h"

#include <cmath>

int32_t MarchingModel::countFaceNeighbours(const BlockMap& map, int32_t i, int32_t j, int32_t k) const
{
    const int32_t faces[6][3] = {{i, j, k - 1}, {i, j, k + 1}, {i, j - 1, k},
                                 {i, j + 1, k}, {i - 1, j, k}, {i + 1, j, k}};
    int32_t count = 0;
    for (const auto& f : faces) {
        auto found = map.find(computeSuperIndex(f[0], f[1], f[2]));
        if (found != map.end() && std::fabs(found->second.value) < 1e30) {
            ++count;
        }
    }
    return count;
}

void MarchingModel::removeLoners(BlockMap& map, int32_t minimum)
{
    for (;;) {
        std::vector<Key> loners;
        for (const auto& [key, block] : map) {
            if (countFaceNeighbours(map, key.i, key.j, key.k) < minimum) {
                loners.push_back(key);
            }
        }
        if (loners.empty()) {
            return;
        }
        for (const Key& key : loners) {
            popBlock(map, key);
        }
    }
}

void MarchingModel::insertInModel(BlockMap& target, double x, double y, double z, double value,
                                  int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj,
                                  int32_t dk) const
{
    target[computeSuperIndex(2 * i + di, 2 * j + dj, 2 * k + dk)] =
        Block{x + di * dx * 0.25, y + dj * dy * 0.25, z + dk * dz * 0.25, value};
}

void MarchingModel::duplicateModel(BlockMap& map, double factor)
{
    setProgressText("Duplicating blocks");
    duplicated = true;
    static constexpr int32_t offsets[8][3] = {{0, 0, 0},  {0, 0, -1},  {0, -1, 0},  {0, -1, -1},
                                              {-1, 0, 0}, {-1, 0, -1}, {-1, -1, 0}, {-1, -1, -1}};
    BlockMap doubled;
    const double total = static_cast<double>(map.size());
    int32_t c = 0;
    for (const auto& [key, block] : map) {
        ++c;
        setProgressValue(static_cast<int32_t>(((c / total) * factor + 1.0 - factor) * 1000.0));
        for (const auto& o : offsets) {
            insertInModel(doubled, block.x, block.y, block.z, block.value, key.i, key.j, key.k, o[0],
                          o[1], o[2]);
        }
    }
    map.swap(doubled);
}

bool MarchingModel::blockPassCutOff(double t, const BlockMap& map, int32_t i, int32_t j, int32_t k) const
{
    auto found = map.find(computeSuperIndex(i, j, k));
    if (found == map.end()) {
        return false;
    }
    const double a = std::fabs(t);
    return t >= 0 ? found->second.value >= a : found->second.value <= a;
}

bool MarchingModel::aNeighbourPassCutOff(double t, const BlockMap& map, int32_t i, int32_t j,
                                         int32_t k) const
{
    for (int32_t dk = -1; dk <= 1; ++dk) {
        for (int32_t dj = -1; dj <= 1; ++dj) {
            for (int32_t di = -1; di <= 1; ++di) {
                if (blockPassCutOff(t, map, i + di, j + dj, k + dk)) {
                    return true;
                }
            }
        }
    }
    return false;
}

void MarchingModel::cutoffModel(double t, const BlockMap& map, BlockMap& cutoff)
{
    cutoff.clear();
    setProgressText("Simplifying model");
    const double total = static_cast<double>(map.size());
    int32_t c = 0;
    for (const auto& [key, block] : map) {
        ++c;
        setProgress(c / total);
        if (aNeighbourPassCutOff(t, map, key.i, key.j, key.k)) {
            cutoff[key] = block;
        }
    }
}

std::set<int32_t> MarchingModel::findDomains(int32_t i, int32_t j, int32_t k) const
{
    std::set<int32_t> labels;
    for (int32_t di = -1; di <= 1; ++di) {
        for (int32_t dj = -1; dj <= 1; ++dj) {
            for (int32_t dk = -1; dk <= 1; ++dk) {
                auto found = blockLabels.find(computeSuperIndex(i + di, j + dj, k + dk));
                if (found != blockLabels.end() && found->second != nullptr) {
                    labels.insert(*found->second);
                }
            }
        }
    }
    return labels;
}

void MarchingModel::createDomains(const BlockMap& cutoff)
{
    setProgressText("Creatings domains");
    int32_t counter = 0;
    const double total = static_cast<double>(cutoff.size());
    int32_t c = 0;
    for (const auto& [key, block] : cutoff) {
        ++c;
        setProgress(c / total);
        const std::set<int32_t> found = findDomains(key.i, key.j, key.k);
        if (found.empty()) {
            auto cell = std::make_unique<int32_t>(counter);
            blockLabels[key] = cell.get();
            labelCells[counter] = std::move(cell);
            ++counter;
            continue;
        }
        const int32_t smallest = *found.begin();
        blockLabels[key] = labelCells[smallest].get();
        for (int32_t label : found) {
            auto cell = labelCells.find(label);
            if (cell != labelCells.end() && cell->second) {
                *cell->second = smallest;
            }
        }
    }
}

void MarchingModel::cleanDomains(const BlockMap& cutoff)
{
    labelCounts.clear();
    setProgressText("Cleaning domains");
    const double total = static_cast<double>(cutoff.size());
    int32_t c = 0;
    for (const auto& [key, block] : cutoff) {
        ++c;
        setProgress(c / total);
        auto found = blockLabels.find(key);
        if (found != blockLabels.end() && found->second != nullptr) {
            ++labelCounts[*found->second];
        }
    }
}

void MarchingModel::purgeSmallDomainsX(int32_t limit, BlockMap& cutoff)
{
    setProgressText("Removing domains");
    BlockMap kept;
    const double total = static_cast<double>(cutoff.size());
    int32_t c = 0;
    for (const auto& [key, block] : cutoff) {
        ++c;
        setProgress(c / total);
        int32_t label = 0;
        if (blockExists(key.i, key.j, key.k, &label)) {
            auto count = labelCounts.find(label);
            if (count != labelCounts.end() && count->second > limit) {
                kept[key] = block;
            }
        }
    }
    cutoff.swap(kept);
}

void MarchingModel::purgeSmallDomains(int32_t limit, BlockMap& cutoff)
{
    createDomains(cutoff);
    cleanDomains(cutoff);
    purgeSmallDomainsX(limit, cutoff);
}

void MarchingModel::clearDomains()
{
    blockLabels.clear();
    labelCounts.clear();
    labelCells.clear();
}

bool MarchingModel::blockExists(int32_t i, int32_t j, int32_t k, int32_t* label) const
{
    auto found = blockLabels.find(computeSuperIndex(i, j, k));
    if (found == blockLabels.end() || found->second == nullptr) {
        return false;
    }
    *label = *found->second;
    return true;
}
