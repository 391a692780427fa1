#pragma once
#include <string>

// A page of the test fixtures folder.
inline std::string fixturePage(const std::string& name)
{
    return std::string(KEL_TEST_DATA_DIR) + "/../fixtures/" + name;
}
