#pragma once
#include "mesh/BMCrossXYZ.h"
#include "objects/KelProgress.h"

#include <cstdint>
#include <map>
#include <set>

class BMMesh;
class KelBlocksGrid;

// The fraction of every block of a grid that lies inside a closed mesh, estimated
// with needles along up to three directions and merged by taking the largest.
class BMCross : public KelProgress {
public:
    BMCross();
    // A copy reports into a progress record of its own.
    BMCross(const BMCross& other);
    BMCross& operator=(const BMCross& other);
    BMCross(BMCross&& other) noexcept;
    BMCross& operator=(BMCross&& other) noexcept;

    void setCrossDirections(bool xy, bool xz, bool yz);
    // Needle spacing along X, Y and Z.
    void setCrossPrecisions(double px, double py, double pz);
    // Threads that cross the needles with the triangles (1 at construction: the
    // caller's thread). The fractions do not depend on it.
    void setThreadCount(int32_t threads);
    // May be called again: every result of an earlier run is dropped first.
    void run(BMMesh& mesh, KelBlocksGrid& grid);
    void getBlocks(std::map<BMBlockKey, double>* blocks) const;
    const BMCrossXY& crossXY() const { return workerXY; }
    const BMCrossXZ& crossXZ() const { return workerXZ; }
    const BMCrossYZ& crossYZ() const { return workerYZ; }

private:
    void mergeFractions();
    static double mergeFractions(double& alongX, double& alongY, double& alongZ);

    BMMesh* mesh = nullptr;
    KelBlocksGrid* grid = nullptr;
    bool enableXY = true;
    bool enableXZ = true;
    bool enableYZ = true;
    double px = 1.0;
    double py = 1.0;
    double pz = 1.0;
    std::set<BMBlockKey> blockSet;
    std::map<BMBlockKey, double> fractionsAlongX;
    std::map<BMBlockKey, double> fractionsAlongY;
    std::map<BMBlockKey, double> fractionsAlongZ;
    std::map<BMBlockKey, double> mergedFractions;
    BMCrossXY workerXY;
    BMCrossXZ workerXZ;
    BMCrossYZ workerYZ;
};
