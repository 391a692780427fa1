#pragma once
#include "objects/KelProgress.h"

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class BMMesh;

// Marching cubes over the lattice of block centres: the surface between the blocks on
// the kept side of a cut-off and the others. Before marching, blocks with too few
// neighbours can be dropped, every block split into eight, the model reduced to the
// blocks near the cut-off and small connected groups of blocks removed.
class MarchingModel : public KelProgress {
public:
    // A block key: ordered by k, then j, then i; one-to-one for every 32-bit index.
    struct Key {
        int32_t k = 0;
        int32_t j = 0;
        int32_t i = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct Block {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        double value = 0.0;
    };
    using BlockMap = std::map<Key, Block>;

    explicit MarchingModel(int32_t minimalDomainSize = 0, int32_t duplications = 1, bool flag = true);
    MarchingModel(const MarchingModel& other);
    MarchingModel& operator=(const MarchingModel& other);
    ~MarchingModel();

    void addBlock(int32_t i, int32_t j, int32_t k, double x, double y, double z, double value);
    // With over, the surface encloses the blocks at or above the cut-off; otherwise
    // those at or below it. Appends to the mesh.
    void makeMesh(double cutoff, bool over, BMMesh* mesh);

protected:
    using Vertices = std::vector<std::array<double, 3>>;
    using Triangles = std::vector<std::array<uint32_t, 3>>;

    static void computeIndex(const Key& key, int32_t* i, int32_t* j, int32_t* k);
    static Key computeSuperIndex(int32_t i, int32_t j, int32_t k);
    bool exist(const BlockMap& map, int32_t i, int32_t j, int32_t k) const;
    bool popBlock(BlockMap& map, const Key& key) const;
    double getBlock(double threshold, const BlockMap& map, int32_t i, int32_t j, int32_t k, double* x,
                    double* y, double* z, double* value) const;
    bool computeNeighbour(const BlockMap& map, int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj,
                          int32_t dk, double* x, double* y, double* z, double* value) const;
    bool computeNeighbours(const BlockMap& map, int32_t i, int32_t j, int32_t k, double* x, double* y,
                           double* z, double* value) const;
    void computeVector();
    void marchBlock(double threshold, Vertices& vertices, Triangles& triangles, int32_t i, int32_t j,
                    int32_t k);

    // Preparation steps.
    int32_t countFaceNeighbours(const BlockMap& map, int32_t i, int32_t j, int32_t k) const;
    void removeLoners(BlockMap& map, int32_t minimum);
    void duplicateModel(BlockMap& map, double factor);
    void insertInModel(BlockMap& target, double x, double y, double z, double value, int32_t i,
                       int32_t j, int32_t k, int32_t di, int32_t dj, int32_t dk) const;
    bool blockPassCutOff(double threshold, const BlockMap& map, int32_t i, int32_t j, int32_t k) const;
    bool aNeighbourPassCutOff(double threshold, const BlockMap& map, int32_t i, int32_t j,
                              int32_t k) const;
    void cutoffModel(double threshold, const BlockMap& map, BlockMap& cutoff);
    std::set<int32_t> findDomains(int32_t i, int32_t j, int32_t k) const;
    void createDomains(const BlockMap& cutoff);
    void cleanDomains(const BlockMap& cutoff);
    void purgeSmallDomainsX(int32_t limit, BlockMap& cutoff);
    void purgeSmallDomains(int32_t limit, BlockMap& cutoff);
    void clearDomains();
    bool blockExists(int32_t i, int32_t j, int32_t k, int32_t* label) const;

private:
    void copyFrom(const MarchingModel& other);
    void setProgress(double fraction) const;

    int32_t minimalDomainSize;
    BlockMap blocks;
    BlockMap cutoffBlocks;
    std::map<Key, int32_t*> blockLabels;
    std::map<int32_t, std::unique_ptr<int32_t>> labelCells;
    std::map<int32_t, int32_t> labelCounts;
    bool flag;
    int32_t duplications;
    int32_t n1 = 1000;
    int32_t n2 = 1000;
    bool sizesKnown = false;
    bool duplicated = false;
    double dx = 0.0;
    double dy = 0.0;
    double dz = 0.0;
    // Cells already marched in the current run; each is marched once.
    std::set<Key> marched;
};
