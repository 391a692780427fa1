// Flushing 1,000,000 recorded line segments, half of them crossing the clipping area, by the
// DXF and PostScript page writers, beside the same segments clipped and written straight to
// the same format. Reports bytes per second, the peak resident memory of the process and
// how far the flush raised it above the memory held before it (the recorded queue included).
#include "exchange/AutocadUtil.h"
#include "plot/DxfDriver2D.h"
#include "plot/PlotFile.h"
#include "plot/PostScriptDriver2D.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kSegments = 1000000;
constexpr double kAreaMin = 0, kAreaMax = 10;

struct Segment {
    double x1, y1, x2, y2;
};

const std::vector<Segment>& segments()
{
    static const std::vector<Segment> all = [] {
        std::vector<Segment> s;
        s.reserve(kSegments);
        for (int i = 0; i < kSegments; ++i) {
            const double a = (i % 97) * 0.1, b = (i % 89) * 0.11;
            if (i % 2 == 0)
                s.push_back({0.5 + a * 0.9, 0.5 + b * 0.9, 1 + a * 0.8, 0.7 + b * 0.85});
            else
                s.push_back({-3 + a * 0.2, b, 13 - a * 0.2, 9.5 - b});  // crosses the area
        }
        return s;
    }();
    return all;
}

std::string benchPath(const char* name)
{
    return (std::filesystem::temp_directory_path() /
            ("plot_flush_" + std::to_string(getpid()) + "_" + name))
        .string();
}

// Resets the peak resident size, then reads it (kB) from /proc.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double statusMegabytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = field;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stod(line.substr(key.size())) / 1024.0;
    return 0;
}

double peakMegabytes()
{
    return statusMegabytes("VmHWM:");
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS:");
}

void record(KelCanvasAbstract& c)
{
    c.setClippingArea(kAreaMin, kAreaMax, kAreaMin, kAreaMax);
    for (const Segment& s : segments()) {
        c.moveTo(s.x1, s.y1);
        c.lineTo(s.x2, s.y2);
    }
}

template <class Driver>
void flushBench(benchmark::State& state, const char* name)
{
    const std::string path = benchPath(name);
    segments();
    double bytes = 0, peak = 0, growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Driver driver;
            KelCanvasAbstract& c = driver;
            c.open(path);
            record(c);
            resetPeak();
            const double before = residentMegabytes();
            state.ResumeTiming();
            c.close();
            state.PauseTiming();
            peak = std::max(peak, peakMegabytes());
            growth = std::max(growth, peakMegabytes() - before);
        }
        bytes = double(std::filesystem::file_size(path));
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["growth_MB"] = growth;
}

// Liang-Barsky against the clipping area; false when nothing is inside.
bool clipStraight(Segment* s)
{
    double t0 = 0, t1 = 1;
    const double dx = s->x2 - s->x1, dy = s->y2 - s->y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s->x1 - kAreaMin, kAreaMax - s->x1, s->y1 - kAreaMin, kAreaMax - s->y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const Segment in = *s;
    s->x1 = in.x1 + t0 * dx;
    s->y1 = in.y1 + t0 * dy;
    s->x2 = in.x1 + t1 * dx;
    s->y2 = in.y1 + t1 * dy;
    return true;
}

void straightBench(benchmark::State& state, bool dxf)
{
    const std::string path = benchPath(dxf ? "straight.dxf" : "straight.ps");
    segments();
    double bytes = 0, peak = 0, growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeak();
        const double before = residentMegabytes();
        state.ResumeTiming();
        {
            std::ofstream file;
            openPlotFile(file, path);
            LineFeedStream out(file);
            out.setf(std::ios::fixed, std::ios::floatfield);
            if (dxf)
                AutocadUtil::createHeader(out);
            else
                out << "/inch {72 mul} def\n<< /PageSize [10.000000 inch 10.000000 inch] >> "
                       "setpagedevice\n0 setlinecap\n1 setlinejoin\n[ ] 0 setdash\n"
                       "1 setlinewidth\n0 0 0 setrgbcolor\nnewpath\n";
            for (Segment s : segments()) {
                if (!clipStraight(&s))
                    continue;
                if (dxf) {
                    AutocadUtil::startPolyline(out, "LAYER0", "LINE_SOLID", 0, 7, false);
                    AutocadUtil::addVertex(out, "LAYER0", s.x1, s.y1, 0, false);
                    AutocadUtil::addVertex(out, "LAYER0", s.x2, s.y2, 0, false);
                    AutocadUtil::endPolyline(out);
                } else {
                    out << s.x1 << " inch " << s.y1 << " inch moveto\n"
                        << s.x2 << " inch " << s.y2 << " inch lineto\n";
                }
            }
            if (dxf)
                AutocadUtil::createFooter(out);
            else
                out << "stroke\nshowpage\n";
        }
        state.PauseTiming();
        peak = std::max(peak, peakMegabytes());
        growth = std::max(growth, peakMegabytes() - before);
        bytes = double(std::filesystem::file_size(path));
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(int64_t(bytes) * int64_t(state.iterations()));
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_MB"] = peak;
    state.counters["growth_MB"] = growth;
}

void BM_DxfDriver2DFlush(benchmark::State& state)
{
    flushBench<DxfDriver2D>(state, "driver.dxf");
}

void BM_DxfStraight(benchmark::State& state)
{
    straightBench(state, true);
}

void BM_PostScriptDriver2DFlush(benchmark::State& state)
{
    flushBench<PostScriptDriver2D>(state, "driver.ps");
}

void BM_PostScriptStraight(benchmark::State& state)
{
    straightBench(state, false);
}

BENCHMARK(BM_DxfDriver2DFlush)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DxfStraight)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostScriptDriver2DFlush)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PostScriptStraight)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
