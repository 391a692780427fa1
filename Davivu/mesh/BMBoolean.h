#pragma once
#include "mesh/BMMesh.h"
#include "objects/KelProgress.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class BMSegment;

namespace booleanparts {
class BoxTree;
// One piece of a cut triangle: the index of the triangle it comes from, the index of its
// own triangle among the held cut pieces (-1: the whole source triangle), the edges that
// run along the other solid's surface (bit k: corner k to corner k + 1), and +1 or -1
// when it lies on a face of the other solid with the same or the opposite normal.
struct Piece {
    int32_t source = 0;
    int32_t cut = -1;
    uint8_t barriers = 0;
    int8_t side = 0;
};
// The pieces of one source: whole triangles are read from the source mesh, the
// triangles of cut ones are held here.
struct Pieces {
    const BMMesh* mesh = nullptr;
    std::vector<Piece> list;
    std::vector<BMTriangle> cuts;

    size_t size() const { return list.size(); }
    void triangle(size_t i, BMTriangle& out) const
    {
        const Piece& piece = list[i];
        if (piece.cut >= 0) {
            out = cuts[static_cast<size_t>(piece.cut)];
        } else {
            mesh->getTriangle(piece.source, out);
        }
    }
};
// +1 when the triangle lies on one of the candidate faces of `other` with the same
// normal, -1 with the opposite normal, 0 otherwise.
int coplanarSide(const BMTriangle& triangle, const BMMesh& other,
                 const std::vector<int32_t>& candidates);
// Welds the corners of a result and splits triangles at the vertices that land on
// their unmatched edges, so that every edge is shared by two triangles; the splitting
// runs on up to `threads` threads and gives the same triangles in the same order.
void closeSeams(std::vector<BMTriangle>& triangles, int32_t threads = 1);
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
    // Threads that cut triangles (1: the caller's thread only); the result does not
    // depend on it.
    void setThreadCount(int32_t threads) { threadCount = threads < 1 ? 1 : threads; }

private:
    void split();
    void split(const BMMesh& mesh, const BMMesh& other, const booleanparts::BoxTree& tree,
               booleanparts::Pieces& result);
    static void split(const BMTriangle& triangle, int32_t index, const BMMesh& other,
                      const booleanparts::BoxTree& tree, std::vector<int32_t>& candidates,
                      std::vector<booleanparts::Piece>& out, std::vector<BMTriangle>& cuts);
    void split(const BMMesh& mesh, const BMMesh& other, std::vector<BMSegment>* segments);
    // What becomes of pieces lying on a face of the other solid, by the two normals.
    struct Shared {
        bool keepSame;
        bool keepOpposite;
    };
    void combine(const booleanparts::Pieces& split, const BMMesh& other,
                 std::vector<BMTriangle>& result, bool keepInside, double tolerance, bool turn,
                 Shared shared);
    // Inside flag of every piece: pieces joined by an edge that does not run along the
    // other surface share it, and each such group is tested once against `other`.
    std::vector<char> classify(const booleanparts::Pieces& split, const BMMesh& other,
                               double tolerance) const;
    void finish(std::vector<BMTriangle>& triangles, BMMesh* result) const;
    double createChain(std::vector<BMSegment>& segments, std::deque<double>& chain);
    bool makeChain(std::vector<BMSegment>& segments, std::deque<double>& chain);

    const BMMesh* sourceA = nullptr;
    const BMMesh* sourceB = nullptr;
    booleanparts::Pieces splitA;
    booleanparts::Pieces splitB;
    // Box trees of the sources' triangles, built with the cut and read by the keep/drop step.
    std::shared_ptr<const booleanparts::BoxTree> treeOfA;
    std::shared_ptr<const booleanparts::BoxTree> treeOfB;
    bool splitDone = false;
    int32_t threadCount = 1;
};
