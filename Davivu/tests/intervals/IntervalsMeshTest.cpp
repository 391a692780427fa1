#include "intervals/IntervalsMesh.h"
#include "intervals/MeshCreator.h"

#include "../mesh/MeshTestTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Hole DH1 from (0, 0, 0) straight down to z = -10, mineralised from z = -4 to z = -6.
IntervalsMesh shortHole()
{
    IntervalsMesh field;
    const double top[3] = {0, 0, 0};
    const double bottom[3] = {0, 0, -10};
    const double from[3] = {0, 0, -4};
    const double to[3] = {0, 0, -6};
    field.addHole(0, top, 10, bottom, "dh1", false);
    field.addInterval(4, from, 6, to, "dh1", false);
    field.setMaxSearchRadius(20);
    field.init();
    return field;
}

struct MiddleCase {
    double z;
    double value;
};

class CompositeMiddles : public ::testing::TestWithParam<MiddleCase> {};

// Composites of 1 along the 10 m segment, the first of length zero at its top, carry
// their middle's distance to the interval's middle (z = -5) less half its length (1).
// On a composite's middle the field is that value negated (positive inside): finite,
// not a division by zero.
TEST_P(CompositeMiddles, FieldOnAMiddleIsTheCompositesValue)
{
    IntervalsMesh field = shortHole();
    const double value = field.function(0, 0, GetParam().z);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Segment, CompositeMiddles,
                         ::testing::Values(MiddleCase{0.0, -4.0}, MiddleCase{-0.5, -3.5},
                                           MiddleCase{-3.5, -0.5}, MiddleCase{-4.5, 0.5},
                                           MiddleCase{-5.5, 0.5}, MiddleCase{-9.5, -3.5}));

} // namespace

TEST(IntervalsMesh, FieldIsPositiveNearTheIntervalAndNegativeAway)
{
    IntervalsMesh field = shortHole();
    // Two composites of distance -0.5 at 0.5: the weighted sum is dominated by them.
    EXPECT_GT(field.function(0, 0, -5), 1000.0);
    EXPECT_LT(field.function(0, 0, -2), -1000.0);
}

TEST(IntervalsMesh, InsideSumFarFromTheCompositesGivesTheNearestDistanceAsOutside)
{
    IntervalsMesh field = shortHole();
    // Nearest composites (distance -0.5) lie sqrt(4.25) away, beyond 3 x 0.5.
    EXPECT_DOUBLE_EQ(field.function(0, 2, -5), -std::sqrt(4.25));
}

TEST(IntervalsMesh, PointsBeyondTheSearchRadiusAreOutside)
{
    IntervalsMesh field = shortHole();
    EXPECT_EQ(field.function(0, 40, -5), -20.0);
}

TEST(IntervalsMesh, BoxIsTheIntervalsBoxGrownBySixty)
{
    const IntervalsMesh field = shortHole();
    double box[6];
    field.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_EQ(box[0], -60);
    EXPECT_EQ(box[1], 60);
    EXPECT_EQ(box[4], -66);
    EXPECT_EQ(box[5], 56);
    EXPECT_EQ(field.getCellSize(), 5.0);
}

TEST(IntervalsMesh, WithoutMineralisedIntervalsThereIsNothingToMesh)
{
    IntervalsMesh field;
    const double top[3] = {0, 0, 0};
    const double bottom[3] = {0, 0, -10};
    field.addHole(0, top, 10, bottom, "dh1", false);
    field.init();
    EXPECT_EQ(field.function(0, 0, -5), -10.0);
    EXPECT_EQ(field.function(0, 0, 0), -10.0);
    double box[6];
    field.getBox(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_GT(box[0], box[1]);
    MeshCreator creator;
    creator.setFunctor(&field, 5);
    creator.run();
    EXPECT_EQ(creator.getMesh().size(), 0);
}

TEST(IntervalsMesh, IntervalsAddedAfterInitCountAfterTheNextInit)
{
    IntervalsMesh field;
    const double top[3] = {0, 0, 0};
    const double bottom[3] = {0, 0, -10};
    field.addHole(0, top, 10, bottom, "dh1", false);
    field.setMaxSearchRadius(20);
    field.init();
    const double from[3] = {0, 0, -4};
    const double to[3] = {0, 0, -6};
    field.addInterval(4, from, 6, to, "dh1", false);
    EXPECT_EQ(field.function(0, 0, -4.5), -20.0);
    field.init();
    EXPECT_DOUBLE_EQ(field.function(0, 0, -4.5), 0.5);
}

TEST(IntervalsMesh, EnvelopeAroundOneVerticalIntervalIsClosedAndFacesOutward)
{
    // One hole from the surface to 100 m in ten straight segments, mineralised from 40 m
    // to 60 m; the settings of the faces-envelope command. The grid's nodes fall on
    // composite middles (every segment's top, for one).
    IntervalsMesh field;
    for (int i = 0; i < 10; ++i) {
        const double from[3] = {0, 0, -10.0 * i};
        const double to[3] = {0, 0, -10.0 * (i + 1)};
        field.addHole(10.0 * i, from, 10.0 * (i + 1), to, "DH1", false);
    }
    const double from[3] = {0, 0, -40};
    const double to[3] = {0, 0, -60};
    field.addInterval(40, from, 60, to, "DH1", false);
    field.setMaxSearchRadius(100);
    field.init();

    MeshCreator creator;
    int32_t value = 0;
    char title[100] = "";
    char message[100] = "";
    creator.setProgressPtr(&value, title, message);
    creator.setFunctor(&field, 5);
    creator.run();
    BMMesh mesh(0.1);
    creator.getMesh(&mesh);
    ASSERT_GT(mesh.size(), 0);
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        for (int k = 0; k < 9; ++k)
            ASSERT_TRUE(std::isfinite(t.data()[k]));
    }
    const meshtest::EdgeReport report = meshtest::edges(mesh, 1e-6);
    EXPECT_EQ(report.badUndirected, 0);
    EXPECT_EQ(report.badDirected, 0);
    // Outward faces enclose a positive volume, and every face turns away from the
    // interval's middle (0, 0, -50), round which the envelope is a convex blob.
    EXPECT_GT(meshtest::volume(mesh), 0.0);
    int inward = 0;
    for (int32_t i = 0; i < mesh.size(); ++i) {
        BMTriangle t;
        mesh.getTriangle(i, t);
        double a[3], b[3], c[3];
        t.getPoints(a, b, c);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        const double out[3] = {(a[0] + b[0] + c[0]) / 3.0, (a[1] + b[1] + c[1]) / 3.0,
                               (a[2] + b[2] + c[2]) / 3.0 + 50.0};
        if (n[0] * out[0] + n[1] * out[1] + n[2] * out[2] < 0.0)
            ++inward;
    }
    EXPECT_EQ(inward, 0);
    for (double z = -41; z >= -59; z -= 2)
        EXPECT_TRUE(mesh.isInsideVector(0.3, 0.2, z, 0.001)) << z;
    EXPECT_FALSE(mesh.isInsideVector(0.3, 0.2, -10, 0.001));
    EXPECT_FALSE(mesh.isInsideVector(0.3, 0.2, -90, 0.001));
    EXPECT_FALSE(mesh.isInsideVector(45, 0.2, -50, 0.001));
    EXPECT_STREQ(message, "Creating Isosurface");
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 1000);
}
