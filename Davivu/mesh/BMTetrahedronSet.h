#pragma once
#include "mesh/BMTetrahedron.h"

#include <cstdint>
#include <vector>

// A solid described by tetrahedra, in the order they were added.
class BMTetrahedronSet {
public:
    bool empty() const { return tetrahedra.empty(); }
    void clear() { tetrahedra.clear(); }
    int32_t size() const { return static_cast<int32_t>(tetrahedra.size()); }
    void addTetrahedron(const BMTetrahedron& tetrahedron) { tetrahedra.push_back(tetrahedron); }
    void getTetrahedron(int32_t index, BMTetrahedron* out) const { *out = tetrahedra[index]; }

private:
    std::vector<BMTetrahedron> tetrahedra;
};
