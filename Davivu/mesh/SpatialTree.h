#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kel {

// One R*-tree of boxes (fill factor 0.7, index and leaf capacity 10) on a memory
// storage manager behind a random-evictions buffer of 10 entries. Identifiers are the
// caller's 32-bit numbers widened to 64 bits. The tree is owned alone: it is neither
// copied nor shared. Queries change the buffer, so one tree serves one thread at a time.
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
    // Appends the identifiers of every stored box that meets the closed query box, in
    // the tree's visit order. A box with a low corner above its high one meets nothing.
    void query(const double* low, const double* high, std::vector<int64_t>& out);

private:
    struct Parts;
    int32_t dim;
    std::unique_ptr<Parts> parts;
};

} // namespace kel
