#include "polygons/KelNearestPoint.h"

#include <flann/flann.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kMaxNeighbours = 1000;

} // namespace

struct KelNearestPoint::Index {
    flann::Index<flann::L2<double>> tree;

    explicit Index(const flann::Matrix<double>& data)
        : tree(data, flann::KDTreeIndexParams(4))
    {
        tree.buildIndex();
    }
};

KelNearestPoint::KelNearestPoint() = default;

KelNearestPoint::KelNearestPoint(const KelNearestPoint& other)
    : points(other.points), coordinates(other.coordinates)
{
}

KelNearestPoint& KelNearestPoint::operator=(const KelNearestPoint& other)
{
    if (this != &other) {
        dropIndex();
        points = other.points;
        coordinates = other.coordinates;
    }
    return *this;
}

KelNearestPoint::~KelNearestPoint() = default;

void KelNearestPoint::dropIndex()
{
    index.reset();
}

void KelNearestPoint::clear()
{
    dropIndex();
    points.clear();
    coordinates.clear();
}

int32_t KelNearestPoint::size() const
{
    return static_cast<int32_t>(points.size());
}

bool KelNearestPoint::empty() const
{
    return points.empty();
}

int32_t KelNearestPoint::addPoint(double x, double y, double z)
{
    dropIndex();
    ZRMP_POINT3D p;
    p.x = x;
    p.y = y;
    p.z = z;
    p.tag = 0;
    points.push_back(p);
    coordinates.push_back(x);
    coordinates.push_back(y);
    coordinates.push_back(z);
    return size() - 1;
}

int32_t KelNearestPoint::addPoint(const ZRMP_POINT3D& p)
{
    return addPoint(p.x, p.y, p.z);
}

int32_t KelNearestPoint::addPoint(const std::tuple<double, double, double>& p)
{
    return addPoint(std::get<0>(p), std::get<1>(p), std::get<2>(p));
}

int32_t KelNearestPoint::addPoint(const double p[3])
{
    return addPoint(p[0], p[1], p[2]);
}

void KelNearestPoint::setPoints(const std::vector<std::tuple<double, double, double>>& list)
{
    clear();
    for (const auto& p : list)
        addPoint(p);
}

void KelNearestPoint::setPoints(const std::vector<ZRMP_POINT3D>& list)
{
    clear();
    for (const auto& p : list)
        addPoint(p.x, p.y, p.z);
}

std::vector<ZRMP_POINT3D> KelNearestPoint::getPoints(const std::vector<int32_t>& indexes) const
{
    std::vector<ZRMP_POINT3D> out;
    out.reserve(indexes.size());
    for (int32_t i : indexes)
        out.push_back(points[static_cast<size_t>(i)]);
    return out;
}

std::vector<int32_t> KelNearestPoint::findPoints(double x, double y, double z, double distance)
{
    std::vector<int32_t> result;
    if (points.empty())
        return result;
    // More neighbours than points cannot be found.
    const size_t k = distance > 0.0
                         ? kMaxNeighbours
                         : std::min(points.size(),
                                    static_cast<size_t>(std::floor(std::fabs(distance))));
    if (k == 0)
        return result;
    if (!index)
        index = std::make_unique<Index>(
            flann::Matrix<double>(coordinates.data(), points.size(), 3));
    double query[3] = {x, y, z};
    const flann::Matrix<double> queryRow(query, 1, 3);
    std::vector<size_t> indices(kMaxNeighbours);
    std::vector<double> distances(kMaxNeighbours);
    flann::Matrix<size_t> indexRow(indices.data(), 1, kMaxNeighbours);
    flann::Matrix<double> distanceRow(distances.data(), 1, kMaxNeighbours);
    flann::SearchParams params(128, 0.0f, true);
    params.max_neighbors = -1;
    params.cores = 1;
    int found = 0;
    if (distance > 0.0) {
        const float radius = static_cast<float>(distance * distance);
        found = index->tree.radiusSearch(queryRow, indexRow, distanceRow, radius, params);
    } else {
        flann::Matrix<size_t> knnIndex(indices.data(), 1, std::min(k, kMaxNeighbours));
        flann::Matrix<double> knnDistance(distances.data(), 1, std::min(k, kMaxNeighbours));
        found = index->tree.knnSearch(queryRow, knnIndex, knnDistance, knnIndex.cols, params);
    }
    const size_t count = std::min(static_cast<size_t>(std::max(found, 0)), kMaxNeighbours);
    for (size_t i = 0; i < count; ++i)
        result.push_back(static_cast<int32_t>(indices[i]));
    return result;
}

std::vector<int32_t> KelNearestPoint::findPoints(const ZRMP_POINT3D& query, double distance)
{
    return findPoints(query.x, query.y, query.z, distance);
}

std::vector<int32_t> KelNearestPoint::findPoints(const double query[3], double distance)
{
    return findPoints(query[0], query[1], query[2], distance);
}

std::vector<int32_t> KelNearestPoint::findPoints(const std::tuple<double, double, double>& query,
                                                 double distance)
{
    return findPoints(std::get<0>(query), std::get<1>(query), std::get<2>(query), distance);
}

ZRMP_POINT3D KelNearestPoint::findNearestPoint(double x, double y, double z, int32_t* index)
{
    const std::vector<int32_t> found = findPoints(x, y, z, -1.0);
    const int32_t i = found.empty() ? 0 : found.front();
    if (index)
        *index = i;
    return points[static_cast<size_t>(i)];
}

ZRMP_POINT3D KelNearestPoint::findNearestPoint(const ZRMP_POINT3D& query, int32_t* index)
{
    return findNearestPoint(query.x, query.y, query.z, index);
}

void KelNearestPoint::findNearestPoint(const double query[3], double result[3], int32_t* index)
{
    findNearestPoint(query[0], query[1], query[2], index).toTab(result);
}

std::tuple<double, double, double>
KelNearestPoint::findNearestPoint(const std::tuple<double, double, double>& query, int32_t* index)
{
    const ZRMP_POINT3D p =
        findNearestPoint(std::get<0>(query), std::get<1>(query), std::get<2>(query), index);
    return {p.x, p.y, p.z};
}
