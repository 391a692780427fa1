#pragma once
#include "objects/KelProgress.h"

#include <cstdint>
#include <set>
#include <tuple>

class BMMesh;

// A node of the lattice of an implicit object: nodes sit at origin + (index - 1) * cell.
struct MarchingBlock {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double value = 0.0;
    int32_t i = 0;
    int32_t j = 0;
    int32_t k = 0;

    bool operator<(const MarchingBlock& other) const
    {
        return std::tie(i, j, k) < std::tie(other.i, other.j, other.k);
    }
};

// A solid given by a function of space, below zero inside and above zero outside.
// getBlocks finds the lattice nodes near its zero surface by a flood fill from a point
// on the surface.
class MarchingObject : public KelProgress {
public:
    MarchingObject() = default;
    MarchingObject(const MarchingObject&) = default;
    MarchingObject& operator=(const MarchingObject&) = default;
    virtual ~MarchingObject() = default;

    virtual double value(double x, double y, double z) const = 0;
    // A point on or near the zero surface.
    virtual void isopoint(double* x, double* y, double* z) const = 0;

    // The nearest node; half-way goes to the lower one.
    static void getBlock(double cell, double x0, double y0, double z0, double x, double y,
                         double z, int32_t* i, int32_t* j, int32_t* k);
    static void getPos(double cell, double x0, double y0, double z0, int32_t i, int32_t j,
                       int32_t k, double* x, double* y, double* z);
    static void getBlockCenter(double cell, double x0, double y0, double z0, double x, double y,
                               double z, double* cx, double* cy, double* cz);
    static void pointAt(const double start[3], const double direction[3], double t, double* x,
                        double* y, double* z);

    // Inserts the 26 neighbours of block into neighbours (with their values); true when
    // their values have both signs.
    bool isGood(double cell, double x0, double y0, double z0, const MarchingBlock& block,
                std::set<MarchingBlock>* neighbours) const;
    // Adds every good node reachable from the isopoint's node through good nodes, with
    // all their neighbours; blocks already in out keep their values.
    void getBlocks(double cell, double x0, double y0, double z0, std::set<MarchingBlock>* out);
    // Adds, with their values, every node within one step (26 neighbours) of a node
    // below zero, spreading through the nodes below zero: the mesher counts a missing
    // node as outside, so a node inside needs all its neighbours present.
    void fillInside(double cell, double x0, double y0, double z0,
                    std::set<MarchingBlock>* blocks) const;
    // Meshes the zero surface of the blocks through marching cubes (cut-off 0, the
    // side below it), progress through the given record; appends to mesh.
    static void meshBlocks(const std::set<MarchingBlock>& blocks, KelProgress& progress,
                           BMMesh* mesh);
    // Bisection from start (inside) along direction over [0, 100 * length] for the
    // first change of sign.
    void findIsopoint(const double start[3], const double direction[3], double length, double* x,
                      double* y, double* z) const;
};
