// A binary STL of one million triangles converted to OBJ and back, and written and read as
// binary STL, TRI binary and ASE, with the peak resident memory of each read.
#include "converter/Ivcon.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("bench_converter_" + std::to_string(::getpid()));

// A bent grid of 500 x 1000 squares, two triangles each.
std::string millionTriangleStl()
{
    std::filesystem::create_directories(kFolder);
    const std::string file = (kFolder / "grid.stlb").string();
    if (std::filesystem::exists(file))
        return file;
    FILE* out = std::fopen(file.c_str(), "wb");
    const char header[80] = {};
    std::fwrite(header, 1, 80, out);
    const int32_t count = 500 * 1000 * 2;
    std::fwrite(&count, 4, 1, out);
    const auto z = [](int i, int j) { return static_cast<float>(0.001 * i * i - 0.0005 * j * j); };
    for (int i = 0; i < 500; ++i) {
        for (int j = 0; j < 1000; ++j) {
            const float a[3] = {float(i), float(j), z(i, j)};
            const float b[3] = {float(i + 1), float(j), z(i + 1, j)};
            const float c[3] = {float(i + 1), float(j + 1), z(i + 1, j + 1)};
            const float d[3] = {float(i), float(j + 1), z(i, j + 1)};
            const float* triangles[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& t : triangles) {
                const float normal[3] = {0, 0, 1};
                std::fwrite(normal, 4, 3, out);
                for (const float* p : t)
                    std::fwrite(p, 4, 3, out);
                const uint16_t attribute = 0;
                std::fwrite(&attribute, 2, 1, out);
            }
        }
    }
    std::fclose(out);
    return file;
}

void resetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double peakMemoryMiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// The converter reports on standard output; keep it out of the benchmark's table.
class QuietStdout {
public:
    QuietStdout() : m_saved(::dup(STDOUT_FILENO))
    {
        std::fflush(stdout);
        FILE* null = std::fopen("/dev/null", "w");
        ::dup2(::fileno(null), STDOUT_FILENO);
        std::fclose(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        ::dup2(m_saved, STDOUT_FILENO);
        ::close(m_saved);
    }

private:
    int m_saved;
};

void convertStep(benchmark::State& state, const std::string& from, const std::string& to)
{
    double peak = 0.0;
    for (auto _ : state) {
        resetPeakMemory();
        {
            QuietStdout quiet;
            Ivcon ivcon;
            if (!ivcon.convert(from, to))
                state.SkipWithError("conversion failed");
        }
        peak = peakMemoryMiB();
    }
    state.counters["peak_MiB"] = peak;
    state.counters["triangles"] = 1000000;
}

void BM_StlbToObj(benchmark::State& state)
{
    convertStep(state, millionTriangleStl(), (kFolder / "grid.obj").string());
}

void BM_ObjToStlb(benchmark::State& state)
{
    const std::string obj = (kFolder / "grid.obj").string();
    if (!std::filesystem::exists(obj)) {
        QuietStdout quiet;
        Ivcon().convert(millionTriangleStl(), obj);
    }
    convertStep(state, obj, (kFolder / "back.stlb").string());
    if (std::filesystem::file_size(kFolder / "back.stlb") != 84u + 50u * 1000000)
        state.SkipWithError("the binary STL written back has the wrong size");
}

// The grid written and read again in one format; binary STL is the reference the other
// formats are measured against.
Ivcon& loadedGrid()
{
    static Ivcon* grid = [] {
        auto* ivcon = new Ivcon;
        QuietStdout quiet;
        ivcon->loadFrom(millionTriangleStl());
        return ivcon;
    }();
    return *grid;
}

void writeStep(benchmark::State& state, const char* extension)
{
    Ivcon& grid = loadedGrid();
    const std::string file = (kFolder / (std::string("written.") + extension)).string();
    for (auto _ : state) {
        QuietStdout quiet;
        if (!grid.saveTo(file))
            state.SkipWithError("write failed");
    }
    state.counters["MiB"] = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
}

void readStep(benchmark::State& state, const char* extension)
{
    const std::string file = (kFolder / (std::string("written.") + extension)).string();
    if (!std::filesystem::exists(file)) {
        QuietStdout quiet;
        loadedGrid().saveTo(file);
    }
    double peak = 0.0;
    int faces = 0;
    for (auto _ : state) {
        resetPeakMemory();
        {
            QuietStdout quiet;
            Ivcon ivcon;
            if (!ivcon.loadFrom(file))
                state.SkipWithError("read failed");
            faces = ivcon.getFace_Num();
        }
        peak = peakMemoryMiB();
    }
    if (faces != 1000000)
        state.SkipWithError("the file read back has the wrong face count");
    state.counters["peak_MiB"] = peak;
}

void BM_WriteStlb(benchmark::State& state) { writeStep(state, "stlb"); }
void BM_ReadStlb(benchmark::State& state) { readStep(state, "stlb"); }
void BM_WriteTrib(benchmark::State& state) { writeStep(state, "trib"); }
void BM_ReadTrib(benchmark::State& state) { readStep(state, "trib"); }
void BM_WriteAse(benchmark::State& state) { writeStep(state, "ase"); }
void BM_ReadAse(benchmark::State& state) { readStep(state, "ase"); }

} // namespace

BENCHMARK(BM_WriteStlb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadStlb)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteTrib)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadTrib)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteAse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StlbToObj)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ObjToStlb)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(kFolder);
    return 0;
}
