#pragma once
#include "objects/KelPoint3D.h"
#include "objects/KelProgress.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class BMTriangle;
class KelBlocksGrid;

// Block key (i, j, k) and needle key (a, b), both ordered lexicographically.
using BMBlockKey = std::tuple<int32_t, int32_t, int32_t>;
using BMNeedleKey = std::pair<int32_t, int32_t>;

// One needle direction of the block-fraction estimate: a regular lattice of parallel
// lines crossed with the triangles; the inside intervals of every line are turned
// into fractions of the blocks they pass through. Fractions lie in [0, 1] and only
// blocks of the grid's index range are kept.
class BMCrossXYZ : public KelProgress {
public:
    BMCrossXYZ() = default;
    BMCrossXYZ(const BMCrossXYZ& other);
    BMCrossXYZ& operator=(const BMCrossXYZ& other) = default;
    BMCrossXYZ(BMCrossXYZ&& other) noexcept = default;
    BMCrossXYZ& operator=(BMCrossXYZ&& other) noexcept = default;
    virtual ~BMCrossXYZ();

    // The point's coordinate along the needles.
    virtual double getCoord(const KelPoint3D& point) const = 0;
    // Blocks of the interval [start, end] of one needle; true when both ends lie in
    // the same block.
    virtual bool createBlockLine(KelBlocksGrid& grid, double start, double end,
                                 const BMNeedleKey& needle, int32_t* fixed1, int32_t* fixed2,
                                 int32_t* alongStart, double* startFraction, int32_t* alongEnd,
                                 double* endFraction) = 0;
    virtual void stockBlock(int32_t fixed1, int32_t fixed2, int32_t along, double fraction) = 0;

    void setGrid(double origin1, double origin2, double step1, double step2, double limit1,
                 double limit2);
    void setBlkSurface(double surface) { blkSurface = surface; }
    void setOrthRange(double min, double max);
    double origin1() const { return m_origin1; }
    double origin2() const { return m_origin2; }
    double step1() const { return m_step1; }
    double step2() const { return m_step2; }
    double limit1() const { return m_limit1; }
    double limit2() const { return m_limit2; }
    double blKsurface() const { return blkSurface; }
    double needlesurface() const { return needleSurface; }
    unsigned long long count1() const;
    unsigned long long count2() const;
    // Needles are crossed with the triangles on `threads` threads (1: the caller's
    // thread only); the result does not depend on the thread count.
    void setThreadCount(int32_t threads) { threadCount = threads < 1 ? 1 : threads; }

    virtual void buildFromTriangles(const std::vector<BMTriangle>& triangles) = 0;
    // Empties the crossings, intervals, sums, counts and fractions of an earlier run.
    void resetResults();
    void buildSegments();
    void createBlockModel(KelBlocksGrid& grid);
    void getBlocks(std::set<BMBlockKey>* keys, std::map<BMBlockKey, double>* fractions) const;
    const std::map<BMNeedleKey, std::set<KelPoint3D>>& getCrossPoints() const { return crossPoints; }
    const std::map<BMNeedleKey, std::vector<std::pair<double, double>>>& getNeedleSegments() const
    {
        return needleSegments;
    }

protected:
    void buildFromTrianglesGeneric(const std::vector<BMTriangle>& triangles, int axis1, int axis2,
                                   int needleAxis);
    void buildSegments(const std::set<KelPoint3D>& points,
                       std::vector<std::pair<double, double>>* intervals,
                       std::set<KelPoint3D>* oddPoints) const;
    void addBlock(int32_t i, int32_t j, int32_t k, double fraction);
    void clearCrossPoints() { crossPoints.clear(); }
    // The needle's lattice coordinates.
    double needleU(const BMNeedleKey& needle) const { return m_origin1 + needle.first * m_step1; }
    double needleV(const BMNeedleKey& needle) const { return m_origin2 + needle.second * m_step2; }

    double m_origin1 = 0.0;
    double m_origin2 = 0.0;
    double m_step1 = 0.0;
    double m_step2 = 0.0;
    double m_limit1 = 0.0;
    double m_limit2 = 0.0;
    double blkSurface = 0.0;
    double needleSurface = 0.0;
    double orthMin = 0.0;
    double orthMax = 0.0;
    std::map<BMNeedleKey, std::set<KelPoint3D>> crossPoints;
    std::map<BMNeedleKey, std::vector<std::pair<double, double>>> needleSegments;
    std::map<BMBlockKey, double> fractionSums;
    std::map<BMBlockKey, int32_t> fractionCounts;
    std::map<BMBlockKey, double> blockFractions;

private:
    int32_t threadCount = 1;
    // The grid's 1-based index range, taken by createBlockModel.
    int32_t keyMin[3] = {0, 0, 0};
    int32_t keyMax[3] = {-1, -1, -1};
};

// Needles parallel to Z on a lattice over X and Y.
class BMCrossXY : public BMCrossXYZ {
public:
    double getCoord(const KelPoint3D& point) const override { return point.getZ(); }
    bool createBlockLine(KelBlocksGrid& grid, double start, double end, const BMNeedleKey& needle,
                         int32_t* fixed1, int32_t* fixed2, int32_t* alongStart,
                         double* startFraction, int32_t* alongEnd, double* endFraction) override;
    void stockBlock(int32_t fixed1, int32_t fixed2, int32_t along, double fraction) override
    {
        addBlock(fixed1, fixed2, along, fraction);
    }
    void buildFromTriangles(const std::vector<BMTriangle>& triangles) override
    {
        buildFromTrianglesGeneric(triangles, 0, 1, 2);
    }
};

// Needles parallel to Y on a lattice over X and Z.
class BMCrossXZ : public BMCrossXYZ {
public:
    double getCoord(const KelPoint3D& point) const override { return point.getY(); }
    bool createBlockLine(KelBlocksGrid& grid, double start, double end, const BMNeedleKey& needle,
                         int32_t* fixed1, int32_t* fixed2, int32_t* alongStart,
                         double* startFraction, int32_t* alongEnd, double* endFraction) override;
    void stockBlock(int32_t fixed1, int32_t fixed2, int32_t along, double fraction) override
    {
        addBlock(fixed1, along, fixed2, fraction);
    }
    void buildFromTriangles(const std::vector<BMTriangle>& triangles) override
    {
        buildFromTrianglesGeneric(triangles, 0, 2, 1);
    }
};

// Needles parallel to X on a lattice over Y and Z.
class BMCrossYZ : public BMCrossXYZ {
public:
    double getCoord(const KelPoint3D& point) const override { return point.getX(); }
    bool createBlockLine(KelBlocksGrid& grid, double start, double end, const BMNeedleKey& needle,
                         int32_t* fixed1, int32_t* fixed2, int32_t* alongStart,
                         double* startFraction, int32_t* alongEnd, double* endFraction) override;
    void stockBlock(int32_t fixed1, int32_t fixed2, int32_t along, double fraction) override
    {
        addBlock(along, fixed1, fixed2, fraction);
    }
    void buildFromTriangles(const std::vector<BMTriangle>& triangles) override
    {
        buildFromTrianglesGeneric(triangles, 1, 2, 0);
    }
};
