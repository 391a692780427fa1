// One million records of ten columns read record by record from a delimited file,
// in file order and with selected columns; a plain getline-and-split loop over the
// same file runs beside them as a reference.
#include "AssayData.h"

#include "readers/CsvFileReader.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

constexpr long kRows = 1'000'000;

// hole, from, to, Cu, Mo, Ag, Au, x, y, z; blank grades stay blank. Written once.
const std::string& csvFile()
{
    static const std::string path = [] {
        const auto& grades = kel::bench::assayGrades();
        const std::string file = (std::filesystem::temp_directory_path()
                                  / ("bench_csvread_" + std::to_string(::getpid()) + ".csv")).string();
        std::FILE* out = std::fopen(file.c_str(), "wb");
        std::fputs("hole_ID,depth_from,depth_to,Cu_pct,Mo_pct,Ag_ppm,Au_ppm,x,y,z\r\n", out);
        auto grade = [out](double g) {
            if (g >= 0)
                std::fprintf(out, ",%.4g", g);
            else
                std::fputs(",", out);
        };
        for (long i = 0; i < kRows; ++i) {
            const auto& g = grades[static_cast<size_t>(i) % grades.size()];
            const double from = (i % 300) * 1.5;
            std::fprintf(out, "DDH-%04ld,%.2f,%.2f", i / 300, from, from + 1.5);
            grade(g[0]);
            grade(g[1]);
            grade(g[0] * 3.1);
            grade(g[2]);
            std::fprintf(out, ",%.2f,%.2f,%.2f\r\n", 550000 + i * 0.01, 3623000 - i * 0.02,
                         1350 - from);
        }
        std::fclose(out);
        std::atexit([] { std::remove(csvFile().c_str()); });
        return file;
    }();
    return path;
}

void CsvFileOrderOneMillionRows(benchmark::State& state)
{
    const std::string& path = csvFile();
    for (auto _ : state) {
        CsvFileReader reader(path, ',');
        reader.readLine();  // header
        long rows = 0;
        double sum = 0;
        while (reader.readLine()) {
            benchmark::DoNotOptimize(reader.getString());
            for (int c = 1; c < 10; ++c)
                sum += reader.getDouble(-1.0);
            ++rows;
        }
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

void CsvSelectedColumnsOneMillionRows(benchmark::State& state)
{
    const std::string& path = csvFile();
    const std::string names[] = {"Au_ppm", "hole_ID", "z", "y", "x", "Cu_pct",
                                 "Mo_pct", "Ag_ppm", "depth_to", "depth_from"};
    for (auto _ : state) {
        CsvFileReader reader(path, ',', names, 10, true);
        long rows = 0;
        double sum = 0;
        while (reader.readLine()) {
            sum += reader.getDouble(-1.0);
            benchmark::DoNotOptimize(reader.getString());
            for (int c = 2; c < 10; ++c)
                sum += reader.getDouble(-1.0);
            ++rows;
        }
        if (rows != kRows || reader.inError())
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

// Reference: std::getline, split at commas, strtod.
void PlainGetlineSplitOneMillionRows(benchmark::State& state)
{
    const std::string& path = csvFile();
    for (auto _ : state) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        std::getline(in, line);
        long rows = 0;
        double sum = 0;
        while (std::getline(in, line)) {
            size_t start = line.find(',') + 1;
            for (int c = 1; c < 10; ++c) {
                size_t end = line.find(',', start);
                if (end == std::string::npos)
                    end = line.size();
                sum += end > start ? std::strtod(line.c_str() + start, nullptr) : -1.0;
                start = end + 1;
            }
            ++rows;
        }
        benchmark::DoNotOptimize(sum);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(kRows) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}

BENCHMARK(CsvFileOrderOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CsvSelectedColumnsOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainGetlineSplitOneMillionRows)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
