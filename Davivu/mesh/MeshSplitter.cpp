#include "mesh/MeshSplitter.h"

#include "mesh/BMTriangle.h"

#include <atomic>
#include <cstring>
#include <set>

MeshSplitter::MeshSplitter() = default;

MeshSplitter::MeshSplitter(const MeshSplitter& other)
    : totalTriangles(other.totalTriangles), valuePtr(other.valuePtr), titlePtr(other.titlePtr),
      messagePtr(other.messagePtr)
{
    other.mesh.copyTo(mesh);
}

MeshSplitter& MeshSplitter::operator=(const MeshSplitter& other)
{
    if (this != &other) {
        totalTriangles = other.totalTriangles;
        other.mesh.copyTo(mesh);
        valuePtr = other.valuePtr;
        titlePtr = other.titlePtr;
        messagePtr = other.messagePtr;
    }
    return *this;
}

void MeshSplitter::setMesh(const BMMesh& source)
{
    source.copyTo(mesh);
}

void MeshSplitter::setProgressPtr(int32_t* value, char* title, char* message)
{
    valuePtr = value;
    titlePtr = title;
    messagePtr = message;
}

void MeshSplitter::setProgressText(const std::string& text, char* buffer)
{
    if (!buffer)
        return;
    size_t n = std::min(text.size(), kProgressTextSize - 1);
    // Do not end inside a multi-byte character: back off over continuation bytes.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void MeshSplitter::setProgressTitle(const std::string& text)
{
    setProgressText(text, titlePtr);
}

void MeshSplitter::setProgressMessage(const std::string& text)
{
    setProgressText(text, messagePtr);
}

void MeshSplitter::setProgressValue(double fraction)
{
    if (valuePtr)
        std::atomic_ref<int32_t>(*valuePtr).store(static_cast<int32_t>(fraction * 1000.0));
}

std::vector<std::unique_ptr<BMMesh>> MeshSplitter::split()
{
    std::vector<std::unique_ptr<BMMesh>> parts;
    setProgressMessage("Splitting");
    totalTriangles = mesh.size();
    while (mesh.size() > 0) {
        setProgressValue(1.0 - mesh.size() / totalTriangles);
        auto part = std::make_unique<BMMesh>(0.1);
        extractMesh(part.get());
        parts.push_back(std::move(part));
    }
    return parts;
}

void MeshSplitter::extractMesh(BMMesh* out)
{
    const int32_t n = mesh.size();
    if (n == 0)
        return;
    std::set<int32_t> frontier;
    std::set<int32_t> part{0};
    mesh.findTriangles(0, &frontier, nullptr, true);
    frontier.erase(0);
    std::set<int32_t> found;
    while (!frontier.empty()) {
        const int32_t d = *frontier.begin();
        frontier.erase(frontier.begin());
        part.insert(d);
        // Only triangles found now can be in the part already.
        found.clear();
        mesh.findTriangles(d, &found, nullptr, true);
        for (int32_t f : found)
            if (part.count(f) == 0)
                frontier.insert(f);
        setProgressValue(1.0 - (n - static_cast<double>(part.size())) / totalTriangles);
    }
    BMTriangle t;
    for (int32_t i : part) {
        mesh.getTriangle(i, t);
        out->addTriangle(t);
    }
    BMMesh rest(0.1);
    auto next = part.begin();
    for (int32_t i = 0; i < n; ++i) {
        if (next != part.end() && *next == i) {
            ++next;
            continue;
        }
        mesh.getTriangle(i, t);
        rest.addTriangle(t);
    }
    rest.copyTo(mesh);
}
