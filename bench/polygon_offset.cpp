// The one-distance offset of a star-shaped outline of 2 000 vertices, beside shapely's
// mitred buffer (limit 10) of the same outline timed by Debian's python3 in the same run.
#include "kelplat/ChildProcess.h"
#include "polygons/KelPolygon.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kVertices = 2000;
constexpr double kDistance = 2.0;

std::vector<double> starShaped()
{
    std::vector<double> xy;
    for (int k = 0; k < kVertices; ++k) {
        const double a = 2.0 * std::numbers::pi * k / kVertices;
        const double r = 100.0 * (1.0 + 0.3 * std::sin(7.0 * a)) + (k % 2 == 0 ? 0.0 : 0.5);
        xy.push_back(r * std::cos(a));
        xy.push_back(r * std::sin(a));
    }
    return xy;
}

// Seconds per call of shapely's buffer, the best of a few rounds; -1 when python fails.
double shapelySeconds(const std::vector<double>& xy)
{
    using namespace std::chrono_literals;
    const char* script =
        "import sys, timeit\n"
        "from shapely.geometry import Polygon\n"
        "v = [float(t) for t in sys.argv[2].split()]\n"
        "p = Polygon(list(zip(v[0::2], v[1::2])))\n"
        "d = float(sys.argv[1])\n"
        "run = lambda: p.buffer(d, join_style=2, mitre_limit=10.0)\n"
        "print(min(timeit.repeat(run, number=20, repeat=5)) / 20)\n";
    std::ostringstream coordinates;
    coordinates.precision(17);
    for (double v : xy)
        coordinates << v << ' ';
    kel::ChildProcess python;
    if (!python.start("/usr/bin/python3", {"-c", script, std::to_string(kDistance),
                                           coordinates.str()}))
        return -1.0;
    python.closeInput();
    std::string output;
    while (python.readOutput(output, 120s) == kel::ChildProcess::Read::Data) {
    }
    python.wait(120s);
    if (python.exitCode() != 0)
        return -1.0;
    return std::stod(output);
}

void BM_OperationExpandStar(benchmark::State& state)
{
    const std::vector<double> xy = starShaped();
    KelPolygon outline;
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        outline.addForcedControlPoint(xy[i], xy[i + 1], 0.0);
    outline.close();
    size_t pieces = 0;
    int32_t vertices = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto result = outline.operationEXPAND(kDistance);
        pieces = result.size();
        vertices = result.empty() ? 0 : result.back()->size();
        benchmark::DoNotOptimize(vertices);
    }
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() /
                        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double reference = shapelySeconds(xy);
    state.counters["ours_s"] = ours;
    state.counters["ratio"] = reference > 0.0 ? ours / reference : -1.0;
    state.counters["pieces"] = static_cast<double>(pieces);
    state.counters["vertices_out"] = vertices;
    state.counters["shapely_s"] = reference;
}

} // namespace

BENCHMARK(BM_OperationExpandStar)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
