#include "ml/Dbscan.h"

#include <flann/flann.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace {

constexpr size_t kDbscanMaxNeighbours = 1000;
constexpr int kDbscanChecks = 128;

std::string lowerName(std::string name)
{
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A forest of four randomised k-d trees over the points; it keeps the coordinates that
// FLANN reads.
struct DbscanIndex {
    std::vector<double> rows;
    std::unique_ptr<flann::Index<flann::L2<double>>> tree;

    template <typename Points>
    explicit DbscanIndex(const Points& points)
    {
        rows.reserve(points.size() * 3);
        for (const auto& p : points)
            rows.insert(rows.end(), {p.x, p.y, p.z});
        flann::Matrix<double> data(rows.data(), points.size(), 3);
        tree = std::make_unique<flann::Index<flann::L2<double>>>(data, flann::KDTreeIndexParams(4));
        tree->buildIndex();
    }
};

} // namespace

Dbscan::Dbscan() = default;
Dbscan::Dbscan(const Dbscan&) = default;
Dbscan::Dbscan(Dbscan&&) noexcept = default;
Dbscan& Dbscan::operator=(const Dbscan&) = default;
Dbscan& Dbscan::operator=(Dbscan&&) noexcept = default;
Dbscan::~Dbscan() = default;

void Dbscan::clear() { *this = Dbscan(); }

double Dbscan::distance(double x1, double y1, double z1, double x2, double y2, double z2)
{
    return std::sqrt((x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2) + (z1 - z2) * (z1 - z2));
}

void Dbscan::addObject(const std::vector<double>& coordinates, std::string name)
{
    const int32_t id = objectCount;
    std::list<int32_t>& own = objectPoints[id];
    for (size_t i = 0; i + 2 < coordinates.size(); i += 3) {
        const auto index = static_cast<int32_t>(points.size());
        pointObjects[index] = id;
        own.push_back(index);
        pointIndices.insert(index);
        points.push_back({coordinates[i], coordinates[i + 1], coordinates[i + 2]});
    }
    objectNames[id] = lowerName(std::move(name));
    ++objectCount;
}

void Dbscan::addPoint(double x, double y, double z, const std::string& name) { addObject({x, y, z}, name); }

void Dbscan::addPoint(const double point[3], const std::string& name) { addObject({point[0], point[1], point[2]}, name); }

void Dbscan::addInterval(const double from[3], const double to[3], double step, const std::string& name)
{
    const double length = distance(from[0], from[1], from[2], to[0], to[1], to[2]);
    std::vector<double> coordinates{from[0], from[1], from[2]};
    if (length > 0.0) {
        coordinates.insert(coordinates.end(), {to[0], to[1], to[2]});
        if (step > 0.0 && step < length) {
            const double d[3] = {(to[0] - from[0]) / length, (to[1] - from[1]) / length, (to[2] - from[2]) / length};
            for (double t = std::min(length / 2, step); t < length; t += step)
                coordinates.insert(coordinates.end(), {from[0] + t * d[0], from[1] + t * d[1], from[2] + t * d[2]});
        }
    }
    addObject(coordinates, name);
}

void Dbscan::run(std::vector<std::vector<int32_t>>* clusters, long minimumSize, double radius, bool keepNamesApart)
{
    if (!clusters || points.empty())
        return;
    DbscanIndex built(points);
    flann::Index<flann::L2<double>>& index = *built.tree;
    flann::SearchParams params(kDbscanChecks, 0.0f, true);
    params.max_neighbors = static_cast<int>(kDbscanMaxNeighbours);
    const float squaredRadius = static_cast<float>(radius * radius);

    std::set<int32_t> unvisited = pointIndices;
    std::vector<size_t> found(kDbscanMaxNeighbours);
    std::vector<double> foundDistances(kDbscanMaxNeighbours);
    while (!unvisited.empty()) {
        const int32_t seedObject = pointObjects[*unvisited.begin()];
        std::set<int32_t> clusterObjects;
        std::set<std::string> names{objectNames[seedObject]};
        std::vector<int32_t> stack;
        auto absorb = [&](int32_t object) {
            for (int32_t p : objectPoints[object]) {
                unvisited.erase(p);
                index.removePoint(static_cast<size_t>(p));
                stack.push_back(p);
            }
        };
        absorb(seedObject);
        while (!stack.empty()) {
            const int32_t p = stack.back();
            double query[3] = {points[p].x, points[p].y, points[p].z};
            flann::Matrix<double> q(query, 1, 3);
            flann::Matrix<size_t> indices(found.data(), 1, kDbscanMaxNeighbours);
            flann::Matrix<double> dists(foundDistances.data(), 1, kDbscanMaxNeighbours);
            const int count = index.radiusSearch(q, indices, dists, squaredRadius, params);
            int32_t taken = -1;
            for (int k = 0; k < count && k < static_cast<int>(kDbscanMaxNeighbours); ++k) {
                const auto neighbour = static_cast<int32_t>(found[k]);
                const int32_t object = pointObjects[neighbour];
                const std::string& name = objectNames[object];
                if (!keepNamesApart || name.empty() || !names.count(name)) {
                    taken = object;
                    break;
                }
            }
            if (taken >= 0) {
                names.insert(objectNames[taken]);
                absorb(taken);
            } else {
                stack.pop_back();
                clusterObjects.insert(pointObjects[p]);
            }
        }
        if (static_cast<long>(clusterObjects.size()) >= minimumSize)
            clusters->emplace_back(clusterObjects.begin(), clusterObjects.end());
    }
}

std::vector<int32_t> Dbscan::getNearestNeighbours(const std::vector<double>& queries, std::vector<double>* distances,
                                                  std::vector<std::string>* names)
{
    if (distances)
        distances->clear();
    if (names)
        names->clear();
    std::vector<int32_t> out;
    const size_t count = queries.size() / 3;
    if (points.empty()) {
        out.assign(count, -1);
        return out;
    }
    DbscanIndex built(points);
    flann::Index<flann::L2<double>>& index = *built.tree;
    flann::SearchParams params(kDbscanChecks, 0.0f, true);
    for (size_t i = 0; i < count; ++i) {
        double query[3] = {queries[3 * i], queries[3 * i + 1], queries[3 * i + 2]};
        size_t nearest = 0;
        double squared = 0.0;
        flann::Matrix<double> q(query, 1, 3);
        flann::Matrix<size_t> indices(&nearest, 1, 1);
        flann::Matrix<double> dists(&squared, 1, 1);
        index.knnSearch(q, indices, dists, 1, params);
        out.push_back(static_cast<int32_t>(nearest));
        if (distances)
            distances->push_back(std::sqrt(squared));
        if (names)
            names->push_back(objectNames[pointObjects[static_cast<int32_t>(nearest)]]);
    }
    return out;
}
