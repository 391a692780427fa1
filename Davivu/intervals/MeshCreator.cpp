#include "intervals/MeshCreator.h"

#include "intervals/IsoFunctor.h"
#include "mesh/IsoSurfaceExtractor.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>

MeshCreator::MeshCreator() : mesh(0.1) {}

void MeshCreator::setProgressPtr(int32_t* value, char* title, char* message)
{
    progressValue = value;
    progressTitle = title;
    progressMessage = message;
}

void MeshCreator::setProgressValue(double value)
{
    if (progressValue != nullptr) {
        // A progress window reads the value from its own thread.
        std::atomic_ref<int32_t>(*progressValue).store(static_cast<int32_t>(value * 1000.0));
    }
}

void MeshCreator::setProgressTitle(const std::string& title)
{
    setProgressText(title, progressTitle);
}

void MeshCreator::setProgressMessage(const std::string& message)
{
    setProgressText(message, progressMessage);
}

void MeshCreator::setProgressText(const std::string& text, char* buffer)
{
    if (buffer != nullptr) {
        std::memcpy(buffer, text.c_str(), text.size() + 1);
    }
}

void MeshCreator::setFunctor(IsoFunctor* f, double size)
{
    functor = f;
    cellSize = size;
    if (functor != nullptr) {
        functor->getBox(&boxMin[0], &boxMax[0], &boxMin[1], &boxMax[1], &boxMin[2], &boxMax[2]);
    }
    mesh.clear();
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

void MeshCreator::getMesh(BMMesh* out) const
{
    mesh.copyTo(*out);
}
