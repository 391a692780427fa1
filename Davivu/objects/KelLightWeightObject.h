#pragma once
#include "objects/KelStream.h"

// Base of the persistent value classes that have no identity (tagged values,
// points, mementos). It adds no field and no stream level of its own.
class KelLightWeightObject : public KelStream {
};
