// The mesh splitter on the iso-surface at 0 of the bauxite block model (120 x 120 x 26
// cubic blocks of 10, x fastest), built with the marching-cubes mesher. The parts are
// checked against the connected components of triangles sharing a corner point,
// computed by python3 with meshio from an STL copy of the surface. Reports the time,
// the triangle and part counts and whether the part sizes agree.
#include "mesh/BMMesh.h"
#include "mesh/BMTriangle.h"
#include "mesh/MarchingModel.h"
#include "mesh/MeshSplitter.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kSplitNx = 120, kSplitNy = 120, kSplitNz = 26;

BMMesh bauxiteSurface()
{
    std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
    std::vector<double> v;
    double x;
    while (in >> x)
        v.push_back(x);
    MarchingModel model(0, 0, false);
    for (int32_t k = 0; k < kSplitNz; ++k)
        for (int32_t j = 0; j < kSplitNy; ++j)
            for (int32_t i = 0; i < kSplitNx; ++i) {
                const size_t at = static_cast<size_t>(i + kSplitNx * (j + kSplitNy * k));
                if (at < v.size())
                    model.addBlock(i, j, k, 10.0 * i, 10.0 * j, 10.0 * k, v[at]);
            }
    BMMesh mesh(0.1);
    model.makeMesh(0.0, true, &mesh);
    return mesh;
}

void writeStl(const BMMesh& mesh, const std::string& path)
{
    std::ofstream out(path);
    out.precision(17);
    out << "solid surface\n";
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double p[9];
        t.getPoints(p);
        out << "facet normal 0 0 0\nouter loop\n";
        for (int c = 0; c < 3; ++c)
            out << "vertex " << p[3 * c] << ' ' << p[3 * c + 1] << ' ' << p[3 * c + 2] << '\n';
        out << "endloop\nendfacet\n";
    }
    out << "endsolid surface\n";
}

// Sorted component sizes (in triangles) by python3 + meshio; empty when python fails.
std::vector<long> referenceParts(const std::string& stl)
{
    const std::string script =
        "import sys, meshio, numpy as np\n"
        "m = meshio.read(sys.argv[1])\n"
        "tri = m.cells_dict['triangle']\n"
        "_, ids = np.unique(np.round(m.points, 6), axis=0, return_inverse=True)\n"
        "tri = ids.reshape(-1)[tri]\n"
        "parent = list(range(ids.max() + 1))\n"
        "def find(a):\n"
        "    while parent[a] != a:\n"
        "        parent[a] = parent[parent[a]]\n"
        "        a = parent[a]\n"
        "    return a\n"
        "for a, b, c in tri.tolist():\n"
        "    ra, rb, rc = find(a), find(b), find(c)\n"
        "    parent[rb] = ra\n"
        "    parent[find(rc)] = ra\n"
        "roots = [find(t[0]) for t in tri.tolist()]\n"
        "sizes = {}\n"
        "for r in roots:\n"
        "    sizes[r] = sizes.get(r, 0) + 1\n"
        "print(' '.join(str(s) for s in sorted(sizes.values())))\n";
    const std::string pyPath = "/tmp/kel_split_ref_" + std::to_string(getpid()) + ".py";
    std::ofstream(pyPath) << script;
    std::vector<long> sizes;
    if (FILE* pipe = popen(("/usr/bin/python3 " + pyPath + " " + stl).c_str(), "r")) {
        std::string text;
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
        std::istringstream in(text);
        long s;
        while (in >> s)
            sizes.push_back(s);
    }
    std::remove(pyPath.c_str());
    return sizes;
}

void BM_SplitBauxiteSurface(benchmark::State& state)
{
    const BMMesh surface = bauxiteSurface();
    std::vector<long> ours;
    for (auto _ : state) {
        MeshSplitter splitter;
        splitter.setMesh(surface);
        const auto start = std::chrono::steady_clock::now();
        const auto parts = splitter.split();
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ours.clear();
        for (const auto& part : parts)
            ours.push_back(part->size());
    }
    std::sort(ours.begin(), ours.end());
    const std::string stl = "/tmp/kel_split_" + std::to_string(getpid()) + ".stl";
    writeStl(surface, stl);
    const std::vector<long> reference = referenceParts(stl);
    std::remove(stl.c_str());
    state.counters["triangles"] = surface.size();
    state.counters["parts"] = static_cast<double>(ours.size());
    state.counters["reference_parts"] = static_cast<double>(reference.size());
    state.counters["sizes_agree"] = ours == reference ? 1 : 0;
}

} // namespace

BENCHMARK(BM_SplitBauxiteSurface)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
