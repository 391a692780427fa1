#include "objects/KelBlocksGrid.h"

#include "mesh/BMTrianglesSet.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace {

// Corner offsets from the centre, as signs on x, y, z.
constexpr int kCornerSigns[8][3] = {{-1, 1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, 1, 1},
                                    {1, 1, 1},   {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}};
constexpr int kEdges[12][2] = {{0, 5}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6},
                               {6, 7}, {7, 0}, {1, 4}, {1, 6}, {2, 7}, {0, 3}};

int32_t indexOf(double c, double origin, double size)
{
    return static_cast<int32_t>(std::floor((c - origin) / size + 0.5)) + 1;
}

} // namespace

KelBlocksGrid::KelBlocksGrid()
{
    type = 1;
    version = 1.0;
}

KelBlocksGrid::KelBlocksGrid(const KelBlocksGrid& other) = default;

KelBlocksGrid& KelBlocksGrid::operator=(const KelBlocksGrid& other) = default;

KelBlocksGrid::~KelBlocksGrid() = default;

KelStream* KelBlocksGrid::createInstance() const
{
    return new KelBlocksGrid();
}

void KelBlocksGrid::reset()
{
    for (int a = 0; a < 3; ++a) {
        blockSize[a] = 1.0;
        discretization[a] = 4;
        origin[a] = 0.0;
        minExtent[a] = 0.0;
        maxExtent[a] = 1.0;
        minIndex[a] = 0;
        maxIndex[a] = 0;
    }
}

void KelBlocksGrid::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t size = 0;
    const int32_t start = serializeStart(stream, read, sized, size);
    XmlHeader(stream, "KelBlocksGrid", read);
    KelObject::serialize(stream, read, sized);
    inout(stream, minExtent[0], "min_extent_0", read);
    inout(stream, maxExtent[0], "max_extent_0", read);
    inout(stream, minExtent[1], "min_extent_1", read);
    inout(stream, maxExtent[1], "max_extent_1", read);
    inout(stream, minExtent[2], "min_extent_2", read);
    inout(stream, maxExtent[2], "max_extent_2", read);
    inout(stream, minIndex[0], "min_index_0", read);
    inout(stream, minIndex[1], "min_index_1", read);
    inout(stream, minIndex[2], "min_index_2", read);
    inout(stream, maxIndex[0], "max_index_0", read);
    inout(stream, maxIndex[1], "max_index_1", read);
    inout(stream, maxIndex[2], "max_index_2", read);
    inout(stream, blockSize[0], "blockSize_0", read);
    inout(stream, blockSize[1], "blockSize_1", read);
    inout(stream, blockSize[2], "blockSize_2", read);
    inout(stream, origin[0], "origin_0", read);
    inout(stream, origin[1], "origin_1", read);
    inout(stream, origin[2], "origin_2", read);
    inout(stream, discretization[0], "blockResolution_0", read);
    inout(stream, discretization[1], "blockResolution_1", read);
    inout(stream, discretization[2], "blockResolution_2", read);
    // A later layer, in the transformation's own serial mode.
    if (!isFinished(stream, read, sized, start, size))
        transformation.serialize(stream, read, sized);
    XmlFooter(stream, "KelBlocksGrid", read);
    serializeEnd(stream, read, sized, start, size);
}

void KelBlocksGrid::updateExtents()
{
    for (int a = 0; a < 3; ++a) {
        minExtent[a] = minIndex[a] * blockSize[a] + origin[a];
        maxExtent[a] = maxIndex[a] * blockSize[a] + origin[a];
    }
}

void KelBlocksGrid::setGridA(double xSize, double ySize, double zSize, double xOrigin,
                             double yOrigin, double zOrigin, int32_t i0, int32_t j0, int32_t k0,
                             int32_t i1, int32_t j1, int32_t k1)
{
    blockSize[0] = xSize;
    blockSize[1] = ySize;
    blockSize[2] = zSize;
    origin[0] = xOrigin;
    origin[1] = yOrigin;
    origin[2] = zOrigin;
    const int32_t lows[3] = {i0, j0, k0};
    const int32_t highs[3] = {i1, j1, k1};
    for (int a = 0; a < 3; ++a) {
        minIndex[a] = std::min(lows[a], highs[a]) - 1;
        maxIndex[a] = std::max(lows[a], highs[a]) - 1;
    }
    updateExtents();
}

void KelBlocksGrid::setGridB(double xSize, double ySize, double zSize, double xOrigin,
                             double yOrigin, double zOrigin, double xMin, double yMin, double zMin,
                             double xMax, double yMax, double zMax)
{
    blockSize[0] = xSize;
    blockSize[1] = ySize;
    blockSize[2] = zSize;
    origin[0] = xOrigin;
    origin[1] = yOrigin;
    origin[2] = zOrigin;
    const double mins[3] = {xMin, yMin, zMin};
    const double maxs[3] = {xMax, yMax, zMax};
    for (int a = 0; a < 3; ++a) {
        const double hi = std::max(maxs[a], mins[a]);
        minIndex[a] = static_cast<int32_t>(std::ceil((mins[a] - origin[a]) / blockSize[a]));
        maxIndex[a] = static_cast<int32_t>(std::ceil((hi - origin[a]) / blockSize[a]));
    }
    updateExtents();
}

void KelBlocksGrid::setExtent(double xMin, double yMin, double zMin, double xMax, double yMax,
                              double zMax)
{
    setGridB(blockSize[0], blockSize[1], blockSize[2], origin[0], origin[1], origin[2], xMin, yMin,
             zMin, xMax, yMax, zMax);
}

void KelBlocksGrid::setExtent(double dx, double dy, double dz)
{
    setGridB(blockSize[0], blockSize[1], blockSize[2], origin[0], origin[1], origin[2],
             minExtent[0], minExtent[1], minExtent[2], minExtent[0] + dx, minExtent[1] + dy,
             minExtent[2] + dz);
}

void KelBlocksGrid::setOrigin(double x, double y, double z)
{
    setGridB(blockSize[0], blockSize[1], blockSize[2], x, y, z, minExtent[0], minExtent[1],
             minExtent[2], maxExtent[0], maxExtent[1], maxExtent[2]);
}

void KelBlocksGrid::setMinExtent(double x, double y, double z)
{
    setGridB(blockSize[0], blockSize[1], blockSize[2], origin[0], origin[1], origin[2], x, y, z,
             x + (maxExtent[0] - minExtent[0]), y + (maxExtent[1] - minExtent[1]),
             z + (maxExtent[2] - minExtent[2]));
}

void KelBlocksGrid::setDiscretization(int32_t nx, int32_t ny, int32_t nz)
{
    discretization[0] = nx;
    discretization[1] = ny;
    discretization[2] = nz;
}

int32_t KelBlocksGrid::getXNumberOfBlocks() const
{
    return maxIndex[0] - minIndex[0] + 1;
}

int32_t KelBlocksGrid::getYNumberOfBlocks() const
{
    return maxIndex[1] - minIndex[1] + 1;
}

int32_t KelBlocksGrid::getZNumberOfBlocks() const
{
    return std::abs(maxIndex[2] - minIndex[2]) + 1;
}

long long KelBlocksGrid::getNumberOfBlocks() const
{
    return static_cast<long long>(getXNumberOfBlocks()) * getYNumberOfBlocks() *
           getZNumberOfBlocks();
}

double KelBlocksGrid::getBlockVolume() const
{
    return blockSize[0] * blockSize[1] * blockSize[2];
}

int32_t KelBlocksGrid::getXMinGridIndex() const
{
    return std::min(minIndex[0], maxIndex[0]) + 1;
}

int32_t KelBlocksGrid::getXMaxGridIndex() const
{
    return std::max(minIndex[0], maxIndex[0]) + 1;
}

int32_t KelBlocksGrid::getYMinGridIndex() const
{
    return std::min(minIndex[1], maxIndex[1]) + 1;
}

int32_t KelBlocksGrid::getYMaxGridIndex() const
{
    return std::max(minIndex[1], maxIndex[1]) + 1;
}

int32_t KelBlocksGrid::getZMinGridIndex() const
{
    return std::min(minIndex[2], maxIndex[2]) + 1;
}

int32_t KelBlocksGrid::getZMaxGridIndex() const
{
    return std::max(minIndex[2], maxIndex[2]) + 1;
}

void KelBlocksGrid::mapOut(double x, double y, double z, double* nx, double* ny, double* nz) const
{
    transformation.worldToNew(x, y, z, nx, ny, nz);
}

bool KelBlocksGrid::getBlockIndex(double x, double y, double z, int32_t* i, int32_t* j,
                                  int32_t* k) const
{
    double g[3];
    transformation.newToWorld(x, y, z, &g[0], &g[1], &g[2]);
    int32_t* out[3] = {i, j, k};
    bool inside = true;
    for (int a = 0; a < 3; ++a) {
        *out[a] = indexOf(g[a], origin[a], blockSize[a]);
        const double lo = std::min(minExtent[a], maxExtent[a]);
        const double hi = std::max(minExtent[a], maxExtent[a]);
        if (!(lo <= g[a] && g[a] <= hi))
            inside = false;
    }
    return inside;
}

void KelBlocksGrid::getBlockIndex(double* x, double* y, double* z) const
{
    if (x && y && z)
        transformation.newToWorld(x, y, z);
    double* c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a)
        if (c[a])
            *c[a] = indexOf(*c[a], origin[a], blockSize[a]);
}

bool KelBlocksGrid::getBlockCenter(int32_t i, int32_t j, int32_t k, double* x, double* y,
                                   double* z) const
{
    const int32_t idx[3] = {i, j, k};
    double g[3];
    for (int a = 0; a < 3; ++a)
        g[a] = origin[a] + (idx[a] - 1) * blockSize[a];
    mapOut(g[0], g[1], g[2], x, y, z);
    const auto within = [](int32_t v, int32_t a, int32_t b) {
        return std::min(a, b) <= v && v <= std::max(a, b);
    };
    return minIndex[0] <= i - 1 && i - 1 <= maxIndex[0] && minIndex[1] <= j - 1 &&
           j - 1 <= maxIndex[1] && within(k - 1, minIndex[2], maxIndex[2]);
}

void KelBlocksGrid::round(double* x, double* y, double* z) const
{
    transformation.newToWorld(x, y, z);
    double* c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a)
        *c[a] = std::clamp(*c[a], std::min(minExtent[a], maxExtent[a]),
                           std::max(minExtent[a], maxExtent[a]));
}

bool KelBlocksGrid::isInsideVector(double x, double y, double z) const
{
    const double c[3] = {x, y, z};
    for (int a = 0; a < 3; ++a)
        if (!(std::min(minExtent[a], maxExtent[a]) <= c[a] &&
              c[a] <= std::max(minExtent[a], maxExtent[a])))
            return false;
    return true;
}

bool KelBlocksGrid::isBoxInside(double x0, double y0, double z0, double x1, double y1,
                                double z1) const
{
    return x0 >= minExtent[0] && x1 <= maxExtent[0] && y0 >= minExtent[1] &&
           y1 <= maxExtent[1] && z0 >= minExtent[2] && z1 <= maxExtent[2];
}

bool KelBlocksGrid::isInLimits(int32_t i, int32_t j, int32_t k) const
{
    const int32_t idx[3] = {i, j, k};
    for (int a = 0; a < 3; ++a)
        if (!(minIndex[a] <= idx[a] - 1 && idx[a] - 1 <= maxIndex[a]))
            return false;
    return true;
}

long long KelBlocksGrid::getKeyIndex(const int32_t& i, const int32_t& j, const int32_t& k) const
{
    const long long nx = static_cast<long long>(maxIndex[0]) - minIndex[0] + 1;
    const long long ny = static_cast<long long>(maxIndex[1]) - minIndex[1] + 1;
    const long long iMin = getXMinGridIndex();
    const long long jMin = getYMinGridIndex();
    const long long kMin = getZMinGridIndex();
    return ((k - kMin + 1) * (ny + 1) + (j - jMin + 1)) * (nx + 1) + (i - iMin + 1);
}

bool KelBlocksGrid::equals(const KelBlocksGrid& other) const
{
    for (int a = 0; a < 3; ++a)
        if (blockSize[a] != other.blockSize[a] || origin[a] != other.origin[a] ||
            minIndex[a] != other.minIndex[a] || maxIndex[a] != other.maxIndex[a])
            return false;
    return true;
}

double KelBlocksGrid::getXGridOrigin() const
{
    double p[3];
    mapOut(origin[0], origin[1], origin[2], &p[0], &p[1], &p[2]);
    return p[0];
}

double KelBlocksGrid::getYGridOrigin() const
{
    double p[3];
    mapOut(origin[0], origin[1], origin[2], &p[0], &p[1], &p[2]);
    return p[1];
}

double KelBlocksGrid::getZGridOrigin() const
{
    double p[3];
    mapOut(origin[0], origin[1], origin[2], &p[0], &p[1], &p[2]);
    return p[2];
}

void KelBlocksGrid::getExtent(double* xMin, double* yMin, double* zMin, double* xMax,
                              double* yMax, double* zMax) const
{
    double lo[3];
    double hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(minExtent[a], maxExtent[a]);
        hi[a] = std::max(minExtent[a], maxExtent[a]);
    }
    mapOut(lo[0], lo[1], lo[2], xMin, yMin, zMin);
    mapOut(hi[0], hi[1], hi[2], xMax, yMax, zMax);
}

double KelBlocksGrid::getXMinGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[0];
}

double KelBlocksGrid::getYMinGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[1];
}

double KelBlocksGrid::getZMinGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[2];
}

double KelBlocksGrid::getXMaxGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[3];
}

double KelBlocksGrid::getYMaxGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[4];
}

double KelBlocksGrid::getZMaxGridExtent() const
{
    double v[6];
    getExtent(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    return v[5];
}

void KelBlocksGrid::getTransformation(KelTransformation* out) const
{
    transformation.copyTo(out);
}

void KelBlocksGrid::setTransformation(KelTransformation& t)
{
    t.copyTo(&transformation);
}

void KelBlocksGrid::transform(KelTransformation& t, KelStream* target)
{
    auto* grid = dynamic_cast<KelBlocksGrid*>(target);
    if (!grid || grid == this)
        return;
    copyTo(grid);
    grid->setTransformation(t);
}

void KelBlocksGrid::extendGridA(int32_t di0, int32_t dj0, int32_t dk0, int32_t di1, int32_t dj1,
                                int32_t dk1)
{
    double o[3];
    mapOut(origin[0], origin[1], origin[2], &o[0], &o[1], &o[2]);
    setGridA(blockSize[0], blockSize[1], blockSize[2], o[0], o[1], o[2], getXMinGridIndex() + di0,
             getYMinGridIndex() + dj0, getZMinGridIndex() + dk0, getXMaxGridIndex() + di1,
             getYMaxGridIndex() + dj1, getZMaxGridIndex() + dk1);
}

void KelBlocksGrid::extendGridB(int32_t i0, int32_t j0, int32_t k0, int32_t i1, int32_t j1,
                                int32_t k1)
{
    double o[3];
    mapOut(origin[0], origin[1], origin[2], &o[0], &o[1], &o[2]);
    setGridA(blockSize[0], blockSize[1], blockSize[2], o[0], o[1], o[2], i0, j0, k0, i1, j1, k1);
}

void KelBlocksGrid::transIndexToZero(int32_t* di, int32_t* dj, int32_t* dk)
{
    int32_t shift[3];
    double centre[3];
    for (int a = 0; a < 3; ++a) {
        shift[a] = std::min(minIndex[a], maxIndex[a]);
        centre[a] = origin[a] + shift[a] * blockSize[a];
    }
    double o[3];
    mapOut(centre[0], centre[1], centre[2], &o[0], &o[1], &o[2]);
    const int32_t maxes[3] = {getXMaxGridIndex(), getYMaxGridIndex(), getZMaxGridIndex()};
    setGridA(blockSize[0], blockSize[1], blockSize[2], o[0], o[1], o[2], 1, 1, 1,
             maxes[0] - shift[0], maxes[1] - shift[1], maxes[2] - shift[2]);
    *di = shift[0];
    *dj = shift[1];
    *dk = shift[2];
}

bool KelBlocksGrid::getPositive(KelBlocksGrid* out) const
{
    *out = *this;
    if (blockSize[2] > 0.0)
        return false;
    out->blockSize[2] = -blockSize[2];
    out->minExtent[2] = maxExtent[2];
    out->maxExtent[2] = minExtent[2];
    out->origin[2] = maxExtent[2] - (origin[2] - minExtent[2]);
    return true;
}

void KelBlocksGrid::getCorners(int32_t i, int32_t j, int32_t k, double corners[8][3]) const
{
    double c[3];
    getBlockCenter(i, j, k, &c[0], &c[1], &c[2]);
    for (int n = 0; n < 8; ++n)
        for (int a = 0; a < 3; ++a)
            corners[n][a] = c[a] + kCornerSigns[n][a] * std::fabs(blockSize[a]) / 2.0;
}

void KelBlocksGrid::getSegments(int32_t i, int32_t j, int32_t k, double segments[12][2][3]) const
{
    double corners[8][3];
    getCorners(i, j, k, corners);
    for (int e = 0; e < 12; ++e)
        for (int end = 0; end < 2; ++end)
            for (int a = 0; a < 3; ++a)
                segments[e][end][a] = corners[kEdges[e][end]][a];
}

int32_t KelBlocksGrid::getIntersects(int32_t i, int32_t j, int32_t k, BMTrianglesSet& triangles,
                                     double first[12], double length[12], double tolerance) const
{
    double segments[12][2][3];
    getSegments(i, j, k, segments);
    int32_t single = 0;
    bool multiple = false;
    for (int e = 0; e < 12; ++e) {
        std::vector<double> hits;
        length[e] = triangles.crossS(segments[e][0], segments[e][1], &hits, tolerance);
        first[e] = hits.size() == 1 ? hits[0] : 0.0;
        if (hits.size() == 1)
            ++single;
        else if (hits.size() >= 2)
            multiple = true;
    }
    return multiple ? -1 : single;
}

double KelBlocksGrid::crossAlong(int axis, double x, double y, double z, double to) const
{
    int32_t idx[3];
    if (!getBlockIndex(x, y, z, &idx[0], &idx[1], &idx[2]))
        return 0.0;
    double c[3];
    getBlockCenter(idx[0], idx[1], idx[2], &c[0], &c[1], &c[2]);
    const double from = axis == 0 ? x : axis == 1 ? y : z;
    // Measured against the size's magnitude so that a grid numbered downward gives
    // shares in [0, 1] too.
    const double size = std::fabs(blockSize[axis]);
    const double half = size * 0.5;
    const double bottom = c[axis] - half;
    const double top = c[axis] + half;
    if (to < bottom)
        return (from - bottom) / size;
    if (to > top)
        return (top - from) / size;
    return std::fabs(to - from) / size;
}

double KelBlocksGrid::crossXY(double x, double y, double z1, double z2) const
{
    return crossAlong(2, x, y, z1, z2);
}

double KelBlocksGrid::crossXZ(double x, double z, double y1, double y2) const
{
    return crossAlong(1, x, y1, z, y2);
}

double KelBlocksGrid::crossYZ(double y, double z, double x1, double x2) const
{
    return crossAlong(0, x1, y, z, x2);
}

double KelBlocksGrid::computeFractionByCross(double centre[3], double direction[3],
                                             BMTrianglesSet& triangles, double* hitShare,
                                             double* zeroShare, bool inside, int32_t n,
                                             double* crossingShare) const
{
    if (crossingShare)
        *crossingShare = 0.0;
    int lineAxis = 2;
    int axis1 = 0;
    int axis2 = 1;
    if (direction[0] != 0.0) {
        lineAxis = 0;
        axis1 = 1;
        axis2 = 2;
    }
    if (direction[1] != 0.0) {
        lineAxis = 1;
        axis1 = 0;
        axis2 = 2;
    }
    const int32_t p = n != 0 ? n : discretization[axis1];
    const int32_t q = n != 0 ? n : discretization[axis2];
    const double size1 = blockSize[axis1];
    const double size2 = blockSize[axis2];
    const double s1 = std::fabs(size1 / p);
    const double s2 = std::fabs(size2 / q);
    const double h = std::fabs(blockSize[lineAxis]);
    double total = 0.0;
    int32_t hits = 0;
    int32_t empty = 0;
    int32_t zeros = 0;
    int32_t lines = 0;
    for (int32_t m1 = 1; m1 <= p; ++m1) {
        for (int32_t m2 = 1; m2 <= q; ++m2) {
            double start[3];
            start[lineAxis] = centre[lineAxis] - h * direction[lineAxis] * 0.5;
            start[axis1] = centre[axis1] - std::fabs(size1) * 0.5 + s1 * (m1 - 0.5);
            start[axis2] = centre[axis2] - std::fabs(size2) * 0.5 + s2 * (m2 - 0.5);
            std::vector<double> distances;
            triangles.crossV(start, direction, &distances, -1e60, 1e60, 0.001);
            double length = 0.0;
            if (crossingShare) {
                for (double& d : distances)
                    d = std::clamp(d, 0.0, h);
                for (size_t c = 0; c + 1 < distances.size(); c += 2)
                    length += distances[c + 1] - distances[c];
                if (!(length > 0.0)) {
                    length = 0.0;
                    ++empty;
                }
            } else {
                std::vector<double> kept;
                for (double d : distances)
                    if (d >= 0.0 && d <= h)
                        kept.push_back(d);
                for (size_t c = 0; c + 1 < kept.size(); c += 2)
                    length += kept[c + 1] - kept[c];
                if (!(length > 0.0))
                    length = kept.empty() ? 0.0 : *std::max_element(kept.begin(), kept.end());
            }
            if (length > 0.0)
                ++hits;
            if (length == 0.0)
                ++zeros;
            ++lines;
            total += inside ? length : h - length;
        }
    }
    int32_t used = lines;
    if (crossingShare) {
        *crossingShare = lines > 0 ? 1.0 - static_cast<double>(empty) / lines : 0.0;
        used -= empty;
    }
    // With every line empty there is nothing to average over: the block has no share.
    if (used <= 0) {
        if (zeroShare)
            *zeroShare = inside ? 0.0 : 1.0;
        if (hitShare)
            *hitShare = 0.0;
        return 0.0;
    }
    if (zeroShare)
        *zeroShare = inside ? 1.0 - static_cast<double>(zeros) / used
                            : static_cast<double>(zeros) / used;
    if (hitShare)
        *hitShare = static_cast<double>(hits) / used;
    return total / used / h;
}

double KelBlocksGrid::computeFractionByCross(int32_t i, int32_t j, int32_t k,
                                             const std::set<Direction>& directions,
                                             BMTrianglesSet& triangles, bool inside, int32_t n,
                                             std::vector<std::pair<Direction, double>>* chosen,
                                             double* crossingShare) const
{
    if (crossingShare)
        *crossingShare = 0.0;
    double centre[3];
    getBlockCenter(i, j, k, &centre[0], &centre[1], &centre[2]);
    if (directions.empty())
        return -1.0;
    double result = -1.0;
    double bestShare = 0.0;
    double bestHit = -1.0;
    std::vector<std::pair<Direction, double>> recorded;
    for (const Direction& dir : directions) {
        double d[3] = {static_cast<double>(std::get<0>(dir)), static_cast<double>(std::get<1>(dir)),
                       static_cast<double>(std::get<2>(dir))};
        double hitShare = 0.0;
        double zeroShare = 0.0;
        double share = 0.0;
        const double value = computeFractionByCross(centre, d, triangles, &hitShare, &zeroShare,
                                                    inside, n, crossingShare ? &share : nullptr);
        if (crossingShare) {
            *crossingShare = share;
            if (share > bestShare) {
                bestShare = share;
                result = value;
            }
        } else {
            recorded.emplace_back(dir, value);
            if (hitShare > bestHit) {
                bestHit = hitShare;
                result = value;
            }
        }
    }
    if (chosen)
        for (const auto& entry : recorded)
            if (std::fabs(entry.second - result) <= 0.1)
                chosen->push_back(entry);
    return result;
}
