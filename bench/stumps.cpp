// Boosted decision stumps on generated data: 200,000 samples of 20 variables, 200 rounds.
#include "ml/StumpBoosting.h"

#include "GeneratedLearningSet.h"

#include <benchmark/benchmark.h>

namespace {

void BM_StumpLearn200x20(benchmark::State& state)
{
    StumpBoosting l;
    fillGeneratedLearningSet(l);
    for (auto _ : state) {
        l.setLearningPreference('a', 200, 1, 1, 999);
        benchmark::DoNotOptimize(l.learn());
    }
}
BENCHMARK(BM_StumpLearn200x20)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
