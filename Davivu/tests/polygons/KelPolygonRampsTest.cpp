#include "polygons/KelPolygon.h"

#include "polygons/OutlineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using kel::test::outlineOf;
using kel::test::pointsOf;
using kel::test::ringIsSimple;

namespace {

constexpr double kRampStart = -99999;
constexpr double kRampEnd = -100000;
constexpr double kRampPi = 3.141592653589793;

// 200 x 100, counter-clockwise, with the ramp entry (90, 0)-(105, 0) on the bottom side.
std::shared_ptr<KelPolygon> rampBenchOutline()
{
    return outlineOf({0, 0, 90, 0, 105, 0, 200, 0, 200, 100, 0, 100},
                     {0, kRampStart, kRampEnd, 0, 0, 0});
}

int rampCountZ(const KelPolygon& p, double z)
{
    int n = 0;
    for (const auto& q : pointsOf(p))
        n += q.z == z ? 1 : 0;
    return n;
}

double rampLengthOf(const KelPolygon& line)
{
    const auto q = pointsOf(line);
    double total = 0;
    for (size_t i = 1; i < q.size(); ++i)
        total += std::hypot(q[i].x - q[i - 1].x, q[i].y - q[i - 1].y);
    return total;
}

const std::vector<double> kAllFrom = {0};
const std::vector<double> kAllTo = {361};
const std::vector<double> kAll45 = {45};

} // namespace

TEST(KelPolygonRamps, NeedsAStartMarker)
{
    auto plain = outlineOf({0, 0, 200, 0, 200, 100, 0, 100});
    EXPECT_TRUE(plain->operationRAMP(kAllFrom, kAllTo, kAll45, 10, 15, 100, true).empty());
    // The operation still stores its parameters.
    EXPECT_EQ(plain->getOffsetEngine().rampWidth, 15);
    EXPECT_NEAR(plain->getOffsetEngine().rampGradient, 0.1, 1e-15);
}

TEST(KelPolygonRamps, PivotAndMovedMarkerSwapWithDirection)
{
    struct Case {
        bool forward;
        int pivot, moved;
    };
    for (const Case& c : {Case{true, 1, 2}, Case{false, 2, 1}}) {
        SCOPED_TRACE(c.forward);
        auto w = rampBenchOutline();
        KelPolygon::OffsetEngine& engine = w->getOffsetEngine();
        engine.sectorFrom = kAllFrom;
        engine.sectorTo = kAllTo;
        engine.sectorSlope = kAll45;
        engine.height = 10;
        engine.rampWidth = 15;
        engine.rampGradient = 0.1;
        engine.rampForward = c.forward;
        int p = -1, o = -1, e = -1;
        ASSERT_TRUE(engine.findRampMarkers(*w, &p, &o, &e));
        EXPECT_EQ(p, c.pivot);
        EXPECT_EQ(o, c.moved);
        const auto before = pointsOf(*w);
        ASSERT_TRUE(engine.placeRampEnd(*w));
        const auto after = pointsOf(*w);
        EXPECT_EQ(after[static_cast<size_t>(p)].x, before[static_cast<size_t>(p)].x);
        const double wx = after[static_cast<size_t>(o)].x - after[static_cast<size_t>(p)].x;
        const double wy = after[static_cast<size_t>(o)].y - after[static_cast<size_t>(p)].y;
        EXPECT_NEAR(std::hypot(wx, wy), 15, 1e-9);
        // Across a 45 degree wall the width leans off the wall's normal by asin(0.1 / 1);
        // it points out of the outline (down, for the bottom side) for a forward ramp
        // and into it otherwise, where the widened outline is the narrower one.
        EXPECT_NEAR(std::fabs(wx), 15 * 0.1, 1e-9);
        EXPECT_EQ(wy < 0, c.forward);
        EXPECT_EQ(after[static_cast<size_t>(o)].z, before[static_cast<size_t>(o)].z);
    }
}

TEST(KelPolygonRamps, ShortRampGivesACentreLineOfOnePoint)
{
    auto w = rampBenchOutline();
    auto widened = outlineOf({-25, -25, 225, -25, 225, 125, -25, 125});
    KelPolygon::OffsetEngine engine;
    engine.sectorFrom = kAllFrom;
    engine.sectorTo = kAllTo;
    engine.sectorSlope = kAll45;
    engine.rampLength = 0.1;
    const auto line = engine.rampCentreLine(*w, *widened);
    ASSERT_EQ(line->size(), 1);
    EXPECT_TRUE(line->isPolyline());
    const auto q = pointsOf(*line);
    EXPECT_EQ(q[0].x, 97.5);
    EXPECT_EQ(q[0].y, 0);
}

TEST(KelPolygonRamps, ZeroWidthWallEndsTheCentreLine)
{
    auto w = rampBenchOutline();
    auto widened = outlineOf({-25, -25, 225, -25, 225, 125, -25, 125});
    KelPolygon::OffsetEngine engine;
    engine.rampWidth = 0;
    engine.rampLength = 100;
    const auto line = engine.rampCentreLine(*w, *widened);
    EXPECT_EQ(line->size(), 1);
}

TEST(KelPolygonRamps, ThreeBenchesInARow)
{
    for (bool forward : {true, false}) {
        auto current = rampBenchOutline();
        for (int bench = 0; bench < 3; ++bench) {
            SCOPED_TRACE(std::string(forward ? "forward " : "backward ") + std::to_string(bench));
            const auto out =
                current->operationRAMP(kAllFrom, kAllTo, kAll45, 10, 15, 100, forward);
            ASSERT_GE(out.size(), 3u);
            const auto& next = out.back();
            const auto& centre = out[out.size() - 2];
            EXPECT_TRUE(next->isClosed());
            EXPECT_TRUE(ringIsSimple(*next));
            EXPECT_EQ(rampCountZ(*next, kRampStart), 1);
            EXPECT_EQ(rampCountZ(*next, kRampEnd), 1);
            EXPECT_TRUE(centre->isPolyline());
            EXPECT_NEAR(rampLengthOf(*centre), 100, 0.1);
            // The connectors: one two-point line per vertex that found a partner.
            for (size_t i = 0; i + 2 < out.size(); ++i) {
                EXPECT_TRUE(out[i]->isPolyline());
                EXPECT_EQ(out[i]->size(), 2);
            }
            // The next outline is one bench (10 / tan 45) out, less the ramp cut into it
            // when the ramp runs backward.
            EXPECT_GT(next->area2D(), current->area2D() + 10 * current->perimeter() * 0.6);
            if (forward) {
                // The end marker of this outline is moved up the wall and does not count.
                for (const auto& q : pointsOf(*current))
                    if (q.z != kRampEnd) {
                        EXPECT_TRUE(next->isInsideVector(q.x, q.y));
                    }
            }
            current = next;
        }
    }
}

TEST(KelPolygonRamps, RefusesARampSteeperThanItsWallOrUnsoundSlopes)
{
    struct Case {
        const char* name;
        std::vector<double> slope;
        double height, length;
    };
    const Case cases[] = {{"gradient 2 on a 45 degree wall", kAll45, 10, 5},
                          {"gradient 0.3 on a 15 degree wall", {15}, 10, 100.0 / 3},
                          {"flat wall", {0}, 10, 100},
                          {"vertical wall", {90}, 10, 100},
                          {"no length", kAll45, 10, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto w = rampBenchOutline();
        EXPECT_TRUE(
            w->operationRAMP(kAllFrom, kAllTo, c.slope, c.height, 15, c.length, true).empty());
        EXPECT_EQ(pointsOf(*w)[2].x, 105);
    }
    // Just under the wall's slope the ramp is built.
    auto w = rampBenchOutline();
    const double t = std::tan(15 * kRampPi / 180);
    EXPECT_FALSE(w->operationRAMP(kAllFrom, kAllTo, {15}, 10, 15, 10 / (0.9 * t), true).empty());
}
