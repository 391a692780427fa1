#pragma once
#include "mesh/BMMesh.h"

#include <cstdint>

class IsoFunctor;

// Turns the zero level of a functor into a mesh with the iso-surface extractor.
class MeshCreator {
public:
    MeshCreator();

    void setProgressPtr(int32_t* value, char* title, char* message);
    // Borrows the functor; the extraction takes its cell size from the functor.
    void setFunctor(IsoFunctor* functor, double cellSize);
    // Extracts the surface and adds its triangles to the mesh.
    void run();
    const BMMesh& getMesh() const { return mesh; }

private:
    double cellSize = 0.0;
    BMMesh mesh;
    IsoFunctor* functor = nullptr;
    double boxMin[3] = {0.0, 0.0, 0.0};
    double boxMax[3] = {0.0, 0.0, 0.0};
    int32_t* progressValue = nullptr;
    char* progressTitle = nullptr;
    char* progressMessage = nullptr;
};
