// The mesh slicer on closed meshes (the surface around the ore blocks, value above 0, of the
// bauxite block model and a 200,000-triangle sphere), 100 horizontal planes, against
// CGAL's Polygon_mesh_slicer on the same meshes and planes; on the bauxite surface also the slice volume against the
// divergence volume and the manifold repair's effect on the signed volume.
#include "CgalSlicer.h"
#include "SlicerTestSolids.h"
#include "geometry/GeometryEuclidean.h"
#include "mesh/BMMesh.h"
#include "mesh/Manifold.h"
#include "mesh/MarchingModel.h"
#include "mesh/MeshSlicer.h"
#include "polygons/KelPolygon.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr double kPlaneShift = 0.00153879; // the slicer's offset of horizontal planes

std::vector<std::array<double, 9>> soupOf(const BMMesh& mesh)
{
    std::vector<std::array<double, 9>> out;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        std::array<double, 9> c;
        t.getPoints(c.data());
        out.push_back(c);
    }
    return out;
}

// Cubic blocks of 10 m, centres at 5 + 10 i.
const BMMesh& bauxiteSurface()
{
    static const BMMesh mesh = [] {
        std::ifstream in(std::string(KEL_PROJECT_TESTDATA_DIR) + "/pit/bauxitemed.dat");
        MarchingModel model;
        double value = 0.0;
        int32_t n = 0;
        while (in >> value) {
            const int32_t i = n % 120, j = (n / 120) % 120, k = n / (120 * 120);
            model.addBlock(i, j, k, 5.0 + 10.0 * i, 5.0 + 10.0 * j, 5.0 + 10.0 * k, value);
            ++n;
        }
        BMMesh out(0.1);
        // At a cut-off of 0 the missing nodes beyond the model count as kept and the surface
        // stays open at the model's faces; just above 0 it closes around the ore blocks.
        model.makeMesh(0.5, true, &out);
        return out;
    }();
    return mesh;
}

const BMMesh& sphereSurface()
{
    static const BMMesh mesh = slicersolids::toMesh(slicersolids::octaSphere(20.0, 158));
    return mesh;
}

std::vector<double> planesOf(const BMMesh& mesh)
{
    double lo[3], hi[3];
    mesh.getBox(lo, hi);
    const double zmin = lo[2] + 1.0, zmax = hi[2] - 1.0; // the box is widened by 1.0
    std::vector<double> out;
    for (int k = 0; k < 100; ++k)
        out.push_back(zmin + (k + 0.5) * (zmax - zmin) / 100.0);
    return out;
}

double outlineLength(const KelPolygon& polygon)
{
    double length = 0.0;
    double previous[3];
    for (int32_t i = 0; i < polygon.size(); ++i) {
        double p[3];
        polygon.getControlPoint(i, p);
        if (i > 0)
            length += std::hypot(p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]);
        std::copy(p, p + 3, previous);
    }
    return length;
}

double kelLengths(MeshSlicer& slicer, const std::vector<double>& planes)
{
    double total = 0.0;
    for (double z : planes) {
        MeshSlicer::Polygons out;
        slicer.sliceOrtho(1.0, z, 1, &out);
        for (const auto& polygon : out)
            total += outlineLength(*polygon);
    }
    return total;
}

double cgalLengths(const CgalSlicer& slicer, const std::vector<double>& planes)
{
    double total = 0.0;
    for (double z : planes)
        total += slicer.lengthAt(z + kPlaneShift);
    return total;
}

// The cut length summed over the triangles, without any chaining.
double segmentLengths(const BMMesh& mesh, const std::vector<double>& planes)
{
    double total = 0.0;
    for (double z : planes) {
        for (int32_t i = 0; i < mesh.size(); ++i) {
            BMTriangle t;
            mesh.getTriangle(i, t);
            int count = 0;
            double p[9];
            GeometryEuclidean::plane_imp_triangle_int_3d(0, 0, 1, -(z + kPlaneShift), t.data(),
                                                         &count, p);
            if (count == 2)
                total += std::hypot(p[0] - p[3], p[1] - p[4], p[2] - p[5]);
        }
    }
    return total;
}

const BMMesh& surface(int64_t which)
{
    return which == 0 ? bauxiteSurface() : sphereSurface();
}

void BM_KelSlicer(benchmark::State& state)
{
    const BMMesh& mesh = surface(state.range(0));
    MeshSlicer slicer;
    slicer.setMesh(mesh);
    const auto planes = planesOf(mesh);
    double total = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = kelLengths(slicer, planes));
    const double reference = cgalLengths(CgalSlicer(soupOf(mesh)), planes);
    state.counters["triangles"] = mesh.size();
    state.counters["length"] = total;
    const double segments = segmentLengths(mesh, planes);
    state.counters["rel_diff_cgal"] = std::fabs(total - reference) / reference;
    state.counters["rel_diff_segments"] = std::fabs(total - segments) / segments;
    state.counters["cgal_vs_segments"] = std::fabs(reference - segments) / segments;
}

void BM_CgalSlicer(benchmark::State& state)
{
    const BMMesh& mesh = surface(state.range(0));
    const CgalSlicer slicer(soupOf(mesh));
    const auto planes = planesOf(mesh);
    double total = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = cgalLengths(slicer, planes));
    state.counters["length"] = total;
}

void BM_BauxiteSliceVolume(benchmark::State& state)
{
    const BMMesh& mesh = bauxiteSurface();
    MeshSlicer slicer;
    slicer.setMesh(mesh);
    double volume = 0.0, spread = 0.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(volume = slicer.computeVolumeRel(1000, 1, &spread));
    const double divergence = slicersolids::signedVolume([&] {
        std::vector<slicersolids::Face> faces;
        for (const auto& t : soupOf(mesh))
            faces.push_back({slicersolids::Corner{t[0], t[1], t[2]},
                             slicersolids::Corner{t[3], t[4], t[5]},
                             slicersolids::Corner{t[6], t[7], t[8]}});
        return faces;
    }());
    state.counters["slice_volume"] = volume;
    state.counters["divergence_volume"] = divergence;
    state.counters["rel_diff"] = std::fabs(volume - divergence) / std::fabs(divergence);
}

void BM_BauxiteManifoldRun(benchmark::State& state)
{
    const auto soup = soupOf(bauxiteSurface());
    // Welded points, as an envelope holds them.
    std::map<std::array<double, 3>, int32_t> index;
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int32_t, 3>> faces;
    for (const auto& t : soup) {
        std::array<int32_t, 3> f;
        for (int k = 0; k < 3; ++k) {
            const std::array<double, 3> p{t[3 * k], t[3 * k + 1], t[3 * k + 2]};
            auto [it, added] = index.emplace(p, static_cast<int32_t>(points.size()));
            if (added)
                points.push_back(p);
            f[k] = it->second;
        }
        faces.push_back(f);
    }
    auto volumeOf = [](const Manifold& m) {
        std::vector<slicersolids::Face> list;
        for (int32_t i = 0; i < m.sizeFaces(); ++i) {
            int32_t c[3];
            m.getFace(i, &c[0], &c[1], &c[2]);
            slicersolids::Face f;
            for (int k = 0; k < 3; ++k)
                m.getPoint(c[k], &f[k][0], &f[k][1], &f[k][2]);
            list.push_back(f);
        }
        return slicersolids::signedVolume(list);
    };
    double before = 0.0, after = 0.0;
    bool manifoldBefore = false, manifoldAfter = false;
    for (auto _ : state) {
        Manifold m;
        for (const auto& p : points)
            m.addPoint(p[0], p[1], p[2]);
        for (const auto& f : faces)
            m.addFace(f[0], f[1], f[2], true);
        before = volumeOf(m);
        manifoldBefore = m.isManifold();
        m.run(true);
        after = volumeOf(m);
        manifoldAfter = m.isManifold();
    }
    state.counters["faces"] = static_cast<double>(faces.size());
    state.counters["manifold_before"] = manifoldBefore;
    state.counters["manifold_after"] = manifoldAfter;
    state.counters["rel_volume_change"] = std::fabs(after - before) / std::fabs(before);
}

} // namespace

BENCHMARK(BM_KelSlicer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CgalSlicer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BauxiteSliceVolume)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BauxiteManifoldRun)->Unit(benchmark::kMillisecond)->Iterations(1);
