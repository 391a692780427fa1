#include "gisdata/KelDrillHoleTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRad = 3.14159265358979323846 / 180;

KelDrillHoleTrace builtTrace(const std::vector<std::vector<double>>& readings, double length, bool oldMethod = false)
{
    KelDrillHoleTrace trace;
    trace.setUseOldMethod(oldMethod);
    trace.setDrillHole("H", length);
    for (const auto& r : readings) {
        KelDrillHoleSurvey s;
        s.setSurvey(r[0], r[1], r[2]);
        trace.add(s);
    }
    trace.interpolate(3.048, false);
    return trace;
}

TEST(KelDrillHoleTraceQueries, PositionInsideACurvedTrace)
{
    KelDrillHoleTrace trace = builtTrace({{0, 0, -90}, {100, 90, 0}}, 100);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(trace.findPosition(50, &x, &y, &z, nullptr, nullptr));
    EXPECT_NEAR(x, 18.388, 0.001);
    EXPECT_NEAR(y, 0.616, 0.001);
    EXPECT_NEAR(z, -45.016, 0.001);
    ASSERT_TRUE(trace.findPosition(0, &x, &y, &z, nullptr, nullptr));
    EXPECT_NEAR(z, -0.000001, 1e-9);
}

TEST(KelDrillHoleTraceQueries, QueriesPastTheEndDoNotGrowTheTrace)
{
    KelDrillHoleTrace trace = builtTrace({{0, 30, -60}}, 100);
    const size_t before = trace.getInterpolated().size();
    for (int round = 0; round < 3; ++round) {
        double x = 0, y = 0, z = 0;
        ASSERT_TRUE(trace.findPosition(110, &x, &y, &z, nullptr, nullptr));
        EXPECT_NEAR(z, -110 * std::sin(60 * kRad), 1e-9);
        EXPECT_NEAR(x, 110 * std::cos(60 * kRad) * std::sin(30 * kRad), 1e-9);
    }
    EXPECT_EQ(trace.getInterpolated().size(), before);
    KelDrillHoleTrace empty;
    EXPECT_FALSE(empty.findPosition(5, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST(KelDrillHoleTraceQueries, NearestDepthOfAPoint)
{
    KelDrillHoleTrace trace = builtTrace({{0, 30, -60}}, 100);
    double x = 0, y = 0, z = 0;
    trace.findPosition(40, &x, &y, &z, nullptr, nullptr);
    EXPECT_NEAR(trace.findPosition(x, y, z, nullptr, nullptr, 0.01), 40, 0.01);
    double az = 7, dp = 7;
    EXPECT_DOUBLE_EQ(trace.findPosition(x, y, z, &az, &dp, 200), 50);
    EXPECT_EQ(az, 7);
}

TEST(KelDrillHoleTraceQueries, ElevationThroughBenches)
{
    for (bool oldMethod : {false, true}) {
        KelDrillHoleTrace trace = builtTrace({{0, 10, -80}, {60, 40, -50}, {120, 60, -45}}, 150, oldMethod);
        trace.createBenchs();
        for (double depth : {12.0, 47.3, 90.0, 133.0}) {
            double x = 0, y = 0, z = 0;
            ASSERT_TRUE(trace.findPosition(depth, &x, &y, &z, nullptr, nullptr));
            double d = 0, bx = 0, by = 0, bz = 0;
            ASSERT_TRUE(trace.findPositionByBench(z, &d, &bx, &by, &bz, nullptr, nullptr)) << depth;
            // The elevation is solved on the radius-of-curvature path whatever the
            // trace's method, so a minimum-curvature trace matches more loosely.
            const double tolerance = oldMethod ? 0.01 : 0.05;
            EXPECT_NEAR(d, depth, tolerance) << depth << " " << oldMethod;
            EXPECT_NEAR(bz, z, 0.01);
            if (oldMethod) {
                EXPECT_NEAR(bx, x, 0.01) << depth;
            }
        }
        EXPECT_FALSE(trace.findPositionByBench(10, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
        EXPECT_FALSE(trace.findPositionByBench(-1000, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    }
}

TEST(KelDrillHoleTraceQueries, DepthByBenchEndsOnDegenerateInput)
{
    // Equal elevations make the linear guess undefined; the search must still end.
    const double g = KelDrillHoleTrace::computeDepthByBench(-10, 0, 80, -1, 10, -0.5);
    EXPECT_TRUE(std::isfinite(g));
    // An elevation that the segment's path never reaches: the secant search has no
    // root to find and must give up.
    const double never = KelDrillHoleTrace::computeDepthByBench(0, 0, 179, 1, 10, 100);
    EXPECT_TRUE(std::isfinite(never));
}

TEST(KelDrillHoleTraceQueries, IterationAndLists)
{
    KelDrillHoleTrace trace = builtTrace({{0, 0, -90}, {10, 0, -80}}, 10);
    KelDrillHoleSurvey p;
    bool flag = true;
    trace.reset();
    ASSERT_TRUE(trace.getCurrent(&p, &flag));
    EXPECT_EQ(p.depth, 0);
    ASSERT_TRUE(trace.getNext(&p, &flag));
    EXPECT_FALSE(trace.getPrevious(&p, &flag));
    ASSERT_TRUE(trace.getNext(&p, &flag));
    EXPECT_TRUE(flag);
    ASSERT_TRUE(trace.getPrevious(&p, &flag));
    EXPECT_EQ(p.depth, 0);
    EXPECT_FALSE(flag);
    ASSERT_TRUE(trace.getLast(&p, &flag));
    EXPECT_EQ(p.depth, 10);
    EXPECT_EQ(trace.getSurveysDepth(10, 5, true).size(), 0u);
    EXPECT_EQ(trace.getSurveysDepth(0, 0, false), (std::vector<double>{0}));
    EXPECT_EQ(trace.getSurveysDepth(3, 7, true).size(), 2u);
}

TEST(KelDrillHoleTraceQueries, ValidityBoxAndExtent)
{
    KelDrillHoleTrace straight = builtTrace({{0, 0, -90}}, 100);
    double rate = 0, depth = -5;
    EXPECT_TRUE(straight.isValid(0.3, &rate, &depth));
    EXPECT_DOUBLE_EQ(rate, 0.3);
    KelDrillHoleTrace bent = builtTrace({{0, 0, -90}, {100, 90, 0}}, 100);
    EXPECT_FALSE(bent.isValid(0.3, &rate, &depth));
    EXPECT_GT(depth, 0);
    // Points at depth 0 and 100 only: a box between them holds none.
    EXPECT_FALSE(straight.traceCrossBox(-1, 1, -1, 1, -60, -40));
    EXPECT_TRUE(straight.traceCrossBox(-1, 1, -1, 1, -101, -99));
    double b[6] = {5, 5, 5, 5, 5, 5};
    KelDrillHoleTrace().addExtend(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    EXPECT_EQ(b[4], 5);
    straight.addExtend(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
    EXPECT_NEAR(b[4], -100, 1e-9);
    EXPECT_EQ(b[5], 5);
}

} // namespace
