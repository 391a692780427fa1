#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class KelObject;
class KelPolygon;

// Front to the planar triangulations and builder of Voronoi cells. Points come as one
// flat list x0, y0, x1, y1, ...; triangles go out as three point indices each,
// appended to the caller's list. An object serves one run.
class KelTriangulate {
public:
    // A segment of the plane with the small vector operations the cells need.
    struct Segment {
        double x1 = 0.0;
        double y1 = 0.0;
        double x2 = 0.0;
        double y2 = 0.0;

        using Vector = std::pair<double, double>;
        static Vector add(const Vector& a, const Vector& b);
        static Vector subtract(const Vector& a, const Vector& b);
        static Vector scale(const Vector& a, double factor);
        static Vector divide(const Vector& a, double factor);
        // The length is taken in single precision; a zero vector comes back unchanged.
        static Vector normalize(const Vector& a);
    };

    KelTriangulate() = default;
    ~KelTriangulate() = default;

    // Method 1: Delaunay triangulation; method 2: constrained triangulation of the
    // outline through the segment starts with the other points inside. False, with
    // nothing appended, for any other method.
    bool GenerateTriangles(std::vector<double> points, std::vector<int32_t> segments,
                           std::vector<int32_t>* triangles, std::string switches, int method);
    // Delaunay triangulation of the points. The switch 'p' makes the segments edges of
    // the result; any other switch is ignored. A switch string of 256 characters or
    // more is refused (false, nothing appended).
    bool GenerateTrianglesA(std::vector<double> points, std::vector<int32_t> segments,
                            std::vector<int32_t>* triangles, std::string switches);
    bool GenerateTrianglesB(std::vector<double> points, std::vector<int32_t> segments,
                            std::vector<int32_t>* triangles, std::string switches);
    // The Voronoi cell of every point, unclipped, closed by four corner points set
    // `margin` beyond the points' box. The caller owns the cells.
    bool GenerateVoronoi(const std::vector<int32_t>& keys, std::vector<double> points,
                         std::vector<int32_t>* cellKeys, std::vector<KelPolygon*>* cells,
                         std::vector<int32_t>* triangles, double margin, KelObject* progress);

private:
    void mapTrianglePoint(const std::vector<double>& points, const std::vector<int32_t>& triangles,
                          std::map<uint32_t, std::vector<int32_t>>* map);
    KelPolygon* generatePolygon(const std::vector<double>& points, double x, double y,
                                const std::vector<int32_t>& fan, double minX, double maxX,
                                double minY, double maxY);
    std::vector<Segment> generateSegments(const std::vector<double>& points, double x, double y,
                                          const std::vector<int32_t>& fan);
    std::vector<Segment> generatePerpendicularLine(const std::vector<Segment>& segments);
    KelPolygon* generatePolygonFromPerpendicular(const std::vector<Segment>& bisectors, double,
                                                 double, double, double);
};
