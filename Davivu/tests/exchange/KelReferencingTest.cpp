#include "exchange/KelReferencing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

// World position of pixel (c, r) of a rotated, scaled image.
void worldOfPixel(double c, double r, double* x, double* y)
{
    *x = 5000 + 2.0 * c - 0.5 * r;
    *y = 8000 + 1.0 * c + 1.5 * r;
}

TEST(KelReferencing, ThreeImageCornersMapTheFourth)
{
    const double w = 640, h = 480;
    KelReferencing toPixel;
    for (const auto& corner : {std::pair{0.0, 0.0}, std::pair{w, h}, std::pair{w, 0.0}}) {
        double x, y;
        worldOfPixel(corner.first, corner.second, &x, &y);
        toPixel.addPoint(corner.first, corner.second, x, y);
    }
    double x, y, u = -1, v = -1;
    worldOfPixel(0, h, &x, &y);
    toPixel.mapPoint(x, y, &u, &v);
    EXPECT_NEAR(u, 0, 1e-9);
    EXPECT_NEAR(v, h, 1e-9);
    // One affine map everywhere, inside the triangle or not.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> any(-2000, 2000);
    for (int i = 0; i < 50; ++i) {
        const double c = any(random), r = any(random);
        worldOfPixel(c, r, &x, &y);
        toPixel.mapPoint(x, y, &u, &v);
        EXPECT_NEAR(u, c, 1e-7);
        EXPECT_NEAR(v, r, 1e-7);
    }
}

TEST(KelReferencing, ControlPointsMapOntoTheirTargetsAndNeighboursAgree)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coord(0, 100), shift(-3, 3);
    std::vector<std::vector<double>> points;
    KelReferencing ref;
    for (int i = 0; i < 12; ++i) {
        const double x = coord(random), y = coord(random);
        // Targets are not one affine image of the sources.
        const double u = 3 * x + shift(random), v = -2 * y + x * 0.1 + shift(random);
        points.push_back({x, y, u, v});
        ref.addPoint(u, v, x, y);
    }
    for (const auto& p : points) {
        double u, v;
        ref.mapPoint(p[0], p[1], &u, &v);
        EXPECT_NEAR(u, p[2], 1e-7);
        EXPECT_NEAR(v, p[3], 1e-7);
    }
    // Continuous: nearby points map nearby (the maps agree along shared edges).
    std::uniform_real_distribution<double> inner(20, 80);
    for (int i = 0; i < 200; ++i) {
        const double x = inner(random), y = inner(random);
        double u0, v0, u1, v1;
        ref.mapPoint(x, y, &u0, &v0);
        ref.mapPoint(x + 1e-7, y - 1e-7, &u1, &v1);
        EXPECT_NEAR(u0, u1, 1e-4);
        EXPECT_NEAR(v0, v1, 1e-4);
    }
}

TEST(KelReferencing, AddingAPointTriangulatesAgain)
{
    KelReferencing ref;
    ref.addPoint(0, 0, 0, 0);
    ref.addPoint(10, 0, 10, 0);
    ref.addPoint(0, 10, 0, 10);
    double u, v;
    ref.mapPoint(10, 10, &u, &v);
    EXPECT_NEAR(u, 10, 1e-9); // the identity, extrapolated
    EXPECT_NEAR(v, 10, 1e-9);

    KelReferencing copy(ref);
    ref.addPoint(30, 40, 10, 10);
    ref.mapPoint(10, 10, &u, &v);
    EXPECT_NEAR(u, 30, 1e-9);
    EXPECT_NEAR(v, 40, 1e-9);
    // The copy keeps its own control points and maps.
    copy.mapPoint(10, 10, &u, &v);
    EXPECT_NEAR(u, 10, 1e-9);
    KelReferencing assigned;
    assigned = ref;
    assigned.mapPoint(10, 10, &u, &v);
    EXPECT_NEAR(v, 40, 1e-9);
}

TEST(KelReferencing, NoUsableTriangleLeavesTheOutputs)
{
    struct Case {
        std::vector<std::vector<double>> control; // u, v, x, y
        double x, y;
    };
    const Case cases[] = {
        {{}, 1, 1},
        {{{0, 0, 0, 0}, {1, 1, 1, 1}}, 0.5, 0.5},
        {{{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}}, 1, 1}, // sources on one line
        {{{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}}, 2e8, 0}, // too far away
    };
    for (const Case& c : cases) {
        KelReferencing ref;
        for (const auto& p : c.control)
            ref.addPoint(p[0], p[1], p[2], p[3]);
        double u = -7, v = -8;
        ref.mapPoint(c.x, c.y, &u, &v);
        EXPECT_EQ(u, -7) << c.control.size();
        EXPECT_EQ(v, -8);
    }
}

} // namespace
