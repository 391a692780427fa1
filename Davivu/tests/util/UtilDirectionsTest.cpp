#include "util/Util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;

struct BearingCase { double x1, y1, x2, y2, azimuth; };

class UtilBearing : public ::testing::TestWithParam<BearingCase> {};

} // namespace

TEST_P(UtilBearing, ClockwiseFromNorth)
{
    const BearingCase& c = GetParam();
    EXPECT_NEAR(Util::bearing(c.x1, c.y1, c.x2, c.y2), c.azimuth, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Quadrants, UtilBearing, ::testing::Values(
    BearingCase{0, 0, 1, 1, 45}, BearingCase{0, 0, -1, -1, 225}, BearingCase{0, 0, 0, -5, 180},
    BearingCase{0, 0, -5, 0, 270}, BearingCase{0, 0, 0, 3, 0}, BearingCase{0, 0, 2, 0, 90},
    BearingCase{1, 1, 1, 1, 0}, BearingCase{0, 0, 1, -1, 135}, BearingCase{0, 0, -1, 1, 315},
    BearingCase{0, 0, 1, 3, 18.43494882292201}));

TEST(UtilDirections, AzimuthAndDipOfTwoPoints)
{
    double az = -1, dip = -1;
    Util::getDirection(0, 0, 0, 3, 4, -5, &az, &dip);
    EXPECT_NEAR(az, std::atan2(3.0, 4.0) * 180 / pi, 1e-12);
    EXPECT_NEAR(dip, -45.0, 1e-7);
    Util::getDirection(1, 1, 1, 1, 1, 1, &az, &dip);
    EXPECT_EQ(az, 0.0);
    EXPECT_EQ(dip, 90.0);
    Util::getDirection(1, 1, 1, 1, 1, -3, &az, &dip);
    EXPECT_EQ(dip, -90.0);
}

TEST(UtilDirections, PerpendicularAzimuth)
{
    double dip = 12, az = 0;
    Util::getPerpendicularDirection(&dip, &az);
    EXPECT_EQ(az, -90.0);
    EXPECT_EQ(dip, 12.0);
    az = 30;
    Util::getPerpendicularDirection(&dip, &az);
    EXPECT_EQ(az, -60.0);
    az = -30;
    Util::getPerpendicularDirection(&dip, &az);
    EXPECT_EQ(az, 60.0);
}

TEST(UtilDirections, VectorFromAzimuthAndDip)
{
    double x, y, z;
    Util::getVectorFromAzDip(90, 0, &x, &y, &z);
    EXPECT_NEAR(x, 1, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_NEAR(z, 0, 1e-15);
    Util::getVectorFromAzDip(0, 45, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, std::sqrt(0.5), 1e-15);
    EXPECT_NEAR(z, std::sqrt(0.5), 1e-15);
    Util::getVectorFromAzDip(180, -90, &x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-15);
    EXPECT_NEAR(y, 0, 1e-15);
    EXPECT_NEAR(z, -1, 1e-15);
}

TEST(UtilDirections, ArbitraryOrthogonalVector)
{
    double ox, oy, oz;
    Util::getArbitraryOrthogonalVector(0, 0, 5, &ox, &oy, &oz);
    EXPECT_EQ(ox, -1.0);
    EXPECT_EQ(oy, 0.0);
    EXPECT_EQ(oz, 0.0);
    const double inputs[][3] = {{1, 0, 0}, {0, 3, 0}, {1, 2, 3}, {-4, 1, -2}, {2, 2, 0}};
    for (const auto& v : inputs) {
        Util::getArbitraryOrthogonalVector(v[0], v[1], v[2], &ox, &oy, &oz);
        EXPECT_NEAR(ox * v[0] + oy * v[1] + oz * v[2], 0.0, 1e-15);
        EXPECT_GT(std::hypot(ox, oy, oz), 0.1);
    }
}

TEST(UtilDirections, PlanRotation)
{
    double m[6];
    Util::computeRotationMatrix(pi / 2, 1, 1, m);
    double x = 2, y = 1;
    Util::applyRotationMatrix(&x, &y, m);
    EXPECT_NEAR(x, 1.0, 1e-15);
    EXPECT_NEAR(y, 2.0, 1e-15);
}

TEST(UtilDirections, CirclePoints)
{
    std::vector<double> list = {7, 7};
    Util::circle(0, 0, 1, 4, list);
    ASSERT_EQ(list.size(), 8u);
    const double degrees[4] = {91, 181, 271, 1};
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(list[2 * k], std::cos(degrees[k] * pi / 180), 1e-14);
        EXPECT_NEAR(list[2 * k + 1], std::sin(degrees[k] * pi / 180), 1e-14);
    }
    Util::circle(5, -2, 2, 3, list);
    for (size_t k = 0; k < list.size(); k += 2)
        EXPECT_NEAR(std::hypot(list[k] - 5, list[k + 1] + 2), 2.0, 1e-14);
    Util::circle(0, 0, 1, 0, list);
    EXPECT_TRUE(list.empty());
}
