#include "blocksets/KelTransformationProducer.h"

#include "objects/KelTransformation.h"
#include "objects/ScriptObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

void expectMaps(KelTransformation& t, double x, double y, double z, double ex, double ey, double ez)
{
    t.worldToNew(&x, &y, &z);
    EXPECT_NEAR(x, ex, 1e-9);
    EXPECT_NEAR(y, ey, 1e-9);
    EXPECT_NEAR(z, ez, 1e-9);
}

TEST(TransformationProducer, FlagsFollowTheirValues)
{
    KelTransformationProducer p;
    KelTransformation t(true);
    p.getTransformation(&t);
    EXPECT_FALSE(t.isActive());
    expectMaps(t, 1, 2, 3, 1, 2, 3);
    p.setScaling(1, 1, 1);
    EXPECT_FALSE(p.isScaled());
    p.setScaling(1, 1, 2);
    EXPECT_TRUE(p.isScaled());
    p.setScaling(1, std::nan(""), 1);
    EXPECT_TRUE(p.isScaled());
    p.setTranslation(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(p.isTranslated());
    p.setTranslation(0, 0, 0, 0, 0, 1);
    EXPECT_TRUE(p.isTranslated());
}

TEST(TransformationProducer, RotationTurnsAboutTheReferencePoint)
{
    KelTransformationProducerBm p;
    p.setActive(true);
    p.setRotation(30.0);
    KelTransformation aboutOrigin;
    p.getTransformation(&aboutOrigin);
    KelTransformation expected(true);
    expected.rotateObject(30.0, 0.0, 0.0, 0.0);
    double qx = 7, qy = -3, qz = 2;
    expected.worldToNew(&qx, &qy, &qz);
    expectMaps(aboutOrigin, 7, -3, 2, qx, qy, qz);

    p.setRotationReferencePoint(100, 50, 10);
    KelTransformation aboutPoint;
    p.getTransformation(&aboutPoint);
    expectMaps(aboutPoint, 100, 50, 10, 100, 50, 10);
    // Q - P turned about the origin, then moved back by P.
    double dx = 7, dy = -3, dz = 2;
    expected.worldToNew(&dx, &dy, &dz);
    expectMaps(aboutPoint, 107, 47, 12, 100 + dx, 50 + dy, 10 + dz);
}

TEST(TransformationProducer, SmallOperations)
{
    KelTransformationProducerBm p;
    EXPECT_TRUE(p.isDefaultRotationReferencePoint());
    p.setActive(true);
    EXPECT_FALSE(p.isDefaultRotationReferencePoint());
    ScriptObject sheet;
    p.getScriptObject(&sheet, false);
    EXPECT_EQ(sheet.getPropertiesCount(), 12);
    ScriptObject shortSheet;
    p.getScriptObject(&shortSheet, true);
    EXPECT_EQ(shortSheet.getPropertiesCount(), 2);
}

TEST(TransformationProducer, SheetSetsTheReferencePoint)
{
    KelTransformationProducerBm p;
    ScriptObject sheet;
    p.getScriptObject(&sheet, false);
    sheet.setProperty("RotationPointX", 5.0);
    sheet.setProperty("RotationPointY", 6.0);
    sheet.setProperty("RotationPointZ", 7.0);
    sheet.setProperty("m_objectIAzimuth", 45.0);
    sheet.setProperty("m_objectIRotation", true);
    p.setScriptObject(sheet);
    double x = 0, y = 0, z = 0;
    p.getRotationReferencePoint(&x, &y, &z);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(z, 7.0);
    EXPECT_TRUE(p.isTranslated());
    EXPECT_TRUE(p.isActive());
    EXPECT_EQ(p.getRotation(), 45.0);
}

TEST(TransformationProducer, StreamInEveryModeKeepsTheSixteenValues)
{
    for (int32_t mode : {0, 1, 2}) {
        KelTransformationProducerBm p;
        p.setActive(true);
        p.setRotation(12.5);
        p.inverseDip();
        p.setScaling(2, 3, 4);
        p.setTranslation(1, 2, 3, 4, 5, 6);
        p.setSerialMode(mode);
        std::stringstream stream;
        p.serialize(&stream, false, true);
        const std::string written = stream.str();
        KelTransformationProducerBm back;
        back.setSerialMode(mode);
        back.serialize(&stream, true, true);
        EXPECT_TRUE(back.isActive() && back.isScaled() && back.isTranslated());
        EXPECT_EQ(back.getRotation(), 12.5);
        double sx = 0, sy = 0, sz = 0;
        back.getScaling(&sx, &sy, &sz);
        EXPECT_EQ(sz, 4.0);
        std::stringstream again;
        back.serialize(&again, false, true);
        EXPECT_EQ(again.str(), written) << "mode " << mode;
        if (mode == 2) {
            EXPECT_NE(written.find("KelTransformationProducer"), std::string::npos);
        }
    }
}

} // namespace
