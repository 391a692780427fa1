#pragma once
#include "mesh/MarchingObject.h"

#include <cstdint>
#include <string>
#include <vector>

class BMMesh;

// An implicit object around main polylines: a tube around one main polyline, or a
// thick sheet between two, as the cross polylines ("cross") running from one main
// polyline to the next decide.
class MarchingPolyLine : public MarchingObject {
public:
    using Point = std::vector<double>;

    class Polyline {
    public:
        struct Near {
            double distance = 1e60;
            int32_t segment = 0;
            double parameter = 0.0;
            double point[3] = {0.0, 0.0, 0.0};
        };

        void set(const std::vector<Point>& points, const std::string& name);
        Point getPoint(int32_t index) const { return points[static_cast<size_t>(index)]; }
        bool getPoint(int32_t index, double* x, double* y, double* z) const;
        void setPoint(int32_t index, const Point& point);
        void getExtremities(double first[3], double last[3]) const;
        static void convert(const Point& point, double* x, double* y, double* z);
        static Point convert(double x, double y, double z);
        // Least distance to a segment; segment gets the first segment reaching it. 1e60
        // for fewer than two points.
        double distance(const double point[3], int32_t* segment) const;
        // Entry a (or 0) of the segments sorted by distance, ties by index.
        Near findCloser(const double point[3], size_t a) const;
        // Some segment closer than 0.1.
        bool touch(const double point[3]) const;
        // The first own vertex that other touches, or -1.
        int32_t touch(const Polyline& other) const;
        bool operator==(const Polyline& other) const;
        int32_t size() const { return static_cast<int32_t>(points.size()); }
        const std::string& getName() const { return name; }

    private:
        std::vector<Point> points;
        double first[3] = {0.0, 0.0, 0.0};
        double last[3] = {0.0, 0.0, 0.0};
        std::string name;
    };

    MarchingPolyLine() = default;
    MarchingPolyLine(const MarchingPolyLine&) = default;
    MarchingPolyLine& operator=(const MarchingPolyLine&) = default;

    // Named "cross": a cross polyline; otherwise a main polyline (the first fixes the
    // origin).
    void addPolyLine(const std::vector<Point>& points, const std::string& name);
    // Unsets the origin and empties the main list; the cross list stays.
    void clear();
    // Tags each cross polyline vertex touching main polyline k with k.
    void createGuides();
    // 2 with two main polylines, 1 with one, 0 when no tagged cross segment applies.
    int32_t findLimits(const double point[3], Polyline* a, Polyline* b) const;
    static double distPoly(const Polyline& a, const Polyline& b, const double point[3]);
    static double triangleDistance(const double p0[3], const double p1[3], const double p2[3],
                                   const double point[3]);
    double value(double x, double y, double z) const override;
    // A point on the surface found along the chord of main polyline 0 from its start.
    void isopoint(double* x, double* y, double* z) const override;
    // Appends the surface to mesh; a cell or radius of 0 or less adds nothing.
    void makeMesh(double cell, double radius, BMMesh* mesh);

    const std::vector<Polyline>& getCross() const { return cross; }

private:
    // findLimits by index into the main list.
    int32_t limitIndices(const double point[3], size_t* a, size_t* b) const;

    double radius = 0.0;
    double x0 = -1e60;
    double y0 = -1e60;
    double z0 = -1e60;
    std::vector<Polyline> mains;
    std::vector<Polyline> cross;
};
