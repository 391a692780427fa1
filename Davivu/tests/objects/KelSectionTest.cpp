#include "objects/KelSection.h"

#include "StreamRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stream_test::readBack;
using stream_test::written;

void expectNear3(const double* a, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(a[0], x, tol);
    EXPECT_NEAR(a[1], y, tol);
    EXPECT_NEAR(a[2], z, tol);
}

double dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A vertical section facing north (normal +y) through the origin with a 4 x 2
// window centred on the origin.
KelSection northFacing()
{
    KelSection s;
    s.setCameraWindow(4, 2);
    s.setCameraPosition(0, 0, 0);
    return s;
}

// Signed distance s(p) = n . (p - anchor).
double signedDistance(const KelSection& s, const double p[3])
{
    double n[3];
    double a[3];
    s.getNormal(n);
    s.getAnchorPoint(a);
    const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    return dot(n, w);
}

} // namespace

// ---- data, naming, camera ---------------------------------------------------------

TEST(KelSection, NewSectionDefaults)
{
    KelSection s;
    EXPECT_EQ(s.getDisplayKey(), -1);
    EXPECT_FALSE(s.haveDisplayKey());
    EXPECT_TRUE(s.isTransparencyModified());
    EXPECT_FALSE(s.isPreferedSectionSet());
    EXPECT_EQ(s.getName(), "");
    // The fields the data leaves unset start defined.
    double front = -1, back = -1, rx = 0, ry = 0;
    s.getTempCorridor(&front, &back);
    EXPECT_EQ(front, 0.0);
    EXPECT_EQ(back, 0.0);
    s.getCameraViewportRatio(&rx, &ry);
    EXPECT_EQ(rx, 1.0);
    EXPECT_EQ(ry, 1.0);
    EXPECT_EQ(s.getUndoType(), 0);
    double st[2];
    const double p[3] = {3, 0, 4};
    s.point3Dto2D(p, st);
    EXPECT_NEAR(std::hypot(st[0], st[1]), 5.0, 1e-12); // the point lies in the plane y = 0
    std::unique_ptr<KelStream> fresh(s.createInstance());
    EXPECT_NE(dynamic_cast<KelSection*>(fresh.get()), nullptr);
}

TEST(KelSection, DisplayKeyUndoAndFlags)
{
    KelSection s;
    s.setDisplayKey(12);
    EXPECT_TRUE(s.haveDisplayKey());
    s.clearDisplayKey();
    EXPECT_EQ(s.getDisplayKey(), -1);
    s.setUndoType(3, "moved");
    EXPECT_EQ(s.getUndoType(), 3);
    EXPECT_EQ(s.getUndoMessage(), "moved");
    s.setImageIsModified();
    EXPECT_TRUE(s.isImageModified());
    EXPECT_FALSE(s.isImageModified());
    s.setTransparencyModified(false);
    s.setTransparency(40);
    EXPECT_EQ(s.getTransparency(), 40);
    EXPECT_TRUE(s.isTransparencyModified());
    EXPECT_TRUE(s.isModified());
    EXPECT_FALSE(s.needRepaint()); // transparency sets the modified flag alone
}

TEST(KelSection, SettersThatMarkTheSectionModified)
{
    using Setter = void (*)(KelSection&);
    const Setter marking[] = {
        [](KelSection& s) { s.setName("A"); },
        [](KelSection& s) { s.setAnchorPoint(1, 2, 3); },
        [](KelSection& s) { s.setAngles(10, 20); },
        [](KelSection& s) { s.setCorridor(1, 2); },
        [](KelSection& s) { s.setCameraWindow(5, 5); },
        [](KelSection& s) { s.scaleCameraWindow(2); },
        [](KelSection& s) { s.setCameraPosition(1, 1, 1); },
        [](KelSection& s) { s.setAnchorPoint(KelSection(), 1, 1, 1); },
    };
    for (Setter f : marking) {
        KelSection s;
        f(s);
        EXPECT_TRUE(s.isModified());
        EXPECT_TRUE(s.needRepaint());
    }
    const Setter quiet[] = {
        [](KelSection& s) { s.setTempCorridor(1, 2); },
        [](KelSection& s) { s.setCameraViewportRatio(2, 2); },
        [](KelSection& s) { s.setPreferedCamera(1, 2, 3, 4, 5); },
        [](KelSection& s) { s.setNormal(1, 2, 3); },
        [](KelSection& s) { s.setPlaneImplicit(0, 0, 1, -2); },
        [](KelSection& s) { s.scaleCameraWindow(0); },
        [](KelSection& s) { s.normalizeName(3, 2); },
    };
    for (Setter f : quiet) {
        KelSection s;
        f(s);
        EXPECT_FALSE(s.isModified());
    }
}

TEST(KelSection, NamesAndPrefixes)
{
    KelSection s;
    s.setName("AB-12");
    s.setName("S12A345");
    EXPECT_EQ(s.getOldName(), "AB-12");
    EXPECT_EQ(s.countNameDigits(), 2);
    struct Case { const char* name; const char* prefix; };
    for (const Case& c : {Case{"AB-12", "AB"}, Case{"+5", ""}, Case{"Plan", "Plan"},
                          Case{"N 7", "N "}}) {
        s.setName(c.name);
        EXPECT_EQ(s.getNamePrefix(), c.prefix);
    }
    s.setName("Plan");
    EXPECT_EQ(s.countNameDigits(), 0);
}

struct NormalizeCase { const char* name; const char* normalized; };

class KelSectionNormalize : public ::testing::TestWithParam<NormalizeCase> {};

TEST_P(KelSectionNormalize, FixedWidthNumbers)
{
    KelSection s;
    s.setName(GetParam().name);
    EXPECT_TRUE(s.normalizeName(5, 2));
    EXPECT_EQ(s.getName(), GetParam().normalized);
}

INSTANTIATE_TEST_SUITE_P(Names, KelSectionNormalize, ::testing::Values(
    NormalizeCase{"N12.5", "N00012.50"}, NormalizeCase{"S0.75E", "S00000.75E"},
    NormalizeCase{"P007", "P00007"}, NormalizeCase{"P000", "P00000"},
    NormalizeCase{"E1234567", "E1234567"}, NormalizeCase{"X.125", "X.125"},
    NormalizeCase{"A1-B22", "A00001-B00022"}, NormalizeCase{"Plan", "Plan"}));

TEST(KelSection, NormalizedNameLongerThanTheLimitIsRefused)
{
    KelSection s;
    // Fourteen numbers of one digit grow to six characters each: 84 fits exactly.
    std::string fits;
    for (int i = 0; i < 14; ++i)
        fits += "-" + std::to_string(i % 9 + 1);
    s.setName(fits);
    EXPECT_TRUE(s.normalizeName(5, 2));
    EXPECT_EQ(s.getName().size(), 84u);
    const std::string tooLong = fits + "-7";
    s.setName(tooLong);
    EXPECT_FALSE(s.normalizeName(5, 2));
    EXPECT_EQ(s.getName(), tooLong);
    s.setName("N1");
    EXPECT_FALSE(s.normalizeName(1000000, 2));
    EXPECT_EQ(s.getName(), "N1");
    s.setName(std::string(100, 'a'));
    EXPECT_FALSE(s.normalizeName(5, 2));
    EXPECT_EQ(s.getName().size(), 100u);
}

TEST(KelSection, CorridorAndAnchorZeroSmallValues)
{
    KelSection s;
    s.setCorridor(-5, 1e-6);
    double front, back;
    s.getCorridor(&front, &back);
    EXPECT_EQ(front, 5.0);
    EXPECT_EQ(back, 0.0);
    s.resetTempCorridor();
    s.getTempCorridor(&front, &back);
    EXPECT_EQ(front, 5.0);
    s.setAnchorPoint(1e-6, 2, -3e-6);
    double a[3];
    s.getAnchorPoint(a);
    expectNear3(a, 0, 2, 0, 0);
    // The basis origin follows the anchor.
    double world[3];
    const double zero[2] = {0, 0};
    s.point2Dto3D(zero, world);
    expectNear3(world, 0, 2, 0, 0);
    s.setAngles(1e-7, -20);
    double az, dip;
    s.getAngles(&az, &dip);
    EXPECT_EQ(az, 0.0);
    EXPECT_EQ(dip, -20.0);
}

TEST(KelSection, AnchorOnAReferencePlane)
{
    KelSection reference; // the plane y = 0
    KelSection s;
    s.setAnchorPoint(7, 7, 7);
    s.setAnchorPoint(reference, 3, 5, 4);
    double a[3];
    s.getAnchorPoint(a);
    expectNear3(a, 3, 0, 4);
    const double origin[2] = {0, 0};
    double world[3];
    s.point2Dto3D(origin, world);
    expectNear3(world, 7, 7, 7, 0); // the basis origin stays
}

TEST(KelSection, CameraWindow)
{
    KelSection s;
    double w, h;
    s.setCameraWindow(0, 50);
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 100.0);
    EXPECT_EQ(h, 50.0);
    s.setCameraWindow(0.001, 0.0011);
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 100.0);
    EXPECT_EQ(h, 0.0011);
    s.setCameraWindow(40, 20);
    s.scaleCameraWindow(0);
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 40.0);
    s.scaleCameraWindow(-2);
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 20.0);
    EXPECT_EQ(h, 10.0);
    s.scaleCameraWindow(1e6);
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 100.0);
}

TEST(KelSection, CameraPositionLiesOnThePlane)
{
    KelSection s;
    s.setAnchorPoint(0, 10, 0);
    s.setCameraPosition(1, 3, 2);
    double c[3];
    s.getCameraPosition(c);
    expectNear3(c, 1, 10, 2);
    // A position stored as it is comes back projected.
    s.setPreferedCamera(5, 5, 5, 30, 20);
    s.resetPreferedCamera();
    s.getCameraPosition(&c[0], &c[1], &c[2]);
    expectNear3(c, 5, 10, 5);
    double w, h;
    s.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 30.0);
}

TEST(KelSection, PreferredCamera)
{
    KelSection s;
    s.setCameraWindow(40, 30);
    s.setCameraPosition(1, 0, 2);
    s.setPreferedCamera(true);
    double p[5];
    s.getPreferedCamera(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[3], 40.0);
    s.setCameraWindow(10, 10);
    s.setPreferedCamera(true); // already set: kept
    s.getPreferedCamera(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[3], 40.0);
    s.setPreferedCamera(false);
    s.getPreferedCamera(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[3], 10.0);
    KelSection none;
    none.setCameraWindow(7, 7);
    none.resetPreferedCamera(); // nothing set: nothing changes
    double w, h;
    none.getCameraWindow(&w, &h);
    EXPECT_EQ(w, 7.0);
}

TEST(KelSection, ImageRectangle)
{
    KelSection::Rect r;
    r.setRect(5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5);
    EXPECT_FALSE(r.isInitialized());
    r.setRect(5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6);
    EXPECT_TRUE(r.isInitialized());

    KelSection s = northFacing();
    double c[12];
    s.getImageRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                   &c[11]);
    expectNear3(c, 2, 0, -1); // the section rectangle replaced the empty one
    expectNear3(c + 9, -2, 0, -1);
    s.setImageRect(r);
    s.getImageRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                   &c[11]);
    EXPECT_EQ(c[11], 6.0);
    EXPECT_FALSE(KelSection::mapImage(false));
    EXPECT_TRUE(KelSection::mapImage(true));
    s.getImageRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                   &c[11]);
    EXPECT_NEAR(c[11], -1.0, 1e-12); // with the switch on, always the section rectangle
    EXPECT_FALSE(KelSection::mapImage(true));
    s.setImageRect(r);
    s.initImageRect();
    KelSection::Rect out;
    s.getImageRect(&out);
    double x0, y0, z0, x1, y1, z1, x2, y2, z2, x3, y3, z3;
    out.getRect(&x0, &y0, &z0, &x1, &y1, &z1, &x2, &y2, &z2, &x3, &y3, &z3);
    EXPECT_NEAR(x0, 2.0, 1e-12);
    EXPECT_NEAR(z2, 1.0, 1e-12);
}

TEST(KelSection, SetCopiesTheViewAndPlane)
{
    KelSection source;
    source.setName("old");
    source.setName("N100");
    source.setAngles(30, 10);
    source.setCorridor(2, 3);
    source.setAnchorPoint(1, 2, 3);
    source.setCameraPosition(40, 50, 60);
    source.setCameraWindow(70, 80);
    source.setCameraViewportRatio(2, 3);
    source.setDisplayKey(5);
    KelSection s;
    s.setName("mine");
    s.setModification(false);
    s.set(source);
    EXPECT_EQ(s.getName(), "N100");
    EXPECT_EQ(s.getOldName(), "");
    EXPECT_FALSE(s.isModified());
    EXPECT_EQ(s.getDisplayKey(), -1);
    double a, b, c[3], d[3];
    s.getAngles(&a, &b);
    EXPECT_EQ(a, 30.0);
    s.getCorridor(&a, &b);
    EXPECT_EQ(b, 3.0);
    s.getCameraViewportRatio(&a, &b);
    EXPECT_EQ(b, 3.0);
    s.getCameraPosition(c);
    source.getCameraPosition(d);
    expectNear3(c, d[0], d[1], d[2], 1e-12);
}

// ---- plane geometry -----------------------------------------------------------------

TEST(KelSectionGeometry, NormalsOfTheAngles)
{
    KelSection s;
    double n[3];
    s.getNormal(n);
    expectNear3(n, 0, 1, 0, 1e-13);
    s.setAngles(90, 0);
    s.getNormal(n);
    expectNear3(n, 1, 0, 0, 1e-13);
    s.setAngles(0, 90);
    s.getNormal(n);
    expectNear3(n, 0, 0, 1, 1e-13);
}

struct SetNormalCase { double a, b, c, azimuth, dip; };

class KelSectionSetNormal : public ::testing::TestWithParam<SetNormalCase> {};

TEST_P(KelSectionSetNormal, AnglesOfADirection)
{
    const SetNormalCase& c = GetParam();
    KelSection s;
    s.setNormal(c.a, c.b, c.c);
    double az, dip;
    s.getAngles(&az, &dip);
    EXPECT_NEAR(az, c.azimuth, 1e-10);
    EXPECT_NEAR(dip, c.dip, 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Directions, KelSectionSetNormal, ::testing::Values(
    SetNormalCase{3, 4, 0, 36.8698976458, 0}, SetNormalCase{1, 1, 0, 45, 0},
    SetNormalCase{0, 1, 0, 0, 0}, SetNormalCase{1, 0, 0, 89.99999999994, 0},
    SetNormalCase{0, -1, 0, 179.99999999994, 0}, SetNormalCase{-1, 0, 0, 270.00000000006, 0},
    SetNormalCase{0, 0, 1, 45, 89.99999999992}, SetNormalCase{0, 0, -1, 45, -89.99999999992},
    SetNormalCase{-2, -2, 0, 225, 0}, SetNormalCase{1, -1, std::sqrt(2.0), 135, 45}));

TEST(KelSectionGeometry, AxisDirectionsDoNotGiveWholeAngles)
{
    KelSection s;
    s.setNormal(1, 0, 0);
    double az, dip;
    s.getAngles(&az, &dip);
    EXPECT_NE(az, 90.0);
    const double d[3] = {0.3, -0.4, 0.5};
    s.setNormal(d);
    double n[3];
    s.getNormal(n);
    const double len = std::sqrt(dot(d, d));
    EXPECT_NEAR(dot(n, d) / len, 1.0, 1e-12);
}

TEST(KelSectionGeometry, ImplicitAndExplicitPlanes)
{
    KelSection s;
    s.setAnchorPoint(1, 0, 5);
    s.setCorridor(2, 1);
    s.setPlaneImplicit(1, 1, 0, -4); // x + y = 4
    double a[3];
    s.getAnchorPoint(a);
    expectNear3(a, 1, 3, 5, 0);
    double pa, pb, pc, pd, back, front;
    s.getPlaneImplicit(&pa, &pb, &pc, &pd, &back, &front);
    EXPECT_NEAR(pa, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(pb, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(pc, 0.0, 1e-12);
    EXPECT_NEAR(pd, -4 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(back, pd - 1, 1e-12);
    EXPECT_NEAR(front, pd + 2, 1e-12);
    s.getPlaneImplicit(&pa, &pb, &pc, nullptr, nullptr, nullptr);
    EXPECT_NEAR(pa, std::sqrt(0.5), 1e-12);

    const double p1[3] = {0, 0, 2}, p2[3] = {1, 0, 2}, p3[3] = {0, 1, 2};
    s.setPlaneExplicit(p1, p2, p3);
    s.getAnchorPoint(a);
    expectNear3(a, 0, 0, 2, 1e-12);
    double n[3];
    s.getNormal(n);
    expectNear3(n, 0, 0, 1, 1e-9);
}

TEST(KelSectionGeometry, ThreePoints)
{
    KelSection s;
    s.setAngles(10, 20);
    s.setModification(false);
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 1}, c[3] = {3, 3, 3};
    EXPECT_FALSE(s.setThreePoints(a, b, c));
    double az, dip;
    s.getAngles(&az, &dip);
    EXPECT_EQ(az, 10.0);
    EXPECT_FALSE(s.isModified());
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    EXPECT_TRUE(s.setThreePoints(o, x, y));
    s.getAngles(&az, &dip);
    EXPECT_NEAR(dip, 90.0, 1e-9);
    EXPECT_TRUE(s.isModified());
    const double q1[3] = {5, 0, 0}, q2[3] = {5, 2, 1}, q3[3] = {5, -1, 4};
    EXPECT_TRUE(s.setThreePoints(q1, q2, q3));
    double n[3];
    s.getNormal(n);
    EXPECT_NEAR(std::fabs(n[0]), 1.0, 1e-12);
    double anchor[3];
    s.getAnchorPoint(anchor);
    expectNear3(anchor, 5, 0, 0, 0);
}

TEST(KelSectionGeometry, VectorMakesThisSectionPerpendicular)
{
    KelSection reference; // plane y = 0
    KelSection s;
    s.setAnchorPoint(2, 0, 1);
    s.setVector(reference, 1, 0, 1);
    double n[3], r[3];
    s.getNormal(n);
    reference.getNormal(r);
    const double d[3] = {1, 0, 1};
    EXPECT_NEAR(dot(n, r), 0.0, 1e-9);
    EXPECT_NEAR(dot(n, d), 0.0, 1e-9);
    double a[3];
    s.getAnchorPoint(a);
    expectNear3(a, 2, 0, 1, 0);
}

TEST(KelSectionGeometry, ProjectionsOnThePlanes)
{
    KelSection s;
    s.setAngles(30, 20);
    s.setAnchorPoint(1, 2, 3);
    s.setCorridor(2, 5);
    const double p[3] = {10, -4, 7};
    double q[3];
    s.projectToPlane(p, q, 1);
    EXPECT_NEAR(signedDistance(s, q), 0.0, 1e-12);
    s.projectToPlane(p, q, 0);
    EXPECT_NEAR(signedDistance(s, q), 5.0, 1e-12);
    s.projectToPlane(p[0], p[1], p[2], &q[0], &q[1], &q[2], 2);
    EXPECT_NEAR(signedDistance(s, q), -2.0, 1e-12);
    s.projectToPlane(p, q, 7);
    EXPECT_NEAR(signedDistance(s, q), 0.0, 1e-12);
}

TEST(KelSectionGeometry, BasisAndPlaneCoordinates)
{
    KelSection s;
    s.setAngles(30, 20);
    s.setAnchorPoint(1, 2, 3);
    s.createPlaneBasisRandom();
    double st[2] = {3.5, -1.25};
    double w[3];
    s.point2Dto3D(st, w);
    EXPECT_NEAR(signedDistance(s, w), 0.0, 1e-12);
    double back[2];
    s.point3Dto2D(w, back);
    EXPECT_NEAR(back[0], 3.5, 1e-12);
    EXPECT_NEAR(back[1], -1.25, 1e-12);
    const double u[3] = {1, 0, 0}, v[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    s.setPlaneBasis(u, v, origin);
    const double p[3] = {4, 9, 6};
    s.point3Dto2D(p[0], p[1], p[2], &back[0], &back[1]);
    EXPECT_EQ(back[0], 4.0);
    EXPECT_EQ(back[1], 6.0);

    // The screen basis of a north-facing section: u to the right (east), v down.
    KelSection north = northFacing();
    double vv[3], uu[3];
    north.createPlaneBasis(vv, uu);
    expectNear3(uu, 1, 0, 0);
    expectNear3(vv, 0, 0, -1);
    north.createPlaneBasis(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    double win[2];
    north.getCameraWindow(&win[0], &win[1]);
    EXPECT_EQ(win[0], 4.0);

    KelSection tilted;
    tilted.setAngles(0, 30);
    tilted.projectPlaneBasis(north);
    tilted.point2Dto3D(1, 0, &w[0], &w[1], &w[2]);
    EXPECT_NEAR(signedDistance(tilted, w), 0.0, 1e-12);
}

TEST(KelSectionGeometry, DistancesAndTheSlab)
{
    KelSection s;
    s.setAngles(60, 10);
    s.setAnchorPoint(1, 1, 1);
    double n[3];
    s.getNormal(n);
    const double along[3] = {1 + 4 * n[0], 1 + 4 * n[1], 1 + 4 * n[2]};
    const double against[3] = {1 - 4 * n[0], 1 - 4 * n[1], 1 - 4 * n[2]};
    EXPECT_NEAR(s.pointPlaneDistance(along[0], along[1], along[2]), 4.0, 1e-12);
    EXPECT_NEAR(s.pointSectionDistance(along[0], along[1], along[2]), -4.0, 1e-12);
    EXPECT_NEAR(s.pointSectionDistance(against[0], against[1], against[2]), 4.0, 1e-12);
    EXPECT_NEAR(s.pointSectionDistance(1, 1, 1), 0.0, 1e-12);

    KelSection north;
    EXPECT_TRUE(north.isInsideVector(0, 1e6, 0)); // no corridor: every point
    north.setCorridor(2, 3);
    for (double y : {-2.0, 3.0})
        EXPECT_FALSE(north.isInsideVector(0, y, 0)) << y;
    for (double y : {-1.9, 2.9})
        EXPECT_TRUE(north.isInsideVector(0, y, 0)) << y;
    EXPECT_TRUE(north.isSegmentIntersecting2(0, -5, 0, 0, -2, 0));
    EXPECT_FALSE(north.isSegmentIntersecting2(0, 4, 0, 0, 6, 0));
    EXPECT_TRUE(north.isSegmentIntersecting2(0, -5, 0, 0, 6, 0));
}

TEST(KelSectionGeometry, SegmentAgainstTheSectionBox)
{
    KelSection s = northFacing();
    s.setCorridor(2, 3);
    EXPECT_TRUE(s.isSegmentIntersecting(0, 0, 0, 0, 0, 0.5));    // an end inside
    EXPECT_TRUE(s.isSegmentIntersecting(0, -10, 0, 0, 10, 0));   // through the box
    EXPECT_FALSE(s.isSegmentIntersecting(5, -10, 0, 5, 10, 0));  // beside the window
    EXPECT_FALSE(s.isSegmentIntersecting(0, 4, 0, 1, 8, 0));     // behind the slab
    EXPECT_TRUE(s.isSegmentIntersecting(-9, -3, 0, 9, 4, 0));     // both ends outside, crosses
    KelSection open = northFacing();
    EXPECT_TRUE(open.isSegmentIntersecting(50, 50, 50, 60, 60, 60));
}

TEST(KelSectionGeometry, SegmentAndLineCrossings)
{
    KelSection s;
    s.setAnchorPoint(0, 2, 0);
    double x = 9, y = 9, z = 9;
    EXPECT_TRUE(s.segmentIntersectPlane(1, 0, 1, 1, 4, 3, &x, &y, &z));
    EXPECT_NEAR(x, 1.0, 1e-12);
    EXPECT_NEAR(y, 2.0, 1e-12);
    EXPECT_NEAR(z, 2.0, 1e-12);
    x = 9;
    EXPECT_FALSE(s.segmentIntersectPlane(1, 0, 1, 1, 1, 3, &x, &y, &z));
    EXPECT_EQ(x, 9.0);
    EXPECT_TRUE(s.lineIntersectPlane(1, 0, 1, 1, 1, 3, &x, &y, &z, 1));
    EXPECT_NEAR(y, 2.0, 1e-12);
    EXPECT_NEAR(z, 5.0, 1e-12);
    // Parallel and in-plane lines, on a section whose normal is exactly (1, 0, 0).
    KelSection east;
    east.setAngles(90, 0);
    east.setAnchorPoint(2, 0, 0);
    x = 9;
    EXPECT_FALSE(east.lineIntersectPlane(0, 0, 0, 0, 5, 1, &x, &y, &z, 1)); // parallel
    EXPECT_FALSE(east.lineIntersectPlane(2, 0, 0, 2, 5, 1, &x, &y, &z, 1)); // in the plane
    EXPECT_FALSE(s.lineIntersectPlane(1, 1, 1, 1, 1, 1, &x, &y, &z, 1));    // no line
    EXPECT_EQ(x, 9.0);
    s.setCorridor(1, 3);
    EXPECT_TRUE(s.lineIntersectPlane(1, 0, 1, 1, 1, 3, &x, &y, &z, 0)); // back face y = 5
    EXPECT_NEAR(y, 5.0, 1e-12);
    EXPECT_TRUE(s.lineIntersectPlane(1, 0, 1, 1, 1, 3, &x, &y, &z, 2)); // front face y = 1
    EXPECT_NEAR(y, 1.0, 1e-12);
}

TEST(KelSectionGeometry, RectangleCornersAsSeenAlongTheNormal)
{
    KelSection s = northFacing();
    double p[4][3];
    s.getSectionRect(p[0], p[1], p[2], p[3], false);
    expectNear3(p[0], 2, 0, -1);  // bottom right
    expectNear3(p[1], 2, 0, 1);   // top right
    expectNear3(p[2], -2, 0, 1);  // top left
    expectNear3(p[3], -2, 0, -1); // bottom left
    s.setCameraViewportRatio(2, 1);
    s.getSectionRect(p[0], p[1], p[2], p[3], true);
    expectNear3(p[0], 1, 0, -1);
    double lo[3], hi[3];
    s.getSectionRect(&lo[0], &lo[1], &lo[2], &hi[0], &hi[1], &hi[2], false);
    expectNear3(lo, -2, 0, -1);
    expectNear3(hi, 2, 0, 1);
    double c[12];
    s.getSectionRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                     &c[11], false);
    expectNear3(c + 6, -2, 0, 1);

    // Looking south the right-hand side is west.
    KelSection south;
    south.setAngles(180, 0);
    south.setCameraWindow(4, 2);
    south.setCameraPosition(0, 0, 0);
    south.getSectionRect(p[0], p[1], p[2], p[3], false);
    expectNear3(p[0], -2, 0, -1);
    expectNear3(p[2], 2, 0, 1);
}

TEST(KelSectionGeometry, BoxFromFrontToBack)
{
    KelSection s = northFacing();
    s.setCorridor(2, 3);
    double c[8][3];
    s.getSectionBox(&c[0][0], &c[0][1], &c[0][2], &c[1][0], &c[1][1], &c[1][2], &c[2][0], &c[2][1],
                    &c[2][2], &c[3][0], &c[3][1], &c[3][2], &c[4][0], &c[4][1], &c[4][2], &c[5][0],
                    &c[5][1], &c[5][2], &c[6][0], &c[6][1], &c[6][2], &c[7][0], &c[7][1], &c[7][2],
                    false, true, true, false, false);
    expectNear3(c[0], 2, -2, -1, 1e-9); // front face on the front side
    expectNear3(c[2], -2, -2, 1, 1e-9);
    expectNear3(c[4], 2, 3, -1, 1e-9);  // back face on the back side
    expectNear3(c[7], -2, 3, -1, 1e-9);

    double b[6];
    s.getSectionBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], false, true, true, false, true);
    EXPECT_NEAR(b[0], -2, 1e-9);
    EXPECT_NEAR(b[1], 2, 1e-9);
    EXPECT_NEAR(b[2], -2, 1e-9);
    EXPECT_NEAR(b[3], 1000, 1e-9); // back unlimited
    EXPECT_NEAR(b[4], -1, 1e-9);
    EXPECT_NEAR(b[5], 1, 1e-9);

    s.setCorridor(0, 3);
    s.getSectionBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], false, true, true, false, false);
    EXPECT_NEAR(b[2], -1000, 1e-9); // no front width: 1000 in front
    s.getSectionBox(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], false, false, false, false, false);
    EXPECT_NEAR(b[2], 0, 1e-9);
    EXPECT_NEAR(b[3], 0, 1e-9);

    std::vector<std::vector<double>> points = {{9, 9, 9}};
    std::vector<std::vector<int32_t>> triangles;
    s.setCorridor(2, 3);
    s.getSectionBox(&points, &triangles, false, true, true, false, false);
    ASSERT_EQ(points.size(), 9u);
    EXPECT_NEAR(points[1][1], -2, 1e-9);
    EXPECT_NEAR(points[8][1], 3, 1e-9);
    ASSERT_EQ(triangles.size(), 12u);
    EXPECT_EQ(triangles[7], (std::vector<int32_t>{6, 3, 7}));
    EXPECT_EQ(triangles[11], (std::vector<int32_t>{6, 1, 2}));
}

TEST(KelSectionGeometry, NearestEdgeOfTheRectangle)
{
    KelSection s = northFacing();
    double cx, cy, cz;
    int32_t edge = 0;
    EXPECT_NEAR(s.getEdgeCenter(1.5, 0, 0, &cx, &cy, &cz, &edge), 0.5, 1e-12);
    EXPECT_EQ(edge, 2); // right
    EXPECT_NEAR(cx, 2.0, 1e-12);
    EXPECT_NEAR(cy, 0.0, 1e-12);
    EXPECT_NEAR(cz, 0.0, 1e-12);
    EXPECT_NEAR(s.getEdgeCenter(0, 0, -0.9, &cx, &cy, &cz, &edge), 0.1, 1e-12);
    EXPECT_EQ(edge, 1); // bottom
    EXPECT_NEAR(cz, -1.0, 1e-12);
    EXPECT_NEAR(s.getEdgeCenter(-1.8, 0, 0.5, &cx, &cy, &cz, nullptr), 0.2, 1e-12);
    // The centre is as far from the top as from the bottom: the top wins.
    s.getEdgeCenter(0, 0, 0, &cx, &cy, &cz, &edge);
    EXPECT_EQ(edge, 3);
    EXPECT_NEAR(cz, 1.0, 1e-12);
}

TEST(KelSectionGeometry, MouseToPlane)
{
    KelSection s = northFacing();
    s.setCorridor(1, 2);
    double x, y, z;
    s.projectMouseToPlane(200, 100, 100, 50, &x, &y, &z, 1);
    EXPECT_NEAR(x, 0.0, 1e-12);
    EXPECT_NEAR(y, 0.0, 1e-12);
    EXPECT_NEAR(z, 0.0, 1e-12);
    s.projectMouseToPlane(200, 100, 200, 50, &x, &y, &z, 1);
    EXPECT_NEAR(x, 2.0, 1e-12); // right
    s.projectMouseToPlane(200, 100, 100, 100, &x, &y, &z, 1);
    EXPECT_NEAR(z, 1.0, 1e-12); // up
    s.projectMouseToPlane(200, 100, 100, 100, &x, &y, &z, 0);
    EXPECT_NEAR(y, 2.0, 1e-12); // the back plane
}

TEST(KelSectionGeometry, BestFitSection)
{
    const std::vector<double> xyz = {0, 0, 10, 10, 0, 0, 0, 20, 10, 10, 20, 0};
    KelSection s = KelSection::createBestFitSection(xyz);
    double n[3];
    s.getNormal(n);
    expectNear3(n, -std::sqrt(0.5), 0, -std::sqrt(0.5), 1e-9);
    for (size_t i = 0; i < xyz.size(); i += 3)
        EXPECT_NEAR(s.pointPlaneDistance(xyz[i], xyz[i + 1], xyz[i + 2]), 0.0, 1e-9);
    double a[3];
    s.getAnchorPoint(a);
    expectNear3(a, 5, 10, 5, 1e-9);
    double c[3];
    s.getCameraPosition(c);
    expectNear3(c, 5, 10, 5, 1e-9);
    double w, h;
    s.getCameraWindow(&w, &h);
    EXPECT_NEAR(w, 22.0, 1e-9);                     // 20 along the strike, margin 0.1
    EXPECT_NEAR(h, std::sqrt(200.0) * 1.1, 1e-9);   // down the dip
    double front, back;
    s.getCorridor(&front, &back);
    EXPECT_EQ(front, 10.0);
    EXPECT_EQ(back, 10.0);
    EXPECT_FALSE(s.isModified());

    // A flat cloud: the fitted normal points down and the window holds every point.
    const std::vector<double> flat = {0, 0, 5, 30, 0, 5, 0, 40, 5, 30, 40, 5, 15, 20, 5};
    KelSection plan = KelSection::createBestFitSection(flat);
    plan.getNormal(n);
    EXPECT_NEAR(n[2], -1.0, 1e-9);
    plan.getCameraWindow(&w, &h);
    plan.getCameraPosition(c);
    plan.createPlaneBasisRandom();
    double centre[2];
    plan.point3Dto2D(c, centre);
    for (size_t i = 0; i < flat.size(); i += 3) {
        double st[2];
        plan.point3Dto2D(&flat[i], st);
        EXPECT_LE(std::fabs(st[0] - centre[0]), w / 2 / 1.1 + 1e-9);
        EXPECT_LE(std::fabs(st[1] - centre[1]), h / 2 / 1.1 + 1e-9);
    }
}

TEST(KelSectionGeometry, BestFitViewCorridorFollowsTheSpread)
{
    KelSection s; // plane y = 0
    const std::vector<double> xyz = {0, -30, 0, 10, 50, 0, 20, 0, 5};
    s.setBestFitView(xyz, 0.1);
    double front, back;
    s.getCorridor(&front, &back);
    // Distances: +30 (front side), -50 (back side), 0; e = 80 * 0.1.
    EXPECT_NEAR(front, 38.0, 1e-9);
    EXPECT_NEAR(back, 58.0, 1e-9);
    double w, h;
    s.getCameraWindow(&w, &h);
    EXPECT_NEAR(w, 22.0, 1e-9);
    EXPECT_EQ(h, 10.0); // 5.5 is raised to 10
}

// ---- streams ------------------------------------------------------------------------

TEST(KelSectionStream, RoundTripsInEveryMode)
{
    KelSection s;
    s.setName("N12 50");
    s.setAngles(33.5, -12.25);
    s.setCorridor(4, 6);
    s.setAnchorPoint(100.5, 200.25, -3);
    s.setCameraWindow(80, 60);
    s.setCameraPosition(101, 199, 2);
    s.setPreferedCamera(1, 2, 3, 4, 5);
    KelSection::Rect r;
    r.setRect(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    s.setImageRect(r);
    s.setTransparency(70);
    for (int mode : {0, 1, 2}) {
        const std::string bytes = written(s, mode);
        KelSection t;
        t.setCameraViewportRatio(3, 3);
        readBack(t, mode, bytes);
        EXPECT_EQ(t.getName(), "N12 50");
        double a, b;
        t.getAngles(&a, &b);
        EXPECT_EQ(a, 33.5);
        EXPECT_EQ(b, -12.25);
        t.getCorridor(&a, &b);
        EXPECT_EQ(a, 4.0);
        EXPECT_EQ(b, 6.0);
        t.getTempCorridor(&a, &b);
        EXPECT_EQ(a, 4.0);
        t.getCameraViewportRatio(&a, &b);
        EXPECT_EQ(a, 1.0);
        double p[5];
        t.getPreferedCamera(&p[0], &p[1], &p[2], &p[3], &p[4]);
        EXPECT_EQ(p[4], 5.0);
        EXPECT_EQ(t.getTransparency(), 70);
        KelSection::Rect tr;
        t.getImageRect(&tr);
        double c[12];
        tr.getRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                   &c[11]);
        EXPECT_EQ(c[11], 12.0);
        EXPECT_FALSE(t.isModified());
        EXPECT_EQ(written(t, mode), bytes);
    }
    const std::string xml = written(s, 2);
    EXPECT_EQ(xml.rfind("<section>\n<name>\nN12 50\n</name>\n<azimuth>\n33.5\n", 0), 0u);
    EXPECT_NE(xml.find("<z_pPrefered>\n3\n</z_pPrefered>"), std::string::npos);
    EXPECT_NE(xml.find("<Rect>\n<m_x0>\n1\n</m_x0>"), std::string::npos);
    EXPECT_NE(xml.find("</Rect>\n<m_imageTransparency>\n70\n</m_imageTransparency>\n</section>\n"),
              std::string::npos);
}

TEST(KelSectionStream, OlderLayoutEndingAfterTheAnchor)
{
    const std::string body = "S1\n10 20 3 2 1 2 3 40 30 5 6 7 ";
    std::string length = std::to_string(11 + body.size());
    length.resize(10, ' ');
    KelSection s;
    s.setTransparency(33);
    KelSection::Rect r;
    r.setRect(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 9);
    s.setImageRect(r);
    s.setCameraViewportRatio(4, 4);
    s.setTempCorridor(99, 99);
    readBack(s, 1, length + "\n" + body);
    EXPECT_EQ(s.getName(), "S1");
    double p[5];
    s.getPreferedCamera(&p[0], &p[1], &p[2], &p[3], &p[4]);
    EXPECT_EQ(p[0], 1.0);
    EXPECT_EQ(p[2], 3.0);
    EXPECT_EQ(p[3], 40.0);
    EXPECT_EQ(p[4], 30.0);
    EXPECT_EQ(s.getTransparency(), 33);
    KelSection::Rect kept;
    s.getImageRect(&kept);
    double c[12];
    kept.getRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                 &c[11]);
    EXPECT_EQ(c[11], 9.0);
    double a, b;
    s.getCameraViewportRatio(&a, &b);
    EXPECT_EQ(a, 1.0);
    s.getTempCorridor(&a, &b);
    EXPECT_EQ(a, 2.0); // front
    EXPECT_EQ(b, 3.0); // back
    double anchor[3];
    s.getAnchorPoint(anchor);
    expectNear3(anchor, 5, 6, 7, 0);
}

TEST(KelSectionStream, RectangleStreamsAlone)
{
    KelSection::Rect r;
    r.setRect(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12);
    const std::string text = written(r, 1);
    EXPECT_EQ(text, std::string("38        \n1 2 3 4 5 6 7 8 9 10 11 12 "));
    KelSection::Rect back;
    readBack(back, 1, text);
    double c[12];
    back.getRect(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10],
                 &c[11]);
    EXPECT_EQ(c[9], 10.0);
    std::unique_ptr<KelStream> fresh(r.createInstance());
    EXPECT_NE(dynamic_cast<KelSection::Rect*>(fresh.get()), nullptr);
}

TEST(KelSectionStream, CopiesTakeEveryField)
{
    KelSection s;
    s.setName("A");
    s.setName("B");
    s.setDisplayKey(4);
    s.setUndoType(2, "m");
    KelSection copy(s);
    EXPECT_EQ(copy.getOldName(), "A");
    EXPECT_EQ(copy.getDisplayKey(), 4);
    EXPECT_EQ(copy.getUndoMessage(), "m");
    KelSection moved(std::move(copy));
    EXPECT_EQ(moved.getName(), "B");
    KelSection assigned;
    assigned = moved;
    EXPECT_TRUE(assigned.isModified());
    EXPECT_EQ(assigned.getDisplayKey(), 4);
}
