#pragma once
// The schema of a logging row for the recycle bin tests: one number field per name.
#include "objects/KelSchema.h"
#include "objects/KelValue.h"

#include <string>
#include <vector>

namespace kel::sets::test {

inline KelSchema loggingSchema(const std::vector<std::string>& names)
{
    KelSchema schema;
    for (const std::string& name : names)
        schema.addField(name, KelValue(0.0), true, true, false, "", -1.0, 2, 6, false, 1.0, 0, false);
    return schema;
}

} // namespace kel::sets::test
