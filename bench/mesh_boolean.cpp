// Booleans of two overlapping closed spheres from 4,000 to 1,000,000 triangles in, with
// CGAL's corefinement union of the same meshes as the outside reference.
#include "mesh/BMBoolean.h"
#include "mesh/BMMesh.h"

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/orient_polygon_soup.h>
#include <CGAL/Polygon_mesh_processing/polygon_soup_to_polygon_mesh.h>
#include <CGAL/Polygon_mesh_processing/repair_polygon_soup.h>
#include <CGAL/Surface_mesh.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <ctime>
#include <map>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A latitude-longitude sphere of 2 * slices * (stacks - 1) triangles, outward normals.
BMMesh sphere(double cx, double cy, double cz, double r, int slices, int stacks)
{
    BMMesh mesh(0.1);
    auto point = [&](int stack, int slice, double out[3]) {
        const double theta = M_PI * stack / stacks;
        const double phi = 2.0 * M_PI * slice / slices;
        out[0] = cx + r * std::sin(theta) * std::cos(phi);
        out[1] = cy + r * std::sin(theta) * std::sin(phi);
        out[2] = cz + r * std::cos(theta);
    };
    for (int s = 0; s < stacks; ++s) {
        for (int l = 0; l < slices; ++l) {
            double a[3], b[3], c[3], d[3];
            point(s, l, a);
            point(s + 1, l, b);
            point(s + 1, l + 1, c);
            point(s, l + 1, d);
            BMTriangle t;
            if (s > 0) {
                t.setPoints(a, b, d);
                mesh.addTriangle(t);
            }
            if (s < stacks - 1) {
                t.setPoints(d, b, c);
                mesh.addTriangle(t);
            }
        }
    }
    return mesh;
}

// The two spheres of about `total` triangles together.
std::array<BMMesh, 2> spheres(int64_t total)
{
    const int stacks = static_cast<int>(std::lround(std::sqrt(static_cast<double>(total) / 8.0))) + 1;
    const int slices = 2 * (stacks - 1);
    return {sphere(0.0, 0.0, 0.0, 10.0, slices, stacks), sphere(7.0, 1.3, 0.7, 10.0, slices, stacks)};
}

double processSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Directed edges of a result that are not matched by exactly one reverse edge, with
// corners compared exactly (the booleans weld their results' corners).
int64_t unmatchedEdges(const BMMesh& mesh)
{
    using Corner = std::array<double, 3>;
    std::map<std::pair<Corner, Corner>, int> directed;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        const double* c = t.data();
        for (int k = 0; k < 3; ++k) {
            const int j = (k + 1) % 3;
            ++directed[{{c[3 * k], c[3 * k + 1], c[3 * k + 2]}, {c[3 * j], c[3 * j + 1], c[3 * j + 2]}}];
        }
    }
    int64_t unmatched = 0;
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge.second, edge.first});
        if (count != 1 || reverse == directed.end() || reverse->second != 1) {
            ++unmatched;
        }
    }
    return unmatched;
}

enum Operation { Union = 0, Intersection = 1, Subtraction = 2 };

// Arguments: triangles in, operation, threads (0: all cores).
void BM_SphereBoolean(benchmark::State& state)
{
    const auto meshes = spheres(state.range(0));
    const auto op = static_cast<Operation>(state.range(1));
    const int32_t threads = state.range(2) == 0 ? static_cast<int32_t>(std::thread::hardware_concurrency())
                                                : static_cast<int32_t>(state.range(2));
    double cpu = 0.0;
    for (auto _ : state) {
        const double start = processSeconds();
        BMBoolean boolean;
        boolean.setThreadCount(threads);
        boolean.setSources(meshes[0], meshes[1]);
        BMMesh result(0.1);
        if (op == Union) {
            boolean.makeUnion(&result, 0.001);
        } else if (op == Intersection) {
            boolean.makeIntersect(&result, 0.001);
        } else {
            boolean.makeSubstract(&result, 0.001);
        }
        cpu += processSeconds() - start;
        benchmark::DoNotOptimize(result.size());
        // The closure check is not part of the timed run.
        state.PauseTiming();
        state.counters["triangles_out"] = result.size();
        const int64_t unmatched = unmatchedEdges(result);
        state.counters["unmatched_edges"] = static_cast<double>(unmatched);
        state.counters["closed"] = unmatched == 0 ? 1 : 0;
        state.ResumeTiming();
    }
    state.counters["triangles_in"] = meshes[0].size() + meshes[1].size();
    state.counters["threads"] = threads;
    state.counters["process_cpu_s"] = cpu / static_cast<double>(state.iterations());
}

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Surface = CGAL::Surface_mesh<Kernel::Point_3>;

Surface toSurface(const BMMesh& mesh)
{
    std::vector<Kernel::Point_3> points;
    std::vector<std::array<size_t, 3>> faces;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        const double* c = t.data();
        std::array<size_t, 3> face{};
        // Corners snapped to a grid of 1e-9 so that the soup's repair joins the poles.
        auto snap = [](double x) { return std::round(x * 1e9) / 1e9; };
        for (int k = 0; k < 3; ++k) {
            face[static_cast<size_t>(k)] = points.size();
            points.emplace_back(snap(c[3 * k]), snap(c[3 * k + 1]), snap(c[3 * k + 2]));
        }
        faces.push_back(face);
    }
    namespace PMP = CGAL::Polygon_mesh_processing;
    PMP::repair_polygon_soup(points, faces);
    PMP::orient_polygon_soup(points, faces);
    Surface out;
    PMP::polygon_soup_to_polygon_mesh(points, faces, out);
    return out;
}

void BM_SphereUnionCgal(benchmark::State& state)
{
    const auto meshes = spheres(state.range(0));
    double cpu = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        Surface a = toSurface(meshes[0]);
        Surface b = toSurface(meshes[1]);
        state.ResumeTiming();
        const double start = processSeconds();
        Surface result;
        const bool valid = CGAL::Polygon_mesh_processing::corefine_and_compute_union(a, b, result);
        cpu += processSeconds() - start;
        state.counters["valid"] = valid ? 1 : 0;
        state.counters["triangles_out"] = static_cast<double>(result.number_of_faces());
    }
    state.counters["triangles_in"] = meshes[0].size() + meshes[1].size();
    state.counters["process_cpu_s"] = cpu / static_cast<double>(state.iterations());
}

void sizes(benchmark::internal::Benchmark* b, bool operations)
{
    for (const int64_t n : {4000, 16000, 64000, 100000, 256000, 1000000}) {
        if (operations) {
            for (int op = 0; op < 3; ++op) {
                b->Args({n, op, 1});
            }
            b->Args({n, Union, 0});
        } else {
            b->Args({n});
        }
    }
}

BENCHMARK(BM_SphereBoolean)
    ->Apply([](benchmark::internal::Benchmark* b) { sizes(b, true); })
    ->ArgNames({"in", "op", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_SphereUnionCgal)
    ->Apply([](benchmark::internal::Benchmark* b) { sizes(b, false); })
    ->ArgNames({"in"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
