#include "polygons/PolygonLinearizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double kLinPi = 3.14159265358979323846;

// Exposes the protected steps of the search.
class OpenPolygonLinearizer : public PolygonLinearizer {
public:
    using PolygonLinearizer::findBestRotation;
    using PolygonLinearizer::maxXminY;
    using PolygonLinearizer::minXmaxY;
    using PolygonLinearizer::minXminY;
    using PolygonLinearizer::rotatedFirst;
    using PolygonLinearizer::rotatedSecond;
};

void fillLinearizerOutline(KelPolygon& p, const std::vector<std::pair<double, double>>& xy)
{
    for (const auto& v : xy)
        p.addForcedControlPoint(v.first, v.second, 0.0);
    p.close();
}

double linearizerXExtent(KelPolygon& p)
{
    double minX, maxX, minY, maxY;
    p.getBox(&minX, &maxX, &minY, &maxY);
    return maxX - minX;
}

// Largest x-extent over every direction, by brute force over the vertex pairs.
double linearizerDiameter(const std::vector<std::pair<double, double>>& xy)
{
    double best = 0.0;
    for (const auto& a : xy)
        for (const auto& b : xy)
            best = std::max(best, std::hypot(a.first - b.first, a.second - b.second));
    return best;
}

std::vector<std::pair<double, double>> linearizerRectangle(double w, double h, double degrees)
{
    const double c = std::cos(degrees * kLinPi / 180.0);
    const double s = std::sin(degrees * kLinPi / 180.0);
    std::vector<std::pair<double, double>> out;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {w, 0}, {w, h}, {0, h}})
        out.emplace_back(c * x - s * y + 5.0, s * x + c * y - 3.0);
    return out;
}

} // namespace

TEST(PolygonLinearizer, TurnsElongatedOutlinesToTheirGreatestExtent)
{
    struct Case {
        const char* name;
        std::vector<std::pair<double, double>> xy;
    };
    const std::vector<Case> cases = {
        {"band at 30 degrees", linearizerRectangle(100, 10, 30)},
        {"band at -50 degrees", linearizerRectangle(60, 4, -50)},
        {"square", linearizerRectangle(10, 10, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelPolygon first, second;
        fillLinearizerOutline(first, c.xy);
        fillLinearizerOutline(second, c.xy);
        OpenPolygonLinearizer lin;
        EXPECT_EQ(lin.setPolygons(first, second), 0.0);
        // Found to one degree: within cos(1 degree) of the linearizerDiameter.
        const double d = linearizerDiameter(c.xy);
        EXPECT_GT(linearizerXExtent(lin.rotatedFirst), d * std::cos(kLinPi / 180.0));
        EXPECT_LE(linearizerXExtent(lin.rotatedFirst), d + 1e-9);
        // Both outlines turn by the same angle.
        EXPECT_NEAR(linearizerXExtent(lin.rotatedSecond), linearizerXExtent(lin.rotatedFirst), 1e-9);
    }
}

TEST(PolygonLinearizer, NearlyCircularOutlineIsNotTurned)
{
    std::vector<std::pair<double, double>> xy;
    for (int k = 0; k < 12; ++k)
        xy.emplace_back(3 + 10 * std::cos(k * kLinPi / 6 + 0.1), 1 + 10 * std::sin(k * kLinPi / 6 + 0.1));
    KelPolygon first, second;
    fillLinearizerOutline(first, xy);
    fillLinearizerOutline(second, xy);
    OpenPolygonLinearizer lin;
    double ratio = 0.0;
    KelPolygon probe;
    fillLinearizerOutline(probe, xy);
    lin.findBestRotation(probe, &ratio);
    EXPECT_GT(ratio, 0.8);
    lin.setPolygons(first, second);
    ASSERT_EQ(lin.rotatedFirst.size(), 12);
    for (int k = 0; k < 12; ++k) {
        double x, y, z;
        lin.rotatedFirst.getControlPoint(k, &x, &y, &z);
        EXPECT_NEAR(x, xy[k].first, 1e-9);
        EXPECT_NEAR(y, xy[k].second, 1e-9);
    }
}

TEST(PolygonLinearizer, SquareRatioIsBelowTheCircularLimit)
{
    KelPolygon square;
    fillLinearizerOutline(square, linearizerRectangle(10, 10, 0));
    OpenPolygonLinearizer lin;
    double ratio = 0.0;
    lin.findBestRotation(square, &ratio);
    // The searched angles never hit 0, so the smallest extent is a little above 10.
    EXPECT_GT(ratio, 0.7);
    EXPECT_LT(ratio, 0.8);
}

TEST(PolygonLinearizer, CornerChoiceTakesTheSteepestOfFourEdges)
{
    OpenPolygonLinearizer lin;
    std::vector<std::pair<double, double>> pts(8);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> slopes;
        long around;
        long start;
        long end;
    };
    const std::vector<Case> cases = {
        // Edges around 3 are 1, 2, 3, 4.
        {"steepest inside", {5, 4, 0.5, 0.2, 3, 7, 7, 7}, 3, 3, 4},
        {"tie keeps first", {5, 0.3, 0.3, 0.9, 0.3, 7, 7, 7}, 3, 1, 2},
        {"wraps below zero", {2, 9, 9, 9, 9, 9, 0.1, 3}, 0, 6, 7},
        {"wraps past the end", {0.2, 9, 9, 9, 9, 9, 9, 3}, 7, 0, 1},
        {"all horizontal", {inf, inf, inf, inf, inf, inf, inf, inf}, 3, -1, 0},
        {"zero-length edges never win", {nan, nan, nan, nan, 1, 1, 1, 1}, 2, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> slopes = c.slopes;
        EXPECT_EQ(lin.minXminY(true, c.around, 0, pts, slopes), c.start);
        EXPECT_EQ(lin.minXminY(false, c.around, 0, pts, slopes), c.end);
        EXPECT_EQ(lin.minXmaxY(false, c.around, 0, pts, slopes), c.start);
        EXPECT_EQ(lin.maxXminY(true, 0, c.around, pts, slopes), c.start);
    }
}

TEST(PolygonLinearizer, TopSideFollowsDirectionOfTravel)
{
    KelPolygon ccw, cw;
    fillLinearizerOutline(ccw, {{0, 0}, {10, 0}, {20, 1}, {20, 5}, {10, 6}, {0, 5}});
    fillLinearizerOutline(cw, {{0, 0}, {0, 5}, {10, 6}, {20, 5}, {20, 1}, {10, 0}});
    PolygonLinearizer lin;
    // Counter-clockwise: leftmost 5 (the last at x = 0), rightmost 3 raised to 9; the way
    // forward from 5 to 9 runs along the bottom.
    EXPECT_TRUE(lin.isTopSide(ccw, 5, 9));
    // Clockwise: leftmost 1, rightmost 4; forward from 1 to 4 runs over the top.
    EXPECT_FALSE(lin.isTopSide(cw, 1, 4));
}

TEST(PolygonLinearizer, OppositeOutlinesPairTheSameCorners)
{
    // An irregular band: one vertex at each x-extremity, no equal slopes nearby.
    const std::vector<std::pair<double, double>> xy = {
        {0, 3}, {2, 0.2}, {11, 0}, {23, 0.7}, {31, 2.6}, {29, 6.1}, {17, 7}, {4, 6.3}};
    std::vector<std::pair<double, double>> reversed;
    reversed.push_back(xy[0]);
    for (size_t k = xy.size() - 1; k > 0; --k)
        reversed.push_back(xy[k]);
    const long n = static_cast<long>(xy.size());
    struct Case {
        const char* name;
        bool secondReversed;
    };
    for (const Case& c : {Case{"same direction", false}, Case{"opposite direction", true}}) {
        SCOPED_TRACE(c.name);
        KelPolygon first, second;
        fillLinearizerOutline(first, xy);
        fillLinearizerOutline(second, c.secondReversed ? reversed : xy);
        PolygonLinearizer lin;
        lin.setPolygons(first, second);
        const auto pairs = lin.match();
        ASSERT_EQ(pairs.size(), 4u);
        std::set<long> corners;
        for (const auto& [a, b] : pairs) {
            ASSERT_GE(a, 0);
            ASSERT_LT(a, n);
            const long same = c.secondReversed ? (n - a) % n : a;
            EXPECT_EQ(b, same) << a;
            corners.insert(a);
        }
        EXPECT_EQ(corners.size(), 4u);
    }
}

TEST(PolygonLinearizer, CopyKeepsTheTurnedOutlines)
{
    KelPolygon first, second;
    fillLinearizerOutline(first, linearizerRectangle(50, 5, 20));
    fillLinearizerOutline(second, linearizerRectangle(40, 6, 25));
    PolygonLinearizer lin;
    lin.setPolygons(first, second);
    PolygonLinearizer copy(lin);
    EXPECT_EQ(copy.match(), lin.match());
}

TEST(PolygonLinearizer, EmptyOutlinesGiveNoCorners)
{
    KelPolygon first, second;
    PolygonLinearizer lin;
    lin.setPolygons(first, second);
    for (const auto& [a, b] : lin.match()) {
        EXPECT_EQ(a, -1);
        EXPECT_EQ(b, -1);
    }
}
