// A compiled formula evaluated over ten million rows of assay grades.
#include "AssayData.h"

#include "sql/LineParser.h"

#include <benchmark/benchmark.h>

namespace {

constexpr long kRows = 10'000'000;

// The per-row work of a computed field: set the row's values, evaluate the formula.
void FormulaOverTenMillionRows(benchmark::State& state)
{
    const auto& grades = kel::bench::assayGrades();
    LineParser parser;
    parser.addVariable("Cu_pct", 0.0, -1.0, false);
    parser.addVariable("Mo_pct", 0.0, -1.0, false);
    parser.addVariable("Au_ppm", 0.0, -1.0, false);
    const std::string formula
        = "if(Cu_pct > 0.3 and val(Au_ppm, 0) >= 0.1, Cu_pct * 2.5 + val(Au_ppm, 0) * 40, "
          "max(Cu_pct, val(Mo_pct, 0) * 10)) + ind(Cu_pct, 3, 1, 2, 0.5, 1, 0.2, 0)";
    std::string error;
    for (auto _ : state) {
        double sum = 0;
        for (long i = 0; i < kRows; ++i) {
            const kel::bench::Grades& g = grades[static_cast<size_t>(i) % grades.size()];
            parser.setValue("Cu_pct", g[0], -1.0);
            parser.setValue("Mo_pct", g[1], -1.0);
            parser.setValue("Au_ppm", g[2], -1.0);
            sum += parser.computeEx(formula, &error, -1.0);
        }
        benchmark::DoNotOptimize(sum);
    }
    if (!error.empty())
        state.SkipWithError(error.c_str());
    state.SetItemsProcessed(state.iterations() * kRows);
}

// The same formula over unchanging values: the walk of the stored tree alone.
void CachedFormulaTenMillionTimes(benchmark::State& state)
{
    LineParser parser;
    parser.addVariable("Cu_pct", 0.8, -1.0, false);
    parser.addVariable("Mo_pct", 0.01, -1.0, false);
    parser.addVariable("Au_ppm", 0.2, -1.0, false);
    const std::string formula
        = "if(Cu_pct > 0.3 and val(Au_ppm, 0) >= 0.1, Cu_pct * 2.5 + val(Au_ppm, 0) * 40, "
          "max(Cu_pct, val(Mo_pct, 0) * 10)) + ind(Cu_pct, 3, 1, 2, 0.5, 1, 0.2, 0)";
    std::string error;
    for (auto _ : state) {
        double sum = 0;
        for (long i = 0; i < kRows; ++i)
            sum += parser.computeEx(formula, &error, -1.0);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(FormulaOverTenMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CachedFormulaTenMillionTimes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
