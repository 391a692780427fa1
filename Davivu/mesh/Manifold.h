#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class PointsTree;

// Repairs a triangulated surface towards a closed two-manifold: splits faces at
// T-junctions and merges points closer than 0.01, renumbering the faces. Faces keep the
// corner order they were given in, so their orientation survives the repair.
class Manifold {
public:
    struct FACE {
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
    };
    // The larger index first.
    using EDGE = std::pair<int32_t, int32_t>;

    Manifold();
    Manifold(const Manifold& other);
    Manifold& operator=(const Manifold& other);
    ~Manifold();

    void addPoint(double x, double y, double z);
    // A face whose corners are not distinct is not stored.
    void addFace(int32_t a, int32_t b, int32_t c, bool withEdges);
    int32_t sizePoints() const { return static_cast<int32_t>(points.size()); }
    int32_t sizeFaces() const { return static_cast<int32_t>(faces.size()); }
    void getPoint(int32_t index, double* x, double* y, double* z) const;
    void getFace(int32_t index, int32_t* a, int32_t* b, int32_t* c) const;
    // Every registered edge is used by exactly two faces.
    bool isManifold() const;
    bool run(bool mergeDuplicates);

private:
    void addEdge(int32_t a, int32_t b, int32_t face);
    std::vector<EDGE> getUnderEdges() const;
    std::vector<EDGE> getOverEdges() const;
    int32_t findPointOnEdge(const EDGE& edge) const;
    int32_t findDuplicate(int32_t index) const;
    void splitFace(int32_t face, int32_t point, const EDGE& edge);
    void resetFaces();
    void resetPoints();
    int32_t loopSplit();
    int32_t loopNoDuplicate();
    double area(const FACE& face) const;
    void mergePoints(int32_t oldIndex, int32_t newIndex);
    void replacePoints(const std::map<int32_t, int32_t>& map);

    std::unique_ptr<PointsTree> tree;
    std::vector<std::array<double, 3>> points;
    std::vector<FACE> faces;
    std::map<EDGE, std::vector<int32_t>> edgeFaces;
};
