#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kel {

// One R*-tree of boxes (fill factor 0.7, index and leaf capacity 10) whose nodes live
// in memory and are read in place. Identifiers are the caller's 32-bit numbers widened
// to 64 bits. The tree is owned alone: it is neither copied nor shared. Queries only
// read, so several threads may query a tree that nobody changes meanwhile.
class SpatialTree {
public:
    explicit SpatialTree(int32_t dimension);
    SpatialTree(const SpatialTree&) = delete;
    SpatialTree& operator=(const SpatialTree&) = delete;
    ~SpatialTree();

    int32_t dimension() const { return dim; }
    void insert(int64_t id, const double* low, const double* high);
    // Deletes the entry with this identifier and exactly this box; false when none.
    bool remove(int64_t id, const double* low, const double* high);
    // Adds `count` entries at once: identifiers ids[i], boxes boxes[2 * dimension * i]
    // (low corner, then high corner). An empty tree is packed by sort-tile-recursive
    // (full nodes, tiled axis by axis); a tree that holds entries takes them one by one.
    void load(size_t count, const int64_t* ids, const double* boxes);
    // Appends the identifiers of every stored box that meets the closed query box, in
    // the tree's visit order. A box with a low corner above its high one meets nothing.
    void query(const double* low, const double* high, std::vector<int64_t>& out) const;

private:
    struct Parts;
    int32_t dim;
    std::unique_ptr<Parts> parts;
};

} // namespace kel
