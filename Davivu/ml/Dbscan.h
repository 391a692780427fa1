#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Groups named objects in space (points, point lists, sampled drill-hole intervals) into
// clusters of objects linked by chains of points closer than a radius, and finds the
// stored point nearest to query positions.
class Dbscan {
public:
    Dbscan();
    Dbscan(const Dbscan& other);
    Dbscan(Dbscan&& other) noexcept;
    Dbscan& operator=(const Dbscan& other);
    Dbscan& operator=(Dbscan&& other) noexcept;
    ~Dbscan();

    void clear();
    // x, y, z triples; a trailing incomplete triple is ignored.
    void addObject(const std::vector<double>& coordinates, std::string name);
    void addPoint(double x, double y, double z, const std::string& name);
    void addPoint(const double point[3], const std::string& name);
    // The ends and points every step along the interval; coinciding ends give one point.
    void addInterval(const double from[3], const double to[3], double step, const std::string& name);

    // Appends the clusters (object ids ascending) of at least minimumSize objects. With
    // keepNamesApart, two objects of one name never join one cluster.
    void run(std::vector<std::vector<int32_t>>* clusters, long minimumSize, double radius, bool keepNamesApart);
    // The index of the stored point nearest to each query triple; -1 per query when no
    // point is stored.
    std::vector<int32_t> getNearestNeighbours(const std::vector<double>& queries, std::vector<double>* distances = nullptr,
                                              std::vector<std::string>* names = nullptr);

    int32_t getObjectCount() const { return objectCount; }
    size_t getPointCount() const { return points.size(); }

protected:
    static double distance(double x1, double y1, double z1, double x2, double y2, double z2);

private:
    struct Point {
        double x, y, z;
    };

    int32_t objectCount = 0;
    std::vector<Point> points;
    std::set<int32_t> pointIndices;
    std::map<int32_t, int32_t> pointObjects;
    std::map<int32_t, std::list<int32_t>> objectPoints;
    std::map<int32_t, std::string> objectNames;
};
