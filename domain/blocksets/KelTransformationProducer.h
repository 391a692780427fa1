#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <string>

class KelStamp;
class KelTransformation;
class ScriptObject;

// The parameters a KelTransformation is built from: a rotation by four angles
// (degrees), a scaling per axis and a translation from a source point to a
// destination point, each applied only while its flag is on. Stored as a property
// stamp of sixteen values.
class KelTransformationProducer : public KelStream {
public:
    KelTransformationProducer() = default;

    KelStream* createInstance() const override;
    using KelStream::createInstance;
    void serialize(std::iostream* stream, bool read, bool sized) override;
    // Building mode (read false) declares the sixteen properties with the current
    // values; reading mode takes them back by name. The text is not used.
    void inoutStamp(KelStamp* stamp, std::string* prefix, bool read) override;
    // Clears the transformation and applies the parts whose flags are on.
    virtual void getTransformation(KelTransformation* transformation) const;

    bool isRotated() const { return rotationOn; }
    bool isScaled() const { return scalingOn; }
    bool isTranslated() const { return translationOn; }
    void getScaling(double* x, double* y, double* z) const;
    // Scaling is on when a factor differs from 1 (a NaN differs).
    void setScaling(double x, double y, double z);
    // Translation is on when a coordinate differs from 0 (a NaN differs).
    void setTranslation(double sx, double sy, double sz, double dx, double dy, double dz);
    void inverseDip() { dip = -dip; }

protected:
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    bool scalingOn = false;
    double azimuth = 0.0;
    double dip = 0.0;
    double spin = 0.0;
    double azimuth2 = 0.0;
    bool rotationOn = false;
    double sourceX = 0.0, sourceY = 0.0, sourceZ = 0.0;
    double destinationX = 0.0, destinationY = 0.0, destinationZ = 0.0;
    bool translationOn = false;
};

// The producer a block model keeps: a rotation about a reference point, which is
// both the source and the destination point.
class KelTransformationProducerBm : public KelTransformationProducer {
public:
    KelTransformationProducerBm() = default;

    // The parameter sheet; with azimuthOnly only the rotation flag and the azimuth.
    void getScriptObject(ScriptObject* sheet, bool azimuthOnly) const;
    // Reads the sheet back; the rotation then always turns about the sheet's point.
    void setScriptObject(ScriptObject sheet);
    void setRotationReferencePoint(double x, double y, double z);
    void getRotationReferencePoint(double* x, double* y, double* z) const;
    bool isDefaultRotationReferencePoint() const;
    void setRotation(double degrees) { azimuth = degrees; }
    double getRotation() const { return azimuth; }
    void setActive(bool active) { rotationOn = active; }
    bool isActive() const { return rotationOn; }
};
