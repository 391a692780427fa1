#include "intervals/MeshReconstructor.h"

#include <algorithm>

MeshReconstructor::MeshReconstructor() : mesh(0.1) {}

void MeshReconstructor::setMesh(const BMMesh& source)
{
    cellRatio = 0.05;
    source.copyTo(mesh);
}

double MeshReconstructor::function(double x, double y, double z)
{
    const double p[3] = {x, y, z};
    std::vector<double> crossings;
    mesh.crossZ(p, crossings, nullptr);
    double below = 0.0;
    double above = 0.0;
    const bool outside = find(crossings, z, &below, &above);
    return dis(outside, z, below, above);
}

bool MeshReconstructor::find(const std::vector<double>& crossings, double z, double* below,
                             double* above)
{
    *below = -1e60;
    *above = 1e60;
    size_t count = 0;
    for (double c : crossings) {
        if (c <= z) {
            *below = c;
            ++count;
        } else {
            *above = c;
            break;
        }
    }
    return count % 2 == 0;
}

double MeshReconstructor::dis(bool outside, double z, double below, double above)
{
    const double down = z - below;
    const double up = above - z;
    double distance = std::min(down, up);
    if (down > 1e50 && up > 1e50)
        distance = down;
    return outside ? -distance : distance;
}

void MeshReconstructor::getBox(double* xmin, double* xmax, double* ymin, double* ymax,
                               double* zmin, double* zmax) const
{
    double min[3];
    double max[3];
    mesh.getBox(min, max);
    *xmin = min[0] - 10.0;
    *ymin = min[1] - 10.0;
    *zmin = min[2] - 10.0;
    *xmax = max[0] + 10.0;
    *ymax = max[1] + 10.0;
    *zmax = max[2] + 10.0;
}

double MeshReconstructor::getMin() const
{
    double min[3];
    double max[3];
    mesh.getBox(min, max);
    return std::min({max[0] - min[0], max[1] - min[1], max[2] - min[2]});
}

double MeshReconstructor::getCellSize() const
{
    return getMin() * cellRatio;
}

void MeshReconstructor::setCellSize(double size)
{
    cellRatio = size / getMin();
}
