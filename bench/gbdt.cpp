// Gradient-boosted trees on generated data: 200,000 samples of 20 variables, 100 trees of
// 31 leaves, 255 bins, on all hardware threads.
#include "ml/LGBM.h"

#include "GeneratedLearningSet.h"

#include <benchmark/benchmark.h>

namespace {

void BM_GbdtLearn200x20(benchmark::State& state)
{
    LGBM l;
    fillGeneratedLearningSet(l);
    for (auto _ : state)
        benchmark::DoNotOptimize(l.learn());
}
BENCHMARK(BM_GbdtLearn200x20)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
