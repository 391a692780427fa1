#pragma once
#include "objects/KelProgress.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace kel {
class SpatialTree;
}

// A box index: boxes stored under 32-bit identifiers in an R*-tree of its own and
// found by an axis-aligned query box. A copy starts with an empty tree of its own;
// the classes built on it refill theirs.
class BMIndexed : public KelProgress {
public:
    BMIndexed();
    BMIndexed(const BMIndexed& other);
    BMIndexed& operator=(const BMIndexed& other);
    virtual ~BMIndexed();

    // Discards the tree and builds a new empty one of the current dimension.
    void createIndex();
    void deleteIndex();
    void addBox(int32_t id, const double low[3], const double high[3]);
    // Adds boxes under the identifiers first, first + 1, ...: `boxes` holds each box's
    // low then high corner. Packed in one pass when the index is empty.
    void addBoxes(int32_t first, const std::vector<double>& boxes);
    // Adds what the query finds, except `excluded`, to the outputs given (not cleared
    // first); true when the query found a box, the excluded one included.
    bool findBox(const double low[3], const double high[3], std::set<int32_t>* set,
                 std::vector<int32_t>* vector, int32_t excluded = -1) const;
    static bool findBox(kel::SpatialTree* tree, const double low[3], const double high[3],
                        std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t dimension,
                        int32_t excluded);

protected:
    // Called before the tree is read; a class that fills its tree on first use fills it here.
    virtual void prepareIndex() const {}

    std::unique_ptr<kel::SpatialTree> tree;
    int32_t dimension = 3;
};
