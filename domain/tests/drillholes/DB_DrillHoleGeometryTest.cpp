#include "drillholes/DB_DrillHole.h"
#include "drillholes/DB_Interval.h"
#include "drillholes/DB_Structure.h"

#include "polygons/KelPolyLine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct OrientedCase {
    double alpha, beta, azimuth, dip;
    bool topLine;
    double planeAzimuth, planeDip;
};

class StructurePlanes : public ::testing::TestWithParam<OrientedCase> {};

TEST_P(StructurePlanes, CoreAnglesGiveThePlane)
{
    const OrientedCase& c = GetParam();
    DB_Structure s;
    s.setAngle(c.beta, c.alpha);
    double azimuth = -1, dip = -1;
    s.getOriented(c.azimuth, c.dip, c.topLine, &azimuth, &dip);
    EXPECT_NEAR(azimuth, c.planeAzimuth, 1e-6);
    EXPECT_NEAR(dip, c.planeDip, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Planes, StructurePlanes,
                         ::testing::Values(OrientedCase{45, 0, 0, -90, false, 180, 45},
                                           OrientedCase{60, 0, 90, -45, false, 270, 75},
                                           // Square to a vertical hole: no strike, azimuth 0.
                                           OrientedCase{90, 0, 0, -90, false, 0, 0}));

TEST(StructurePlanes, TopLineTurnsBetaAndStaysBelowFullCircle)
{
    DB_Structure s;
    s.setAngle(0, 45);
    double azimuth = 0, dip = 0;
    s.getOriented(0, -90, true, &azimuth, &dip);
    EXPECT_GT(azimuth, 359.0);
    EXPECT_LT(azimuth, 360.0);
    EXPECT_NEAR(dip, 45.0, 1e-6);
}

TEST(IntervalValues, NumericValuesFirstThenRowValues)
{
    DB_Interval interval;
    interval.values = {1.5, 2.5};
    for (double v : {10.0, 20.0, 30.0, 40.0, 50.0})
        interval.kelValues.emplace_back(v);
    EXPECT_DOUBLE_EQ(interval.getValue(1), 2.5);
    EXPECT_DOUBLE_EQ(interval.getValue(2), 30.0);
    EXPECT_DOUBLE_EQ(interval.getValue(5), -1.0);
    EXPECT_DOUBLE_EQ(interval.getValue(-1), -1.0);
    interval.setValue(0, 9.0);
    interval.setValue(3, 9.0);
    EXPECT_DOUBLE_EQ(interval.getValue(0), 9.0);
    EXPECT_DOUBLE_EQ(interval.getValue(3), 40.0);
}

// A hole from (0, 0, 0), 100 long, with stations at 0 and 100; bent (dip -90 to -60)
// its interpolated stations lie every 3.048, straight it keeps only its two stations.
KelDrillHoleTrace stationTrace(bool bent)
{
    KelDrillHoleTrace trace;
    trace.setDrillHole("V", 100.0);
    KelDrillHoleSurvey top;
    top.setSurvey(0.0, 0.0, -90.0);
    top.setCoordinates(0.0, 0.0, 0.0);
    trace.add(top);
    KelDrillHoleSurvey bottom;
    bottom.setSurvey(100.0, 0.0, bent ? -60.0 : -90.0);
    trace.add(bottom);
    trace.interpolate(3.048, false);
    return trace;
}

// The curve's points are the trace's positions at the expected depths, in order.
void expectDepths(KelDrillHoleTrace trace, const KelPolyLine& line, const std::vector<double>& expected)
{
    ASSERT_EQ(line.size(), static_cast<int32_t>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        double x = 0, y = 0, z = 0, ex = 0, ey = 0, ez = 0;
        line.getPoint(static_cast<int32_t>(i), &x, &y, &z);
        ASSERT_TRUE(trace.findPosition(expected[i], &ex, &ey, &ez, nullptr, nullptr));
        EXPECT_NEAR(x, ex, 1e-9) << expected[i];
        EXPECT_NEAR(y, ey, 1e-9) << expected[i];
        EXPECT_NEAR(z, ez, 1e-9) << expected[i];
    }
}

TEST(HoleCurves, SamplesAtStationsAndEveryThreeBetween)
{
    KelPolyLine line;
    ASSERT_EQ(stationTrace(true).getSurveysDepth(10, 20, true), (std::vector<double>{12.192, 15.24, 18.288}));
    ASSERT_TRUE(DB_DrillHole::findCurve(stationTrace(true), 10, 20, &line, 7));
    expectDepths(stationTrace(true), line, {10, 12.192, 15.24, 18.288, 20});
    int32_t tag = 0;
    double x, y, z;
    line.getPoint(2, &x, &y, &z, &tag);
    EXPECT_EQ(tag, 7);

    ASSERT_TRUE(DB_DrillHole::findCurve(stationTrace(false), 10, 20, &line, 0));
    expectDepths(stationTrace(false), line, {10, 13, 16, 20});

    ASSERT_TRUE(DB_DrillHole::findCurve(stationTrace(false), 10, 10.005, &line, 0));
    expectDepths(stationTrace(false), line, {10});

    // Stations in the range with long gaps: every 3 up to 3 before each station.
    ASSERT_TRUE(DB_DrillHole::findCurve(stationTrace(true), 0, 7, &line, 0));
    expectDepths(stationTrace(true), line, {0, 3.048, 6.096, 7});
}

TEST(HoleCurves, SimplifyKeepsEndsOfAStraightLineOrSplitsToPairs)
{
    KelPolyLine straight;
    for (int i = 0; i < 9; ++i)
        straight.addPoint(i, 2.0 * i, 0.0, i, nullptr, false);
    KelPolyLine coarse;
    DB_DrillHole::simplifyCurve(straight, &coarse, 0.1);
    ASSERT_EQ(coarse.size(), 2);
    double x, y, z;
    int32_t tag = -1;
    coarse.getPoint(1, &x, &y, &z, &tag);
    EXPECT_DOUBLE_EQ(x, 8.0);
    EXPECT_EQ(tag, 8);
    KelPolyLine fine;
    DB_DrillHole::simplifyCurve(straight, &fine, 0.0);
    ASSERT_EQ(fine.size(), 9);
    for (int32_t i = 0; i < 9; ++i) {
        fine.getPoint(i, &x, &y, &z, &tag);
        EXPECT_DOUBLE_EQ(x, i);
        EXPECT_EQ(tag, i);
    }
}

TEST(HoleSections, ThreePointSectionsAreVertical)
{
    // An inclined straight hole: the section holds its collar and its end.
    const std::vector<double> inclined = {0, 0, 0, 0, 0, 0, 5, 0, -5, 10, 0, -10};
    KelSection section = DB_DrillHole::createBestFitSection(inclined, true);
    double azimuth = 0, dip = 0, nx = 0, ny = 0, nz = 0;
    section.getAngles(&azimuth, &dip);
    section.getNormal(&nx, &ny, &nz);
    EXPECT_DOUBLE_EQ(dip, 0.0);
    EXPECT_NEAR(nx * 10 + nz * -10, 0.0, 1e-9);

    // A horizontal hole: its points lie in a horizontal plane, so the azimuth is its bearing plus 90.
    const std::vector<double> horizontal = {0, 0, 0, 5, 5, 0, 10, 10, 0};
    section = DB_DrillHole::createBestFitSection(horizontal, true);
    section.getAngles(&azimuth, &dip);
    EXPECT_NEAR(azimuth, 135.0, 1e-6);
    EXPECT_DOUBLE_EQ(dip, 0.0);
}

} // namespace
