#pragma once
#include <cstdint>
#include <vector>

// Ear clipping of a simple outline. Vertices keep the id of their insertion order;
// ids, not positions, identify vertices in every test and in the output.
class EarClipper {
public:
    struct Vertex {
        double x = 0.0;
        double y = 0.0;
        int32_t id = 0;
    };

    void addVertex(double x, double y);
    int32_t size() const { return static_cast<int32_t>(vertices.size()); }
    // Clips the whole list (turned counter-clockwise first): three ids per triangle.
    // Stops with the triangles found so far when no ear can be found.
    std::vector<int32_t> triangulate();
    // One step: cuts the first ear found from the start of the list, if any.
    void clipEar(std::vector<int32_t>* indices);
    // The corner's angle on a counter-clockwise list minus 180: positive when convex;
    // -180 for a corner with no direction.
    double cornerAngle(const Vertex& prev, const Vertex& corner, const Vertex& next) const;
    bool hasVertexInside(const Vertex& prev, const Vertex& corner, const Vertex& next) const;
    bool diagonalCrosses(const Vertex& from, const Vertex& to) const;

private:
    std::vector<Vertex> vertices;
};
