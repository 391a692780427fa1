// Writing and reading a deque of 10000 small records in the three serial modes.
#include "objects/KelDeque.h"
#include "objects/KelLightWeightObject.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class Sample : public KelLightWeightObject {
public:
    KelStream* createInstance() const override { return new Sample(); }
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override
    {
        int32_t size = 0;
        const int32_t start = serializeStart(stream, read, sized, size);
        XmlHeader(stream, "Sample", read);
        inout(stream, x, "x", read);
        inout(stream, y, "y", read);
        inout(stream, z, "z", read);
        inout(stream, code, "code", read);
        inout(stream, label, "label", read);
        XmlFooter(stream, "Sample", read);
        serializeEnd(stream, read, sized, start, size);
    }
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    int32_t code = 0;
    std::string label;
};

void fill(KelDeque& deque)
{
    for (int i = 0; i < 10000; ++i) {
        auto* sample = new Sample();
        sample->x = 1000.0 + i * 0.125;
        sample->y = 2000.0 - i * 0.375;
        sample->z = i / 3.0;
        sample->code = i;
        sample->label = "DH" + std::to_string(i % 97);
        deque.add(sample);
    }
}

void BM_Write(benchmark::State& state)
{
    KelDeque deque(new Sample());
    fill(deque);
    deque.setSerialMode(static_cast<int32_t>(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string stream = deque.getStream();
        bytes = stream.size();
        benchmark::DoNotOptimize(stream.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * deque.size());
}

void BM_Read(benchmark::State& state)
{
    KelDeque source(new Sample());
    fill(source);
    source.setSerialMode(static_cast<int32_t>(state.range(0)));
    const std::string stream = source.getStream();
    KelDeque target(new Sample());
    target.setSerialMode(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        if (!target.setStream(stream))
            state.SkipWithError("stream did not read back");
        benchmark::DoNotOptimize(target.getLast());
    }
    state.SetItemsProcessed(state.iterations() * target.size());
}

} // namespace

BENCHMARK(BM_Write)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
