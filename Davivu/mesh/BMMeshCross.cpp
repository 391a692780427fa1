#include "mesh/BMMesh.h"

#include "kelplat/CrtRand.h"
#include "mesh/SpatialTree.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace {

// Single-precision 1e-6: the agreement allowed between a direction and the way to a
// crossing for the crossing to lie ahead.
constexpr double kSameWay = static_cast<double>(1e-6f);
constexpr double kEdgeTolerance = 0.001;

double norm3(const double v[3])
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

double distanceAlongRay(const double p[3], const double d[3], const double q[3])
{
    double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double dist = norm3(u);
    if (dist != 0.0)
        for (double& c : u)
            c /= dist;
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(d[k] - u[k]) <= kSameWay))
            return -dist;
    return dist;
}

// The number of cube centres tStart + k step that lie before tEnd.
int32_t stepCount(double tStart, double tEnd, double step)
{
    if (!(step > 0.0))
        return 0;
    int32_t k = 0;
    while (tStart + k * step < tEnd)
        ++k;
    return k;
}

void cubeAt(const double p[3], const double d[3], double t, double half, double low[3],
            double high[3])
{
    for (int k = 0; k < 3; ++k) {
        const double c = p[k] + t * d[k];
        low[k] = c - half;
        high[k] = c + half;
    }
}

} // namespace

bool BMMesh::findVector(const double p[3], const double d[3], double tFrom, double tTo,
                        std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t n) const
{
    const double step = (tTo - tFrom) / n;
    const double tStart = tFrom - step;
    const int32_t steps = stepCount(tStart, tTo + step, step);
    std::set<int32_t> scratch;
    std::set<int32_t>* out = set ? set : &scratch;
    bool found = false;
    for (int32_t k = 0; k < steps; ++k) {
        double low[3];
        double high[3];
        cubeAt(p, d, tStart + k * step, step, low, high);
        found = findBox(low, high, out, nullptr) || found;
    }
    if (vector && found && set)
        vector->insert(vector->end(), set->begin(), set->end());
    return found;
}

void BMMesh::findVectorThread(kel::SpatialTree* tree, const double p[3], const double d[3],
                              double tStart, int32_t firstStep, int32_t endStep,
                              std::set<int32_t>* set, double step, int32_t dimension, bool* found,
                              std::mutex* lock)
{
    for (int32_t k = firstStep; k < endStep; ++k) {
        double low[3];
        double high[3];
        cubeAt(p, d, tStart + k * step, step, low, high);
        // The index changes its buffer while it reads: one query at a time.
        std::lock_guard<std::mutex> guard(*lock);
        const bool hit = findBox(tree, low, high, set, nullptr, dimension, -1);
        *found = *found || hit;
    }
}

bool BMMesh::findVectorMT(const double p[3], const double d[3], double& tFrom, double& tTo,
                          std::set<int32_t>* set, std::vector<int32_t>* vector, int32_t n) const
{
    prepareIndex();
    int32_t h = static_cast<int32_t>(std::thread::hardware_concurrency());
    if (h == 0)
        h = 4;
    const double step = (tTo - tFrom) / n;
    tFrom -= step;
    tTo += step;
    // The cubes of the one-thread search, dealt out to the threads in runs.
    const int32_t total = stepCount(tFrom, tTo, step);
    const int32_t threads = std::min(h, total);
    if (threads <= 0)
        return false;
    std::set<int32_t> scratch;
    std::set<int32_t>* out = set ? set : &scratch;
    std::mutex lock;
    bool found = false;
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads));
    for (int32_t i = 0; i < threads; ++i) {
        const int32_t first = static_cast<int32_t>(static_cast<long long>(total) * i / threads);
        const int32_t end = static_cast<int32_t>(static_cast<long long>(total) * (i + 1) / threads);
        workers.emplace_back(findVectorThread, tree.get(), p, d, tFrom, first, end, out, step,
                             dimension, &found, &lock);
    }
    for (std::thread& worker : workers)
        worker.join();
    if (vector && found && set)
        vector->insert(vector->end(), set->begin(), set->end());
    return found;
}

void BMMesh::findK(const double p[3], const double d[3], double* tMin, double* tMax) const
{
    *tMin = 1e60;
    *tMax = -1e60;
    const double planes[6][2] = {{0, boxMax[0]}, {0, boxMin[0]}, {1, boxMax[1]},
                                 {1, boxMin[1]}, {2, boxMax[2]}, {2, boxMin[2]}};
    for (const auto& plane : planes) {
        const int axis = static_cast<int>(plane[0]);
        const double t = (plane[1] - p[axis]) / d[axis];
        if (!std::isfinite(t))
            continue;
        *tMin = std::min(*tMin, t);
        *tMax = std::max(*tMax, t);
    }
}

void BMMesh::crossXYZ(int axis, const double p[3], const std::vector<int32_t>& candidates,
                      std::vector<double>& list, std::set<int32_t>* set) const
{
    list.clear();
    double a[3] = {p[0], p[1], p[2]};
    double b[3] = {p[0], p[1], p[2]};
    a[axis] = boxMin[axis] - epsilon;
    b[axis] = boxMax[axis] + 0.317 * epsilon;
    for (int32_t i : candidates) {
        double q[3];
        if (triangles[i].cross(a, b, q, kEdgeTolerance)) {
            list.push_back(q[axis]);
            if (set)
                set->insert(i);
        }
    }
    std::sort(list.begin(), list.end());
}

void BMMesh::crossX(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const
{
    list.clear();
    std::vector<int32_t> candidates;
    findVectorX(p, nullptr, &candidates);
    crossXYZ(0, p, candidates, list, set);
}

void BMMesh::crossY(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const
{
    list.clear();
    std::vector<int32_t> candidates;
    findVectorY(p, nullptr, &candidates);
    crossXYZ(1, p, candidates, list, set);
}

void BMMesh::crossZ(const double p[3], std::vector<double>& list, std::set<int32_t>* set) const
{
    list.clear();
    std::vector<int32_t> candidates;
    findVectorZ(p, nullptr, &candidates);
    crossXYZ(2, p, candidates, list, set);
}

bool BMMesh::pointNotAlreadyExist(double x, double y, double z, const std::vector<double>& points)
{
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        if (std::fabs(points[i] - x) < 0.001 && std::fabs(points[i + 1] - y) < 0.001 &&
            std::fabs(points[i + 2] - z) < 0.001)
            return false;
    return true;
}

void BMMesh::crossV(const double p[3], const double d[3], std::vector<double>& distances,
                    std::vector<double>& points, double tFrom, double tTo, int32_t n) const
{
    distances.clear();
    points.clear();
    std::set<int32_t> set;
    std::vector<int32_t> candidates;
    findVector(p, d, tFrom, tTo, &set, &candidates, n);
    const double a[3] = {p[0] + tFrom * d[0], p[1] + tFrom * d[1], p[2] + tFrom * d[2]};
    const double b[3] = {p[0] + tTo * d[0], p[1] + tTo * d[1], p[2] + tTo * d[2]};
    for (int32_t i : candidates) {
        double q[3];
        if (!triangles[i].cross(a, b, q, kEdgeTolerance))
            continue;
        if (pointNotAlreadyExist(q[0], q[1], q[2], points)) {
            distances.push_back(distanceAlongRay(p, d, q));
            points.insert(points.end(), q, q + 3);
        }
    }
}

void BMMesh::crossV(const double p[3], const double d[3], std::vector<double>& distances) const
{
    distances.clear();
    if (triangles.empty())
        return;
    const double diagonal[3] = {boxMax[0] - boxMin[0], boxMax[1] - boxMin[1],
                                boxMax[2] - boxMin[2]};
    const double length = 2.0 * norm3(diagonal);
    double e0[3];
    double e1[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = p[k] + length * d[k];
        e0[k] = p[k] - length * d[k];
    }
    // Where the long segment enters and leaves the box.
    double faces[2][3];
    int count = 0;
    const double* bounds[2] = {boxMin, boxMax};
    for (int side = 0; side < 2 && count < 2; ++side) {
        for (int axis = 0; axis < 3 && count < 2; ++axis) {
            const double plane = bounds[side][axis];
            const double s0 = e0[axis] - plane;
            const double s1 = e1[axis] - plane;
            if (!((s0 < 0.0 && s1 > 0.0) || (s0 > 0.0 && s1 < 0.0)))
                continue;
            const double t = s0 / (s0 - s1);
            double x[3];
            for (int k = 0; k < 3; ++k)
                x[k] = e0[k] + t * (e1[k] - e0[k]);
            x[axis] = plane;
            bool inside = true;
            for (int k = 0; k < 3; ++k)
                if (k != axis && !(x[k] > boxMin[k] && x[k] < boxMax[k]))
                    inside = false;
            if (!inside)
                continue;
            for (int k = 0; k < 3; ++k)
                faces[count][k] = x[k];
            ++count;
        }
    }
    if (count < 2)
        return;
    double low[3];
    double high[3];
    for (int k = 0; k < 3; ++k) {
        low[k] = std::min(faces[0][k], faces[1][k]);
        high[k] = std::max(faces[0][k], faces[1][k]);
        if (high[k] - low[k] < 0.1) {
            low[k] -= 0.1;
            high[k] += 0.1;
        }
    }
    std::vector<int32_t> candidates;
    findBox(low, high, nullptr, &candidates);
    for (int32_t i : candidates) {
        double q[3];
        if (triangles[i].cross(faces[0], faces[1], q, kEdgeTolerance))
            distances.push_back(distanceAlongRay(p, d, q));
    }
    std::sort(distances.begin(), distances.end());
}

void BMMesh::crossRandom(const double p[3], std::vector<double>& distances, int32_t) const
{
    double d[3];
    for (double& c : d)
        c = kel::crt::rand() / 32767.0;
    const double length = norm3(d);
    if (length != 0.0)
        for (double& c : d)
            c /= length;
    crossV(p, d, distances);
}

void BMMesh::clearCross(std::vector<double>& list, double tolerance)
{
    if (list.size() < 2)
        return;
    std::vector<double> kept{list.front()};
    for (size_t i = 1; i < list.size(); ++i)
        if (std::fabs(list[i] - list[i - 1]) > tolerance)
            kept.push_back(list[i]);
    if (kept.size() != list.size())
        list.swap(kept);
}
