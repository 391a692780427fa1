#include "intervals/MeshCreator.h"

#include "intervals/IsoFunctor.h"
#include "mesh/IsoSurfaceExtractor.h"

#include <cstdint>
#include <map>

MeshCreator::MeshCreator() : mesh(0.1) {}

void MeshCreator::setProgressPtr(int32_t* value, char* title, char* message)
{
    progressValue = value;
    progressTitle = title;
    progressMessage = message;
}

void MeshCreator::setFunctor(IsoFunctor* f, double size)
{
    functor = f;
    cellSize = size;
    if (functor != nullptr) {
        functor->getBox(&boxMin[0], &boxMax[0], &boxMin[1], &boxMax[1], &boxMin[2], &boxMax[2]);
    }
}

void MeshCreator::run()
{
    if (functor == nullptr) {
        return;
    }
    std::map<long long, double> nodeValues;
    IsoSurfaceExtractor extractor;
    extractor.setProgressPtr(progressValue, progressTitle, progressMessage);
    extractor.extract(functor, &nodeValues);
    extractor.addToMesh(&mesh);
}
