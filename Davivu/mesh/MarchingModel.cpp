#include "mesh/MarchingModel.h"

#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"
#include "mesh/MarchingCubes.h"

#include <cmath>

namespace {

constexpr int32_t kNeighbourOffsets[26][3] = {
    {0, 0, 1},   {0, 0, -1},  {0, 1, 0},   {0, -1, 0},   {1, 0, 0},   {-1, 0, 0},  {0, 1, 1},
    {0, 1, -1},  {0, -1, 1},  {0, -1, -1}, {1, 0, 1},    {1, 0, -1},  {-1, 0, 1},  {-1, 0, -1},
    {1, 1, 0},   {1, -1, 0},  {-1, 1, 0},  {-1, -1, 0},  {1, 1, 1},   {1, 1, -1},  {1, -1, 1},
    {1, -1, -1}, {-1, 1, 1},  {-1, 1, -1}, {-1, -1, 1},  {-1, -1, -1}};

constexpr int32_t kCorners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                    {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};

} // namespace

MarchingModel::MarchingModel(int32_t minimalDomainSize, int32_t duplications, bool flag)
    : minimalDomainSize(minimalDomainSize), flag(flag), duplications(duplications)
{
}

MarchingModel::MarchingModel(const MarchingModel& other) : KelProgress(other)
{
    copyFrom(other);
}

MarchingModel& MarchingModel::operator=(const MarchingModel& other)
{
    if (this != &other) {
        KelProgress::operator=(other);
        copyFrom(other);
    }
    return *this;
}

MarchingModel::~MarchingModel()
{
    clearDomains();
}

void MarchingModel::copyFrom(const MarchingModel& other)
{
    clearDomains();
    minimalDomainSize = other.minimalDomainSize;
    blocks = other.blocks;
    cutoffBlocks = other.cutoffBlocks;
    // Cells are owned per model: copy them and aim the block labels at the copies.
    std::map<const int32_t*, int32_t*> moved;
    for (const auto& [label, cell] : other.labelCells) {
        auto copy = std::make_unique<int32_t>(*cell);
        moved[cell.get()] = copy.get();
        labelCells[label] = std::move(copy);
    }
    for (const auto& [key, cell] : other.blockLabels) {
        auto found = moved.find(cell);
        blockLabels[key] = found == moved.end() ? nullptr : found->second;
    }
    labelCounts = other.labelCounts;
    flag = other.flag;
    duplications = other.duplications;
    n1 = other.n1;
    n2 = other.n2;
    sizesKnown = other.sizesKnown;
    duplicated = other.duplicated;
    dx = other.dx;
    dy = other.dy;
    dz = other.dz;
}

void MarchingModel::setProgress(double fraction) const
{
    setProgressValue(static_cast<int32_t>(fraction * 1000.0));
}

void MarchingModel::computeIndex(const Key& key, int32_t* i, int32_t* j, int32_t* k)
{
    *i = key.i;
    *j = key.j;
    *k = key.k;
}

MarchingModel::Key MarchingModel::computeSuperIndex(int32_t i, int32_t j, int32_t k)
{
    return Key{k, j, i};
}

void MarchingModel::addBlock(int32_t i, int32_t j, int32_t k, double x, double y, double z, double value)
{
    blocks[computeSuperIndex(i, j, k)] = Block{x, y, z, value};
    sizesKnown = false;
    duplicated = false;
}

bool MarchingModel::exist(const BlockMap& map, int32_t i, int32_t j, int32_t k) const
{
    return map.count(computeSuperIndex(i, j, k)) != 0;
}

bool MarchingModel::popBlock(BlockMap& map, const Key& key) const
{
    return map.erase(key) != 0;
}

bool MarchingModel::computeNeighbour(const BlockMap& map, int32_t i, int32_t j, int32_t k, int32_t di,
                                     int32_t dj, int32_t dk, double* x, double* y, double* z,
                                     double* value) const
{
    auto found = map.find(computeSuperIndex(i + di, j + dj, k + dk));
    if (found == map.end()) {
        return false;
    }
    *x = found->second.x - di * dx;
    *y = found->second.y - dj * dy;
    *z = found->second.z - dk * dz;
    *value = found->second.value;
    return true;
}

bool MarchingModel::computeNeighbours(const BlockMap& map, int32_t i, int32_t j, int32_t k, double* x,
                                      double* y, double* z, double* value) const
{
    for (const auto& o : kNeighbourOffsets) {
        if (computeNeighbour(map, i, j, k, o[0], o[1], o[2], x, y, z, value)) {
            return true;
        }
    }
    return false;
}

double MarchingModel::getBlock(double t, const BlockMap& map, int32_t i, int32_t j, int32_t k,
                               double* x, double* y, double* z, double* value) const
{
    auto found = map.find(computeSuperIndex(i, j, k));
    if (found != map.end()) {
        *x = found->second.x;
        *y = found->second.y;
        *z = found->second.z;
        *value = found->second.value;
        return t >= 0 ? *value - t : std::fabs(t) - *value;
    }
    const bool near = computeNeighbours(map, i, j, k, x, y, z, value);
    return near && t != 0.0 ? -1e60 : 1e60;
}

void MarchingModel::computeVector()
{
    for (const auto& [key, block] : blocks) {
        auto diagonal = blocks.find(computeSuperIndex(key.i + 1, key.j + 1, key.k + 1));
        if (diagonal != blocks.end()) {
            dx = diagonal->second.x - block.x;
            dy = diagonal->second.y - block.y;
            dz = diagonal->second.z - block.z;
            sizesKnown = true;
            return;
        }
    }
    // No block has its diagonal neighbour (a model one block thick, say): measure each
    // axis on the first pair of face neighbours along it.
    bool found[3] = {false, false, false};
    double* size[3] = {&dx, &dy, &dz};
    for (const auto& [key, block] : blocks) {
        for (int axis = 0; axis < 3; ++axis) {
            if (found[axis]) {
                continue;
            }
            auto next = blocks.find(computeSuperIndex(key.i + (axis == 0), key.j + (axis == 1),
                                                      key.k + (axis == 2)));
            if (next != blocks.end()) {
                const double d[3] = {next->second.x - block.x, next->second.y - block.y,
                                     next->second.z - block.z};
                *size[axis] = d[axis];
                found[axis] = true;
            }
        }
    }
}

void MarchingModel::marchBlock(double t, Vertices& vertices, Triangles& triangles, int32_t i, int32_t j,
                               int32_t k)
{
    if (!marched.insert(computeSuperIndex(i, j, k)).second) {
        return;
    }
    GridCell cell;
    for (int n = 0; n < 8; ++n) {
        double value = 0.0;
        cell.val[n] = getBlock(t, blocks, i + kCorners[n][0], j + kCorners[n][1], k + kCorners[n][2],
                               &cell.p[n][0], &cell.p[n][1], &cell.p[n][2], &value);
    }
    appendCellTriangles(cell, vertices, triangles);
}

void MarchingModel::makeMesh(double cutoff, bool over, BMMesh* mesh)
{
    Vertices vertices;
    Triangles triangles;
    const double t = over ? cutoff : -cutoff;
    if (!sizesKnown) {
        computeVector();
    }
    if (duplications > 0 && !duplicated) {
        removeLoners(blocks, 2);
        for (int32_t r = 0; r < duplications; ++r) {
            duplicateModel(blocks, static_cast<double>(duplications - r) / duplications);
        }
    }
    cutoffModel(t, blocks, cutoffBlocks);
    if (minimalDomainSize != 0) {
        // Labels of an earlier run are dropped first.
        clearDomains();
        createDomains(cutoffBlocks);
        cleanDomains(cutoffBlocks);
        const auto power = static_cast<int32_t>(std::pow(8.0, duplications));
        purgeSmallDomainsX(minimalDomainSize * power, cutoffBlocks);
    }

    setProgressText("Marching cubes");
    marched.clear();
    const double total = static_cast<double>(cutoffBlocks.size());
    int32_t c = 0;
    while (!cutoffBlocks.empty()) {
        const Key key = cutoffBlocks.begin()->first;
        cutoffBlocks.erase(cutoffBlocks.begin());
        ++c;
        setProgress(c / total);
        int32_t i, j, k;
        computeIndex(key, &i, &j, &k);
        marchBlock(t, vertices, triangles, i, j, k);
        const int32_t lower[3][3] = {{i - 1, j, k}, {i, j - 1, k}, {i, j, k - 1}};
        for (const auto& l : lower) {
            if (!exist(blocks, l[0], l[1], l[2])) {
                marchBlock(t, vertices, triangles, l[0], l[1], l[2]);
            }
        }
    }
    marched.clear();

    setProgressText("Creating mesh");
    for (const auto& tri : triangles) {
        BMTriangle out;
        out.setPoints(vertices[tri[0]].data(), vertices[tri[1]].data(), vertices[tri[2]].data());
        mesh->addTriangle(out);
    }
}
