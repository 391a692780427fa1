#include "gisdata/KelDrillHoleTrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

KelDrillHoleSurvey station(double depth, double azimuth, double dip, double x = 0, double y = 0, double z = 0)
{
    KelDrillHoleSurvey s;
    s.setSurvey(depth, azimuth, dip);
    s.setCoordinates(x, y, z);
    return s;
}

TEST(KelDrillHoleSurvey, AnglesBroughtIntoRangeOnce)
{
    struct Case {
        double azimuth, dip, expectAzimuth, expectDip;
    };
    const std::vector<Case> cases = {
        {360, -60, 0, -60}, {-360, -60, 0, -60}, {800, 361, 440, 1}, {45, 360, 45, 360}, {-999, -999, -999, -999},
        {10, -400, 10, -40},
    };
    for (const auto& c : cases) {
        KelDrillHoleSurvey s;
        s.setSurvey(1, c.azimuth, c.dip);
        double az = 0, dp = 0;
        EXPECT_EQ(s.getSurvey(&az, &dp), 1);
        EXPECT_DOUBLE_EQ(az, c.expectAzimuth) << c.azimuth;
        EXPECT_DOUBLE_EQ(dp, c.expectDip) << c.dip;
    }
}

TEST(KelDrillHoleTrace, StraightCollarRunsToTheLength)
{
    KelDrillHoleTrace trace;
    trace.setDrillHole("H", 100);
    KelDrillHoleSurvey collar = station(0, 45, -60);
    ASSERT_TRUE(trace.add(collar));
    ASSERT_EQ(trace.interpolate(3.048, false), 2);
    const auto& points = trace.getInterpolated();
    const double horizontal = 100 * std::cos(60 * kPi / 180) / std::sqrt(2.0);
    EXPECT_NEAR(points[1].x, horizontal, 1e-9);
    EXPECT_NEAR(points[1].y, horizontal, 1e-9);
    EXPECT_NEAR(points[1].z, -100 * std::sin(60 * kPi / 180), 1e-9);
    EXPECT_EQ(trace.getComputed(), (std::vector<bool>{false, true}));
}

TEST(KelDrillHoleTrace, QuarterTurnIsACircularArc)
{
    for (bool oldMethod : {false, true}) {
        KelDrillHoleTrace trace;
        trace.setUseOldMethod(oldMethod);
        trace.setDrillHole("H", 100);
        KelDrillHoleSurvey collar = station(0, 0, -90), end = station(100, 90, 0);
        ASSERT_TRUE(trace.add(collar));
        ASSERT_TRUE(trace.add(end));
        ASSERT_EQ(trace.interpolate(3.048, false), 34) << oldMethod;
        const double radius = 200 / kPi;
        const auto& last = trace.getInterpolated().back();
        // Both methods drop D/f * (cos q1 - cos q2) = R; only minimum curvature keeps
        // the turn in one plane (radius of curvature turns the azimuth too).
        EXPECT_NEAR(last.z, -radius, 1e-6) << oldMethod;
        if (!oldMethod) {
            EXPECT_NEAR(last.x, radius, 1e-6);
            EXPECT_NEAR(last.y, 0, 1e-6);
        }
        // Minimum curvature: every point lies on the circle centred at (R, 0, 0).
        if (!oldMethod) {
            for (const auto& p : trace.getInterpolated()) {
                EXPECT_NEAR(std::hypot(p.x - radius, p.z), radius, 1e-6) << p.depth;
            }
        }
        EXPECT_NEAR(trace.getInterpolated()[1].depth, 3.048, 1e-12);
    }
}

TEST(KelDrillHoleTrace, CollarKeepsItsAnglesAsGiven)
{
    // A collar record filled field by field keeps an azimuth of 360, while later stations
    // are brought into range (360 becomes 0): the numbers differ, so the segment gets
    // points every step although the direction does not change.
    KelDrillHoleTrace trace;
    trace.setDrillHole("H", 30);
    KelDrillHoleSurvey collar;
    collar.depth = 0;
    collar.azimuth = 360;
    collar.dip = -90;
    KelDrillHoleSurvey bottom = station(30, 0, -90);
    bottom.azimuth = 360; // as read, before add brings it into range
    ASSERT_TRUE(trace.add(collar));
    ASSERT_TRUE(trace.add(bottom));
    EXPECT_EQ(trace.getStations()[0].azimuth, 360);
    EXPECT_EQ(trace.getStations()[1].azimuth, 0);
    const int32_t count = trace.interpolate(3.048, false);
    const auto& points = trace.getInterpolated();
    ASSERT_EQ(static_cast<size_t>(count), points.size());
    ASSERT_EQ(points.size(), 11u);
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        EXPECT_NEAR(points[i].depth, 3.048 * static_cast<double>(i), 1e-9);
        EXPECT_TRUE(trace.getComputed()[i]);
    }
    EXPECT_EQ(points.back().depth, 30);
    EXPECT_FALSE(trace.getComputed().back());
    for (const auto& p : points) {
        EXPECT_NEAR(p.x, 0, 1e-9) << p.depth;
        EXPECT_NEAR(p.y, 0, 1e-9) << p.depth;
        EXPECT_NEAR(p.z, -p.depth, 1e-9) << p.depth;
    }

    // Through setSurvey the collar's 360 is 0 as well: one straight segment, no points between.
    KelDrillHoleTrace ranged;
    ranged.setDrillHole("H", 30);
    KelDrillHoleSurvey top = station(0, 360, -90), end = station(30, 360, -90);
    ASSERT_TRUE(ranged.add(top));
    ASSERT_TRUE(ranged.add(end));
    EXPECT_EQ(ranged.interpolate(3.048, false), 2);
}

TEST(KelDrillHoleTrace, AddRefusesMissingCollarAndRepeatedDepths)
{
    KelDrillHoleTrace trace;
    KelDrillHoleSurvey five = station(5, 0, -90), zero = station(0, 0, -90), again = station(0, 0, -90);
    EXPECT_FALSE(trace.add(five));
    EXPECT_TRUE(trace.add(zero));
    EXPECT_FALSE(trace.add(again));
    EXPECT_TRUE(trace.add(five));
    EXPECT_FALSE(trace.add(five));
    EXPECT_EQ(trace.interpolate(3.048, false), 0); // no length
}

TEST(KelDrillHoleTrace, AzimuthWrapsTheShortWay)
{
    KelDrillHoleTrace trace;
    trace.setDrillHole("H", 30);
    KelDrillHoleSurvey a = station(0, 350, -45), b = station(30, 10, -45);
    trace.add(a);
    trace.add(b);
    ASSERT_GT(trace.interpolate(3.048, false), 3);
    for (const auto& p : trace.getInterpolated())
        EXPECT_TRUE(p.azimuth >= 349.999 || p.azimuth <= 10.001) << p.azimuth;
}

TEST(KelDrillHoleTrace, MissingAnglesAreCompleted)
{
    KelDrillHoleTrace trace;
    trace.setDrillHole("H", 40);
    KelDrillHoleSurvey a = station(0, 10, -60), b = station(10, -999, -60), c = station(20, 30, -60),
                       d = station(30, -999, -70);
    for (auto* s : {&a, &b, &c, &d})
        ASSERT_TRUE(trace.add(*s));
    trace.interpolate(3.048, false);
    EXPECT_NEAR(trace.getStations()[1].azimuth, 20, 1e-9);
    EXPECT_NEAR(trace.getStations()[3].azimuth, 30, 1e-9);
}

TEST(KelDrillHoleTrace, NearlyParallelDirectionsStayFinite)
{
    // Rounding can push the dot product of two unit directions just above 1.
    for (double tiny : {1e-9, 1e-8, 3e-8, 1e-7, 1e-6}) {
        for (double baseDip : {-60.0, -89.9, -30.0}) {
            double x = 0, y = 0, z = 0;
            KelDrillHoleTrace::computeTracePoint(33.3, baseDip, 33.3 + tiny, baseDip, 50, 50, &x, &y, &z, false);
            ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << tiny << " " << baseDip;
            EXPECT_NEAR(z, 50 * std::sin(baseDip * kPi / 180), 1e-4);
        }
    }
}

TEST(KelDrillHoleTrace, SortingByZIsPerThread)
{
    KelDrillHoleSurvey low = station(10, 0, -90, 0, 0, -10), high = station(5, 0, -90, 0, 0, 5);
    KelDrillHoleSurvey::setSortingByZ(true);
    EXPECT_TRUE(KelDrillHoleSurvey()(low, high));
    bool other = true;
    std::thread([&] { other = KelDrillHoleSurvey()(low, high); }).join();
    EXPECT_FALSE(other);
    KelDrillHoleSurvey::setSortingByZ(false);
    EXPECT_FALSE(KelDrillHoleSurvey()(low, high));
}

TEST(KelDrillHoleTrace, SetToInterpolatedTakesStationsAsTheyAre)
{
    KelDrillHoleTrace trace;
    KelDrillHoleSurvey a = station(0, 0, -90, 1, 2, 3), b = station(10, -999, -999, 4, 5, 6);
    trace.add(a);
    trace.add(b);
    trace.setToInterpolated();
    ASSERT_EQ(trace.getInterpolated().size(), 2u);
    EXPECT_EQ(trace.getInterpolated()[1].x, 4);
    EXPECT_EQ(trace.getComputed(), (std::vector<bool>{true, true}));
}

} // namespace
