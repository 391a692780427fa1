// The pit solve on the bauxite block model (120 x 120 x 26, cubic blocks, 45 degree
// slopes) and, in the same run, Boost.Graph's Boykov-Kolmogorov maximum flow on the
// precedence graph of the whole slope pattern (every block, every offset) and on the
// graph the solve builds. All must find the same maximum flow, and Boost's minimum cut
// the same pit as the solve. Times: wall (manual time) and process CPU (cpu_s).
#include "maxflow/DinicBlockingFlow.h"
#include "pit/OpenPit.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/boykov_kolmogorov_max_flow.hpp>

#include <chrono>
#include <ctime>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kNx = 120, kNy = 120, kNz = 26;

// Collects the arcs that the pit solve adds, to give the same graph to every solver.
class ArcRecorder : public MaxFlow {
public:
    struct Arc {
        int32_t from, to;
        long long capacity;
    };
    std::vector<Arc> arcs;
    int32_t vertices = 0;

    void getNeighbors(int32_t, std::vector<Neighbors>* out) override { out->clear(); }
    int32_t getNbVertices() override { return vertices; }
    void addEdge(int32_t from, int32_t to, long long capacity) override
    {
        vertices = std::max({vertices, from + 1, to + 1});
        arcs.push_back({from, to, capacity});
    }
    long long getMaxFlow(int32_t, int32_t) override { return 0; }
    void resize(int32_t n) override { vertices = std::max(vertices, n + 1); }
};

std::vector<double> loadValues()
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
    std::vector<double> values;
    values.reserve(static_cast<size_t>(kNx) * kNy * kNz);
    double v;
    while (in >> v)
        values.push_back(v);
    return values;
}

void fillPit(OpenPit& pit, const std::vector<double>& values)
{
    pit.setMatrix(kNx, kNy, kNz, 10.0, 10.0, 10.0);
    auto* cone = new OpenPit::SimpleCone();
    cone->setSlope(45.0);
    pit.addCone(cone, -1);
    for (int32_t k = 0; k < kNz; ++k)
        for (int32_t j = 0; j < kNy; ++j)
            for (int32_t i = 0; i < kNx; ++i)
                pit.addBlock(i, j, k, i + kNx * (j + kNy * k), values[i + kNx * (j + kNy * k)], 0,
                             0, 0, 0, 0, 0, 0, false);
}

// Peak resident memory since the last reset, in MiB.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double statusMiB(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0.0;
}

// Peak resident memory since the last reset, less what was resident at the reset.
struct PeakMeter {
    double base = 0.0;
    PeakMeter()
    {
        resetPeak();
        base = statusMiB("VmRSS:");
    }
    double used() const { return statusMiB("VmHWM:") - base; }
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Gives the bench the pattern offsets of a block.
class PatternPit : public OpenPit {
public:
    using OpenPit::translatePattern;
};

const std::vector<double>& values()
{
    static const std::vector<double> v = loadValues();
    return v;
}

struct Shared {
    ArcRecorder graph; // every block, every offset of the pattern
    ArcRecorder solveGraph; // what the solve builds
    int32_t blocks = 0;
    std::vector<int32_t> pit; // the blocks the solve mines
    long long pitFlow = -1;
    double pitSeconds = 0.0;
    long long dinicFlow = -1;
    double dinicSeconds = 0.0;
};

Shared& shared()
{
    static Shared s = [] {
        Shared x;
        PatternPit pit;
        fillPit(pit, values());
        x.blocks = pit.size();
        pit.solve(&x.solveGraph, nullptr, nullptr, nullptr, nullptr, nullptr);
        // The network of every block and offset: capacities scaled as the solve does.
        double largest = 0;
        for (double v : values())
            largest = std::max(largest, std::fabs(v));
        const double scale = std::pow(10.0, 10.0 - std::ceil(std::log10(largest)));
        const int32_t n = x.blocks;
        x.graph.resize(n + 2);
        for (int32_t b = 1; b <= n; ++b) {
            int32_t i, j, k;
            double profit = 0;
            pit.getBlock(b, &i, &j, &k, nullptr, &profit);
            if (profit > 0)
                x.graph.addEdge(b, n + 1, static_cast<long long>(std::floor(profit * scale + 0.5)));
            else
                x.graph.addEdge(0, b, -static_cast<long long>(std::ceil(profit * scale - 0.5)));
            std::set<OpenPit::Block> above;
            pit.translatePattern(0, i, j, k, &above);
            for (const OpenPit::Block& o : above) {
                const int32_t upper = pit.getBlockIndex(o.i, o.j, o.k);
                if (upper > 0 && upper != b)
                    x.graph.addEdge(upper, b, MaxFlow::INF);
            }
        }
        return x;
    }();
    return s;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The whole pit solve as the application runs it: pit model, arcs, flow, cut.
void BM_PitSolveDinic(benchmark::State& state)
{
    Shared& s = shared();
    for (auto _ : state) {
        const PeakMeter meter;
        const double cpu0 = cpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        OpenPit pit;
        fillPit(pit, values());
        const auto filled = std::chrono::steady_clock::now();
        DinicBlockingFlow solver;
        std::vector<int32_t> sinkSide;
        long long maxFlow = 0, cutFlow = 0;
        const int32_t code = pit.solve(&solver, nullptr, nullptr, &sinkSide, &maxFlow, &cutFlow);
        const auto end = std::chrono::steady_clock::now();
        state.counters["fill_s"] = seconds(start, filled);
        const double cpu = cpuSeconds() - cpu0;
        s.pitSeconds = seconds(start, end);
        state.SetIterationTime(s.pitSeconds);
        if (code != 0)
            state.SkipWithError("the pit solve failed");
        const int32_t n = pit.size();
        double value = 0.0;
        long long mined = 0, valued = 0;
        s.pit.clear();
        for (int32_t v : sinkSide) {
            if (v < 1 || v > n)
                continue;
            int32_t i, j, k;
            double profit = 0;
            pit.getBlock(v, &i, &j, &k, nullptr, &profit);
            value += profit;
            ++mined;
            valued += profit != 0 ? 1 : 0;
            s.pit.push_back(v);
        }
        s.pitFlow = maxFlow;
        state.counters["pit_value"] = value;
        state.counters["mined_blocks"] = static_cast<double>(mined);
        state.counters["mined_valued"] = static_cast<double>(valued);
        state.counters["max_flow"] = static_cast<double>(maxFlow);
        state.counters["arcs"] = static_cast<double>(s.solveGraph.arcs.size());
        state.counters["cpu_s"] = cpu;
        state.counters["peak_MiB"] = meter.used();
    }
}

// Our Dinic solver alone on the recorded graph: build (addEdge) and solve (getMaxFlow).
void BM_MaxFlowDinic(benchmark::State& state)
{
    Shared& s = shared();
    for (auto _ : state) {
        const PeakMeter meter;
        const auto t0 = std::chrono::steady_clock::now();
        const double cpu0 = cpuSeconds();
        DinicBlockingFlow solver;
        solver.resize(s.blocks + 2);
        for (const ArcRecorder::Arc& a : s.graph.arcs)
            solver.addEdge(a.from, a.to, a.capacity);
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu1 = cpuSeconds();
        s.dinicFlow = solver.getMaxFlow(0, s.blocks + 1);
        const auto t2 = std::chrono::steady_clock::now();
        state.counters["cpu_s"] = cpuSeconds() - cpu1;
        state.counters["build_cpu_s"] = cpu1 - cpu0;
        s.dinicSeconds = seconds(t1, t2);
        state.SetIterationTime(s.dinicSeconds);
        state.counters["build_s"] = seconds(t0, t1);
        state.counters["max_flow"] = static_cast<double>(s.dinicFlow);
        state.counters["arcs"] = static_cast<double>(s.graph.arcs.size());
        state.counters["peak_MiB"] = meter.used();
    }
}

// Boost.Graph's Boykov-Kolmogorov maximum flow on a recorded graph. On a graph of every
// block, its pit (every block outside the source tree it leaves) must be the solve's.
void boostBK(benchmark::State& state, const ArcRecorder& arcs, bool everyBlock)
{
    using Traits = boost::adjacency_list_traits<boost::vecS, boost::vecS, boost::directedS>;
    using Graph = boost::adjacency_list<
        boost::vecS, boost::vecS, boost::directedS,
        boost::property<boost::vertex_predecessor_t, Traits::edge_descriptor,
                        boost::property<boost::vertex_color_t, boost::default_color_type,
                                        boost::property<boost::vertex_distance_t, long>>>,
        boost::property<boost::edge_capacity_t, long long,
                        boost::property<boost::edge_residual_capacity_t, long long,
                                        boost::property<boost::edge_reverse_t,
                                                        Traits::edge_descriptor>>>>;
    Shared& s = shared();
    for (auto _ : state) {
        const PeakMeter meter;
        const auto t0 = std::chrono::steady_clock::now();
        Graph g(s.blocks + 2);
        auto capacity = boost::get(boost::edge_capacity, g);
        auto reverse = boost::get(boost::edge_reverse, g);
        for (const ArcRecorder::Arc& a : arcs.arcs) {
            auto e = boost::add_edge(a.from, a.to, g).first;
            auto r = boost::add_edge(a.to, a.from, g).first;
            capacity[e] = a.capacity;
            capacity[r] = 0;
            reverse[e] = r;
            reverse[r] = e;
        }
        const auto t1 = std::chrono::steady_clock::now();
        const double cpu1 = cpuSeconds();
        const long long flow = boost::boykov_kolmogorov_max_flow(g, 0, s.blocks + 1);
        const double cpu = cpuSeconds() - cpu1;
        const auto t2 = std::chrono::steady_clock::now();
        const double boostSeconds = seconds(t1, t2);
        state.SetIterationTime(boostSeconds);
        state.counters["build_s"] = seconds(t0, t1);
        state.counters["cpu_s"] = cpu;
        state.counters["max_flow"] = static_cast<double>(flow);
        state.counters["arcs"] = static_cast<double>(arcs.arcs.size());
        state.counters["peak_MiB"] = meter.used();
        if (s.pitFlow >= 0) {
            state.counters["pit_over_boost"] = s.pitSeconds / boostSeconds;
            if (flow != s.pitFlow)
                state.SkipWithError("the pit solve and Boost find different maximum flows");
        }
        // The solve's graph leaves out blocks whose side it settles itself.
        if (s.pitFlow >= 0 && everyBlock) {
            auto color = boost::get(boost::vertex_color, g);
            std::vector<int32_t> pit;
            for (int32_t b = 1; b <= s.blocks; ++b)
                if (boost::get(color, b) != boost::black_color)
                    pit.push_back(b);
            if (pit != s.pit)
                state.SkipWithError("the pit solve and Boost's cut mine different blocks");
        }
        if (s.dinicFlow >= 0) {
            state.counters["dinic_over_boost"] = s.dinicSeconds / boostSeconds;
            if (flow != s.dinicFlow)
                state.SkipWithError("Dinic and Boost find different maximum flows");
        }
    }
}

void BM_MaxFlowBoostBK(benchmark::State& state)
{
    boostBK(state, shared().graph, true);
}

void BM_MaxFlowBoostBKSolveGraph(benchmark::State& state)
{
    boostBK(state, shared().solveGraph, false);
}

BENCHMARK(BM_PitSolveDinic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxFlowDinic)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxFlowBoostBK)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaxFlowBoostBKSolveGraph)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
