#pragma once
#include "mesh/BMSegment.h"
#include "mesh/BMTriangle.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts one triangle along the segments where other triangles cross it and
// re-triangulates it in its own plane with those segments as edges, so that every
// piece lies wholly on one side of each crossing triangle.
class BMTriangleSplitter {
public:
    BMTriangleSplitter() = default;

    // Holds the triangle; its three edges become the first three segments.
    void setOriginal(const BMTriangle& triangle);
    // Adds the segment where `other` crosses the held triangle (or, for a coplanar
    // triangle, the segments of their overlap); an index of 0 or more is recorded.
    bool addIntersector(const BMTriangle& other, int32_t index);
    int32_t sizeSegments() const { return static_cast<int32_t>(segments.size()); }
    BMSegment getSegment(int32_t index) const { return segments[static_cast<size_t>(index)]; }
    bool isIntersectedBy(std::vector<int32_t>* indices) const;
    // True when a triangle lying in the held triangle's plane was added.
    bool hasCoplanar() const { return coplanarMet; }
    // True when another triangle crossed or touched the held one.
    bool isTouched() const { return segments.size() > 3 || !touches.empty() || coplanarMet; }
    // The pieces, corners ordered like the held triangle; false (the held triangle
    // itself in `out`) when there is nothing to cut.
    bool getTriangulation(std::vector<BMTriangle>* out) const;
    // The same, with one mask per piece: bit k set when the piece's edge from corner k
    // to corner k + 1 is a part of a crossing segment (one that is not an edge of the
    // held triangle).
    bool getTriangulation(std::vector<BMTriangle>* out, std::vector<uint8_t>* crossingEdges) const;

private:
    class Points;
    void makePoints(const std::vector<BMSegment>& segments, Points& points,
                    std::vector<double>* xy, std::vector<double>* xyz,
                    std::vector<int32_t>* pairs) const;
    static void project(const double origin[3], const double u[3], const double v[3],
                        const double point[3], double out[2]);
    // The segments split at their mutual crossings and wherever an end of one lies
    // inside another, so that the constraints meet only at their ends.
    // `sources` receives the index of the segment that each piece comes from.
    std::vector<BMSegment> refinedSegments(const double origin[3], const double u[3],
                                           const double v[3], std::vector<size_t>* sources) const;
    void frame(double origin[3], double u[3], double v[3]) const;
    // The part of segment pq, dropped onto the held triangle's plane, that lies in the
    // closed triangle; false when it is shorter than the split tolerance.
    bool clipToTriangle(const double p[3], const double q[3], double a[3], double b[3]) const;
    // Where the edges of each triangle meet the other one, closed triangles included.
    void contacts(const BMTriangle& other, std::vector<std::array<double, 3>>* points) const;

    std::vector<BMSegment> segments;
    BMTriangle triangle;
    std::vector<int32_t> intersectors;
    // Single points where another triangle only touches the held one; they become
    // vertices of the pieces so that neighbouring pieces share them.
    std::vector<std::array<double, 3>> touches;
    bool coplanarMet = false;
};
