#pragma once
#include "mesh/BMMesh.h"
#include "objects/KelProgress.h"

#include <cstdint>
#include <deque>
#include <vector>

class BMSegment;

namespace booleanparts {
// +1 when the triangle lies on a face of `other` with the same normal, -1 with the
// opposite normal, 0 otherwise.
int coplanarSide(const BMTriangle& triangle, const BMMesh& other);
// Welds the corners of a result and splits triangles at the vertices that land on
// their unmatched edges, so that every edge is shared by two triangles.
void closeSeams(BMMesh& mesh);
} // namespace booleanparts

// Union, intersection and subtraction of two closed meshes, and their intersection
// lines. Every triangle of each source is first cut along the other source; each piece
// is then kept or dropped by testing its centroid against the other source, or, when it
// lies on a face of the other source, by comparing the two normals. Results
// keep the sources' orientation: outward normals in, outward normals out.
class BMBoolean : public KelProgress {
public:
    BMBoolean();
    BMBoolean(const BMBoolean& other);
    BMBoolean& operator=(const BMBoolean& other);
    BMBoolean(BMBoolean&& other);
    BMBoolean& operator=(BMBoolean&& other);

    // The meshes must outlive the operations that follow.
    void setSources(const BMMesh& a, const BMMesh& b);
    // The tolerance goes to the inside test; callers pass 0.001.
    void makeUnion(BMMesh* result, double tolerance);
    void makeIntersect(BMMesh* result, double tolerance);
    void makeSubstract(BMMesh* result, double tolerance);
    // Appends the intersection lines as chains of x, y, z values.
    void makeIntersect(std::vector<std::deque<double>>* chains);

private:
    void split();
    void split(const BMMesh& mesh, const BMMesh& other, BMMesh& result);
    void split(const BMTriangle& triangle, const BMMesh& other, BMMesh& result);
    void split(const BMMesh& mesh, const BMMesh& other, std::vector<BMSegment>* segments);
    void split(const BMTriangle& triangle, const BMMesh& other, std::vector<BMSegment>* segments);
    // What becomes of pieces lying on a face of the other solid, by the two normals.
    struct Shared {
        bool keepSame;
        bool keepOpposite;
    };
    void combine(const BMMesh& split, const BMMesh& other, BMMesh& result, bool keepInside,
                 double tolerance, bool turn, Shared shared);
    double createChain(std::vector<BMSegment>& segments, std::deque<double>& chain);
    bool makeChain(std::vector<BMSegment>& segments, std::deque<double>& chain);

    const BMMesh* sourceA = nullptr;
    const BMMesh* sourceB = nullptr;
    BMMesh splitA;
    BMMesh splitB;
    bool splitDone = false;
};
