#pragma once
#include <filesystem>
#include <string>

// A page of the test fixtures folder.
inline std::string fixturePage(const std::string& name)
{
    return (std::filesystem::path(KEL_TEST_DATA_DIR).parent_path() / "fixtures" / name).string();
}
