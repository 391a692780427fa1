#pragma once
#include "mesh/BMMesh.h"

#include <cstdint>
#include <string>

class IsoFunctor;

// Turns the zero level of a functor into a mesh with the iso-surface extractor,
// reporting through the progress pointers of a caller's progress record.
class MeshCreator {
public:
    MeshCreator();

    // Null pointers are allowed; the buffers hold at least 100 bytes.
    void setProgressPtr(int32_t* value, char* title, char* message);
    // Writes the fraction in thousandths, truncated.
    void setProgressValue(double value);
    void setProgressTitle(const std::string& title);
    void setProgressMessage(const std::string& message);
    // Borrows the functor, reads its box and empties the mesh; the extraction takes
    // its cell size from the functor.
    void setFunctor(IsoFunctor* functor, double cellSize);
    // Extracts the surface and adds its triangles to the mesh.
    void run();
    const BMMesh& getMesh() const { return mesh; }
    void getMesh(BMMesh* out) const;

private:
    static void setProgressText(const std::string& text, char* buffer);

    double cellSize = 0.0;
    BMMesh mesh;
    IsoFunctor* functor = nullptr;
    double boxMin[3] = {0.0, 0.0, 0.0};
    double boxMax[3] = {0.0, 0.0, 0.0};
    int32_t* progressValue = nullptr;
    char* progressTitle = nullptr;
    char* progressMessage = nullptr;
};
