#pragma once
// Schemas for the block model tests: the basic fields followed by user fields.
#include "blockmodel/KelBlocksModel.h"

#include <string>
#include <utility>
#include <vector>

namespace kel::blockmodel::test {

// A removable user field with its default (whose type is the column's) and missing value.
inline KelSchema::field userBlockField(const std::string& name, const KelValue& defaultValue, double missingValue)
{
    KelSchema::field f;
    f.name = name;
    f.defaultValue = defaultValue;
    f.missingValue = missingValue;
    f.isRemovable = true;
    return f;
}

inline KelSchema basicSchemaWith(const std::vector<KelSchema::field>& fields)
{
    KelSchema schema = KelBlocksModel::basicSchema();
    for (const KelSchema::field& f : fields)
        schema.addField(f);
    return schema;
}

} // namespace kel::blockmodel::test
