#include "objects/KelDeque.h"
#include "polygons/KelPolygon.h"

#include "DistributionPython.h"
#include "polygons/OutlineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>

using kel::test::outlineOf;
using kel::test::pointsOf;
using kel::test::ringIsSimple;

namespace {

constexpr double kOffsetTestPi = 3.141592653589793;
const std::vector<double> kOffsetSquare = {0, 0, 10, 0, 10, 10, 0, 10};

// Angle of the right-hand normal of a direction, counter-clockwise from +x, in (0, 360].
double offsetNormalAngle(double dx, double dy)
{
    double a = std::atan2(-dx, dy) * 180 / kOffsetTestPi;
    if (a <= 0)
        a += 360;
    return a;
}

std::string offsetReferenceScript()
{
    return std::string(KEL_TEST_DATA_DIR) + "/polygons/outline_reference.py";
}

} // namespace

TEST(KelPolygonOffsetEngine, FacingAngleIsTheRightHandNormal)
{
    struct Case {
        double dx, dy, facing;
    };
    const Case cases[] = {{1, 0, 270},  {0, 1, 360},  {-1, 0, 90},  {0, -1, 180},
                          {1, 1, 315},  {-1, 1, 45},  {-1, -1, 135}, {1, -1, 225},
                          {3, 0.5, 270 + std::atan(0.5 / 3) * 180 / kOffsetTestPi}};
    for (const Case& c : cases)
        EXPECT_NEAR(KelPolygon::OffsetEngine::facingAngle(2, 3, 2 + c.dx, 3 + c.dy), c.facing,
                    1e-9)
            << c.dx << ' ' << c.dy;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(-5, 5);
    for (int i = 0; i < 200; ++i) {
        const double dx = u(random), dy = u(random);
        EXPECT_NEAR(KelPolygon::OffsetEngine::facingAngle(1, 1, 1 + dx, 1 + dy),
                    offsetNormalAngle(dx, dy), 1e-9);
    }
    EXPECT_LT(KelPolygon::OffsetEngine::facingAngle(4, 4, 4, 4), 0.0);
}

TEST(KelPolygonOffsetEngine, EdgeDistancesFollowTheLastMatchingSector)
{
    KelPolygon::OffsetEngine engine;
    engine.height = 10;
    // Bottom edge faces 270, right 360, top 90, left 180.
    engine.sectorFrom = {270, 0, 350, 90};
    engine.sectorTo = {300, 270, 361, 91};
    engine.sectorSlope = {45, 60, 30, 80};
    auto square = outlineOf(kOffsetSquare);
    const std::vector<double> d = engine.edgeDistances(*square);
    ASSERT_EQ(d.size(), 4u);
    const double t = 10;
    EXPECT_NEAR(d[0], t / std::tan(45 * kOffsetTestPi / 180), 1e-12);  // 270 is in [270, 300) only
    EXPECT_NEAR(d[1], t / std::tan(30 * kOffsetTestPi / 180), 1e-12);  // 360 only in [350, 361)
    EXPECT_NEAR(d[2], t / std::tan(80 * kOffsetTestPi / 180), 1e-12);  // 90 in [0, 270) then [90, 91)
    EXPECT_NEAR(d[3], t / std::tan(60 * kOffsetTestPi / 180), 1e-12);
    engine.sectorFrom = {};
    engine.sectorTo = {};
    engine.sectorSlope = {};
    for (double v : engine.edgeDistances(*square))
        EXPECT_NEAR(v, t / std::tan(55 * kOffsetTestPi / 180), 1e-12);
    engine.height = 0;
    for (double v : engine.edgeDistances(*square))
        EXPECT_EQ(v, 0.0);
}

TEST(KelPolygonOffsetEngine, OneStepPutsMixedCornersAtMidpoints)
{
    KelPolygon::OffsetEngine engine;
    auto square = outlineOf(kOffsetSquare, {0, 1, 2, 3});
    // Edges 0 and 1 move by a, edges 2 and 3 by b: corners 0 and 2 are mixed.
    const double a = 0.1, b = 0.2;
    bool failed = true;
    const auto out = engine.expandOnce(*square, {a, a, b, b}, &failed);
    ASSERT_FALSE(failed);
    ASSERT_EQ(out.size(), 1u);
    const auto q = pointsOf(*out[0]);
    ASSERT_EQ(q.size(), 4u);
    // Corner 0: midpoint of the moved end of edge 3 (-b, 0) and moved start of edge 0 (0, -a).
    const double expected[4][2] = {{-b / 2, -a / 2}, {10 + a, -a}, {10 + a / 2, 10 + b / 2},
                                   {-b, 10 + b}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[static_cast<size_t>(i)].x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(q[static_cast<size_t>(i)].y, expected[i][1], 1e-12) << i;
        EXPECT_EQ(q[static_cast<size_t>(i)].z, i);
    }
    EXPECT_TRUE(out[0]->isClosed());

    // Inward, the same displacements reversed through the corners.
    const auto in = engine.expandOnce(*square, {-a, -a, -a, -a}, &failed);
    ASSERT_FALSE(failed);
    EXPECT_NEAR(pointsOf(*in.back())[0].x, a, 1e-12);
    EXPECT_NEAR(pointsOf(*in.back())[2].y, 10 - a, 1e-12);

    engine.expandOnce(*outlineOf({0, 0, 1, 1}, {}, false), {1, 1}, &failed);
    EXPECT_TRUE(failed);
}

TEST(KelPolygonOffsetEngine, SharpSpikeGetsTheMidpointInsteadOfAFarMitre)
{
    // The tip's miter lies about 200 offset distances beyond the moved edges.
    auto spike = outlineOf({0, 0, 100, 0, 300, 1, 100, 2, 0, 2});
    KelPolygon::OffsetEngine engine;
    bool failed = true;
    const double d = 0.01;
    const auto out = engine.expandOnce(*spike, std::vector<double>(5, d), &failed);
    ASSERT_FALSE(failed);
    const auto q = pointsOf(*out.back());
    ASSERT_EQ(q.size(), 5u);
    EXPECT_LT(std::hypot(q[2].x - 300, q[2].y - 1), 2 * d);
    EXPECT_LT(q[2].x, 300 + 2 * d);
    // The square corners keep their miters.
    EXPECT_NEAR(q[0].x, -d, 1e-12);
    EXPECT_NEAR(q[0].y, -d, 1e-12);
}

TEST(KelPolygonOffsets, SquareOutAndInKeepsFourMitredCorners)
{
    struct Case {
        double d;
        double lo, hi;
    };
    const Case cases[] = {{2, -2, 12}, {-2, 2, 8}, {0, -1, 11}, {0.5, -0.5, 10.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.d);
        auto square = outlineOf(kOffsetSquare);
        const auto out = square->operationEXPAND(c.d);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_TRUE(out[0]->isClosed());
        const auto q = pointsOf(*out[0]);
        ASSERT_EQ(q.size(), 4u);
        const double corners[4][2] = {{c.lo, c.lo}, {c.hi, c.lo}, {c.hi, c.hi}, {c.lo, c.hi}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(q[static_cast<size_t>(i)].x, corners[i][0], 1e-9);
            EXPECT_NEAR(q[static_cast<size_t>(i)].y, corners[i][1], 1e-9);
        }
        EXPECT_EQ(square->getOffsetEngine().height, 0.0);
        EXPECT_EQ(square->size(), 4);
    }
}

TEST(KelPolygonOffsets, RefusesUnsoundSlopesAndInputs)
{
    struct Case {
        const char* name;
        std::vector<double> slopes;
    };
    const Case cases[] = {{"flat", {0}}, {"negative", {-10}}, {"vertical", {90}},
                          {"overhang", {120}}, {"not a number", {std::nan("")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto square = outlineOf(kOffsetSquare);
        EXPECT_TRUE(square->operationEXPAND({0}, {361}, c.slopes, 10).empty());
    }
    auto square = outlineOf(kOffsetSquare);
    EXPECT_TRUE(square->operationEXPAND({0, 90}, {361}, {45}, 10).empty());
    EXPECT_TRUE(square->operationEXPAND(std::nan("")).empty());
    EXPECT_TRUE(square->operationEXPAND({0}, {361}, {45}, std::nan("")).empty());
    EXPECT_FALSE(square->operationEXPAND({0}, {361}, {45}, 10).empty());
    auto two = outlineOf({0, 0, 1, 0}, {}, false);
    EXPECT_TRUE(two->operationEXPAND(1).empty());
    KelPolygon empty;
    EXPECT_TRUE(empty.operationEXPAND(1).empty());
}

TEST(KelPolygonOffsets, SectorFormOnASquareMovesEdgesBySlope)
{
    // 45 degrees for facings from 0 up to 180, 60 from 180 up to 361: the top edge (facing
    // 90) moves by 10, the others (270, 360, 180) by 10 / tan 60; one step without
    // cleaning shows the moved edges and the midpoints at the two mixed corners.
    const double steep = 10 / std::tan(60 * kOffsetTestPi / 180);
    ASSERT_NEAR(steep, 5.7735, 1e-4);
    auto square = outlineOf(kOffsetSquare);
    KelPolygon::OffsetEngine engine;
    engine.sectorFrom = {0, 180};
    engine.sectorTo = {180, 361};
    engine.sectorSlope = {45, 60};
    engine.height = 10;
    engine.cleanFactor = 0;
    const std::vector<double> d = engine.edgeDistances(*square);
    EXPECT_NEAR(d[0], steep, 1e-12);
    EXPECT_NEAR(d[1], steep, 1e-12);
    EXPECT_NEAR(d[2], 10, 1e-12);
    EXPECT_NEAR(d[3], steep, 1e-12);
    bool failed = true;
    const auto once = engine.expandOnce(*square, d, &failed);
    ASSERT_FALSE(failed);
    const auto q = pointsOf(*once.back());
    ASSERT_EQ(q.size(), 4u);
    const double expected[4][2] = {{-steep, -steep},
                                   {10 + steep, -steep},
                                   {(10 + steep + 10) / 2, (10 + 10 + 10) / 2},
                                   {(0 - steep) / 2, (10 + 10 + 10) / 2}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(q[i].x, expected[i][0], 1e-9) << i;
        EXPECT_NEAR(q[i].y, expected[i][1], 1e-9) << i;
    }

    // The whole operation: one closed four-cornered outline around the square, and the
    // engine keeps the sectors and height it was given.
    const auto out = square->operationEXPAND({0, 180}, {180, 361}, {45, 60}, 10);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0]->isClosed());
    ASSERT_EQ(out[0]->size(), 4);
    for (const auto& p : pointsOf(*out[0]))
        EXPECT_GE(std::max({-p.x, p.x - 10, -p.y, p.y - 10}), steep / 2);
    EXPECT_EQ(square->getOffsetEngine().height, 10.0);
    EXPECT_EQ(square->getOffsetEngine().sectorSlope, (std::vector<double>{45, 60}));
}

TEST(KelPolygonOffsets, DropsSmallSplitPiecesAndKeepsLargeOnes)
{
    // A dumbbell whose waist closes when offset inwards: both squares come out, the one
    // carried through every step shrunk by the whole distance; a tiny lobe falls below
    // 5 % of the perimeter and is dropped.
    auto dumbbell = outlineOf({0, 0, 10, 0, 10, 4, 14, 4, 14, 0, 24, 0, 24, 10, 14, 10, 14, 6,
                               10, 6, 10, 10, 0, 10});
    const auto pieces = dumbbell->operationEXPAND(-1.5);
    ASSERT_GE(pieces.size(), 2u);
    int squares = 0;
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece->isClosed());
        EXPECT_TRUE(ringIsSimple(*piece));
        for (const auto& v : pointsOf(*piece))
            EXPECT_TRUE(dumbbell->isInsideVector(v.x, v.y));
        squares += piece->area2D() > 7 * 7 - 1 && piece->area2D() < 8.2 * 8.2 ? 1 : 0;
    }
    EXPECT_EQ(squares, 2);
    EXPECT_NEAR(pieces.back()->area2D(), 7 * 7, 1e-6);
    auto lobed = outlineOf({0, 0, 40, 0, 40, 40, 0, 40, 0, 20.6, -2, 20.6, -2, 19.4, 0, 19.4});
    const auto one = lobed->operationEXPAND(-1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_NEAR(one[0]->area2D(), 38 * 38, 1.0);
}

TEST(KelPolygonOffsets, MatchesShapelyMitredBufferAndStaysSimple)
{
    struct Case {
        const char* name;
        std::vector<double> xy;
        double d;
    };
    std::vector<double> hexagon;
    for (int k = 0; k < 6; ++k) {
        hexagon.push_back(3 + 5 * std::cos(k * kOffsetTestPi / 3 + 0.2));
        hexagon.push_back(-1 + 5 * std::sin(k * kOffsetTestPi / 3 + 0.2));
    }
    const std::vector<double> star = kel::test::starOutline(10, 4, 10);
    const std::vector<double> lshape = {0, 0, 6, 0, 6, 2, 2, 2, 2, 5, 0, 5};
    const std::vector<double> quad = {1, 1, 9, 2, 8, 7, 0, 5};
    const std::vector<Case> cases = {
        {"square out", kOffsetSquare, 3},   {"square in", kOffsetSquare, -0.9},
        {"quad out", quad, 1.5},      {"quad in", quad, -0.4},
        {"hexagon out", hexagon, 2},  {"hexagon in", hexagon, -0.8},
        {"L out", lshape, 0.5},       {"L in", lshape, -0.15},
        {"star out", star, 0.6},      {"star in", star, -0.2},
    };
    std::vector<std::string> args;
    for (const Case& c : cases) {
        std::ostringstream h;
        h.precision(17);
        h << c.d;
        args.push_back("buffer|" + kel::test::xyText(c.xy) + ";" + h.str());
        args.push_back("valid|" + kel::test::xyText(c.xy));
    }
    std::vector<KelPolygon::Outlines> results;
    for (const Case& c : cases) {
        auto p = outlineOf(c.xy);
        results.push_back(p->operationEXPAND(c.d));
        if (results.back().size() == 1)
            args.push_back("valid|" + kel::test::xyText(*results.back()[0]));
    }
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(offsetReferenceScript(), args, out, errors)) << errors;
    std::istringstream lines(out);
    std::vector<std::vector<double>> references;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        ASSERT_TRUE(lines >> count);
        std::vector<double> reference(2 * static_cast<size_t>(std::max(count, 0)));
        for (double& v : reference)
            lines >> v;
        int inputValid = 0;
        lines >> inputValid;
        ASSERT_EQ(inputValid, 1);
        references.push_back(reference);
    }
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        ASSERT_EQ(results[k].size(), 1u);
        int valid = 0;
        lines >> valid;
        EXPECT_EQ(valid, 1);
        const auto q = pointsOf(*results[k][0]);
        const std::vector<double>& reference = references[k];
        ASSERT_EQ(q.size() * 2, reference.size());
        for (const auto& p : q) {
            double best = 1e300;
            for (size_t j = 0; j + 1 < reference.size(); j += 2)
                best = std::min(best, std::hypot(p.x - reference[j], p.y - reference[j + 1]));
            EXPECT_LT(best, 1e-6);
        }
    }
}

TEST(KelPolygonOffsets, InwardWiderThanTheShapeGivesNothingOrValidPieces)
{
    const std::vector<std::vector<double>> shapes = {
        kOffsetSquare, {0, 0, 6, 0, 6, 2, 2, 2, 2, 5, 0, 5}, kel::test::starOutline(10, 4, 10)};
    std::vector<std::string> args;
    std::vector<KelPolygon::Outlines> pieces;
    for (const auto& xy : shapes)
        for (double d : {-6.0, -20.0}) {
            auto p = outlineOf(xy);
            pieces.push_back(p->operationEXPAND(d));
            for (const auto& piece : pieces.back()) {
                EXPECT_TRUE(piece->isClosed());
                EXPECT_TRUE(ringIsSimple(*piece));
                for (const auto& v : pointsOf(*piece))
                    EXPECT_TRUE(p->isInsideVector(v.x, v.y));
                args.push_back("valid|" + kel::test::xyText(*piece));
            }
        }
    if (args.empty())
        return;
    std::string out, errors;
    ASSERT_TRUE(kel::test::runPythonScript(offsetReferenceScript(), args, out, errors)) << errors;
    std::istringstream lines(out);
    for (size_t i = 0; i < args.size(); ++i) {
        int valid = 0;
        ASSERT_TRUE(lines >> valid);
        EXPECT_EQ(valid, 1) << args[i];
    }
}

TEST(KelPolygonOutlineOperations, DegenerateInputsGiveDefinedResults)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> xy;
    };
    const Case cases[] = {{"empty", {}},
                          {"one point", {1, 1}},
                          {"two points", {0, 0, 5, 0}},
                          {"zero-length edge", {0, 0, 10, 0, 10, 0, 10, 10, 0, 10}},
                          {"not a number", {0, 0, 10, 0, nan, 5, 10, 10, 0, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            auto p = std::make_shared<KelPolygon>();
            for (size_t i = 0; i + 1 < c.xy.size(); i += 2)
                p->addForcedControlPoint(c.xy[i], c.xy[i + 1], i == 2 ? -99999 : i == 4 ? -100000 : 0);
            p->close();
            return p;
        };
        for (const auto& piece : make()->operationEXPAND(1.0)) {
            EXPECT_TRUE(piece->isClosed());
            for (const auto& q : pointsOf(*piece)) {
                EXPECT_TRUE(std::isfinite(q.x));
                EXPECT_TRUE(std::isfinite(q.y));
            }
        }
        for (const auto& piece : make()->operationEXPAND({0}, {361}, {45}, 10))
            EXPECT_TRUE(piece->isClosed());
        const auto ramp = make()->operationRAMP({0}, {361}, {45}, 10, 15, 100, true);
        if (!ramp.empty()) {
            EXPECT_TRUE(ramp.back()->isClosed());
        }
        auto p = make();
        p->neighboursCleaning(0.5, 0.5, 0.01);
        EXPECT_LE(p->size(), static_cast<int32_t>(c.xy.size() / 2));
        std::vector<long> flags(c.xy.size() / 2, 1);
        make()->neighboursUseless(0.5, true, &flags);
        make()->neighboursJoining(0.5, true, &flags);
        make()->makeSplinedPolygon(3);
        make()->densify(2);
        make()->makeConvexHull(p.get());
        make()->setClockWise();
        make()->tagsVertex();
    }
    // The zero-length edge does not move; its corner is bevelled in the first step and
    // the square around it still offsets, up to that small cut.
    auto doubled = outlineOf({0, 0, 10, 0, 10, 10, 0, 10});
    doubled->insertControlPoint(10, 0, 0, 2);
    const auto out = doubled->operationEXPAND(1.0);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0]->isClosed());
    EXPECT_GT(out[0]->area2D(), 12 * 12 - 0.5);
    EXPECT_LE(out[0]->area2D(), 12 * 12 + 1e-9);
    for (const auto& q : pointsOf(*doubled))
        EXPECT_TRUE(out[0]->isInsideVector(q.x, q.y));
}
