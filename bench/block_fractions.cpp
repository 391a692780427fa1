// Block fractions of a closed mesh of about 100 000 triangles (a sphere of radius 24)
// on a grid of 100 x 100 x 50 unit blocks, needles every quarter block along the
// three directions, on one thread and on every hardware thread.
#include "mesh/BMCross.h"
#include "mesh/BMMesh.h"
#include "objects/KelBlocksGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <numbers>
#include <thread>

namespace {

constexpr int kRings = 224;
constexpr int kSectors = 224;
constexpr double kRadius = 24.0;
const double kCentre[3] = {50.13, 49.91, 25.07};

BMMesh& sphere()
{
    static BMMesh mesh = [] {
        BMMesh m(0.1);
        auto at = [](int i, int j, double p[3]) {
            const double theta = std::numbers::pi * i / kRings;
            const double phi = 2.0 * std::numbers::pi * (j % kSectors) / kSectors;
            p[0] = kCentre[0] + kRadius * std::sin(theta) * std::cos(phi);
            p[1] = kCentre[1] + kRadius * std::sin(theta) * std::sin(phi);
            p[2] = kCentre[2] + kRadius * std::cos(theta);
            if (i == 0 || i == kRings) {
                p[0] = kCentre[0];
                p[1] = kCentre[1];
            }
        };
        for (int i = 0; i < kRings; ++i) {
            for (int j = 0; j < kSectors; ++j) {
                double a[3], b[3], d[3], e[3];
                at(i, j, a);
                at(i + 1, j, b);
                at(i + 1, j + 1, d);
                at(i, j + 1, e);
                BMTriangle t;
                if (i != 0) {
                    t.setPoints(a, b, e);
                    m.addTriangle(t);
                }
                if (i != kRings - 1) {
                    t.setPoints(b, d, e);
                    m.addTriangle(t);
                }
            }
        }
        return m;
    }();
    return mesh;
}

void BM_BlockFractions(benchmark::State& state)
{
    BMMesh& mesh = sphere();
    KelBlocksGrid grid;
    grid.setGridA(1, 1, 1, 0.5, 0.5, 0.5, 1, 1, 1, 100, 100, 50);
    const auto threads = static_cast<int32_t>(state.range(0));
    double volume = 0.0;
    size_t blocks = 0;
    for (auto _ : state) {
        BMCross cross;
        cross.setCrossPrecisions(0.25, 0.25, 0.25);
        cross.setThreadCount(threads);
        cross.run(mesh, grid);
        std::map<BMBlockKey, double> fractions;
        cross.getBlocks(&fractions);
        volume = 0.0;
        for (const auto& entry : fractions)
            volume += entry.second;
        blocks = fractions.size();
        benchmark::DoNotOptimize(volume);
    }
    state.counters["triangles"] = mesh.size();
    state.counters["threads"] = threads;
    state.counters["blocks"] = static_cast<double>(blocks);
    state.counters["volume"] = volume;
    state.counters["sphere"] = 4.0 / 3.0 * std::numbers::pi * kRadius * kRadius * kRadius;
}

void threadCounts(benchmark::internal::Benchmark* b)
{
    b->Arg(1);
    const unsigned hardware = std::thread::hardware_concurrency();
    if (hardware > 1)
        b->Arg(static_cast<int64_t>(hardware));
}

} // namespace

BENCHMARK(BM_BlockFractions)->Apply(threadCounts)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
