#pragma once
#include "polygons/KelLinker.h"

#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

class KelPolygon;

// Stretches a triangle mesh over the closed outlines of successive sections: between
// neighbouring outlines the mesh follows the tags, and the two end outlines get caps.
class KelMesher : public KelLinker {
public:
    using PointTuple = std::tuple<double, double, double, int32_t>;
    using TriangleTuple = std::tuple<int32_t, int32_t, int32_t>;

    void setSmoothing(bool useSmoothing, double maxAngle, double triangleSize, bool manifold,
                      bool stumpMonotone);
    // Replaces the contents of both lists with the mesh: points with their tags, and
    // triangles as point indices.
    void mesh(std::vector<PointTuple>* points, std::vector<TriangleTuple>* triangles);

protected:
    using Ring = std::vector<std::pair<int32_t, int32_t>>;    // (point index, tag)
    using Segments = std::vector<std::pair<int32_t, int32_t>>; // (point index, point index)

    using Chains = std::vector<std::vector<int32_t>>; // ring point, new points, ring point

    void meshSimple();
    // Meshes the pairs (0, 1), (2, 3) ... and then (1, 2), (3, 4) ..., inserting the points
    // each meshing added on a ring into that ring and splitting the triangles of the
    // other side along them, so that no T-junction is left.
    void meshManifold();
    static std::set<int32_t> findNewPoints(const Ring& ring, const Segments& refined);
    static void addNewNeighbours(int32_t point, int32_t neighbour,
                                 std::map<int32_t, std::pair<int32_t, int32_t>>* map);
    static Chains findNewSegments(const std::set<int32_t>& newPoints, const Segments& refined);
    static Ring addNewPoints(const Ring& ring, const Chains& chains);
    void manifoldTriangles(Chains chains);
    int32_t addPoint(const PointTuple& point);
    void addTriangle(const TriangleTuple& triangle);
    void addTriangleToEdgeIndex(const TriangleTuple& triangle, int32_t index);
    static std::set<int32_t> getCommunTags(const std::vector<int32_t>& a, const std::vector<int32_t>& b);
    static void getCommunTags(const std::vector<int32_t>& a, const std::vector<int32_t>& b,
                              std::vector<int32_t>* outA, std::vector<int32_t>* outB);
    static bool sameRotation(const std::vector<int32_t>& tagsA, const Ring& ringA,
                             std::vector<int32_t>* tagsB, Ring* ringB);
    void meshByTags(bool first, const Ring& ringA, const Ring& ringB, Segments* outA, Segments* outB);
    static bool extractSegment(bool first, Ring list, int32_t e, int32_t f, Ring* part, Ring* rest);
    static void inversePolyline(Ring* list);
    static void rotatePolygon(Ring* list, int32_t* first, int32_t* second);
    static Segments polylineToSegments(const Ring& ring);
    void meshSegments(Segments a, Segments b, Segments* outA, Segments* outB);
    Segments splitSegments(Segments* list);
    std::pair<int32_t, int32_t> splitSegment(std::pair<int32_t, int32_t>* segment, double fraction);
    void meshSegment(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b);
    void meshSegmentSmooth(const std::pair<int32_t, int32_t>& a, const std::pair<int32_t, int32_t>& b,
                           Segments* outA, Segments* outB);
    double trianglesAngle(int32_t a0, int32_t a1, int32_t b0, int32_t b1) const;
    void createStump(const Ring& ring);
    double segmentLength(const std::pair<int32_t, int32_t>& segment) const;
    double segmentsLength(const Segments& segments) const;
    static double distance(const PointTuple& a, const PointTuple& b);
    static void toArray(const PointTuple& point, double out[3]);

    std::vector<PointTuple> m_points;
    std::vector<TriangleTuple> m_triangles;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_edgeIndex;
    std::map<TriangleTuple, int32_t> m_triangleIndex;
    std::map<std::tuple<double, double, double>, int32_t> m_pointIndex;
    bool m_useSmoothing = true;
    bool m_manifold = false;
    bool m_stumpMonotone = true;
    double m_maxAngle = 30.0;
    double m_triangleSize = 5.0;

private:
    Ring readRing(int32_t index, std::vector<int32_t>* tags);
};
