#pragma once
#include "objects/QuarvexDavivuFramework.h"

class KelStream;
class KelTransformation;

// An object that accepts a transformation: transform fills target, an object of the
// implementing class passed as a KelStream, with a copy of itself transformed by t.
class KelTransformable : public QuarvexDavivuFramework {
public:
    KelTransformable() = default;
    KelTransformable(const KelTransformable&) = default;
    KelTransformable& operator=(const KelTransformable&) = default;

    virtual void transform(KelTransformation& t, KelStream* target) = 0;
};
