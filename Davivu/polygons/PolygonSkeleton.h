#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

class PartitionPolygon;

// The working object of KelPolygon::skeleton, built for one call. The outline is cut
// into convex pieces or triangles; every piece becomes a node at the mean of its
// corners, and nodes whose pieces share an edge are linked into a depth-first tree.
// Vertices carry their corner angle, whether the outline turns inward there, and, at
// branch ends, their distance and bearing from the leaf node and the two end marks.
class PolygonSkeleton {
public:
    using Vector2 = std::array<double, 2>;
    using Piece = std::set<int32_t>;
    using Pieces = std::set<Piece>;

    struct Vertex {
        int32_t index = 0;
        Vector2 direction{-1.0, -1.0};
        // Unit normal of the outgoing edge pointing into the shape.
        Vector2 normal{-1.0, -1.0};
        bool convex = false;
        // Degrees, 0 to 180.
        double angle = -1.0;
        double x = 0.0;
        double y = 0.0;
        double endDistance = -1.0;
        double endBearing = -1.0;
        int32_t endMark = 0;
        std::weak_ptr<Vertex> previous;
        std::weak_ptr<Vertex> next;
    };

    struct Node {
        int32_t index = -1;
        double x = 0.0;
        double y = 0.0;
        // Number of links, capped at 3.
        int32_t degree = 0;
        double branchLength = -1.0;
        double branchBearing = -1.0;
        std::set<int32_t> labels;
        // The parent first when there is one, then the children in visiting order.
        std::vector<std::weak_ptr<Node>> links;
    };

    // x, y pairs; method 0 Hertel-Mehlhorn, 1 optimal convex partition, 2 monotone
    // triangulation, 3 minimum-weight triangulation. False with fewer than 3 points.
    bool build(const std::vector<double>& xy, int32_t method);

    bool initVertices();
    std::shared_ptr<Vertex> initLowestVertex();
    void initVertex(Vertex& vertex);
    // c lies on b's side of a; the vectors are normalised in place. False when a and b
    // are parallel (a zero-length edge).
    static bool sameSide(Vector2& a, Vector2& b, Vector2& c);
    Pieces partitionPieces(int32_t method);
    int32_t addNode(const Piece& piece);
    // Removes from `remaining` the pieces sharing exactly two indices i < j with the
    // piece, ordered by (i, j) and then by piece.
    std::set<std::tuple<int32_t, int32_t, Piece>> takeNeighbours(const Piece& piece,
                                                                 Pieces& remaining);
    int32_t growTree(int32_t parent, const Piece& piece, Pieces& remaining);
    void finishNodes();
    void finishLeaf(Node& node);
    void markEndVertices(const std::set<int32_t>& labels, double branchBearing);

    static int32_t nodeDegree(const Node& node);
    // The two common indices when the pieces share exactly two; empty otherwise.
    static std::vector<int32_t> sharedEdge(const Piece& a, const Piece& b);
    static Piece pieceIndices(const PartitionPolygon& polygon);
    void buildTree(Pieces pieces);
    // x, y, degree, linked node indices and labels of node i; false when there is none.
    bool getNode(int32_t i, double* x, double* y, int32_t* degree, std::vector<int32_t>* linked,
                 std::vector<int32_t>* labels) const;

    std::weak_ptr<Vertex> head;
    std::vector<std::shared_ptr<Vertex>> vertices;
    std::vector<std::shared_ptr<Node>> nodes;
};
