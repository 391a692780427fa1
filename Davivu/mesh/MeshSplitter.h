#pragma once
#include "mesh/BMMesh.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Separates a triangle mesh into its connected parts: triangles touching through an
// edge or a corner (the mesh's adjacency filter) belong to one part.
class MeshSplitter {
public:
    // The caller's text buffers hold at least this many bytes.
    static constexpr size_t kProgressTextSize = 100;

    MeshSplitter();
    MeshSplitter(const MeshSplitter& other);
    MeshSplitter& operator=(const MeshSplitter& other);

    void setMesh(const BMMesh& mesh);
    // Caller-owned targets; any may be null.
    void setProgressPtr(int32_t* value, char* title, char* message);
    void setProgressTitle(const std::string& text);
    void setProgressMessage(const std::string& text);
    void setProgressValue(double fraction);
    // One new mesh per connected part, the part holding triangle 0 first. The held
    // mesh is empty afterwards.
    std::vector<std::unique_ptr<BMMesh>> split();

private:
    // Copies the text, cut on a UTF-8 boundary to fit kProgressTextSize with its zero.
    static void setProgressText(const std::string& text, char* buffer);
    void extractMesh(BMMesh* out);

    double totalTriangles = 0.0;
    BMMesh mesh{0.1};
    int32_t* valuePtr = nullptr;
    char* titlePtr = nullptr;
    char* messagePtr = nullptr;
};
