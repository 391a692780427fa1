#pragma once
#include "objects/ZRMP_POINT3D.h"

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

// A growing list of 3D points searched by radius or for the nearest ones through an
// approximate k-d tree forest that is built on the first query after a change.
class KelNearestPoint {
public:
    KelNearestPoint();
    // A copy takes the points and builds its own index when first asked.
    KelNearestPoint(const KelNearestPoint& other);
    KelNearestPoint& operator=(const KelNearestPoint& other);
    ~KelNearestPoint();

    void clear();
    int32_t size() const;
    bool empty() const;
    int32_t addPoint(double x, double y, double z);
    int32_t addPoint(const ZRMP_POINT3D& p);
    int32_t addPoint(const std::tuple<double, double, double>& p);
    int32_t addPoint(const double p[3]);
    void setPoints(const std::vector<std::tuple<double, double, double>>& list);
    void setPoints(const std::vector<ZRMP_POINT3D>& list);
    std::vector<ZRMP_POINT3D> getPoints(const std::vector<int32_t>& indexes) const;

    // distance > 0: the points within that distance, nearest first (at most 1000);
    // distance <= 0: the |distance| nearest points. A distance of 0 finds nothing.
    std::vector<int32_t> findPoints(const ZRMP_POINT3D& query, double distance);
    std::vector<int32_t> findPoints(const double query[3], double distance);
    std::vector<int32_t> findPoints(double x, double y, double z, double distance);
    std::vector<int32_t> findPoints(const std::tuple<double, double, double>& query,
                                    double distance);

    // The stored point nearest to the query; there must be at least one.
    ZRMP_POINT3D findNearestPoint(const ZRMP_POINT3D& query, int32_t* index = nullptr);
    ZRMP_POINT3D findNearestPoint(double x, double y, double z, int32_t* index = nullptr);
    void findNearestPoint(const double query[3], double result[3], int32_t* index = nullptr);
    std::tuple<double, double, double> findNearestPoint(const std::tuple<double, double, double>& query,
                                                        int32_t* index = nullptr);

private:
    struct Index;
    void dropIndex();

    std::vector<ZRMP_POINT3D> points;
    // Coordinates as rows of three, the storage the index refers to.
    std::vector<double> coordinates;
    std::unique_ptr<Index> index;
};
