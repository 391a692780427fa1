// Union of two overlapping closed spheres of 50,000 triangles each.
#include "mesh/BMBoolean.h"
#include "mesh/BMMesh.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A latitude-longitude sphere of 2 * slices * (stacks - 1) triangles, outward normals.
BMMesh sphere(double cx, double cy, double cz, double r, int slices, int stacks)
{
    BMMesh mesh(0.1);
    auto point = [&](int stack, int slice, double out[3]) {
        const double theta = M_PI * stack / stacks;
        const double phi = 2.0 * M_PI * slice / slices;
        out[0] = cx + r * std::sin(theta) * std::cos(phi);
        out[1] = cy + r * std::sin(theta) * std::sin(phi);
        out[2] = cz + r * std::cos(theta);
    };
    for (int s = 0; s < stacks; ++s) {
        for (int l = 0; l < slices; ++l) {
            double a[3], b[3], c[3], d[3];
            point(s, l, a);
            point(s + 1, l, b);
            point(s + 1, l + 1, c);
            point(s, l + 1, d);
            BMTriangle t;
            if (s > 0) {
                t.setPoints(a, b, d);
                mesh.addTriangle(t);
            }
            if (s < stacks - 1) {
                t.setPoints(d, b, c);
                mesh.addTriangle(t);
            }
        }
    }
    return mesh;
}

void BM_UnionOfTwoSpheres(benchmark::State& state)
{
    const BMMesh a = sphere(0.0, 0.0, 0.0, 10.0, 250, 101);
    const BMMesh b = sphere(7.0, 1.3, 0.7, 10.0, 250, 101);
    for (auto _ : state) {
        BMBoolean boolean;
        boolean.setSources(a, b);
        BMMesh result(0.1);
        boolean.makeUnion(&result, 0.001);
        benchmark::DoNotOptimize(result.size());
        state.counters["triangles_in"] = a.size() + b.size();
        state.counters["triangles_out"] = result.size();
    }
}

BENCHMARK(BM_UnionOfTwoSpheres)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
