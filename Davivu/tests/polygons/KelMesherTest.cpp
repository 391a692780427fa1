#include "polygons/KelMesher.h"

#include "mesh/BMMesh.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

std::unique_ptr<KelPolygon> squareSection(double z)
{
    auto p = std::make_unique<KelPolygon>();
    p->addControlPoint(0, 0, z);
    p->addControlPoint(10, 0, z);
    p->addControlPoint(10, 10, z);
    p->addControlPoint(0, 10, z);
    p->close();
    return p;
}

struct Meshed {
    std::vector<KelMesher::PointTuple> points;
    std::vector<KelMesher::TriangleTuple> triangles;
};

Meshed meshSquares(bool link, bool smoothing)
{
    KelMesher mesher;
    for (double z : {0.0, 10.0}) {
        auto p = squareSection(z);
        std::vector<int32_t> none;
        EXPECT_TRUE(mesher.add3Dpolygon(*p, *p, none, static_cast<uint32_t>(z) + 1));
    }
    if (link) {
        for (int32_t v = 0; v < 4; ++v) {
            EXPECT_TRUE(mesher.link(0, v, 1, v));
        }
        mesher.clean();
    }
    mesher.setSmoothing(smoothing, 30.0, 5.0, false, true);
    Meshed out;
    out.points.emplace_back(1, 2, 3, 4); // replaced, not appended to
    mesher.mesh(&out.points, &out.triangles);
    return out;
}

TEST(KelMesher, LinkedOutlinesMeshIntoAClosedSolid)
{
    for (bool smoothing : {false, true}) {
        const Meshed m = meshSquares(true, smoothing);
        ASSERT_FALSE(m.triangles.empty());
        std::map<std::pair<int32_t, int32_t>, int> edges;
        BMMesh mesh(0.1);
        for (const auto& [a, b, c] : m.triangles) {
            const int32_t corner[3] = {a, b, c};
            double p[3][3];
            for (int k = 0; k < 3; ++k) {
                const int32_t from = corner[k];
                const int32_t to = corner[(k + 1) % 3];
                ++edges[{std::min(from, to), std::max(from, to)}];
                const auto& point = m.points[static_cast<size_t>(corner[k])];
                p[k][0] = std::get<0>(point);
                p[k][1] = std::get<1>(point);
                p[k][2] = std::get<2>(point);
            }
            BMTriangle t;
            t.setPoints(p[0], p[1], p[2]);
            mesh.addTriangle(t);
        }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 2) << "edge " << edge.first << "-" << edge.second;
        }
        EXPECT_TRUE(mesh.isInsideVector(5.0, 5.0, 5.0, 0.001));
        EXPECT_FALSE(mesh.isInsideVector(5.0, 5.0, 15.0, 0.001));
    }
}

TEST(KelMesher, UnlinkedOutlinesGetOnlyTheLastCap)
{
    const Meshed m = meshSquares(false, false);
    ASSERT_EQ(m.triangles.size(), 2u);
    for (const auto& [a, b, c] : m.triangles) {
        for (int32_t corner : {a, b, c}) {
            EXPECT_EQ(std::get<2>(m.points[static_cast<size_t>(corner)]), 10.0);
        }
    }
}

TEST(KelMesher, RepeatedTrianglesAndPointsAreStoredOnce)
{
    const Meshed m = meshSquares(true, false);
    std::set<std::tuple<double, double, double>> points;
    for (const auto& p : m.points) {
        EXPECT_TRUE(points.insert({std::get<0>(p), std::get<1>(p), std::get<2>(p)}).second);
    }
    std::set<std::set<int32_t>> triangles;
    for (const auto& [a, b, c] : m.triangles) {
        EXPECT_TRUE(triangles.insert({a, b, c}).second);
    }
    // Linked vertices face each other one segment to one: no point is added.
    EXPECT_EQ(m.points.size(), 8u);
    EXPECT_EQ(m.triangles.size(), 4u * 2u + 2u * 2u);
}

} // namespace
