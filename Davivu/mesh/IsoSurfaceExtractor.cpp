#include "mesh/IsoSurfaceExtractor.h"

#include "intervals/IsoFunctor.h"
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"
#include "mesh/MarchingCubes.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Marks a node without value.
constexpr double kNoValue = 3.4028234663852886e38;

int32_t nodeCount(double extent, double cell)
{
    const double n = std::trunc(extent / cell);
    if (!(n > -2147483648.0 && n < 2147483647.0)) {
        return 0;
    }
    return static_cast<int32_t>(n);
}

} // namespace

void IsoSurfaceExtractor::setProgressPtr(int32_t* value, char* title, char* text)
{
    progressValue = value;
    progressTitle = title;
    progressText = text;
}

void IsoSurfaceExtractor::setProgress(double fraction)
{
    if (progressValue != nullptr) {
        *progressValue = static_cast<int32_t>(fraction * 1000.0);
    }
}

void IsoSurfaceExtractor::setProgressText(const std::string& text)
{
    if (progressText != nullptr) {
        std::memcpy(progressText, text.c_str(), text.size() + 1);
    }
}

void IsoSurfaceExtractor::setFunction(IsoFunctor* f)
{
    f->getBox(&xmin, &xmax, &ymin, &ymax, &zmin, &zmax);
    cell = f->getCellSize();
    function = f;
    extentX = xmax - xmin;
    extentY = ymax - ymin;
    extentZ = zmax - zmin;
    nx = nodeCount(extentX, cell);
    ny = nodeCount(extentY, cell);
    nz = nodeCount(extentZ, cell);
}

void IsoSurfaceExtractor::extract(IsoFunctor* f, std::map<long long, double>* values)
{
    nodeValues = values;
    setFunction(f);
    if (nx < 1 || ny < 1) {
        return;
    }
    const size_t layerSize = static_cast<size_t>(nx) * static_cast<size_t>(ny);
    std::vector<double> lower(layerSize);
    std::vector<double> upper(layerSize);
    sampleLayer(lower, 0);
    setProgressText("Creating Isosurface");
    for (int32_t a = 1; a < nz - 1; ++a) {
        setProgress(static_cast<double>(a) / nz);
        sampleLayer(upper, a);
        polygonizeLayer(lower, upper, a);
        std::swap(lower, upper);
    }
}

void IsoSurfaceExtractor::sampleLayer(std::vector<double>& layer, int32_t a)
{
    for (int32_t i = 0; i < nx; ++i) {
        for (int32_t j = 0; j < ny; ++j) {
            layer[static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(ny)] =
                function->function(xmin + i * cell, ymin + j * cell, zmin + (a + 1) * cell);
        }
    }
}

void IsoSurfaceExtractor::polygonizeLayer(const std::vector<double>& lower,
                                          const std::vector<double>& upper, int32_t a)
{
    static constexpr int32_t corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const double z0 = zmin + a * cell;
    const double z1 = zmin + (a + 1) * cell;
    for (int32_t i = 0; i + 1 < nx; ++i) {
        for (int32_t j = 0; j + 1 < ny; ++j) {
            GridCell c;
            size_t at[4];
            bool skip = false;
            for (int n = 0; n < 4; ++n) {
                const int32_t ci = i + corners[n][0];
                const int32_t cj = j + corners[n][1];
                at[n] = static_cast<size_t>(cj) + static_cast<size_t>(ci) * static_cast<size_t>(ny);
                const double x = xmin + ci * cell;
                const double y = ymin + cj * cell;
                c.p[n][0] = c.p[n + 4][0] = x;
                c.p[n][1] = c.p[n + 4][1] = y;
                c.p[n][2] = z0;
                c.p[n + 4][2] = z1;
                c.val[n] = lower[at[n]];
                c.val[n + 4] = upper[at[n]];
                skip |= c.val[n] == kNoValue || c.val[n + 4] == kNoValue;
            }
            if (skip) {
                continue;
            }
            if (appendCell(c) && nodeValues != nullptr) {
                for (int n = 0; n < 8; ++n) {
                    const long long ci = i + corners[n % 4][0];
                    const long long cj = j + corners[n % 4][1];
                    const long long ck = a + (n < 4 ? 0 : 1);
                    (*nodeValues)[ci + nx * (cj + ny * ck)] = c.val[n];
                }
            }
        }
    }
}

bool IsoSurfaceExtractor::appendCell(const GridCell& c)
{
    return appendCellTriangles(c, vertices, triangles) > 0;
}

void IsoSurfaceExtractor::addToMesh(BMMesh* mesh) const
{
    for (const auto& t : triangles) {
        BMTriangle out;
        out.setPoints(vertices[t[0]].data(), vertices[t[1]].data(), vertices[t[2]].data());
        mesh->addTriangle(out);
    }
}
