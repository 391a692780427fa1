#include "mesh/MarchingObject.h"

#include "mesh/MarchingModel.h"

#include <cmath>
#include <vector>

void MarchingObject::getBlock(double cell, double x0, double y0, double z0, double x, double y,
                              double z, int32_t* i, int32_t* j, int32_t* k)
{
    *i = static_cast<int32_t>(std::ceil((x - x0) / cell + 0.5));
    *j = static_cast<int32_t>(std::ceil((y - y0) / cell + 0.5));
    *k = static_cast<int32_t>(std::ceil((z - z0) / cell + 0.5));
}

void MarchingObject::getPos(double cell, double x0, double y0, double z0, int32_t i, int32_t j,
                            int32_t k, double* x, double* y, double* z)
{
    *x = (i - 1) * cell + x0;
    *y = (j - 1) * cell + y0;
    *z = (k - 1) * cell + z0;
}

void MarchingObject::getBlockCenter(double cell, double x0, double y0, double z0, double x,
                                    double y, double z, double* cx, double* cy, double* cz)
{
    int32_t i = 0;
    int32_t j = 0;
    int32_t k = 0;
    getBlock(cell, x0, y0, z0, x, y, z, &i, &j, &k);
    getPos(cell, x0, y0, z0, i, j, k, cx, cy, cz);
}

void MarchingObject::pointAt(const double start[3], const double direction[3], double t,
                             double* x, double* y, double* z)
{
    *x = start[0] + t * direction[0];
    *y = start[1] + t * direction[1];
    *z = start[2] + t * direction[2];
}

bool MarchingObject::isGood(double cell, double x0, double y0, double z0,
                            const MarchingBlock& block, std::set<MarchingBlock>* neighbours) const
{
    bool above = false;
    bool below = false;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int dk = -1; dk <= 1; ++dk) {
                if (di == 0 && dj == 0 && dk == 0)
                    continue;
                MarchingBlock n;
                n.i = block.i + di;
                n.j = block.j + dj;
                n.k = block.k + dk;
                getPos(cell, x0, y0, z0, n.i, n.j, n.k, &n.x, &n.y, &n.z);
                n.value = value(n.x, n.y, n.z);
                above = above || n.value > 0.0;
                below = below || n.value < 0.0;
                neighbours->insert(n);
            }
    return above && below;
}

void MarchingObject::getBlocks(double cell, double x0, double y0, double z0,
                               std::set<MarchingBlock>* out)
{
    double p[3];
    isopoint(&p[0], &p[1], &p[2]);
    MarchingBlock start;
    getBlock(cell, x0, y0, z0, p[0], p[1], p[2], &start.i, &start.j, &start.k);
    getPos(cell, x0, y0, z0, start.i, start.j, start.k, &start.x, &start.y, &start.z);
    start.value = value(start.x, start.y, start.z);
    std::set<MarchingBlock> toVisit{start};
    std::set<MarchingBlock> visited;
    std::set<MarchingBlock> neighbours;
    int32_t count = 0;
    while (!toVisit.empty()) {
        const MarchingBlock b = *toVisit.begin();
        toVisit.erase(toVisit.begin());
        visited.insert(b);
        neighbours.clear();
        if (!isGood(cell, x0, y0, z0, b, &neighbours))
            continue;
        ++count;
        setProgressValue((count % 10000) / 10);
        out->insert(b);
        for (const MarchingBlock& n : neighbours) {
            out->insert(n);
            if (visited.count(n) == 0)
                toVisit.insert(n);
        }
    }
}

void MarchingObject::fillInside(double cell, double x0, double y0, double z0,
                                std::set<MarchingBlock>* blocks) const
{
    std::vector<MarchingBlock> pending;
    for (const MarchingBlock& b : *blocks)
        if (b.value < 0.0)
            pending.push_back(b);
    while (!pending.empty()) {
        const MarchingBlock b = pending.back();
        pending.pop_back();
        for (int di = -1; di <= 1; ++di)
            for (int dj = -1; dj <= 1; ++dj)
                for (int dk = -1; dk <= 1; ++dk) {
                    MarchingBlock n;
                    n.i = b.i + di;
                    n.j = b.j + dj;
                    n.k = b.k + dk;
                    if (blocks->count(n) != 0)
                        continue;
                    getPos(cell, x0, y0, z0, n.i, n.j, n.k, &n.x, &n.y, &n.z);
                    n.value = value(n.x, n.y, n.z);
                    blocks->insert(n);
                    if (n.value < 0.0)
                        pending.push_back(n);
                }
    }
}

void MarchingObject::meshBlocks(const std::set<MarchingBlock>& blocks, KelProgress& progress,
                                BMMesh* mesh)
{
    MarchingModel model(0, 0, false);
    size_t n = 0;
    for (const MarchingBlock& b : blocks) {
        progress.setProgressFraction(static_cast<double>(++n) / static_cast<double>(blocks.size()));
        model.addBlock(b.i, b.j, b.k, b.x, b.y, b.z, b.value);
    }
    model.setProgressPtr(progress);
    model.makeMesh(0.0, false, mesh);
}

void MarchingObject::findIsopoint(const double start[3], const double direction[3], double length,
                                  double* x, double* y, double* z) const
{
    double lo = 0.0;
    double hi = 100.0 * length;
    pointAt(start, direction, lo, x, y, z);
    if (!(hi > lo))
        return;
    while (std::fabs(lo - hi) >= 1e-10) {
        const double mid = (lo + hi) * 0.5;
        const bool stuck = mid == lo || mid == hi;
        pointAt(start, direction, mid, x, y, z);
        if (stuck)
            break;
        if (value(*x, *y, *z) >= 0.0)
            hi = mid;
        else
            lo = mid;
    }
}
