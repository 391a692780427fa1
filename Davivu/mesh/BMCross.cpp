#include "mesh/BMCross.h"

#include "mesh/BMMesh.h"
#include "objects/KelBlocksGrid.h"

#include <algorithm>
#include <cmath>

BMCross::BMCross() = default;

BMCross::BMCross(const BMCross& other) = default;

BMCross& BMCross::operator=(const BMCross& other) = default;

BMCross::BMCross(BMCross&& other) noexcept = default;

BMCross& BMCross::operator=(BMCross&& other) noexcept = default;

void BMCross::setCrossDirections(bool xy, bool xz, bool yz)
{
    enableXY = xy;
    enableXZ = xz;
    enableYZ = yz;
}

void BMCross::setCrossPrecisions(double x, double y, double z)
{
    px = x;
    py = y;
    pz = z;
}

void BMCross::setThreadCount(int32_t threads)
{
    workerXY.setThreadCount(threads);
    workerXZ.setThreadCount(threads);
    workerYZ.setThreadCount(threads);
}

void BMCross::run(BMMesh& meshToCross, KelBlocksGrid& blockGrid)
{
    mesh = &meshToCross;
    grid = &blockGrid;
    double min[3];
    double max[3];
    mesh->getBox(min, max);
    const double size[3] = {grid->getXBlockSize(), grid->getYBlockSize(), grid->getZBlockSize()};
    const double precision[3] = {px, py, pz};

    struct Setup {
        BMCrossXYZ* worker;
        bool enabled;
        int axis1;
        int axis2;
        int needleAxis;
        const char* text;
        std::map<BMBlockKey, double>* result;
    };
    const Setup setups[3] = {
        {&workerXY, enableXY, 0, 1, 2, "Crossing XY", &fractionsAlongZ},
        {&workerXZ, enableXZ, 0, 2, 1, "Crossing XZ", &fractionsAlongY},
        {&workerYZ, enableYZ, 1, 2, 0, "Crossing YZ", &fractionsAlongX},
    };
    std::vector<BMTriangle> triangles;
    mesh->getTriangles(triangles);
    blockSet.clear();
    fractionsAlongX.clear();
    fractionsAlongY.clear();
    fractionsAlongZ.clear();
    mergedFractions.clear();
    for (const Setup& s : setups) {
        if (!s.enabled)
            continue;
        s.worker->resetResults();
        s.worker->setGrid(min[s.axis1], min[s.axis2], precision[s.axis1], precision[s.axis2],
                          max[s.axis1], max[s.axis2]);
        // A grid numbered downward has a negative z size; the face area is positive.
        s.worker->setBlkSurface(std::fabs(size[s.axis1] * size[s.axis2]));
        s.worker->setOrthRange(min[s.needleAxis], max[s.needleAxis]);
        setProgressText(s.text);
        s.worker->setProgressPtr(*this);
        s.worker->buildFromTriangles(triangles);
        s.worker->buildSegments();
        s.worker->createBlockModel(*grid);
        s.worker->getBlocks(&blockSet, s.result);
    }
    mergeFractions();
}

double BMCross::mergeFractions(double& alongX, double& alongY, double& alongZ)
{
    return std::max(0.0, std::max({alongX, alongY, alongZ}));
}

void BMCross::mergeFractions()
{
    mergedFractions.clear();
    const auto valueIn = [](const std::map<BMBlockKey, double>& map, const BMBlockKey& key) {
        const auto it = map.find(key);
        return it == map.end() ? -1.0 : it->second;
    };
    for (const BMBlockKey& key : blockSet) {
        double x = valueIn(fractionsAlongX, key);
        double y = valueIn(fractionsAlongY, key);
        double z = valueIn(fractionsAlongZ, key);
        mergedFractions[key] = std::min(1.0, mergeFractions(x, y, z));
    }
}

void BMCross::getBlocks(std::map<BMBlockKey, double>* blocks) const
{
    *blocks = mergedFractions;
}
