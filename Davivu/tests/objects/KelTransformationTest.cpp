#include "objects/KelSection.h"
#include "PointExpect.h"
#include "objects/KelTransformation.h"

#include "StreamRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

namespace {

using stream_test::readBack;
using stream_test::written;

constexpr double pi = 3.141592653589793;

// Right-handed rotations by degrees, applied to a point.
void rotX(double a, double p[3])
{
    const double r = a * pi / 180, y = p[1], z = p[2];
    p[1] = std::cos(r) * y - std::sin(r) * z;
    p[2] = std::sin(r) * y + std::cos(r) * z;
}
void rotY(double a, double p[3])
{
    const double r = a * pi / 180, x = p[0], z = p[2];
    p[0] = std::cos(r) * x + std::sin(r) * z;
    p[2] = -std::sin(r) * x + std::cos(r) * z;
}
void rotZ(double a, double p[3])
{
    const double r = a * pi / 180, x = p[0], y = p[1];
    p[0] = std::cos(r) * x - std::sin(r) * y;
    p[1] = std::sin(r) * x + std::cos(r) * y;
}

using objects_test::expectNear3;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(KelTransformation, InactiveReturnsPointsUnchanged)
{
    KelTransformation t;
    EXPECT_FALSE(t.isActive());
    t.translate(5, 0, 0);
    double p[3] = {1, 2, 3};
    t.worldToNew(p);
    expectNear3(p, 1, 2, 3, 0);
    t.newToWorld(p);
    expectNear3(p, 1, 2, 3, 0);
    t.setActive(true);
    t.worldToNew(p);
    expectNear3(p, 6, 2, 3, 0);
}

TEST(KelTransformation, LastOperationActsFirst)
{
    KelTransformation t(true);
    t.translate(1, 2, 3);
    t.rotate(90, 0, 0);
    double nx, ny, nz;
    t.worldToNew(1, 0, 0, &nx, &ny, &nz);
    EXPECT_NEAR(nx, 1.0, 1e-15);
    EXPECT_NEAR(ny, 1.0, 1e-15);
    EXPECT_NEAR(nz, 3.0, 1e-15);
    double wx, wy, wz;
    t.newToWorld(nx, ny, nz, &wx, &wy, &wz);
    EXPECT_NEAR(wx, 1.0, 1e-15);
    EXPECT_NEAR(wy, 0.0, 1e-15);
    EXPECT_NEAR(wz, 0.0, 1e-15);
}

TEST(KelTransformation, RotateIsYawPitchRollInThatOrder)
{
    KelTransformation t(true);
    t.rotate(30, 40, 50);
    const double p[3] = {1, -2, 0.5};
    double q[3] = {p[0], p[1], p[2]};
    rotZ(-30, q);
    rotX(40, q);
    rotY(50, q);
    double out[3];
    t.worldToNew(p, out);
    expectNear3(out, q[0], q[1], q[2]);
}

TEST(KelTransformation, RotateObjectTurnsAboutTheTurnedAxes)
{
    KelTransformation t(true);
    t.rotateObject(30, 40, 50, 60);
    const double p[3] = {1, -2, 0.5};
    // Rz(-a) Rx(b) Ry(c) Rz(-d): the rightmost acts first.
    double q[3] = {p[0], p[1], p[2]};
    rotZ(-60, q);
    rotY(50, q);
    rotX(40, q);
    rotZ(-30, q);
    double out[3];
    t.worldToNew(p, out);
    expectNear3(out, q[0], q[1], q[2]);
    double back[3];
    t.newToWorld(out, back);
    expectNear3(back, p[0], p[1], p[2]);
    double yaw, pitch, roll, yaw2;
    t.getObjectRotation(&yaw, &pitch, &roll, &yaw2);
    EXPECT_EQ(yaw, 30.0);
    EXPECT_EQ(yaw2, 60.0);
    t.getObjectRotation(nullptr, nullptr, &roll, nullptr);
    EXPECT_EQ(roll, 50.0);
}

TEST(KelTransformation, ChainMapsForwardAndBack)
{
    KelTransformation t(true);
    t.translate(100, -250, 12.5);
    t.rotate(33, -12, 7);
    t.scale(2, 0.5, 3);
    t.rotateObject(15, 25, -35, 45);
    t.translate(-3, 4, -5);
    t.scale(1.5, 1.5, 0.25);
    for (double x : {-1000.0, 0.0, 3.5, 2500.0}) {
        const double p[3] = {x, 0.3 * x - 7, 11 - x / 9};
        double n[3];
        double w[3];
        t.worldToNew(p, n);
        t.newToWorld(n, w);
        expectNear3(w, p[0], p[1], p[2], 1e-9);
    }
}

TEST(KelTransformation, RecordsOfTheLastCalls)
{
    KelTransformation t;
    t.rotateView(10, 20, 30);
    double yaw, pitch, roll, yaw2;
    t.getObjectRotation(&yaw, &pitch, &roll, &yaw2);
    EXPECT_EQ(yaw, -10.0);
    EXPECT_EQ(pitch, -20.0);
    EXPECT_EQ(roll, 30.0);
    EXPECT_EQ(yaw2, 0.0);
    const std::string text = written(t, 2);
    EXPECT_TRUE(contains(text, "<m_typeOfRotation>\n1\n"));
}

TEST(KelTransformation, ZeroScaleAndItsInverse)
{
    KelTransformation t(true);
    t.scale(0, 1, 1);
    double wx, wy, wz;
    t.newToWorld(1, 1, 1, &wx, &wy, &wz);
    EXPECT_FALSE(std::isfinite(wx));
    EXPECT_EQ(wy, 1.0);
    KelTransformation inverse = t.getInverse();
    const std::string text = written(inverse, 2);
    EXPECT_TRUE(contains(text, "<m_sx>\n0\n</m_sx>"));
    EXPECT_TRUE(contains(text, "<m_sy>\n1\n</m_sy>"));
}

TEST(KelTransformation, InverseSwapsTheDirections)
{
    KelTransformation t(true);
    t.translate(1, 2, 3);
    t.rotate(20, 30, 40);
    t.scale(2, 4, 8);
    KelTransformation inverse = t.getInverse();
    EXPECT_TRUE(inverse.isActive());
    const double p[3] = {3, -1, 7};
    double a[3], b[3];
    inverse.worldToNew(p, a);
    t.newToWorld(p, b);
    expectNear3(a, b[0], b[1], b[2], 0);
    const std::string text = written(inverse, 2);
    EXPECT_TRUE(contains(text, "<m_typeOfRotation>\n0\n"));
    EXPECT_TRUE(contains(text, "<m_tx>\n-1\n"));
    EXPECT_TRUE(contains(text, "<m_yaw>\n-20\n"));
    EXPECT_TRUE(contains(text, "<m_sz>\n0.125\n"));
}

struct AngleSumCase { double mine, other, recorded; };

class KelTransformationAngles : public ::testing::TestWithParam<AngleSumCase> {};

TEST_P(KelTransformationAngles, ApplyObjectRotationAddsValidAngles)
{
    KelTransformation t(true);
    t.translate(9, 9, 9);
    t.rotateObject(GetParam().mine, 0, 0, 0);
    KelTransformation other;
    other.rotateObject(GetParam().other, 0, 0, 0);
    t.applyObjectRotation(other);
    double yaw;
    t.getObjectRotation(&yaw, nullptr, nullptr, nullptr);
    EXPECT_NEAR(yaw, GetParam().recorded, 1e-12);
    EXPECT_TRUE(t.isActive());
    // The translation is gone: the origin stays at the origin.
    double n[3] = {0, 0, 0};
    t.worldToNew(n);
    expectNear3(n, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(Sums, KelTransformationAngles, ::testing::Values(
    AngleSumCase{200, 200, 40}, AngleSumCase{-0.0000001, 0, 0}, AngleSumCase{-30, 0, 330},
    AngleSumCase{90, 45, 135}));

TEST(KelTransformation, SectionFrame)
{
    KelSection section;
    KelTransformation t(true);
    t.setFromSection(section, false);
    double n[3];
    t.worldToNew(1, 2, 3, &n[0], &n[1], &n[2]);
    expectNear3(n, 1, 3, -2, 1e-12); // azimuth 0, dip 0: new = (x, z, -y)

    section.setAngles(30, 20);
    t.setFromSection(section, false);
    double normal[3];
    section.getNormal(normal);
    double q[3] = {4, -5, 6};
    double out[3];
    t.worldToNew(q, out);
    EXPECT_NEAR(out[2], -(normal[0] * q[0] + normal[1] * q[1] + normal[2] * q[2]), 1e-12);

    section.setAngles(0, 90);
    double pitch;
    t.setFromSection(section, false);
    t.getObjectRotation(nullptr, &pitch, nullptr, nullptr);
    EXPECT_EQ(pitch, -90.0000001);
    t.setFromSection(section, true);
    t.getObjectRotation(nullptr, &pitch, nullptr, nullptr);
    EXPECT_EQ(pitch, 90.0000001);
}

TEST(KelTransformation, ClearAndClearView)
{
    KelTransformation t(true);
    t.translate(1, 2, 3);
    t.scale(2, 2, 2);
    t.clearView();
    double n[3];
    t.worldToNew(1, 2, 3, &n[0], &n[1], &n[2]);
    expectNear3(n, 1, 3, -2); // rotate (0, -90, 0) alone
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(contains(written(t, 2), "<m_tx>\n1\n")); // the records are kept
    t.clear(false);
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(contains(written(t, 2), "<m_tx>\n0\n"));
    std::unique_ptr<KelStream> fresh(t.createInstance());
    auto* other = dynamic_cast<KelTransformation*>(fresh.get());
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isActive());
}

TEST(KelTransformation, StreamsInEveryMode)
{
    KelTransformation t(true);
    t.translate(1.5, -2, 3);
    t.rotateObject(10, 20, 30, 40);
    t.scale(2, 3, 4);
    for (int mode : {0, 1, 2}) {
        KelTransformation r;
        readBack(r, mode, written(t, mode));
        EXPECT_TRUE(r.isActive());
        const double p[3] = {7, -8, 9};
        double a[3], b[3];
        t.worldToNew(p, a);
        r.worldToNew(p, b);
        expectNear3(b, a[0], a[1], a[2], mode == 0 ? 0 : 1e-11);
        double yaw2;
        r.getObjectRotation(nullptr, nullptr, nullptr, &yaw2);
        EXPECT_EQ(yaw2, 40.0);
        EXPECT_EQ(written(r, mode), written(t, mode));
    }
    const std::string xml = written(t, 2);
    EXPECT_EQ(xml.rfind("<KelTransformation>\n<m_isActive>\n1\n</m_isActive>\n<M_0>\n", 0), 0u);
    EXPECT_TRUE(contains(xml, "<I_15>\n1\n</I_15>\n<m_typeOfRotation>\n2\n"));
}

TEST(KelTransformation, ReadsTheOlderLayoutWithoutRecords)
{
    // The first layer alone: the active flag and the two matrices.
    std::string body = "1 ";
    for (int matrix = 0; matrix < 2; ++matrix)
        for (int k = 0; k < 16; ++k)
            body += (k == 12 ? (matrix == 0 ? "5" : "-5") : (k % 5 == 0 ? "1" : "0")) + std::string(" ");
    std::string length = std::to_string(11 + body.size());
    length.resize(10, ' ');
    KelTransformation t;
    t.rotateView(1, 2, 3);
    readBack(t, 1, length + "\n" + body);
    EXPECT_TRUE(t.isActive());
    double n[3];
    t.worldToNew(1, 1, 1, &n[0], &n[1], &n[2]);
    expectNear3(n, 6, 1, 1, 0);
    double yaw;
    t.getObjectRotation(&yaw, nullptr, nullptr, nullptr);
    EXPECT_EQ(yaw, -1.0); // not in the stream: kept
}
