#include "blocksets/KelTransformationProducer.h"

#include "objects/KelSimpleStamp.h"
#include "objects/KelTransformation.h"
#include "objects/ScriptObject.h"

#include <cmath>

namespace {

struct ProducerProperty {
    const char* category;  // opens a category when not null
    const char* name;
    const char* caption;
};

// The sixteen stored properties in their fixed order.
constexpr ProducerProperty kProducerProperties[16] = {
    {"Translation", "m_objectTranslation", "Apply translation"},
    {nullptr, "m_objectTCX", "X source point"},
    {nullptr, "m_objectTCY", "Y source point"},
    {nullptr, "m_objectTCZ", "Z source point"},
    {nullptr, "m_objectTDX", "X destination point"},
    {nullptr, "m_objectTDY", "Y destination point"},
    {nullptr, "m_objectTDZ", "Z destination point"},
    {"Scaling ", "m_objectScaling", "Apply scaling"},
    {nullptr, "m_objectSX", "X scaling extend"},
    {nullptr, "m_objectSY", "Y scaling extend"},
    {nullptr, "m_objectSZ", "Z scaling extend"},
    {"Rotation", "m_objectIRotation", "Apply rotation"},
    {nullptr, "m_objectIAzimuth", "Azimuth"},
    {nullptr, "m_objectIDip", "Dip"},
    {nullptr, "m_objectISpin", "Spin"},
    {nullptr, "m_objectIYaw2", "Azimuth2"},
};

} // namespace

KelStream* KelTransformationProducer::createInstance() const
{
    return new KelTransformationProducer();
}

void KelTransformationProducer::inoutStamp(KelStamp* stamp, std::string*, bool read)
{
    if (!stamp)
        return;
    bool* flags[16] = {&translationOn, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &scalingOn,
                       nullptr,        nullptr, nullptr, &rotationOn, nullptr, nullptr, nullptr, nullptr};
    double* numbers[16] = {nullptr, &sourceX, &sourceY, &sourceZ, &destinationX, &destinationY,
                           &destinationZ, nullptr, &scaleX, &scaleY, &scaleZ, nullptr,
                           &azimuth, &dip, &spin, &azimuth2};
    for (int i = 0; i < 16; ++i) {
        const ProducerProperty& p = kProducerProperties[i];
        if (read) {
            if (flags[i])
                stamp->getProperty(p.name, flags[i]);
            else
                stamp->getProperty(p.name, numbers[i]);
            continue;
        }
        if (p.category)
            stamp->addCategory(p.category);
        if (flags[i])
            stamp->addProperty(p.name, p.caption, *flags[i], true, 0, true);
        else
            stamp->addProperty(p.name, p.caption, *numbers[i], std::string(), true, true);
    }
}

void KelTransformationProducer::serialize(std::iostream* stream, bool read, bool sized)
{
    int32_t blockSize = 0;
    const int32_t start = serializeStart(stream, read, sized, blockSize);
    KelSimpleStamp stamp;
    inoutStamp(&stamp, nullptr, false);
    XmlHeader(stream, "KelTransformationProducer", read);
    serializeStamp(&stamp, stream, read, sized);
    XmlFooter(stream, "KelTransformationProducer", read);
    if (read)
        inoutStamp(&stamp, nullptr, true);
    serializeEnd(stream, read, sized, start, blockSize);
}

void KelTransformationProducer::getTransformation(KelTransformation* t) const
{
    t->clear(false);
    if (rotationOn) {
        t->setActive(true);
        if (translationOn)
            t->translate(destinationX, destinationY, destinationZ);
        t->rotateObject(azimuth, -dip, spin, azimuth2);
        if (translationOn)
            t->translate(-destinationX, -destinationY, -destinationZ);
    }
    if (scalingOn) {
        t->setActive(true);
        t->scale(scaleX, scaleY, scaleZ);
    }
    if (translationOn) {
        t->setActive(true);
        t->translate(-sourceX, -sourceY, -sourceZ);
        if (scalingOn)
            t->translate(destinationX / scaleX, destinationY / scaleY, destinationZ / scaleZ);
        else
            t->translate(destinationX, destinationY, destinationZ);
    }
}

void KelTransformationProducer::getScaling(double* x, double* y, double* z) const
{
    *x = scaleX;
    *y = scaleY;
    *z = scaleZ;
}

void KelTransformationProducer::setScaling(double x, double y, double z)
{
    scaleX = x;
    scaleY = y;
    scaleZ = z;
    // A NaN compares unequal, so it turns the scaling on.
    scalingOn = !(x == 1.0) || !(y == 1.0) || !(z == 1.0);
}

void KelTransformationProducer::setTranslation(double sx, double sy, double sz, double dx, double dy, double dz)
{
    sourceX = sx;
    sourceY = sy;
    sourceZ = sz;
    destinationX = dx;
    destinationY = dy;
    destinationZ = dz;
    translationOn = !(sx == 0.0) || !(sy == 0.0) || !(sz == 0.0) || !(dx == 0.0) || !(dy == 0.0) || !(dz == 0.0);
}

void KelTransformationProducerBm::getScriptObject(ScriptObject* sheet, bool azimuthOnly) const
{
    const std::string noUnit;
    sheet->setTitle("Bm Transformation");
    sheet->addCategory("Rotation");
    sheet->addProperty("m_objectIRotation", "Apply rotation", rotationOn, true, 0, true);
    sheet->addProperty("m_objectIAzimuth", "Azimuth", azimuth, noUnit, true, true);
    sheet->addEnableConstraint("m_objectIAzimuth", "m_objectIRotation");
    if (azimuthOnly)
        return;
    const std::pair<const char*, const char*> angles[3] = {
        {"m_objectIDip", "Dip"}, {"m_objectISpin", "Spin"}, {"m_objectIYaw2", "Azimuth2"}};
    const double angleValues[3] = {dip, spin, azimuth2};
    for (int i = 0; i < 3; ++i) {
        sheet->addProperty(angles[i].first, angles[i].second, angleValues[i], noUnit, true, true);
        sheet->addEnableConstraint(angles[i].first, "m_objectIRotation");
    }
    sheet->addCategory("Scaling ");
    sheet->addProperty("m_objectScaling", "Apply scaling", scalingOn, true, 0, true);
    const std::pair<const char*, const char*> factors[3] = {
        {"m_objectSX", "X scaling extend"}, {"m_objectSY", "Y scaling extend"}, {"m_objectSZ", "Z scaling extend"}};
    const double factorValues[3] = {scaleX, scaleY, scaleZ};
    for (int i = 0; i < 3; ++i) {
        sheet->addProperty(factors[i].first, factors[i].second, factorValues[i], noUnit, true, true);
        sheet->addEnableConstraint(factors[i].first, "m_objectScaling");
    }
    sheet->addCategory("Rotation Point");
    const std::pair<const char*, const char*> point[3] = {
        {"RotationPointX", "x"}, {"RotationPointY", "y"}, {"RotationPointZ", "z"}};
    const double pointValues[3] = {sourceX, sourceY, sourceZ};
    for (int i = 0; i < 3; ++i) {
        sheet->addProperty(point[i].first, point[i].second, pointValues[i], noUnit, true, true);
        sheet->addEnableConstraint(point[i].first, "m_objectIRotation");
    }
}

void KelTransformationProducerBm::setScriptObject(ScriptObject sheet)
{
    sheet.getProperty("m_objectScaling", &scalingOn);
    sheet.getProperty("m_objectSX", &scaleX);
    sheet.getProperty("m_objectSY", &scaleY);
    sheet.getProperty("m_objectSZ", &scaleZ);
    sheet.getProperty("m_objectIRotation", &rotationOn);
    sheet.getProperty("m_objectIAzimuth", &azimuth);
    sheet.getProperty("m_objectIDip", &dip);
    sheet.getProperty("m_objectISpin", &spin);
    sheet.getProperty("m_objectIYaw2", &azimuth2);
    double x = sourceX, y = sourceY, z = sourceZ;
    sheet.getProperty("RotationPointX", &x);
    sheet.getProperty("RotationPointY", &y);
    sheet.getProperty("RotationPointZ", &z);
    setRotationReferencePoint(x, y, z);
}

void KelTransformationProducerBm::setRotationReferencePoint(double x, double y, double z)
{
    sourceX = destinationX = x;
    sourceY = destinationY = y;
    sourceZ = destinationZ = z;
    translationOn = true;
}

void KelTransformationProducerBm::getRotationReferencePoint(double* x, double* y, double* z) const
{
    *x = sourceX;
    *y = sourceY;
    *z = sourceZ;
}

bool KelTransformationProducerBm::isDefaultRotationReferencePoint() const
{
    return !rotationOn && sourceX == 0.0 && sourceY == 0.0 && sourceZ == 0.0;
}
