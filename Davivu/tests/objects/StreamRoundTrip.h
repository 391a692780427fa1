#pragma once
#include "objects/KelStream.h"

#include <cstdint>
#include <sstream>
#include <string>

// Writing an object through its stream and reading it back, in one serial mode.
namespace stream_test {

inline std::string written(KelStream& object, int32_t mode, bool sized = true)
{
    object.setSerialMode(mode);
    std::stringstream stream;
    object.serialize(&stream, false, sized);
    return stream.str();
}

inline bool readBack(KelStream& object, int32_t mode, const std::string& bytes, bool sized = true)
{
    object.setSerialMode(mode);
    std::stringstream stream(bytes);
    object.serialize(&stream, true, sized);
    return !stream.fail();
}

} // namespace stream_test
