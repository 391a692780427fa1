#include "mesh/MeshSlicer.h"

#include "SlicerTestSolids.h"
#include "geometry/GeometryEuclidean.h"
#include "geometry/GeometryShapes.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace {

using slicersolids::Corner;

double outlineArea(const KelPolygon& polygon)
{
    std::unique_ptr<double[]> xy(polygon.getVertex());
    return std::fabs(GeometryShapes::polygon_area_2d(polygon.size(), xy.get()));
}

MeshSlicer slicerOf(const std::vector<slicersolids::Face>& faces)
{
    MeshSlicer slicer;
    slicer.setMesh(slicersolids::toMesh(faces));
    return slicer;
}

TEST(MeshSlicer, BoxCutThroughItsMiddleGivesOneClosedChainOfEightSegments)
{
    MeshSlicer slicer = slicerOf(slicersolids::boxFaces({0, 0, 0}, {10, 10, 10}));
    MeshSlicer::Polygons out;
    EXPECT_FALSE(slicer.makeAslice(0.0, 90.0, 0.0, 0.0, 5.0, &out));
    ASSERT_EQ(out.size(), 1u);
    const KelPolygon& outline = *out[0];
    ASSERT_EQ(outline.size(), 9);
    double first[3], last[3];
    outline.getControlPoint(0, first);
    outline.getControlPoint(8, last);
    EXPECT_LE(std::hypot(first[0] - last[0], first[1] - last[1], first[2] - last[2]), 0.001);
    for (int32_t i = 0; i < outline.size(); ++i) {
        double p[3];
        outline.getControlPoint(i, p);
        EXPECT_NEAR(p[2], 5.00153879, 1e-9);
    }
    EXPECT_NEAR(outlineArea(outline), 100.0, 1e-6);
}

TEST(MeshSlicer, PlaneMissingTheMeshAndEmptyMeshGiveNoOutline)
{
    MeshSlicer box = slicerOf(slicersolids::boxFaces({0, 0, 0}, {10, 10, 10}));
    MeshSlicer empty;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (MeshSlicer* slicer : {&box, &empty}) {
        for (double z : {100.0, -50.0, nan}) {
            MeshSlicer::Polygons out;
            out.push_back(std::make_shared<KelPolygon>()); // emptied first
            EXPECT_TRUE(slicer->makeAslice(0.0, 90.0, 0.0, 0.0, z, &out));
            EXPECT_TRUE(out.empty());
        }
    }
    double spread = -1.0;
    EXPECT_EQ(empty.computeVolumeRel(100, 1, &spread), 0.0);
    EXPECT_EQ(spread, 0.0);
    EXPECT_EQ(box.computeVolumeRel(0, 1, &spread), 0.0);
    EXPECT_EQ(box.computeVolumeAbs(1.0, 4, &spread), 0.0);
    EXPECT_EQ(box.computeVolumeAbs(nan, 1, &spread), 0.0);
    EXPECT_EQ(spread, 0.0);
    std::vector<MeshSlicer::Polygons> slices;
    box.sliceAllOrtho(0.0, 1, 0.0, 10.0, &slices);
    box.sliceAllOrtho(nan, 1, 0.0, 10.0, &slices);
    EXPECT_TRUE(slices.empty());
}

TEST(MeshSlicer, OpenChainsAreLinkedOnlyAcrossGapsBelowOne)
{
    // Upright triangles in the plane y = 0, each cut by z = 0 into a segment of length
    // 0.5 along x, placed one after the other with the given gap. Each linked segment adds
    // its far end to the chain.
    auto strip = [](int count, double gap) {
        std::vector<slicersolids::Face> faces;
        for (int i = 0; i < count; ++i) {
            const double x = i * (1.0 + gap - 0.5);
            faces.push_back({Corner{x, 0, -1}, Corner{x + 1, 0, -1}, Corner{x + 0.5, 0, 1}});
        }
        return faces;
    };
    struct Case {
        int count;
        double gap;
        bool result;
        std::size_t outlines;
        int32_t points;
    };
    const Case cases[] = {
        {2, 0.0, false, 1, 3}, // ends meet: linked in the first pass
        {2, 0.5, false, 1, 3}, // linked in the second pass, the tolerance the gap
        {3, 0.9, false, 1, 4},
        {3, 1.1, false, 0, 0}, // straight chains are never closed on their own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        MeshSlicer slicer = slicerOf(strip(c.count, c.gap));
        MeshSlicer::Polygons out;
        EXPECT_EQ(slicer.makeAslice(0.0, 90.0, 0.0, 0.0, 0.0, &out), c.result);
        ASSERT_EQ(out.size(), c.outlines);
        if (c.outlines == 1) {
            EXPECT_EQ(out[0]->size(), c.points);
            double first[3], last[3];
            out[0]->getControlPoint(0, first);
            out[0]->getControlPoint(out[0]->size() - 1, last);
            const double along = c.count * 0.5 + (c.count - 1) * c.gap;
            EXPECT_NEAR(std::fabs(last[0] - first[0]), along, 1e-3);
        }
    }
}

TEST(MeshSlicer, OrthoSectionsReadInTheSectionFrame)
{
    MeshSlicer slicer = slicerOf(slicersolids::boxFaces({0, 0, 0}, {10, 20, 30}));
    struct Case {
        int32_t type;
        double position;
        double lo[2], hi[2]; // bounds of the first two coordinates
        double third;        // the cut axis, shifted by the plane offset
        double area;
    };
    const Case cases[] = {
        {1, 15.0, {0, 0}, {10, 20}, 15.00153879, 200.0},
        {2, 5.0, {0, 0}, {10, 30}, 5.00185725, 300.0},
        {3, 4.0, {0, 0}, {20, 30}, 4.00138376, 600.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        MeshSlicer::Polygons out;
        EXPECT_TRUE(slicer.sliceOrtho(1.0, c.position, c.type, &out));
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0]->isClosed());
        for (int32_t i = 0; i < out[0]->size(); ++i) {
            double p[3];
            out[0]->getControlPoint(i, p);
            for (int k = 0; k < 2; ++k) {
                EXPECT_GE(p[k], c.lo[k] - 1e-9);
                EXPECT_LE(p[k], c.hi[k] + 1e-9);
            }
            EXPECT_NEAR(p[2], c.third, 1e-9);
        }
        EXPECT_NEAR(outlineArea(*out[0]), c.area, 1e-6);
    }
    MeshSlicer::Polygons none;
    EXPECT_TRUE(slicer.sliceOrtho(1.0, 5.0, 7, &none));
    EXPECT_TRUE(none.empty());
}

TEST(MeshSlicer, SphereSlicesHaveTheCircleArea)
{
    const auto sphere = slicersolids::octaSphere(20.0, 79);
    ASSERT_GT(sphere.size(), 49000u);
    MeshSlicer slicer = slicerOf(sphere);
    for (double z = -15.0; z <= 15.0; z += 2.5) {
        SCOPED_TRACE(z);
        MeshSlicer::Polygons out;
        slicer.sliceOrtho(1.0, z, 1, &out);
        ASSERT_EQ(out.size(), 1u);
        const double expected = std::numbers::pi * (400.0 - z * z);
        EXPECT_NEAR(outlineArea(*out[0]), expected, 0.005 * expected);
    }
    // The same cuts as a series along the normal, each slice handed back.
    std::vector<MeshSlicer::Polygons> series;
    EXPECT_TRUE(slicer.sliceAll(10.0, 0.0, 0.0, -25.0, 0.0, 90.0, 40.0, &series));
    ASSERT_EQ(series.size(), 4u);
    for (std::size_t k = 0; k < series.size(); ++k) {
        const double z = -15.0 + 10.0 * static_cast<double>(k);
        ASSERT_EQ(series[k].size(), 1u) << z;
        EXPECT_TRUE(series[k][0]->isClosed());
        const double expected = std::numbers::pi * (400.0 - z * z);
        EXPECT_NEAR(outlineArea(*series[k][0]), expected, 0.005 * expected) << z;
    }
}

TEST(MeshSlicer, OutlinesRunThroughEveryCutSegmentOnce)
{
    // Planes through a fine sphere pass close to many corners, where several short
    // segments meet within the linking tolerance; the outline must still be one loop
    // whose length is the sum of the cut segments.
    const auto sphere = slicersolids::octaSphere(20.0, 79);
    const BMMesh mesh = slicersolids::toMesh(sphere);
    MeshSlicer slicer;
    slicer.setMesh(mesh);
    for (int k = 0; k < 100; ++k) {
        const double z = -19.8 + 0.396 * k;
        SCOPED_TRACE(z);
        double segments = 0.0;
        for (const auto& f : sphere) {
            double t[9], p[9];
            for (int c = 0; c < 3; ++c)
                std::copy(f[c].begin(), f[c].end(), t + 3 * c);
            int count = 0;
            GeometryEuclidean::plane_imp_triangle_int_3d(0, 0, 1, -(z + 0.00153879), t, &count, p);
            if (count == 2)
                segments += std::hypot(p[0] - p[3], p[1] - p[4], p[2] - p[5]);
        }
        MeshSlicer::Polygons out;
        slicer.sliceOrtho(1.0, z, 1, &out);
        ASSERT_EQ(out.size(), 1u);
        double length = 0.0;
        double previous[3];
        for (int32_t i = 0; i < out[0]->size(); ++i) {
            double p[3];
            out[0]->getControlPoint(i, p);
            if (i > 0)
                length += std::hypot(p[0] - previous[0], p[1] - previous[1], p[2] - previous[2]);
            std::copy(p, p + 3, previous);
        }
        EXPECT_NEAR(length, segments, 1e-6 * segments);
    }
}

TEST(MeshSlicer, SliceVolumeMatchesTheDivergenceVolume)
{
    using slicersolids::boxFaces;
    auto cavity = boxFaces({0, 0, 0}, {10, 10, 10});
    for (const auto& f : boxFaces({3, 3, 3}, {7, 7, 7}, true))
        cavity.push_back(f);
    struct Case {
        const char* name;
        std::vector<slicersolids::Face> faces;
    };
    const Case cases[] = {
        {"sphere", slicersolids::octaSphere(20.0, 79)},
        {"cube with cavity", cavity},
    };
    for (const Case& c : cases) {
        const double expected = slicersolids::signedVolume(c.faces);
        MeshSlicer slicer = slicerOf(c.faces);
        for (int32_t type : {1, 2, 3}) {
            SCOPED_TRACE(std::string(c.name) + " type " + std::to_string(type));
            double spread = -1.0;
            const double volume = slicer.computeVolumeRel(500, type, &spread);
            EXPECT_NEAR(volume, expected, 0.01 * expected);
            EXPECT_GT(spread, 0.0);
        }
    }
    EXPECT_NEAR(slicersolids::signedVolume(cavity), 1000.0 - 64.0, 1e-9);
}

} // namespace
