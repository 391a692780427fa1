// The cost of showing progress: a 10,000-step loop on the UI thread that reports
// every step to a progress window (pumped at most every 20 ms) against the same loop
// reporting into the record's own storage with no window.
#include "kelui/ProgressWindow.h"
#include "objects/KelProgress.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

constexpr int kSteps = 10000;

// About 50 microseconds of arithmetic per step.
double stepWork(int step)
{
    double sum = 0.0;
    for (int i = 1; i < 12000; ++i)
        sum += std::sqrt(static_cast<double>(i + step));
    return sum;
}

double runLoop(const KelProgress& progress)
{
    double total = 0.0;
    for (int step = 0; step < kSteps; ++step) {
        total += stepWork(step);
        progress.setProgressValue(step * 1000 / kSteps);
        if (step % 100 == 0)
            progress.setProgressText("block " + std::to_string(step));
        if (progress.getProgressStop())
            break;
    }
    return total;
}

void BM_LoopWithoutWindow(benchmark::State& state)
{
    for (auto _ : state) {
        KelProgress progress;
        benchmark::DoNotOptimize(runLoop(progress));
    }
}

void BM_LoopUnderProgressWindow(benchmark::State& state)
{
    int repaints = 0;
    for (auto _ : state) {
        kel::ui::ProgressWindow window;
        window.open("Estimating");
        KelProgress progress;
        progress.setProgressPtr(window.valueTarget(), window.titleTarget(), window.textTarget(), window.stopTarget());
        benchmark::DoNotOptimize(runLoop(progress));
        repaints += window.repaints();
        window.close();
    }
    state.counters["repaints"] = benchmark::Counter(repaints, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_LoopWithoutWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_LoopUnderProgressWindow)->Unit(benchmark::kMillisecond)->MinTime(3.0);
