#pragma once
#include "gisdata/KelDrillHoleTrace.h"

#include <string>

// What the GIS tables ask of the project's drill-hole database: load a hole and hand out
// its trace. The drill-hole database registers itself as the current source.
class KelDrillHoleSource {
public:
    virtual ~KelDrillHoleSource();

    // Makes the hole current; false for an empty name, a hidden hole (with onlyVisible)
    // or a hole that cannot be loaded. Copies the trace into trace when one is given.
    virtual bool load(std::string holeName, bool onlyVisible, bool fromLogger, KelDrillHoleTrace* trace) = 0;
    // The trace of the hole loaded last.
    virtual KelDrillHoleTrace getTrace() = 0;

    // The source in use; null when none is registered.
    static KelDrillHoleSource* getCurrent();
    // Registers a source (null unregisters) and returns it.
    static KelDrillHoleSource* setCurrent(KelDrillHoleSource* source);
};
