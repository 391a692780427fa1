// The implicit model's expansion over the copper_creek granodiorite, beside the prism
// tests of every candidate the final cells propose, run against the final mesh.
#include "CopperCreekCells.h"

#include "intervals/Interval.h"
#include "intervals/IntervalsIndex.h"
#include "intervals/TruncatedPrism.h"
#include "mesh/BMMesh.h"

#include <benchmark/benchmark.h>

namespace {

const kel::test::CopperCreekInput& input()
{
    static const kel::test::CopperCreekInput loaded = kel::test::loadCopperCreek("gd");
    return loaded;
}

// The model fed with the holes and intervals and holding its seed cell.
KelImplicitCell seedModel(KelImplicitModel& model)
{
    kel::test::feedModel(model, input());
    // AH-2's lower granodiorite: the upper one ends beside an empty stretch of HN-12.
    KelImplicitCell seed = model.createCell(kel::test::findInterval(input(), "AH-2", 211.9122));
    model.addCell(&seed);
    return seed;
}

void expandModel(KelImplicitModel& model)
{
    KelImplicitCell seed = seedModel(model);
    std::vector<KelImplicitCell> added;
    model.expand(seed, &added, "gd");
}

void BM_Expansion(benchmark::State& state)
{
    size_t cells = 0;
    input(); // the CSV files are read once, outside the timing
    for (auto _ : state) {
        state.PauseTiming();
        KelImplicitModel model;
        KelImplicitCell seed = seedModel(model);
        std::vector<KelImplicitCell> added;
        state.ResumeTiming();
        model.expand(seed, &added, "gd");
        cells = model.sizeCells();
    }
    state.counters["cells"] = static_cast<double>(cells);
}

// Every candidate of every final cell, joined and tested as a prism against the final mesh.
void BM_CandidatePrismTests(benchmark::State& state)
{
    KelImplicitModel model;
    expandModel(model);
    std::vector<KelImplicitCell> cells;
    model.getCells(&cells);
    std::vector<std::pair<KelImplicitCell, KelImplicitInterval>> candidates;
    for (const KelImplicitCell& cell : cells) {
        std::vector<KelImplicitInterval> found;
        cell.findCloser(model.getMaxSearchRadius(), &found, nullptr, nullptr);
        for (const auto& interval : found)
            candidates.emplace_back(cell, interval);
    }
    BMMesh mesh = model.getMesh();
    IntervalsIndex& holes = model.getHoleSegmentsIndex();
    size_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        for (const auto& [cell, interval] : candidates) {
            KelImplicitCell joined(&model);
            if (!cell.createCell(interval, &joined))
                continue;
            TruncatedPrism prism;
            prism.setFromIntervals(joined.getInterval(0).toInterval(), joined.getInterval(1).toInterval(),
                                   joined.getInterval(2).toInterval());
            double value = 0.0;
            passed += prism.test(mesh, holes, &value, true) ? 1 : 0;
        }
    }
    state.counters["cells"] = static_cast<double>(cells.size());
    state.counters["candidates"] = static_cast<double>(candidates.size());
    state.counters["passed"] = static_cast<double>(passed);
}

BENCHMARK(BM_Expansion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CandidatePrismTests)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
