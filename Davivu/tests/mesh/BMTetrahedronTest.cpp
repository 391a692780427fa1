#include "mesh/BMTetrahedron.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const double unitCorners[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

BMTetrahedron make(const double c[12], bool surface = false)
{
    BMTetrahedron t;
    t.setPoints(c, surface);
    return t;
}

struct InsideCase {
    const char* name;
    double p[3];
    bool inside;
    double distance; // signed distance to face 0
};

class BMTetrahedronInside : public ::testing::TestWithParam<InsideCase> {};

} // namespace

TEST(BMTetrahedron, CornersAndFlag)
{
    BMTetrahedron t;
    EXPECT_FALSE(t.haveSurface());
    t.setPoints(unitCorners, true);
    EXPECT_TRUE(t.haveSurface());
    const double q[3] = {5, 6, 7};
    t.setPoint(2, q);
    t.setPoint(4, unitCorners);
    t.setPoint(-1, unitCorners);
    double p[3] = {-1, -1, -1};
    t.getPoint(2, p);
    EXPECT_EQ(p[0], 5.0);
    EXPECT_EQ(p[1], 6.0);
    EXPECT_EQ(p[2], 7.0);
    t.getPoint(3, p);
    EXPECT_EQ(p[2], 1.0);
    t.getPoint(4, p);
    EXPECT_EQ(p[2], 1.0);
}

TEST(BMTetrahedron, FacesAndTriangles)
{
    const double c[12] = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const BMTetrahedron t = make(c);
    const int faces[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    for (int f = 0; f < 4; ++f) {
        int a = -1, b = -1, d = -1;
        t.getFace(f, &a, &b, &d);
        EXPECT_EQ(a, faces[f][0]) << f;
        EXPECT_EQ(b, faces[f][1]) << f;
        EXPECT_EQ(d, faces[f][2]) << f;
        double p[3], q[3], r[3];
        t.getTriangle(f, p, q, r);
        EXPECT_EQ(p[0], c[3 * faces[f][0]]) << f;
        EXPECT_EQ(q[1], c[3 * faces[f][1] + 1]) << f;
        EXPECT_EQ(r[2], c[3 * faces[f][2] + 2]) << f;
    }
    for (int f : {-1, 4}) {
        int a = 9, b = 9, d = 9;
        t.getFace(f, &a, &b, &d);
        EXPECT_EQ(a + b + d, 27) << f;
        double p[3], q[3], r[3];
        t.getTriangle(f, p, q, r);
        for (const double* v : {p, q, r})
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(v[k], 0.0) << f;
    }
}

TEST(BMTetrahedron, Volume)
{
    EXPECT_DOUBLE_EQ(make(unitCorners).getVolume(), 1.0 / 6.0);
    const double big[12] = {1, 1, 1, 4, 1, 1, 1, 4, 1, 1, 1, 4};
    EXPECT_DOUBLE_EQ(make(big).getVolume(), 27.0 / 6.0);
}

TEST_P(BMTetrahedronInside, InsideTestAndSignedFaceDistance)
{
    const BMTetrahedron t = make(unitCorners);
    EXPECT_EQ(t.isInsideVector(GetParam().p), GetParam().inside);
    EXPECT_NEAR(t.getSurfaceDistance(GetParam().p), GetParam().distance, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BMTetrahedronInside,
    ::testing::Values(InsideCase{"Centroid", {0.25, 0.25, 0.25}, true, -0.25},
                      InsideCase{"Corner", {0, 0, 1}, true, -1.0},
                      InsideCase{"OnSlantedFace", {0.25, 0.25, 0.5}, true, -0.5},
                      // Near the slanted face: only face 0 is measured.
                      InsideCase{"NearSlantedFace", {0.1, 0.1, 0.75}, true, -0.75},
                      InsideCase{"BeyondSlantedFace", {0.1, 0.1, 0.9}, false, 0.9},
                      InsideCase{"BelowFace0", {0.2, 0.2, -0.3}, false, 0.3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BMTetrahedron, FlatTetrahedronContainsNothingSilently)
{
    const double flat[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const BMTetrahedron t = make(flat);
    const double p[3] = {0.2, 0.2, 0.0};
    testing::internal::CaptureStdout();
    EXPECT_FALSE(t.isInsideVector(p));
    EXPECT_DOUBLE_EQ(t.getSurfaceDistance(p), 0.0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(t.getVolume(), 0.0);
}
