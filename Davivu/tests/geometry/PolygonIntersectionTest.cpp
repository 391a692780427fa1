#include "geometry/PolygonIntersection.h"

#include "DistributionPython.h"
#include "geometry/GeometryBasic.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A call with arrays sized as the routine asks: room for both lists, the crossings
// and the closing copies.
struct Intersection {
    std::vector<float> a, b, out;
    int n1 = 0, n2 = 0, nout = 0, nrings = 0, ierr = 0;
    float area = 0.0f;

    Intersection(const std::vector<float>& p, const std::vector<float>& q, int maxout = 400)
    {
        n1 = static_cast<int>(p.size() / 2);
        n2 = static_cast<int>(q.size() / 2);
        const size_t room = 2 * static_cast<size_t>(n1 + n2 + 2 * 100 + 1);
        a.assign(room, -99.0f);
        b.assign(room, -99.0f);
        std::copy(p.begin(), p.end(), a.begin());
        std::copy(q.begin(), q.end(), b.begin());
        out.assign(2 * static_cast<size_t>(maxout), -99.0f);
        int capacity = maxout;
        EXPECT_EQ(polyint_(a.data(), &n1, b.data(), &n2, out.data(), &nout, &capacity, &nrings,
                           &area, &ierr),
                  0);
    }

    // Ring r (0-based): its vertices without the closing copy.
    std::vector<float> ring(int r) const
    {
        int pos = 0;
        for (int k = 0; k < r; ++k)
            pos += static_cast<int>(out[2 * pos]) + 2;
        const int m = static_cast<int>(out[2 * pos]);
        EXPECT_EQ(out[2 * pos + 1], static_cast<float>(m + 3));
        std::vector<float> v(out.begin() + 2 * (pos + 1), out.begin() + 2 * (pos + 1 + m));
        EXPECT_EQ(out[2 * (pos + 1 + m)], v[0]);
        EXPECT_EQ(out[2 * (pos + 1 + m) + 1], v[1]);
        return v;
    }
};

double signedArea(const std::vector<float>& v)
{
    double s = 0.0;
    const size_t n = v.size() / 2;
    for (size_t k = 0; k < n; ++k) {
        const size_t j = (k + 1) % n;
        s += double(v[2 * k]) * v[2 * j + 1] - double(v[2 * j]) * v[2 * k + 1];
    }
    return 0.5 * s;
}

const std::vector<float> square02 = {0, 0, 2, 0, 2, 2, 0, 2};
const std::vector<float> square13 = {1, 1, 3, 1, 3, 3, 1, 3};

} // namespace

TEST(PolygonIntersection, OverlappingSquaresGiveOneClockwiseRing)
{
    Intersection r(square02, square13);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nrings, 1);
    EXPECT_EQ(r.nout, 5);
    EXPECT_FLOAT_EQ(r.area, 1.0f);
    const std::vector<float> expected = {2, 1, 1, 1, 1, 2, 2, 2};
    EXPECT_EQ(r.ring(0), expected);
    // Both lists come back closed and clockwise with their first vertex kept.
    EXPECT_EQ(r.a[0], 0.0f);
    EXPECT_EQ(r.a[1], 0.0f);
    EXPECT_LT(signedArea(std::vector<float>(r.a.begin(), r.a.begin() + 2 * r.n1)), 0.0);
    EXPECT_EQ(r.a[2 * r.n1], r.a[0]);
    EXPECT_EQ(r.a[2 * r.n1 + 1], r.a[1]);
    EXPECT_EQ(r.n1, 6); // the square and its two crossings
}

TEST(PolygonIntersection, BarAndArchGiveTwoRings)
{
    const std::vector<float> bar = {0, 0, 5, 0, 5, 1, 0, 1};
    const std::vector<float> arch = {1, -1, 2, -1, 2, 3, 3, 3, 3, -1, 4, -1, 4, 4, 1, 4};
    Intersection r(bar, arch);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.nrings, 2);
    EXPECT_EQ(r.nout, 11);
    EXPECT_FLOAT_EQ(r.area, 2.0f);
    for (int k = 0; k < 2; ++k) {
        const std::vector<float> ring = r.ring(k);
        ASSERT_EQ(ring.size(), 8u);
        EXPECT_FLOAT_EQ(static_cast<float>(signedArea(ring)), -1.0f);
        float xmin = 1e9f, xmax = -1e9f;
        for (size_t i = 0; i < 4; ++i) {
            xmin = std::min(xmin, ring[2 * i]);
            xmax = std::max(xmax, ring[2 * i]);
            EXPECT_TRUE(ring[2 * i + 1] == 0.0f || ring[2 * i + 1] == 1.0f);
        }
        EXPECT_EQ(xmax - xmin, 1.0f);
        EXPECT_TRUE(xmin == 1.0f || xmin == 3.0f);
    }
}

struct NoRingCase {
    const char* name;
    std::vector<float> p, q;
};

class PolygonIntersectionNone : public ::testing::TestWithParam<NoRingCase> {};

TEST_P(PolygonIntersectionNone, ReportsNoRing)
{
    Intersection r(GetParam().p, GetParam().q);
    EXPECT_EQ(r.nout, -1);
    EXPECT_EQ(r.nrings, 0);
    EXPECT_EQ(r.area, 0.0f);
    EXPECT_EQ(r.ierr, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonIntersectionNone,
    ::testing::Values(
        NoRingCase{"BoxesTouch", square02, {2, 0, 4, 0, 4, 2, 2, 2}},
        NoRingCase{"SquareInTheNotch", {0, 0, 6, 0, 6, 2, 2, 2, 2, 6, 0, 6}, {3, 3, 5, 3, 5, 5, 3, 5}},
        NoRingCase{"TooFewVertices", {}, square02}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonIntersection, InnerPolygonIsTheRing)
{
    const std::vector<float> inner = {1, 1, 3, 1, 3, 2, 1, 2};
    const std::vector<float> outer = {0, 0, 5, 0, 5, 5, 0, 5};
    for (bool innerFirst : {true, false}) {
        Intersection r(innerFirst ? inner : outer, innerFirst ? outer : inner);
        EXPECT_EQ(r.nrings, 1);
        EXPECT_FLOAT_EQ(r.area, 2.0f);
        const std::vector<float> ring = r.ring(0);
        ASSERT_EQ(ring.size(), 8u);
        // The inner polygon turned clockwise, starting at its first vertex.
        const std::vector<float> expected = {1, 1, 1, 2, 3, 2, 3, 1};
        EXPECT_EQ(ring, expected);
        EXPECT_EQ(r.nout, 5);
    }
}

TEST(PolygonIntersection, IdenticalSquaresGiveTheSquare)
{
    Intersection r(square02, square02);
    EXPECT_EQ(r.nrings, 1);
    EXPECT_FLOAT_EQ(r.area, 4.0f);
    std::vector<float> ring = r.ring(0);
    ASSERT_EQ(ring.size(), 8u);
    EXPECT_FLOAT_EQ(static_cast<float>(signedArea(ring)), -4.0f);
}

TEST(PolygonIntersection, SmallOutputReportsWithListsBack)
{
    // Room for the crossings, not for the ring's six pairs.
    Intersection r(square02, square13, 5);
    EXPECT_EQ(r.ierr, 1);
    EXPECT_EQ(r.nrings, 1);
    // Closed, clockwise, with the crossings, in the caller's coordinates.
    EXPECT_EQ(r.n1, 6);
    const std::vector<float> first(r.a.begin(), r.a.begin() + 2 * r.n1);
    EXPECT_EQ(first[0], 0.0f);
    EXPECT_EQ(first[1], 0.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(signedArea(first)), -4.0f);
    const std::vector<float> second(r.b.begin(), r.b.begin() + 2 * r.n2);
    EXPECT_EQ(second[0], 1.0f);
    EXPECT_EQ(second[1], 1.0f);
    EXPECT_FLOAT_EQ(static_cast<float>(signedArea(second)), -4.0f);
}

TEST(PolygonIntersection, MoreThanAHundredCrossingsReportWithListsBack)
{
    // A comb of 75 teeth, counter-clockwise; a bar across all teeth crosses it 150 times.
    const int teeth = 75;
    const float right = 100.0f + 2.0f * teeth;
    std::vector<float> comb = {99.0f, 999.0f, right, 999.0f, right, 1002.0f};
    for (int k = teeth - 1; k >= 0; --k) {
        const float x = 100.0f + 2.0f * k;
        comb.insert(comb.end(), {x + 1.0f, 1002.0f, x + 1.0f, 1010.0f, x, 1010.0f, x, 1002.0f});
    }
    comb.insert(comb.end(), {99.0f, 1002.0f});
    const std::vector<float> bar = {90.0f, 1004.0f, 300.0f, 1004.0f, 300.0f, 1020.0f, 90.0f, 1020.0f};
    Intersection r(comb, bar, 1000);
    EXPECT_EQ(r.ierr, 1);
    const int n = static_cast<int>(comb.size() / 2);
    ASSERT_EQ(r.n1, n);
    ASSERT_EQ(r.n2, 4);
    // Back in the caller's coordinates, turned clockwise with the first vertex kept.
    EXPECT_EQ(r.a[0], comb[0]);
    EXPECT_EQ(r.a[1], comb[1]);
    for (int k = 1; k < n; ++k) {
        EXPECT_EQ(r.a[2 * k], comb[2 * (n - k)]) << k;
        EXPECT_EQ(r.a[2 * k + 1], comb[2 * (n - k) + 1]) << k;
    }
    EXPECT_EQ(r.a[2 * n], comb[0]);
    EXPECT_EQ(r.b[0], 90.0f);
    EXPECT_EQ(r.b[1], 1004.0f);
    EXPECT_EQ(r.b[2], 90.0f);
    EXPECT_EQ(r.b[3], 1020.0f);
}

TEST(PolygonIntersection, ExportedByUndecoratedNames)
{
    const std::string path = std::string(KEL_BIN_DIR) + "/libQuarvexLibraryx64.so";
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    for (const char* name : {"polyint_", "polyclass_", "segcross_", "ptonseg_", "polyarea_"})
        EXPECT_NE(dlsym(lib, name), nullptr) << name;
    using PolyintFn = int (*)(float*, int*, float*, int*, float*, int*, int*, int*, float*, int*);
    const auto polyint = reinterpret_cast<PolyintFn>(dlsym(lib, "polyint_"));
    ASSERT_NE(polyint, nullptr);
    std::vector<float> a(64), b(64), out(64);
    std::copy(square02.begin(), square02.end(), a.begin());
    std::copy(square13.begin(), square13.end(), b.begin());
    int n1 = 4, n2 = 4, nout = 0, maxout = 32, nrings = 0, ierr = 0;
    float area = 0.0f;
    EXPECT_EQ(polyint(a.data(), &n1, b.data(), &n2, out.data(), &nout, &maxout, &nrings, &area, &ierr), 0);
    EXPECT_FLOAT_EQ(area, 1.0f);
    dlclose(lib);
}

struct ClassCase {
    const char* name;
    float x, y;
    int expected;
};

class PolygonClassify : public ::testing::TestWithParam<ClassCase> {};

TEST_P(PolygonClassify, InsideOutsideOrOnTheBoundary)
{
    std::vector<float> square = {0, 0, 0, 2, 2, 2, 2, 0, 0, 0};
    int n = 4;
    float x = GetParam().x, y = GetParam().y;
    EXPECT_EQ(polyclass_(&x, &y, square.data(), &n), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PolygonClassify,
    ::testing::Values(ClassCase{"Inside", 1, 1, 1}, ClassCase{"Outside", 3, 1, 0},
                      ClassCase{"Vertex", 2, 2, 2}, ClassCase{"OnEdge", 1, 2, 2},
                      ClassCase{"WithinTolerance", 1, 2.0005f, 2},
                      ClassCase{"JustOutside", 1, 2.01f, 0}, ClassCase{"BelowOutside", 1, -3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CrossCase {
    const char* name;
    float s[8];
    int code;
    float x, y;
};

class SegmentCrossing : public ::testing::TestWithParam<CrossCase> {};

TEST_P(SegmentCrossing, CodesAndPoint)
{
    CrossCase c = GetParam();
    float xi = 0, yi = 0;
    int code = -1;
    segcross_(&c.s[0], &c.s[1], &c.s[2], &c.s[3], &c.s[4], &c.s[5], &c.s[6], &c.s[7], &xi, &yi, &code);
    EXPECT_EQ(code, c.code);
    if (c.code > 0) {
        EXPECT_FLOAT_EQ(xi, c.x);
        EXPECT_FLOAT_EQ(yi, c.y);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentCrossing,
    ::testing::Values(CrossCase{"Proper", {0, 0, 2, 2, 0, 2, 2, 0}, 4, 1, 1},
                      CrossCase{"AtEndOfSecond", {0, 0, 2, 2, 1, 1, 2, 0}, 3, 1, 1},
                      CrossCase{"AtEndOfFirst", {0, 0, 1, 1, 0, 2, 2, 0}, 2, 1, 1},
                      CrossCase{"AtBothEnds", {0, 0, 1, 1, 1, 1, 2, 0}, 1, 1, 1},
                      CrossCase{"Parallel", {0, 0, 1, 0, 0, 1, 1, 1}, 0, 0, 0},
                      CrossCase{"Apart", {0, 0, 1, 1, 3, 0, 4, -2}, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PolygonIntersection, DegenerateInputNeitherCrashesNorReadsPastTheLists)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A repeated vertex (zero-length edge), a NaN vertex, single points.
    const std::vector<std::vector<float>> odd = {
        {0, 0, 2, 0, 2, 0, 2, 2, 0, 2}, {0, 0, nan, 1, 2, 2, 0, 2}, {1, 1}, {1, 1, 1, 1, 1, 1}};
    for (const auto& p : odd)
        for (const auto& q : {square13, square02}) {
            Intersection r(p, q, 64);
            EXPECT_TRUE(r.nout == -1 || r.nout >= 0);
            Intersection s(q, p, 64);
            EXPECT_TRUE(s.ierr == 0 || s.ierr == 1);
        }
}

// Areas against shapely on seeded random pairs.

namespace {

// A polygon around (cx, cy): convex ones have vertices at sorted random angles on a
// circle; star-shaped ones at random radii, one in each of n equal sectors, so that no
// gap reaches half a turn and the outline stays simple.
std::vector<float> randomPolygon(int* seed, bool convex)
{
    const int n = (convex ? 3 : 4) + static_cast<int>(GeometryBasic::d_uniform_01(seed) * 8);
    const double cx = 10.0 * GeometryBasic::d_uniform_01(seed);
    const double cy = 10.0 * GeometryBasic::d_uniform_01(seed);
    const double r = 2.0 + 6.0 * GeometryBasic::d_uniform_01(seed);
    const double turn = 2.0 * 3.141592653589793;
    std::vector<double> angles;
    for (int k = 0; k < n; ++k) {
        const double u = GeometryBasic::d_uniform_01(seed);
        angles.push_back(convex ? turn * u : turn * (k + 0.8 * u) / n);
    }
    std::sort(angles.begin(), angles.end());
    std::vector<float> v;
    for (double a : angles) {
        const double radius = convex ? r : r * (0.3 + 0.7 * GeometryBasic::d_uniform_01(seed));
        v.push_back(static_cast<float>(cx + radius * std::cos(a)));
        v.push_back(static_cast<float>(cy + radius * std::sin(a)));
    }
    return v;
}

std::vector<double> shapelyAreas(const std::vector<std::vector<float>>& polygons)
{
    const auto path = std::filesystem::temp_directory_path() /
                      ("polyint_pairs_" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream f(path);
        f.precision(9);
        for (const auto& p : polygons) {
            for (float v : p)
                f << v << ' ';
            f << '\n';
        }
    }
    std::string out, errors;
    const bool ok = kel::test::runPythonScript(
        std::string(KEL_TEST_DATA_DIR) + "/geometry/intersection_areas.py", {path.string()}, out,
        errors);
    std::filesystem::remove(path);
    EXPECT_TRUE(ok) << errors;
    std::vector<double> areas;
    std::istringstream lines(out);
    double a = 0.0;
    while (lines >> a)
        areas.push_back(a);
    return areas;
}

void compareWithShapely(bool convex, int seedValue, int* disagreements)
{
    int seed = seedValue;
    std::vector<std::vector<float>> polygons;
    for (int k = 0; k < 400; ++k)
        polygons.push_back(randomPolygon(&seed, convex));
    const std::vector<double> reference = shapelyAreas(polygons);
    ASSERT_EQ(reference.size(), 200u);
    *disagreements = 0;
    for (int k = 0; k < 200; ++k) {
        Intersection r(polygons[2 * k], polygons[2 * k + 1], 2000);
        ASSERT_EQ(r.ierr, 0) << k;
        const double expected = reference[k];
        const double got = r.nout < 0 ? 0.0 : r.area;
        const bool agree = std::fabs(got - expected) <= 1e-3 * std::max(expected, 1.0);
        if (!agree)
            ++*disagreements;
        if (convex) {
            EXPECT_TRUE(agree) << "pair " << k << ": " << got << " against " << expected;
        }
    }
}

} // namespace

TEST(PolygonIntersection, ConvexPairsMatchShapelyAreas)
{
    int disagreements = 0;
    compareWithShapely(true, 12345, &disagreements);
    EXPECT_EQ(disagreements, 0);
}

TEST(PolygonIntersection, StarShapedPairsMatchShapelyAreas)
{
    int disagreements = 0;
    compareWithShapely(false, 777, &disagreements);
    EXPECT_EQ(disagreements, 0);
}
