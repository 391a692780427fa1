#include "polygons/PolygonInscribedCircles.h"

#include "DistributionPython.h"
#include "geometry/GeometryEuclidean.h"
#include "polygons/KelPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kInsPi = 3.14159265358979323846;

using Outline = std::vector<std::pair<double, double>>;

KelPolygon* makeInscribedOutline(KelPolygon& p, const Outline& xy)
{
    for (const auto& v : xy)
        p.addForcedControlPoint(v.first, v.second, 0.0);
    p.close();
    return &p;
}

double inscribedBoundaryDistance(const Outline& xy, double x, double y)
{
    double best = 1e300;
    for (size_t i = 0; i < xy.size(); ++i) {
        const auto& a = xy[i];
        const auto& b = xy[(i + 1) % xy.size()];
        const double p1[2] = {a.first, a.second};
        const double p2[2] = {b.first, b.second};
        const double p[2] = {x, y};
        best = std::min(best, GeometryEuclidean::segment_point_dist_2d(p1, p2, p));
    }
    return best;
}

Outline inscribedStar(int spikes, double outer, double inner, double cx, double cy)
{
    Outline out;
    for (int k = 0; k < 2 * spikes; ++k) {
        const double r = k % 2 == 0 ? outer : inner;
        const double a = kInsPi / 2 + k * kInsPi / spikes;
        out.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return out;
}

const Outline kInscribedLShape = {{0, 0}, {12, 0}, {12, 4}, {4, 4}, {4, 10}, {0, 10}};

} // namespace

TEST(PolygonInscribedCircles, LargestCircleOfTheSquare)
{
    KelPolygon p;
    makeInscribedOutline(p, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    double x = 0, y = 0, r = 0;
    ASSERT_TRUE(p.findInscribedCircle2D(&x, &y, &r));
    EXPECT_NEAR(x, 5.0, 0.1);
    EXPECT_NEAR(y, 5.0, 0.1);
    EXPECT_NEAR(r, 5.0, 0.1);
}

TEST(PolygonInscribedCircles, ThreeDimensionalFormsWorkInTheOutlinesPlane)
{
    // The 10 x 10 square put into horizontal, vertical and inclined planes.
    struct Case {
        const char* name;
        double origin[3];
        double u[3];
        double v[3];
    };
    const double s = std::sqrt(0.5);
    const std::vector<Case> cases = {
        {"horizontal", {0, 0, 7}, {1, 0, 0}, {0, 1, 0}},
        {"vertical", {3, -2, 1}, {0, 1, 0}, {0, 0, 1}},
        {"inclined", {1, 2, 3}, {s, s, 0}, {-0.5, 0.5, s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelPolygon p;
        for (auto [a, b] : Outline{{0, 0}, {10, 0}, {10, 10}, {0, 10}})
            p.addForcedControlPoint(c.origin[0] + a * c.u[0] + b * c.v[0],
                                    c.origin[1] + a * c.u[1] + b * c.v[1],
                                    c.origin[2] + a * c.u[2] + b * c.v[2]);
        p.close();
        double x = 0, y = 0, z = 0, r = 0;
        ASSERT_TRUE(p.findInscribedCircle3D(&x, &y, &z, &r));
        EXPECT_NEAR(r, 5.0, 0.1);
        const double centre[3] = {c.origin[0] + 5 * (c.u[0] + c.v[0]),
                                  c.origin[1] + 5 * (c.u[1] + c.v[1]),
                                  c.origin[2] + 5 * (c.u[2] + c.v[2])};
        EXPECT_LT(std::hypot(x - centre[0], y - centre[1], z - centre[2]), 0.15);
        std::vector<double> list;
        ASSERT_TRUE(p.findInscribedCircles3D(&list, 0.01));
        ASSERT_GE(list.size(), 4u);
        ASSERT_EQ(list.size() % 4, 0u);
        EXPECT_NEAR(list[3], 5.0, 0.1);
        EXPECT_LT(std::hypot(list[0] - centre[0], list[1] - centre[1], list[2] - centre[2]), 0.15);
    }
}

TEST(PolygonInscribedCircles, ChainAlongABandStaysInsideWithoutOverlap)
{
    const Outline band = {{0, 0}, {10, 0}, {10, 2}, {0, 2}};
    KelPolygon p;
    makeInscribedOutline(p, band);
    std::vector<double> out;
    ASSERT_TRUE(p.findInscribedCircles2D(&out, 0.01));
    ASSERT_EQ(out.size() % 3, 0u);
    const size_t n = out.size() / 3;
    const double minRadius = std::sqrt(20.0 * 0.01 / 3.14159265359);
    int full = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = out[3 * i], y = out[3 * i + 1], r = out[3 * i + 2];
        EXPECT_GE(r, minRadius);
        EXPECT_LE(r, out[2] + 1e-12) << "the first circle is the largest";
        // Inside the band and clear of its boundary by the radius.
        EXPECT_GE(inscribedBoundaryDistance(band, x, y), r - 1e-9);
        EXPECT_TRUE(p.isInsideVector(x, y));
        if (r > 0.9 && std::fabs(y - 1.0) < 0.1)
            ++full;
        for (size_t j = 0; j < i; ++j)
            EXPECT_GE(std::hypot(x - out[3 * j], y - out[3 * j + 1]), r + out[3 * j + 2] - 1e-9)
                << i << " overlaps " << j;
    }
    // Radius-1 circles fill the band's length: at least four fit between x = 1 and 9.
    EXPECT_GE(full, 4);
    EXPECT_NEAR(out[2], 1.0, 0.1);
}

TEST(PolygonInscribedCircles, RefusesFewerThanThreePointsAndAppendsOtherwise)
{
    KelPolygon two;
    two.addForcedControlPoint(0, 0, 0);
    two.addForcedControlPoint(5, 0, 0);
    double x = -7, y = -7, z = -7, r = -7;
    std::vector<double> out = {42.0};
    EXPECT_FALSE(two.findInscribedCircle2D(&x, &y, &r));
    EXPECT_FALSE(two.findInscribedCircles2D(&out, 0.01));
    EXPECT_FALSE(two.findInscribedCircle3D(&x, &y, &z, &r));
    EXPECT_FALSE(two.findInscribedCircles3D(&out, 0.01));
    EXPECT_EQ(x, -7);
    EXPECT_EQ(r, -7);
    EXPECT_EQ(out, std::vector<double>{42.0});

    KelPolygon square;
    makeInscribedOutline(square, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    ASSERT_TRUE(square.findInscribedCircles2D(&out, 0.01));
    ASSERT_GT(out.size(), 4u);
    EXPECT_EQ(out[0], 42.0);
    EXPECT_NEAR(out[3], 5.0, 0.1);
}

TEST(PolygonInscribedCircles, ZeroAreaFractionEndsWithPositiveRadii)
{
    // A radius-0 "circle" would be accepted for ever; the search must end and list
    // circles with a positive radius only.
    const std::vector<Outline> outlines = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}},
                                           {{0, 0}, {6, 0}, {6, 1}, {0, 1}}};
    for (const Outline& xy : outlines) {
        KelPolygon p;
        makeInscribedOutline(p, xy);
        std::vector<double> out;
        ASSERT_TRUE(p.findInscribedCircles2D(&out, 0.0));
        ASSERT_FALSE(out.empty());
        for (size_t i = 2; i < out.size(); i += 3)
            EXPECT_GT(out[i], 0.0);
    }
}

TEST(PolygonInscribedCircles, DegenerateOutlinesGiveDefinedResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        Outline xy;
    };
    const std::vector<Case> cases = {
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}},
        {"one point repeated", {{3, 3}, {3, 3}, {3, 3}}},
        {"NaN vertex", {{0, 0}, {10, 0}, {nan, 5}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KelPolygon p;
        makeInscribedOutline(p, c.xy);
        const bool enough = p.size() >= 3;
        double x = 0, y = 0, r = -1;
        EXPECT_EQ(p.findInscribedCircle2D(&x, &y, &r), enough);
        if (enough) {
            EXPECT_TRUE(std::isfinite(r));
            EXPECT_GE(r, 0.0);
        }
        std::vector<double> out;
        EXPECT_EQ(p.findInscribedCircles2D(&out, 0.01), enough);
        for (size_t i = 2; i < out.size(); i += 3) {
            EXPECT_TRUE(std::isfinite(out[i]));
            EXPECT_GT(out[i], 0.0);
        }
        if (c.xy.size() == 3 && enough) {
            EXPECT_TRUE(out.empty()) << "a flat outline holds no circle";
        }
    }
}

TEST(PolygonInscribedCircles, CandidateOnARimIsFreeInsideIsNot)
{
    PolygonInscribedCircles search({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    PolygonInscribedCircles::Circle c;
    c.x = 5;
    c.y = 5;
    c.radius = 2;
    search.circles.push_back(c);
    const auto free = search.freePoints({{7, 5}, {6.9, 5}, {5, 3}, {1, 1}, {11, 5}});
    const PolygonInscribedCircles::Candidates expected = {{7, 5}, {5, 3}, {1, 1}};
    EXPECT_EQ(free, expected);
}

TEST(PolygonInscribedCircles, GridPutsTheMiddleBlockFirst)
{
    PolygonInscribedCircles search({});
    double cell = 0;
    const auto grid = search.searchGrid({0, 0, 33, 66}, &cell);
    EXPECT_EQ(cell, 2.0);
    ASSERT_EQ(grid.size(), 34u * 34u);
    // The first 12 x 12 are i, j in 11 .. 22, i outer.
    EXPECT_EQ(grid[0], (std::pair<double, double>{11, 22}));
    EXPECT_EQ(grid[1], (std::pair<double, double>{11, 24}));
    EXPECT_EQ(grid[143], (std::pair<double, double>{22, 44}));
    // Then i outside with j inside, then j outside.
    EXPECT_EQ(grid[144], (std::pair<double, double>{0, 22}));
    EXPECT_EQ(grid[144 + 22 * 12], (std::pair<double, double>{0, 0}));
}

TEST(PolygonInscribedCircles, LargestRadiusMatchesShapelyPolylabel)
{
    struct Named {
        std::string name;
        Outline xy;
    };
    std::vector<Named> outlines = {{"L-shape", kInscribedLShape}, {"inscribedStar", inscribedStar(5, 10, 4, 2, -3)}};
    std::mt19937 random(20261218);
    std::uniform_real_distribution<double> radius(3.0, 12.0);
    std::uniform_int_distribution<int> count(5, 24);
    for (int k = 0; k < 50; ++k) {
        Outline xy;
        const int n = count(random);
        for (int i = 0; i < n; ++i) {
            const double a = 2 * kInsPi * i / n;
            const double r = radius(random);
            xy.emplace_back(r * std::cos(a), r * std::sin(a));
        }
        outlines.push_back({"random inscribedStar " + std::to_string(k), xy});
    }
    std::vector<std::string> args;
    for (const Named& o : outlines) {
        std::ostringstream s;
        s.precision(17);
        for (const auto& v : o.xy)
            s << v.first << ' ' << v.second << ' ';
        args.push_back(s.str());
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(
        std::string(KEL_TEST_DATA_DIR) + "/polygons/polylabel_radius.py", args, out, errors))
        << errors;
    std::istringstream lines(out);
    for (const Named& o : outlines) {
        SCOPED_TRACE(o.name);
        double lx = 0, ly = 0, reference = 0;
        ASSERT_TRUE(lines >> lx >> ly >> reference);
        KelPolygon p;
        makeInscribedOutline(p, o.xy);
        double x = 0, y = 0, r = 0;
        ASSERT_TRUE(p.findInscribedCircle2D(&x, &y, &r));
        EXPECT_NEAR(r, reference, 0.1);
        // Our radius is the true clearance of our centre.
        EXPECT_NEAR(inscribedBoundaryDistance(o.xy, x, y), r, 1e-9);
    }
}
