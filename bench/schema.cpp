// Row evaluation of a schema with calculated fields over the assay grades.
#include "AssayData.h"

#include "objects/KelSchema.h"

#include <benchmark/benchmark.h>

namespace {

constexpr long kRows = 1'000'000;

KelSchema assaySchema(const std::string& suffix)
{
    KelSchema s;
    s.addField("Cu_pct" + suffix, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("Mo_pct" + suffix, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("Au_ppm" + suffix, 0.0, true, true, false, "", -1.0, 2, 6, false, 1.0);
    s.addField("CuEq" + suffix, 0.0, true, true, true, "Cu_pct" + suffix + " + Au_ppm" + suffix + " * 0.6",
               -1.0, 2, 6, false, 1.0);
    s.addField("MoEq" + suffix, 0.0, true, true, true, "Mo_pct" + suffix + " * 3", -1.0, 2, 6, false, 1.0);
    s.addField("Value" + suffix, 0.0, true, true, true, "max(CuEq" + suffix + ", MoEq" + suffix + ") * 50 - 10",
               -1.0, 2, 6, false, 1.0);
    return s;
}

// One schema: the shared parser keeps its compiled formulas from row to row.
void RowsOfOneSchema(benchmark::State& state)
{
    const auto& grades = kel::bench::assayGrades();
    KelSchema schema = assaySchema("");
    std::vector<double> row(3);
    for (auto _ : state) {
        double sum = 0;
        for (long i = 0; i < kRows; ++i) {
            const kel::bench::Grades& g = grades[static_cast<size_t>(i) % grades.size()];
            row.assign(g.begin(), g.end());
            sum += schema.compute(row, nullptr, nullptr, nullptr)[5];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Two schemas by turns: every call finds other names and starts from an empty parser.
void RowsOfTwoSchemasByTurns(benchmark::State& state)
{
    const auto& grades = kel::bench::assayGrades();
    KelSchema schemas[2] = {assaySchema(""), assaySchema("_b")};
    std::vector<double> row(3);
    for (auto _ : state) {
        double sum = 0;
        for (long i = 0; i < kRows; ++i) {
            const kel::bench::Grades& g = grades[static_cast<size_t>(i) % grades.size()];
            row.assign(g.begin(), g.end());
            sum += schemas[i % 2].compute(row, nullptr, nullptr, nullptr)[5];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(RowsOfOneSchema)->Unit(benchmark::kMillisecond);
BENCHMARK(RowsOfTwoSchemasByTurns)->Unit(benchmark::kMillisecond);
