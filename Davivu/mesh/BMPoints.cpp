#include "mesh/BMPoints.h"

#include <cmath>

BMPoints::BMPoints(double tolerance, double halfWidth) : tolerance(tolerance), halfWidth(halfWidth)
{
    createIndex();
}

BMPoints::BMPoints(const BMPoints& other)
    : BMIndexed(other), tolerance(other.tolerance), halfWidth(other.halfWidth)
{
}

BMPoints& BMPoints::operator=(const BMPoints& other)
{
    if (this == &other)
        return *this;
    BMIndexed::operator=(other);
    tolerance = other.tolerance;
    halfWidth = other.halfWidth;
    xs = other.xs;
    ys = other.ys;
    zs = other.zs;
    for (int32_t i = 0; i < size(); ++i) {
        const double p[3] = {xs[i], ys[i], zs[i]};
        double low[3];
        double high[3];
        makeBox(p, low, high, halfWidth);
        addBox(i, low, high);
    }
    return *this;
}

BMPoints::~BMPoints()
{
    deleteIndex();
}

void BMPoints::clear()
{
    xs.clear();
    ys.clear();
    zs.clear();
    createIndex();
}

void BMPoints::makeBox(const double p[3], double low[3], double high[3], double halfWidth)
{
    for (int k = 0; k < 3; ++k) {
        low[k] = p[k] - halfWidth;
        high[k] = p[k] + halfWidth;
    }
}

int32_t BMPoints::getIndex(const double p[3]) const
{
    double low[3];
    double high[3];
    makeBox(p, low, high, halfWidth);
    std::vector<int32_t> found;
    findBox(low, high, nullptr, &found);
    for (int32_t i : found)
        if (std::fabs(xs[i] - p[0]) <= tolerance && std::fabs(ys[i] - p[1]) <= tolerance &&
            std::fabs(zs[i] - p[2]) <= tolerance)
            return i;
    return -1;
}

int32_t BMPoints::getIndex(double x, double y, double z) const
{
    const double p[3] = {x, y, z};
    return getIndex(p);
}

int32_t BMPoints::addPoint(const double p[3])
{
    const int32_t existing = getIndex(p);
    if (existing >= 0)
        return existing;
    const int32_t index = size();
    xs.push_back(p[0]);
    ys.push_back(p[1]);
    zs.push_back(p[2]);
    double low[3];
    double high[3];
    makeBox(p, low, high, halfWidth);
    addBox(index, low, high);
    return index;
}

int32_t BMPoints::addPoint(double x, double y, double z)
{
    const double p[3] = {x, y, z};
    return addPoint(p);
}

void BMPoints::getPoint(int32_t index, double* x, double* y, double* z) const
{
    *x = xs[index];
    *y = ys[index];
    *z = zs[index];
}

void BMPoints::getPoint(int32_t index, double p[3]) const
{
    getPoint(index, &p[0], &p[1], &p[2]);
}
