#pragma once
#include "objects/KelProgress.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class KelBlocksGrid;

// Underground stopes: boxes of a given size tried in many orientations and lengths at
// the blocks of a model, valued from the blocks they take, chosen greedily by value and
// grouped into connected zones.
class Stopes : public KelProgress {
public:
    using Cell = std::array<int32_t, 3>; // i, j, k; ordered by i, then j, then k
    using CellSet = std::set<Cell>;

    void defineShapeByBox(double sizeX, double sizeMinY, double sizeMaxY, double sizeZ,
                          double azimuthMin, double azimuthMax, double dipMin, double dipMax);
    void setSettings(bool disjointStopes, bool useExactStopeVolume, double wasteLimitFraction,
                     bool useSteppedBlocks, double steppedFactor);
    // Builds the distinct shapes over the orientations (degrees, steps of 5); the grid
    // keeps the transformation of the last orientation tried.
    void createStopes(KelBlocksGrid& grid, double firstAzimuth, double lastAzimuth,
                      double firstDip, double lastDip);
    // Finds the best stope at each tried position.
    void createBlockStopes(const KelBlocksGrid& grid, const std::map<Cell, double>& values,
                           const std::map<Cell, double>& oreVolumes, double wasteValue);
    // Chooses candidates and builds the zones.
    void run();

    int32_t size() const { return static_cast<int32_t>(zones.size()); }
    bool getZone(int32_t zone, std::vector<Cell>* cells, std::vector<double>* values,
                 std::vector<int32_t>* sequences) const;
    void getMaxExtends(int32_t* i, int32_t* j, int32_t* k) const;
    bool isInError() const { return inError; }
    void setInError(bool error) { inError = error; }

    // What the steps built, for callers that look inside.
    const std::vector<CellSet>& getShapes() const { return shapes; }
    const std::vector<std::array<double, 3>>& getShapeSizes() const { return shapeSizes; }
    const std::vector<CellSet>& getCandidates() const { return candidates; }
    const std::map<int32_t, double>& getCandidateValues() const { return candidateValues; }

    double sizeX = 0, sizeMinY = 0, sizeMaxY = 0, sizeZ = 0;
    double azimuthMin = 0, azimuthMax = 0, dipMin = 0, dipMax = 0;
    double wasteValue = 0, blockVolume = 0, missingValue = 0;
    bool disjointStopes = false;
    bool useExactStopeVolume = false;
    double wasteLimitFraction = 0;
    bool useSteppedBlocks = false;
    double steppedFactor = 0.5;

private:
    struct Built {
        CellSet shape, boundary;
        std::array<double, 3> size;
    };
    Built createStope(const KelBlocksGrid& grid, double yLength) const;
    void removeDuplicate();
    void computeDelta();
    double valueOf(const Cell& cell) const;
    double valueStope(double running, size_t shape, const Cell& at) const;
    double valueStope(size_t shape, const Cell& at, CellSet* cells) const;
    double findBestStope(const Cell& at, CellSet* cells) const;
    std::vector<Cell> getSteppedBlockList(double factor) const;

    bool inError = false;
    std::vector<CellSet> shapes;
    std::vector<std::array<double, 3>> shapeSizes;
    std::vector<CellSet> shapeBoundaries;
    std::vector<CellSet> shapeAdded, shapeRemoved;
    std::map<Cell, double> blockValues;
    std::map<Cell, double> oreVolumes;
    std::vector<CellSet> candidates;
    std::map<int32_t, double> candidateValues;
    std::map<Cell, std::vector<int32_t>> cellCandidates;
    std::map<Cell, int32_t> cellSequence;
    std::vector<CellSet> zones;
};
