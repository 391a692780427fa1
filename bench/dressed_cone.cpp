// Dressed cones on the bauxite block model (120 x 120 x 26, cubic blocks, 45 degree
// slopes) on one worker thread and on all of them, beside the maximum-flow solve of the
// same model. The candidates' build time runs from the first to the last memory reading
// of the run (the readings frame the batches). Reports wall times, pit values and peak
// memory; the dressed-cone pit must be worth no more than the flow pit.
#include "kelplat/MemoryStatus.h"
#include "maxflow/DinicBlockingFlow.h"
#include "pit/OpenPit.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kDcNx = 120, kDcNy = 120, kDcNz = 26;
using Clock = std::chrono::steady_clock;

const std::vector<double>& bauxite()
{
    static const std::vector<double> values = [] {
        std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
        std::vector<double> v;
        double x;
        while (in >> x)
            v.push_back(x);
        return v;
    }();
    return values;
}

void fillBauxite(OpenPit& pit)
{
    pit.setMatrix(kDcNx, kDcNy, kDcNz, 10.0, 10.0, 10.0);
    auto* cone = new OpenPit::SimpleCone();
    cone->setSlope(45.0);
    pit.addCone(cone, -1);
    const auto& v = bauxite();
    for (int32_t k = 0; k < kDcNz; ++k)
        for (int32_t j = 0; j < kDcNy; ++j)
            for (int32_t i = 0; i < kDcNx; ++i) {
                const int32_t at = i + kDcNx * (j + kDcNy * k);
                pit.addBlock(i, j, k, at, v[at], 0, 0, 0, 0, 0, 0, 0, false);
            }
}

// The system's figures, with the time of every reading.
class TimedMemory : public kel::MemoryStatusProvider {
public:
    kel::MemoryStatus query() const override
    {
        times.push_back(Clock::now());
        return system.query();
    }
    kel::SystemMemoryStatusProvider system;
    mutable std::vector<Clock::time_point> times;
};

double peakMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double valueOf(const OpenPit& pit, const std::vector<int32_t>& blocks)
{
    double value = 0;
    for (int32_t b : blocks) {
        int32_t i, j, k;
        double p = 0;
        pit.getBlock(b, &i, &j, &k, nullptr, &p);
        value += p;
    }
    return value;
}

double seconds(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

struct Figures {
    double candidates1 = 0, candidatesN = 0, flowValue = 0;
};
Figures figures;

void BM_DressedCone(benchmark::State& state)
{
    const int32_t threads = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        OpenPit pit;
        fillBauxite(pit);
        pit.setDressedConeThreads(threads);
        auto memory = std::make_shared<TimedMemory>();
        kel::setMemoryStatusProvider(memory);
        resetPeakMemory();
        const auto start = Clock::now();
        std::vector<int32_t> blocks;
        const int32_t code = pit.dressedCone(&blocks, false);
        const auto end = Clock::now();
        kel::setMemoryStatusProvider(nullptr);
        state.SetIterationTime(seconds(start, end));
        if (code != 0 || memory->times.size() < 2)
            state.SkipWithError("the dressed-cone run failed");
        const double build = seconds(memory->times.front(), memory->times.back());
        (threads == 1 ? figures.candidates1 : figures.candidatesN) = build;
        state.counters["candidates_s"] = build;
        state.counters["pit_value"] = valueOf(pit, blocks);
        state.counters["pit_blocks"] = static_cast<double>(blocks.size());
        state.counters["peak_MiB"] = peakMiB();
        state.counters["threads"] = threads > 0 ? threads : std::thread::hardware_concurrency();
        if (figures.flowValue > 0 && valueOf(pit, blocks) > figures.flowValue + 1e-6)
            state.SkipWithError("the dressed-cone pit beats the flow pit");
        if (threads != 1 && figures.candidates1 > 0)
            state.counters["candidates_speedup"] = figures.candidates1 / build;
    }
}

void BM_FlowPit(benchmark::State& state)
{
    for (auto _ : state) {
        OpenPit pit;
        fillBauxite(pit);
        resetPeakMemory();
        const auto start = Clock::now();
        DinicBlockingFlow solver;
        std::vector<int32_t> sink;
        const int32_t code = pit.solve(&solver, nullptr, nullptr, &sink, nullptr, nullptr);
        const auto end = Clock::now();
        state.SetIterationTime(seconds(start, end));
        if (code != 0)
            state.SkipWithError("the pit solve failed");
        std::vector<int32_t> mined;
        for (int32_t v : sink)
            if (v >= 1 && v <= pit.size())
                mined.push_back(v);
        figures.flowValue = valueOf(pit, mined);
        state.counters["pit_value"] = figures.flowValue;
        state.counters["peak_MiB"] = peakMiB();
    }
}

} // namespace

BENCHMARK(BM_FlowPit)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_DressedCone)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
