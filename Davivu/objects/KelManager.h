#pragma once
#include "objects/QuarvexDavivuFramework.h"

// Base of the process-wide managers.
class KelManager : public QuarvexDavivuFramework {
};
