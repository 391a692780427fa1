#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BMMesh;
class IsoFunctor;
struct GridCell;

// Marching cubes over a regular grid covering a functor's box, sampled one layer of
// nodes at a time so that only two layers of values are held.
class IsoSurfaceExtractor {
public:
    IsoSurfaceExtractor() = default;

    // Null pointers are allowed; the title is not written.
    void setProgressPtr(int32_t* value, char* title, char* text);
    void setFunction(IsoFunctor* function);
    // Node values of the cells that gave triangles go into the map when one is given,
    // keyed i + nx (j + ny k).
    void extract(IsoFunctor* function, std::map<long long, double>* nodeValues);
    void sampleLayer(std::vector<double>& layer, int32_t a);
    void polygonizeLayer(const std::vector<double>& lower, const std::vector<double>& upper, int32_t a);
    bool appendCell(const GridCell& cell);
    void addToMesh(BMMesh* mesh) const;

    const std::vector<std::array<double, 3>>& getVertices() const { return vertices; }
    const std::vector<std::array<uint32_t, 3>>& getTriangles() const { return triangles; }

private:
    void setProgress(double fraction);
    void setProgressText(const std::string& text);

    int32_t* progressValue = nullptr;
    char* progressTitle = nullptr;
    char* progressText = nullptr;
    std::map<long long, double>* nodeValues = nullptr;
    int32_t nx = 0;
    int32_t ny = 0;
    int32_t nz = 0;
    double xmin = 0.0;
    double ymin = 0.0;
    double zmin = 0.0;
    double xmax = 0.0;
    double ymax = 0.0;
    double zmax = 0.0;
    double extentX = 0.0;
    double extentY = 0.0;
    double extentZ = 0.0;
    double cell = 0.0;
    std::vector<std::array<double, 3>> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;
    IsoFunctor* function = nullptr;
};
