#pragma once
#include "mesh/BMTetrahedron.h"

#include <cstddef>
#include <vector>

// A solid described by a list of tetrahedra.
class BMTetrahedronSet {
public:
    bool empty() const { return tetrahedra.empty(); }
    void clear() { tetrahedra.clear(); }
    size_t size() const { return tetrahedra.size(); }
    void addTetrahedron(const BMTetrahedron& tetrahedron) { tetrahedra.push_back(tetrahedron); }
    // False, leaving out unchanged, when index is not below size().
    bool getTetrahedron(size_t index, BMTetrahedron* out) const;

    double getVolume() const;
    bool isInsideVector(const double point[3]) const;
    // The smallest distance to a tetrahedron's face 0, negative when the set contains
    // the point; 1e60 for an empty set.
    double getSurfaceDistance(const double point[3]) const;

private:
    std::vector<BMTetrahedron> tetrahedra;
};
