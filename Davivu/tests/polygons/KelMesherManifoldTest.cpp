#include "polygons/KelMesher.h"

#include "mesh/BMMesh.h"
#include "mesh/Manifold.h"
#include "mesh/MeshSlicer.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

namespace {

struct ManifoldMeshed {
    std::vector<KelMesher::PointTuple> points;
    std::vector<KelMesher::TriangleTuple> triangles;
};

// Circles of radius 10, 10 apart in z, of the given vertex counts, neighbours linked by
// four tags at a quarter turn from each other.
ManifoldMeshed meshCircles(const std::vector<int32_t>& counts, bool manifold)
{
    KelMesher mesher;
    for (std::size_t s = 0; s < counts.size(); ++s) {
        KelPolygon circle;
        for (int32_t v = 0; v < counts[s]; ++v) {
            const double a = 2.0 * std::numbers::pi * v / counts[s];
            circle.addControlPoint(10.0 * std::cos(a), 10.0 * std::sin(a), 10.0 * s);
        }
        circle.close();
        std::vector<int32_t> none;
        EXPECT_TRUE(mesher.add3Dpolygon(circle, circle, none, static_cast<uint32_t>(s) + 1));
    }
    for (std::size_t s = 0; s + 1 < counts.size(); ++s) {
        for (int32_t q = 0; q < 4; ++q) {
            EXPECT_TRUE(mesher.link(static_cast<int32_t>(s), q * counts[s] / 4,
                                    static_cast<int32_t>(s) + 1, q * counts[s + 1] / 4));
        }
    }
    mesher.clean();
    mesher.setSmoothing(true, 30.0, 5.0, manifold, true);
    ManifoldMeshed out;
    mesher.mesh(&out.points, &out.triangles);
    return out;
}

bool closedManifold(const ManifoldMeshed& m)
{
    Manifold check;
    for (const auto& [x, y, z, tag] : m.points)
        check.addPoint(x, y, z);
    for (const auto& [a, b, c] : m.triangles)
        check.addFace(a, b, c, true);
    return m.triangles.size() > 0 && check.isManifold();
}

double sliceVolume(const ManifoldMeshed& m)
{
    BMMesh mesh(0.1);
    for (const auto& [a, b, c] : m.triangles) {
        double p[3][3];
        int k = 0;
        for (int32_t corner : {a, b, c}) {
            const auto& t = m.points[static_cast<std::size_t>(corner)];
            p[k][0] = std::get<0>(t);
            p[k][1] = std::get<1>(t);
            p[k][2] = std::get<2>(t);
            ++k;
        }
        BMTriangle t;
        t.setPoints(p[0], p[1], p[2]);
        mesh.addTriangle(t);
    }
    MeshSlicer slicer;
    slicer.setMesh(mesh);
    double spread = 0.0;
    return slicer.computeVolumeRel(500, 1, &spread);
}

TEST(KelMesherManifold, SectionsMeshIntoAClosedSolidWithoutTJunctions)
{
    const std::vector<std::vector<int32_t>> cases = {
        {24, 48, 32}, {24, 36, 48, 28}, {48, 24, 40, 32, 44}};
    for (const auto& counts : cases) {
        SCOPED_TRACE(counts.size());
        const ManifoldMeshed m = meshCircles(counts, true);
        EXPECT_TRUE(closedManifold(m));
        const double cylinder = std::numbers::pi * 100.0 * 10.0 * double(counts.size() - 1);
        EXPECT_NEAR(sliceVolume(m), cylinder, 0.02 * cylinder);
        // Meshing every pair on its own leaves the T-junctions this meshing removes.
        EXPECT_FALSE(closedManifold(meshCircles(counts, false)));
    }
}

TEST(KelMesherManifold, TwoSectionsMeshOnePairAndCapTheUpdatedRings)
{
    const ManifoldMeshed manifold = meshCircles({24, 40}, true);
    const ManifoldMeshed simple = meshCircles({24, 40}, false);
    EXPECT_EQ(manifold.points, simple.points);
    // The walls are the same meshing; only the caps differ.
    auto walls = [](const ManifoldMeshed& m) {
        std::multiset<std::set<int32_t>> out;
        for (const auto& [p, q, r] : m.triangles) {
            std::set<double> heights;
            for (int32_t c : {p, q, r})
                heights.insert(std::get<2>(m.points[static_cast<std::size_t>(c)]));
            if (heights.size() > 1)
                out.insert({p, q, r});
        }
        return out;
    };
    EXPECT_FALSE(walls(manifold).empty());
    EXPECT_EQ(walls(manifold), walls(simple));
    // The caps include the points the wall meshing put on the outlines.
    EXPECT_TRUE(closedManifold(manifold));
    EXPECT_FALSE(closedManifold(simple));
}

TEST(KelMesherManifold, NewPointChainsFollowTheSplitEdges)
{
    struct Probe : KelMesher {
        using KelMesher::addNewPoints;
        using KelMesher::findNewPoints;
        using KelMesher::findNewSegments;
        using KelMesher::Ring;
        using KelMesher::Segments;
    };
    // Ring 0-1-2-3; edge 1-2 split by 10 and 11 (walked backwards), edge 3-0 by 12, and a
    // dangling new point 13 hanging off 2.
    const Probe::Ring ring = {{0, 10}, {1, -1}, {2, 20}, {3, -1}};
    const Probe::Segments refined = {{0, 1}, {2, 11}, {11, 10}, {10, 1}, {3, 12}, {12, 0}, {2, 13}};
    const std::set<int32_t> added = Probe::findNewPoints(ring, refined);
    EXPECT_EQ(added, (std::set<int32_t>{10, 11, 12, 13}));
    const auto chains = Probe::findNewSegments(added, refined);
    const std::vector<std::vector<int32_t>> expected = {{0, 12, 3}, {1, 10, 11, 2}, {2, 13, -1}};
    EXPECT_EQ(chains, expected);
    const Probe::Ring updated = Probe::addNewPoints(ring, chains);
    const Probe::Ring wanted = {{0, 10}, {1, -1}, {10, -1}, {11, -1}, {2, 20}, {3, -1}, {12, -1}};
    EXPECT_EQ(updated, wanted);
}

} // namespace
