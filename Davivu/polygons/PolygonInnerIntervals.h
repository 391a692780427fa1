#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class KelPolygon;

// The inside of a closed outline as a tree of inscribed circles: two circles are joined
// when the straight line between their centres stays inside the outline and meets no
// third circle. Leaves (one link) end the shape's branches; each leaf's exit edge is the
// outline edge its branch leaves through. Two outlines are matched by pairing leaves
// that point the same way and then the ends of their exit edges.
class PolygonInnerIntervals {
public:
    using Vector3 = std::array<double, 3>;
    using Vector2 = std::array<double, 2>;

    struct Edge {
        int32_t startIndex = 0;
        int32_t endIndex = 0;
        Vector3 start{};
        Vector3 end{};
        Vector2 startPlanar{};
        Vector2 endPlanar{};
    };

    struct Circle {
        Vector3 center{};
        // The centre in the outline's plane frame.
        Vector2 planar{};
        double radius = 0.0;
        // Position in `circles`; -1 in an empty circle.
        long index = -1;
        std::vector<long> links;
        // For a leaf: unit vector from its neighbour's centre to its own.
        Vector3 direction{};
        std::optional<Edge> exitEdge;
    };

    PolygonInnerIntervals() = default;
    PolygonInnerIntervals(const PolygonInnerIntervals&) = default;
    PolygonInnerIntervals(PolygonInnerIntervals&&) = default;
    PolygonInnerIntervals& operator=(const PolygonInnerIntervals&) = default;
    PolygonInnerIntervals& operator=(PolygonInnerIntervals&&) = default;

    // Appends circles, links, the outline's edges and the leaves' exits; use a fresh
    // object for each outline.
    void create3DTree(KelPolygon& outline);
    // Pairs (vertex of other's outline, vertex of this outline), two per leaf of this
    // tree that has an exit edge and a matching leaf in the other tree.
    std::vector<std::pair<long, long>> getExtremMatchs(PolygonInnerIntervals& other);
    // Six values per link: the centre of the later circle, then of the earlier one.
    std::vector<double> getLinks();
    // Six values per leaf with an exit edge: the edge's start and end.
    std::vector<double> getExtrems();
    // True when the tree is a single chain of at least two circles.
    bool isLinear();

    const std::vector<Circle>& getCircles() const { return circles; }
    const std::vector<Edge>& getEdges() const { return edges; }

protected:
    Circle getExtremBestMatch(Circle& leaf);
    bool touchLink(Circle& circle, std::vector<double>& points);
    std::vector<long> touchLink(std::vector<double>& points);
    std::vector<double> createLink(Circle& a, Circle& b);

    std::vector<Circle> circles;
    std::vector<Edge> edges;
};
