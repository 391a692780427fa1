#pragma once
#include "objects/KelObject.h"
#include "objects/KelTransformable.h"
#include "objects/KelTransformation.h"

#include <cstdint>
#include <iosfwd>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class BMTrianglesSet;

// A regular grid of blocks: sizes, the centre of block (1, 1, 1), index ranges and a
// transformation that places the grid in the project's coordinates. Operations take
// and return 1-based block indexes; fields and stream hold the ranges 0-based. An
// axis's extent runs between the centres of its first and last blocks. Only the z
// size may be negative (a grid numbered downward).
class KelBlocksGrid : public KelObject, public KelTransformable {
public:
    using Direction = std::tuple<int32_t, int32_t, int32_t>;

    KelBlocksGrid();
    KelBlocksGrid(const KelBlocksGrid& other);
    KelBlocksGrid& operator=(const KelBlocksGrid& other);
    ~KelBlocksGrid() override;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // The defaults of construction; identity and transformation stay.
    void reset() override;

    // Definition of the grid; each keeps the extents in step.
    void setGridA(double xSize, double ySize, double zSize, double xOrigin, double yOrigin,
                  double zOrigin, int32_t i0, int32_t j0, int32_t k0, int32_t i1, int32_t j1,
                  int32_t k1);
    void setGridB(double xSize, double ySize, double zSize, double xOrigin, double yOrigin,
                  double zOrigin, double xMin, double yMin, double zMin, double xMax, double yMax,
                  double zMax);
    void setExtent(double xMin, double yMin, double zMin, double xMax, double yMax, double zMax);
    void setExtent(double dx, double dy, double dz);
    void setOrigin(double x, double y, double z);
    void setMinExtent(double x, double y, double z);
    void setDiscretization(int32_t nx, int32_t ny, int32_t nz);
    int32_t getXDiscretization() const { return discretization[0]; }
    int32_t getYDiscretization() const { return discretization[1]; }
    int32_t getZDiscretization() const { return discretization[2]; }

    // Counts and sizes. The block count is 64-bit: large grids pass 2^31 blocks.
    int32_t getXNumberOfBlocks() const;
    int32_t getYNumberOfBlocks() const;
    int32_t getZNumberOfBlocks() const;
    long long getNumberOfBlocks() const;
    double getXBlockSize() const { return blockSize[0]; }
    double getYBlockSize() const { return blockSize[1]; }
    double getZBlockSize() const { return blockSize[2]; }
    double getBlockVolume() const;
    int32_t getXMinGridIndex() const;
    int32_t getXMaxGridIndex() const;
    int32_t getYMinGridIndex() const;
    int32_t getYMaxGridIndex() const;
    int32_t getZMinGridIndex() const;
    int32_t getZMaxGridIndex() const;

    // Coordinates and indexes.
    bool getBlockIndex(double x, double y, double z, int32_t* i, int32_t* j, int32_t* k) const;
    void getBlockIndex(double* x, double* y, double* z) const;
    bool getBlockCenter(int32_t i, int32_t j, int32_t k, double* x, double* y, double* z) const;
    void round(double* x, double* y, double* z) const;
    // Grid coordinates, no mapping; extents compared in either order.
    bool isInsideVector(double x, double y, double z) const;
    bool isBoxInside(double x0, double y0, double z0, double x1, double y1, double z1) const;
    bool isInLimits(int32_t i, int32_t j, int32_t k) const;
    long long getKeyIndex(const int32_t& i, const int32_t& j, const int32_t& k) const;
    // Sizes, origin and stored indexes compared exactly.
    bool equals(const KelBlocksGrid& other) const;

    double getXGridOrigin() const;
    double getYGridOrigin() const;
    double getZGridOrigin() const;
    double getXMinGridExtent() const;
    double getYMinGridExtent() const;
    double getZMinGridExtent() const;
    double getXMaxGridExtent() const;
    double getYMaxGridExtent() const;
    double getZMaxGridExtent() const;
    void getExtent(double* xMin, double* yMin, double* zMin, double* xMax, double* yMax,
                   double* zMax) const;

    bool isTransformationActive() const { return transformation.isActive(); }
    void setTransformationActive(bool active) { transformation.setActive(active); }
    void getTransformation(KelTransformation* out) const;
    void setTransformation(KelTransformation& t);
    // Copies this grid into target (a grid) and gives the target a copy of t.
    void transform(KelTransformation& t, KelStream* target) override;

    // Reshaping.
    void extendGridA(int32_t di0, int32_t dj0, int32_t dk0, int32_t di1, int32_t dj1, int32_t dk1);
    void extendGridB(int32_t i0, int32_t j0, int32_t k0, int32_t i1, int32_t j1, int32_t k1);
    void transIndexToZero(int32_t* di, int32_t* dj, int32_t* dk);
    bool getPositive(KelBlocksGrid* out) const;

    // Block edges and crossings.
    void getCorners(int32_t i, int32_t j, int32_t k, double corners[8][3]) const;
    void getSegments(int32_t i, int32_t j, int32_t k, double segments[12][2][3]) const;
    int32_t getIntersects(int32_t i, int32_t j, int32_t k, BMTrianglesSet& triangles,
                          double first[12], double length[12], double tolerance) const;
    // The share of the block holding the first point crossed by the segment along one
    // axis, between 0 and 1; 0 outside the grid.
    double crossXY(double x, double y, double z1, double z2) const;
    double crossXZ(double x, double z, double y1, double y2) const;
    double crossYZ(double y, double z, double x1, double x2) const;
    double computeFractionByCross(double centre[3], double direction[3], BMTrianglesSet& triangles,
                                  double* hitShare, double* zeroShare, bool inside, int32_t n,
                                  double* crossingShare) const;
    double computeFractionByCross(int32_t i, int32_t j, int32_t k,
                                  const std::set<Direction>& directions, BMTrianglesSet& triangles,
                                  bool inside, int32_t n,
                                  std::vector<std::pair<Direction, double>>* chosen,
                                  double* crossingShare) const;

private:
    void updateExtents();
    double crossAlong(int axis, double x, double y, double z, double to) const;
    void mapOut(double x, double y, double z, double* nx, double* ny, double* nz) const;

    mutable KelTransformation transformation;
    double blockSize[3] = {1.0, 1.0, 1.0};
    int32_t discretization[3] = {4, 4, 4};
    double origin[3] = {0.0, 0.0, 0.0};
    double minExtent[3] = {0.0, 0.0, 0.0};
    double maxExtent[3] = {1.0, 1.0, 1.0};
    int32_t minIndex[3] = {0, 0, 0};
    int32_t maxIndex[3] = {0, 0, 0};
};
