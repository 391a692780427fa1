#pragma once
// Schemas of drill-hole tables and a drill-hole source that serves traces built by the
// test, for the GIS table and GIS data set tests.
#include "gisdata/KelDrillHoleSource.h"
#include "gisdata/KelDrillHoleTrace.h"
#include "objects/KelSchema.h"

#include <map>
#include <string>
#include <vector>

namespace kel::gisdata::test {

inline void addText(KelSchema& schema, const std::string& name, bool user)
{
    schema.addField(name, std::string(), user, user, false, "", -1.0, 2, 6, 30, false);
}

inline void addReal(KelSchema& schema, const std::string& name, bool user, double missing = -1.0)
{
    schema.addField(name, -1.0, user, user, false, "", missing, 2, 6, false, 1.0);
}

inline void addLong(KelSchema& schema, const std::string& name, bool user)
{
    schema.addField(name, int32_t{0}, user, user, false, "", -1.0, 2, 6);
}

// HoleName, FromDepth, ToDepth and user reals.
inline KelSchema intervalSchema(const std::vector<std::string>& reals, double missing = -1.0)
{
    KelSchema schema;
    addText(schema, "HoleName", false);
    addReal(schema, "FromDepth", false);
    addReal(schema, "ToDepth", false);
    for (const std::string& name : reals)
        addReal(schema, name, true, missing);
    return schema;
}

// HoleName, Depth and user reals.
inline KelSchema depthSchema(const std::vector<std::string>& reals)
{
    KelSchema schema;
    addText(schema, "HoleName", false);
    addReal(schema, "Depth", false);
    for (const std::string& name : reals)
        addReal(schema, name, true);
    return schema;
}

// x, y, z and user reals.
inline KelSchema pointSchema(const std::vector<std::string>& reals)
{
    KelSchema schema;
    addReal(schema, "x", false);
    addReal(schema, "y", false);
    addReal(schema, "z", false);
    for (const std::string& name : reals)
        addReal(schema, name, true);
    return schema;
}

// Serves the traces it was given; a hole it does not know fails to load and leaves an
// empty trace.
class FakeDrillHoleSource : public KelDrillHoleSource {
public:
    FakeDrillHoleSource() { setCurrent(this); }
    ~FakeDrillHoleSource() override { setCurrent(nullptr); }

    bool load(std::string holeName, bool, bool, KelDrillHoleTrace* trace) override
    {
        ++loads;
        auto found = traces.find(holeName);
        current = found == traces.end() ? KelDrillHoleTrace() : found->second;
        if (trace)
            *trace = current;
        return found != traces.end();
    }
    KelDrillHoleTrace getTrace() override { return current; }

    std::map<std::string, KelDrillHoleTrace> traces;
    KelDrillHoleTrace current;
    int loads = 0;
};

// A straight hole from a collar with one direction.
inline KelDrillHoleTrace straightTrace(const std::string& name, double x, double y, double z, double azimuth,
                                       double dip, double length)
{
    KelDrillHoleTrace trace;
    trace.setDrillHole(name, length);
    KelDrillHoleSurvey collar;
    collar.setCoordinates(x, y, z);
    collar.setSurvey(0, azimuth, dip);
    trace.add(collar);
    trace.interpolate(3.048, false);
    return trace;
}

} // namespace kel::gisdata::test
