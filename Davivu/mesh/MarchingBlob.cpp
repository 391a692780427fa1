#include "mesh/MarchingBlob.h"


#include <algorithm>
#include <cmath>

namespace {

// The union of all spheres, its fill started from the top of one of them.
class SphereUnion : public MarchingObject {
public:
    explicit SphereUnion(const std::vector<MarchingBlob::Sphere>& spheres) : spheres(spheres) {}
    double value(double x, double y, double z) const override
    {
        double v = 1e60;
        for (const auto& s : spheres)
            v = std::min(v, s.value(x, y, z));
        return v;
    }
    void isopoint(double* x, double* y, double* z) const override
    {
        spheres[start].isopoint(x, y, z);
    }
    size_t start = 0;

private:
    const std::vector<MarchingBlob::Sphere>& spheres;
};

} // namespace

double MarchingBlob::Sphere::value(double x, double y, double z) const
{
    const double d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy) + (z - cz) * (z - cz));
    if (std::isnan(d) || d < 0.01)
        return -radius;
    return d - radius;
}

void MarchingBlob::Sphere::isopoint(double* x, double* y, double* z) const
{
    *x = cx;
    *y = cy;
    *z = cz + radius;
}

void MarchingBlob::addSphere(double x, double y, double z, double radius)
{
    spheres.emplace_back(x, y, z, radius);
    if (x0 < -1e30) {
        x0 = x;
        y0 = y;
        z0 = z;
    }
}

void MarchingBlob::clear()
{
    x0 = -1e60;
    y0 = -1e60;
    z0 = -1e60;
    spheres.clear();
}

void MarchingBlob::makeMesh(double cellSize, BMMesh* mesh)
{
    if (!mesh || !(cellSize > 0.0) || !std::isfinite(cellSize) || spheres.empty() ||
        !std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(z0))
        return;
    cell = cellSize;
    std::set<MarchingBlock> blocks;
    // Every block is valued by the union (the smallest sphere value), so overlapping
    // spheres leave no inner walls; the fill starts from each sphere's top, which
    // reaches every separate piece of the union.
    SphereUnion blob(spheres);
    blob.setProgressPtr(*this);
    for (size_t s = 0; s < spheres.size(); ++s) {
        setProgressFraction(static_cast<double>(s + 1) / static_cast<double>(spheres.size()));
        blob.start = s;
        // A start node found already lies on a piece filled before.
        double p[3];
        blob.isopoint(&p[0], &p[1], &p[2]);
        MarchingBlock node;
        MarchingObject::getBlock(cell, x0, y0, z0, p[0], p[1], p[2], &node.i, &node.j, &node.k);
        if (blocks.count(node) == 0)
            blob.getBlocks(cell, x0, y0, z0, &blocks);
    }
    blob.fillInside(cell, x0, y0, z0, &blocks);
    MarchingObject::meshBlocks(blocks, *this, mesh);
}
