#include "polygons/OutlineEdgeGrid.h"

#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// What the validating appends and close of a polygon say about the same points.
bool gridPolygonAccepts(const std::vector<double>& xy, const std::vector<double>& zs, bool close)
{
    KelPolygon p;
    for (size_t k = 0; k < zs.size(); ++k)
        if (!p.addControlPoint(xy[2 * k], xy[2 * k + 1], zs[k]))
            return false;
    return !close || p.close();
}

} // namespace

TEST(OutlineEdgeGrid, AgreesWithTheValidatingAppendsOnRandomRings)
{
    std::mt19937 random(424242);
    std::uniform_real_distribution<double> coordinate(-10, 10);
    std::uniform_real_distribution<double> wobble(0.6, 1.0);
    int accepted = 0, refused = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const int n = 3 + trial % 37;
        std::vector<double> xy, zs(static_cast<size_t>(n), 0.0);
        if (trial % 3 == 0) {
            // Star-shaped: never crosses itself.
            for (int k = 0; k < n; ++k) {
                const double a = 2 * 3.141592653589793 * k / n;
                xy.push_back(10 * wobble(random) * std::cos(a));
                xy.push_back(10 * wobble(random) * std::sin(a));
            }
        } else {
            for (int k = 0; k < 2 * n; ++k)
                xy.push_back(std::round(coordinate(random) * (trial % 2 ? 1 : 4)) / 4);
        }
        if (trial % 50 == 7) {
            // A point repeating the first and the last one.
            xy.push_back(xy[0]);
            xy.push_back(xy[1]);
            xy.push_back(xy[0]);
            xy.push_back(xy[1]);
            zs.resize(zs.size() + 2, 0.0);
        }
        for (bool close : {false, true}) {
            const bool expected = gridPolygonAccepts(xy, zs, close);
            EXPECT_EQ(kel::OutlineEdgeGrid::appendsCleanly(xy, zs, close), expected)
                << "trial " << trial << " close " << close;
            (expected ? accepted : refused) += 1;
        }
    }
    // Both answers occur often enough for the comparison to mean something.
    EXPECT_GT(accepted, 300);
    EXPECT_GT(refused, 300);
}

TEST(OutlineEdgeGrid, OffersEveryEdgeWhoseBoxMeetsTheQuery)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<double> coordinate(0, 50);
    std::vector<double> xy;
    for (int k = 0; k < 300; ++k)
        xy.push_back(coordinate(random));
    const kel::OutlineEdgeGrid grid(xy);
    ASSERT_TRUE(grid.usable());
    const size_t n = xy.size() / 2;
    for (int q = 0; q < 200; ++q) {
        const double x0 = coordinate(random), y0 = coordinate(random);
        const double x1 = x0 + coordinate(random) / 10, y1 = y0 + coordinate(random) / 10;
        std::vector<int> offered(n, 0);
        grid.forEachEdgeNear(x0, y0, x1, y1, [&](int32_t e) { ++offered[static_cast<size_t>(e)]; });
        for (size_t i = 0; i < n; ++i) {
            const size_t j = (i + 1) % n;
            const bool meets = std::min(xy[2 * i], xy[2 * j]) <= x1 &&
                               std::max(xy[2 * i], xy[2 * j]) >= x0 &&
                               std::min(xy[2 * i + 1], xy[2 * j + 1]) <= y1 &&
                               std::max(xy[2 * i + 1], xy[2 * j + 1]) >= y0;
            EXPECT_LE(offered[i], 1);
            if (meets) {
                EXPECT_EQ(offered[i], 1) << i;
            }
        }
    }
    const kel::OutlineEdgeGrid broken({0, 0, std::numeric_limits<double>::quiet_NaN(), 1, 2, 2});
    EXPECT_FALSE(broken.usable());
}
