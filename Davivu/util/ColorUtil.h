#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Colour names to colour values red + 256 * green + 65536 * blue.
class ColorUtil {
public:
    // The CSS colour keywords in their "gray" spelling, less darkgoldenrod.
    static std::map<std::string, int32_t> getRGBNamesMap();

    // The values of the names of a ";"-separated list, in order; names that are not
    // found (compared exactly, case and blanks included) are skipped.
    static std::vector<int32_t> getRGBtable(const std::string& text);
};
