#pragma once
#include <cstddef>
#include <cstdint>
#include <list>
#include <set>
#include <vector>

// A vertex of a polygon to partition; the id is the caller's and is never tested.
struct PartitionPoint {
    double x = 0.0;
    double y = 0.0;
    int32_t id = 0;

    PartitionPoint operator-(const PartitionPoint& other) const { return {x - other.x, y - other.y, 0}; }
    PartitionPoint operator/(double factor) const { return {x / factor, y / factor, 0}; }
};

// A polygon that owns its points; the last point is joined to the first.
class PartitionPolygon {
public:
    PartitionPolygon() = default;

    void clear();
    // Clears, then holds n points whose contents are unset.
    void init(int32_t n);
    void setTriangle(const PartitionPoint& p1, const PartitionPoint& p2, const PartitionPoint& p3);
    int32_t count() const { return static_cast<int32_t>(pts.size()); }
    PartitionPoint& point(int32_t i) { return pts[static_cast<size_t>(i)]; }
    const PartitionPoint& point(int32_t i) const { return pts[static_cast<size_t>(i)]; }
    PartitionPoint* points() { return pts.data(); }
    bool isHole() const { return hole; }
    void setHole(bool isHole) { hole = isHole; }

private:
    std::vector<PartitionPoint> pts;
    bool hole = false;
};

using PartitionPolygonList = std::list<PartitionPolygon>;

// A polygon vertex linked to its neighbours, for ear clipping and the optimal convex
// partition.
struct LinkedVertex {
    bool active = false;
    bool convex = false;
    bool ear = false;
    PartitionPoint point;
    double angle = 0.0;
    LinkedVertex* previous = nullptr;
    LinkedVertex* next = nullptr;
};

struct PartitionDiagonal {
    int32_t index1 = 0;
    int32_t index2 = 0;
};

struct TriangulationCell {
    bool visible = false;
    double weight = 0.0;
    int32_t bestVertex = -1;
};

struct ConvexPartitionCell {
    bool visible = false;
    int32_t weight = 0;
    std::list<PartitionDiagonal> pairs;
};

enum SweepVertexType : uint8_t { SweepRegular = 0, SweepStart = 1, SweepEnd = 2, SweepSplit = 3, SweepMerge = 4 };

struct SweepVertex {
    PartitionPoint point;
    int32_t previous = 0;
    int32_t next = 0;
};

// The outgoing edge of a sweep vertex; index follows the vertex when it is duplicated.
struct SweepEdge {
    mutable int32_t index = 0;
    PartitionPoint p1;
    PartitionPoint p2;

    // True when this edge lies left of the other along the sweep line.
    bool isLeftOf(const SweepEdge& other) const;
    bool operator<(const SweepEdge& other) const { return isLeftOf(other); }
};

using SweepEdgeSet = std::set<SweepEdge>;

// Partitions of one simple counter-clockwise polygon into triangles or convex pieces.
// Every operation appends its pieces, made of copies of input points with their ids,
// and returns 1 on success, 0 on failure. No tolerance: every test is exact.
class PolygonPartition {
public:
    int triangulateEarClipping(PartitionPolygon* polygon, PartitionPolygonList* triangles);
    int convexPartitionHM(PartitionPolygon* polygon, PartitionPolygonList* parts);
    int triangulateOptimal(PartitionPolygon* polygon, PartitionPolygonList* triangles);
    int convexPartitionOptimal(PartitionPolygon* polygon, PartitionPolygonList* parts);
    int monotonePartition(PartitionPolygonList* outlines, PartitionPolygonList* pieces);
    int triangulateMonotonePiece(PartitionPolygon* polygon, PartitionPolygonList* triangles);
    int triangulateMonotoneList(PartitionPolygonList* outlines, PartitionPolygonList* triangles);
    int triangulateMonotone(PartitionPolygon* polygon, PartitionPolygonList* triangles);

    // Predicates.
    static bool isConvexTurn(const PartitionPoint& p1, const PartitionPoint& p2, const PartitionPoint& p3);
    static bool isReflexTurn(const PartitionPoint& p1, const PartitionPoint& p2, const PartitionPoint& p3);
    static bool isInsideTriangle(const PartitionPoint& p1, const PartitionPoint& p2,
                                 const PartitionPoint& p3, const PartitionPoint& p);
    static bool isInCone(const PartitionPoint& p1, const PartitionPoint& p2, const PartitionPoint& p3,
                         const PartitionPoint& p);
    static bool isInCone(const LinkedVertex& vertex, const PartitionPoint& p);
    static bool segmentsIntersect(const PartitionPoint& a1, const PartitionPoint& a2,
                                  const PartitionPoint& b1, const PartitionPoint& b2);
    static bool isBelow(const PartitionPoint& p, const PartitionPoint& q);
    static double distance(const PartitionPoint& p, const PartitionPoint& q);
    static PartitionPoint unitVector(const PartitionPoint& v);

    static void updateVertexConvexity(LinkedVertex* v);
    static void updateEarState(LinkedVertex* v, LinkedVertex* vertices, int32_t count);

    using Table = std::vector<std::vector<ConvexPartitionCell>>;
    void offerCandidate(int32_t a, int32_t b, int64_t w, int32_t i, int32_t j, Table& table);
    void splitAtLowReflex(int32_t i, int32_t j, int32_t k, const std::vector<LinkedVertex>& vertices,
                          Table& table);
    void splitAtHighReflex(int32_t i, int32_t j, int32_t k, const std::vector<LinkedVertex>& vertices,
                           Table& table);

    void addDiagonal(std::vector<SweepVertex>& vertices, int32_t* newCount, int32_t i1, int32_t i2,
                     std::vector<SweepVertexType>& types,
                     std::vector<SweepEdgeSet::iterator>& edges, std::vector<bool>& hasEdge,
                     SweepEdgeSet& edgeSet, std::vector<int32_t>& helpers);
};
